/*
 * Drives the fly and UFO buttons of the main window's shared frame with synthetic mouse events,
 * then compares the buttons, their radio group and the canvas's navigation model. The fixture puts
 * the frame into a walking state before each test and resets both buttons afterwards, as the frame
 * outlives the tests. The last test gives a button of its own to a group that only records ids,
 * which separates switching on from reporting.
 */
#include "MainFrameTestSupport.h"

#include <vector>

#include "AssetManager.h"
#include "BUIStatusControlGroup.h"
#include "VaskAsset.h"
#include "VaskCameraNavigation.h"
#include "VaskGLCanvas.h"
#include "VaskNavModeButton.h"

namespace {

NAVIGATION_MODEL Mode()
{
    return MainFrame()->GetGLCanvas()->GetNavigationThing()->GetNavModel();
}

class NavModeButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        frame->GetGLCanvas()->SetNavMode(NM_WALK);
        // Walking, as after a planet load: the walk button on.
        frame->GetRadioStatusGroup()->SetOnAll(&frame->GetWalkButton(), false, nullptr);
        frame->GetRadioStatusGroup()->SetOnControl(446, true, nullptr);
        // The selection decides the mode a click reports: entry 0 gives NM_FLY1, entry 2 gives
        // NM_FLY3. A choice left by an earlier test would break the expectations.
        frame->GetFlyButton().SetSelected(0, false);
        frame->GetUFOButton().SetSelected(0, false);
        Settle();
    }
    void TearDown() override
    {
        frame->GetFlyButton().Reset();
        frame->GetUFOButton().Reset();
        Settle();
    }
    MainBUIFrame *frame = nullptr;
};

TEST_F(NavModeButtons, AFirstClickOnAnOffButtonSwitchesItOnTheOthersOffAndFliesGently)
{
    VaskNavModeButton &fly = frame->GetFlyButton();
    ASSERT_FALSE(fly.GetOn());
    ASSERT_TRUE(frame->GetWalkButton().GetOn());
    Click(&fly);
    EXPECT_TRUE(fly.GetOn());
    EXPECT_FALSE(frame->GetWalkButton().GetOn());
    EXPECT_FALSE(frame->GetUFOButton().GetOn());
    EXPECT_EQ(frame->GetRadioStatusGroup()->GetSelected(), 447u);
    EXPECT_EQ(Mode(), NM_FLY1);
    EXPECT_TRUE(!fly.GetExpandedBox() || !fly.GetExpandedBox()->IsShown()) << "the first click opens no list";

    Click(&frame->GetUFOButton());
    EXPECT_TRUE(frame->GetUFOButton().GetOn());
    EXPECT_FALSE(fly.GetOn());
    EXPECT_EQ(Mode(), NM_UFO1);
}

TEST_F(NavModeButtons, ASecondClickOpensTheStrengthListInsteadOfReportingAgain)
{
    VaskNavModeButton &fly = frame->GetFlyButton();
    Click(&fly);
    ASSERT_EQ(Mode(), NM_FLY1);
    frame->GetGLCanvas()->SetNavMode(NM_WALK); // so that a second report would show
    SendMouse(&fly, wxEVT_ENTER_WINDOW, wxPoint(3, 3));
    // Press and release are sent apart, so that the list and the mode can be checked while the
    // button is still held.
    SendMouse(&fly, wxEVT_LEFT_DOWN, wxPoint(3, 3), true);
    Settle();
    ASSERT_NE(fly.GetExpandedBox(), nullptr);
    EXPECT_TRUE(fly.GetExpandedBox()->IsShown());
    EXPECT_EQ(Mode(), NM_WALK) << "no report from opening the list";
    SendMouse(&fly, wxEVT_LEFT_UP, wxPoint(3, 3));
    // Choosing "Extreme" in the open list applies that strength.
    ASSERT_TRUE(ChooseFromOpenList(fly, 2));
    EXPECT_EQ(fly.GetSelected(), 2);
    EXPECT_EQ(Mode(), NM_FLY3);
    EXPECT_TRUE(fly.GetOn());
}

// A group that is no radio set and records what reaches it.
class RecordingGroup : public VaskControlGroup
{
public:
    using VaskControlGroup::ControlSelected;
    // The using declaration keeps the base's other overloads visible, which this override would
    // otherwise hide.
    void ControlSelected(unsigned int id, VaskControl *) override { ids.push_back(id); }
    std::vector<unsigned int> ids;
};

TEST(NavModeButtonAlone, InAGroupThatIsNoRadioSetItSwitchesOnButReportsNothing)
{
    auto *host = new wxFrame(nullptr, wxID_ANY, "alone", wxPoint(0, 0), wxSize(100, 60), wxNO_BORDER);
    RecordingGroup group;
    VaskListBoxInfo info;
    ASSERT_TRUE(g_VaskAsset->LoadListBoxCached("bui_flymode_listbox.lbs", info));
    auto *button = new VaskNavModeButton;
    ASSERT_TRUE(button->Create(info, 0, 0, host, 600, &group, 0));
    button->Append("Gentle", nullptr);
    host->Show();
    Settle();
    Click(button);
    EXPECT_TRUE(button->GetOn());
    EXPECT_TRUE(group.ids.empty());
    host->Destroy();
    // Destroy only queues a top-level window for deletion, so this has to run before the group on
    // the stack, which the button was given, goes out of scope.
    Settle();
}

} // namespace
