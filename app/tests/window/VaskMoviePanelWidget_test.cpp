// The movie panel over the application's movie, in a frame with a planet
// view: recordings made by moving the engine camera between keyframes of a
// clock the test sets, the controls driven by synthesised mouse events and
// by typing into the duration boxes with a focus change.
#include "ShellTestSupport.h"

#include <clocale>
#include <cmath>
#include <memory>
#include <string>

#include <wx/dcmemory.h>

#include "AssetManager.h"
#include "Camera.h"
#include "MovieTestSupport.h"
#include "VaskButton.h"
#include "VaskMenu.h"
#include "VaskMenuItem.h"
#include "VaskMoviePanelWidget.h"
#include "VaskNumbers.h"

namespace {

// With no overrides it can still be created, so the base class asks for none. The destruction test
// needs nothing of it but an address that differs from the panel's.
class OtherListener : public AnimationCallBack
{};

// The event is handled inside ProcessWindowEvent, so a test can check the effect as soon as this
// returns. Coordinates are relative to the window. The left button is reported as held for a press
// and for a motion, which makes a motion part of a drag, and as up for a release.
void Send(wxWindow *window, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    window->ProcessWindowEvent(event);
}

// Press and release fall on the same point near the top left corner. Record and Play are toggles
// here: the same click that switches one on ends it the next time.
void Click(wxWindow *window)
{
    Send(window, wxEVT_LEFT_DOWN, 3, 3);
    Send(window, wxEVT_LEFT_UP, 3, 3);
}

// Runs the window's focus handlers without moving the real keyboard focus, so the outcome does not
// depend on which window the desktop has active.
void Focus(wxWindow *window, bool gained)
{
    wxFocusEvent event(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

std::string Text(VaskEdit &box)
{
    std::string text;
    box.GetText(text);
    return text;
}

// What a seconds box shows of s seconds under a minute: one decimal, then the
// box's two.
std::string ShownSeconds(double s)
{
    // The rounding happens twice, and the first one decides: 2/30 s is 0.0667, becomes "00.1", is
    // read back as 0.1 and ends as "0.10". Formatting the time straight to two decimals would give
    // "0.07" and miss what the box shows.
    return CFormat("%.2f", std::stod(CFormat("%04.1f", static_cast<float>(s))));
}

} // namespace

// The movie belongs to the application, not to the fixture, so anything a test leaves in it would
// reach the next one. SetUp therefore replaces it with an empty movie, and TearDown takes the
// panel off it as listener.
class MoviePanelTest : public ::testing::Test
{
protected:
    using P = VaskMoviePanelWidget;

    // The order matters: the frame is installed as the main frame and the movie is replaced before
    // the panel is built, because the panel registers itself as the movie's listener while it is
    // constructed. The clock is given the address of now, so a test moves time by changing that
    // variable.
    void SetUp() override
    {
        frame = new RecordingFrame(true);
        frame->SetSize(720, 420);
        scope = std::make_unique<ScopedMainFrame>(frame);
        now = 0;
        movie() = SimpleAnimation(33);
        movie().SetClock(std::make_unique<ManualClock>(&now));
        panel = new VaskMoviePanelWidget(frame, 204, "MOVIE_COLOR", "darkgrey", "WHITE_COLOR", wxPoint(0, 130),
                                         wxSize(689, 260), 0);
        frame->Show();
        panel->Show(true);
        Pump();
    }
    // The panel is deleted first, while its parent frame is still in place; a wxWidgets parent
    // deletes its remaining children, so the other order could delete it twice. A test that has
    // deleted the panel itself must set the pointer to null.
    void TearDown() override
    {
        if (panel)
            delete panel;
        panel = nullptr;
        movie().m_pListener = nullptr;
        scope.reset();
    }

    static SimpleAnimation &movie() { return wxGetApp().GetAnimation(); }
    static Camera *camera() { return globalCore->CurrentScene()->camera; }
    VaskButton *Button(int id) { return panel->GetPlaybackButton(id); }

    // Keyframes `step` ms apart along a straight line, between the Record
    // button's two clicks.
    void Record(int keyframes, long step = 100)
    {
        // Time zero is the Record press, and the loop adds one keyframe fewer than the argument.
        // Record(4) adds them at 100, 200 and 300 ms, which gives a movie of 0.3 s. A failed
        // ASSERT in here leaves only this helper, and the calling test goes on.
        FunContext *ctx = &globalCore->CurrentScene()->defaultContext;
        const Vec3d start = camera()->GetPosition(ctx);
        Click(Button(P::kRecord));
        ASSERT_TRUE(movie().m_bRecording);
        for (int i = 1; i < keyframes; ++i)
        {
            now += step;
            camera()->SetPosition(start + Vec3d(10.0 * i, 0, 0), ctx);
            movie().AddKeyFrame(camera());
        }
        Click(Button(P::kRecord));
        ASSERT_FALSE(movie().m_bRecording);
    }
    // Must be called with Play off, since the click toggles: with playback running it would stop
    // it and the first check would fail.
    void Play()
    {
        Click(Button(P::kPlay));
        ASSERT_TRUE(movie().m_bPlaying);
        ASSERT_TRUE(Button(P::kPlay)->GetOn());
    }
    void EnterDuration(const std::string &minutes, const std::string &seconds)
    {
        // The seconds box reports the two boxes' texts when it loses the focus.
        panel->GetDurationMinutesBox().SetText(minutes, false);
        panel->GetDurationSecondsBox().SetText(seconds, false);
        // Only this box gets the event, so both texts have to be in place before it is sent.
        Focus(&panel->GetDurationSecondsBox(), false);
    }

    // The application's movie keeps its clock past the test: the counter outlives every test.
    static inline long now = 0;
    RecordingFrame *frame = nullptr;
    std::unique_ptr<ScopedMainFrame> scope;
    VaskMoviePanelWidget *panel = nullptr;
};

TEST_F(MoviePanelTest, ControlsStandWhereTheLayoutPutsThem)
{
    struct Place
    {
        wxWindow *control;
        // An id of -1 marks a control whose id is not checked; the failure messages add x so that
        // such entries can still be told apart.
        int id, x, y;
    };
    const Place places[] = {
        {&panel->GetCloseButton(), 101, 446, 3},
        {Button(102), 102, 80, 155},
        {Button(103), 103, 120, 155},
        {Button(104), 104, 160, 123},
        {Button(105), 105, 160, 155},
        {Button(106), 106, 135, 192},
        {Button(107), 107, 216, 155},
        {Button(108), 108, 256, 155},
        {&panel->GetMenuButton(), 109, 320, 115},
        {&panel->GetClearButton(), 110, 363, 107},
        {&panel->GetTimeBar(), -1, 50, 53},
        {&panel->GetCurrentMinutesBox(), -1, 260, 29},
        {&panel->GetCurrentSecondsBox(), -1, 348, 29},
        {&panel->GetDurationMinutesBox(), -1, 561, 116},
        {&panel->GetDurationSecondsBox(), -1, 624, 116},
    };
    for (const Place &p : places)
    {
        ASSERT_NE(p.control, nullptr) << p.id;
        EXPECT_EQ(p.control->GetPosition(), wxPoint(p.x, p.y)) << p.id << " at " << p.x;
        if (p.id > 0)
        {
            EXPECT_EQ(p.control->GetId(), p.id);
        }
        // Every control lies inside the panel.
        const wxRect r = p.control->GetRect();
        // wxRect gives the last pixel inside the rectangle, not the one after it, so the limits
        // for a panel of 689 by 260 are 688 and 259.
        EXPECT_LE(r.GetRight(), 688) << p.id << " at " << p.x;
        EXPECT_LE(r.GetBottom(), 259) << p.id << " at " << p.x;
    }
    EXPECT_EQ(panel->GetTimeBar().GetSize(), wxSize(610, 46));
    // Top and height add up to the marker top below: 16 + 20 = 36. In a bar 46 high that leaves 10
    // pixels for the tabs.
    EXPECT_EQ(panel->GetTimeBar().GetTrackTop(), 16);
    EXPECT_EQ(panel->GetTimeBar().GetTrackHeight(), 20);
    // The end tabs stand below the track.
    EXPECT_EQ(panel->GetTimeBar().GetMarkerTop(), 36);
    EXPECT_EQ(movie().m_pListener, static_cast<AnimationCallBack *>(panel));
    // The menu offers the two entries, above its button.
    VaskMenu *menu = panel->GetMenuButton().GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->FindItem(P::kMenuAddToLog), 0);
    EXPECT_GE(menu->FindItem(P::kMenuAddToQueue), 0);
    EXPECT_EQ(panel->GetMenuButton().GetAlign(), 1);
    EXPECT_EQ(panel->GetMenuButton().GetUp(), 1);
}

TEST_F(MoviePanelTest, APaintShowsTheBackgroundFrameTopAndFrame)
{
    wxBitmap picture(689, 260, 24);
    {
        // The inner block ends the device context's life before the bitmap is read. A bitmap
        // should not be converted while it is still selected into a memory DC.
        wxMemoryDC dc(picture);
        panel->Draw(dc);
    }
    const wxBitmap *top = panel->GetLook().GetFrameTop();
    const wxBitmap *rest = panel->GetLook().GetFrame();
    ASSERT_TRUE(top && rest);
    // The two images are stacked and together fill the panel's height. The samples below rely on
    // it: points in the top part are compared at the same y, points further down at y less the top
    // image's height.
    EXPECT_EQ(top->GetHeight() + rest->GetHeight(), 260);
    const wxImage shown = picture.ConvertToImage();
    const wxImage topImage = top->ConvertToImage();
    const wxImage restImage = rest->ConvertToImage();
    for (wxPoint p : {wxPoint(5, 5), wxPoint(300, 12), wxPoint(600, 20)})
    {
        EXPECT_EQ(shown.GetRed(p.x, p.y), topImage.GetRed(p.x, p.y));
        EXPECT_EQ(shown.GetBlue(p.x, p.y), topImage.GetBlue(p.x, p.y));
    }
    for (wxPoint p : {wxPoint(1, 30), wxPoint(300, 200), wxPoint(686, 250)})
    {
        EXPECT_EQ(shown.GetGreen(p.x, p.y), restImage.GetGreen(p.x, p.y - top->GetHeight()));
        EXPECT_EQ(shown.GetBlue(p.x, p.y), restImage.GetBlue(p.x, p.y - top->GetHeight()));
    }
}

// Enabled state of the playback buttons 102..108, the bar, the menu button and
// the duration boxes' editability, per state.
TEST_F(MoviePanelTest, EachStateEnablesExactlyItsControls)
{
    // Record is expected to be enabled in every state, and Stop whenever there is playback or a
    // recording to end. The other buttons, the bar, the menu button and the duration boxes follow
    // playback alone. The loop relies on the ids from kJumpBack to kJumpForward being consecutive.
    auto check = [&](const char *state, bool playback, bool stopOn) {
        for (int id = P::kJumpBack; id <= P::kJumpForward; ++id)
        {
            const bool want = id == P::kRecord ? true : id == P::kStop ? (playback || stopOn) : playback;
            EXPECT_EQ(Button(id)->GetEnabled(), want) << state << " button " << id;
        }
        EXPECT_EQ(panel->GetTimeBar().GetEnabled(), playback) << state;
        EXPECT_EQ(panel->GetMenuButton().GetEnabled(), playback) << state;
        EXPECT_EQ(panel->GetDurationMinutesBox().IsEditable(), playback) << state;
        EXPECT_EQ(panel->GetDurationSecondsBox().IsEditable(), playback) << state;
        EXPECT_TRUE(panel->GetCloseButton().GetEnabled()) << state;
        EXPECT_TRUE(panel->GetClearButton().GetEnabled()) << state;
    };
    check("not playable", false, false);
    // Emptied: the boxes' number formats show the empty text as 0.
    EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "0");
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "0.00");

    Click(Button(P::kRecord));
    check("recording", false, true);
    EXPECT_TRUE(wxGetApp().GetGLCanvas()->IsRecording());
    EXPECT_TRUE(panel->GetButtonsGroup()->m_bRecording);
    for (int i = 1; i < 4; ++i)
    {
        now += 100;
        movie().AddKeyFrame(camera());
        // Each keyframe's time in the current-time boxes.
        EXPECT_EQ(Text(panel->GetCurrentSecondsBox()), i == 1 ? "0.10" : i == 2 ? "0.20" : "0.30");
    }
    Click(Button(P::kStop));
    EXPECT_FALSE(movie().m_bRecording);
    EXPECT_TRUE(movie().m_bPlayable);
    EXPECT_FALSE(wxGetApp().GetGLCanvas()->IsRecording());
    EXPECT_FALSE(Button(P::kRecord)->GetOn());
    EXPECT_FALSE(panel->GetButtonsGroup()->m_bRecording);
    check("ready", true, false);
    EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "0");
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "0.30");

    // A recording leaves the movie's time at its end, so it is taken back to the start before
    // playing.
    Click(Button(P::kJumpBack));
    Play();
    check("playing", true, false);
    Click(Button(P::kPlay));
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(panel->GetButtonsGroup()->m_bPlaying);

    // The end of any recording enables the whole panel, playable or not.
    Record(2);
    // One keyframe after the Record press is too few for a playable movie, while the three added
    // earlier were enough. The panel's enabled state and the movie's flag therefore disagree here
    // on purpose.
    EXPECT_FALSE(movie().m_bPlayable);
    check("after a short recording", true, false);
    // Play on a movie that is not playable switches itself off at once.
    Click(Button(P::kPlay));
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(Button(P::kPlay)->GetOn());
}

