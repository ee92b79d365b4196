/*
 * Drives the render-queue panel through its methods, its control groups and synthetic focus, key
 * and mouse input, then compares the application's queue, the rows built from it and the fields of
 * the selected item. ProcessPanelTest fills the queue by hand and needs PostLoad to turn it into
 * rows, while ProcessItemsTest lets the panel create, copy, rename and delete items itself. The
 * queue, running id, format lists, HOME and globalCore belong to the whole process, so fixtures
 * reset them or scope objects restore them. Rows point at entries owned by the queue, which makes
 * the order of clearing and reloading matter.
 */
#include "ShellTestSupport.h"
#include "TypingSupport.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "BUILayout.h"
#include "Bitmap.h"
#include "Core.h"
#include "Electrician.h"
#include "FileChooser.h"
#include "GraphicsFunctions.h"
#include "ImageFileHandler.h"
#include "MenuPanel.h"
#include "Plugin.h"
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

std::string Text(VaskEdit *edit)
{
    std::string text;
    edit->GetText(text);
    return text;
}

std::string Text1(VaskTextRadioButton *button)
{
    std::string text;
    button->GetText(text);
    return text;
}

std::string Text2(VaskTextRadioButton *button)
{
    std::string text;
    button->GetText2(text);
    return text;
}

// Hands the event straight to the window's handlers, which have finished when the call returns.
// The real keyboard focus does not move, so the tests need no help from a window manager.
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
    // Setting the text leaves the item alone; the focus loss that follows makes the field report.
    // No focus gain has to be sent first.
    edit->SetText(text, false);
    Focus(edit, false);
}

wxColour AssetColour(const char *name)
{
    wxColour colour;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. An unknown name is reported and the test goes on.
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
        // The presets outlive a single test, as TearDown leaves them in place, so they are created
        // just once and not added a second time.
        if (wxGetApp().GetBuiltInPresets().empty())
            wxGetApp().CreateBuiltInPresets();
        ClearQueue();
        frame = new wxFrame(nullptr, wxID_ANY, "queue", wxPoint(0, 0), wxSize(EditFrameSize.x, EditFrameSize.y),
                            wxNO_BORDER);
        // The container is a child of the frame and brings the panel with it, so destroying the
        // frame in TearDown removes both.
        container = new MenuPanel(frame, wxPoint(0, 0), EditFrameSize, 0);
        panel = container->GetProcessPanel();
        ASSERT_NE(panel, nullptr);
        frame->Show();
        container->ShowProcessPanel(true);
        Pump();
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion, and the Pump that follows
        // lets it happen. The queue is cleared last because the panel's rows and thumbnail point
        // into its items until the panel is gone.
        frame->Destroy();
        Pump(2);
        ClearQueue();
    }
    static void ClearQueue()
    {
        for (VaskUplinkEntry *e : wxGetApp().GetQueueEntries())
            delete e;
        wxGetApp().GetQueueEntries().clear();
        // Restarting the running id at 1 makes names such as Untitled1.png predictable in each
        // test.
        wxGetApp().SetQueueID(1);
    }
    // An item of the queue with the next running id, made from preset 3.
    VaskUplinkEntry *Add(int type, const std::string &fileName)
    {
        VaskApp &app = wxGetApp();
        auto *item = new VaskUplinkEntry(*app.GetBuiltInPresets()[2]);
        // The item takes the current id and the counter then moves on, the same bookkeeping the
        // panel does when it creates an item.
        item->SetID(app.GetQueueID());
        app.SetQueueID(app.GetQueueID() + 1);
        item->m_type = type;
        item->m_fileName = fileName;
        item->m_outputPath = "/data/" + fileName;
        // From here the queue owns the item and ClearQueue deletes it. The panel knows nothing of
        // it until the test calls PostLoad.
        app.GetQueueEntries().push_back(item);
        return item;
    }
    VaskUplinkEntry *AddMovie(double seconds, int rate, int start, int end)
    {
        VaskUplinkEntry *item = Add(VaskUplinkEntry::kMovie, "walk.png");
        // The range is stored as given, even where it does not fit the total of seconds times
        // rate, so a test can start from a range the panel would correct.
        item->m_movie.m_frameRate = rate;
        item->m_movie.SetCurrentDuration(seconds);
        item->m_startFrame = start;
        item->m_endFrame = end;
        return item;
    }
    // Returns a snapshot. Its button pointers go stale once PostLoad replaces the rows, so tests
    // fetch it again after a reload.
    std::vector<Panel::VaskProcessEntry> Rows() const { return panel->GetRows(); }
    int OnButtons() const
    {
        int on = 0;
        // Counts the lit name buttons over all rows, so a result of 1 shows both that a row is
        // selected and that the row before it was switched off.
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
    // Both the id and the row index use -1 for no selection, since 0 is a valid row index.
    EXPECT_EQ(panel->GetSelectedId(), -1);
    EXPECT_EQ(panel->GetSelectedRow(), -1);
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "");
    // Integer fields show the formatted form of an empty text.
    EXPECT_EQ(Text(panel->GetWidthEdit()), "0");
    EXPECT_EQ(Text(panel->GetHeightEdit()), "0");
    EXPECT_EQ(Text(panel->GetStatusEdit()), "");
    EXPECT_EQ(Text(panel->GetFrameTimeEdit()), "--:--:--");
    EXPECT_EQ(panel->GetOutputFolder(), "");
    // With no item selected the list still rests on its first line, but it is disabled, so that
    // line can't be mistaken for a choice.
    EXPECT_EQ(panel->GetQualityList()->GetSelected(), 0);
    EXPECT_EQ(panel->GetThumbnail()->GetThumbNail(), nullptr);
    EXPECT_FALSE(panel->GetQualityList()->GetEnabled());
    // The vector's type is spelled out because the buttons are of different classes and a plain
    // braced list could not deduce their common base.
    for (VaskButton *b : std::vector<VaskButton *>{
             panel->GetStartButton(), panel->GetDeleteButton(), panel->GetDuplicateButton(), panel->GetJumpButton(),
             panel->GetFileButton(), panel->GetShadowsToggle(), panel->GetCubicToggle()})
        EXPECT_FALSE(b->GetEnabled()) << b->GetId();
    EXPECT_TRUE(panel->GetCloseButton()->GetEnabled());
    for (VaskEdit *e :
         {panel->GetFileNameEdit(), panel->GetWidthEdit(), panel->GetHeightEdit(), panel->GetDurationEdit(),
          panel->GetFpsEdit(), panel->GetStartFrameEdit(), panel->GetEndFrameEdit()})
        EXPECT_FALSE(e->IsEditable()) << e->GetId();
    // The quality list holds the built-in presets by name.
    const auto &presets = wxGetApp().GetBuiltInPresets();
    ASSERT_EQ(panel->GetQualityList()->GetCount(), static_cast<int>(presets.size()));
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ(panel->GetQualityList()->GetItemText(static_cast<int>(i)), presets[i]->name);
        // Each line of the list carries the preset's own pointer, so a preset must stay alive as
        // long as the list shows it.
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
    // Add made the item from the preset at index 2, and the id stored here belongs to index 4. The
    // list has to follow the stored id and not the item's origin.
    c->m_qualityPresetID = wxGetApp().GetBuiltInPresets()[4]->GetID();
    c->SetThumbnail(new wxImage(100, 100));
    panel->PostLoad();

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const VaskUplinkEntry *items[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(rows[i].id, items[i]->GetID());
        EXPECT_EQ(rows[i].queueIndex, i);
        EXPECT_EQ(rows[i].entry, items[i]);
        // The number on the button is the row's position plus one and is independent of the id.
        // The two agree here only because the ids start at 1.
        EXPECT_EQ(Text1(rows[i].nameButton), std::to_string(i + 1));
        EXPECT_EQ(Text2(rows[i].nameButton), items[i]->m_fileName);
        EXPECT_EQ(rows[i].nameButton->GetId(), items[i]->GetID());
        EXPECT_EQ(rows[i].queuedToggle->GetId(), items[i]->GetID());
        EXPECT_TRUE(rows[i].queuedToggle->GetOn());
        EXPECT_FALSE(rows[i].renderedMark->GetOn());
        EXPECT_EQ(rows[i].nameButton->GetParent(), panel->GetRowsWindow());
        // Rows are stacked without gaps: with a row height of 30 their tops lie at 0, 30 and 60.
        EXPECT_EQ(rows[i].nameButton->GetPosition().y, i * panel->GetRowHeight());
    }
    EXPECT_EQ(panel->GetSelectedRow(), 2);
    EXPECT_EQ(panel->GetSelectedId(), c->GetID());
    EXPECT_EQ(panel->GetCurrentEntry(), c);
    EXPECT_EQ(OnButtons(), 1);
    EXPECT_TRUE(rows[2].nameButton->GetOn());
    // The group names its selection by item id, which is 3 here, and not by row index, which is 2.
    EXPECT_EQ(static_cast<int>(panel->GetButtonGroup()->GetSelected()), c->GetID());

    EXPECT_EQ(Text(panel->GetFileNameEdit()), "third.png");
    EXPECT_EQ(Text(panel->GetWidthEdit()), "320");
    EXPECT_EQ(Text(panel->GetHeightEdit()), "200");
    // GetOutputFolder returns the whole output path with the file name, not just the directory.
    EXPECT_EQ(panel->GetOutputFolder(), "/data/third.png");
    EXPECT_TRUE(panel->GetShadowsToggle()->GetOn());
    EXPECT_EQ(panel->GetQualityList()->GetSelected(), 4);
    EXPECT_EQ(panel->GetThumbnail()->GetThumbNail(), c->GetThumbnail());
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");
    for (VaskButton *btn : std::vector<VaskButton *>{
             panel->GetStartButton(), panel->GetDeleteButton(), panel->GetDuplicateButton(), panel->GetJumpButton(),
             panel->GetFileButton(), panel->GetShadowsToggle(), panel->GetCubicToggle()})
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
    // PostLoad left the last row selected, so a click on the first one has to move the selection
    // for this test to pass.
    VaskTextRadioButton *first = Rows()[0].nameButton;
    // The simulator works in screen coordinates, so the button's centre is converted from its own.
    const wxPoint centre = first->ClientToScreen(wxPoint(first->GetSize().x / 2, first->GetSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    Pump();
    sim.MouseClick();
    // Simulated input arrives through the window system some time after the call. The loop waits
    // for it but gives up after 20 rounds, so a lost click fails the checks below instead of
    // hanging.
    for (int i = 0; i < 20 && panel->GetSelectedRow() != 0; ++i)
        Pump(2);
    EXPECT_EQ(panel->GetSelectedRow(), 0);
    EXPECT_EQ(panel->GetSelectedId(), Rows()[0].id);
    // The pointer taken before the click is still good, because selecting a row switches the
    // buttons and does not rebuild them.
    EXPECT_TRUE(first->GetOn());
    EXPECT_EQ(OnButtons(), 1);
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "first.png");
}

