/*
 * A window that adds no behaviour of its own to VaskWindow: the constructors and both Create forms
 * hand their arguments to the base and then run Init, which is empty, as is Clear.
 */
#include "VaskPanel.h"

VaskPanel::VaskPanel()
{
    Init();
}

VaskPanel::VaskPanel(int x, int y, wxWindow *parent, int id, long style) : VaskWindow(x, y, parent, id, style)
{
    Init();
}

VaskPanel::VaskPanel(int x, int y, int w, int h, wxWindow *parent, int id, long style)
    : VaskWindow(x, y, w, h, parent, id, style)
{
    Init();
}

VaskPanel::~VaskPanel()
{
    VaskPanel::Clear();
}

bool VaskPanel::Create(int x, int y, wxWindow *parent, int id, long style)
{
    const bool made = VaskWindow::Create(x, y, parent, id, style);
    // Runs whether or not the base made the window; the caller gets the base's result.
    Init();
    return made;
}

bool VaskPanel::Create(int x, int y, int w, int h, wxWindow *parent, int id, long style)
{
    const bool made = VaskWindow::Create(x, y, w, h, parent, id, style);
    Init();
    return made;
}

void VaskPanel::Clear() {}

void VaskPanel::Init() {}
