// The render-queue panel in the main window of the real start-up: its place
// in the band, the render menu's and the movie menu's new items, the close
// button and the view's thumbnail.
#include "MainFrameTestSupport.h"

#include <cstring>

#include "BUIInterfaceFrame.h"
#include "Bitmap.h"
#include "ButtonFrame.h"
#include "GraphicsFunctions.h"
#include "MenuPanel.h"
#include "ProcessPanelWidget.h"
#include "VaskGLCanvas.h"
#include "VaskPushButton.h"
#include "VaskRadioButton.h"
#include "VaskTextRadioButton.h"
#include "VaskThumbNailWindow.h"
#include "VaskUplinkEntry.h"
#include "VirtualWindow.h"

namespace {

// Borrows the running main frame instead of building one, so what a test changes would reach the
// next test. SetUp and TearDown therefore both empty the application's queue and reload the panel.
class ProcessPanelInMainFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(MainFrame(), nullptr);
        band = MainFrame()->GetInterfaceFrame();
        ASSERT_NE(band, nullptr);
        container = band->GetEditPanel();
        panel = band->GetProcessPanel();
        ASSERT_NE(panel, nullptr);
        // The queue is emptied before PostLoad because PostLoad builds the rows from it. The other
        // way round, the rows would keep pointers to deleted entries.
        ClearQueue();
        panel->PostLoad();
    }
    void TearDown() override
    {
        // Undoes what a test may leave in the shared frame: queued items and their rows, the panel
        // on show and the modified flag.
        ClearQueue();
        panel->PostLoad();
        container->ShowDefPanel(true);
        globalCore->modified = 0;
        Settle();
    }
    static void ClearQueue()
    {
        // The queue holds plain pointers, so clearing the vector alone would leak the entries.
        for (VaskUplinkEntry *e : wxGetApp().GetQueueEntries())
            delete e;
        wxGetApp().GetQueueEntries().clear();
    }
    VaskRadioButton *SelectorButton() const
    {
        return MainFrame()->GetButtonFrame()->GetButton(ButtonFrame::kProcessButton);
    }

    BUIInterfaceFrame *band = nullptr;
    MenuPanel *container = nullptr;
    VaskProcessPanelWidget *panel = nullptr;
};

TEST_F(ProcessPanelInMainFrame, ThePanelHoldsPlace205OfTheBandHidden)
{
    EXPECT_EQ(container->GetPanelWindow(MenuPanel::kProcessPanelId), panel);
    EXPECT_EQ(panel->GetId(), MenuPanel::kProcessPanelId);
    EXPECT_EQ(panel->GetParent(), container);
    EXPECT_EQ(panel->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(panel->GetSize(), EditFrameSize);
    EXPECT_NE(container->GetCurrentPanel(), panel);
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(ProcessPanelInMainFrame, ProcessLaterAddsAStillAndShowsThePanelWithItsButtonLit)
{
    // The id is read before the command because creating an item moves the running id on; the
    // expected path below is built from this earlier value.
    const int id = wxGetApp().GetQueueID();
    MainFrame()->GetMenuGroup()->ControlSelected(106u, static_cast<VirtualControl *>(nullptr));
    Settle();
    ASSERT_EQ(wxGetApp().GetQueueEntries().size(), 1u);
    VaskUplinkEntry *item = wxGetApp().GetQueueEntries()[0];
    EXPECT_EQ(item->m_type, VaskUplinkEntry::kStill);
    EXPECT_EQ(item->GetID(), id);
    EXPECT_EQ(item->m_outputPath, std::string(getenv("HOME")) + "/Untitled" + std::to_string(id) + ".png");
    ASSERT_EQ(panel->GetRows().size(), 1u);
    EXPECT_TRUE(panel->GetRows()[0].nameButton->GetOn());
    EXPECT_EQ(container->GetCurrentPanel(), panel);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(SelectorButton()->GetOn());
    EXPECT_EQ(globalCore->modified, 1);
}

TEST_F(ProcessPanelInMainFrame, TheMovieMenusEntryAddsACopyOfTheMovie)
{
    SimpleAnimation &movie = wxGetApp().GetAnimation();
    // The movie is the application's own object, so it is copied here and put back once the item
    // is made.
    const SimpleAnimation saved = movie;
    movie.m_frameRate = 24;
    movie.SetCurrentDuration(2.0);
    // What the movie panel's "add to the render queue" entry calls.
    const bool made = container->CreateProcessEntry(101);
    // The movie is restored before the assertion, since a failed ASSERT_TRUE leaves the test at
    // once and would skip the restore.
    movie = saved;
    ASSERT_TRUE(made);
    band->ShowProcessPanel();
    Settle();
    ASSERT_EQ(wxGetApp().GetQueueEntries().size(), 1u);
    VaskUplinkEntry *item = wxGetApp().GetQueueEntries()[0];
    EXPECT_EQ(item->m_type, VaskUplinkEntry::kMovie);
    // The application's movie has its old values again by now, so 24 and 2.0 can only come from
    // the item's own copy.
    EXPECT_EQ(item->m_movie.m_frameRate, 24);
    EXPECT_DOUBLE_EQ(item->m_movie.m_sectionDuration, 2.0);
    EXPECT_EQ(item->m_startFrame, 1);
    // The range counts from 1 and ends at the total: 2.0 seconds at 24 frames a second give 48.
    EXPECT_EQ(item->m_endFrame, 48);
    EXPECT_EQ(container->GetCurrentPanel(), panel);
    EXPECT_TRUE(SelectorButton()->GetOn());
}

TEST_F(ProcessPanelInMainFrame, TheCloseButtonsClickShowsTheDefaultPanelAndResetsTheSelector)
{
    band->ShowProcessPanel();
    Settle();
    ASSERT_TRUE(SelectorButton()->GetOn());
    Click(panel->GetCloseButton());
    Settle();
    EXPECT_EQ(container->GetCurrentPanel(), container->GetPanelWindow(MenuPanel::kDefaultPanelId));
    EXPECT_FALSE(panel->IsVisible());
    // Relies on the button ids running without a gap from kSettingsButton to kNavButton. The id is
    // printed to tell which button stayed lit.
    for (int id = ButtonFrame::kSettingsButton; id <= ButtonFrame::kNavButton; ++id)
        EXPECT_FALSE(MainFrame()->GetButtonFrame()->GetButton(id)->GetOn()) << id;
}

TEST_F(ProcessPanelInMainFrame, ANewItemsThumbnailIsTheViewsSample)
{
    VaskGLCanvas *view = MainFrame()->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    Settle();
    Bitmap expected(100, 100, 3, 0);
    // The reference sample is taken after Settle and just before the item is made, so both samples
    // should see the same picture.
    view->Sample(expected);
    ASSERT_TRUE(panel->CreateProcessEntry(100));
    wxImage want;
    ASSERT_TRUE(ConvertTo(want, expected));
    const wxImage *thumb = wxGetApp().GetQueueEntries().at(0)->GetThumbnail();
    ASSERT_NE(thumb, nullptr);
    // The sizes are asserted before the comparison because memcmp reads 100 * 100 * 3 = 30000
    // bytes from both images.
    ASSERT_EQ(thumb->GetWidth(), 100);
    ASSERT_EQ(thumb->GetHeight(), 100);
    EXPECT_EQ(std::memcmp(thumb->GetData(), want.GetData(), 100 * 100 * 3), 0);
    // A pointer comparison: the panel shows the item's own image, not a copy, so the image must
    // live as long as it is on display.
    EXPECT_EQ(panel->GetThumbnail()->GetThumbNail(), thumb);
}

} // namespace
