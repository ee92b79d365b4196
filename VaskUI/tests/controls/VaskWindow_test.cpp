// The base window under the test display: real shown windows in a frame.
#include "ControlTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "Color.h"
#include "VaskWindow.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Counts the window's hooks.
class ProbeWindow : public VaskWindow
{
public:
    using VaskWindow::VaskWindow;

    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    void OnMouseCaptureLost() override { ++lostHooks; }
    void OnDraw(wxDC *dc) override
    {
        ++draws;
        drewWithContext = dc != nullptr;
        VaskWindow::OnDraw(dc);
    }

    int shows = 0, hides = 0, lostHooks = 0, draws = 0;
    bool drewWithContext = false;
};

// A window that takes typing itself, as the edit boxes do.
class TypingWindow : public VaskWindow
{
public:
    using VaskWindow::VaskWindow;

    void OnChar(wxKeyEvent &event) { chars.push_back(event.GetKeyCode()); }

    std::vector<int> chars;

protected:
    bool KeepsKeysFromParents() const override { return true; }

private:
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(TypingWindow, VaskWindow) EVT_CHAR(TypingWindow::OnChar) wxEND_EVENT_TABLE()

    struct KeyRecord
{
    wxEventType type;
    int id;
    wxObject *source;
    long keyCode, x, y;
    bool alt, control, meta, shift, fromView;
};

// The main window's part: catches the key events that climb up from the toolkit windows.
class KeyFrame : public wxFrame
{
public:
    KeyFrame() : wxFrame(nullptr, wxID_ANY, "toolkit window test", wxPoint(0, 0), wxSize(320, 240)) {}

    void OnKeyDown(VaskWindowKeyEvent &event) { Record(event); }
    void OnKeyUp(VaskWindowKeyEvent &event) { Record(event); }

    std::vector<KeyRecord> keys;

private:
    void Record(const VaskWindowKeyEvent &e)
    {
        keys.push_back({e.GetEventType(), e.GetId(), e.GetEventObject(), e.m_keyCode, e.m_x, e.m_y, e.m_altDown,
                        e.m_controlDown, e.m_metaDown, e.m_shiftDown, e.m_bFromView});
    }

    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(KeyFrame, wxFrame) EVT_VASK_WINDOW_KEY_DOWN(KeyFrame::OnKeyDown)
    EVT_VASK_WINDOW_KEY_UP(KeyFrame::OnKeyUp) wxEND_EVENT_TABLE()

        class VaskWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        frame = new KeyFrame;
        frame->Show();
        ASSERT_TRUE(PumpUntil([this] { return frame->IsShownOnScreen(); }));
        Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "a test left the mouse captured";
    }

    wxSize GuiSize(wxWindow *w) const { return w->wxWindow::GetSize(); }
    wxPoint GuiPosition(wxWindow *w) const { return w->wxWindow::GetPosition(); }

    KeyFrame *frame = nullptr;
};

wxColour YellowGreen()
{
    return wxTheColourDatabase->Find("YELLOW GREEN");
}

// ---- creation and the background colour --------------------------------

enum class Making
{
    ShortConstructor,
    SizedConstructor,
    ShortCreate,
    SizedCreate
};

VaskWindow *Make(Making how, wxWindow *parent)
{
    switch (how)
    {
    case Making::ShortConstructor:
        return new VaskWindow(5, 6, parent, wxID_ANY, 0);
    case Making::SizedConstructor:
        return new VaskWindow(5, 6, 40, 30, parent, wxID_ANY, 0);
    case Making::ShortCreate:
    {
        VaskWindow *w = new VaskWindow;
        EXPECT_TRUE(w->Create(5, 6, parent, wxID_ANY, 0));
        return w;
    }
    case Making::SizedCreate:
    {
        VaskWindow *w = new VaskWindow;
        EXPECT_TRUE(w->Create(5, 6, 40, 30, parent, wxID_ANY, 0));
        return w;
    }
    }
    return nullptr;
}

const Making kAllWays[] = {Making::ShortConstructor, Making::SizedConstructor, Making::ShortCreate,
                           Making::SizedCreate};