TEST_F(MoviePanelTest, DurationBoxesSetAndRedisplayThePlaybackDuration)
{
    Record(4);
    EnterDuration("1", "30");
    // The two boxes are combined into seconds: 1 * 60 + 30 = 90.
    EXPECT_DOUBLE_EQ(movie().m_sectionDuration, 90.0);
    EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "1");
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "30.00");

    // A duration that is no positive number keeps the one there was.
    struct Case
    {
        const char *minutes, *seconds;
    };
    // The pairs cover zero, empty text, not-a-number, a negative value in either box and text
    // without digits. Each must leave 90 s in the movie and also bring the boxes back to 1 and
    // 30.00, so that the rejected text does not stay on show.
    for (Case c : {Case{"0", "0"}, Case{"", ""}, Case{"0", "nan"}, Case{"-5", "0"}, Case{"0", "-5"}, Case{"x", "y"}})
    {
        EnterDuration(c.minutes, c.seconds);
        EXPECT_DOUBLE_EQ(movie().m_sectionDuration, 90.0) << c.minutes << "/" << c.seconds;
        EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "1") << c.minutes << "/" << c.seconds;
        EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "30.00") << c.minutes << "/" << c.seconds;
    }
    // Minutes beyond int are clamped by the box, not wrapped, and shown whole.
    EnterDuration("99999999999999999999999", "0");
    // The product is 128849018820, far beyond a 32-bit int, so the minutes have to be multiplied
    // as a double.
    EXPECT_DOUBLE_EQ(movie().m_sectionDuration, 2147483647.0 * 60);
    EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "2147483647");
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "0.00");
}

