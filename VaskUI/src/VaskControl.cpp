// Turns wx mouse events into remembered state, such as buttons held, pointer inside, positions and
// modifier keys, and calls virtual hooks when that state changes. The handlers ignore input while
// the control is disabled; the setters behind them return early when nothing changed, so a hook
// runs once per change. A control may also belong to a VaskControlGroup, where it is registered
// under an unsigned id and which it leaves on destruction. A dirty flag makes the next base draw
// call RecalcState.
#define VASK_SOURCE "src/VaskControl"
#include "VaskControl.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskHintEvent.h"

wxBEGIN_EVENT_TABLE(VaskControl, VaskWindow) EVT_LEFT_DOWN(VaskControl::OnLeftDown) EVT_LEFT_UP(VaskControl::OnLeftUp)
    EVT_RIGHT_DOWN(VaskControl::OnRightDown) EVT_RIGHT_UP(VaskControl::OnRightUp)
        EVT_LEAVE_WINDOW(VaskControl::OnLeaving) EVT_ENTER_WINDOW(VaskControl::OnEntering)
            EVT_MOTION(VaskControl::OnMouseMoveHdlr) EVT_ERASE_BACKGROUND(VaskControl::OnEraseBackground)
                EVT_VASK_CONTROL_HINT(VaskControl::OnVaskHintArrive) wxEND_EVENT_TABLE()

                    VaskControl::VaskControl() = default;

VaskControl::VaskControl(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskWindow(x, y, parent, id, style)
{
    JoinGroup(id, group);
}

VaskControl::VaskControl(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskWindow(x, y, w, h, parent, id, style)
{
    JoinGroup(id, group);
}

// The group is asked to keep the control: an owned one would otherwise be deleted a second time
// from within its own destructor.
VaskControl::~VaskControl()
{
    // By pointer, not by GetId(): the window's id may have changed since, and
    // an owner may have registered the control under further ids.
    if (m_pControlGroup != nullptr)
        m_pControlGroup->DeRegister(this, true);
}

bool VaskControl::Create(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    // The window comes first, because for an id of -1 JoinGroup takes the key from GetId().
    const bool made = VaskWindow::Create(x, y, parent, id, style);
    JoinGroup(id, group);
    return made;
}

bool VaskControl::Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VaskWindow::Create(x, y, w, h, parent, id, style);
    JoinGroup(id, group);
    return made;
}

// wx gives a window created with -1 a negative id of its own; keys are
// unsigned, so such an id goes in as its unsigned value.
void VaskControl::JoinGroup(int id, VaskControlGroup *group)
{
    // An id of -200 becomes the key 4294967096 where unsigned int has 32 bits.
    const int key = id == -1 ? GetId() : id;
    m_pControlGroup = group;
    if (group != nullptr)
        group->Register(static_cast<unsigned int>(key), this);
}

// Meant for a control without a group, unlike SetGroup, which accepts a null group and replaces an
// existing one.
void VaskControl::Bind(VaskControlGroup *group)
{
    if (m_pControlGroup != nullptr)
        VaskAssertFailed(VASK_SOURCE, "void VaskControl::Bind (VaskControlGroup *)", "m_pControlGroup == __null");
    VaskAssert(group != nullptr);
    m_pControlGroup = group;
    group->Register(static_cast<unsigned int>(GetId()), this);
}

// Entries in a previous group stay there, so a control that changes groups has to be deregistered
// first. VaskControlGroup passes null here when it lets a control go, and null registers nothing.
void VaskControl::SetGroup(VaskControlGroup *group)
{
    m_pControlGroup = group;
    if (group != nullptr)
        group->Register(static_cast<unsigned int>(GetId()), this);
}

void VaskControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    dc->SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc->Clear();
    if (m_bDirty)
        RecalcState();
}

void VaskControl::Reset() {}

void VaskControl::SetEnabled(bool enable)
{
    if (enable != m_bEnabled)
    {
        m_bEnabled = enable;
        // A disabled control ignores button releases, so a button held at this moment would stay
        // marked as down. The flags are cleared directly, without running the button hooks.
        if (!enable)
        {
            m_bMouseDownLeft = false;
            m_bMouseDownRight = false;
        }
        OnEnable(enable);
        m_bDirty = true;
        Repaint();
    }
    // Outside the test, so the state is worked out again even when the control was already enabled
    // or disabled as asked.
    RecalcState();
}

void VaskControl::OnEnable(bool) {}

// VaskControlGroup::Update calls this for its broadcasts; the base takes no notice of them.
void VaskControl::OnUpdate(unsigned int, VaskControl *, VaskControlHint *) {}

// An override has to clear m_bDirty as well, or OnDraw will call it at each draw.
void VaskControl::RecalcState()
{
    m_bDirty = false;
}