TEST_F(VaskWindowTest, TakesTheParentsBackgroundOrYellowGreen)
{
    wxWindow *coloured = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
    coloured->SetBackgroundColour(wxColour(10, 20, 30));
    // The frame answers a theme colour but has none of its own.
    ASSERT_FALSE(frame->UseBackgroundColour());
    ASSERT_TRUE(YellowGreen().IsOk());
    for (Making how : kAllWays)
    {
        SCOPED_TRACE(static_cast<int>(how));
        std::unique_ptr<VaskWindow> onColoured(Make(how, coloured));
        EXPECT_EQ(onColoured->GetBgColour(), wxColour(10, 20, 30));
        std::unique_ptr<VaskWindow> onPlain(Make(how, frame));
        EXPECT_EQ(onPlain->GetBgColour(), YellowGreen());
        // A toolkit window's own colour passes on to its children.
        std::unique_ptr<VaskWindow> onToolkit(Make(how, onPlain.get()));
        EXPECT_EQ(onToolkit->GetBgColour(), YellowGreen());
        EXPECT_TRUE(onColoured->GetWindowStyleFlag() & wxCLIP_CHILDREN);
    }
}

TEST_F(VaskWindowTest, RecordedGeometryOfEveryWayOfMaking)
{
    VaskWindow uncreated;
    int x = 0, y = 0, w = 0, h = 0;
    uncreated.GetWindowPos(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({-1, -1, -1, -1}));

    for (Making how : kAllWays)
    {
        SCOPED_TRACE(static_cast<int>(how));
        std::unique_ptr<VaskWindow> win(Make(how, frame));
        const bool sized = how == Making::SizedConstructor || how == Making::SizedCreate;
        EXPECT_EQ(win->GetPosX(), 5);
        EXPECT_EQ(win->GetPosY(), 6);
        EXPECT_EQ(win->GetWidth(), sized ? 40 : -1);
        EXPECT_EQ(win->GetHeight(), sized ? 30 : -1);
        win->GetSize(w, h);
        EXPECT_EQ(w, win->GetWidth());
        EXPECT_EQ(h, win->GetHeight());
        win->GetPosition(x, y);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
        EXPECT_EQ(GuiPosition(win.get()), wxPoint(5, 6));
        // Without a size the GUI library gives its default, which is not -1.
        const wxSize gui = GuiSize(win.get());
        if (sized)
        {
            EXPECT_EQ(gui, wxSize(40, 30));
        }
        else
        {
            EXPECT_TRUE(gui.x > 0 && gui.y > 0) << gui.x << " x " << gui.y;
        }
        // Created shown by the GUI library, yet not shown for the toolkit.
        EXPECT_TRUE(win->IsShown());
        EXPECT_FALSE(win->IsVisible());
        EXPECT_FALSE(win->IsMouseCaptive());
    }
}

TEST_F(VaskWindowTest, FailingCreateAnswersFalseAndDoesNothingMore)
{
    for (bool sized : {false, true})
    {
        SCOPED_TRACE(sized);
        VaskWindow win;
        ExpectWxAsserts expected; // wx refuses a child window without a parent
        const bool made =
            sized ? win.Create(5, 6, 40, 30, nullptr, wxID_ANY, 0) : win.Create(5, 6, nullptr, wxID_ANY, 0);
        EXPECT_FALSE(made);
        EXPECT_GT(expected.count(), 0);
        EXPECT_EQ(win.GetHandle(), nullptr);
        EXPECT_EQ(win.GetPosX(), -1);
        EXPECT_EQ(win.GetPosY(), -1);
        EXPECT_EQ(win.GetWidth(), -1);
        EXPECT_EQ(win.GetHeight(), -1);
        EXPECT_FALSE(win.IsVisible());
    }
}

// ---- geometry --------------------------------------------------------------

TEST_F(VaskWindowTest, SetSizeKeepsAnExtentOfMinusOne)
{
    VaskWindow win(5, 6, 100, 80, frame, wxID_ANY, 0);
    win.SetSize(-1, 50);
    EXPECT_EQ(win.GetWidth(), -1);
    EXPECT_EQ(win.GetHeight(), 50);
    EXPECT_EQ(GuiSize(&win), wxSize(100, 50));
    EXPECT_EQ(GuiPosition(&win), wxPoint(5, 6));
    win.SetSize(60, -1);
    EXPECT_EQ(GuiSize(&win), wxSize(60, 50));
    EXPECT_EQ(win.GetWidth(), 60);
    EXPECT_EQ(win.GetHeight(), -1);
}