TEST_F(MoviePanelTest, TimesShowAsWholeMinutesAndTheRestInAnyLocale)
{
    for (const char *locale : {"C", "de_DE.UTF-8"})
    {
        // Copied into a string because the text setlocale returns may be overwritten by the next
        // call. The locale belongs to the whole process, so it is put back at the end of each
        // pass.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        // A missing locale is reported but does not end the pass; the checks then run under the
        // locale that was already set. The German one matters because its decimal sign is a comma,
        // which both printf and stod follow.
        if (!std::setlocale(LC_NUMERIC, locale))
            ADD_FAILURE() << "locale " << locale << " missing";
        // 65.26 s is one minute and 5.26 s; the rest is rounded to 5.3 and shown as 5.30. Below,
        // 3725 s is 62 * 60 + 5: minutes run past 59 and are not turned into hours.
        panel->SetCurrentTime(65.26);
        EXPECT_EQ(Text(panel->GetCurrentMinutesBox()), "1") << locale;
        EXPECT_EQ(Text(panel->GetCurrentSecondsBox()), "5.30") << locale;
        panel->SetDurationTime(3725.0);
        EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "62") << locale;
        EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "5.00") << locale;
        std::setlocale(LC_NUMERIC, before.c_str());
    }
}

TEST_F(MoviePanelTest, DisablingEmptiesOnlyTheDurationBoxes)
{
    Record(4);
    // Gives the current-time boxes something to lose. They must still read 0 and 12.50 after the
    // panel is disabled, while the duration boxes go back to zero.
    panel->SetCurrentTime(12.5);
    ASSERT_EQ(Text(panel->GetDurationSecondsBox()), "0.30");
    panel->EnablePanel(false);
    EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "0");
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "0.00");
    EXPECT_EQ(Text(panel->GetCurrentMinutesBox()), "0");
    EXPECT_EQ(Text(panel->GetCurrentSecondsBox()), "12.50");
}

