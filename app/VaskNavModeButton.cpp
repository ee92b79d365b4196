/*
 * Splits a click by the button's state: an on button leaves it to the base list button, an off one
 * switches itself on and reports to its one-of-N group. Creation passes straight through to the
 * base.
 */
#include "VaskNavModeButton.h"

#include "VaskControlGroup.h"

bool VaskNavModeButton::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                               long style)
{
    return VaskListButton::Create(info, x, y, parent, id, group, style);
}

bool VaskNavModeButton::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                               VaskControlGroup *group, long style)
{
    return VaskListButton::Create(info, x, y, parent, font, id, group, style);
}

void VaskNavModeButton::OnMouseButton()
{
    if (GetOn())
    {
        VaskListButton::OnMouseButton();
        return;
    }
    if (GetButtonDown() || !GetMouseOver() || GetOn() || !GetMouseDown())
        return;
    SetOn(true);
    // With no one-of-N group the cast gives null: the button still turns on, but no group is told.
    if (auto *set = dynamic_cast<VaskControlGroup1ofN *>(GetGroup()))
    {
        const unsigned int id = static_cast<unsigned int>(GetId());
        set->SetOnAll(this, false, nullptr);
        set->ControlSelected(id, this);
    }
    Refresh(true);
}
