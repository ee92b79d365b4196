/*
 * Sends clicks, list choices and direct calls to the main frame's two status groups and reads the
 * effect where it lands: the crop window, the app's wireframe value, the render menu and the
 * canvas's navigation mode. The fixture starts in walk mode and undoes the changes afterwards,
 * since the wireframe value belongs to the app and outlives a test. The last test uses a frame of
 * its own, because it closes that frame's view.
 */
#include "MainFrameTestSupport.h"

#include "BUIStatusControlGroup.h"
#include "VaskCameraNavigation.h"
#include "VaskGLCanvas.h"
#include "VaskListBox.h"
#include "VaskMenu.h"
#include "wxc.h"

namespace {

// Needs a frame whose view is open: after CloseGLWindow the canvas is null and this must not be
// called.
NAVIGATION_MODEL Mode(MainBUIFrame *frame)
{
    return frame->GetGLCanvas()->GetNavigationThing()->GetNavModel();
}

class StatusGroups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        wireframe = app.m_wireframe;
        frame->GetGLCanvas()->SetNavMode(NM_WALK);
        Settle();
    }
    void TearDown() override
    {
        frame->GetRenderPopUpButton().Reset();
        frame->GetGLCanvas()->SetCropVisible(false);
        frame->GetCropButton().SetOn(false);
        frame->GetRealTimeList()->SetSelected(0, false);
        frame->GetFlyButton().SetSelected(0, false);
        frame->GetUFOButton().SetSelected(0, false);
        // Put back after the list is reset, because choosing a list entry can write this value.
        app.m_wireframe = wireframe;
        Settle();
    }
    MainBUIFrame *frame = nullptr;
    int32_t wireframe = 0;
};

TEST_F(StatusGroups, TheCropButtonShowsAndHidesTheCropWindow)
{
    VaskGLCanvas *view = frame->GetGLCanvas();
    // The clicks toggle, so a crop window already visible here would turn both expectations round.
    ASSERT_FALSE(view->IsCropVisible());
    Click(&frame->GetCropButton());
    EXPECT_TRUE(frame->GetCropButton().GetOn());
    EXPECT_TRUE(view->IsCropVisible());
    Click(&frame->GetCropButton());
    EXPECT_FALSE(frame->GetCropButton().GetOn());
    EXPECT_FALSE(view->IsCropVisible());
}

TEST_F(StatusGroups, TheRealTimeListChoosesTheDrawingModeAndClosesTheRenderMenu)
{
    VaskListBox *list = frame->GetRealTimeList();
    VaskPopUpButton &render = frame->GetRenderPopUpButton();
    // Starting from 0 makes the later 1 proof that the choice was written.
    app.m_wireframe = 0;
    // The render menu is open while the user opens the list.
    Click(&render);
    Settle();
    ASSERT_TRUE(render.GetMenu()->IsShown());
    SendMouse(list, wxEVT_ENTER_WINDOW, wxPoint(4, 4));
    SendMouse(list, wxEVT_LEFT_DOWN, wxPoint(4, 4), true);
    SendMouse(list, wxEVT_LEFT_UP, wxPoint(4, 4));
    Settle();
    ASSERT_TRUE(ChooseFromOpenList(*list, 1));
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(app.m_wireframe, 1);
    // Choosing a drawing mode must also close the render menu that was left open and switch its
    // button off.
    EXPECT_FALSE(render.GetMenu()->IsShown());
    EXPECT_FALSE(render.GetOn());

    list->SetSelected(0, true);
    EXPECT_EQ(app.m_wireframe, 0);
    // An entry with other data changes nothing.
    list->Append("Other", nullptr);
    // The appended entry has index 2, behind the two drawing modes at 0 and 1. Its data is null,
    // so the 0 set just before must remain.
    list->SetSelected(2, true);
    EXPECT_EQ(app.m_wireframe, 0);
    list->Delete(2);
    // The id from a sender that is no list box is ignored.
    app.m_wireframe = 1;
    frame->GetStatusGroup()->ControlSelected(450, &frame->GetRenderButton());
    EXPECT_EQ(app.m_wireframe, 1);
}