TEST_F(MoviePanelTest, NextFrameAtTheSectionEndKeepsTheTimeAndTheBarAtItsEnd)
{
    Record(4);
    const double end = movie().m_currentTime;
    ASSERT_NEAR(end, 0.3, 1e-4);
    // A step of 1/30 s from 0.3 would pass the end of the section, so the movie refuses it and the
    // time must not change at all.
    Click(Button(P::kForward));
    EXPECT_DOUBLE_EQ(movie().m_currentTime, end);
    EXPECT_DOUBLE_EQ(panel->GetTimeBar().GetValue(), 1.0);

    // From the start the steps go 1/30 s at a time.
    Click(Button(P::kJumpBack));
    EXPECT_DOUBLE_EQ(movie().m_currentTime, 0.0);
    EXPECT_DOUBLE_EQ(panel->GetTimeBar().GetValue(), 0.0);
    Click(Button(P::kForward));
    Click(Button(P::kForward));
    EXPECT_NEAR(movie().m_currentTime, 2.0 / 30, 1e-12);
    // The bar's value is the share of the section played: 0.0667 of 0.3 s is about 0.22.
    EXPECT_NEAR(panel->GetTimeBar().GetValue(), 2.0 / 30 / 0.3, 0.01);
    Click(Button(P::kRewind));
    EXPECT_NEAR(movie().m_currentTime, 1.0 / 30, 1e-12);
    Click(Button(P::kRewind));
    Click(Button(P::kRewind)); // would be before the start: the movie stays
    EXPECT_NEAR(movie().m_currentTime, 0.0, 1e-12);
}