TEST_F(VaskWindowTest, SetPositionKeepsACoordinateOfMinusOne)
{
    VaskWindow win(5, 6, 100, 80, frame, wxID_ANY, 0);
    win.SetPosition(-1, 20);
    EXPECT_EQ(win.GetPosX(), -1);
    EXPECT_EQ(win.GetPosY(), 20);
    EXPECT_EQ(GuiPosition(&win), wxPoint(5, 20));
    EXPECT_EQ(GuiSize(&win), wxSize(100, 80));
}

TEST_F(VaskWindowTest, SetWindowPosPassesMinusOneAsARealValue)
{
    VaskWindow win(5, 6, 100, 80, frame, wxID_ANY, 0);
    win.SetWindowPos(10, 10, -1, -1);
    int x = 0, y = 0, w = 0, h = 0;
    win.GetWindowPos(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({10, 10, -1, -1}));
    EXPECT_EQ(GuiPosition(&win), wxPoint(10, 10));

    // Where SetPosition keeps a coordinate of -1, SetWindowPos goes there.
    win.SetWindowPos(-1, -1, 30, 20);
    EXPECT_EQ(GuiPosition(&win), wxPoint(-1, -1));
    EXPECT_EQ(GuiSize(&win), wxSize(30, 20));
    win.SetPosition(-1, -1);
    EXPECT_EQ(GuiPosition(&win), wxPoint(-1, -1));
    EXPECT_EQ(win.GetPosX(), -1);
}

TEST_F(VaskWindowTest, TheWxOverloadsStayReachable)
{
    VaskWindow win(5, 6, 100, 80, frame, wxID_ANY, 0);
    win.SetSize(wxSize(70, 40));
    win.SetPosition(wxPoint(8, 9));
    EXPECT_EQ(win.GetSize(), wxSize(70, 40));
    EXPECT_EQ(win.GetPosition(), wxPoint(8, 9));
    // The wx forms change the GUI window only, not the record.
    EXPECT_EQ(win.GetWidth(), 100);
    EXPECT_EQ(win.GetPosX(), 5);
    win.SetToolTip(wxString("wx form"));
    EXPECT_EQ(win.GetToolTipText(), "wx form");
}

// ---- shown state -------------------------------------------------------------

TEST_F(VaskWindowTest, ShowAndHideRecordTheStateAndCallTheHooks)
{
    ProbeWindow win(5, 6, 40, 30, frame, wxID_ANY, 0);
    EXPECT_FALSE(win.IsVisible());
    EXPECT_TRUE(win.IsShown());

    win.Show(true);
    EXPECT_TRUE(win.IsVisible());
    EXPECT_EQ(win.shows, 1);
    EXPECT_EQ(win.hides, 0);

    win.Show(false);
    EXPECT_FALSE(win.IsVisible());
    EXPECT_FALSE(win.IsShown());
    EXPECT_EQ(win.hides, 1);

    win.Show();
    EXPECT_TRUE(win.IsVisible());
    EXPECT_TRUE(win.IsShown());
    EXPECT_EQ(win.shows, 2);

    win.Hide();
    EXPECT_FALSE(win.IsVisible());
    EXPECT_FALSE(win.IsShown());
    EXPECT_EQ(win.hides, 2);
    EXPECT_EQ(win.shows, 2);
}

// ---- mouse capture -----------------------------------------------------------

TEST_F(VaskWindowTest, CaptureIsTakenOnceAndReleasedOnce)
{
    ProbeWindow win(5, 6, 40, 30, frame, wxID_ANY, 0);
    win.CaptureMouse();
    win.CaptureMouse();
    EXPECT_TRUE(win.IsMouseCaptive());
    EXPECT_EQ(wxWindow::GetCapture(), &win);

    // Had it been taken twice, one release would hand the capture back to the window.
    win.ReleaseMouse();
    EXPECT_FALSE(win.IsMouseCaptive());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    // Without the capture: nothing (a wx assertion would fail the test).
    win.ReleaseMouse();
    EXPECT_FALSE(win.IsMouseCaptive());
    EXPECT_EQ(win.lostHooks, 0);
}

// The pointer grab is the display's: while another test program holds one, ours
// is refused and nothing can take it away from us. Such an attempt is undone
// and repeated (a few times) until the loss is seen.
constexpr int kCaptureAttempts = 5;

