// The travel-log panel in the started program's band: entries made by its add
// button, the movie panel's menu and its own operations, paged with the
// scroll thumb, edited, removed, jumped to and played; questions answered by
// the fixture.
#include "MainFrameTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include <wx/image.h>

#include "BUIInterfaceFrame.h"
#include "ButtonFrame.h"
#include "Camera.h"
#include "Core.h"
#include "FileChooser.h"
#include "MenuPanel.h"
#include "PreviewObject.h"
#include "VaskEntryObjects.h"
#include "VaskGLCanvas.h"
#include "VaskLogPanelWidget.h"
#include "VaskMenu.h"
#include "VaskMoviePanelWidget.h"
#include "VaskRadioButton.h"
#include "VaskThumbNailWindow.h"

namespace {

// A clock that moves only when a test changes the number it points to, so keyframe times come out
// exact and do not depend on the machine's speed.
class TestClock : public SimpleAnimation::Clock
{
public:
    // The number is not owned and has to live as long as the movie keeps this clock.
    explicit TestClock(long *now) : now_(now) {}
    // After Start the clock reads ms and runs on from there. With the number at 300, Start(0)
    // makes the offset -300, so Time gives 0 now and 100 once the number is 400.
    void Start(long ms) override { offset_ = ms - *now_; }
    long Time() override { return *now_ + offset_; }

private:
    long *now_;
    long offset_ = 0;
};

std::string Text(VaskEdit &box)
{
    std::string text;
    box.GetText(text);
    return text;
}

std::string Text(VaskMultiEdit &box)
{
    std::string text;
    box.GetText(text);
    return text;
}

// Sends the event that leaving the box would cause, without moving the real focus. The edit boxes
// store their text on it, so a test can finish an edit this way whether or not the window is
// active.
void LoseFocus(wxWindow *window)
{
    wxFocusEvent event(wxEVT_KILL_FOCUS, window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

// A full click at one point inside the control; the last argument of SendMouse says whether the
// left button is held.
void Press(wxWindow *window, wxPoint at = wxPoint(3, 3))
{
    SendMouse(window, wxEVT_LEFT_DOWN, at, true);
    SendMouse(window, wxEVT_LEFT_UP, at, false);
}

// Paints the upper half of the view red and the lower half blue, over
// everything drawn before it.
class HalvesPreview : public PreviewObject
{
public:
    // It has nothing to prepare for a frame, and it paints the same in both drawing modes, so the
    // view's current mode does not matter.
    int UpdatePreview(Camera *, FunContext *) override { return 1; }
    void TextureDraw(DrawingContext *) override { Paint(); }
    void WireDraw(DrawingContext *) override { Paint(); }
    uint32_t UniqueID() override { return 0x7E570010; }
    std::string ClassName() override { return "HalvesPreview"; }

private:
    static void Paint()
    {
        // This saves the switches, the colour and the matrix mode, but not the matrices, which are
        // pushed one by one below.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // Lighting, fog and textures would change the two pure colours, and the depth test or face
        // culling could drop the quads altogether.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FOG);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        // With both matrices set to identity the corners are given directly in the view's own
        // range of -1 to 1, so y = 0 is the middle line whatever the camera sees.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glBegin(GL_QUADS);
        glColor3f(1, 0, 0);
        glVertex2f(-1, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glColor3f(0, 0, 1);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 0);
        glVertex2f(-1, 0);
        glEnd();
        // The matrices come off in the reverse order, and each pop needs its own matrix mode. The
        // saved attributes are last, as they also bring back the mode that was current before.
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
};

} // namespace

// The panel, the log and the movie are the running program's own, so each test must start from an
// empty log and leave one behind.
class LogPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        band = MainFrame()->GetInterfaceFrame();
        ASSERT_NE(band, nullptr);
        panel = band->GetLogPanel();
        ASSERT_NE(panel, nullptr);
        // The log is emptied before the panel is shown, so the panel does not come up with entries
        // of an earlier test.
        ClearLog();
        band->ShowLogPanel();
        Settle();
        // The flag is cleared after the steps above, so that nothing they did counts as a change
        // made by the test.
        globalCore->modified = 0;
        // Unless a test says otherwise, a question about unsaved changes is answered with no,
        // which saves nothing. The recorded styles are cleared so that tests can count the
        // questions from zero.
        MainFrameBoxes().answer = VMD_RESULT_NO;
        MainFrameBoxes().styles.clear();
    }
    void TearDown() override
    {
        // Playing is ended before the log is cleared, because the panel must not go on playing an
        // entry that is about to be deleted.
        panel->GetPlayButton().SetOn(false);
        panel->OnMovieStop();
        movie().m_bPlaying = false;
        ClearLog();
        band->GetMoviePanel()->PostLoad();
        globalCore->modified = 0;
        MainFrameBoxes().answer = VMD_RESULT_NO;
        // One test installs a chooser that refuses every name; it must not stay in place for the
        // others.
        SetFileChooser(nullptr);
        band->GetEditPanel()->ShowDefPanel(true);
        Settle();
    }

    // As a planet load leaves it: the list replaced, then the panel's post-load.
    void ClearLog()
    {
        std::vector<VaskLogEntry *> &list = wxGetApp().GetLogEntries();
        std::vector<VaskLogEntry *> old;
        // The list is emptied first, then the panel is told, and only then are the entries
        // deleted. The panel and its thumbnail window point into the shown entry, so deleting
        // earlier would leave them with freed memory during PostLoad.
        old.swap(list);
        panel->PostLoad();
        for (VaskLogEntry *entry : old)
            delete entry;
    }
    static SimpleAnimation &movie() { return wxGetApp().GetAnimation(); }
    static std::vector<VaskLogEntry *> &entries() { return wxGetApp().GetLogEntries(); }
    static Camera *camera() { return globalCore->CurrentScene()->camera; }

    // A playable movie of four keyframes 100 ms apart, through the movie panel.
    void RecordMovie()
    {
        // The movie takes over the clock, but the clock goes on reading the fixture's number.
        movie().SetClock(std::make_unique<TestClock>(&now));
        VaskMoviePanelWidget *moviePanel = band->GetMoviePanel();
        moviePanel->StartRecording();
        FunContext *ctx = &globalCore->CurrentScene()->defaultContext;
        const Vec3d start = camera()->GetPosition(ctx);
        // Three keyframes are added here, at 100, 200 and 300 ms after the start. The fourth comes
        // from the movie panel's own recording calls.
        for (int i = 1; i < 4; ++i)
        {
            now += 100;
            // The camera moves by 50 along x for each keyframe, always counted from the starting
            // point, so the movie really has motion in it.
            camera()->SetPosition(start + Vec3d(50.0 * i, 0, 0), ctx);
            movie().AddKeyFrame(camera());
        }
        moviePanel->Stop();
        ASSERT_TRUE(movie().m_bPlayable);
    }
    // What the panel has to look like with no entry: texts empty, buttons that need an entry
    // hidden, the title locked and the thumbnail window without a picture. It is used for a fresh
    // log, after the last removal and after a load.
    void ExpectEmptyState()
    {
        EXPECT_EQ(Text(panel->GetTitleBox()), "No Log Entries to Display");
        EXPECT_EQ(Text(panel->GetNumberBox()), "0"); // the integer box shows the empty text as 0
        EXPECT_FALSE(panel->GetNumberBox().IsShown());
        EXPECT_EQ(panel->GetThumbNailWindow()->GetThumbNail(), nullptr);
        for (VaskEdit *box :
             {&panel->GetYearBox(), &panel->GetDayBox(), &panel->GetLatitudeBox(), &panel->GetLongitudeBox()})
            EXPECT_EQ(Text(*box), "");
        EXPECT_EQ(Text(panel->GetDescriptionBox()), "");
        EXPECT_FALSE(panel->GetPlayButton().IsShown());
        EXPECT_FALSE(panel->GetToEndButton().IsShown());
        EXPECT_FALSE(panel->GetToStartButton().IsShown());
        EXPECT_FALSE(panel->GetJumpButton().IsShown());
        EXPECT_FALSE(panel->GetMovieSlider().IsShown());
        EXPECT_FALSE(panel->GetTitleBox().IsEditable());
        EXPECT_EQ(panel->GetCurrentEntry(), nullptr);
    }

    // The movie keeps its clock after the test: the time it reads outlives the fixture.
    static inline long now = 0;
    BUIInterfaceFrame *band = nullptr;
    VaskLogPanelWidget *panel = nullptr;
};

TEST_F(LogPanel, AnEmptyLogShowsNothingAndRemovesNothing)
{
    ExpectEmptyState();
    // The return value tells that nothing was removed; the button below takes the same way and
    // must not mark the planet modified either.
    EXPECT_FALSE(panel->DeleteLogEntry());
    Press(&panel->GetRemoveButton());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(globalCore->modified, 0);
}

TEST_F(LogPanel, EveryNewEntryIsAppendedAndShownWithTheThumbAtTheEnd)
{
    Press(&panel->GetAddButton());
    ASSERT_EQ(entries().size(), 1u);
    // Type 0 is an entry to jump to and type 101 one with a movie. The type decides whether the
    // jump button or the play controls are shown.
    EXPECT_EQ(entries()[0]->m_type, 0);
    EXPECT_EQ(Text(panel->GetNumberBox()), "1");
    EXPECT_TRUE(panel->GetNumberBox().IsShown());
    EXPECT_EQ(Text(panel->GetTitleBox()), entries()[0]->m_title);
    EXPECT_EQ(Text(panel->GetLatitudeBox()), entries()[0]->m_latitude);
    // The window shows the entry's own picture, not a copy, so the entry has to outlive its
    // display.
    EXPECT_EQ(panel->GetThumbNailWindow()->GetThumbNail(), entries()[0]->GetThumbnail());
    ASSERT_NE(entries()[0]->GetThumbnail(), nullptr);
    EXPECT_EQ(entries()[0]->GetThumbnail()->GetWidth(), 100);
    EXPECT_TRUE(panel->GetJumpButton().IsShown());
    EXPECT_FALSE(panel->GetPlayButton().IsShown());
    EXPECT_TRUE(panel->GetTitleBox().IsEditable());
    EXPECT_EQ(globalCore->modified, 1);
    // Ids continue from the first one and are not assumed to begin at a fixed number, as entries
    // made by earlier tests may have used some.
    const int firstId = entries()[0]->m_id;
    for (int n = 2; n <= 4; ++n)
    {
        Press(&panel->GetAddButton());
        ASSERT_EQ(entries().size(), size_t(n));
        EXPECT_EQ(Text(panel->GetNumberBox()), std::to_string(n));
        EXPECT_EQ(panel->GetCurrentIndex(), n - 1);
        EXPECT_EQ(panel->GetCurrentEntry(), entries().back());
        // A new entry lengthens the scroll range, so the thumb must be moved again each time to
        // stay at the end.
        EXPECT_EQ(panel->GetScrollBar().GetThumbTop(), panel->GetScrollBar().GetTravelEnd()) << n;
        EXPECT_EQ(entries().back()->m_id, firstId + n - 1);
    }
}

TEST_F(LogPanel, TheThumbnailShowsTheViewUpright)
{
    HalvesPreview halves;
    globalCore->previewObjects.Append(&halves);
    panel->CreateLogEntry(0);
    // The preview lives on this test's stack. It is taken out of the list before any check that
    // could leave the function, or the view would later draw a dead object.
    globalCore->previewObjects.Remove(&halves);
    ASSERT_EQ(entries().size(), 1u);
    const wxImage *thumb = entries()[0]->GetThumbnail();
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->GetWidth(), 100);
    ASSERT_EQ(thumb->GetHeight(), 100);
    // The wide view is letterboxed: its picture fills the rows in the middle.
    int firstRed = -1, lastBlue = -1;
    for (int y = 0; y < 100; ++y)
    {
        // The limits accept only clearly red or blue pixels, so rows blended at the border between
        // the halves count as neither.
        const bool red = thumb->GetRed(50, y) > 200 && thumb->GetBlue(50, y) < 50;
        const bool blue = thumb->GetBlue(50, y) > 200 && thumb->GetRed(50, y) < 50;
        if (red && firstRed < 0)
            firstRed = y;
        if (blue)
        {
            // A picture stored upside down would bring blue before any red, which fails at the
            // first such row.
            lastBlue = y;
            EXPECT_GE(firstRed, 0) << "blue above red at row " << y;
        }
    }
    EXPECT_GE(firstRed, 0);
    EXPECT_GT(lastBlue, firstRed);
    EXPECT_EQ(panel->GetThumbNailWindow()->GetThumbNail(), thumb);
}

