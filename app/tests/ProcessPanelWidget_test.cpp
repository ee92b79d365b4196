/*
 * Drives the render-queue panel through its controls and checks both what they show and what the
 * queue entries then hold. The entries live in the application's own queue, which the fixture
 * empties before and after each test. A test adds entries, calls PostLoad to turn them into rows,
 * and then acts through typed text, focus events, control-group calls or a simulated click.
 * PostLoad has to follow a change of the queue, since the rows keep pointers to the entries. After
 * it the last entry is the selected one, so the order of the Add calls decides which item the
 * fields show.
 */
#include "ShellTestSupport.h"

#include <clocale>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "BUILayout.h"
#include "MenuPanel.h"
#include "ProcessPanelControlGroup.h"
#include "ProcessPanelWidget.h"
#include "VaskEdit.h"
#include "VaskListBox.h"
#include "VaskPushButton.h"
#include "VaskRenderObj.h"
#include "VaskScrollBar.h"
#include "VaskTextRadioButton.h"
#include "VaskThumbNailWindow.h"
#include "VaskToggleButton.h"
#include "VaskUplinkEntry.h"

namespace {

using Panel = VaskProcessPanelWidget;

// Reads what the field displays, which can differ from what was typed: a duration committed as
// "2.5" reads back as "2.50", a frame rate of "5000" as "1000".
std::string Text(VaskEdit *edit)
{
    std::string text;
    edit->GetText(text);
    return text;
}

// The first of the button's two texts; in a queue row that is the row's number, counted from 1.
std::string Text1(VaskTextRadioButton *button)
{
    std::string text;
    button->GetText(text);
    return text;
}

// The second text, which in a queue row is the item's file name.
std::string Text2(VaskTextRadioButton *button)
{
    std::string text;
    button->GetText2(text);
    return text;
}

// Hands a focus event straight to the window's handlers. The keyboard focus itself is not moved,
// so the result does not depend on the window manager activating the test frame.
void Focus(wxWindow *w, bool gained)
{
    wxFocusEvent e(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, w->GetId());
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}

// What typing a text and leaving the field does: the field reformats it and
// reports the commit to its group.
void Commit(VaskEdit *edit, const std::string &text)
{
    edit->SetText(text, false);
    Focus(edit, false);
}

wxColour AssetColour(const char *name)
{
    // A name that is not found fails the test with that name but does not stop it; the colour
    // returned is then an invalid one.
    wxColour colour;
    EXPECT_TRUE(g_VaskAsset->GetColour(name, colour)) << name;
    return colour;
}

// The render-queue panel in a container on a plain frame, the application's
// queue and presets made by the test.
class ProcessPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The presets belong to the application and outlive a single test, so they are made only
        // when the list is empty. Add relies on them, as it reads the third one.
        if (wxGetApp().GetBuiltInPresets().empty())
            wxGetApp().CreateBuiltInPresets();
        ClearQueue();
        frame = new wxFrame(nullptr, wxID_ANY, "queue", wxPoint(0, 0), wxSize(EditFrameSize.x, EditFrameSize.y),
                            wxNO_BORDER);
        container = new MenuPanel(frame, wxPoint(0, 0), EditFrameSize, 0);
        // Checked with ASSERT, as a null panel would crash the tests that use it.
        panel = container->GetProcessPanel();
        ASSERT_NE(panel, nullptr);
        frame->Show();
        container->ShowProcessPanel(true);
        Pump();
    }
    void TearDown() override
    {
        // Destroy only schedules a top-level window for deletion. The pump lets that happen while
        // the queue entries still exist; they are freed afterwards, because the panel's rows point
        // to them.
        frame->Destroy();
        Pump(2);
        ClearQueue();
    }
    static void ClearQueue()
    {
        // The queue holds plain pointers, so the entries are deleted before the list is cleared.
        // The running id goes back to 1, which gives the first entry of the next test id 1. A
        // panel already loaded keeps its old row pointers until its next PostLoad.
        for (VaskUplinkEntry *e : wxGetApp().GetQueueEntries())
            delete e;
        wxGetApp().GetQueueEntries().clear();
        wxGetApp().SetQueueID(1);
    }
    // An item of the queue with the next running id, made from preset 3.
    VaskUplinkEntry *Add(int type, const std::string &fileName)
    {
        VaskApp &app = wxGetApp();
        auto *item = new VaskUplinkEntry(*app.GetBuiltInPresets()[2]);
        // The item takes the queue's running id in place of any id from the preset. Ids must
        // differ within the queue, since the panel uses them as the window ids of the row's
        // controls and to find the row to select.
        item->SetID(app.GetQueueID());
        app.SetQueueID(app.GetQueueID() + 1);
        item->m_type = type;
        item->m_fileName = fileName;
        item->m_outputPath = "/data/" + fileName;
        app.GetQueueEntries().push_back(item);
        return item;
    }
    // The range is written straight into the item without the panel's corrections, so a test can
    // start from whatever range it needs. The total follows from the other two values: 2.5 seconds
    // at 30 frames a second give 75 frames, whatever start and end are.
    VaskUplinkEntry *AddMovie(double seconds, int rate, int start, int end)
    {
        VaskUplinkEntry *item = Add(VaskUplinkEntry::kMovie, "walk.png");
        item->m_movie.m_frameRate = rate;
        item->m_movie.SetCurrentDuration(seconds);
        item->m_startFrame = start;
        item->m_endFrame = end;
        return item;
    }
    // A copy of the row records, but the controls they point to are the panel's own. It must be
    // fetched again after a PostLoad, which replaces those controls.
    std::vector<Panel::VaskProcessEntry> Rows() const { return panel->GetRows(); }
    // Counts the name buttons that are on. One is expected whenever a row is selected, so a second
    // button left on after a change of selection shows up as 2.
    int OnButtons() const
    {
        int on = 0;
        for (const auto &row : panel->GetRows())
            on += row.nameButton->GetOn();
        return on;
    }

    wxFrame *frame = nullptr;
    MenuPanel *container = nullptr;
    Panel *panel = nullptr;
};