// With the focus in the file name box, selecting another row shows that
// row's name; a name typed for the row before is that row's, committed by
// Return or, without it, by the selection moving on.
TEST_F(ProcessPanelTest, SelectingAnotherRowShowsItsNameAndKeepsATypedNameForItsRow)
{
    VaskUplinkEntry *first = Add(VaskUplinkEntry::kStill, "first.png");
    VaskUplinkEntry *second = Add(VaskUplinkEntry::kStill, "second.png");
    panel->PostLoad();
    VaskEdit *name = panel->GetFileNameEdit();
    // The box keeps the focus through both rounds. A selection must refresh it all the same,
    // whereas UpdateEditField leaves the text of a focused field alone.
    Focus(name, true);
    const struct
    {
        const char *typed;
        bool withReturn;
    } kCases[] = {{"coast-", true}, {"summit-", false}};
    for (const auto &c : kCases)
    {
        // Read anew in each round, as the name must be the same before and after the first row is
        // edited.
        const std::string secondName = second->m_fileName;
        panel->ProcessBtnSelected(first->GetID());
        ASSERT_EQ(panel->GetCurrentEntry(), first) << c.typed;
        EXPECT_EQ(Text(name), first->m_fileName) << c.typed;
        TypeText(name, c.typed);
        if (c.withReturn)
            PressKey(name, WXK_RETURN, WXK_RETURN);
        // The expected name is read back from the box and not put together here, so the test does
        // not depend on where the caret stood while typing.
        const std::string shown = Text(name);
        // Without Return, the typed name is still only in the box at this point. It has to be
        // written to the first item before the current entry changes, or the second item would
        // receive it.
        panel->ProcessBtnSelected(second->GetID());
        EXPECT_EQ(first->m_fileName, shown) << c.typed << ": the typed name is not the first row's";
        EXPECT_EQ(second->m_fileName, secondName) << c.typed << ": the second row took the name";
        EXPECT_EQ(Text(name), secondName) << c.typed << ": the box shows another row's name";
        // Return now, with nothing typed, leaves the second row's name.
        PressKey(name, WXK_RETURN, WXK_RETURN);
        EXPECT_EQ(second->m_fileName, secondName) << c.typed;
        EXPECT_EQ(first->m_fileName, shown) << c.typed;
    }
    Focus(name, false);
}

