// A menu button whose menu opens beside it, level with its top edge. A press sets the button on,
// repaints it, places and opens the menu, and last reports to the control group if there is one.
#define VASK_SOURCE "src/VaskPopSide"
#include "VaskPopSide.h"

#include "VaskControlGroup.h"
#include "VaskMenu.h"

VaskPopSideButton::VaskPopSideButton() = default;

VaskPopSideButton::VaskPopSideButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y,
                                     wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskPopButton(cache, menu, align, up, x, y, parent, id, group, style)
{
    SetUpMenu();
}

VaskPopSideButton::VaskPopSideButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y,
                                     int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskPopButton(cache, menu, align, up, x, y, w, h, parent, id, group, style)
{
    SetUpMenu();
}

void VaskPopSideButton::SetUpMenu()
{
    if (m_pMenu == nullptr || GetHandle() == nullptr)
        return;
    m_pMenu->SetPopUpButton(this);
    const int bx = GetPosX(), by = GetPosY(), bw = GetWidth();
    // Nonzero alignment starts the menu at the button's right edge, zero ends it at the left edge.
    // A button at 100 that is 40 wide, with a menu 90 wide, gives 140 or 10.
    const int x = m_nAlign != 0 ? bx + bw : bx - m_pMenu->GetSize().GetWidth();
    m_pMenu->Move(OnScreen(x, by));
}

void VaskPopSideButton::OnMouseButton()
{
    SetButtonDown(GetMouseDown());
    if (!GetMouseDown() || m_bOn || m_pMenu == nullptr)
        return;
    SetOn(true);
    Repaint();
    // Placed again at each opening, as the parent may have moved on the screen since the last one.
    SetUpMenu();
    OpenMenu(false);
    if (m_pControlGroup != nullptr)
        m_pControlGroup->ControlSelected(static_cast<unsigned int>(GetId()), this);
}