TEST_F(ProcessPanelTest, AnEmptyQueueLeavesOnlyTheCloseButtonUsable)
{
    panel->PostLoad();
    EXPECT_TRUE(Rows().empty());
    // Both the id and the row are -1 when nothing is selected; 0 would be a valid row.
    EXPECT_EQ(panel->GetSelectedId(), -1);
    EXPECT_EQ(panel->GetSelectedRow(), -1);
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "");
    // Integer fields show the formatted form of an empty text.
    EXPECT_EQ(Text(panel->GetWidthEdit()), "0");
    EXPECT_EQ(Text(panel->GetHeightEdit()), "0");
    EXPECT_EQ(Text(panel->GetStatusEdit()), "");
    EXPECT_EQ(Text(panel->GetFrameTimeEdit()), "--:--:--");
    EXPECT_EQ(panel->GetOutputFolder(), "");
    EXPECT_EQ(panel->GetQualityList()->GetSelected(), 0);
    EXPECT_EQ(panel->GetThumbnail()->GetThumbNail(), nullptr);
    EXPECT_FALSE(panel->GetQualityList()->GetEnabled());
    // The vector's type is spelled out because push buttons and toggles are different classes,
    // from which a plain braced list could not deduce a common type.
    for (VaskButton *b : std::vector<VaskButton *>{panel->GetStartButton(), panel->GetDeleteButton(),
                                                    panel->GetDuplicateButton(), panel->GetJumpButton(),
                                                    panel->GetFileButton(), panel->GetShadowsToggle(),
                                                    panel->GetCubicToggle()})
        EXPECT_FALSE(b->GetEnabled()) << b->GetId();
    EXPECT_TRUE(panel->GetCloseButton()->GetEnabled());
    for (VaskEdit *e : {panel->GetFileNameEdit(), panel->GetWidthEdit(), panel->GetHeightEdit(),
                        panel->GetDurationEdit(), panel->GetFpsEdit(), panel->GetStartFrameEdit(),
                        panel->GetEndFrameEdit()})
        EXPECT_FALSE(e->IsEditable()) << e->GetId();
    // The quality list holds the built-in presets by name.
    const auto &presets = wxGetApp().GetBuiltInPresets();
    ASSERT_EQ(panel->GetQualityList()->GetCount(), static_cast<int>(presets.size()));
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ(panel->GetQualityList()->GetItemText(static_cast<int>(i)), presets[i]->name);
        // The list's item data is the preset object itself, not a copy or an index, so the presets
        // have to stay alive as long as the list uses them.
        EXPECT_EQ(panel->GetQualityList()->GetItemData(static_cast<int>(i)), presets[i]);
    }
}