TEST_F(ProcessPanelTest, ARenderedItemShowsItsMarkAndADisabledToggle)
{
    VaskUplinkEntry *done = Add(VaskUplinkEntry::kStill, "done.png");
    // Set before PostLoad, which reads the flag while it builds the row.
    done->m_rendered = true;
    Add(VaskUplinkEntry::kStill, "next.png");
    panel->PostLoad();
    const auto rows = Rows();
    EXPECT_TRUE(rows[0].renderedMark->GetOn());
    EXPECT_FALSE(rows[0].queuedToggle->GetEnabled());
    EXPECT_FALSE(rows[1].renderedMark->GetOn());
    EXPECT_TRUE(rows[1].queuedToggle->GetEnabled());
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");
    // Selecting the finished row changes the status text too, as the status describes the selected
    // item and not the queue as a whole.
    panel->ProcessBtnSelected(done->GetID());
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Rendered");
}

TEST_F(ProcessPanelTest, ACubePanoramaHasTheStillLookAndItsHiddenToggleOn)
{
    const VaskwxBitmapCache *still = nullptr, *movie = nullptr;
    g_VaskAsset->LoadImagesCached("uplink_entrystill_states.sts", still);
    g_VaskAsset->LoadImagesCached("uplink_entrymov_states.sts", movie);
    Add(VaskUplinkEntry::kMovie, "movie.png");
    Add(VaskUplinkEntry::kCubePanorama, "cube.png");
    panel->PostLoad();
    const auto rows = Rows();
    // The caches are compared by address: two loads of the same states file give the same shared
    // cache, so equal pointers mean an equal look.
    EXPECT_EQ(rows[0].nameButton->GetImageCache(), movie);
    EXPECT_EQ(rows[1].nameButton->GetImageCache(), still);
    // The last row, the cube panorama, is the selected one. Its toggle carries the type even
    // though it can't be seen.
    EXPECT_TRUE(panel->GetCubicToggle()->GetOn());
    EXPECT_FALSE(panel->GetCubicToggle()->IsVisible());
    for (VaskEdit *e :
         {panel->GetDurationEdit(), panel->GetFpsEdit(), panel->GetStartFrameEdit(), panel->GetEndFrameEdit()})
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
    // Loading shows the stored range as it is. The total is 2.5 * 30 = 75, yet 5 to 60 stays until
    // something is committed.
    EXPECT_EQ(Text(panel->GetDurationEdit()), "2.50");
    EXPECT_EQ(Text(panel->GetFpsEdit()), "30");
    EXPECT_EQ(Text(panel->GetStartFrameEdit()), "5");
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "60");
    EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "75");
    EXPECT_FALSE(panel->GetCubicToggle()->GetEnabled());
    EXPECT_FALSE(panel->GetCubicToggle()->GetOn());
    for (VaskEdit *e :
         {panel->GetDurationEdit(), panel->GetFpsEdit(), panel->GetStartFrameEdit(), panel->GetEndFrameEdit()})
    {
        EXPECT_TRUE(e->GetEnabled()) << e->GetId();
        EXPECT_TRUE(e->IsEditable()) << e->GetId();
    }

    // The same duration as before still counts as a commit, so the range goes back to the whole
    // movie, 1 to 75.
    Commit(panel->GetDurationEdit(), "2.5");
    EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 2.5);
    EXPECT_EQ(item->m_startFrame, 1);
    EXPECT_EQ(item->m_endFrame, 75);
    EXPECT_EQ(Text(panel->GetStartFrameEdit()), "1");
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "75");

    // Four seconds at the old rate of 30 make 120 frames. The rate of 25 committed next brings the
    // end down to 4 * 25 = 100.
    Commit(panel->GetDurationEdit(), "4");
    Commit(panel->GetFpsEdit(), "25");
    EXPECT_EQ(item->m_movie.m_frameRate, 25);
    EXPECT_EQ(item->m_endFrame, 100);
    EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "100");
}

TEST_F(ProcessPanelTest, FrameRatesAreKeptBetweenOneAndAThousand)
{
    // With two seconds the end frame is twice the stored rate, so 5000 is first cut to 1000 and
    // then gives 2000 frames.
    VaskUplinkEntry *item = AddMovie(2.0, 30, 1, 60);
    panel->PostLoad();
    const struct
    {
        const char *typed;
        int stored;
    } cases[] = {{"0", 1}, {"-7", 1}, {"5000", 1000}, {"abc", 1}, {"24", 24}, {"99999999999", 1000}};
    for (const auto &c : cases)
    {
        // The cases run on one item, each starting from the result of the one before. Text that is
        // no number reads as 0 and becomes 1, and a number too large for an int stops at 1000
        // instead of wrapping round.
        Commit(panel->GetFpsEdit(), c.typed);
        EXPECT_EQ(item->m_movie.m_frameRate, c.stored) << c.typed;
        EXPECT_EQ(Text(panel->GetFpsEdit()), std::to_string(c.stored)) << c.typed;
        EXPECT_EQ(item->m_endFrame, c.stored * 2) << c.typed;
        EXPECT_EQ(Text(panel->GetTotalFramesEdit()), std::to_string(c.stored * 2)) << c.typed;
    }
}

TEST_F(ProcessPanelTest, ADurationThatIsNotPositiveAndFiniteIsRefused)
{
    VaskUplinkEntry *item = AddMovie(2.5, 30, 5, 60);
    panel->PostLoad();
    for (const char *typed : {"nan", "-1", "0", ""})
    {
        // A refused text is replaced by the held duration and the range stays at 5 to 60. An
        // accepted commit of 2.5 would have reset it to 1 to 75, so the check tells a refusal from
        // a silent recommit.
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
        {10, "90", "10", 75, 10}, // past the total
        {10, "10", "10", 75, 10}, // not above the held start
        {10, "50", "0", 50, 1},   // start not positive
        {10, "50", "50", 50, 1},  // start not below the end
        {10, "50", "49", 50, 49}, // kept
        {10, "x", "y", 75, 1},    // no number reads as 0
        {1, "99999999999", "-99999999999", 75, 1},
    };
    for (const auto &c : cases)
    {
        // Written straight into the item because the case before may have changed it, and the end
        // is judged against this value. With a held start of 10, an end of 10 is not above it and
        // becomes the total of 75.
        item->m_startFrame = c.heldStart;
        panel->GetEndFrameEdit()->SetText(c.end, false);
        panel->GetStartFrameEdit()->SetText(c.start, false);
        // One call corrects both fields, so both texts are set first. For 50 and 50 the end stays,
        // since it is above the held 10, and then the start is not below the new end and falls
        // back to 1.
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
    // The still was added last and is therefore the selected item that took the commit. Its movie
    // has no frames, so its total is 0.
    EXPECT_EQ(still->m_endFrame, 0);
    EXPECT_EQ(still->m_startFrame, 1);
    EXPECT_EQ(Text(panel->GetEndFrameEdit()), "0");
    EXPECT_EQ(Text(panel->GetStartFrameEdit()), "1");

    // The selection has to move back to the movie first, as the fields and the commit belong to
    // the current entry.
    panel->ProcessBtnSelected(movie->GetID());
    panel->GetEndFrameEdit()->SetText("90", false);
    // ControlSelected stands for the press and ControlUnSelected for the release. The press alone
    // turns 90 into the total of 75 and leaves the start at 10.
    panel->GetPanelGroup()->ControlSelected(Panel::kStartButton, panel->GetStartButton());
    EXPECT_EQ(movie->m_endFrame, 75);
    EXPECT_EQ(movie->m_startFrame, 10);
    // The release then deletes the item the range was committed into.
    panel->GetPanelGroup()->ControlUnSelected(Panel::kDeleteButton, panel->GetDeleteButton());
    // The movie pointer is dead after the delete, so the outcome is checked through the one row
    // that is left.
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].entry, still);
}

