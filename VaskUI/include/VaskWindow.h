// The toolkit's base window. It paints only through OnDraw, never lets the GUI
// library erase its background, keeps its own record of geometry, colours,
// shown state and mouse capture (which the toolkit reads instead of asking the
// GUI library), takes its parent's background colour when it is created, and
// sends every key press and release up to the parents as a VaskWindowKeyEvent.
#ifndef VASKUI_VASKWINDOW_H
#define VASKUI_VASKWINDOW_H

#include <string>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

#include "VaskWindowKeyEvent.h"

struct Color;
class wxDC;
class wxToolTip;

class VaskWindow : public wxWindow
{
public:
    // No GUI window until a Create.
    VaskWindow();
    // The GUI library's default size; the recorded size is -1 by -1.
    VaskWindow(int x, int y, wxWindow *parent, int id, long style);
    VaskWindow(int x, int y, int w, int h, wxWindow *parent, int id, long style);
    ~VaskWindow() override;

    // The wx forms these names would hide.
    using wxWindow::GetPosition;
    using wxWindow::GetSize;
    using wxWindow::SetPosition;
    using wxWindow::SetSize;
    using wxWindow::SetToolTip;

    // Records w and h; -1 keeps the GUI window's extent in that direction.
    void SetSize(int w, int h);
    // Records x and y; -1 keeps that coordinate.
    void SetPosition(int x, int y);
    // Records all four; -1 reaches the GUI library as a real value.
    void SetWindowPos(int x, int y, int w, int h);

    // The recorded values, never the GUI window's actual geometry.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPosX() const { return m_posX; }
    int GetPosY() const { return m_posY; }
    void GetSize(int &w, int &h) const;
    void GetPosition(int &x, int &y) const;
    void GetWindowPos(int &x, int &y, int &w, int &h) const;

    // Records the state, shows or hides the GUI window, then calls OnShow or
    // OnHide. Show() and the GUI library's Hide() are this call. Hiding gives
    // a held capture back first, through OnMouseCaptureLost.
    bool Show(bool show = true) override;
    // The toolkit's shown flag: only Show and Hide change it.
    bool IsVisible() const { return m_bShown; }

    // Take the capture unless this window holds it or cannot take it yet (not
    // on the screen) / release it only when it does; either may be called any
    // number of times.
    virtual void CaptureMouse();
    virtual void ReleaseMouse();
    bool IsMouseCaptive() const { return m_bCaptured; }

    // Only m_FgColour; the GUI window's own foreground colour is left alone.
    void SetFgColour(const wxColour &colour);
    void SetFgColour(const Color &colour);
    wxColour GetFgColour() const { return m_FgColour; }
    void SetBgColour(const wxColour &colour);
    void SetBgColour(const Color &colour);
    // A colour database name.
    void SetBgColour(const wxString &name);
    void SetBgColour(const char *name) { SetBgColour(wxString::FromUTF8(name ? name : "")); }
    // The GUI window's current background colour.
    wxColour GetBgColour();

    void SetToolTip(const std::string &text);
    void SetToolTip(const char *text);

    // Replaces the GUI library's clear-to-background: does nothing.
    virtual void Clear();

    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void OnVaskKeyDown(wxKeyEvent &event);
    void OnVaskKeyUp(wxKeyEvent &event);
    void OnVaskCaptureLost(wxMouseCaptureLostEvent &event);
    // Bound to no event.
    void OnKillFocus(wxFocusEvent &event);

    virtual bool Create(int x, int y, wxWindow *parent, int id, long style);
    virtual bool Create(int x, int y, int w, int h, wxWindow *parent, int id, long style);
    virtual void OnShow();
    virtual void OnHide();
    // Draws the whole face; the base clears to the background colour.
    virtual void OnDraw(wxDC *dc);
    // Called after another party took the capture away, or the window was
    // hidden holding it; empty in the base.
    virtual void OnMouseCaptureLost();

protected:
    // A window that takes typing answers true: its key events are passed on
    // (so that the GUI library makes characters of them) and none is sent up.
    virtual bool KeepsKeysFromParents() const { return false; }

    wxColour m_FgColour;
    wxColour m_BgColour;
    int m_width = -1;
    int m_height = -1;
    int m_posX = -1;
    int m_posY = -1;
    bool m_bCaptured = false;
    bool m_bShown = false;
    wxToolTip *m_pToolTip = nullptr; // owned by the GUI window

private:
    void Init();
    bool CreateGuiWindow(int x, int y, int w, int h, wxWindow *parent, int id, long style);
    void TakeParentBackground(wxWindow *parent);
    void SendKey(wxEventType type, wxKeyEvent &key);

    wxDECLARE_EVENT_TABLE();
};

#endif
