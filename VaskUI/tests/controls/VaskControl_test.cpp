// The control base under the test display: real windows on a shown frame,
// synthesised mouse events through the window's own handlers, hooks recorded.
#include "ControlTestSupport.h"

#include <wx/dcmemory.h>

#include "VaskControl.h"
#include "VaskControlGroup.h"
#include "VaskHintEvent.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Hooks = std::vector<std::string>;

// Shows which keys its controls are registered under.
class InspectGroup : public RecordingGroup
{
public:
    // Gives the keys in the order m_controls holds them. The tests compare the result with
    // ascending lists, so they rely on that order being ascending.
    std::vector<unsigned int> Keys() const
    {
        std::vector<unsigned int> keys;
        for (const auto &entry : m_controls)
            keys.push_back(entry.first);
        return keys;
    }
};

// Each test gets its own frame. Controls made as locals in a test body are destroyed before the
// fixture and so before their parent. That order is needed, because a wx parent deletes the
// children it still has, which must not happen to objects on the stack.
class VaskControlTest : public ::testing::Test
{
protected:
    ShownFrame frame;
};

// One row per mouse button, so that a single test body can check the left and right buttons alike.
struct Button
{
    const char *name;
    wxEventType down, up;
    const char *hook; // the button's own down hook
    // Pointer to the getter for this button's state, called on a control as (c.*b.isDown)().
    bool (VaskControl::*isDown)() const;
};

const Button kButtons[] = {
    {"left", wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, "OnMouseDownLeft", &VaskControl::GetMouseDownLeft},
    {"right", wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, "OnMouseDownRight", &VaskControl::GetMouseDownRight},
};

TEST_F(VaskControlTest, PressAndReleaseRunTheHooksInOrderAndRecordPositionsAndKeys)
{
    for (const Button &b : kButtons)
    {
        SCOPED_TRACE(b.name);
        // A new control for each button, so the second pass does not start with the mouse already
        // over it or with old positions.
        RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
        SendMouse(&c, b.down, 5, 6, true, false);
        // No enter event was sent, so the press itself first reports the mouse as over the
        // control. The button's own hook comes next and the common OnMouseButton last.
        EXPECT_EQ(c.hooks, (Hooks{"OnMouseOver", b.hook, "OnMouseButton down"}));
        EXPECT_TRUE((c.*b.isDown)());
        EXPECT_TRUE(c.GetMouseDown());
        EXPECT_TRUE(c.GetMouseOver());
        EXPECT_TRUE(c.GetMetaA());
        EXPECT_FALSE(c.GetMetaB());
        // True with only one of the two keys held: A is down and B is not.
        EXPECT_TRUE(c.GetMetaKey());
        int x = 0, y = 0;
        c.GetLastDownPos(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(5, 6));
        c.GetLastMousePos(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(5, 6));

        c.hooks.clear();
        SendMouse(&c, b.up, 7, 8, false, true);
        // A release runs the same button hook as a press; a hook has to ask for the button state
        // to tell them apart. The recorded "up" shows that the state was already cleared when
        // OnMouseButton ran.
        EXPECT_EQ(c.hooks, (Hooks{b.hook, "OnMouseButton up"}));
        EXPECT_FALSE(c.GetMouseDown());
        EXPECT_FALSE(c.GetMetaA());
        EXPECT_TRUE(c.GetMetaB());
        c.GetLastMousePos(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(7, 8));
        // Only a press moves the down position: after a press at 5,6 and a release at 7,8 the last
        // position is 7,8 and the down position still 5,6.
        c.GetLastDownPos(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(5, 6));

        // The rest of a double click: its press comes as a double-click event,
        // which the base leaves alone, so the second release changes nothing.
        c.hooks.clear();
        SendMouse(&c, b.up == wxEVT_LEFT_UP ? wxEVT_LEFT_DCLICK : wxEVT_RIGHT_DCLICK, 7, 8);
        SendMouse(&c, b.up, 7, 8);
        EXPECT_EQ(c.hooks, Hooks{});
        EXPECT_FALSE(c.GetMouseDown());
    }
}

