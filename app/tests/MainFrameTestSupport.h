#pragma once
// The process of a main-window test: the application's real start-up in the
// assembled application directory with a fresh HOME, run once, so that every
// test of the program finds the main window, its panels and the default
// planet as a user does; the frame is destroyed at the end as at quit. A test
// file that includes this header becomes a program of its own (no other
// environment may be set up beside it). Every message box is answered as it
// opens; a failed wx assertion fails the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "Core.h"
#include "GuiTestProcess.h"
#include "MainBUIFrame.h"
#include "VaskApp.h"
#include "VaskControl.h"
#include "VaskListBox.h"
#include "VaskMessageDialog.h"

// How the boxes that open are answered, and what each was.
struct MainFrameBoxLog
{
    // The answer to a Yes / No (/ Cancel) question; every other box gets Ok,
    // or Cancel where it has one and okCancelAnswer says so.
    int answer = VMD_RESULT_NO;
    int okCancelAnswer = VMD_RESULT_OK;
    std::vector<long> styles;
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    // The most modal boxes open at once when one was answered.
    int mostOpen = 0;
};

inline MainFrameBoxLog &MainFrameBoxes()
{
    static MainFrameBoxLog log;
    return log;
}

// A timer, not a re-queued call: a yield would run a call that queues itself forever.
class MainFrameBoxAnswerer : public wxTimer
{
public:
    MainFrameBoxAnswerer() { Start(50); }
    void Notify() override
    {
        int open = 0;
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *box = dynamic_cast<VaskMessageDialog *>(w); box && box->IsModal())
                ++open;
        for (wxWindow *w : wxTopLevelWindows)
        {
            auto *box = dynamic_cast<VaskMessageDialog *>(w);
            if (!box || !box->IsModal())
                continue;
            MainFrameBoxLog &log = MainFrameBoxes();
            log.mostOpen = std::max(log.mostOpen, open);
            log.styles.push_back(box->GetStyleBits());
            log.messages.push_back(box->GetMessage().utf8_string());
            log.captions.push_back(box->GetCaption().utf8_string());
            if (!(box->GetStyleBits() & VMD_YES_NO))
            {
                if ((box->GetStyleBits() & VMD_CANCEL) && log.okCancelAnswer == VMD_RESULT_CANCEL)
                    box->OnCancelButton();
                else
                    box->OnOkButton();
            }
            else if (log.answer == VMD_RESULT_YES)
                box->OnYesButton();
            else if (log.answer == VMD_RESULT_NO)
                box->OnNoButton();
            else
                box->OnCancelButton();
            return;
        }
    }
};

// Yields until the GUI library has nothing pending: events and queued calls,
// then one idle pass (deferred deletions among its work). The running view
// always asks for more idle time, so that request does not count.
inline void Settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (!wxTheApp->Pending() && !wxTheApp->HasPendingEvents())
            break;
    }
}

class MainFrameEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PrepareGuiTestProcess(300);
        FailTestsOnWxAssert();
        std::string home = std::filesystem::temp_directory_path().string() + "/rovel-mainframe-XXXXXX";
        ASSERT_NE(mkdtemp(home.data()), nullptr);
        m_home = home;
        setenv("HOME", home.c_str(), 1);

        wxApp::SetInstance(new VaskApp);
        static int argc = 1;
        static char arg0[] = "rovel";
        static char *argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display? (DISPLAY, GDK_BACKEND=x11)";
        m_loop = new wxEventLoop;
        wxEventLoopBase::SetActive(m_loop);
        m_answerer = new MainFrameBoxAnswerer;
        ASSERT_TRUE(wxGetApp().CallOnInit());
        Settle();
        ASSERT_NE(dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame()), nullptr);
    }

    void TearDown() override
    {
        // As at quit: an unchanged planet asks nothing; the frame is destroyed
        // with everything in it.
        if (globalCore)
            globalCore->modified = 0;
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        if (wxGetApp().GetMainFrame())
            wxGetApp().Quit();
        Settle();
        delete m_answerer;
        m_answerer = nullptr;
        wxGetApp().OnExit();
        wxEventLoopBase::SetActive(nullptr);
        delete m_loop;
        m_loop = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }

private:
    std::string m_home;
    wxEventLoop *m_loop = nullptr;
    MainFrameBoxAnswerer *m_answerer = nullptr;
};

inline ::testing::Environment *const g_mainFrameEnvironment =
    ::testing::AddGlobalTestEnvironment(new MainFrameEnvironment);

// The main window start-up made.
inline MainBUIFrame *MainFrame()
{
    return dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame());
}

// One mouse event to a window as the GUI library delivers it, at a point in
// the window's client coordinates.
inline void SendMouse(wxWindow *window, wxEventType type, wxPoint at, bool leftDown = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(at);
    event.m_leftDown = leftDown;
    window->GetEventHandler()->ProcessEvent(event);
}

// A left click inside a control: the pointer enters, moves, presses and releases.
inline void Click(wxWindow *window, wxPoint at = wxPoint(2, 2))
{
    SendMouse(window, wxEVT_ENTER_WINDOW, at);
    SendMouse(window, wxEVT_MOTION, at);
    SendMouse(window, wxEVT_LEFT_DOWN, at, true);
    SendMouse(window, wxEVT_LEFT_UP, at);
    SendMouse(window, wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
}

// What a widget draws through its drawing member, read back from a memory DC
// of the given size.
inline wxImage DrawnImage(wxSize size, const std::function<void(wxDC &)> &draw)
{
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxImage DrawnImage(VaskWindow &window)
{
    return DrawnImage(window.GetClientSize(), [&window](wxDC &dc) { window.OnDraw(&dc); });
}

// Picks an entry in the open list of a list box or list button with the
// mouse, as the user does: the pointer over the entry, then a press. False
// when no list is open.
inline bool ChooseFromOpenList(VaskListBoxCallback &owner, int index)
{
    ExpandedVaskListBox *box = owner.m_pExpanded;
    if (!box)
        return false;
    int y = box->GetContentOffset();
    for (int i = 0; i < index; ++i)
        y += owner.elements[static_cast<size_t>(i)]->GetHeight();
    y += owner.elements[static_cast<size_t>(index)]->GetHeight() / 2;
    SendMouse(box, wxEVT_MOTION, wxPoint(5, y));
    SendMouse(box, wxEVT_LEFT_DOWN, wxPoint(5, y), true);
    SendMouse(box, wxEVT_LEFT_UP, wxPoint(5, y));
    Settle();
    return true;
}
