#include "VaskPushButton.h"

#include "VaskControlGroup.h"

VaskPushButton::VaskPushButton() = default;

VaskPushButton::VaskPushButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                               VaskControlGroup *group, long style)
    : VaskButton(cache, x, y, parent, id, group, style)
{
}

VaskPushButton::VaskPushButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent,
                               int id, VaskControlGroup *group, long style)
    : VaskButton(cache, x, y, w, h, parent, id, group, style)
{
}

bool VaskPushButton::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                            VaskControlGroup *group, long style)
{
    return VaskButton::Create(cache, x, y, parent, id, group, style);
}

bool VaskPushButton::Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                            VaskControlGroup *group, long style)
{
    return VaskButton::Create(cache, x, y, w, h, parent, id, group, style);
}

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
