#pragma once
// Another X client may destroy the program's windows outright (a tool's or a
// window manager's destroy, not the close request the manager's close sends).
// GTK then tears its widgets down behind the GUI library's back: the program
// would run on without a window, or die of an X error at its next drawing
// into the view. The watch learns of such a destruction through an X
// connection of its own, keeps the X errors about the destroyed windows from
// ending the process, and calls back once, from the event loop.
#include <functional>

#include <wx/evtloopsrc.h>

class DestroyedWindowWatch : public wxEventLoopSourceHandler
{
public:
    DestroyedWindowWatch() = default;
    ~DestroyedWindowWatch() override;
    DestroyedWindowWatch(const DestroyedWindowWatch &) = delete;
    DestroyedWindowWatch &operator=(const DestroyedWindowWatch &) = delete;

    // Watches the X window and the window it stands in (a view's top-level
    // window) on the GUI library's display, replacing an earlier watch; false
    // without an X display or a window. One watch at a time in the process.
    bool Start(unsigned long window, std::function<void()> destroyed);
    // Before the program destroys the windows itself.
    void Stop();
    bool IsWatching() const { return m_display != nullptr; }

    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    bool Watches(unsigned long window) const;

    void *m_display = nullptr; // the watch's own connection
    wxEventLoopSource *m_source = nullptr;
    unsigned long m_windows[2] = {0, 0};
    std::function<void()> m_destroyed;
    bool m_fired = false;
};