TEST_F(ProcessPanelTest, ThreeItemsGiveThreeNumberedRowsWithTheLastSelected)
{
    VaskUplinkEntry *a = Add(VaskUplinkEntry::kStill, "first.png");
    VaskUplinkEntry *b = Add(VaskUplinkEntry::kStill, "second.png");
    VaskUplinkEntry *c = Add(VaskUplinkEntry::kStill, "third.png");
    c->SetWidth(320);
    c->SetHeight(200);
    c->SetShadows(1);
    // The preset at index 4 is chosen because it differs both from the one Add builds from (index
    // 2) and from the list's resting selection of 0. Only a lookup by the stored id can give the
    // expected 4.
    c->m_qualityPresetID = wxGetApp().GetBuiltInPresets()[4]->GetID();
    // The entry takes over the image. The panel is later expected to show this very object,
    // compared by pointer, so it must not outlive the entry's thumbnail.
    c->SetThumbnail(new wxImage(100, 100));
    panel->PostLoad();

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const VaskUplinkEntry *items[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(rows[i].id, items[i]->GetID());
        // Three numberings run side by side: the queue index counts from 0, the shown number from
        // 1, and the id comes from the queue. The second item has index 1 and number 2, and its
        // button sits at y = 30 with rows 30 pixels high.
        EXPECT_EQ(rows[i].queueIndex, i);
        EXPECT_EQ(rows[i].entry, items[i]);
        EXPECT_EQ(Text1(rows[i].nameButton), std::to_string(i + 1));
        EXPECT_EQ(Text2(rows[i].nameButton), items[i]->m_fileName);
        EXPECT_EQ(rows[i].nameButton->GetId(), items[i]->GetID());
        EXPECT_EQ(rows[i].queuedToggle->GetId(), items[i]->GetID());
        EXPECT_TRUE(rows[i].queuedToggle->GetOn());
        EXPECT_FALSE(rows[i].renderedMark->GetOn());
        EXPECT_EQ(rows[i].nameButton->GetParent(), panel->GetRowsWindow());
        EXPECT_EQ(rows[i].nameButton->GetPosition().y, i * panel->GetRowHeight());
    }
    EXPECT_EQ(panel->GetSelectedRow(), 2);
    EXPECT_EQ(panel->GetSelectedId(), c->GetID());
    EXPECT_EQ(panel->GetCurrentEntry(), c);
    EXPECT_EQ(OnButtons(), 1);
    EXPECT_TRUE(rows[2].nameButton->GetOn());
    // The group remembers the selected control's id, not its row: with ids running from 1, the
    // third item is row 2 but selection 3.
    EXPECT_EQ(static_cast<int>(panel->GetButtonGroup()->GetSelected()), c->GetID());

    EXPECT_EQ(Text(panel->GetFileNameEdit()), "third.png");
    EXPECT_EQ(Text(panel->GetWidthEdit()), "320");
    EXPECT_EQ(Text(panel->GetHeightEdit()), "200");
    EXPECT_EQ(panel->GetOutputFolder(), "/data/third.png");
    EXPECT_TRUE(panel->GetShadowsToggle()->GetOn());
    EXPECT_EQ(panel->GetQualityList()->GetSelected(), 4);
    EXPECT_EQ(panel->GetThumbnail()->GetThumbNail(), c->GetThumbnail());
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");
    for (VaskButton *btn : std::vector<VaskButton *>{panel->GetStartButton(), panel->GetDeleteButton(),
                                                      panel->GetDuplicateButton(), panel->GetJumpButton(),
                                                      panel->GetFileButton(), panel->GetShadowsToggle(),
                                                      panel->GetCubicToggle()})
        EXPECT_TRUE(btn->GetEnabled()) << btn->GetId();
    EXPECT_TRUE(panel->GetFileNameEdit()->IsEditable());
    EXPECT_TRUE(panel->GetWidthEdit()->IsEditable());
    EXPECT_TRUE(panel->GetHeightEdit()->IsEditable());
}