TEST_F(LogPanel, RemovingTheOnlyEntryAndOneInTheMiddle)
{
    Press(&panel->GetAddButton());
    Press(&panel->GetRemoveButton());
    EXPECT_TRUE(entries().empty());
    // -1 is the index for no entry.
    EXPECT_EQ(panel->GetCurrentIndex(), -1);
    ExpectEmptyState();

    for (int i = 0; i < 3; ++i)
        panel->CreateLogEntry(0);
    // The titles are written straight into the entries, so the panel shows them only after
    // DisplayEntry reads them.
    entries()[1]->m_title = "middle";
    entries()[2]->m_title = "last";
    panel->DisplayEntry(1);
    ASSERT_EQ(Text(panel->GetTitleBox()), "middle");
    // The pointer identifies the last entry after the removal, when it has moved from index 2 to
    // index 1.
    VaskLogEntry *last = entries()[2];
    globalCore->modified = 0;
    EXPECT_TRUE(panel->DeleteLogEntry());
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[1], last);
    // Which neighbour is shown next is left open. What must hold is that the thumb, the index, the
    // entry and the picture all agree.
    const int shown = int(panel->GetScrollBar().GetValue());
    EXPECT_EQ(panel->GetCurrentIndex(), shown);
    EXPECT_EQ(panel->GetCurrentEntry(), entries()[size_t(shown)]);
    EXPECT_EQ(panel->GetThumbNailWindow()->GetThumbNail(), entries()[size_t(shown)]->GetThumbnail());
    EXPECT_EQ(globalCore->modified, 1);
}

