// Shared helpers of the libVaskOhNo tests: a recording UIServices, a real wx
// application under the test's X display, and a closer for modal dialogs.
#ifndef VASKOHNO_TEST_SUPPORT_H
#define VASKOHNO_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "UIServices.h"

// Records every call; with echo, also writes each record to stderr (death tests
// read it there). ShowDialog answers `answer`.
class RecordingUIServices : public UIServices
{
public:
    explicit RecordingUIServices(bool echo = false) : echo_(echo) {}

    void StartIdleProcessing() override { Record("StartIdleProcessing"); }
    void StopIdleProcessing() override { Record("StopIdleProcessing"); }
    int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override
    {
        Record("ShowDialog");
        messages.push_back(message);
        captions.push_back(caption);
        kinds.push_back(kind);
        xs.push_back(x);
        ys.push_back(y);
        if (echo_)
            fprintf(stderr, "[ShowDialog kind=%d x=%d y=%d]\n[caption]%s[/caption]\n[message]%s[/message]\n", kind, x,
                    y, caption.c_str(), message.c_str());
        return answer;
    }
    void SafeStartIdleProcessing() override { Record("SafeStartIdleProcessing"); }
    void SafeStopIdleProcessing() override { Record("SafeStopIdleProcessing"); }
    int SafeShowDialog(std::string, std::string, int, int, int) override
    {
        Record("SafeShowDialog");
        return answer;
    }
    void DisplayCursor(int) override { Record("DisplayCursor"); }
    int GetCurrentCursor() override
    {
        Record("GetCurrentCursor");
        return 0;
    }

    void Record(const std::string &what)
    {
        log.push_back(what);
        if (echo_)
            fprintf(stderr, "[%s]\n", what.c_str());
    }

    std::vector<std::string> log, messages, captions;
    std::vector<int> kinds, xs, ys;
    int answer = 0;

private:
    bool echo_;
};

// Installs a services object in GlobalUIServicesObject for a scope.
class ScopedServices
{
public:
    explicit ScopedServices(UIServices *s) : prev_(GlobalUIServicesObject) { GlobalUIServicesObject = s; }
    ~ScopedServices() { GlobalUIServicesObject = prev_; }

private:
    UIServices *prev_;
};

// Every dialog shown modally passes wxModalDialogHook; native dialogs such as
// the GTK file dialog are not in wxTopLevelWindows, so this is how tests find them.
class ModalTracker : public wxModalDialogHook
{
public:
    static ModalTracker &Get()
    {
        static ModalTracker tracker;
        return tracker;
    }
    std::vector<wxDialog *> open;

protected:
    int Enter(wxDialog *dialog) override
    {
        open.push_back(dialog);
        return wxID_NONE; // show it
    }
    void Exit(wxDialog *dialog) override
    {
        for (auto it = open.begin(); it != open.end(); ++it)
            if (*it == dialog)
            {
                open.erase(it);
                break;
            }
    }
};

// A real wxApp for the whole test binary (and again in every death-test child,
// which re-runs the binary). An active event loop lets tests yield outside modal
// dialogs; a watchdog alarm ends a hung binary.
class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        alarm(90);
        // No desktop session under Xvfb: keep GTK settings in memory, no a11y bus.
        setenv("GSETTINGS_BACKEND", "memory", 0);
        setenv("NO_AT_BRIDGE", "1", 0);
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char arg0[] = "vaskohno_test";
        static char *argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display? (DISPLAY, GDK_BACKEND=x11)";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        loop_ = new wxEventLoop;
        wxEventLoopBase::SetActive(loop_);
        ModalTracker::Get().Register();
    }
    void TearDown() override
    {
        ModalTracker::Get().Unregister();
        wxEventLoopBase::SetActive(nullptr);
        delete loop_;
        loop_ = nullptr;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

private:
    wxEventLoop *loop_ = nullptr;
};

// Lets the GUI library handle pending events and delete pending objects.
inline void Pump(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// The modal dialogs that are open now, innermost first.
inline std::vector<wxDialog *> OpenModalDialogs()
{
    std::vector<wxDialog *> out(ModalTracker::Get().open.rbegin(), ModalTracker::Get().open.rend());
    for (wxWindowList::compatibility_iterator n = wxTopLevelWindows.GetFirst(); n; n = n->GetNext())
    {
        wxDialog *d = wxDynamicCast(n->GetData(), wxDialog);
        if (d && d->IsModal() && std::find(out.begin(), out.end(), d) == out.end())
            out.push_back(d);
    }
    return out;
}

// The top-level dialogs that still exist (shown or not, modal or not).
inline int CountDialogs()
{
    int count = 0;
    for (wxWindowList::compatibility_iterator n = wxTopLevelWindows.GetFirst(); n; n = n->GetNext())
        if (wxDynamicCast(n->GetData(), wxDialog) && !wxPendingDelete.Member(n->GetData()))
            ++count;
    return count;
}

// Polls for the innermost modal dialog and hands it to `handler` on every tick
// until the handler returns the id to end it with (EndModal); kNotYet asks for
// another tick (e.g. until a file dialog has taken a path). If nothing is
// ended within `timeoutMs`, any open dialog is cancelled and timedOut is set, so
// the test fails instead of hanging.
class DialogCloser : public wxTimer
{
public:
    static constexpr int kNotYet = -12345;
    using Handler = std::function<int(wxDialog *)>;

    explicit DialogCloser(Handler handler, int timeoutMs = 10000)
        : handler_(std::move(handler)), timeoutMs_(timeoutMs), start_(std::chrono::steady_clock::now())
    {
        Start(10);
    }
    ~DialogCloser() override { Stop(); }

    void Notify() override
    {
        std::vector<wxDialog *> open = OpenModalDialogs();
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
        if (ms > timeoutMs_)
        {
            Stop();
            timedOut = true;
            for (wxDialog *d : open)
                d->EndModal(wxID_CANCEL);
            return;
        }
        if (open.empty() || !open.front()->IsShown())
            return; // not on screen yet: next tick
        wxDialog *d = open.front();
        const int id = handler_(d);
        if (id == kNotYet)
            return;
        Stop();
        handled = true;
        d->EndModal(id);
    }

    bool handled = false;
    bool timedOut = false;

private:
    Handler handler_;
    int timeoutMs_;
    std::chrono::steady_clock::time_point start_;
};

#endif