TEST_F(ProcessPanelTest, AFieldWithTheFocusKeepsItsTypedText)
{
    VaskUplinkEntry *item = AddMovie(2.5, 30, 10, 60);
    panel->PostLoad();
    panel->GetEndFrameEdit()->SetText("90", false);
    Focus(panel->GetEndFrameEdit(), true);
    // The id of a button is passed, not that of the field, and the range is still committed: 90
    // lies past the total, so the item gets 75.
    panel->UpdateEditField(Panel::kDeleteButton);
    EXPECT_EQ(item->m_endFrame, 75);
    // The item and the box differ on purpose while the field has the focus, so that a correction
    // does not overwrite what the user is still typing.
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

    // SetOn changes the toggle but tells no one, so the group has to be called by hand to report
    // the change.
    rows[0].queuedToggle->SetOn(false);
    // The second row is selected, so a change of the first row's toggle must not reach the status
    // text.
    group->ControlUnSelected(a->GetID(), rows[0].queuedToggle);
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");

    rows[1].queuedToggle->SetOn(false);
    group->ControlUnSelected(b->GetID(), rows[1].queuedToggle);
    EXPECT_EQ(Text(panel->GetStatusEdit()), "UnQueued");
    rows[1].queuedToggle->SetOn(true);
    group->ControlSelected(b->GetID(), rows[1].queuedToggle);
    EXPECT_EQ(Text(panel->GetStatusEdit()), "Queued");
    // The item's own flag is the batch's business.
    EXPECT_TRUE(a->m_queued);
    EXPECT_TRUE(b->m_queued);
}

TEST_F(ProcessPanelTest, TheListShowsFourPointEightRowsAndScrolls)
{
    EXPECT_EQ(panel->GetRowHeight(), 30);
    // The window shows 4.8 rows of 30 pixels, which is 144. The cut-off fifth row hints that the
    // list goes on.
    EXPECT_EQ(panel->GetRowsWindow()->GetSize().y, 144);
    EXPECT_DOUBLE_EQ(panel->GetScrollBar()->GetSpan(), 144.0);
    const auto *still = Rows().empty() ? nullptr : Rows()[0].nameButton;
    (void)still;
    for (int i = 0; i < 7; ++i)
        Add(VaskUplinkEntry::kStill, "f" + std::to_string(i) + ".png");
    panel->PostLoad();
    // The range is the height of all the rows, 7 * 30 = 210, while the span stays at the window's
    // 144.
    EXPECT_DOUBLE_EQ(panel->GetScrollBar()->GetRange(), 210.0);
    const int rowsWide = panel->GetRows()[0].queuedToggle->GetSize().x + panel->GetRows()[0].nameButton->GetSize().x +
                         panel->GetRows()[0].renderedMark->GetSize().x;
    // The window is exactly as wide as a row's three controls side by side, so none of them is
    // clipped.
    EXPECT_EQ(panel->GetRowsWindow()->GetSize().x, rowsWide);
    EXPECT_LE(42 + rowsWide, 345);

    panel->GetScrollBar()->SetValue(1.0);
    Pump();
    // The bar's value runs from 0 to 1 over the hidden part of the list: at 1.0 the offset is 210
    // - 144 = 66.
    EXPECT_EQ(panel->GetScrollOffset(), 66);
    EXPECT_EQ(panel->GetRows()[0].nameButton->GetPosition().y, -66);
    // Scrolling moves the controls themselves. The last row goes from 180 to 114, and its lower
    // edge at 144 meets the bottom of the window.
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
    // Three rows with three controls each: the queued toggle, the name button and the rendered
    // mark.
    EXPECT_EQ(panel->GetRowsWindow()->GetChildren().size(), 9u);
    // This deletes the items while the old rows still point at them, so PostLoad has to drop those
    // rows without reading their entries. It also restarts the ids, so the new item shares id 1
    // with the old first row and a leftover button would answer to it.
    ClearQueue();
    Add(VaskUplinkEntry::kMovie, "m.png");
    panel->PostLoad();
    ASSERT_EQ(Rows().size(), 1u);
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
    Add(VaskUplinkEntry::kMovie, "m.png");
    panel->PostLoad();
    // The close and name buttons are switched off as well, so the user can neither leave the panel
    // nor change the selection while it is disabled.
    panel->EnablePanel(false);
    for (VaskButton *b :
         std::vector<VaskButton *>{panel->GetStartButton(), panel->GetDeleteButton(), panel->GetDuplicateButton(),
                                   panel->GetJumpButton(), panel->GetFileButton(), panel->GetShadowsToggle(),
                                   panel->GetCubicToggle(), panel->GetCloseButton(), Rows()[0].nameButton})
        EXPECT_FALSE(b->GetEnabled()) << b->GetId();
    EXPECT_FALSE(panel->GetQualityList()->GetEnabled());
    EXPECT_FALSE(panel->GetDurationEdit()->GetEnabled());
    // The queued toggles and the status field are left alone, so they stay live while editing is
    // blocked.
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
    // Only the release is sent, which shows that closing does not depend on a press having come
    // first.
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
        // The memory DC lives in its own block because it must let go of the bitmap before the
        // bitmap is converted to an image.
        wxMemoryDC dc(bitmap);
        // Red is neither of the two expected colours, so a spot the panel fails to paint shows up
        // as a wrong pixel.
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        panel->Draw(dc);
    }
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
    // Copied into a string because setlocale returns a pointer to storage that the next call may
    // overwrite.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call leaves the locale as it was, so the test can be skipped here with nothing to
    // restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    // A parser that followed the locale would stop at the point and read 2, giving 60 frames
    // instead of 75.
    Commit(panel->GetDurationEdit(), "2.50");
    // The locale is process-wide, so it is put back as soon as the commit is done.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 2.5);
    EXPECT_EQ(item->m_endFrame, 75);
    EXPECT_EQ(Text(panel->GetDurationEdit()), "2.50");
}

// ---- the item operations ---------------------------------------------------------

