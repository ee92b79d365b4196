// The base of every owner-drawn control: a VaskWindow with an id, the control
// group it reports to, a mouse model fed by its own GUI handlers and reported
// to subclasses through hooks, and a dirty flag that RecalcState turns into
// the control's look just before drawing. A control never decides what a
// click means: subclasses do, and call their group.
#ifndef VASKUI_VASKCONTROL_H
#define VASKUI_VASKCONTROL_H

#include <wx/event.h>

#include "VaskWindow.h"

class VaskControlGroup;
class VaskControlHint;
class VaskHintEvent;
class wxDC;

class VaskControl : public VaskWindow
{
public:
    // No window until a Create.
    VaskControl();
    // An id of -1 registers under the id the GUI library gives the window.
    VaskControl(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style);
    VaskControl(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style);
    // Leaves its group (kept, never deleted by it) before the window goes.
    ~VaskControl() override;

    void OnDraw(wxDC *dc) override;
    // Another party took the capture: a held button ends as on a release.
    void OnMouseCaptureLost() override;

    virtual bool Create(int x, int y, wxWindow *parent, int id, VaskControlGroup *group, long style);
    virtual bool Create(int x, int y, int w, int h, wxWindow *parent, int id, VaskControlGroup *group, long style);
    virtual void Reset();
    // On a change: records it (disabling drops both buttons without hooks),
    // OnEnable, dirty, repaint. Always ends with RecalcState.
    virtual void SetEnabled(bool enable);
    virtual bool GetEnabled() const { return m_bEnabled; }
    virtual void OnEnable(bool enable);
    // One broadcast of the group; empty here.
    virtual void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint);
    virtual int GetId() const { return wxWindow::GetId(); }
    virtual void RecalcState();
    virtual void SetMouseOver(bool over);
    virtual void SetMouseDownLeft(bool down);
    virtual void SetMouseDownRight(bool down);
    virtual void SetLastMousePos(int x, int y);
    virtual void SetLastDownPos(int x, int y);
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseOver();
    virtual void OnMouseDownLeft();
    virtual void OnMouseDownRight();
    virtual void OnMouseButton();
    virtual void OnMouseEntering();
    virtual void OnMouseLeaving();
    virtual bool GetMouseDownLeft() const { return m_bMouseDownLeft; }
    virtual bool GetMouseDownRight() const { return m_bMouseDownRight; }
    virtual bool GetMouseDown() const { return m_bMouseDownLeft || m_bMouseDownRight; }
    virtual bool GetMouseOver() const { return m_bMouseOver; }
    virtual bool GetMetaA() const { return m_bMetaA; }
    virtual bool GetMetaB() const { return m_bMetaB; }
    virtual bool GetMetaKey() const { return m_bMetaA || m_bMetaB; }
    virtual void GetLastMousePos(int &x, int &y);
    virtual void GetLastDownPos(int &x, int &y);

    // For a control without a group; a second group stops the program.
    void Bind(VaskControlGroup *group);
    // Stores the group and, when there is one, registers there under GetId().
    // A group the control was in before is not told.
    void SetGroup(VaskControlGroup *group);
    VaskControlGroup *GetGroup() const { return m_pControlGroup; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty() { m_bDirty = true; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    void ClearDirty() { m_bDirty = false; }

    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnRightDown(wxMouseEvent &event);
    void OnRightUp(wxMouseEvent &event);
    void OnLeaving(wxMouseEvent &event);
    void OnEntering(wxMouseEvent &event);
    void OnMouseMoveHdlr(wxMouseEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    // A queued hint (event 22010) delivered as a broadcast to this control.
    void OnVaskHintArrive(VaskHintEvent &event);

protected:
    // Asks for a later paint of the whole window, without erasing.
    void Repaint() { Refresh(false); }

    VaskControlGroup *m_pControlGroup = nullptr; // not owned
    bool m_bEnabled = true;
    bool m_bMouseOver = false;
    bool m_bMouseDownLeft = false;
    bool m_bMouseDownRight = false;
    bool m_bDirty = true;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_lastDownX = 0;
    int m_lastDownY = 0;
    bool m_bMetaA = false; // Alt
    bool m_bMetaB = false; // Shift

private:
    void JoinGroup(int id, VaskControlGroup *group);
    void Press(wxMouseEvent &event);
    void Release(wxMouseEvent &event);

    wxDECLARE_EVENT_TABLE();
};

#endif
