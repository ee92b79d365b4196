#include "MouseCapture.h"

#include <wx/utils.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <X11/Xlib.h>
#endif

namespace {

// Whether a window manager holds the screen: it alone redirects the showing
// of top-level windows, which then reach the screen only once it has framed
// them. Without an X display (another back end) the answer is yes.
bool ManagedScreen()
{
#ifdef __WXGTK__
    if (wxGetDisplayInfo().type != wxDisplayX11)
        return true;
    Display *display = wxGetX11Display();
    XWindowAttributes root;
    return display == nullptr || !XGetWindowAttributes(display, DefaultRootWindow(display), &root) ||
           (root.all_event_masks & SubstructureRedirectMask) != 0;
#else
    return true;
#endif
}

} // namespace

bool MouseCapture::CanTake(const wxWindow &window)
{
    // A hidden window is not on the screen to grab the pointer.
    if (window.GetHandle() == nullptr || !window.IsShownOnScreen())
        return false;
#ifdef __WXGTK__
    // The GUI library grabs through the window's drawing window; a window
    // drawn by its native control (none of ours) it grabs another way.
    return window.m_wxwindow == nullptr || window.GTKGetDrawingWindow() != nullptr;
#else
    return true;
#endif
}

void MouseCapture::Take()
{
    // Shown again after a hide, the frame waits for its paint too: the news
    // of the hide, still on its way, would otherwise end the new grab.
    m_pending = m_hidden || ManagedScreen() || !CanTake(m_frame);
    if (!m_pending && !m_frame.HasCapture())
        m_frame.CaptureMouse();
}

void MouseCapture::OnPaint()
{
    if (!m_pending || !CanTake(m_frame))
        return;
    m_pending = false;
    m_hidden = false;
    if (!m_frame.HasCapture())
        m_frame.CaptureMouse();
}

void MouseCapture::Release()
{
    m_pending = false;
    if (m_frame.IsShown())
        m_hidden = true;
    // wx asserts on giving back a capture that is not held.
    if (m_frame.GetHandle() != nullptr && m_frame.HasCapture())
        m_frame.ReleaseMouse();
}