TEST_F(ProcessPanelTest, AClickOnANameButtonSelectsItsRow)
{
    Add(VaskUplinkEntry::kStill, "first.png");
    Add(VaskUplinkEntry::kStill, "second.png");
    Add(VaskUplinkEntry::kStill, "third.png");
    panel->PostLoad();
    Pump();
    VaskTextRadioButton *first = Rows()[0].nameButton;
    // The simulator moves the real pointer, so the point has to be in screen coordinates. It is
    // taken after the pump, when the rows have been laid out.
    const wxPoint centre = first->ClientToScreen(wxPoint(first->GetSize().x / 2, first->GetSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    Pump();
    sim.MouseClick();
    // Simulated input comes back through the windowing system with a delay, so the test pumps up
    // to 20 times and stops as soon as the row changes. PostLoad had selected row 2, so reaching
    // row 0 can only come from the click.
    for (int i = 0; i < 20 && panel->GetSelectedRow() != 0; ++i)
        Pump(2);
    EXPECT_EQ(panel->GetSelectedRow(), 0);
    EXPECT_EQ(panel->GetSelectedId(), Rows()[0].id);
    // The pointer taken before the click is still used here: selecting a row switches the existing
    // buttons and does not rebuild them.
    EXPECT_TRUE(first->GetOn());
    EXPECT_EQ(OnButtons(), 1);
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "first.png");
}

TEST_F(ProcessPanelTest, ARenderedItemShowsItsMarkAndADisabledToggle)
{
    VaskUplinkEntry *done = Add(VaskUplinkEntry::kStill, "done.png");
    done->m_rendered = true;
    Add(VaskUplinkEntry::kStill, "next.png");
    panel->PostLoad();
    const auto rows = Rows();
    EXPECT_TRUE(rows[0].renderedMark->GetOn());
    EXPECT_FALSE(rows[0].queuedToggle->GetEnabled());
    EXPECT_FALSE(rows[1].renderedMark->GetOn());
    EXPECT_TRUE(rows[1].queuedToggle->GetEnabled());
    // The second item is selected after loading, so the status is its own and the rendered first
    // item does not affect it.
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");
    // Selects by id, as a press on the name button would. The item's queued flag was not cleared,
    // which shows that being rendered takes precedence in the status text.
    panel->ProcessBtnSelected(done->GetID());
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Rendered");
}

TEST_F(ProcessPanelTest, ACubePanoramaHasTheStillLookAndItsHiddenToggleOn)
{
    const VaskwxBitmapCache *still = nullptr, *movie = nullptr;
    // Both looks are fetched from the asset cache and compared by pointer below, so the test
    // depends on the panel getting the same cached object for the same file name.
    g_VaskAsset->LoadImagesCached("uplink_entrystill_states.sts", still);
    g_VaskAsset->LoadImagesCached("uplink_entrymov_states.sts", movie);
    Add(VaskUplinkEntry::kMovie, "movie.png");
    // Added last so that the cube panorama is the selected item and the fields below describe it.
    Add(VaskUplinkEntry::kCubePanorama, "cube.png");
    panel->PostLoad();
    const auto rows = Rows();
    EXPECT_EQ(rows[0].nameButton->GetImageCache(), movie);
    EXPECT_EQ(rows[1].nameButton->GetImageCache(), still);
    EXPECT_TRUE(panel->GetCubicToggle()->GetOn());
    EXPECT_FALSE(panel->GetCubicToggle()->IsVisible());
    for (VaskEdit *e : {panel->GetDurationEdit(), panel->GetFpsEdit(), panel->GetStartFrameEdit(),
                        panel->GetEndFrameEdit()})
    {
        EXPECT_FALSE(e->GetEnabled()) << e->GetId();
        EXPECT_FALSE(e->IsEditable()) << e->GetId();
    }
    // Empty texts, shown as their number formats show them.
    EXPECT_EQ(Text(panel->GetDurationEdit()), "0.00");
    EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "0");
    EXPECT_FALSE(panel->GetTotalFramesEdit()->GetEnabled());
}

