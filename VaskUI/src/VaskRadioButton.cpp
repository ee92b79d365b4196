#include "VaskRadioButton.h"

#include "VaskControlGroup.h"

VaskRadioButton::VaskRadioButton() = default;

VaskRadioButton::VaskRadioButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                                 VaskControlGroup1ofN *group, long style)
    : VaskButton(cache, x, y, parent, id, group, style), m_pRadioGroup(group)
{}

VaskRadioButton::VaskRadioButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                                 VaskControlGroup1ofN *group, long style)
    : VaskButton(cache, x, y, w, h, parent, id, group, style), m_pRadioGroup(group)
{}

bool VaskRadioButton::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                             VaskControlGroup1ofN *group, long style)
{
    m_pRadioGroup = group;
    return VaskButton::Create(cache, x, y, parent, id, group, style);
}

bool VaskRadioButton::Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                             VaskControlGroup1ofN *group, long style)
{
    m_pRadioGroup = group;
    return VaskButton::Create(cache, x, y, w, h, parent, id, group, style);
}

// A set that is destroyed, or that releases the button, clears the control
// group pointer only: the set pointer is good while the two agree.
VaskControlGroup1ofN *VaskRadioButton::GetGroup() const
{
    return m_pRadioGroup != nullptr && m_pControlGroup == m_pRadioGroup ? m_pRadioGroup : nullptr;
}

void VaskRadioButton::OnMouseButton()
{
    // The pressed look comes from the mouse-down flags, which changed.
    SetDirty();
    if (GetButtonDown() || GetMouseDown())
        return;
    VaskControlGroup1ofN *set = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    // Repainted before the set hears of it: its owner may act on the report.
    if (!m_bOn)
    {
        SetOn(true);
        Repaint();
        if (set != nullptr)
        {
            set->SetOnAll(this, false, nullptr);
            set->ControlSelected(id, this);
        }
    }
    else if (m_bToggle)
    {
        SetOn(false);
        Repaint();
        if (set != nullptr)
            set->ControlUnSelected(id, this);
    }
}
