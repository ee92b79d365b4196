// Draggable radio buttons of a value radio set on a shown frame, pressed,
// dragged and released with synthesised mouse events through their own
// handlers: the selection, the mouse capture, the position the button
// follows inside a parent of known size, and what reaches both sides of the
// group.
#include "ControlTestSupport.h"

#include <algorithm>

#include <wx/panel.h>

#include "VaskMoonButton.h"
#include "VaskValueControlGroup1ofN.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Records the callbacks of both sides in one log: "<what> <id>".
class RecordingValueSet : public VaskValueControlGroup1ofN
{
public:
    void ControlSelected(unsigned int id, VaskControl *) override { Log("ControlSelected", id); }
    void ControlUnSelected(unsigned int id, VaskControl *) override { Log("ControlUnSelected", id); }
    void ControlDrag(unsigned int id, VaskControl *) override { Log("ControlDrag", id); }

    int Count(const std::string &line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    CallLog log;

private:
    void Log(const std::string &what, unsigned int id) { log.push_back(what + " " + std::to_string(id)); }
};

constexpr int kParentW = 200;
constexpr int kButtonW = 16;

class VaskMoonButtonTest : public ::testing::Test
{
protected:
    VaskMoonButtonTest()
    {
        // The frame sizes its only child to its client area; the buttons'
        // parent sits inside that one with a size of its own.
        holder = new wxPanel(frame, wxID_ANY);
        parent = new wxWindow(holder, wxID_ANY, wxPoint(30, 20), wxSize(kParentW, 40));
        for (int i = 0; i < 3; ++i)
            buttons[i] = new VaskMoonButton(skin.get(), 20 + 40 * i, 10, parent, 51 + i, &set, 0);
        buttons[0]->SetOn(true);
        set.RadioSide().SetOnControl(51, true, nullptr);
        frame->Layout();
        Settle();
    }
    ~VaskMoonButtonTest() override
    {
        for (VaskMoonButton *b : buttons)
            delete b;
    }

    // Lets the GUI library place the windows where wx says they are.
    void Settle()
    {
        PumpUntil([this] {
            for (VaskMoonButton *b : buttons)
                if (b->ClientToScreen(wxPoint(0, 0)) != parent->ClientToScreen(b->GetPosition()))
                    return false;
            return true;
        });
    }

    // A motion to the parent's x, sent in the button's own coordinates.
    void MoveTo(VaskMoonButton *b, int parentX)
    {
        SendMouse(b, wxEVT_MOTION, parentX - b->GetPosition().x, 4);
        Settle();
    }

    std::vector<bool> Ons() const { return {buttons[0]->GetOn(), buttons[1]->GetOn(), buttons[2]->GetOn()}; }

    ShownFrame frame{wxSize(400, 200)};
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3, 8, 9}, kButtonW, 16);
    RecordingValueSet set;
    wxPanel *holder = nullptr;
    wxWindow *parent = nullptr;
    VaskMoonButton *buttons[3] = {};
};

TEST_F(VaskMoonButtonTest, ButtonsRegisterOnTheRadioSetSideOnly)
{
    EXPECT_FALSE(set.RadioSide().IsEmpty());
    EXPECT_TRUE(set.ValueSide().IsEmpty());
    EXPECT_EQ(buttons[1]->GetValueGroup(), &set);
    EXPECT_EQ(buttons[1]->GetGroup(), &set.RadioSide());
}

