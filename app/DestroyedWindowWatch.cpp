/*
 * Listens for the destruction of up to two X windows on a second connection, whose socket the wx
 * event loop polls; OnReadWaiting then runs the callback from that loop. Start fills both the
 * object's members and the file-wide state that the process-wide error handler reads. Stop clears
 * them again but leaves the handler installed, where an empty watch list makes it pass errors on.
 */
#include "DestroyedWindowWatch.h"

#include <X11/Xlib.h>

#include <wx/evtloop.h>
#include <wx/utils.h>

namespace {

DestroyedWindowWatch *active = nullptr;
XErrorHandler previousHandler = nullptr;
unsigned long watched[2] = {0, 0};

// Xlib's handler for every connection of the process, the GUI library's
// included: an error about a watched window can only mean that it is gone,
// and the GUI library's own handler would end the process on it.
int OnXError(Display *display, XErrorEvent *error)
{
    for (unsigned long window : watched)
        if (window != 0 && error->resourceid == window)
            return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

} // namespace

DestroyedWindowWatch::~DestroyedWindowWatch()
{
    Stop();
}

bool DestroyedWindowWatch::Start(unsigned long window, std::function<void()> destroyed)
{
    Stop();
    Display *gui = wxGetX11Display();
    if (window == 0 || gui == nullptr)
        return false;
    Display *own = XOpenDisplay(DisplayString(gui));
    if (own == nullptr)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(own, window, &root, &parent, &children, &count) == 0)
    {
        XCloseDisplay(own);
        return false;
    }
    if (children != nullptr)
        XFree(children);
    m_windows[0] = window;
    // A window directly under the root has no enclosing window to watch; 0 marks the slot as
    // unused.
    m_windows[1] = parent != root ? parent : 0;
    for (unsigned long w : m_windows)
        if (w != 0)
            XSelectInput(own, w, StructureNotifyMask);
    // In place before Start returns.
    XSync(own, False);
    m_display = own;
    m_destroyed = std::move(destroyed);
    m_fired = false;
    m_source = wxEventLoopBase::AddSourceForFD(ConnectionNumber(own), this, wxEVENT_SOURCE_INPUT);
    active = this;
    watched[0] = m_windows[0];
    watched[1] = m_windows[1];
    // On a later Start the handler in place may already be OnXError. Storing it as its own
    // predecessor would make it call itself without end.
    const XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError)
        previousHandler = previous;
    return true;
}

void DestroyedWindowWatch::Stop()
{
    if (m_display == nullptr)
        return;
    if (active == this)
    {
        active = nullptr;
        watched[0] = watched[1] = 0;
    }
    // The source goes before the connection, so the loop does not poll a closed descriptor.
    delete m_source;
    m_source = nullptr;
    XCloseDisplay(static_cast<Display *>(m_display));
    m_display = nullptr;
    m_windows[0] = m_windows[1] = 0;
}

bool DestroyedWindowWatch::Watches(unsigned long window) const
{
    return window != 0 && (window == m_windows[0] || window == m_windows[1]);
}

void DestroyedWindowWatch::OnReadWaiting()
{
    auto *display = static_cast<Display *>(m_display);
    bool destroyed = false;
    // The queue is drained before calling back, because the callback may call Stop, which closes
    // this display.
    while (display != nullptr && XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && Watches(event.xdestroywindow.window))
            destroyed = true;
    }
    if (!destroyed || m_fired)
        return;
    // Set before the call, so a nested event loop inside the callback cannot fire it again.
    m_fired = true;
    if (m_destroyed)
        m_destroyed();
}