// OnMouseOver reports a change of state, not each event. Entering has already set the state, so
// the press that follows runs only its two button hooks.
TEST_F(VaskControlTest, APressAfterEnteringDoesNotReportTheMouseOverAgain)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    SendMouse(&c, wxEVT_ENTER_WINDOW, 3, 4);
    EXPECT_EQ(c.hooks, (Hooks{"OnMouseOver", "OnMouseEntering"}));
    int x = 0, y = 0;
    c.GetLastMousePos(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(3, 4)); // window coordinates, as they came
    c.hooks.clear();
    SendMouse(&c, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_EQ(c.hooks, (Hooks{"OnMouseDownLeft", "OnMouseButton down"}));
}

// Motion passes its position to the hook and updates the keys but does not store the position.
// After a press at 2,3 and a move to 20,25, GetLastMousePos still gives 2,3.
TEST_F(VaskControlTest, MotionReportsThePositionAndKeysButKeepsTheLastPosition)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    SendMouse(&c, wxEVT_LEFT_DOWN, 2, 3);
    c.hooks.clear();
    SendMouse(&c, wxEVT_MOTION, 20, 25, false, true);
    EXPECT_EQ(c.hooks, Hooks{"OnMouseMove 20,25"});
    EXPECT_TRUE(c.GetMetaB());
    int x = 0, y = 0;
    c.GetLastMousePos(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(2, 3));
}

// Without the capture, a release outside the window would never reach the control and the button
// would seem held for good, so leaving ends the press. With the capture the release still arrives,
// and the press has to survive, as in a drag.
TEST_F(VaskControlTest, LeavingWithAButtonHeldReleasesItUnlessTheControlHoldsTheCapture)
{
    {
        RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
        SendMouse(&c, wxEVT_LEFT_DOWN, 5, 5);
        SendMouse(&c, wxEVT_RIGHT_DOWN, 5, 5);
        c.hooks.clear();
        // The point lies outside the 40 by 30 window and is stored as it came, negative coordinate
        // included.
        SendMouse(&c, wxEVT_LEAVE_WINDOW, 45, -2);
        // The left release still sees the right button down.
        EXPECT_EQ(c.hooks, (Hooks{"OnMouseOver", "OnMouseDownLeft", "OnMouseButton down", "OnMouseDownRight",
                                  "OnMouseButton up", "OnMouseLeaving"}));
        EXPECT_FALSE(c.GetMouseDown());
        EXPECT_FALSE(c.GetMouseOver());
        int x = 0, y = 0;
        c.GetLastMousePos(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(45, -2));
    }
    {
        RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
        c.CaptureMouse();
        SendMouse(&c, wxEVT_LEFT_DOWN, 5, 5);
        c.hooks.clear();
        SendMouse(&c, wxEVT_LEAVE_WINDOW, 45, 5);
        // The mouse-over state ends as usual, but no button hook runs, because the press is still
        // on.
        EXPECT_EQ(c.hooks, (Hooks{"OnMouseOver", "OnMouseLeaving"}));
        EXPECT_TRUE(c.GetMouseDownLeft());
        c.hooks.clear();
        // Released at x 60, still outside. The button hooks run, but no OnMouseOver: unlike a
        // press, a release does not put the mouse over the control again.
        SendMouse(&c, wxEVT_LEFT_UP, 60, 5);
        EXPECT_EQ(c.hooks, (Hooks{"OnMouseDownLeft", "OnMouseButton up"}));
        // wx requires a window to give up the capture before it is destroyed, and c goes at the
        // end of this block.
        c.ReleaseMouse();
    }
}

// First leaves known values behind: both keys set, last position 50,3 and down position 2,3. The
// events sent while disabled carry 30,20 and no keys, so any one of them that got through would
// change a value checked below.
TEST_F(VaskControlTest, ADisabledControlIgnoresTheMouseEntirely)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    SendMouse(&c, wxEVT_MOTION, 1, 1, true, true); // keys set while enabled
    SendMouse(&c, wxEVT_LEFT_DOWN, 2, 3, true, true);
    SendMouse(&c, wxEVT_LEFT_UP, 2, 3, true, true);
    SendMouse(&c, wxEVT_LEAVE_WINDOW, 50, 3, true, true);
    c.SetEnabled(false);
    c.hooks.clear();
    for (wxEventType type : {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MOTION, wxEVT_LEFT_UP,
                             wxEVT_RIGHT_UP, wxEVT_LEAVE_WINDOW})
        SendMouse(&c, type, 30, 20, false, false);
    EXPECT_EQ(c.hooks, Hooks{});
    EXPECT_FALSE(c.GetMouseOver());
    EXPECT_FALSE(c.GetMouseDown());
    EXPECT_TRUE(c.GetMetaA());
    EXPECT_TRUE(c.GetMetaB());
    int x = 0, y = 0;
    c.GetLastMousePos(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(50, 3));
    c.GetLastDownPos(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(2, 3));
}