TEST_F(VaskMoonButtonTest, PressingAnOffButtonSelectsItAloneOnce)
{
    SendMouse(buttons[1], wxEVT_LEFT_DOWN, 4, 4);
    EXPECT_EQ(Ons(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(set.GetSelected(), 52u);
    EXPECT_TRUE(buttons[1]->IsMouseCaptive());
    SendMouse(buttons[1], wxEVT_LEFT_UP, 4, 4);
    EXPECT_EQ(set.log, CallLog{"ControlSelected 52"});
    EXPECT_EQ(Ons(), (std::vector<bool>{false, true, false}));
    // The release frees the mouse.
    EXPECT_FALSE(buttons[1]->IsMouseCaptive());
    EXPECT_NE(wxWindow::GetCapture(), buttons[1]);
}

TEST_F(VaskMoonButtonTest, DraggingKeepsTheGrabPointUnderThePointerInsideTheParent)
{
    VaskMoonButton *b = buttons[1]; // at x = 60
    const int grab = 5;
    SendMouse(b, wxEVT_LEFT_DOWN, grab, 4);
    set.log.clear();
    struct Case
    {
        int pointer; // in the parent
        int left;
    };
    const Case cases[] = {
        {100, 100 - grab},
        {150, 150 - grab},
        {grab + 1, 1},
        {3, 0}, // the left edge stops at 0
        {-40, 0},
        {kParentW - kButtonW + grab, kParentW - kButtonW},
        {kParentW + 50, kParentW - kButtonW}, // the right edge at the parent's width
        {120, 120 - grab},                    // and back at once
    };
    int drags = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.pointer);
        MoveTo(b, c.pointer);
        EXPECT_EQ(b->GetPosition(), wxPoint(c.left, 10));
        EXPECT_EQ(set.Count("ControlDrag 52"), ++drags);
    }
    EXPECT_EQ(set.log.size(), static_cast<size_t>(drags));
    SendMouse(b, wxEVT_LEFT_UP, 4, 4);
    EXPECT_FALSE(b->IsMouseCaptive());
    // Motions without a button held move nothing.
    MoveTo(b, 30);
    EXPECT_EQ(b->GetPosition(), wxPoint(120 - grab, 10));
    EXPECT_EQ(set.Count("ControlDrag 52"), drags);
}

TEST_F(VaskMoonButtonTest, AButtonWhoseSetWentFirstDragsWithoutReporting)
{
    auto *own = new RecordingValueSet;
    VaskMoonButton lone(skin.get(), 0, 0, parent, 60, own, 0);
    EXPECT_EQ(lone.GetValueGroup(), own);
    delete own;
    EXPECT_EQ(lone.GetValueGroup(), nullptr);
    SendMouse(&lone, wxEVT_LEFT_DOWN, 2, 2);
    SendMouse(&lone, wxEVT_MOTION, 30, 2);
    EXPECT_EQ(lone.GetPosition().x, 28);
    SendMouse(&lone, wxEVT_LEFT_UP, 2, 2);
    EXPECT_TRUE(lone.GetOn());
}

// Hiding the window makes the server end its grab, as another program would.
TEST_F(VaskMoonButtonTest, ALostCaptureEndsTheDrag)
{
    VaskMoonButton *b = buttons[2]; // at x = 100
    bool lost = false;
    for (int attempt = 0; attempt < 5 && !lost; ++attempt)
    {
        b->Show();
        Settle();
        SendMouse(b, wxEVT_LEFT_DOWN, 4, 4);
        ASSERT_TRUE(b->IsMouseCaptive());
        b->Hide();
        lost = PumpUntil([&] { return !b->IsMouseCaptive(); }, 1000);
        if (!lost)
        {
            b->ReleaseMouse();
            SendMouse(b, wxEVT_LEFT_UP, 4, 4);
            Pump();
            usleep(200000);
        }
    }
    ASSERT_TRUE(lost);
    EXPECT_FALSE(b->GetMouseDown());
    b->Show();
    Settle();
    const wxPoint at = b->GetPosition();
    const int drags = set.Count("ControlDrag 53");
    MoveTo(b, 20);
    EXPECT_EQ(b->GetPosition(), at);
    EXPECT_EQ(set.Count("ControlDrag 53"), drags);
    EXPECT_TRUE(b->GetOn());
    EXPECT_EQ(set.GetSelected(), 53u);
}

} // namespace