// A handler that claims to be the movie handler, so the application's
// movie-handler flag is set when the format lists are built over it.
class FakeMovieHandler : public ImageFileHandler
{
public:
    std::vector<std::string> GetExtensions() override { return {"mov"}; }
    std::vector<std::string> GetDisplayNames() override { return {"Movie"}; }
    int CanWriteStill() override { return 0; }
    int CanWriteMovie() override { return 1; }
    // Of the abilities the handler is asked for, it claims only movies and the availability that
    // IsQTAvailable reports. The still formats must come from elsewhere.
    int CanWriteQTVR() override { return 0; }
    int IsQTAvailable() override { return 1; }
    // Both write methods do nothing, as the tests ask for names and formats and do not render.
    int WriteImage(Bitmap *) override { return 0; }
    int WriteFrame(Bitmap *, int) override { return 0; }
    uint32_t UniqueID() override { return 0xA0010; }
    std::string ClassName() override { return "FakeMovieHandler"; }
};

class FakeMovieFactory : public Plugin
{
public:
    // The same id as the handler's own UniqueID, so factory and product agree on who they are.
    uint32_t UniqueID() override { return 0xA0010; }
    OTYPE Type() override { return OTYPE_IMAGEFILEHANDLER; }
    Plugged *Create() override { return new FakeMovieHandler; }
    std::string Description() override { return "fake movie handler"; }
};

// The format lists (and the movie-handler flag) built over a core with or
// without the movie handler, for a scope.
class ScopedMovieHandler
{
public:
    explicit ScopedMovieHandler(bool present)
    {
        // The factory has to be registered before Build, because the lists are made from what the
        // core holds at that moment.
        if (present)
            core_.GetElectrician().Register(new FakeMovieFactory);
        Build(core_);
    }
    // Rebuilds the lists over the application's own core. The destructor's body runs before core_
    // is destroyed, so the lists are renewed while the temporary core still exists.
    ~ScopedMovieHandler() { Build(*globalCore); }

private:
    // CreateImageExtension takes no core and works on globalCore, so the pointer is swapped for
    // the length of the call and put back straight after.
    static void Build(Core &core)
    {
        Core *saved = globalCore;
        globalCore = &core;
        wxGetApp().CreateImageExtension();
        globalCore = saved;
    }
    // A core of its own, so registering the fake factory leaves the application's core unchanged.
    Core core_;
};

class ScopedHome
{
public:
    // A null argument removes the variable, while an empty string sets it to nothing. The two are
    // different states and the tests use both.
    explicit ScopedHome(const char *home)
    {
        // The old value is copied because the pointer from getenv may no longer be valid once
        // setenv has run.
        const char *old = std::getenv("HOME");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
    }
    // had_ tells a variable that was missing from one that was empty, so each comes back as it
    // was. Nested scopes unwind in reverse order and so restore correctly.
    ~ScopedHome()
    {
        if (had_)
            setenv("HOME", old_.c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    bool had_ = false;
    std::string old_;
};

// Adds checks for the operations that change the queue, on top of the panel and the empty queue
// the base fixture sets up.
class ProcessItemsTest : public ProcessPanelTest
{
protected:
    void SetUp() override
    {
        ProcessPanelTest::SetUp();
        // Cleared after the base set-up, so a 1 found later comes from the operation under test.
        globalCore->modified = 0;
    }
    // at() throws for a missing item, which fails the test cleanly where operator[] would read
    // past the end.
    VaskUplinkEntry *Item(size_t i) const { return wxGetApp().GetQueueEntries().at(i); }
    size_t QueueSize() const { return wxGetApp().GetQueueEntries().size(); }
    // Rows and queue in step: row i shows item i under its number.
    void ExpectRowsInStep() const
    {
        const auto &queue = wxGetApp().GetQueueEntries();
        const auto rows = panel->GetRows();
        // The loop uses one index for both lists, so their sizes must match first. A failure
        // leaves only this helper and the calling test goes on.
        ASSERT_EQ(rows.size(), queue.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ(rows[i].entry, queue[i]) << i;
            EXPECT_EQ(rows[i].id, queue[i]->GetID()) << i;
            EXPECT_EQ(rows[i].queueIndex, static_cast<int>(i));
            EXPECT_EQ(Text1(rows[i].nameButton), std::to_string(i + 1));
            EXPECT_EQ(Text2(rows[i].nameButton), queue[i]->m_fileName);
            EXPECT_EQ(rows[i].nameButton->GetPosition().y, static_cast<int>(i) * panel->GetRowHeight());
            EXPECT_EQ(rows[i].queuedToggle->GetPosition().y, static_cast<int>(i) * panel->GetRowHeight());
        }
        EXPECT_DOUBLE_EQ(panel->GetScrollBar()->GetRange(), rows.size() * 30.0);
    }
    // A member and not a local, so HOME is set before SetUp runs and restored only after TearDown.
    // Default paths therefore start with /home/ann unless a test overrides it.
    ScopedHome home{"/home/ann"};
};

TEST_F(ProcessItemsTest, AStillIsNamedByTheRunningIdInHome)
{
    // Fixes the format lists to a core without the movie handler, whatever handlers the
    // application's own core has.
    ScopedMovieHandler none(false);
    panel->PostLoad();
    ASSERT_TRUE(panel->CreateProcessEntry(VaskUplinkEntry::kStill));
    ASSERT_EQ(QueueSize(), 1u);
    VaskUplinkEntry *item = Item(0);
    // A new item starts from the first preset and takes its id and size from there.
    const VaskRenderEntry *preset = wxGetApp().GetBuiltInPresets().front();
    EXPECT_EQ(item->GetID(), 1);
    EXPECT_EQ(wxGetApp().GetQueueID(), 2);
    EXPECT_EQ(item->m_type, VaskUplinkEntry::kStill);
    EXPECT_EQ(item->m_fileName, "Untitled1.png");
    EXPECT_EQ(item->m_outputPath, "/home/ann/Untitled1.png");
    EXPECT_FALSE(item->m_bPathFromFile);
    EXPECT_TRUE(item->m_queued);
    EXPECT_FALSE(item->m_rendered);
    EXPECT_EQ(item->m_qualityPresetID, preset->GetID());
    EXPECT_EQ(item->GetWidth(), preset->GetWidth());
    EXPECT_EQ(item->GetHeight(), preset->GetHeight());
    ASSERT_NE(item->GetThumbnail(), nullptr);
    EXPECT_EQ(item->GetThumbnail()->GetWidth(), 100);
    EXPECT_EQ(item->GetThumbnail()->GetHeight(), 100);
    EXPECT_EQ(globalCore->modified, 1);
    ExpectRowsInStep();
    EXPECT_EQ(panel->GetSelectedId(), 1);
    EXPECT_TRUE(panel->GetRows()[0].nameButton->GetOn());
    EXPECT_TRUE(panel->GetRows()[0].queuedToggle->GetOn());
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "Untitled1.png");
    EXPECT_EQ(Text(panel->GetWidthEdit()), std::to_string(preset->GetWidth()));
    EXPECT_EQ(panel->GetThumbnail()->GetThumbNail(), item->GetThumbnail());
}

TEST_F(ProcessItemsTest, RowsAreRenumberedAfterADeleteAndIdsRunOn)
{
    ScopedMovieHandler none(false);
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    // Creating an item selects it, so the first one has to be selected again before it can be
    // deleted.
    panel->ProcessBtnSelected(Item(0)->GetID());
    // Both creations set the flag, so it is cleared to show that the delete sets it too.
    globalCore->modified = 0;
    ASSERT_TRUE(panel->DeleteProcessEntry());
    // The remaining item keeps id 2 and the name Untitled2.png although its row is now number 1.
    // The next item gets id 3, so a deleted item's number is not used again.
    EXPECT_EQ(globalCore->modified, 1);
    ASSERT_EQ(QueueSize(), 1u);
    EXPECT_EQ(Item(0)->m_fileName, "Untitled2.png");
    // The row that took the removed one's place is selected.
    EXPECT_EQ(panel->GetSelectedId(), 2);
    EXPECT_EQ(panel->GetSelectedRow(), 0);
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    EXPECT_EQ(Item(1)->m_fileName, "Untitled3.png");
    ExpectRowsInStep();
    EXPECT_EQ(OnButtons(), 1);
    EXPECT_TRUE(panel->GetRows()[1].nameButton->GetOn());
}

TEST_F(ProcessItemsTest, DeletingTheLastRowSelectsTheNewLastAndTheOnlyRowNone)
{
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    ASSERT_EQ(panel->GetSelectedRow(), 1);
    // There is no row after the deleted one to take its place, so the selection falls back from
    // row 1 to row 0.
    ASSERT_TRUE(panel->DeleteProcessEntry());
    EXPECT_EQ(panel->GetSelectedRow(), 0);
    EXPECT_EQ(panel->GetSelectedId(), Item(0)->GetID());
    EXPECT_TRUE(panel->GetRows()[0].nameButton->GetOn());
    ASSERT_TRUE(panel->DeleteProcessEntry());
    EXPECT_EQ(QueueSize(), 0u);
    EXPECT_TRUE(panel->GetRows().empty());
    EXPECT_EQ(panel->GetSelectedRow(), -1);
    EXPECT_EQ(panel->GetSelectedId(), -1);
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "");
    EXPECT_FALSE(panel->GetDeleteButton()->GetEnabled());
    EXPECT_EQ(panel->GetRowsWindow()->GetChildren().size(), 0u);
    globalCore->modified = 0;
    // With nothing selected the delete answers false and leaves the modified flag alone, so a
    // document is not marked as changed for nothing.
    EXPECT_FALSE(panel->DeleteProcessEntry());
    EXPECT_EQ(globalCore->modified, 0);
}

