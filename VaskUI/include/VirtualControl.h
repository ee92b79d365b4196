// A windowless control: a virtual window with the mouse state the host feeds
// it, an enabled flag and a control group it belongs to.
#ifndef VASKUI_VIRTUALCONTROL_H
#define VASKUI_VIRTUALCONTROL_H

#include <wx/event.h>

#include "VirtualWindow.h"

class VaskControlGroup;
class VaskControlHint;

class VirtualControl : public VirtualWindow
{
public:
    VirtualControl();
    // Leaves its group by pointer, never deleted by it: every entry goes,
    // whatever id it was stored under and whether or not it was owned.
    ~VirtualControl() override;

    void OnDraw(wxDC *dc) override;

    virtual bool Create(int x, int y, VirtualWindow *parent, VaskWindow *host, unsigned int id,
                        VaskControlGroup *group);
    virtual bool Create(int x, int y, int w, int h, VirtualWindow *parent, VaskWindow *host, unsigned int id,
                        VaskControlGroup *group);
    virtual void Reset();
    // On a change records it, marks the control dirty and repaints; then
    // always recomputes the look.
    virtual void SetEnabled(bool enable);
    virtual bool GetEnabled() const { return m_bEnabled; }
    // What a group's broadcast delivers to a listener; empty here.
    virtual void OnUpdate(unsigned int id, void *sender, VaskControlHint *hint);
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
    virtual bool GetMouseDownLeft() const { return m_bMouseDownLeft; }
    virtual bool GetMouseDownRight() const { return m_bMouseDownRight; }
    virtual bool GetMouseDown() const { return m_bMouseDownLeft || m_bMouseDownRight; }
    virtual bool GetMouseOver() const { return m_bMouseOver; }
    virtual bool GetMetaA() const { return m_bMetaA; }
    virtual bool GetMetaB() const { return m_bMetaB; }
    virtual bool GetMetaKey() const { return m_bMetaA || m_bMetaB; }
    virtual void GetLastMousePos(int &x, int &y);
    virtual void GetLastDownPos(int &x, int &y);

    VaskControlGroup *GetGroup() const { return m_pControlGroup; }
    // Stores the group and, when there is one, registers there by id. A group
    // it was in before is not told: a group that releases it calls this with null.
    void SetGroup(VaskControlGroup *group);
    void Bind(VaskControlGroup *group);
    bool IsDirty() const { return m_bDirty; }
    void SetDirty() { m_bDirty = true; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }

    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnRightDown(wxMouseEvent &event);
    void OnRightUp(wxMouseEvent &event);
    void OnEntering(wxMouseEvent &event);
    void OnLeaving(wxMouseEvent &event);
    void OnMouseMoveHdlr(wxMouseEvent &event);

protected:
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
    void Press(wxMouseEvent &event);
    void Release(wxMouseEvent &event);
};

#endif