// Press calls this too, so a press counts as pointer inside even if the enter event was ignored
// while the control was disabled.
void VaskControl::SetMouseOver(bool over)
{
    if (over == m_bMouseOver)
        return;
    m_bMouseOver = over;
    OnMouseOver();
}

void VaskControl::SetMouseDownLeft(bool down)
{
    if (down == m_bMouseDownLeft)
        return;
    // Stored before the hooks run, since they may ask for it, as VaskCompassControl::OnMouseButton
    // does. The hook for the one button runs first, then the one shared by both.
    m_bMouseDownLeft = down;
    OnMouseDownLeft();
    OnMouseButton();
}

void VaskControl::SetMouseDownRight(bool down)
{
    if (down == m_bMouseDownRight)
        return;
    m_bMouseDownRight = down;
    OnMouseDownRight();
    OnMouseButton();
}

void VaskControl::SetLastMousePos(int x, int y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void VaskControl::SetLastDownPos(int x, int y)
{
    m_lastDownX = x;
    m_lastDownY = y;
}

void VaskControl::GetLastMousePos(int &x, int &y)
{
    x = m_lastMouseX;
    y = m_lastMouseY;
}

void VaskControl::GetLastDownPos(int &x, int &y)
{
    x = m_lastDownX;
    y = m_lastDownY;
}

void VaskControl::OnMouseMove(int, int) {}

void VaskControl::OnMouseOver()
{
    m_bDirty = true;
    Repaint();
}

void VaskControl::OnMouseDownLeft()
{
    Repaint();
}

void VaskControl::OnMouseDownRight()
{
    Repaint();
}

// An override that does not call this version loses the dirty mark and the repaint, and has to see
// to them itself.
void VaskControl::OnMouseButton()
{
    m_bDirty = true;
    Repaint();
}

void VaskControl::OnMouseEntering() {}

void VaskControl::OnMouseLeaving() {}

// Runs before the button state is set, so the button hooks find the new positions and modifiers:
// VaskCompassControl takes the start of its drag from here.
void VaskControl::Press(wxMouseEvent &event)
{
    SetMouseOver(true);
    SetLastMousePos(event.GetX(), event.GetY());
    SetLastDownPos(event.GetX(), event.GetY());
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
}

// The position of the press is left alone, so a release hook can still compare the two points.
void VaskControl::Release(wxMouseEvent &event)
{
    SetLastMousePos(event.GetX(), event.GetY());
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
}

void VaskControl::OnLeftDown(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Press(event);
    SetMouseDownLeft(true);
}

void VaskControl::OnLeftUp(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Release(event);
    SetMouseDownLeft(false);
}

void VaskControl::OnRightDown(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Press(event);
    SetMouseDownRight(true);
}

void VaskControl::OnRightUp(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Release(event);
    SetMouseDownRight(false);
}

// The last position is not updated here, so an override that needs the distance moved has to keep
// its own x or y, as VaskCompassControl does with m_lastX.
void VaskControl::OnMouseMoveHdlr(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
    OnMouseMove(event.GetX(), event.GetY());
}

// Enter and leave events already carry window coordinates.
void VaskControl::OnEntering(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    SetLastMousePos(event.GetX(), event.GetY());
    SetMouseOver(true);
    OnMouseEntering();
}

void VaskControl::OnLeaving(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    SetLastMousePos(event.GetX(), event.GetY());
    SetMouseOver(false);
    // A captured mouse still delivers its release here, so a drag outside the window keeps its
    // buttons. Without capture the release would go to another window, so the buttons are let go
    // now, hooks included.
    if (!IsMouseCaptive())
    {
        if (m_bMouseDownLeft)
            SetMouseDownLeft(false);
        if (m_bMouseDownRight)
            SetMouseDownRight(false);
    }
    OnMouseLeaving();
}

// Once the capture is lost the release may never arrive, so held buttons are let go as if it had
// come.
void VaskControl::OnMouseCaptureLost()
{
    VaskWindow::OnMouseCaptureLost();
    if (m_bMouseDownLeft)
        SetMouseDownLeft(false);
    if (m_bMouseDownRight)
        SetMouseDownRight(false);
}

// Taking the event without skipping it keeps wx from erasing the window before OnDraw paints it,
// which would flicker.
void VaskControl::OnEraseBackground(wxEraseEvent &) {}

// A hint that arrives as an event ends in the same hook as a group broadcast. The sender must keep
// the control and the hint alive until then; nothing is freed here.
void VaskControl::OnVaskHintArrive(VaskHintEvent &event)
{
    OnUpdate(event.m_id, event.m_pControl, event.m_pHint);
}