TEST_F(StatusGroups, TheNavigationButtonsChooseTheirModesByTheirListsEntries)
{
    BUIRadioStatusControlGroup *group = frame->GetRadioStatusGroup();
    struct Case
    {
        unsigned int id;
        int entry; // -1: the walk button
        NAVIGATION_MODEL mode;
    };
    const Case cases[] = {
        {447, 0, NM_FLY1}, {447, 1, NM_FLY2}, {447, 2, NM_FLY3}, {446, -1, NM_WALK},
        {464, 0, NM_UFO1}, {464, 1, NM_UFO2}, {464, 2, NM_UFO3},
    };
    for (const Case &c : cases)
    {
        // The starting mode differs from the expected one in each case. Starting the walk case in
        // walk mode would let it pass with no effect at all.
        frame->GetGLCanvas()->SetNavMode(c.id == 446 ? NM_FLY1 : NM_WALK);
        if (c.id == 446)
        {
            // Walking after the planet load: the button must be off for a click to count.
            frame->GetWalkButton().SetOn(false);
            Click(&frame->GetWalkButton());
            EXPECT_TRUE(frame->GetWalkButton().GetOn());
        }
        else
        {
            VaskNavModeButton &b = c.id == 447 ? frame->GetFlyButton() : frame->GetUFOButton();
            // Set with false and then reported by hand, so this checks that the group takes the
            // strength from the sender's selected entry: 447 with entry 1 gives NM_FLY2.
            b.SetSelected(c.entry, false);
            group->ControlSelected(c.id, &b);
        }
        EXPECT_EQ(Mode(frame), c.mode) << c.id << " " << c.entry;
    }
    // Choosing the fly button's "Extreme" from its list sets mode 6.
    frame->GetGLCanvas()->SetNavMode(NM_WALK);
    // Here true makes the button report the choice itself, with no direct call to the group.
    frame->GetFlyButton().SetSelected(2, true);
    EXPECT_EQ(Mode(frame), NM_FLY3);
    // The UFO button with "Gentle".
    frame->GetUFOButton().SetSelected(0, true);
    EXPECT_EQ(Mode(frame), NM_UFO1);

    // A sender without a list gives the plain mode (the variant used last).
    group->ControlSelected(447, &frame->GetWalkButton());
    // The fly button last chose entry 2, hence NM_FLY3. The UFO button last chose entry 0, so the
    // next call gives NM_UFO1, although the table above ended on NM_UFO3.
    EXPECT_EQ(Mode(frame), NM_FLY3);
    group->ControlSelected(464, &frame->GetWalkButton());
    EXPECT_EQ(Mode(frame), NM_UFO1);

    // An entry beyond the three strengths changes nothing.
    VaskNavModeButton &fly = frame->GetFlyButton();
    fly.Append("Other", nullptr);
    frame->GetGLCanvas()->SetNavMode(NM_WALK);
    fly.SetSelected(3, true);
    EXPECT_EQ(Mode(frame), NM_WALK);
    fly.Delete(3);
    // The sender has a list, but 999 is not an id the group acts on, so walk mode stays.
    group->ControlSelected(999, &fly);
    EXPECT_EQ(Mode(frame), NM_WALK);
}

TEST(StatusGroupsWithoutAView, ActOnNothing)
{
    auto *second = new MainBUIFrame(nullptr, "second", wxPoint(0, 0), BUIAppSize, wxNO_BORDER);
    Settle();
    // From here on GetGLCanvas returns null, and the groups must cope with that for walking,
    // flying and both directions of the crop button.
    second->CloseGLWindow();
    second->GetRadioStatusGroup()->ControlSelected(446, &second->GetWalkButton());
    second->GetRadioStatusGroup()->ControlSelected(447, &second->GetFlyButton());
    second->GetStatusGroup()->ControlSelected(448, &second->GetCropButton());
    second->GetStatusGroup()->ControlUnSelected(448, &second->GetCropButton());
    EXPECT_EQ(second->GetGLCanvas(), nullptr);
    second->Destroy();
    // Destroying a top-level window is deferred by wxWidgets, so events are handled here to let
    // the frame really go.
    Settle();
}

} // namespace