// Undoes an attempt whose grab never took.
void ReleaseForRetry(ProbeWindow &win)
{
    win.ReleaseMouse();
    if (wxWindow::GetCapture() == &win)
        win.wxWindow::ReleaseMouse();
    Pump();
    usleep(200000);
}

TEST_F(VaskWindowTest, CaptureLostByHidingClearsTheFlagAndCallsTheHookOnce)
{
    ProbeWindow win(5, 6, 40, 30, frame, wxID_ANY, 0);
    for (int attempt = 0; attempt < kCaptureAttempts && win.lostHooks == 0; ++attempt)
    {
        win.Show();
        Pump();
        win.CaptureMouse();
        Pump();
        ASSERT_TRUE(win.IsMouseCaptive());
        win.Hide(); // the X server ends the grab of a window that is no longer viewable
        if (!PumpUntil([&] { return win.lostHooks > 0; }, 1000))
            ReleaseForRetry(win);
    }
    Pump();
    EXPECT_EQ(win.lostHooks, 1);
    EXPECT_FALSE(win.IsMouseCaptive());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    win.ReleaseMouse(); // must not release what the window no longer holds
    EXPECT_EQ(win.lostHooks, 1);
}

TEST_F(VaskWindowTest, CaptureTakenByASecondWindowIsLostByTheFirst)
{
    ProbeWindow first(5, 6, 40, 30, frame, wxID_ANY, 0);
    ProbeWindow second(60, 6, 40, 30, frame, wxID_ANY, 0);
    for (int attempt = 0; attempt < kCaptureAttempts && first.lostHooks == 0; ++attempt)
    {
        first.CaptureMouse();
        Pump();
        second.CaptureMouse();
        Pump();
        EXPECT_EQ(wxWindow::GetCapture(), &second);
        second.ReleaseMouse();
        if (!PumpUntil([&] { return first.lostHooks > 0; }, 1000))
            ReleaseForRetry(first);
    }
    Pump();
    EXPECT_EQ(first.lostHooks, 1);
    EXPECT_FALSE(first.IsMouseCaptive());
    first.ReleaseMouse();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(second.lostHooks, 0);
}

TEST_F(VaskWindowTest, ReleaseWhileAnotherWindowHoldsTheCaptureLeavesItAlone)
{
    ProbeWindow first(5, 6, 40, 30, frame, wxID_ANY, 0);
    ProbeWindow second(60, 6, 40, 30, frame, wxID_ANY, 0);
    first.CaptureMouse();
    second.CaptureMouse();
    first.ReleaseMouse(); // a wx assertion would fail the test
    EXPECT_FALSE(first.IsMouseCaptive());
    EXPECT_EQ(wxWindow::GetCapture(), &second);
    EXPECT_TRUE(second.IsMouseCaptive());
    second.ReleaseMouse();
    EXPECT_FALSE(second.IsMouseCaptive());
    // The GUI library hands its stacked capture back to the first window, which
    // then loses it to the earlier grab (unless another program held the grab).
    if (!PumpUntil([] { return wxWindow::GetCapture() == nullptr; }, 1000) && wxWindow::GetCapture() == &first)
        first.wxWindow::ReleaseMouse();
}

// Hidden while it holds the capture, the window gives it back first (as a
// lost capture: the hook ends the press) and is never the capture hidden.
TEST_F(VaskWindowTest, HidingACapturedWindowGivesTheCaptureBackBeforeItHides)
{
    const struct
    {
        const char *name;
        std::function<void(ProbeWindow &)> hide;
    } kWays[] = {
        {"Show(false)", [](ProbeWindow &w) { w.Show(false); }},
        {"Hide()", [](ProbeWindow &w) { w.Hide(); }},
    };
    for (const auto &way : kWays)
    {
        ProbeWindow win(5, 6, 40, 30, frame, wxID_ANY, 0);
        CaptureWatch watch(&win);
        win.CaptureMouse();
        ASSERT_EQ(wxWindow::GetCapture(), &win) << way.name;
        way.hide(win);
        EXPECT_EQ(watch.Hides(), 1) << way.name;
        EXPECT_FALSE(watch.HeldAtHide()) << way.name << ": hidden holding the capture";
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << way.name;
        EXPECT_FALSE(win.IsMouseCaptive()) << way.name;
        EXPECT_EQ(win.lostHooks, 1) << way.name;
        // Hidden, it takes no capture; shown again, it does.
        win.CaptureMouse();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << way.name << ": a hidden window took the capture";
        EXPECT_FALSE(win.IsMouseCaptive()) << way.name;
        win.Show();
        win.CaptureMouse();
        EXPECT_EQ(wxWindow::GetCapture(), &win) << way.name;
        win.ReleaseMouse();
        Pump();
        EXPECT_EQ(win.lostHooks, 1) << way.name;
    }
}