TEST_F(MoviePanelTest, TouchingMarkersLeaveTheBarWhereItWas)
{
    Record(4);
    VaskMovieBar &bar = panel->GetTimeBar();
    Click(Button(P::kJumpBack));
    // With both markers at one place the section on the bar has no width, so turning a time into a
    // place between them would divide by zero. The checks for a finite value and an unchanged
    // position guard against that.
    bar.SetStart(0.5);
    bar.SetEnd(0.5);
    bar.SetValue(0.0);
    const int place = bar.GetPlayPosition();
    for (int i = 0; i < 3; ++i)
        Click(Button(P::kForward));
    EXPECT_NEAR(movie().m_currentTime, 3.0 / 30, 1e-12) << "the movie still steps";
    EXPECT_EQ(bar.GetPlayPosition(), place);
    EXPECT_TRUE(std::isfinite(bar.GetValue()));
    EXPECT_EQ(Text(panel->GetCurrentSecondsBox()), "0.10");
    Click(Button(P::kRewind));
    EXPECT_NEAR(movie().m_currentTime, 2.0 / 30, 1e-12);
    EXPECT_EQ(bar.GetPlayPosition(), place);
    // The text is the same "0.10" as before the rewind, because 3/30 s and 2/30 s both round to
    // one tenth. The box alone would not show that the step took place.
    EXPECT_EQ(Text(panel->GetCurrentSecondsBox()), ShownSeconds(2.0 / 30));
}