TEST_F(ProcessPanelTest, AMovieShowsItsFieldsAndACommittedDurationResetsTheRange)
{
    VaskUplinkEntry *item = AddMovie(2.5, 30, 5, 60);
    panel->PostLoad();
    EXPECT_EQ(Text(panel->GetDurationEdit()), "2.50");
    EXPECT_EQ(Text(panel->GetFpsEdit()), "30");
    EXPECT_EQ(Text(panel->GetStartFrameEdit()), "5");
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "60");
    // The total comes from duration times rate, 2.5 x 30 = 75, and not from the range of 5 to 60.
    EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "75");
    EXPECT_FALSE(panel->GetCubicToggle()->GetEnabled());
    EXPECT_FALSE(panel->GetCubicToggle()->GetOn());
    for (VaskEdit *e : {panel->GetDurationEdit(), panel->GetFpsEdit(), panel->GetStartFrameEdit(),
                        panel->GetEndFrameEdit()})
    {
        EXPECT_TRUE(e->GetEnabled()) << e->GetId();
        EXPECT_TRUE(e->IsEditable()) << e->GetId();
    }

    // The same duration as before, and still the range is reset: any accepted duration sets the
    // start to 1 and the end to the new total, so the custom 5 to 60 becomes 1 to 75.
    Commit(panel->GetDurationEdit(), "2.5");
    EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 2.5);
    EXPECT_EQ(item->m_startFrame, 1);
    EXPECT_EQ(item->m_endFrame, 75);
    EXPECT_EQ(Text(panel->GetStartFrameEdit()), "1");
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "75");

    // Two commits in a row: 4 seconds at 30 give 120 frames, then the rate of 25 brings both total
    // and end down to 4 x 25 = 100.
    Commit(panel->GetDurationEdit(), "4");
    Commit(panel->GetFpsEdit(), "25");
    EXPECT_EQ(item->m_movie.m_frameRate, 25);
    EXPECT_EQ(item->m_endFrame, 100);
    EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "100");
}

TEST_F(ProcessPanelTest, FrameRatesAreKeptBetweenOneAndAThousand)
{
    VaskUplinkEntry *item = AddMovie(2.0, 30, 1, 60);
    panel->PostLoad();
    const struct
    {
        const char *typed;
        int stored;
    } cases[] = {{"0", 1}, {"-7", 1}, {"5000", 1000}, {"abc", 1}, {"24", 24}, {"99999999999", 1000}};
    for (const auto &c : cases)
    {
        Commit(panel->GetFpsEdit(), c.typed);
        EXPECT_EQ(item->m_movie.m_frameRate, c.stored) << c.typed;
        EXPECT_EQ(Text(panel->GetFpsEdit()), std::to_string(c.stored)) << c.typed;
        // With a duration of 2 seconds the end frame is twice the stored rate: "5000" is kept as
        // 1000 and gives 2000 frames.
        EXPECT_EQ(item->m_endFrame, c.stored * 2) << c.typed;
        EXPECT_EQ(Text(panel->GetTotalFramesEdit()), std::to_string(c.stored * 2)) << c.typed;
    }
}

TEST_F(ProcessPanelTest, ADurationThatIsNotPositiveAndFiniteIsRefused)
{
    VaskUplinkEntry *item = AddMovie(2.5, 30, 5, 60);
    panel->PostLoad();
    // A refused duration leaves no trace: the field returns to the stored 2.50, and the range
    // stays 5 to 60, unlike after an accepted one. The empty text is refused as well, although an
    // empty field otherwise displays as a number.
    for (const char *typed : {"nan", "-1", "0", ""})
    {
        Commit(panel->GetDurationEdit(), typed);
        EXPECT_EQ(Text(panel->GetDurationEdit()), "2.50") << typed;
        EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 2.5) << typed;
        EXPECT_EQ(item->m_startFrame, 5) << typed;
        EXPECT_EQ(item->m_endFrame, 60) << typed;
        EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "75") << typed;
    }
}

