#include "VaskToggleButton.h"

#include "VaskControlGroup.h"
#include "VaskControlHint.h"

void VaskButtonToggle::OnMouseButton()
{
    // The pressed look comes from the mouse-down flags, which changed.
    SetDirty();
    if (GetButtonDown() || GetMouseDown())
        return;
    const bool on = !m_bOn;
    SetOn(on);
    Repaint();
    // Read before the reports: the group's owner may act on them.
    VaskControlGroup *group = m_pControlGroup;
    if (group == nullptr)
        return;
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (on)
        group->ControlSelected(id, this);
    else
        group->ControlUnSelected(id, this);
    IntValChanged hint(on ? 1 : 0);
    group->Update(id, this, &hint);
}