TEST_F(LogPanel, DraggingTheThumbOverFiveEntriesShowsOnlyTheNumberUntilTheRelease)
{
    for (int i = 0; i < 5; ++i)
        panel->CreateLogEntry(0);
    for (int i = 0; i < 5; ++i)
        entries()[size_t(i)]->m_title = "entry " + std::to_string(i + 1);
    VaskScrollBar &bar = panel->GetScrollBar();
    const int x = bar.GetSize().GetWidth() / 2;
    // Making the entries left the thumb at the end, so it is grabbed there, 8 pixels below its
    // top.
    const int grab = bar.GetThumbTop() + 8;
    SendMouse(&bar, wxEVT_LEFT_DOWN, wxPoint(x, grab), true);
    EXPECT_FALSE(panel->GetTitleBox().IsShown());
    EXPECT_FALSE(panel->GetDescriptionBox().IsShown());
    EXPECT_FALSE(panel->GetJumpButton().IsShown());
    EXPECT_EQ(panel->GetThumbNailWindow()->GetThumbNail(), nullptr);
    // Up to the thumb's place of the second entry.
    const int travel = bar.GetTravelEnd();
    // Five entries have four steps between them, so one step is a quarter of the travel. With a
    // travel of 100 this gives 8 + 25 + 2 = 35, which puts the thumb's top at 27, just past the
    // second entry's place at 25.
    const int to = grab - bar.GetThumbTop() + travel / 4 + 2;
    SendMouse(&bar, wxEVT_MOTION, wxPoint(x, to), true);
    const int under = panel->EntryUnderThumb();
    EXPECT_EQ(Text(panel->GetNumberBox()), std::to_string(under + 1));
    EXPECT_FALSE(panel->GetTitleBox().IsShown());
    // The current entry is still the fifth, so an operation during the drag would not act on the
    // number in the box.
    EXPECT_EQ(panel->GetCurrentIndex(), 4) << "nothing shown before the release";
    SendMouse(&bar, wxEVT_LEFT_UP, wxPoint(x, to), false);
    EXPECT_TRUE(panel->GetTitleBox().IsShown());
    EXPECT_EQ(panel->GetCurrentIndex(), under);
    EXPECT_EQ(Text(panel->GetTitleBox()), "entry " + std::to_string(under + 1));
    // An index below 4 shows that the drag really reached another entry.
    EXPECT_LT(under, 4);
    EXPECT_GE(under, 0);
}