TEST_F(ProcessPanelTest, TheFrameRangeIsCorrectedAsItIsCommitted)
{
    VaskUplinkEntry *item = AddMovie(2.5, 30, 10, 60);
    panel->PostLoad();
    // The end is checked against the start the item holds, the start against the new end.
    const struct
    {
        int heldStart;
        const char *end, *start;
        int wantEnd, wantStart;
    } cases[] = {
        {10, "90", "10", 75, 10},  // past the total
        {10, "10", "10", 75, 10},  // not above the held start
        {10, "50", "0", 50, 1},    // start not positive
        {10, "50", "50", 50, 1},   // start not below the end
        {10, "50", "49", 50, 49},  // kept
        {10, "x", "y", 75, 1},     // no number reads as 0
        {1, "99999999999", "-99999999999", 75, 1},
    };
    for (const auto &c : cases)
    {
        // Set anew for each case, because the case before has overwritten it and the end is judged
        // against it. With a held start of 10 an end of "10" is too low and becomes the total of
        // 75; with a held start of 1 it would not be.
        item->m_startFrame = c.heldStart;
        // Both texts are put in without a loss of focus, so nothing is committed until the single
        // UpdateEditField call, which then judges the two together. For "50" and "50" the end is
        // kept first, and the start, no longer below it, falls back to 1.
        panel->GetEndFrameEdit()->SetText(c.end, false);
        panel->GetStartFrameEdit()->SetText(c.start, false);
        panel->UpdateEditField(Panel::kEndFrameEdit);
        EXPECT_EQ(item->m_endFrame, c.wantEnd) << c.end << " " << c.start;
        EXPECT_EQ(item->m_startFrame, c.wantStart) << c.end << " " << c.start;
        EXPECT_EQ(Text(panel->GetEndFrameEdit()), std::to_string(c.wantEnd));
        EXPECT_EQ(Text(panel->GetStartFrameEdit()), std::to_string(c.wantStart));
    }
}

TEST_F(ProcessPanelTest, APushButtonsPressCommitsTheRangeBeforeItsAction)
{
    VaskUplinkEntry *movie = AddMovie(2.5, 30, 10, 60);
    VaskUplinkEntry *still = Add(VaskUplinkEntry::kStill, "still.png");
    panel->PostLoad();
    // A still's empty fields read as 0: its end becomes its movie's total, its start 1.
    panel->GetPanelGroup()->ControlSelected(Panel::kDeleteButton, panel->GetDeleteButton());
    EXPECT_EQ(still->m_endFrame, 0);
    EXPECT_EQ(still->m_startFrame, 1);
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "0");
    EXPECT_EQ(Text(panel->GetStartFrameEdit()), "1");

    // Selecting the movie loads its fields again, so the start field holds 10 and only the end
    // needs to be typed.
    panel->ProcessBtnSelected(movie->GetID());
    panel->GetEndFrameEdit()->SetText("90", false);
    // ControlSelected is the press, ControlUnSelected the release. The typed 90 is already cut to
    // 75 on the press, so the button's action on release finds a corrected range.
    panel->GetPanelGroup()->ControlSelected(Panel::kStartButton, panel->GetStartButton());
    EXPECT_EQ(movie->m_endFrame, 75);
    EXPECT_EQ(movie->m_startFrame, 10);
    // Until their routes exist, the releases change nothing.
    panel->GetPanelGroup()->ControlUnSelected(Panel::kDeleteButton, panel->GetDeleteButton());
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ProcessPanelTest, AFieldWithTheFocusKeepsItsTypedText)
{
    VaskUplinkEntry *item = AddMovie(2.5, 30, 10, 60);
    panel->PostLoad();
    panel->GetEndFrameEdit()->SetText("90", false);
    Focus(panel->GetEndFrameEdit(), true);
    // The commit is started for another control while the end field has the focus. The item gets
    // the corrected 75 at once, but the field keeps 90 so that text is not changed under the
    // user's cursor.
    panel->UpdateEditField(Panel::kDeleteButton);
    EXPECT_EQ(item->m_endFrame, 75);
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "90");
    Focus(panel->GetStartFrameEdit(), true);
    Focus(panel->GetEndFrameEdit(), false);
}

TEST_F(ProcessPanelTest, OnlyTheSelectedRowsToggleChangesTheStatus)
{
    VaskUplinkEntry *a = Add(VaskUplinkEntry::kStill, "a.png");
    VaskUplinkEntry *b = Add(VaskUplinkEntry::kStill, "b.png");
    panel->PostLoad();
    const auto rows = Rows();
    StatusBtnControlGroup *group = panel->GetStatusGroup();

    // SetOn changes the toggle's state and the group call reports it, the two steps that together
    // stand in for a click. Item a is not the selected one, so the status must not move.
    rows[0].queuedToggle->SetOn(false);
    group->ControlUnSelected(a->GetID(), rows[0].queuedToggle);
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");

    // The second item is the selected one, so the same two steps now do reach the status field.
    rows[1].queuedToggle->SetOn(false);
    group->ControlUnSelected(b->GetID(), rows[1].queuedToggle);
    EXPECT_EQ(Text(panel->GetStatusEdit()), "UnQueued");
    rows[1].queuedToggle->SetOn(true);
    group->ControlSelected(b->GetID(), rows[1].queuedToggle);
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");
    // The item's own flag is the batch's business.
    EXPECT_TRUE(a->m_queued);
    // Even with the selected row's toggle switched off and on again, the panel is not expected to
    // write the flag; a toggle change shows only in the status text.
    EXPECT_TRUE(b->m_queued);
}