TEST_F(MoviePanelTest, JumpToEndWhilePlayingStopsThenJumpsRewindOnlyStops)
{
    Record(4);
    Click(Button(P::kJumpBack));
    Play();
    now += 50;
    // Asking for the camera makes the movie take up the clock's new time; it returns true while
    // there is more to play. The later call, 1000 ms on in a movie of 0.3 s, returns false and
    // ends the playback.
    ASSERT_TRUE(movie().GetCurrentCamera(camera()));
    const double playedTo = movie().m_currentTime;
    Click(Button(P::kRewind));
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(Button(P::kPlay)->GetOn());
    // The comparison is with the time reached by playing, so a step back of 1/30 s on top of the
    // stop would be noticed.
    EXPECT_DOUBLE_EQ(movie().m_currentTime, playedTo) << "rewind only stopped";

    Play();
    Click(Button(P::kJumpForward));
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(Button(P::kPlay)->GetOn());
    EXPECT_FALSE(panel->GetButtonsGroup()->m_bPlaying);
    EXPECT_DOUBLE_EQ(movie().m_currentTime, movie().m_sectionDuration);
    EXPECT_DOUBLE_EQ(panel->GetTimeBar().GetValue(), 1.0);

    // Played to its end, the movie switches Play off itself.
    Click(Button(P::kJumpBack));
    Play();
    now += 1000;
    EXPECT_FALSE(movie().GetCurrentCamera(camera()));
    EXPECT_FALSE(Button(P::kPlay)->GetOn());
}

TEST_F(MoviePanelTest, DraggingThePlayMarkerPausesAndResumesOnlyWithPlayOn)
{
    Record(4);
    Click(Button(P::kJumpBack));
    VaskMovieBar &bar = panel->GetTimeBar();
    // Above the track, which begins at 16, so the press meets the play marker. The end tab is
    // gripped at 40 in its own test, below the track's lower edge at 36.
    const int y = 5;
    auto drag = [&](int toX) {
        // The marker is gripped 3 pixels from its left edge and keeps that distance while it
        // moves. A target of the start position plus 3 therefore puts the marker exactly on the
        // start, which is time 0.
        const int x = bar.GetPlayPosition() + 3;
        Send(&bar, wxEVT_LEFT_DOWN, x, y);
        EXPECT_TRUE(bar.IsDraggingPosition());
        Send(&bar, wxEVT_MOTION, toX, y);
        Send(&bar, wxEVT_LEFT_UP, toX, y);
    };
    Play();
    const int middle = (bar.GetStartPosition() + bar.GetEndPosition()) / 2;
    const int x = bar.GetPlayPosition() + 3;
    Send(&bar, wxEVT_LEFT_DOWN, x, y);
    EXPECT_FALSE(movie().m_bPlaying) << "paused by the press";
    Send(&bar, wxEVT_MOTION, middle + 3, y);
    EXPECT_NEAR(movie().m_currentTime, bar.GetValue() * movie().m_sectionDuration, 1e-12);
    EXPECT_NEAR(bar.GetValue(), 0.5, 0.01);
    Send(&bar, wxEVT_LEFT_UP, middle + 3, y);
    EXPECT_TRUE(movie().m_bPlaying) << "resumed on release";
    // From the new time on.
    now += 10;
    ASSERT_TRUE(movie().GetCurrentCamera(camera()));
    // Half of 0.3 s plus the 10 ms on the clock is 0.16 s. Playback that resumed from where it was
    // before the drag would be near 0.01 s.
    EXPECT_NEAR(movie().m_currentTime, 0.5 * movie().m_sectionDuration + 0.01, 0.005);

    Click(Button(P::kPlay));
    ASSERT_FALSE(Button(P::kPlay)->GetOn());
    drag(bar.GetStartPosition() + 3);
    EXPECT_FALSE(movie().m_bPlaying) << "no Play, no playback";
    EXPECT_NEAR(movie().m_currentTime, 0.0, 1e-12);
}

TEST_F(MoviePanelTest, DraggingTheEndTabTrimsTheSection)
{
    Record(4);
    VaskMovieBar &bar = panel->GetTimeBar();
    const int endX = bar.GetEndPosition() + 10 + 5; // past the position marker's width
    Send(&bar, wxEVT_LEFT_DOWN, endX, 40);
    ASSERT_TRUE(bar.IsDraggingEnd());
    const int half = (bar.GetLeftLimit() + bar.GetRightLimit()) / 2;
    // The distance between pointer and tab is added again, so it is the tab, not the pointer, that
    // lands in the middle. Half of the 0.3 s recorded is the 0.15 s expected below.
    Send(&bar, wxEVT_MOTION, half + (endX - bar.GetEndPosition()), 40);
    // The release comes 15 pixels to the left of the last motion and must not move the tab. On a
    // bar 610 wide that shift would be worth at least 0.007 s, more than the 0.005 allowed.
    Send(&bar, wxEVT_LEFT_UP, half, 40);
    EXPECT_NEAR(movie().m_endTime, 0.15, 0.005);
    EXPECT_NEAR(movie().m_sectionDuration, 0.15, 0.005);
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), ShownSeconds(movie().m_sectionDuration));
}