// Disabling clears both buttons silently: subclasses see OnEnable but no release hooks, so one
// that tracks a press has to end it in OnEnable.
TEST_F(VaskControlTest, DisablingWhileHeldDropsTheButtonsWithoutHooks)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    SendMouse(&c, wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(&c, wxEVT_RIGHT_DOWN, 5, 5);
    c.hooks.clear();
    // Counts taken beforehand, since creation and the two presses may have added to them; only the
    // rise caused by SetEnabled is checked.
    const int recalcs = c.recalcs;
    const int refreshes = c.refreshes;
    c.SetEnabled(false);
    EXPECT_EQ(c.hooks, Hooks{"OnEnable off"});
    EXPECT_FALSE(c.GetEnabled());
    EXPECT_FALSE(c.GetMouseDownLeft());
    EXPECT_FALSE(c.GetMouseDownRight());
    EXPECT_EQ(c.recalcs, recalcs + 1);
    EXPECT_EQ(c.refreshes, refreshes + 1);
    // The look was recomputed at once rather than left for the next draw.
    EXPECT_FALSE(c.IsDirty());

    c.SetEnabled(true);
    EXPECT_EQ(c.hooks, (Hooks{"OnEnable off", "OnEnable on"}));
    c.hooks.clear();
    SendMouse(&c, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(c.hooks, Hooks{}); // the flag was already false
}

// Setting the same value again has one effect: the look is recomputed. A new control starts dirty
// and has not been computed yet, so the count goes from 0 to 1, while neither OnEnable nor a
// refresh follows.
TEST_F(VaskControlTest, SetEnabledWithTheCurrentValueStillRecomputesTheLook)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    EXPECT_TRUE(c.IsDirty());
    const int refreshes = c.refreshes;
    c.SetEnabled(true);
    EXPECT_FALSE(c.IsDirty());
    EXPECT_EQ(c.recalcs, 1);
    EXPECT_EQ(c.refreshes, refreshes);
    EXPECT_EQ(c.hooks, Hooks{});
}