TEST_F(ProcessPanelTest, TheListShowsFourPointEightRowsAndScrolls)
{
    EXPECT_EQ(panel->GetRowHeight(), 30);
    // 4.8 rows of 30 pixels make 144. The partly visible fifth row tells the user that the list
    // goes on.
    EXPECT_EQ(panel->GetRowsWindow()->GetSize().y, 144);
    EXPECT_DOUBLE_EQ(panel->GetScrollBar()->GetSpan(), 144.0);
    const auto *still = Rows().empty() ? nullptr : Rows()[0].nameButton;
    (void)still;
    for (int i = 0; i < 7; ++i)
        Add(VaskUplinkEntry::kStill, "f" + std::to_string(i) + ".png");
    panel->PostLoad();
    // The range is the height of the rows together, 7 x 30 = 210, and the span is the visible 144.
    EXPECT_DOUBLE_EQ(panel->GetScrollBar()->GetRange(), 210.0);
    const int rowsWide = panel->GetRows()[0].queuedToggle->GetSize().x + panel->GetRows()[0].nameButton->GetSize().x +
                         panel->GetRows()[0].renderedMark->GetSize().x;
    // The rows window is exactly as wide as the three controls of a row side by side, with no gap
    // or margin.
    EXPECT_EQ(panel->GetRowsWindow()->GetSize().x, rowsWide);
    EXPECT_LE(42 + rowsWide, 345);

    // The scroll bar's value is a fraction from 0 to 1. Its end is range less span, 210 - 144 = 66
    // pixels, so the last row lies at 180 - 66 = 114 and its lower edge meets the window's at 144.
    panel->GetScrollBar()->SetValue(1.0);
    Pump();
    EXPECT_EQ(panel->GetScrollOffset(), 66);
    EXPECT_EQ(panel->GetRows()[0].nameButton->GetPosition().y, -66);
    EXPECT_EQ(panel->GetRows()[6].nameButton->GetPosition().y, 6 * 30 - 66);
    panel->GetScrollBar()->SetValue(0.0);
    Pump();
    EXPECT_EQ(panel->GetScrollOffset(), 0);
    EXPECT_EQ(panel->GetRows()[0].nameButton->GetPosition().y, 0);
}

TEST_F(ProcessPanelTest, ASecondPostLoadLeavesNoControlOfTheOldRows)
{
    for (int i = 0; i < 3; ++i)
        Add(VaskUplinkEntry::kStill, "f" + std::to_string(i) + ".png");
    panel->PostLoad();
    // Three controls for each of three rows: queued toggle, name button and rendered mark.
    EXPECT_EQ(panel->GetRowsWindow()->GetChildren().size(), 9u);
    // Frees the entries the panel's rows still point to, so PostLoad has to drop those rows
    // without reading their entries. The running id restarts too: the new item has id 1 again, the
    // same as the first old row.
    ClearQueue();
    Add(VaskUplinkEntry::kMovie, "m.png");
    panel->PostLoad();
    ASSERT_EQ(Rows().size(), 1u);
    // No events are pumped after PostLoad, so the nine old controls must be gone by the time it
    // returns, not merely be waiting for deletion.
    EXPECT_EQ(panel->GetRowsWindow()->GetChildren().size(), 3u);
    EXPECT_DOUBLE_EQ(panel->GetScrollBar()->GetRange(), 30.0);
    EXPECT_EQ(Text1(Rows()[0].nameButton), "1");
    EXPECT_EQ(panel->GetSelectedId(), Rows()[0].id);
    // The group's selection reaches only the new button.
    panel->GetButtonGroup()->SetOnAll(Rows()[0].nameButton, false, nullptr);
    EXPECT_EQ(OnButtons(), 1);
}

