// Turns the mouse events a host forwards into flags, positions and overridable hooks. A handler
// first stores the position and modifier keys, then calls a setter, which on a real change updates
// its flag, marks the control dirty and runs the hooks; by default these ask for a repaint.
// RecalcState clears the dirty mark. While disabled, the control ignores mouse events. Membership
// of a group starts in Create or Bind and ends in the destructor.
#define VASK_SOURCE "src/VirtualControl"
#include "VirtualControl.h"

#include "VaskAssert.h"
#include "VaskControlGroup.h"

VirtualControl::VirtualControl() = default;

// By id with keep false, an entry registered as owned would have the group
// delete the object being destroyed, and an entry under an older id would
// be left behind.
VirtualControl::~VirtualControl()
{
    if (m_pControlGroup != nullptr)
        m_pControlGroup->DeRegister(this, true);
}

void VirtualControl::OnDraw(wxDC *dc)
{
    VirtualWindow::OnDraw(dc);
    if (m_bDirty)
        RecalcState();
}

bool VirtualControl::Create(int x, int y, VirtualWindow *parent, VaskWindow *host, unsigned int id,
                            VaskControlGroup *group)
{
    const bool made = VirtualWindow::Create(x, y, parent, host, id);
    // Registration uses m_id, which the window's Create sets, so it has to come second.
    SetGroup(group);
    return made;
}

bool VirtualControl::Create(int x, int y, int w, int h, VirtualWindow *parent, VaskWindow *host, unsigned int id,
                            VaskControlGroup *group)
{
    const bool made = VirtualWindow::Create(x, y, w, h, parent, host, id);
    SetGroup(group);
    return made;
}

void VirtualControl::Reset() {}

void VirtualControl::SetEnabled(bool enable)
{
    if (enable != m_bEnabled)
    {
        m_bEnabled = enable;
        m_bDirty = true;
        Refresh(false);
    }
    // Runs even when the flag did not change, so the state is up to date on return without waiting
    // for a draw.
    RecalcState();
}

void VirtualControl::OnUpdate(unsigned int, void *, VaskControlHint *) {}

void VirtualControl::RecalcState()
{
    // An override has to end by calling this, or the control stays dirty.
    m_bDirty = false;
}

void VirtualControl::SetMouseOver(bool over)
{
    if (over == m_bMouseOver)
        return;
    m_bMouseOver = over;
    m_bDirty = true;
    OnMouseOver();
}

void VirtualControl::SetMouseDownLeft(bool down)
{
    // A repeated report stops here, so the hooks run once per change.
    if (down == m_bMouseDownLeft)
        return;
    m_bMouseDownLeft = down;
    m_bDirty = true;
    // The flag is already new when the hooks run, and the hook for this button comes before the
    // one shared by both buttons.
    OnMouseDownLeft();
    OnMouseButton();
}

void VirtualControl::SetMouseDownRight(bool down)
{
    if (down == m_bMouseDownRight)
        return;
    m_bMouseDownRight = down;
    m_bDirty = true;
    OnMouseDownRight();
    OnMouseButton();
}

void VirtualControl::SetLastMousePos(int x, int y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void VirtualControl::SetLastDownPos(int x, int y)
{
    m_lastDownX = x;
    m_lastDownY = y;
}

void VirtualControl::OnMouseMove(int, int) {}

void VirtualControl::OnMouseOver()
{
    Refresh(false);
}

void VirtualControl::OnMouseDownLeft()
{
    Refresh(false);
}

void VirtualControl::OnMouseDownRight()
{
    Refresh(false);
}

void VirtualControl::OnMouseButton()
{
    Refresh(false);
}

void VirtualControl::GetLastMousePos(int &x, int &y)
{
    x = m_lastMouseX;
    y = m_lastMouseY;
}

void VirtualControl::GetLastDownPos(int &x, int &y)
{
    x = m_lastDownX;
    y = m_lastDownY;
}

void VirtualControl::SetGroup(VaskControlGroup *group)
{
    // Null is accepted and leaves the control without a group; Bind can attach one later.
    m_pControlGroup = group;
    if (group != nullptr)
        group->Register(m_id, this);
}

void VirtualControl::Bind(VaskControlGroup *group)
{
    // Bind is for a control that has no group yet, and unlike SetGroup it does not accept null.
    // The control is entered under its present m_id, so the id must be set before.
    if (m_pControlGroup != nullptr)
        VaskAssertFailed("src/VirtualControl", "void VirtualControl::Bind (VaskControlGroup *)",
                         "m_pControlGroup == __null");
    VaskAssert(group != nullptr);
    m_pControlGroup = group;
    group->Register(m_id, this);
}

// Positions are the host's client coordinates, as the host forwards them.
void VirtualControl::Press(wxMouseEvent &event)
{
    // Stored before the down flag changes, because the hooks that the change sets off may read
    // these positions.
    SetLastMousePos(event.GetX(), event.GetY());
    SetLastDownPos(event.GetX(), event.GetY());
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
}

void VirtualControl::Release(wxMouseEvent &event)
{
    // The down position is kept, so a release hook can compare both ends of a drag: pressed at x
    // 10 and released at 25, GetLastDownPos gives 10 and GetLastMousePos 25.
    SetLastMousePos(event.GetX(), event.GetY());
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
}

void VirtualControl::OnLeftDown(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Press(event);
    SetMouseDownLeft(true);
}

void VirtualControl::OnLeftUp(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Release(event);
    SetMouseDownLeft(false);
}

void VirtualControl::OnRightDown(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Press(event);
    SetMouseDownRight(true);
}

void VirtualControl::OnRightUp(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Release(event);
    SetMouseDownRight(false);
}

void VirtualControl::OnEntering(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    SetLastMousePos(event.GetX(), event.GetY());
    SetMouseOver(true);
}

void VirtualControl::OnLeaving(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    SetLastMousePos(event.GetX(), event.GetY());
    SetMouseOver(false);
    // With the mouse captured, a drag goes on outside the control and the buttons stay down.
    // Otherwise both are let go here, which runs the release hooks without an up event.
    if (IsMouseCaptive())
        return;
    SetMouseDownLeft(false);
    SetMouseDownRight(false);
}

void VirtualControl::OnMouseMoveHdlr(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
    // The position is only passed on, not stored: GetLastMousePos still gives the last press,
    // release, entry or exit unless an override calls SetLastMousePos.
    OnMouseMove(event.GetX(), event.GetY());
}
