// The tool-panel band of the started program: the container's seven places,
// the panel selector, the default panel and the band's shortcuts.
#include "MainFrameTestSupport.h"

#include <set>
#include <typeinfo>
#include <utility>

#include "AssetManager.h"
#include "BUIInterfaceFrame.h"
#include "BUILayout.h"
#include "BUIPanelLook.h"
#include "ButtonFrame.h"
#include "MenuPanel.h"
#include "VaskAsset.h"
#include "VaskDefaultPanel.h"
#include "VaskEdit.h"
#include "VaskGLCanvas.h"
#include "VaskLogPanelWidget.h"
#include "VaskPushButton.h"
#include "VaskRadioButton.h"

namespace {

// Place 200 is the default panel and has no button. The others pair up by a distance of 100:
// button 101 shows panel 201, button 106 shows panel 206.
const int kPanelIds[] = {200, 201, 202, 203, 204, 205, 206};
const int kButtonIds[] = {101, 102, 103, 104, 105, 106};

// Works on the band of the running main window, which outlives each test, so both SetUp and
// TearDown bring it back to the default panel with rendering off. Tests compare three views of the
// same state: the panels visible, the container's current panel and the buttons that are on. The
// recorded show events add the order in which panels changed.
class BandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        band = frame->GetInterfaceFrame();
        selector = frame->GetButtonFrame();
        ASSERT_NE(band, nullptr);
        ASSERT_NE(selector, nullptr);
        container = band->GetEditPanel();
        ASSERT_NE(container, nullptr);
        // Every test starts as the program does: the default panel, no button on.
        container->ShowDefPanel(true);
        selector->SetRendering(false);
        Settle();
        for (int id : kPanelIds)
        {
            VaskWindow *panel = container->GetPanelWindow(id);
            ASSERT_NE(panel, nullptr) << id;
            // Bound only after the reset has settled, so the events of the reset itself don't end
            // up in the record.
            panel->Bind(wxEVT_SHOW, &BandTest::OnShowEvent, this);
        }
    }
    void TearDown() override
    {
        // Unbound before the reset and before the fixture is destroyed; the panels live on and
        // would otherwise call a handler on a dead object.
        for (int id : kPanelIds)
            container->GetPanelWindow(id)->Unbind(wxEVT_SHOW, &BandTest::OnShowEvent, this);
        container->ShowDefPanel(true);
        selector->SetRendering(false);
        Settle();
    }

    void OnShowEvent(wxShowEvent &event)
    {
        shows.emplace_back(event.GetId(), event.IsShown());
        // Skipping passes the event on, so the panel's own handling still runs while the test
        // listens.
        event.Skip();
    }

    // Ids come out in the order of kPanelIds, so a result can be compared with a literal list.
    // More than one id means two panels show at once.
    std::vector<int> VisiblePanels() const
    {
        std::vector<int> ids;
        for (int id : kPanelIds)
            if (container->GetPanelWindow(id)->IsVisible())
                ids.push_back(id);
        return ids;
    }
    std::vector<int> ButtonsOn() const
    {
        std::vector<int> ids;
        for (int id : kButtonIds)
            if (selector->GetButton(id)->GetOn())
                ids.push_back(id);
        return ids;
    }
    // All three must agree: a panel switched without its button, or a button cleared without its
    // panel, fails here.
    void ExpectDefaultPanelOnly()
    {
        EXPECT_EQ(VisiblePanels(), std::vector<int>{200});
        EXPECT_EQ(container->GetCurrentPanel(), container->GetPanelWindow(200));
        EXPECT_TRUE(ButtonsOn().empty());
    }

    // The panel's close button: a push button in the title strip at
    // CloseBtnStart plus whole ButtonWidth steps; null when there is none.
    static VaskPushButton *CloseButtonOf(VaskWindow *panel)
    {
        // Only direct children are examined, and a button counts only when its position matches
        // one of the eight steps from 0 to 7 exactly. Other push buttons of the panel are passed
        // over.
        for (wxWindow *child : panel->GetChildren())
        {
            auto *button = dynamic_cast<VaskPushButton *>(child);
            if (button == nullptr)
                continue;
            const wxPoint at = child->GetPosition();
            for (int steps = 0; steps < 8; ++steps)
                if (at == BUIPanelLook::CloseButtonPos(steps))
                    return button;
        }
        return nullptr;
    }

    MainBUIFrame *frame = nullptr;
    BUIInterfaceFrame *band = nullptr;
    ButtonFrame *selector = nullptr;
    MenuPanel *container = nullptr;
    // Panel id and new state in order of arrival; going from the default panel to 201 gives {201,
    // true}, {200, false}.
    std::vector<std::pair<int, bool>> shows;
};