TEST_F(ProcessPanelTest, EnablePanelSwitchesTheEditingControlsOnly)
{
    // A movie, because its duration and rate fields are enabled once loaded; for a cube panorama
    // they would be disabled anyway, and the checks on them would show nothing.
    Add(VaskUplinkEntry::kMovie, "m.png");
    panel->PostLoad();
    panel->EnablePanel(false);
    for (VaskButton *b : std::vector<VaskButton *>{panel->GetStartButton(), panel->GetDeleteButton(),
                                                    panel->GetDuplicateButton(), panel->GetJumpButton(),
                                                    panel->GetFileButton(), panel->GetShadowsToggle(),
                                                    panel->GetCubicToggle(), panel->GetCloseButton(),
                                                    Rows()[0].nameButton})
        EXPECT_FALSE(b->GetEnabled()) << b->GetId();
    EXPECT_FALSE(panel->GetQualityList()->GetEnabled());
    EXPECT_FALSE(panel->GetDurationEdit()->GetEnabled());
    // The row's queued toggle and the status field are left alone, so an item can still be marked
    // while the rest of the panel is locked.
    EXPECT_TRUE(Rows()[0].queuedToggle->GetEnabled());
    EXPECT_TRUE(panel->GetStatusEdit()->GetEnabled());
    panel->EnablePanel(true);
    EXPECT_TRUE(panel->GetCloseButton()->GetEnabled());
    EXPECT_TRUE(Rows()[0].nameButton->GetEnabled());
    EXPECT_TRUE(panel->GetFpsEdit()->GetEnabled());
}

TEST_F(ProcessPanelTest, TheCloseButtonShowsTheDefaultPanel)
{
    EXPECT_EQ(container->GetCurrentPanel(), panel);
    EXPECT_TRUE(panel->IsVisible());
    // The panel closes on the release, so only that half of the click is sent.
    panel->GetPanelGroup()->ControlUnSelected(Panel::kCloseButton, panel->GetCloseButton());
    EXPECT_NE(container->GetCurrentPanel(), panel);
    EXPECT_EQ(container->GetCurrentPanel(), container->GetPanelWindow(MenuPanel::kDefaultPanelId));
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(ProcessPanelTest, ThePanelPaintsItsFrameOverItsBackground)
{
    EXPECT_EQ(panel->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(panel->GetSize(), EditFrameSize);
    EXPECT_EQ(panel->GetCloseButton()->GetPosition(), wxPoint(513, 3));
    wxBitmap bitmap(EditFrameSize.x, EditFrameSize.y, 24);
    {
        wxMemoryDC dc(bitmap);
        // Red occurs in neither expected colour, so a spot the panel fails to paint cannot pass
        // for its background or its frame.
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        panel->Draw(dc);
    }
    // The memory DC has to be gone before this, since the bitmap may not be read while it is still
    // selected into one; hence the inner block.
    const wxImage image = bitmap.ConvertToImage();
    auto pixel = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    const wxColour back = AssetColour("darkgrey");
    const wxColour line = AssetColour("uplink_frame_line");
    // Below the frame the background shows; the box round the list is drawn in the frame's colour.
    EXPECT_EQ(pixel(5, 250), back);
    EXPECT_EQ(pixel(5, 100), back);
    EXPECT_EQ(pixel(40, 100), line);
    EXPECT_EQ(pixel(200, 45), line);
}

TEST_F(ProcessPanelTest, NumbersReadTheSameUnderACommaDecimalLocale)
{
    VaskUplinkEntry *item = AddMovie(1.0, 30, 1, 30);
    panel->PostLoad();
    // Copied into a string because the text setlocale returns may be overwritten by the next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // In this locale the decimal sign is a comma, so a C conversion that follows the locale would
    // stop at the point and read "2.50" as 2, giving an end frame of 60 instead of 75. A failed
    // call changes nothing, so the skip needs no restoring.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    Commit(panel->GetDurationEdit(), "2.50");
    // Restored before the checks, so that later tests run under the old locale whatever their
    // outcome. The field's text was formatted while the comma locale was active and must still
    // have a point.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 2.5);
    EXPECT_EQ(item->m_endFrame, 75);
    EXPECT_EQ(Text(panel->GetDurationEdit()), "2.50");
}

} // namespace
