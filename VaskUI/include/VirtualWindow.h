// A windowless window: a rectangle inside a host VaskWindow, which draws it
// into its own device context and tells it about the mouse. It asks the host
// to repaint when its look changes. VirtualControl and VirtualButton build on
// it; pop-up menu entries are virtual buttons without a host.
#ifndef VASKUI_VIRTUALWINDOW_H
#define VASKUI_VIRTUALWINDOW_H

#include <string>

#include <wx/colour.h>
#include <wx/event.h>

struct Color;
class VaskWindow;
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

#endif