// Entering and leaving mark the control dirty on their own, but a press does so only through
// OnMouseButton. A subclass that overrides that hook without calling the base has to mark the
// control itself if its look depends on the button.
TEST_F(VaskControlTest, MouseOverMarksDirtyAndAPressAloneDoesNot)
{
    struct QuietButton : RecordingControl
    {
        using RecordingControl::RecordingControl;
        void OnMouseButton() override {} // a subclass that decides for itself
    };
    QuietButton c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    SendMouse(&c, wxEVT_ENTER_WINDOW, 1, 1);
    EXPECT_TRUE(c.IsDirty());
    // Entering has just set the mark; unless it is cleared, the check after the press would prove
    // nothing.
    c.ClearDirty();
    SendMouse(&c, wxEVT_LEFT_DOWN, 1, 1);
    EXPECT_FALSE(c.IsDirty());
    SendMouse(&c, wxEVT_LEAVE_WINDOW, 60, 1);
    EXPECT_TRUE(c.IsDirty());

    RecordingControl base(60, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    SendMouse(&base, wxEVT_ENTER_WINDOW, 1, 1);
    base.ClearDirty();
    SendMouse(&base, wxEVT_LEFT_DOWN, 1, 1);
    EXPECT_TRUE(base.IsDirty()); // the base's OnMouseButton marks it
}

// Draws twice. The first draw finds a new, dirty control and computes its look; the second finds
// it clean and must not compute again, so the count stays at 1.
TEST_F(VaskControlTest, OnDrawClearsToTheBackgroundAndRecomputesADirtyLook)
{
    RecordingControl c(10, 10, 20, 10, frame, wxID_ANY, nullptr, 0);
    c.SetBgColour(wxColour(10, 200, 90));
    const wxBitmap drawn = DrawnBitmap(c, 20, 10);
    EXPECT_EQ(PixelAt(drawn, 0, 0), wxColour(10, 200, 90));
    // Last pixel of the 20 by 10 area; together with 0,0 it shows that the fill reaches both
    // opposite corners.
    EXPECT_EQ(PixelAt(drawn, 19, 9), wxColour(10, 200, 90));
    EXPECT_EQ(c.recalcs, 1);
    DrawnBitmap(c, 20, 10);
    EXPECT_EQ(c.recalcs, 1); // clean now
}

TEST_F(VaskControlTest, RegistersUnderItsIdOrTheIdTheGuiLibraryGave)
{
    // Declared before the controls, so it is destroyed after them; their destructors still need
    // the group to leave it.
    InspectGroup group;
    RecordingControl fixed(0, 0, 10, 10, frame, 4711, &group, 0);
    // An id of -1 lets wx choose one, and wx hands out negative ids. The group's keys are
    // unsigned, so the id wraps: with 32 bits, -31000 would become 4294936296.
    RecordingControl automatic(20, 0, 10, 10, frame, -1, &group, 0);
    // Two-step creation has to register just as the full constructor does, once Create has given
    // the window its id.
    RecordingControl created;
    created.Create(40, 0, 10, 10, frame, -1, &group, 0);
    EXPECT_LT(automatic.GetId(), 0);
    EXPECT_LT(created.GetId(), 0);
    EXPECT_NE(automatic.GetId(), created.GetId());
    std::vector<unsigned int> expected{4711u, static_cast<unsigned int>(automatic.GetId()),
                                       static_cast<unsigned int>(created.GetId())};
    // The automatic ids are not known in advance, so the list is sorted to match the order of
    // Keys.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(group.Keys(), expected);
    EXPECT_EQ(fixed.GetGroup(), &group);
    EXPECT_EQ(created.GetGroup(), &group);

    // Checks that the key leads to the right object: an update sent by one control reaches another
    // in the same group, with the id and sender unchanged.
    group.Update(9, &fixed, nullptr);
    ASSERT_EQ(automatic.updates.size(), 1u);
    EXPECT_EQ(automatic.updates[0].id, 9u);
    EXPECT_EQ(automatic.updates[0].sender, &fixed);
}

// The destructor has to remove each entry that points to the control, not just the one under its
// window id. Here that means both 12 and 99; an entry left behind would be a dangling pointer for
// the next Update.
TEST_F(VaskControlTest, DestructionLeavesTheGroupAndAControlWithoutOneCallsNone)
{
    InspectGroup group;
    auto *c = new RecordingControl(0, 0, 10, 10, frame, 12, &group, 0);
    group.Register(99, c); // an owner's second id
    delete c;
    EXPECT_TRUE(group.IsEmpty());
    group.Update(1, nullptr, nullptr); // would reach freed memory otherwise

    auto *loose = new RecordingControl(0, 0, 10, 10, frame, 13, nullptr, 0);
    EXPECT_EQ(loose->GetGroup(), nullptr);
    delete loose;
}

// Both calls register the control under its window id, 31 here. SetGroup also replaces an existing
// group but does not leave the old one, so a caller that moves a control has to deregister it
// there itself.
TEST_F(VaskControlTest, BindAndSetGroupRegisterUnderTheWindowId)
{
    InspectGroup first, second;
    RecordingControl c(0, 0, 10, 10, frame, 31, nullptr, 0);
    c.Bind(&first);
    EXPECT_EQ(c.GetGroup(), &first);
    EXPECT_EQ(first.Keys(), std::vector<unsigned int>{31u});
    c.SetGroup(&second); // the first group is not told
    EXPECT_EQ(second.Keys(), std::vector<unsigned int>{31u});
    EXPECT_EQ(first.Keys(), std::vector<unsigned int>{31u});
    // The first group still points to c, and c now knows only the second, so nothing else would
    // remove this entry. The control's own group pointer is not affected.
    first.DeRegister(31u, true);
    EXPECT_EQ(c.GetGroup(), &second);
    // Only makes the control forget its group; the second group still lists it, so that entry is
    // removed by hand before c is destroyed.
    c.SetGroup(nullptr);
    second.DeRegister(31u, true);
}

TEST_F(VaskControlTest, ACaptureLostWhileHeldEndsThePressAsARelease)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    // The pointer grab belongs to the display; another test program may hold
    // it, so an attempt whose loss never arrives is undone and repeated.
    bool lost = false;
    // At most five tries, each starting from a shown window with the button up.
    for (int attempt = 0; attempt < 5 && !lost; ++attempt)
    {
        c.Show();
        Pump();
        c.CaptureMouse();
        SendMouse(&c, wxEVT_LEFT_DOWN, 5, 5);
        c.hooks.clear();
        c.Hide(); // the server ends the grab of a window that is no longer viewable
        lost = PumpUntil([&] { return !c.IsMouseCaptive(); }, 1000);
        if (!lost)
        {
            // Undoes the failed try: first the control's own release, then wx's if wx still counts
            // c as the holder. The left-up ends the press, so the next try begins clean, and the
            // pause of 0.2 seconds gives the other program time to let go.
            c.ReleaseMouse();
            if (wxWindow::GetCapture() == &c)
                c.wxWindow::ReleaseMouse();
            SendMouse(&c, wxEVT_LEFT_UP, 5, 5);
            Pump();
            usleep(200000);
        }
    }
    ASSERT_TRUE(lost);
    // The real pointer, moved by other test programs, may cross the control
    // meanwhile; only the press's own hooks count here.
    Hooks pressHooks;
    for (const auto &h : c.hooks)
        if (h != "OnMouseOver" && h != "OnMouseLeaving")
            pressHooks.push_back(h);
    // The same two hooks as an ordinary left release, so subclasses need no special case for a
    // lost capture.
    EXPECT_EQ(pressHooks, (Hooks{"OnMouseDownLeft", "OnMouseButton up"}));
    EXPECT_FALSE(c.GetMouseDownLeft());
}