TEST_F(VaskWindowTest, DestroyingACapturedWindowReleasesTheCapture)
{
    auto *win = new ProbeWindow(5, 6, 40, 30, frame, wxID_ANY, 0);
    win->CaptureMouse();
    ASSERT_EQ(wxWindow::GetCapture(), win);
    delete win; // wx asserts on a window destroyed with the capture
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // A new window (possibly at the same address) is not mistaken for it.
    std::unique_ptr<ProbeWindow> next(new ProbeWindow(5, 6, 40, 30, frame, wxID_ANY, 0));
    next->CaptureMouse();
    next->ReleaseMouse();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

// ---- keys --------------------------------------------------------------------

struct Sent
{
    bool handled, skipped;
    wxPoint position; // the key event's own, as it answers it
};

// A synthesised key event takes its position from the pointer (once, when first
// asked), so the pointer is moved to (x, y) of the window first; what counts is
// the position the key event itself answers.
Sent SendKey(wxWindow *win, wxEventType type, int code, bool shift, bool control, int x, int y)
{
    wxUIActionSimulator().MouseMove(win->ClientToScreen(wxPoint(x, y)));
    PumpUntil([&] { return win->ScreenToClient(wxGetMousePosition()) == wxPoint(x, y); });
    wxKeyEvent key(type);
    key.m_keyCode = code;
    key.SetShiftDown(shift);
    key.SetControlDown(control);
    key.SetEventObject(win);
    key.SetId(win->GetId());
    const bool handled = win->GetEventHandler()->ProcessEvent(key);
    return {handled, key.GetSkipped(), key.GetPosition()};
}

TEST_F(VaskWindowTest, KeyPressAndReleaseClimbToTheFrameAsOneEventEach)
{
    // A toolkit window inside another toolkit window: the keys climb both.
    VaskWindow outer(0, 0, 200, 150, frame, wxID_ANY, 0);
    VaskWindow inner(10, 10, 50, 40, &outer, wxID_ANY, 0);
    const Sent pressed = SendKey(&inner, wxEVT_KEY_DOWN, WXK_LEFT, true, false, 7, 9);
    EXPECT_TRUE(pressed.handled);
    EXPECT_FALSE(pressed.skipped); // the key itself is used up: no character follows
    const Sent released = SendKey(&inner, wxEVT_KEY_UP, WXK_LEFT, false, true, 8, 3);

    ASSERT_EQ(frame->keys.size(), 2u);
    const KeyRecord &down = frame->keys[0], &up = frame->keys[1];
    EXPECT_EQ(down.type, 22000);
    EXPECT_EQ(up.type, 22001);
    EXPECT_EQ(down.type, static_cast<wxEventType>(vaskEVT_WINDOW_KEY_DOWN));
    EXPECT_EQ(up.type, static_cast<wxEventType>(vaskEVT_WINDOW_KEY_UP));
    for (const KeyRecord &k : frame->keys)
    {
        EXPECT_EQ(k.id, 0);
        EXPECT_EQ(k.source, &inner);
        EXPECT_EQ(k.keyCode, WXK_LEFT);
        EXPECT_FALSE(k.fromView);
        EXPECT_FALSE(k.alt);
        EXPECT_FALSE(k.meta);
    }
    EXPECT_TRUE(down.shift);
    EXPECT_FALSE(down.control);
    EXPECT_EQ(wxPoint(down.x, down.y), pressed.position);
    EXPECT_FALSE(up.shift);
    EXPECT_TRUE(up.control);
    EXPECT_EQ(wxPoint(up.x, up.y), released.position);
}

TEST_F(VaskWindowTest, AWindowThatKeepsItsKeysSendsNothingUp)
{
    TypingWindow typing(0, 0, 100, 80, frame, wxID_ANY, 0);
    const Sent pressed = SendKey(&typing, wxEVT_KEY_DOWN, 'A', false, false, 1, 1);
    // Not used up: the GUI library makes a character of it.
    EXPECT_FALSE(pressed.handled);
    EXPECT_TRUE(pressed.skipped);
    EXPECT_TRUE(SendKey(&typing, wxEVT_KEY_UP, 'A', false, false, 1, 1).skipped);
    EXPECT_TRUE(frame->keys.empty());
}

TEST_F(VaskWindowTest, KeyEventsAreCopiedWhole)
{
    VaskWindowKeyEvent original(vaskEVT_WINDOW_KEY_UP);
    original.m_keyCode = WXK_F5;
    original.m_altDown = original.m_metaDown = original.m_bFromView = true;
    original.m_x = 12;
    original.m_y = 34;
    std::unique_ptr<wxEvent> copy(original.Clone());
    auto *key = dynamic_cast<VaskWindowKeyEvent *>(copy.get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetEventType(), 22001);
    EXPECT_EQ(key->GetId(), 0);
    EXPECT_EQ(key->m_keyCode, WXK_F5);
    EXPECT_TRUE(key->m_altDown && key->m_metaDown && key->m_bFromView);
    EXPECT_FALSE(key->m_controlDown || key->m_shiftDown);
    EXPECT_EQ(key->m_x, 12);
    EXPECT_EQ(key->m_y, 34);
}

// Real key strokes through the X server: the characters go only to the window
// that keeps its keys. Focus, pointer and keyboard belong to the display, which
// other test programs share: a stroke of theirs may land here or ours there, so
// a stroke is repeated (a few times) until the outcome is exactly the expected
// one; a wrong implementation never gives it.
TEST_F(VaskWindowTest, RealKeyStrokesBecomeEventsOrCharacters)
{
    ProbeWindow plain(0, 0, 100, 80, frame, wxID_ANY, 0);
    TypingWindow typing(120, 0, 100, 80, frame, wxID_ANY, 0);
    wxUIActionSimulator sim;
    struct Case
    {
        wxWindow *target;
        size_t keyEvents;
        size_t chars;
    };
    for (const Case &c : {Case{&plain, 2, 0}, Case{&typing, 0, 1}})
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            frame->keys.clear();
            typing.chars.clear();
            frame->Raise();
            c.target->SetFocus();
            ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == c.target; }));
            sim.MouseMove(c.target->ClientToScreen(wxPoint(5, 5)));
            Pump();
            sim.Char('q');
            PumpUntil([&] { return frame->keys.size() >= c.keyEvents && typing.chars.size() >= c.chars; });
            Pump();
            if (frame->keys.size() == c.keyEvents && typing.chars.size() == c.chars)
                break;
            Pump();
            usleep(200000); // let a stroke of another program pass
        }
        EXPECT_EQ(frame->keys.size(), c.keyEvents);
        EXPECT_EQ(typing.chars.size(), c.chars);
        for (const KeyRecord &k : frame->keys)
        {
            EXPECT_EQ(k.keyCode, 'Q');
            EXPECT_FALSE(k.fromView);
        }
        if (!typing.chars.empty())
        {
            EXPECT_EQ(typing.chars[0], 'q');
        }
    }
}