TEST_F(LogPanel, TheEntryUnderTheThumbIsTheValuePlusAnNthTruncatedAndKeptInTheList)
{
    for (int i = 0; i < 5; ++i)
        panel->CreateLogEntry(0);
    VaskScrollBar &bar = panel->GetScrollBar();
    // The value runs 0 .. 4 in the thumb's pixel steps; a fifth of an entry
    // short of the next one already counts as it.
    bool nudged = false;
    for (int step = 0; step <= 100; ++step)
    {
        // The bar is set by a fraction of its travel but read back in entries, so 0.5 gives a
        // value near 2.
        bar.SetValue(step / 100.0);
        // The value is read back because the thumb stops at whole pixels and may not stand exactly
        // where it was put.
        const double value = bar.GetValue();
        // With five entries a fifth is added before the cut: 1.85 becomes 2.05 and counts as entry
        // 2, while 1.75 becomes 1.95 and stays entry 1.
        int expected = int(value + 1.0 / 5);
        expected = expected > 4 ? 4 : expected;
        EXPECT_EQ(panel->EntryUnderThumb(), expected) << "value " << value;
        nudged = nudged || int(value) < expected;
    }
    // At least one position must have been lifted to the next entry, or plain truncation would
    // have passed as well.
    EXPECT_TRUE(nudged);
    bar.SetValue(0.0);
    EXPECT_EQ(panel->EntryUnderThumb(), 0);
    bar.SetValue(1.0);
    EXPECT_EQ(panel->EntryUnderThumb(), 4);
}