TEST_F(MoviePanelTest, ClearDuringARecordingOrPlaybackLeavesNoMarkNoFlagAndPlayOff)
{
    Click(Button(P::kRecord));
    now += 100;
    movie().AddKeyFrame(camera());
    Click(&panel->GetClearButton());
    EXPECT_FALSE(movie().m_bRecording);
    EXPECT_FALSE(movie().m_bPlayable);
    EXPECT_FALSE(wxGetApp().GetGLCanvas()->IsRecording());
    EXPECT_FALSE(panel->GetButtonsGroup()->m_bRecording);
    EXPECT_FALSE(Button(P::kRecord)->GetOn());
    EXPECT_FALSE(Button(P::kJumpBack)->GetEnabled());
    EXPECT_TRUE(Button(P::kRecord)->GetEnabled());
    // The next Record starts a recording, not the end of one that is over.
    Click(Button(P::kRecord));
    EXPECT_TRUE(movie().m_bRecording);
    EXPECT_TRUE(wxGetApp().GetGLCanvas()->IsRecording());
    // Ends the recording just begun; otherwise the first click inside Record would stop it instead
    // of starting a new one.
    Click(Button(P::kRecord));

    Record(4);
    Click(Button(P::kJumpBack));
    Play();
    Click(&panel->GetClearButton());
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(Button(P::kPlay)->GetOn());
    EXPECT_FALSE(panel->GetButtonsGroup()->m_bPlaying);
    EXPECT_FALSE(wxGetApp().GetGLCanvas()->IsRecording());
    // Called directly, without the button, to show that the panel's own methods keep the movie's
    // and the button group's flags in step too.
    panel->StartRecording();
    EXPECT_TRUE(movie().m_bRecording);
    EXPECT_TRUE(panel->GetButtonsGroup()->m_bRecording);
    panel->Stop();
    EXPECT_FALSE(wxGetApp().GetGLCanvas()->IsRecording());
}

TEST_F(MoviePanelTest, APlaybackButtonWhileRecordingEndsTheRecordingFirst)
{
    Click(Button(P::kRecord));
    for (int i = 0; i < 3; ++i)
    {
        now += 100;
        movie().AddKeyFrame(camera());
    }
    // Play is disabled while recording; Stop is what ends it from the row.
    Click(Button(P::kPlay));
    EXPECT_TRUE(movie().m_bRecording) << "a disabled button takes no press";
    Click(Button(P::kStop));
    EXPECT_FALSE(movie().m_bRecording);
    EXPECT_FALSE(Button(P::kRecord)->GetOn());
    EXPECT_FALSE(panel->GetButtonsGroup()->m_bRecording);
    EXPECT_FALSE(movie().m_bPlaying) << "Stop ends, it starts nothing";

    // Record pressed while playing stops the playback and nothing more.
    Click(Button(P::kJumpBack));
    Play();
    // The click alone would switch Record on, so the panel has to switch it off again when it uses
    // the press to stop playback.
    Click(Button(P::kRecord));
    EXPECT_FALSE(movie().m_bPlaying);
    EXPECT_FALSE(movie().m_bRecording);
    EXPECT_FALSE(Button(P::kRecord)->GetOn());
    EXPECT_FALSE(Button(P::kPlay)->GetOn());
}