// ---- colours -------------------------------------------------------------------

TEST_F(VaskWindowTest, ColourForms)
{
    VaskWindow win(0, 0, 40, 30, frame, wxID_ANY, 0);
    const wxColour guiForeground = win.GetForegroundColour();

    win.SetFgColour(wxColour(1, 2, 3));
    EXPECT_EQ(win.GetFgColour(), wxColour(1, 2, 3));
    win.SetFgColour(Color(1.0, 0.5, 0.0));
    EXPECT_EQ(win.GetFgColour(), wxColour(255, 127, 0));
    EXPECT_EQ(win.GetForegroundColour(), guiForeground);

    win.SetBgColour(wxColour(9, 8, 7));
    EXPECT_EQ(win.GetBackgroundColour(), wxColour(9, 8, 7));
    EXPECT_EQ(win.GetBgColour(), wxColour(9, 8, 7));
    win.SetBgColour(Color(0.0, 1.0, 0.5));
    EXPECT_EQ(win.GetBackgroundColour(), wxColour(0, 255, 127));
    win.SetBgColour(wxString("RED"));
    EXPECT_EQ(win.GetBgColour(), wxColour(255, 0, 0));
    win.SetBgColour("BLUE");
    EXPECT_EQ(win.GetBgColour(), wxColour(0, 0, 255));
    // GetBgColour answers the GUI window's colour, however it was set.
    win.SetBackgroundColour(wxColour(40, 50, 60));
    EXPECT_EQ(win.GetBgColour(), wxColour(40, 50, 60));
}