TEST_F(LogPanel, PlayTimesShowAsMinutesAndSeconds)
{
    RecordMovie();
    EXPECT_TRUE(panel->CreateLogEntry(101));
    ASSERT_EQ(entries().back()->m_type, 101);
    // This is the text an entry starts with. SetCurrentTime writes a different form, with a
    // leading space and tenths of a second.
    EXPECT_EQ(Text(panel->GetPlayTimeBox()), "0m 0s");
    EXPECT_TRUE(panel->GetPlayButton().IsShown());
    EXPECT_TRUE(panel->GetMovieSlider().IsShown());
    EXPECT_FALSE(panel->GetJumpButton().IsShown());
    EXPECT_EQ(Text(panel->GetDurationBox()), entries().back()->m_durationText);
    // 75.3 seconds are one minute of 60 and 15.3 left over.
    panel->SetCurrentTime(75.3);
    EXPECT_EQ(Text(panel->GetPlayTimeBox()), " 1m 15.3s");
    panel->SetCurrentTime(0.0);
    EXPECT_EQ(Text(panel->GetPlayTimeBox()), " 0m 00.0s");
    // Shown, the entry's movie is the application's.
    EXPECT_EQ(movie().GetKeyFrameCount(), entries().back()->m_movie.GetKeyFrameCount());
    // Showing an entry only loads its movie. The panel becomes the listener when playing starts.
    EXPECT_EQ(movie().m_pListener, nullptr);
}

TEST_F(LogPanel, ATitleEditIsStoredAndMarksThePlanetModified)
{
    panel->CreateLogEntry(0);
    globalCore->modified = 0;
    panel->GetTitleBox().SetText("Crater rim", false);
    // SetText alone stores nothing in the entry; losing the focus does.
    LoseFocus(&panel->GetTitleBox());
    EXPECT_EQ(entries()[0]->m_title, "Crater rim");
    EXPECT_EQ(globalCore->modified, 1);
}

// With no entry the description is read-only: a click on it takes no keys,
// so when an entry comes and the view takes the keys, nothing was edited.
TEST_F(LogPanel, AClickOnTheReadOnlyDescriptionLeavesThePlanetUnmodified)
{
    VaskMultiEdit &description = panel->GetDescriptionBox();
    ASSERT_FALSE(description.IsEditable());
    wxWindow *view = MainFrame()->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    MainFrame()->Raise();
    // The focus starts in the view, so that a click which took it would be noticed.
    view->SetFocus();
    Settle();
    Click(&description, wxPoint(20, 20));
    Settle();
    EXPECT_NE(wxWindow::FindFocus(), &description);
    panel->CreateLogEntry(0);
    // Making the entry marked the planet modified, so the flag is cleared to see only what the
    // change of focus does.
    globalCore->modified = 0;
    view->SetFocus();
    Settle();
    EXPECT_EQ(globalCore->modified, 0);
}

