#include "VaskPushButton.h"

#include "VaskControlGroup.h"

void VaskPushButton::OnMouseButton()
{
    // The pressed look comes from the mouse-down flags, which changed.
    SetDirty();
    Repaint();
    VaskControlGroup *group = m_pControlGroup;
    if (group == nullptr)
        return;
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
        group->ControlSelected(id, this);
    else if (GetMouseOver())
        group->ControlUnSelected(id, this);
}
