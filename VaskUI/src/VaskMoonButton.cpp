/*
 * Makes a radio button that can also be dragged sideways within its parent. A press switches it
 * on, tells the group, notes where it was grabbed and captures the mouse; moves until the release
 * then shift the button and report to the group's value side. Moves rely on the grab point, so a
 * press has to come first.
 */
#include "VaskMoonButton.h"

#include "VaskValueControlGroup1ofN.h"

VaskMoonButton::VaskMoonButton() = default;

VaskMoonButton::VaskMoonButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                               VaskValueControlGroup1ofN *group, long style)
    : VaskRadioButton(cache, x, y, parent, id, group, style), m_pValueGroup(group)
{}

VaskMoonButton::VaskMoonButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                               VaskValueControlGroup1ofN *group, long style)
    : VaskRadioButton(cache, x, y, w, h, parent, id, group, style), m_pValueGroup(group)
{}

bool VaskMoonButton::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                            VaskValueControlGroup1ofN *group, long style)
{
    m_pValueGroup = group;
    return VaskRadioButton::Create(cache, x, y, parent, id, group, style);
}

bool VaskMoonButton::Create(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                            VaskValueControlGroup1ofN *group, long style)
{
    m_pValueGroup = group;
    return VaskRadioButton::Create(cache, x, y, w, h, parent, id, group, style);
}

// A group destroyed first lets its members go; its value side went with it.
VaskValueControlGroup1ofN *VaskMoonButton::GetValueGroup() const
{
    // The stored pointer is handed out only while the base class still names the same group;
    // otherwise callers get null and must test for it.
    VaskControlGroup1ofN *set = GetGroup();
    return m_pValueGroup != nullptr && set == static_cast<VaskControlGroup1ofN *>(m_pValueGroup) ? m_pValueGroup
                                                                                                 : nullptr;
}

void VaskMoonButton::OnMouseButton()
{
    // The pressed look comes from the mouse-down flags, which changed.
    SetDirty();
    VaskControlGroup1ofN *set = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    // A release selects only if the button is still off, so a press already handled below is not
    // reported twice.
    if (!GetButtonDown() && !m_bOn && !GetMouseDown())
    {
        SetOn(true);
        if (set != nullptr)
        {
            set->SetOnAll(this, false, nullptr);
            set->ControlSelected(id, this);
        }
        Repaint();
    }
    if (GetMouseDown())
    {
        int y = 0;
        // Only the x within the button is kept, since the drag is horizontal.
        GetLastMousePos(m_grabX, y);
        m_originX = 0;
        m_originY = 0;
        ClientToScreen(&m_originX, &m_originY);
        CaptureMouse();
        SetOn(true);
        if (set != nullptr)
        {
            set->SetOnAll(this, false, nullptr);
            // Comes after SetOnAll, so whoever is told finds the set already updated.
            set->ControlSelected(id, this);
        }
        Repaint();
    }
    else
        ReleaseMouse();
}

void VaskMoonButton::OnMouseMove(int x, int y)
{
    if (!GetMouseDown())
        return;
    wxWindow *parent = GetParent();
    if (parent == nullptr)
        return;
    // Coordinates are relative to the button, which itself moves: grabbed at 5 with the pointer
    // now at 17, its left edge must go 12 to the right.
    int left = x - m_grabX;
    int top = y;
    ClientToScreen(&left, &top);
    m_originX = left;
    int newX = m_originX;
    int newY = m_originY;
    parent->ScreenToClient(&newX, &newY);
    if (newX < 0)
        newX = 0;
    // A 20 pixel button in a 200 pixel parent stays between 0 and 180.
    const int rightMost = parent->GetClientSize().GetWidth() - GetSize().GetWidth();
    if (newX > rightMost)
        newX = rightMost;
    SetPosition(newX, GetPosition().y);
    // Reported after the move, so the receiver can read the new position.
    if (VaskValueControlGroup1ofN *group = GetValueGroup())
        group->ValueSide().ControlDrag(static_cast<unsigned int>(GetId()), this);
}
