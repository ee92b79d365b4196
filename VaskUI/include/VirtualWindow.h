// Windowless window, control and button: rectangles inside a host VaskWindow,
// which draws them into its own device context and tells them about the
// mouse. They ask the host to repaint when their look changes. Pop-up menu
// entries are virtual buttons without a host.
#ifndef VASKUI_VIRTUALWINDOW_H
#define VASKUI_VIRTUALWINDOW_H

#include <string>

#include <wx/colour.h>
#include <wx/event.h>

#include "VaskImageCache.h"

struct Color;
class VaskControlGroup;
class VaskControlHint;
class VaskWindow;
class wxBitmap;
class wxDC;

class VirtualWindow
{
public:
    VirtualWindow();
    VirtualWindow(const VirtualWindow &) = delete;
    VirtualWindow &operator=(const VirtualWindow &) = delete;

    virtual ~VirtualWindow();
    virtual bool Create(int x, int y, VirtualWindow *parent, VaskWindow *host, unsigned int id);
    virtual bool Create(int x, int y, int w, int h, VirtualWindow *parent, VaskWindow *host, unsigned int id);
    virtual void Clear();
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnDraw(wxDC *dc);
    // Repaints the whole host; without a host it does nothing.
    virtual void Refresh(bool erase);

    unsigned int GetId() const { return m_id; }
    void SetId(unsigned int id) { m_id = id; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPosX() const { return m_posX; }
    int GetPosY() const { return m_posY; }
    void GetSize(int &w, int &h) const
    {
        w = m_width;
        h = m_height;
    }
    void GetPosition(int &x, int &y) const
    {
        x = m_posX;
        y = m_posY;
    }
    bool IsVisible() const { return m_bShown; }
    VaskWindow *GetHost() const { return m_pHost; }

    void SetSize(int w, int h);
    void SetPosition(int x, int y);
    void SetWindowPos(int x, int y, int w, int h);
    void SetWidth(int w) { SetSize(w, m_height); }
    void SetHeight(int h) { SetSize(m_width, h); }
    void SetPosX(int x) { SetPosition(x, m_posY); }
    void SetPosY(int y) { SetPosition(m_posX, y); }

    // Records the flag and calls OnShow or OnHide; the host is not repainted.
    bool Show(bool show);
    void Show() { Show(true); }
    void Hide() { Show(false); }

    // Through the host, which holds one capture for all its windowless
    // controls: taken only when the host holds none, given back only by the
    // control that took it.
    void CaptureMouse();
    void ReleaseMouse();
    bool IsMouseCaptive() const { return m_bCaptured; }

    void SetFgColour(const wxColour &colour) { m_FgColour = colour; }
    void SetFgColour(const Color &colour);
    wxColour GetFgColour() const { return m_FgColour; }
    void SetBgColour(const wxColour &colour) { m_BgColour = colour; }
    void SetBgColour(const Color &colour);
    wxColour GetBgColour() const { return m_BgColour; }

    // The host has one tip for all its windowless controls: each call shows
    // this control's text there (the host's tip is asked for anew each time).
    void SetToolTip(const std::string &text);
    void GetWindowPos(int, int, int, int) {}
    void OnEraseBackground(wxEraseEvent &) {}

protected:
    unsigned int m_id = 0;
    VirtualWindow *m_pParent = nullptr;
    VaskWindow *m_pHost = nullptr;
    wxColour m_FgColour;
    wxColour m_BgColour;
    int m_width = 0;
    int m_height = 0;
    int m_posX = 0;
    int m_posY = 0;
    bool m_bCaptured = false;
    bool m_bShown = false;
    std::string m_toolTip; // the text last given to SetToolTip
};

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

class VirtualButton : public VirtualControl
{
public:
    VirtualButton();
    // Frees the cache when it was created owning it.
    ~VirtualButton() override;

    void OnDraw(wxDC *dc) override;
    void RecalcState() override;
    void OnMouseButton() override;

    virtual bool Create(VaskwxBitmapCache *cache, bool own, int x, int y, VirtualControl *parent, VaskWindow *host,
                        unsigned int id, VaskControlGroup *group);
    virtual bool Create(VaskwxBitmapCache *cache, bool own, int x, int y, int w, int h, VirtualControl *parent,
                        VaskWindow *host, unsigned int id, VaskControlGroup *group);
    virtual const wxBitmap *GetImage();
    // On a change records it, marks the button dirty and repaints.
    virtual void SetOn(bool on);
    virtual bool GetOn() const { return m_bOn; }
    virtual void SetButtonDown(bool down);
    virtual bool GetButtonDown() const { return m_bButtonDown; }
    virtual bool GetImage(VASKIMAGETYPE type, const VaskwxBitmapCache &cache, const wxBitmap *&image) const;
    virtual void OnButtonDown();

    const VaskwxBitmapCache *GetImageCache() const { return m_pImageCache; }

protected:
    VASKIMAGETYPE m_state = VIT_IMAGE;
    bool m_bOn = false;
    bool m_bButtonDown = false;
    VaskwxBitmapCache *m_pImageCache = nullptr;
    bool m_bOwnCache = false;
};

#endif