// Sends the event through the real event loop. The queue deletes the event and its hint after
// delivery, so the recorded update holds the hint's type rather than the hint; type_info objects
// last as long as the program.
TEST_F(VaskControlTest, AQueuedHintEventReachesOnUpdate)
{
    RecordingControl c(10, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    RecordingControl sender(60, 10, 40, 30, frame, wxID_ANY, nullptr, 0);
    wxQueueEvent(&c, new VaskHintEvent(vaskEVT_CONTROL_HINT, 77, &sender, new IntValChanged(5)));
    ASSERT_TRUE(PumpUntil([&] { return !c.updates.empty(); }));
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(c.updates[0].id, 77u);
    EXPECT_EQ(c.updates[0].sender, &sender);
    ASSERT_NE(c.updates[0].hintType, nullptr);
    EXPECT_EQ(*c.updates[0].hintType, typeid(IntValChanged));
}

class VaskControlDeathTest : public VaskControlTest
{
protected:
    // In this style the child process starts the test program afresh and runs only this test,
    // instead of forking in the middle of a run that already has a display connection and perhaps
    // threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Bind is for a control that has no group yet, and a second call stops the program; SetGroup is
// the call that replaces a group. The pattern is a regular expression, hence the escaped brackets,
// and __null is how GCC spells NULL in the assertion text.
TEST_F(VaskControlDeathTest, ASecondBindStops)
{
    InspectGroup first, second;
    RecordingControl c(0, 0, 10, 10, frame, 31, nullptr, 0);
    c.Bind(&first);
    EXPECT_DEATH(c.Bind(&second),
                 "src/VaskControl: void VaskControl::Bind \\(VaskControlGroup \\*\\): assertion failed: "
                 "m_pControlGroup == __null");
}

// Two controls in one group may not share an id. The second constructor stops inside Register, in
// the child process only, so the group and the first control here stay as they were.
TEST_F(VaskControlDeathTest, ADuplicateIdInTheGroupStopsAtCreation)
{
    InspectGroup group;
    RecordingControl c(0, 0, 10, 10, frame, 5, &group, 0);
    EXPECT_DEATH(RecordingControl(20, 0, 10, 10, frame, 5, &group, 0),
                 "src/VaskControlGroup.*VaskControlGroup::Register");
}

} // namespace