TEST_F(ProcessItemsTest, ADuplicateOfARenderedItemIsAFreshQueuedCopy)
{
    ScopedMovieHandler none(false);
    // The source differs from a fresh item in type, flags, size, shadows, range and extension, so
    // each check below can tell a copied value from a new one.
    VaskUplinkEntry *shot = Add(VaskUplinkEntry::kCubePanorama, "shot.tga");
    shot->m_outputPath = "/data/shot.tga";
    shot->m_rendered = true;
    shot->m_queued = false;
    shot->m_bPathFromFile = true;
    shot->SetWidth(640);
    shot->SetHeight(320);
    shot->SetShadows(1);
    shot->m_startFrame = 4;
    shot->m_endFrame = 9;
    panel->PostLoad();
    panel->DuplicateProcessEntry();
    ASSERT_EQ(QueueSize(), 2u);
    VaskUplinkEntry *copy = Item(1);
    EXPECT_EQ(copy->GetID(), 2);
    // The name is made anew from the copy's id 2. Its extension follows the format lists and not
    // the source's .tga, and without the movie handler a panorama is a .png too.
    EXPECT_EQ(copy->m_fileName, "Untitled2.png");
    EXPECT_EQ(copy->m_outputPath, "/home/ann/Untitled2.png");
    EXPECT_FALSE(copy->m_bPathFromFile);
    EXPECT_TRUE(copy->m_queued);
    EXPECT_FALSE(copy->m_rendered);
    // What describes the picture is carried over: type, size, shadows and frame range. What
    // describes the state of the job starts afresh.
    EXPECT_EQ(copy->m_type, VaskUplinkEntry::kCubePanorama);
    EXPECT_EQ(copy->GetWidth(), 640);
    EXPECT_EQ(copy->GetHeight(), 320);
    EXPECT_EQ(copy->GetShadows(), 1);
    EXPECT_EQ(copy->m_startFrame, 4);
    EXPECT_EQ(copy->m_endFrame, 9);
    EXPECT_EQ(globalCore->modified, 1);
    ExpectRowsInStep();
    EXPECT_EQ(panel->GetSelectedId(), 2);
    EXPECT_TRUE(panel->GetRows()[1].queuedToggle->GetOn());
    EXPECT_FALSE(panel->GetRows()[1].renderedMark->GetOn());
    EXPECT_EQ(panel->GetRows()[1].nameButton->GetImageCache(), panel->GetRows()[0].nameButton->GetImageCache());
    // Nothing selected: nothing copied.
    ClearQueue();
    // The reload drops the selection that still belonged to the deleted items, so the next call
    // finds no current entry.
    panel->PostLoad();
    panel->DuplicateProcessEntry();
    EXPECT_EQ(QueueSize(), 0u);
}

TEST_F(ProcessItemsTest, AMovieItemTakesTheMoviesFrameRange)
{
    SimpleAnimation &movie = wxGetApp().GetAnimation();
    const SimpleAnimation saved = movie;
    movie.m_frameRate = 30;
    // 12.5 seconds at 30 frames a second give the end frame of 375 expected below.
    movie.SetCurrentDuration(12.5);
    {
        // The handler's absence matters only while the name is chosen, so the scope closes after
        // the creation. It is why this movie is called Untitled1.png.
        ScopedMovieHandler none(false);
        panel->PostLoad();
        ASSERT_TRUE(panel->CreateProcessEntry(VaskUplinkEntry::kMovie));
    }
    movie = saved;
    VaskUplinkEntry *item = Item(0);
    EXPECT_EQ(item->m_type, VaskUplinkEntry::kMovie);
    EXPECT_EQ(item->m_startFrame, 1);
    EXPECT_EQ(item->m_endFrame, 375);
    EXPECT_EQ(item->m_fileName, "Untitled1.png");
    // Read after the application's movie was restored, so the item must hold its own copy of the
    // duration and rate.
    EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 12.5);
    EXPECT_EQ(item->m_movie.m_frameRate, 30);
    EXPECT_EQ(Text(panel->GetTotalFramesEdit()), "375");
    const VaskwxBitmapCache *movieSkin = nullptr;
    g_VaskAsset->LoadImagesCached("uplink_entrymov_states.sts", movieSkin);
    EXPECT_EQ(panel->GetRows()[0].nameButton->GetImageCache(), movieSkin);
}