TEST_F(LogPanel, AJumpWithoutUnsavedChangesLeavesThePlanetUnmodified)
{
    panel->CreateLogEntry(0);
    globalCore->modified = 0;
    Press(&panel->GetJumpButton());
    EXPECT_TRUE(MainFrameBoxes().styles.empty()) << "no question";
    EXPECT_EQ(globalCore->modified, 0);
}

TEST_F(LogPanel, AJumpOverUnsavedChangesAsksAndCancelKeepsEverything)
{
    panel->CreateLogEntry(0);
    const double year = globalCore->CurrentScene()->yearTime;
    // The entry is a quarter of a year away from the scene, so a jump that went through would show
    // in the year time.
    entries()[0]->m_timeOfYear = float(year + 0.25);
    globalCore->modified = 1;
    MainFrameBoxes().answer = VMD_RESULT_CANCEL;
    Press(&panel->GetJumpButton());
    ASSERT_EQ(MainFrameBoxes().styles.size(), 1u);
    EXPECT_EQ(MainFrameBoxes().styles[0], 0x50);
    EXPECT_EQ(MainFrameBoxes().messages.back(), "Do you wish to save the changes you have made to the current planet?");
    EXPECT_EQ(globalCore->modified, 1);
    // Cancel must stop the jump before anything in the scene has changed.
    EXPECT_DOUBLE_EQ(globalCore->CurrentScene()->yearTime, year);
    EXPECT_EQ(panel->GetCurrentIndex(), 0);
}

TEST_F(LogPanel, YesWithASaveThatDoesNotHappenKeepsThePlanetAndItsFlag)
{
    panel->CreateLogEntry(0);
    const double year = globalCore->CurrentScene()->yearTime;
    entries()[0]->m_timeOfYear = float(year + 0.25);
    globalCore->modified = 1;
    const std::string name = wxGetApp().GetFileName();
    wxGetApp().SetFileName("");
    // The save-as chooser is cancelled.
    SetFileChooser(
        [](wxWindow *, const wxString &, const std::string &, const wxString &, long, std::string &) { return false; });
    MainFrameBoxes().answer = VMD_RESULT_YES;
    Press(&panel->GetJumpButton());
    // The name is put back before the checks, so the program has it again whatever they find.
    wxGetApp().SetFileName(name);
    // The question is asked once; the failed save does not lead to a second one.
    EXPECT_EQ(MainFrameBoxes().styles.size(), 1u);
    EXPECT_EQ(globalCore->modified, 1);
    EXPECT_DOUBLE_EQ(globalCore->CurrentScene()->yearTime, year) << "the planet was not replaced";
}

TEST_F(LogPanel, AfterLoadingAPlanetWithoutEntriesJumpAndRemoveDoNothing)
{
    for (int i = 0; i < 3; ++i)
        panel->CreateLogEntry(0);
    // The index is now 2, which is past the end as soon as the list is emptied. Jump and remove
    // must not use it.
    ASSERT_EQ(panel->GetCurrentIndex(), 2);
    ClearLog();
    ExpectEmptyState();
    globalCore->modified = 0;
    EXPECT_FALSE(panel->DeleteLogEntry());
    panel->JumpToLogEntry();
    EXPECT_TRUE(MainFrameBoxes().styles.empty());
    EXPECT_EQ(globalCore->modified, 0);
    // One entry again, the old index past it.
    panel->CreateLogEntry(0);
    EXPECT_EQ(panel->GetCurrentIndex(), 0);
}