TEST_F(BandTest, TheBandAndTheSelectorStandWhereTheMainWindowPutsThem)
{
    EXPECT_EQ(band->GetPosition(), wxPoint(0, 524));
    EXPECT_EQ(band->GetSize(), BUIInterfaceFrameSize);
    EXPECT_EQ(selector->GetPosition(), wxPoint(479, 482));
    EXPECT_EQ(container->GetPosition(), EditFramePos);
    EXPECT_EQ(container->GetSize(), EditFrameSize);
    ASSERT_NE(band->GetBlenderWindow(), nullptr);
    EXPECT_EQ(band->GetBlenderWindow()->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(band->GetBlenderWindow()->GetSize(), BlenderSize);
    for (int k = 0; k < ButtonFrame::kButtons; ++k)
    {
        VaskRadioButton *button = selector->GetButton(kButtonIds[k]);
        ASSERT_NE(button, nullptr);
        // Buttons are 67 apart: 101 stands at x = 103, 102 at 170 and 106 at 103 + 67 * 5 = 438.
        EXPECT_EQ(button->GetPosition(), wxPoint(103 + 67 * k, 12)) << kButtonIds[k];
        EXPECT_EQ(button->GetSize(), ButtonSize) << kButtonIds[k];
    }
    // One past the last button id gives null.
    EXPECT_EQ(selector->GetButton(107), nullptr);
}

TEST_F(BandTest, EveryPlaceHoldsItsPanelOrAPlaceholderWithThePanelsId)
{
    // Pairs each place with whether the band's typed getter returns a panel. The loop compares
    // this with the exact dynamic type, because a cast to VaskWindow would succeed for a
    // placeholder and a real panel alike.
    const std::pair<int, bool> typed[] = {
        {201, band->GetSettingsPanel() != nullptr}, {202, band->GetTimePanel() != nullptr},
        {203, band->GetLogPanel() != nullptr},      {204, band->GetMoviePanel() != nullptr},
        {205, band->GetProcessPanel() != nullptr},  {206, band->GetGaugesPanel() != nullptr},
    };
    // This panel has to be real; for the others a placeholder is accepted.
    EXPECT_TRUE(band->GetTimePanel() != nullptr);
    EXPECT_NE(container->GetDefaultPanel(), nullptr);
    for (const auto &[id, built] : typed)
    {
        SCOPED_TRACE(id);
        VaskWindow *panel = container->GetPanelWindow(id);
        EXPECT_EQ(panel->GetId(), id);
        EXPECT_EQ(panel->GetParent(), container);
        EXPECT_EQ(panel->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(panel->GetSize(), EditFrameSize);
        // A place answers its panel exactly when it holds more than a plain window.
        EXPECT_EQ(built, typeid(*panel) != typeid(VaskWindow));
    }
    EXPECT_EQ(container->GetPanelWindow(207), nullptr);
    // With only a placeholder in the place, the request for a new entry has to come back as false.
    // When the panel exists the check is left out.
    if (band->GetLogPanel() == nullptr)
    {
        EXPECT_FALSE(band->CreateLogEntry(100));
    }
    if (band->GetProcessPanel() == nullptr)
    {
        EXPECT_FALSE(band->CreateProcessEntry(100));
    }
}

TEST_F(BandTest, AfterStartUpOnlyTheDefaultPanelShowsAndNoButtonIsOn)
{
    ExpectDefaultPanelOnly();
    for (int id : kButtonIds)
        EXPECT_TRUE(selector->GetButton(id)->GetEnabled()) << id;
    EXPECT_FALSE(selector->IsRendering());
}

TEST_F(BandTest, EachSelectorButtonShowsItsPanelAfterShowingItAndBeforeHidingTheOldOne)
{
    const std::pair<int, int> rows[] = {{101, 201}, {102, 202}, {103, 203}, {104, 204}, {105, 205}, {106, 206}};
    // SetUp leaves the default panel showing, so that is the first one to be hidden.
    int previous = 200;
    for (const auto &[button, panel] : rows)
    {
        SCOPED_TRACE(button);
        shows.clear();
        Click(selector->GetButton(button));
        Settle();
        EXPECT_EQ(VisiblePanels(), std::vector<int>{panel});
        EXPECT_EQ(container->GetCurrentPanel(), container->GetPanelWindow(panel));
        EXPECT_EQ(ButtonsOn(), std::vector<int>{button});
        // The new panel is shown before the old one is hidden, so the place is never empty in
        // between. The second row, for example, expects {202, true}, {201, false}.
        const std::vector<std::pair<int, bool>> order = {{panel, true}, {previous, false}};
        EXPECT_EQ(shows, order);
        previous = panel;
    }
}

TEST_F(BandTest, SelectingTheCurrentPanelAgainChangesNothing)
{
    Click(selector->GetButton(102));
    Settle();
    ASSERT_EQ(VisiblePanels(), std::vector<int>{202});
    shows.clear();
    // Once through the selector (a radio button that is on stays quiet) and
    // once straight to the container.
    Click(selector->GetButton(102));
    // Bypasses the selector, so it is the container itself that has to notice that the panel is
    // already current.
    container->ShowTimePanel(true);
    Settle();
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(VisiblePanels(), std::vector<int>{202});
    EXPECT_EQ(ButtonsOn(), std::vector<int>{102});
    container->ShowDefPanel(true);
    // The call before this really switches from 202 to 200; its events are dropped so that only
    // the repeated call is judged.
    shows.clear();
    container->ShowDefPanel(true);
    EXPECT_TRUE(shows.empty());
}

TEST_F(BandTest, EveryCloseButtonGivesTheDefaultPanelWithAllButtonsOff)
{
    // Counts the panels really tested, since a run that met only placeholders would otherwise
    // pass.
    int closed = 0;
    for (int k = 0; k < ButtonFrame::kButtons; ++k)
    {
        VaskWindow *panel = container->GetPanelWindow(201 + k);
        VaskPushButton *close = CloseButtonOf(panel);
        if (close == nullptr)
            continue; // a placeholder
        SCOPED_TRACE(201 + k);
        Click(selector->GetButton(kButtonIds[k]));
        Settle();
        ASSERT_TRUE(panel->IsVisible());
        ASSERT_EQ(ButtonsOn(), std::vector<int>{kButtonIds[k]});
        // One click inside the panel has to reach both the container, which shows the default
        // panel, and the selector, which turns its button off.
        Click(close);
        Settle();
        ExpectDefaultPanelOnly();
        ++closed;
    }
    EXPECT_GE(closed, 1); // the time panel's at least
}

// The first editable box of a panel that takes typing, if any.
VaskEdit *EditableBoxOf(wxWindow *window)
{
    // Searches depth first: a child is tested before its own children, and the first match ends
    // the search. Boxes that are hidden, disabled or read-only are passed over.
    for (wxWindow *child : window->GetChildren())
    {
        auto *box = dynamic_cast<VaskEdit *>(child);
        if (box != nullptr && box->IsEditable() && box->GetEnabled() && box->IsShown())
            return box;
        if (VaskEdit *inner = EditableBoxOf(child))
            return inner;
    }
    return nullptr;
}

// Until wx has the focus on the window (the box's own flag follows).
bool FocusComesTo(wxWindow *window)
{
    // Focus may arrive some time after SetFocus, so events are processed for up to 400 rounds with
    // 5 ms of sleep each, at least two seconds before giving up.
    for (int i = 0; i < 400 && wxWindow::FindFocus() != window; ++i)
    {
        Settle();
        wxMilliSleep(5);
    }
    return wxWindow::FindFocus() == window;
}

// A box of a panel keeps the keys after Return; when its panel is closed, or
// another panel takes its place, the keys go back to the view.
TEST_F(BandTest, HidingThePanelOfTheFocusedBoxGivesTheKeysToTheView)
{
    wxWindow *view = frame->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    // An entry makes the log panel's title a box to type in.
    VaskLogPanelWidget *log = container->GetLogPanel();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->CreateLogEntry(0));
    // Remembers which panels went through the focus check, because panels without a close button
    // or a usable box are skipped silently.
    std::set<int> panelsWithBoxes;
    for (int k = 0; k < ButtonFrame::kButtons; ++k)
    {
        VaskWindow *panel = container->GetPanelWindow(201 + k);
        VaskPushButton *close = CloseButtonOf(panel);
        if (close == nullptr)
            continue; // a placeholder
        SCOPED_TRACE(201 + k);
        // Each panel is tested twice, first closed and then replaced. Both rounds start by
        // selecting it again, since the first one ends on the default panel.
        for (bool byClose : {true, false})
        {
            Click(selector->GetButton(kButtonIds[k]));
            Settle();
            ASSERT_TRUE(panel->IsVisible());
            VaskEdit *box = EditableBoxOf(panel);
            if (box == nullptr)
                break;
            // The frame is raised first because a window system may refuse keyboard focus to a
            // window that isn't active.
            frame->Raise();
            box->SetFocus();
            ASSERT_TRUE(FocusComesTo(box));
            // The key is handed straight to the box's handlers instead of going through the window
            // system. Both codes are set because a handler may read either the key code or the
            // Unicode character.
            wxKeyEvent enter(wxEVT_CHAR);
            enter.m_keyCode = WXK_RETURN;
            enter.m_uniChar = WXK_RETURN;
            box->GetEventHandler()->ProcessEvent(enter);
            // Return must leave the focus in the box; otherwise the later move to the view could
            // not be put down to the hiding of the panel.
            ASSERT_EQ(wxWindow::FindFocus(), box);
            // The replacing panel is that of the next button, wrapping at the end: for k = 5 the
            // index is 6 % 6 = 0, button 101.
            if (byClose)
                Click(close);
            else
                Click(selector->GetButton(kButtonIds[(k + 1) % ButtonFrame::kButtons]));
            Settle();
            EXPECT_FALSE(panel->IsVisible());
            EXPECT_TRUE(FocusComesTo(view)) << (byClose ? "closed" : "replaced");
            // The box keeps a flag of its own besides the focus wx reports, and both have to be
            // given up.
            EXPECT_FALSE(box->IThinkIHaveFocus());
            panelsWithBoxes.insert(201 + k);
        }
    }
    // The time panel and the log panel must have been among those tested.
    EXPECT_TRUE(panelsWithBoxes.count(202) && panelsWithBoxes.count(203));
    log->DeleteLogEntry();
    // Clears the changed mark, so the entry made and deleted here doesn't count as unsaved work in
    // later tests.
    globalCore->modified = 0;
    // Keys outside the band stay where they are when a panel goes.
    container->ShowNavPanel(true);
    Settle();
    frame->Raise();
    view->SetFocus();
    ASSERT_TRUE(FocusComesTo(view));
    // The focus is already in the view, outside the panel being hidden, so hiding has no keys to
    // hand over and must leave the focus alone.
    container->ShowNavPanel(false);
    Settle();
    EXPECT_EQ(wxWindow::FindFocus(), view);
}

TEST_F(BandTest, ShowingAPanelWithFalseHidesItOnlyWhenItIsCurrent)
{
    container->ShowLogPanel(true);
    shows.clear();
    // The time panel isn't current, so false has nothing to hide and must not send the container
    // to the default panel.
    container->ShowTimePanel(false);
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(VisiblePanels(), std::vector<int>{203});
    container->ShowLogPanel(false);
    EXPECT_EQ(VisiblePanels(), std::vector<int>{200});
    // The default panel is what the others fall back to, so hiding it leaves it in place.
    container->ShowDefPanel(false);
    EXPECT_EQ(VisiblePanels(), std::vector<int>{200});
}

TEST_F(BandTest, TheBandsShortcutsShowTheLogAndQueuePanelsWithTheirButtonLit)
{
    // Called on the band, this has to change both the container and the selector, unlike the
    // selector's method of the same name, which lights the button only.
    band->ShowLogPanel();
    Settle();
    EXPECT_EQ(VisiblePanels(), std::vector<int>{203});
    EXPECT_EQ(ButtonsOn(), std::vector<int>{103});
    band->ShowProcessPanel();
    Settle();
    EXPECT_EQ(VisiblePanels(), std::vector<int>{205});
    EXPECT_EQ(ButtonsOn(), std::vector<int>{105});
}

TEST_F(BandTest, TheSelectorLightsTheLogAndQueueButtonsWithoutAReport)
{
    // A report would reach the container, which would switch away from the time panel.
    container->ShowTimePanel(true);
    selector->ShowLogPanel();
    EXPECT_EQ(ButtonsOn(), std::vector<int>{103});
    EXPECT_EQ(VisiblePanels(), std::vector<int>{202});
    selector->ShowProcessPanel();
    EXPECT_EQ(ButtonsOn(), std::vector<int>{105});
    EXPECT_EQ(VisiblePanels(), std::vector<int>{202});
    // Turns all buttons off, again without telling the container.
    selector->Reset();
    EXPECT_TRUE(ButtonsOn().empty());
    EXPECT_EQ(VisiblePanels(), std::vector<int>{202});
}

TEST_F(BandTest, AStillRenderShowsTheDefaultPanelAndBringsBackThePanelOpenBefore)
{
    // Each button's panel, and the default panel (no button), before the still.
    std::vector<int> before(std::begin(kButtonIds), std::end(kButtonIds));
    // The 0 stands for no button, so the loop also covers a still started from the default panel.
    before.push_back(0);
    for (int id : before)
    {
        SCOPED_TRACE(id);
        container->ShowDefPanel(true);
        if (id != 0)
            Click(selector->GetButton(id));
        Settle();
        // Snapshot of what the end of the render has to bring back: for button 103 that is panel
        // 203 and button 103, for id 0 panel 200 and no button.
        const std::vector<int> shown = VisiblePanels();
        const std::vector<int> on = ButtonsOn();
        ASSERT_EQ(shown.size(), 1u);
        selector->SetRendering(true);
        Settle();
        EXPECT_TRUE(selector->IsRendering());
        ExpectDefaultPanelOnly();
        for (int b : kButtonIds)
            EXPECT_FALSE(selector->GetButton(b)->GetEnabled()) << b;
        // A click on a disabled button does nothing.
        Click(selector->GetButton(id == 102 ? 103 : 102));
        Settle();
        ExpectDefaultPanelOnly();
        selector->SetRendering(false);
        Settle();
        EXPECT_FALSE(selector->IsRendering());
        EXPECT_EQ(VisiblePanels(), shown);
        EXPECT_EQ(ButtonsOn(), on);
        for (int b : kButtonIds)
            EXPECT_TRUE(selector->GetButton(b)->GetEnabled()) << b;
    }
}

TEST_F(BandTest, ABatchRenderDisablesTheSelectorKeepingItsStatesAndThePanel)
{
    Click(selector->GetButton(102));
    Settle();
    // Unlike a still, a batch render leaves the open panel and its lit button as they are. Only
    // the enabled state of the buttons changes, while IsRendering() is true in both cases.
    selector->SetBatchRendering(true);
    Settle();
    EXPECT_TRUE(selector->IsRendering());
    EXPECT_EQ(ButtonsOn(), std::vector<int>{102});
    EXPECT_EQ(VisiblePanels(), std::vector<int>{202});
    for (int id : kButtonIds)
        EXPECT_FALSE(selector->GetButton(id)->GetEnabled()) << id;
    selector->SetBatchRendering(false);
    Settle();
    EXPECT_EQ(ButtonsOn(), std::vector<int>{102});
    EXPECT_EQ(VisiblePanels(), std::vector<int>{202});
    for (int id : kButtonIds)
        EXPECT_TRUE(selector->GetButton(id)->GetEnabled()) << id;
}

TEST_F(BandTest, TheSelectorDrawsTheBusyBackgroundWhileRendering)
{
    wxImage idle, busy;
    ASSERT_TRUE(g_VaskAsset->LoadImage("main_frame_grey.sts", idle));
    ASSERT_TRUE(g_VaskAsset->LoadImage("main_frame_black.sts", busy));
    const wxSize size = selector->GetClientSize();
    ASSERT_EQ(size, ButtonFrameSize);
    // Draws afresh into an image on each call, so every comparison below sees the selector's state
    // at that moment.
    auto drawn = [&] { return DrawnImage(size, [&](wxDC &dc) { selector->Draw(dc); }); };
    // A point outside the buttons' groove shows the background alone.
    const wxPoint probe(20, 20);
    auto at = [&](const wxImage &image) {
        return wxColour(image.GetRed(probe.x, probe.y), image.GetGreen(probe.x, probe.y),
                        image.GetBlue(probe.x, probe.y));
    };
    // If both backgrounds had the same colour at the probe, the comparisons below could not tell
    // them apart.
    ASSERT_NE(at(idle), at(busy));
    EXPECT_EQ(at(drawn()), at(idle));
    selector->SetBatchRendering(true);
    EXPECT_EQ(at(drawn()), at(busy));
    // Batch mode is ended before the still begins, so the busy background seen next is due to the
    // still alone.
    selector->SetBatchRendering(false);
    selector->SetRendering(true);
    EXPECT_EQ(at(drawn()), at(busy));
    selector->SetRendering(false);
    EXPECT_EQ(at(drawn()), at(idle));
}

TEST_F(BandTest, TheDefaultPanelDrawsItsFrameTopOnItsLightGreyBackground)
{
    VaskDefaultPanel *panel = container->GetDefaultPanel();
    wxImage top;
    ASSERT_TRUE(g_VaskAsset->LoadImage("bui_default_frame_top.sts", top));
    wxColour lightgrey;
    ASSERT_TRUE(g_VaskAsset->GetColour("lightgrey", lightgrey));
    EXPECT_EQ(panel->GetBackgroundColour(), lightgrey);
    const wxImage drawn = DrawnImage(panel->GetClientSize(), [&](wxDC &dc) { panel->Draw(dc); });
    ASSERT_EQ(drawn.GetSize(), EditFrameSize);
    // Wrong pixels are counted, each comparison adding 0 or 1, so a bad drawing gives two totals
    // and not one failure per pixel.
    int offTop = 0, offBelow = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
        {
            const wxColour c(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y));
            // Rows from 0 to the picture's height - 1 must equal the picture, and those below the
            // plain background. As x runs over the full panel width, the picture must be at least
            // that wide.
            if (y < top.GetHeight())
                offTop += c != wxColour(top.GetRed(x, y), top.GetGreen(x, y), top.GetBlue(x, y));
            else
                offBelow += c != lightgrey;
        }
    EXPECT_EQ(offTop, 0);
    EXPECT_EQ(offBelow, 0);
}

// Placeholder or blender, the band's SetEnabled shows or hides the place.
TEST_F(BandTest, SetEnabledShowsOrHidesTheBlendersPlace)
{
    VaskWindow *place = band->GetBlenderWindow();
    ASSERT_NE(place, nullptr);
    // Shown first and hidden second, so whatever the state was before, at least the second call
    // has to change something.
    band->SetEnabled(true);
    EXPECT_TRUE(place->IsVisible());
    band->SetEnabled(false);
    EXPECT_FALSE(place->IsVisible());
}

} // namespace
