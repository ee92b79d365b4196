// The push button on a shown frame, clicked with synthesised mouse events
// through its own handlers: what reaches its group, and its pressed look read
// back from a solid skin.
#include "ControlTestSupport.h"

#include "VaskPushButton.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using RecordingPush = RecordingControlOf<VaskPushButton>;

// Joins name and id, so that one comparison covers the kind, the id, the order and the number of
// reports. The sender is left out and has to be checked separately.
std::vector<std::string> Whats(const RecordingRadioSet &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

class VaskPushButtonTest : public ::testing::Test
{
protected:
    // The skin is one solid colour per slot, so the centre pixel is enough to tell which slot was
    // drawn.
    static wxColour Drawn(VaskButton &b) { return PixelAt(DrawnBitmap(b, 16, 16), 8, 8); }

    ShownFrame frame;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3, 4, 5, 8, 9});
};

TEST_F(VaskPushButtonTest, ClicksReportPressAndReleaseOverTheButtonOnly)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<wxEventType, wxPoint>> events;
        std::vector<std::string> reports;
    };
    // The button is 16 wide and starts at 0, so x = 40 lies to the right of it.
    const wxPoint in(5, 5), out(40, 5);
    // Leaving while pressed cancels only the report of the release, since the press has already
    // gone out. A leave before the press has no effect on it.
    const Case cases[] = {
        {"left press and release",
         {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, in}},
         {"ControlSelected 31", "ControlUnSelected 31"}},
        {"right press and release",
         {{wxEVT_RIGHT_DOWN, in}, {wxEVT_RIGHT_UP, in}},
         {"ControlSelected 31", "ControlUnSelected 31"}},
        {"press, leave, release",
         {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEAVE_WINDOW, out}, {wxEVT_LEFT_UP, out}},
         {"ControlSelected 31"}},
        {"leave, then a press and release over it",
         {{wxEVT_LEAVE_WINDOW, out}, {wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, in}},
         {"ControlSelected 31", "ControlUnSelected 31"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new group and button for each case keep reports and pressed state from carrying over.
        // The group is declared first, so it outlives the button that points to it.
        RecordingRadioSet group;
        RecordingPush b(skin.get(), 0, 0, frame, 31, &group, 0);
        for (const auto &e : c.events)
            SendMouse(&b, e.first, e.second.x, e.second.y);
        EXPECT_EQ(Whats(group), c.reports);
        // The cast picks the VaskControl part of the button, whose address can differ from that of
        // the whole object.
        for (const GroupCall &call : group.calls)
            EXPECT_EQ(call.sender, static_cast<VaskControl *>(&b));
        EXPECT_FALSE(b.GetOn()); // a push button never turns on
        EXPECT_FALSE(b.GetMouseDown());
    }
}

TEST_F(VaskPushButtonTest, ThePressedLookShowsWhileHeld)
{
    // Without a group the look still has to follow the mouse, so drawing does not depend on
    // reporting.
    RecordingPush b(skin.get(), 0, 0, frame, 32, nullptr, 0);
    SendMouse(&b, wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_OFF_MOUSE_OVER));
    const int before = b.refreshes;
    SendMouse(&b, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_GT(b.refreshes, before);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_OFF_DOWN));
    SendMouse(&b, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_OFF_MOUSE_OVER));
    // On from program code: the held look is the on one.
    b.SetOn(true);
    // Release must not clear the on state that SetOn gave, so the button is still on below.
    SendMouse(&b, wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_EQ(Drawn(b), SlotColour(VIT_ON_DOWN));
    SendMouse(&b, wxEVT_LEFT_UP, 5, 5);
    EXPECT_TRUE(b.GetOn());
}

TEST_F(VaskPushButtonTest, CreatedLaterOrWithoutAGroup)
{
    RecordingRadioSet group;
    VaskPushButton later;
    EXPECT_TRUE(later.Create(skin.get(), 0, 0, 50, 20, frame, 33, &group, 0));
    // Create is given 50 by 20 and ends up 16 wide, while the constructor below, with the same
    // size, keeps 50.
    EXPECT_EQ(later.GetWidth(), 16); // the creation sizes to the skin
    VaskPushButton sized(skin.get(), 20, 0, 50, 20, frame, 34, &group, 0);
    EXPECT_EQ(sized.GetWidth(), 50);
    SendMouse(&later, wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(&later, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 33", "ControlUnSelected 33"}));

    RecordingPush lone(skin.get(), 40, 0, frame, 35, nullptr, 0);
    SendMouse(&lone, wxEVT_LEFT_DOWN, 5, 5);
    SendMouse(&lone, wxEVT_LEFT_UP, 5, 5);
    // One repaint for the press and one for the release are the least that can show both looks.
    EXPECT_GE(lone.refreshes, 2);
    // Still the two reports of the first button: the one without a group added none.
    EXPECT_EQ(group.calls.size(), 2u);
}

} // namespace