TEST_F(ProcessItemsTest, WithTheMovieHandlerMoviesAndPanoramasAreMovFiles)
{
    ScopedMovieHandler movies(true);
    ASSERT_TRUE(wxGetApp().IsQTSupported());
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kMovie);
    EXPECT_EQ(Item(0)->m_fileName, "Untitled1.mov");
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    VaskUplinkEntry *still = Item(1);
    EXPECT_EQ(still->m_fileName, "Untitled2.png");
    // SetOn only changes the toggle; the group call after it makes the panel act on the new state.
    panel->GetCubicToggle()->SetOn(true);
    panel->GetPanelGroup()->ControlSelected(Panel::kCubicToggle, panel->GetCubicToggle());
    EXPECT_EQ(still->m_type, VaskUplinkEntry::kCubePanorama);
    EXPECT_EQ(still->m_fileName, "Untitled2.mov");
    // The name, the output path, the edit field and the row's button all have to follow the type
    // switch, as each holds the name separately.
    EXPECT_EQ(still->m_outputPath, "/home/ann/Untitled2.mov");
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "Untitled2.mov");
    EXPECT_EQ(Text2(panel->GetRows()[1].nameButton), "Untitled2.mov");
    panel->GetCubicToggle()->SetOn(false);
    panel->GetPanelGroup()->ControlUnSelected(Panel::kCubicToggle, panel->GetCubicToggle());
    EXPECT_EQ(still->m_type, VaskUplinkEntry::kStill);
    EXPECT_EQ(still->m_fileName, "Untitled2.png");
    // A name without '.' gains the extension, and a '.' in a folder's name
    // is not the file's: the output stays in its folder.
    still->m_fileName = "noext";
    still->m_outputPath = "/home/ann/shots.v2/noext";
    // The switch back to a still left the toggle off. UpdateStillEntryType reads the type from the
    // toggle, so it is set first and the group can be left out.
    panel->GetCubicToggle()->SetOn(true);
    panel->UpdateStillEntryType();
    EXPECT_EQ(still->m_fileName, "noext.mov");
    EXPECT_EQ(still->m_outputPath, "/home/ann/shots.v2/noext.mov");
}

TEST_F(ProcessItemsTest, WithoutTheMovieHandlerTheTypeSwitchKeepsTheNames)
{
    ScopedMovieHandler none(false);
    ASSERT_FALSE(wxGetApp().IsQTSupported());
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    panel->GetCubicToggle()->SetOn(true);
    panel->UpdateStillEntryType();
    EXPECT_EQ(Item(0)->m_type, VaskUplinkEntry::kCubePanorama);
    // The type changes to a panorama, but its extension without the handler is .png as well, so no
    // name has to change.
    EXPECT_EQ(Item(0)->m_fileName, "Untitled1.png");
    EXPECT_EQ(Item(0)->m_outputPath, "/home/ann/Untitled1.png");
}

TEST_F(ProcessItemsTest, SizesBelowOneBecomeOneAndHugeOnesStopAtTheIntRange)
{
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    VaskUplinkEntry *item = Item(0);
    const struct
    {
        // Leading digits count and the rest is ignored, so 12px gives 12. Text with no digits
        // reads as 0 and becomes 1, and a number beyond the int range stops at INT_MAX.
        const char *typed;
        int stored;
    } cases[] = {{"0", 1}, {"-5", 1}, {"abc", 1}, {"4000", 4000}, {"99999999999", INT_MAX}, {"12px", 12}};
    for (const auto &c : cases)
    {
        Commit(panel->GetWidthEdit(), c.typed);
        EXPECT_EQ(item->GetWidth(), c.stored) << c.typed;
        // The field shows the stored value after the commit, not the text that was typed.
        EXPECT_EQ(Text(panel->GetWidthEdit()), std::to_string(c.stored)) << c.typed;
        Commit(panel->GetHeightEdit(), c.typed);
        EXPECT_EQ(item->GetHeight(), c.stored) << c.typed;
    }
}

TEST_F(ProcessItemsTest, AQualityChoiceTakesThePresetAndKeepsTheTypedSizeAndTheShadows)
{
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    VaskUplinkEntry *item = Item(0);
    // Both sizes are typed but not committed. The choice of a preset has to take them over first,
    // so 0 becomes 1 and 300 stays, instead of the preset's own size.
    panel->GetWidthEdit()->SetText("0", false);
    panel->GetHeightEdit()->SetText("300", false);
    const std::vector<VaskRenderEntry *> &presets = wxGetApp().GetBuiltInPresets();
    // Every preset, picked with the shadows ticked and unticked: the presets
    // differ in their own shadows, the row keeps the user's.
    for (int index = 0; index < static_cast<int>(presets.size()); ++index)
        for (bool shadows : {true, false})
        {
            panel->GetShadowsToggle()->SetOn(shadows);
            if (shadows)
                panel->GetPanelGroup()->ControlSelected(Panel::kShadowsToggle, panel->GetShadowsToggle());
            else
                panel->GetPanelGroup()->ControlUnSelected(Panel::kShadowsToggle, panel->GetShadowsToggle());
            // Confirms the starting state before the preset is picked, since the check after it
            // only means something if the item held the user's choice beforehand.
            ASSERT_EQ(item->GetShadows(), shadows ? 1 : 0);
            const VaskRenderEntry *preset = presets[static_cast<size_t>(index)];
            // The selection is the only trigger: no group call follows, and the item must have
            // changed by the time this returns.
            panel->GetQualityList()->SetSelected(index, true);
            const std::string what = preset->name + (shadows ? " with shadows" : " without shadows");
            EXPECT_EQ(item->m_qualityPresetID, preset->GetID()) << what;
            EXPECT_EQ(item->GetSubPixel(), preset->GetSubPixel()) << what;
            EXPECT_EQ(item->GetGeometryDetail(), preset->GetGeometryDetail()) << what;
            // The land shadows come from the preset, unlike the plain shadows checked next, which
            // stay as the user set them.
            EXPECT_EQ(item->GetLandShadows(), preset->GetLandShadows()) << what;
            EXPECT_EQ(item->GetShadows(), shadows ? 1 : 0) << what;
            EXPECT_EQ(item->GetWidth(), 1) << what;
            EXPECT_EQ(item->GetHeight(), 300) << what;
            EXPECT_EQ(panel->GetQualityList()->GetSelected(), index) << what;
            EXPECT_EQ(panel->GetShadowsToggle()->GetOn(), shadows) << what;
        }
}

