// The mouse capture of a pop-up frame (an open list, a menu), which takes
// every press while it is open so that a press outside it closes it.
//
// Under a window manager a shown frame reaches the screen only once the
// manager has framed it, some time after Show returns, and a grab asked for
// before is refused. The GUI library then fails the first grab of a frame
// outright, yet records the frame on its capture stack, where it stays after
// the frame is gone and is handed the capture again (a crash) when a later
// capture ends; a later grab it believes taken while no press reaches the
// frame. So under a window manager, and whenever the frame opens again after
// a hide, the capture is taken at the frame's first paint, when it is on the
// screen; without one (the screen shows a frame at once) it is taken at
// opening. It is given back before the frame hides or goes.
#ifndef VASKUI_MOUSECAPTURE_H
#define VASKUI_MOUSECAPTURE_H

class wxWindow;

class MouseCapture
{
public:
    // Whether the GUI library can give the window the pointer now.
    static bool CanTake(const wxWindow &window);

    explicit MouseCapture(wxWindow &frame) : m_frame(frame) {}
    // Gives the capture back: members go before the frame's window.
    ~MouseCapture() { Release(); }
    MouseCapture(const MouseCapture &) = delete;
    MouseCapture &operator=(const MouseCapture &) = delete;

    // At opening, once the frame is shown.
    void Take();
    // From the frame's paint handler.
    void OnPaint();
    // Before the frame hides or is destroyed; a paint after it takes nothing.
    void Release();
    // Taken once the frame paints.
    bool IsPending() const { return m_pending; }

private:
    wxWindow &m_frame;
    bool m_pending = false;
    bool m_hidden = false; // given back (at a hide) since the last capture
};

#endif
