/*
 * Makes a bare window, hidden from the start, to stand in a panel's place.
 */
#include "BUIPanelSlot.h"

#include "VaskWindow.h"

VaskWindow *MakePanelPlaceholder(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size)
{
    auto *window = new VaskWindow(pos.x, pos.y, size.x, size.y, parent, id, 0);
    window->Show(false);
    return window;
}