TEST_F(MoviePanelTest, PostLoadShowsTheLoadedMovieAndBindsToIt)
{
    Record(4);
    EnterDuration("0", "6");
    // The end is given in recorded time, not playback time. The whole 0.3 s was set to last 6 s,
    // so a section of 0.2 s lasts 6 * 0.2 / 0.3 = 4 s. That is the 4.00 expected at the end, with
    // the end marker at two thirds of the bar.
    movie().SetEndTime(0.2);
    SimpleAnimation kept = movie();
    movie().m_pListener = nullptr;
    movie() = SimpleAnimation(33);
    panel->PostLoad();
    EXPECT_EQ(Text(panel->GetDurationMinutesBox()), "0");
    EXPECT_FALSE(Button(P::kPlay)->GetEnabled());

    movie() = kept;
    // Writing the field tells the panel nothing, so the bar can reach the middle only if PostLoad
    // reads the time from the movie.
    movie().m_currentTime = movie().m_sectionDuration / 2;
    panel->PostLoad();
    EXPECT_EQ(movie().m_pListener, static_cast<AnimationCallBack *>(panel));
    EXPECT_TRUE(Button(P::kPlay)->GetEnabled());
    EXPECT_NEAR(panel->GetTimeBar().GetEnd(), 0.2 / 0.3, 1e-9);
    EXPECT_NEAR(panel->GetTimeBar().GetValue(), 0.5, 0.01);
    EXPECT_EQ(Text(panel->GetDurationSecondsBox()), "4.00");
}

TEST_F(MoviePanelTest, TheMenusEntriesCloseTheMenuAndStartIdleProcessing)
{
    Record(4);
    VaskPopUpButton &button = panel->GetMenuButton();
    VaskMenu *menu = button.GetMenu();
    for (int entry : {P::kMenuAddToLog, P::kMenuAddToQueue})
    {
        Send(&button, wxEVT_LEFT_DOWN, 3, 3);
        Pump(1);
        ASSERT_TRUE(menu->IsShown()) << entry;
        // Read after the menu has opened, so that only what the choice itself starts is counted.
        const int starts = frame->starts;
        const int row = menu->FindItem(entry);
        // Picks the entry by a point in the middle of its row, found from the row's index and
        // height.
        menu->OnLeftUp(20, row * menu->GetRowHeight() + menu->GetRowHeight() / 2 + 1);
        EXPECT_FALSE(menu->IsShown()) << entry;
        EXPECT_FALSE(button.GetOn()) << entry;
        EXPECT_EQ(frame->starts, starts + 1) << entry;
        // Finishes the press that opened the menu, so the next pass begins with a released button.
        Send(&button, wxEVT_LEFT_UP, 3, 3);
    }
}

TEST_F(MoviePanelTest, DestructionLeavesAnotherListenerAlone)
{
    delete panel;
    panel = nullptr;
    // The panel takes itself off the movie when it is deleted, but only if it is still the
    // listener, as the second half shows.
    EXPECT_EQ(movie().m_pListener, nullptr);

    panel = new VaskMoviePanelWidget(frame, 204, "MOVIE_COLOR", "darkgrey", "WHITE_COLOR", wxPoint(0, 130),
                                     wxSize(689, 260), 0);
    OtherListener log;
    movie().m_pListener = &log;
    delete panel;
    panel = nullptr;
    EXPECT_EQ(movie().m_pListener, &log);
    // The other listener is a local that is gone before TearDown runs, so the movie must not keep
    // its address.
    movie().m_pListener = nullptr;
}

TEST_F(MoviePanelTest, ThePanelIsMadeHidden)
{
    auto *fresh = new VaskMoviePanelWidget(frame, 204, "MOVIE_COLOR", "darkgrey", "WHITE_COLOR", wxPoint(0, 130),
                                           wxSize(689, 260), 0);
    EXPECT_FALSE(fresh->IsVisible());
    EXPECT_FALSE(fresh->IsShown());
    EXPECT_EQ(movie().m_pListener, static_cast<AnimationCallBack *>(fresh));
    delete fresh;
    // The new panel took the movie over from the fixture's panel, and deleting it leaves no
    // listener. This restores the state SetUp made.
    movie().m_pListener = panel;
}

using MoviePanelDeathTest = MoviePanelTest;

// GoogleTest runs the statement in a child process, so removing the main frame there does not
// disturb this one. The process must end, and its error output must contain the class name. Suites
// named DeathTest are run before the others.
TEST_F(MoviePanelDeathTest, RecordingWithoutAViewStops)
{
    EXPECT_DEATH(
        {
            wxGetApp().SetMainFrame(nullptr);
            panel->StartRecording();
        },
        "VaskMoviePanelWidget");
}