// ---- tool tip --------------------------------------------------------------------

TEST_F(VaskWindowTest, TwoToolTipsGiveOneTipWithTheSecondText)
{
    VaskWindow win(0, 0, 40, 30, frame, wxID_ANY, 0);
    EXPECT_EQ(win.GetToolTip(), nullptr);
    win.SetToolTip(std::string("first"));
    wxToolTip *tip = win.GetToolTip();
    ASSERT_NE(tip, nullptr);
    win.SetToolTip("second");
    EXPECT_EQ(win.GetToolTip(), tip);
    EXPECT_EQ(win.GetToolTipText(), "second");
    // UTF-8 bytes.
    win.SetToolTip(std::string("gr\xc3\xbc\xc3\x9f"));
    EXPECT_EQ(win.GetToolTipText(), wxString::FromUTF8("gr\xc3\xbc\xc3\x9f"));
    win.SetToolTip(static_cast<const char *>(nullptr));
    EXPECT_EQ(win.GetToolTipText(), "");
    EXPECT_EQ(win.GetToolTip(), tip);
}

TEST_F(VaskWindowTest, ToolTipAfterAnotherPartyReplacedIt)
{
    VaskWindow win(0, 0, 40, 30, frame, wxID_ANY, 0);
    win.SetToolTip("mine");
    // The GUI library deletes the tip it replaces.
    auto *other = new wxToolTip("theirs");
    win.wxWindow::SetToolTip(other);
    win.SetToolTip("mine again"); // writes into the live tip, not the freed one (ASan)
    EXPECT_EQ(win.GetToolTip(), other);
    EXPECT_EQ(win.GetToolTipText(), "mine again");

    win.wxWindow::SetToolTip(static_cast<wxToolTip *>(nullptr));
    win.SetToolTip("after removal");
    ASSERT_NE(win.GetToolTip(), nullptr);
    EXPECT_EQ(win.GetToolTipText(), "after removal");
}

// ---- painting ----------------------------------------------------------------------

TEST_F(VaskWindowTest, OnDrawClearsToTheBackgroundColour)
{
    VaskWindow win(0, 0, 40, 30, frame, wxID_ANY, 0);
    win.SetBgColour(wxColour(200, 30, 60));
    wxBitmap bitmap(40, 30, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        win.OnDraw(&dc);
    }
    for (const wxPoint &p : {wxPoint(0, 0), wxPoint(39, 0), wxPoint(20, 15), wxPoint(39, 29)})
    {
        EXPECT_EQ(PixelAt(bitmap, p.x, p.y), wxColour(200, 30, 60)) << p.x << "," << p.y;
    }
}

TEST_F(VaskWindowTest, APaintReachesOnDrawAndErasingIsSwallowed)
{
    ProbeWindow win(0, 0, 40, 30, frame, wxID_ANY, 0);
    Pump();
    const int before = win.draws;
    win.Refresh();
    win.Update();
    EXPECT_TRUE(PumpUntil([&] { return win.draws > before; }));
    EXPECT_TRUE(win.drewWithContext);

    wxEraseEvent erase(win.GetId());
    erase.SetEventObject(&win);
    EXPECT_TRUE(win.GetEventHandler()->ProcessEvent(erase));
    EXPECT_FALSE(erase.GetSkipped());
}

TEST_F(VaskWindowTest, DestroyingAWindowDestroysItsChildren)
{
    auto *parent = new VaskWindow(0, 0, 100, 80, frame, wxID_ANY, 0);
    auto *child = new VaskWindow(5, 5, 20, 20, parent, wxID_ANY, 0);
    wxWindowID childId = child->GetId();
    EXPECT_EQ(frame->FindWindow(childId), child);
    delete parent;
    EXPECT_EQ(frame->FindWindow(childId), nullptr);
}

using VaskWindowDeathTest = VaskWindowTest;

TEST_F(VaskWindowDeathTest, OnDrawWithoutAContextStops)
{
    VaskWindow win(0, 0, 40, 30, frame, wxID_ANY, 0);
    EXPECT_DEATH(win.OnDraw(nullptr), "src/VaskWindow.*VaskWindow::OnDraw\\(wxDC ?\\*\\).*dc != nullptr");
}

} // namespace