TEST_F(LogPanel, PlayingAMovieEntryOverUnsavedChangesAsksFirst)
{
    RecordMovie();
    panel->CreateLogEntry(101);
    globalCore->modified = 1;
    MainFrameBoxes().answer = VMD_RESULT_CANCEL;
    Press(&panel->GetPlayButton());
    EXPECT_EQ(MainFrameBoxes().styles.size(), 1u);
    // The press switched the button on, so after a cancel it has to be switched off again to match
    // the stopped movie.
    EXPECT_FALSE(panel->GetPlayButton().GetOn());
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_EQ(globalCore->modified, 1);

    MainFrameBoxes().answer = VMD_RESULT_NO;
    Press(&panel->GetPlayButton());
    // The count goes on from the first press: the cancelled question and this one make two.
    EXPECT_EQ(MainFrameBoxes().styles.size(), 2u);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_TRUE(movie().m_bPlaying);
    // The listener is compared as the panel's AnimationCallBack base, the type under which the
    // movie holds it.
    EXPECT_EQ(movie().m_pListener, static_cast<AnimationCallBack *>(panel));
}

TEST_F(LogPanel, GoToEndWhilePlayingStopsAtTheSectionEnd)
{
    RecordMovie();
    panel->CreateLogEntry(101);
    Press(&panel->GetPlayButton());
    ASSERT_TRUE(movie().m_bPlaying);
    ASSERT_TRUE(panel->GetPlayButton().GetOn());
    // Going to the end has to stop the movie too, or the next frame would move it on from there.
    Press(&panel->GetToEndButton());
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(panel->GetPlayButton().GetOn());
    EXPECT_DOUBLE_EQ(panel->GetMovieSlider().GetValue(), 1.0);
    // The slider's report puts the movie at the section's end.
    EXPECT_NEAR(movie().m_currentTime, movie().m_sectionDuration + movie().m_startTime, 1e-9);
}

TEST_F(LogPanel, TheMovieMenuAddsAMovieEntryAndShowsTheLogPanel)
{
    // SetUp has already shown the log panel. The default panel is shown first, so that its return
    // at the end must come from the menu.
    band->GetEditPanel()->ShowDefPanel(true);
    RecordMovie();
    VaskMoviePanelWidget *moviePanel = band->GetMoviePanel();
    band->GetEditPanel()->ShowMoviePanel(true);
    VaskMenu *menu = moviePanel->GetMenuButton().GetMenu();
    // The menu is open while the button is held, so the release is sent only after an item has
    // been chosen.
    SendMouse(&moviePanel->GetMenuButton(), wxEVT_LEFT_DOWN, wxPoint(3, 3), true);
    Settle();
    ASSERT_TRUE(menu->IsShown());
    const int row = menu->FindItem(VaskMoviePanelWidget::kMenuAddToLog);
    // The click falls in the middle of the item's row: with rows 20 high, row 2 gives 40 + 10 + 1
    // = 51.
    menu->OnLeftUp(20, row * menu->GetRowHeight() + menu->GetRowHeight() / 2 + 1);
    SendMouse(&moviePanel->GetMenuButton(), wxEVT_LEFT_UP, wxPoint(3, 3), false);
    Settle();
    EXPECT_FALSE(menu->IsShown());
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0]->m_type, 101);
    EXPECT_EQ(entries()[0]->m_movie.GetKeyFrameCount(), 4);
    EXPECT_EQ(band->GetEditPanel()->GetCurrentPanel(), static_cast<VaskWindow *>(panel));
    EXPECT_TRUE(MainFrame()->GetButtonFrame()->GetButton(ButtonFrame::kLogButton)->GetOn());
}

TEST_F(LogPanel, AfterThePanelIsGoneTheMovieHasNoListenerPointingToIt)
{
    // A second panel is made for this, because the program's own must survive the test.
    auto *other = new VaskLogPanelWidget(band->GetEditPanel(), wxID_ANY, "loglightred", "darkgrey", "WHITE_COLOR",
                                         wxPoint(0, 0), wxSize(689, 260), 0);
    movie().m_pListener = other;
    // The destructor has to take the panel out of the movie, which would otherwise call a freed
    // object at its next report. It may do so only if the listener is this panel, as the second
    // half shows.
    delete other;
    EXPECT_EQ(movie().m_pListener, nullptr);
    // Another listener stays.
    other = new VaskLogPanelWidget(band->GetEditPanel(), wxID_ANY, "loglightred", "darkgrey", "WHITE_COLOR",
                                   wxPoint(0, 0), wxSize(689, 260), 0);
    movie().m_pListener = band->GetMoviePanel();
    delete other;
    EXPECT_EQ(movie().m_pListener, static_cast<AnimationCallBack *>(band->GetMoviePanel()));
}