TEST_F(ProcessItemsTest, ATypedFileNameKeepsTheFolderAndAnEmptyOneIsRefused)
{
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    VaskUplinkEntry *item = Item(2);
    ASSERT_EQ(item->m_outputPath, "/home/ann/Untitled3.png");
    // Set by hand to show that a name typed by the user clears the flag.
    item->m_bPathFromFile = true;
    Commit(panel->GetFileNameEdit(), "other.png");
    // Only the part after the last slash is replaced, so /home/ann/ stays in front of the new
    // name.
    EXPECT_EQ(item->m_outputPath, "/home/ann/other.png");
    EXPECT_EQ(item->m_fileName, "other.png");
    EXPECT_FALSE(item->m_bPathFromFile);
    EXPECT_EQ(Text2(panel->GetRows()[2].nameButton), "other.png");
    // An empty name would leave a path that ends in a folder, so it is refused and the box goes
    // back to the name the item holds.
    Commit(panel->GetFileNameEdit(), "");
    EXPECT_EQ(item->m_outputPath, "/home/ann/other.png");
    EXPECT_EQ(item->m_fileName, "other.png");
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "other.png");
    // A path without a folder becomes the name.
    item->m_outputPath = "bare.png";
    // The commit works from the path stored in the item, which was changed behind the panel's
    // back. As it has no slash, nothing is put in front of the new name.
    Commit(panel->GetFileNameEdit(), "next.png");
    EXPECT_EQ(item->m_outputPath, "next.png");
}

TEST_F(ProcessItemsTest, TheChoosersAnswerSetsPathNameAndRowAndItsCancelNothing)
{
    // Gives the application a main frame without a view. The chooser needs a main frame as its
    // parent.
    ScopedMainFrame main(new RecordingFrame(false));
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    VaskUplinkEntry *item = Item(0);
    item->m_bPathFromFile = true;
    struct Call
    {
        wxWindow *parent;
        wxString title;
        std::string file;
        wxString wildcard;
        long style;
    };
    std::vector<Call> calls;
    bool answer = false;
    // Replaces the real dialog, which would wait for a user. The function keeps references to
    // locals of this test, so the old chooser must be put back before they go out of scope.
    FileChooserFunction previous = SetFileChooser([&](wxWindow *parent, const wxString &title, const std::string &file,
                                                      const wxString &wildcard, long style, std::string &chosen) {
        calls.push_back({parent, title, file, wildcard, style});
        // A path is filled in even when the answer is a cancel, so the first round shows that the
        // return value decides and not the text.
        chosen = "/data/pics/chosen.tga";
        return answer;
    });
    panel->GetPanelGroup()->ControlUnSelected(Panel::kFileButton, panel->GetFileButton());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parent, wxGetApp().GetMainFrame());
    EXPECT_EQ(calls[0].title, "Save to...");
    // The chooser is offered the bare file name, without the folder of the output path.
    EXPECT_EQ(calls[0].file, "Untitled1.png");
    EXPECT_EQ(calls[0].wildcard, wxString::FromUTF8(wxGetApp().GetStillExtensions()));
    EXPECT_EQ(calls[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(item->m_outputPath, "/home/ann/Untitled1.png");
    EXPECT_EQ(item->m_fileName, "Untitled1.png");
    EXPECT_TRUE(item->m_bPathFromFile);

    answer = true;
    panel->SelectNewFileName();
    // Put back before the checks, as nothing after this line should open a chooser.
    SetFileChooser(previous);
    EXPECT_EQ(item->m_outputPath, "/data/pics/chosen.tga");
    EXPECT_EQ(item->m_fileName, "chosen.tga");
    EXPECT_FALSE(item->m_bPathFromFile);
    EXPECT_EQ(panel->GetOutputFolder(), "/data/pics/chosen.tga");
    EXPECT_EQ(Text(panel->GetFileNameEdit()), "chosen.tga");
    EXPECT_EQ(Text2(panel->GetRows()[0].nameButton), "chosen.tga");
}

TEST_F(ProcessItemsTest, WithoutHomeTheUsersHomeFromTheSystemIsTheFolder)
{
    ScopedHome none(nullptr);
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    // The expected folder is asked for under the same environment as the panel's, with HOME still
    // unset.
    EXPECT_EQ(Item(0)->m_outputPath, std::string(wxGetHomeDir().utf8_str()) + "/Untitled1.png");
    // An empty HOME is treated like a missing one; otherwise the path would start at the root as
    // /Untitled2.png. This scope ends first and leaves HOME unset for the outer one to restore.
    ScopedHome empty("");
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    EXPECT_EQ(Item(1)->m_outputPath, std::string(wxGetHomeDir().utf8_str()) + "/Untitled2.png");
}

TEST_F(ProcessItemsTest, WithoutAViewTheThumbnailStaysAsMade)
{
    // A main frame without a view: there is nothing to sample, but the item must still get an
    // image of the usual size.
    ScopedMainFrame main(new RecordingFrame(false));
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    const wxImage *thumb = Item(0)->GetThumbnail();
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->GetWidth(), 100);
    const unsigned char *data = thumb->GetData();
    // An image left as made holds only zero bytes, that is, black in each pixel.
    EXPECT_TRUE(std::all_of(data, data + 100 * 100 * 3, [](unsigned char b) { return b == 0; }));
}

TEST_F(ProcessItemsTest, TheThumbnailIsTheViewsSample)
{
    auto *window = new RecordingFrame(true);
    ScopedMainFrame main(window);
    window->Show();
    // The view can be sampled only after its first paint. The loop waits up to 200 rounds of 5
    // milliseconds, about a second, and the assertion after it reports a view that never painted.
    for (int i = 0; i < 200 && (window->view->IsFirstPaintPending() || !window->view->IsShownOnScreen()); ++i)
    {
        Pump(1);
        wxMilliSleep(5);
    }
    ASSERT_FALSE(window->view->IsFirstPaintPending());
    Bitmap expected(100, 100, 3, 0);
    // Two samples of an unchanged view should be equal, so this one serves as the reference for
    // the thumbnail made below.
    window->view->Sample(expected);
    // The view drew into the thumbnail: not all of it is the bitmap as made.
    ASSERT_FALSE(std::all_of(expected.data, expected.data + 100 * 100 * 3, [](unsigned char b) { return b == 0; }));
    panel->PostLoad();
    panel->CreateProcessEntry(VaskUplinkEntry::kStill);
    wxImage want;
    // The bitmap is converted to a wxImage so that both sides have the same byte layout for
    // memcmp.
    ASSERT_TRUE(ConvertTo(want, expected));
    const wxImage *thumb = Item(0)->GetThumbnail();
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->GetWidth(), want.GetWidth());
    ASSERT_EQ(thumb->GetHeight(), want.GetHeight());
    EXPECT_EQ(std::memcmp(thumb->GetData(), want.GetData(), 100 * 100 * 3), 0);
}

} // namespace
