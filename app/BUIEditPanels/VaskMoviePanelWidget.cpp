// Drives the movie panel, where the application's one SimpleAnimation is recorded, played,
// stepped, trimmed and sent to the log or the render queue. Control groups receive the button, bar
// and menu events and call the panel, which changes the movie and then its own bar and time boxes.
// The movie reports back through its listener pointer, which this panel shares with the log panel,
// so Play and PostLoad claim it again. Recording and playing are tracked twice, by flags in the
// movie and by flags in the buttons' group, and both have to be changed together. The bar works in
// fractions from 0 to 1 while the movie works in seconds, so most handlers convert between the
// two.
#define APP_SOURCE "app/BUIEditPanels/VaskMoviePanelWidget"
#include "VaskMoviePanelWidget.h"

#include <cmath>
#include <string>
#include <vector>

#include <wx/font.h>

#include "AppAssert.h"
#include "AppAssetLookup.h"
#include "AssetManager.h"
#include "BUIInterfaceFrame.h"
#include "MenuPanel.h"
#include "VUITextConversions.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskButton.h"
#include "VaskGLCanvas.h"
#include "VaskMenu.h"
#include "VaskMomentBtn.h"
#include "VaskNumbers.h"
#include "VaskOhNo.h"
#include "VaskToggleButton.h"

namespace {

constexpr auto Colour = RequiredColour;
constexpr auto Font = FindFont;
constexpr auto Skin = RequiredSkin;
constexpr auto Image = RequiredImage;
constexpr auto ToolTip = SetAssetToolTip;

// The seven playback buttons in id order from 102: skin, tool tip, offset
// from the base point.
struct PlaybackButton
{
    const char *skin;
    const char *tip;
    wxPoint offset;
};
// The row index plus kJumpBack is the button's id, and the constructor relies on it for skin, tip
// and position. A row moved out of order would give a button the looks of one command and the id
// of another.
const PlaybackButton kPlayback[VaskMoviePanelWidget::kPlaybackButtons] = {
    {"movie_jumpback_states.sts", "Go to Start", {0, 0}},
    {"movie_backward_states.sts", "Rewind", {40, 0}},
    {"movie_stop_states.sts", "Stop", {80, -32}},
    {"movie_play_states.sts", "Play", {80, 0}},
    {"movie_record_states.sts", "Record", {55, 37}},
    {"movie_forward_states.sts", "FastForward", {136, 0}},
    {"movie_jumpforward_states.sts", "Go to End", {176, 0}},
};
// Offsets in the table are added to this point, so Stop, at (80, -32), lands at (160, 123).
const wxPoint kButtonBase(80, 155);
// Used for Rewind and FastForward alone, the two buttons built as VaskMomentBtn.
constexpr int kRepeatDelay = 500;
constexpr int kRepeatInterval = 50;
// The log entry and the render-queue item that carry a copy of the movie.
constexpr int kMovieEntryType = 101;

// The container and the band above it, reached through the panel's parents
// (a panel made elsewhere, as in a test, has neither).
void ShowDefaultPanelOf(wxWindow *container)
{
    if (auto *menu = dynamic_cast<MenuPanel *>(container))
        menu->ShowDefPanel(true);
}

// Makes a log entry or a render-queue entry from the movie, then shows the matching panel. The
// panel is switched only when the entry was made and the container sits in a BUIInterfaceFrame;
// without a MenuPanel nothing happens at all.
void AddMovieToBand(wxWindow *container, bool toLog)
{
    auto *menu = dynamic_cast<MenuPanel *>(container);
    if (menu == nullptr)
        return;
    const bool made = toLog ? menu->CreateLogEntry(kMovieEntryType) : menu->CreateProcessEntry(kMovieEntryType);
    auto *band = dynamic_cast<BUIInterfaceFrame *>(menu->GetParent());
    if (!made || band == nullptr)
        return;
    if (toLog)
        band->ShowLogPanel();
    else
        band->ShowProcessPanel();
}

} // namespace

// Builds the panel hidden and disabled. Each control group is created before the controls that are
// handed its pointer, and EnablePanel comes last because it uses the bar, the menu button and all
// seven playback buttons without null checks.
VaskMoviePanelWidget::VaskMoviePanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour,
                                           wxString, const wxPoint &pos, wxSize size, long style)
    : BUIToolPanel(parent, id, pos, size, style)
{
    Init();
    SetBgColour("darkgrey");
    m_pPanelGroup = new MovieControlGroup(this);
    m_pMenuGroup = new MovieMenuControlGroup(this);

    const wxPoint close = BUIPanelLook::CloseButtonPos(3);
    m_closeButton.Create(Skin("movie_xbutton_states.sts"), close.x, close.y, this, kClose, m_pPanelGroup, 0);
    ToolTip(m_closeButton, "Close Movie Panel");

    m_look.Create(size.GetWidth(), size.GetHeight(), Image("bui_movie_frame_top.sts"), Image("bui_movie_frame.sts"));
    m_backgroundColour = Colour(backgroundColour.utf8_string());
    m_panelColour = Colour(panelColour.utf8_string());

    const wxColour darkgrey = Colour("darkgrey");
    const wxColour purple = Colour("purple");
    const wxColour lightpurple = Colour("lightpurple");
    const wxBitmap *leftTab = Image("movie_lefttab.sts");
    const wxBitmap *rightTab = Image("movie_righttab.sts");
    const wxBitmap *middleTab = Image("movie_middletab.sts");
    m_pBarGroup = new MovieBarControlGroup(this);
    m_timeBar.Create(leftTab, rightTab, middleTab, 50, 53, 610, 46, this, -1, m_pBarGroup, 0);
    m_timeBar.SetColours(purple, lightpurple, darkgrey);
    m_timeBar.SetUp(16, 20);

    for (int i = 0; i < kPlaybackButtons; ++i)
        m_buttonPos[i] = kButtonBase + kPlayback[i].offset;
    // The table fills places 0 to 6; the eighth place holds the bare base point.
    m_buttonPos[7] = kButtonBase;
    m_pButtonsGroup = new MovieButtonsControlGroup(this);
    for (int i = 0; i < kPlaybackButtons; ++i)
    {
        const int bid = kJumpBack + i;
        const VaskwxBitmapCache *skin = Skin(kPlayback[i].skin);
        const wxPoint &at = m_buttonPos[i];
        VaskButton *button;
        // Three kinds of button: Rewind and FastForward are given the repeat timing, Play and
        // Record are toggles with an on state that other code switches off, and the rest are plain
        // push buttons.
        if (bid == kRewind || bid == kForward)
            button = new VaskMomentBtn(skin, at.x, at.y, this, bid, m_pButtonsGroup, 0, kRepeatDelay, kRepeatInterval);
        else if (bid == kPlay || bid == kRecord)
            button = new VaskButtonToggle(skin, at.x, at.y, this, bid, m_pButtonsGroup, 0);
        else
            button = new VaskPushButton(skin, at.x, at.y, this, bid, m_pButtonsGroup, 0);
        m_pButtons[i] = button;
        ToolTip(*button, kPlayback[i].tip);
    }

    const wxFont menuText = Font("menu_text");
    const wxFont menuHead = Font("menu_head");
    const wxFont movieTime = Font("movie_time");
    // The current-time boxes get no control group, so edits there reach no handler. The duration
    // boxes share the playback buttons' group with id -1, which is why that group tells them apart
    // by address.
    CreateEditBox(m_currentMinutes, "movie_min_edit.sts", movieTime, 260, 29, -1, false, VaskEdit::kInteger, nullptr,
                  VaskEdit::kRightAlign);
    CreateEditBox(m_currentSeconds, "movie_sec_edit.sts", movieTime, 348, 29, -1, false, VaskEdit::kTwoDecimals,
                  nullptr, VaskEdit::kRightAlign);
    CreateEditBox(m_durationMinutes, "movie_duration_edit.sts", movieTime, 561, 116, -1, true, VaskEdit::kInteger,
                  m_pButtonsGroup, 0);
    CreateEditBox(m_durationSeconds, "movie_duration_edit.sts", movieTime, 624, 116, -1, true, VaskEdit::kTwoDecimals,
                  m_pButtonsGroup, 0);

    std::vector<MENUITEM> items;
    g_VaskAsset->LoadMenuText("movie_menu.mnu", items);
    // The menu and the button that opens it share the kMenu id and the same group, so
    // MovieMenuControlGroup handles both.
    auto *menu =
        new VaskMenu(items, nullptr, Colour("FILE_COLOR"), Colour("PP_SEL_PP_COLOUR"), Colour("PP_HEADER_COLOUR"),
                     Colour("WHITE_COLOR"), menuHead, menuText, 100, 100, m_pMenuGroup, this, kMenu, 0);
    m_menuButton.Create(Skin("movie_camera_states.sts"), menu, 1, 1, 320, 115, this, kMenu, m_pMenuGroup, 0);
    ToolTip(m_menuButton, "Process Movie");
    m_menuButton.SetBgColour("FILE_COLOR");

    BindMovie();

    m_clearButton.Create(Skin("movie_reset_states.sts"), 363, 107, this, kClear, m_pPanelGroup, 0);
    ToolTip(m_clearButton, "Clear Movie");

    VaskWindow::Show(false);
    EnablePanel(false);
}

VaskMoviePanelWidget::~VaskMoviePanelWidget()
{
    // The log panel may be the listener by now: leave it alone.
    if (m_pMovie != nullptr && m_pMovie->m_pListener == this)
        m_pMovie->m_pListener = nullptr;
    // Each button is deregistered and deleted while its group still exists; deleting the group
    // first would leave DeRegister working on a dead object.
    for (int i = 0; i < kPlaybackButtons; ++i)
    {
        if (m_pButtons[i] == nullptr)
            continue;
        if (m_pButtonsGroup != nullptr)
            m_pButtonsGroup->DeRegister(static_cast<unsigned int>(kJumpBack + i), true);
        delete m_pButtons[i];
        m_pButtons[i] = nullptr;
    }
    delete m_pButtonsGroup;
    delete m_pBarGroup;
    delete m_pPanelGroup;
    delete m_pMenuGroup;
    m_pButtonsGroup = nullptr;
    m_pBarGroup = nullptr;
    m_pPanelGroup = nullptr;
    m_pMenuGroup = nullptr;
}

// Sets the pointers to null and frees nothing, so it belongs at the start of construction. Called
// later, it would lose the buttons and groups that the destructor has to delete.
void VaskMoviePanelWidget::Init()
{
    m_pMovie = nullptr;
    for (VaskButton *&button : m_pButtons)
        button = nullptr;
    m_pButtonsGroup = nullptr;
    m_pBarGroup = nullptr;
    m_pPanelGroup = nullptr;
    m_pMenuGroup = nullptr;
}

// Maps an id to its place in the array, so kJumpBack gives index 0. Ids outside the playback range
// give null, but callers here pass fixed ids and use the result unchecked, which holds once the
// constructor has filled the array.
VaskButton *VaskMoviePanelWidget::GetPlaybackButton(int id) const
{
    if (id < kJumpBack || id > kJumpForward)
        return nullptr;
    return m_pButtons[id - kJumpBack];
}

// Takes over as listener from whichever panel held the movie before.
void VaskMoviePanelWidget::BindMovie()
{
    m_pMovie = &wxGetApp().GetAnimation();
    m_pMovie->m_pListener = this;
}

// Needs an existing GL canvas and asserts it, unlike Reset, which also runs without one.
void VaskMoviePanelWidget::SetRecordMark(bool on)
{
    VaskGLCanvas *view = wxGetApp().GetGLCanvas();
    AppAssert(view);
    view->Record(on);
}

// Disabling also empties the duration boxes, so a caller that wants a duration shown has to set it
// while the panel is enabled. The close and clear buttons are left as they are.
void VaskMoviePanelWidget::EnablePanel(bool enable)
{
    if (!enable)
    {
        m_durationMinutes.SetText("", false);
        m_durationSeconds.SetText("", false);
    }
    m_durationMinutes.SetEditable(enable);
    m_durationSeconds.SetEditable(enable);
    m_timeBar.SetEnabled(enable);
    m_menuButton.SetEnabled(enable);
    for (VaskButton *button : m_pButtons)
        button->SetEnabled(enable);
    // Has to follow the loop, which disables Record too. With no movie, Record is the way to make
    // one.
    GetPlaybackButton(kRecord)->SetEnabled(true);
}

// Splits seconds into whole minutes and a remainder with one decimal: 125.5 gives 2 minutes and
// "05.5". Infinite or NaN input shows as zero.
void VaskMoviePanelWidget::ShowTime(VaskEdit &minutes, VaskEdit &seconds, double s)
{
    // Whole minutes in 64 bits: a typed duration of any int of minutes shows
    // whole, and no truncation is undefined.
    if (!std::isfinite(s))
        s = 0;
    // Just below the largest 64-bit signed value, about 9.22e18, so the cast that follows stays in
    // range.
    const double limit = 9.0e18;
    if (s > limit)
        s = limit;
    if (s < -limit)
        s = -limit;
    const long long whole = static_cast<long long>(s) / 60;
    const float rest = static_cast<float>(s - double(whole) * 60.0);
    minutes.SetText(CFormat("%lld", whole), false);
    seconds.SetText(CFormat("%04.1f", rest), false);
}

void VaskMoviePanelWidget::SetCurrentTime(double seconds)
{
    ShowTime(m_currentMinutes, m_currentSeconds, seconds);
}

void VaskMoviePanelWidget::SetDurationTime(double seconds)
{
    ShowTime(m_durationMinutes, m_durationSeconds, seconds);
}

// Takes a fraction of the section, not of the whole recording: 0.25 with a section of 40 seconds
// puts the bar at 0.25 and shows 10 seconds.
void VaskMoviePanelWidget::SetCurrentPlayTime(double fraction)
{
    m_timeBar.SetValue(fraction);
    SetCurrentTime(fraction * m_pMovie->m_sectionDuration);
}

void VaskMoviePanelWidget::TurnOffPlay()
{
    GetPlaybackButton(kPlay)->SetOn(false);
}

// The log panel may have become the listener since this panel last played, so the role is taken
// back before playback starts.
void VaskMoviePanelWidget::Play()
{
    dprintf("MoviePanel: Play\n");
    m_pMovie->m_pListener = this;
    m_pMovie->StartPlayback();
}

// Discards the existing movie before recording a new one. EnablePanel(false) runs first and leaves
// just Record enabled among the playback buttons; Stop is enabled again afterwards so that the
// recording can be ended.
void VaskMoviePanelWidget::StartRecording()
{
    dprintf("MoviePanel: StartRecording\n");
    EnablePanel(false);
    m_timeBar.SetValue(0.0);
    m_pMovie->Clear();
    m_pMovie->StartRecording();
    m_timeBar.Reset();
    GetPlaybackButton(kRecord)->SetOn(true);
    GetPlaybackButton(kStop)->SetEnabled(true);
    SetRecordMark(true);
    m_pButtonsGroup->m_bRecording = true;
}

// Looks at the movie's own flags, recording first, and does nothing when it is idle. Ending a
// recording enables the whole panel, while ending playback only clears the movie's flag and leaves
// the Play button and the group's flag to the caller.
void VaskMoviePanelWidget::Stop()
{
    dprintf("MoviePanel: Stop\n");
    if (m_pMovie->m_bRecording)
    {
        m_pMovie->StopRecording();
        EnablePanel(true);
        SetRecordMark(false);
        m_pButtonsGroup->m_bRecording = false;
        GetPlaybackButton(kRecord)->SetOn(false);
    }
    else if (m_pMovie->m_bPlaying)
    {
        m_pMovie->m_bPlaying = false;
    }
}

void VaskMoviePanelWidget::Reset()
{
    dprintf("MoviePanel: Reset\n");
    // A running recording is ended before Clear, so the movie is not emptied while still
    // recording.
    if (m_pMovie->m_bRecording)
        m_pMovie->StopRecording();
    m_pMovie->m_bPlaying = false;
    m_pMovie->Clear();
    m_timeBar.Reset();
    EnablePanel(false);
    m_pButtonsGroup->SetOnControl(kRecord, false, nullptr);
    // Nothing is recorded or played any more: no mark, no flag, Play off.
    if (VaskGLCanvas *view = wxGetApp().GetGLCanvas())
        view->Record(false);
    m_pButtonsGroup->m_bRecording = false;
    m_pButtonsGroup->m_bPlaying = false;
    GetPlaybackButton(kPlay)->SetOn(false);
}

void VaskMoviePanelWidget::ToStart()
{
    dprintf("MoviePanel: ToStart\n");
    m_pMovie->SetCurrentTime(0.0);
    m_timeBar.SetValue(0.0);
    SetCurrentTime(0.0);
}

void VaskMoviePanelWidget::ToEnd()
{
    dprintf("MoviePanel: ToEnd\n");
    const double end = m_pMovie->m_sectionDuration;
    m_pMovie->SetCurrentTime(end);
    m_timeBar.SetValue(1.0);
    SetCurrentTime(end);
}

// Steps by one frame's length: at 25 frames a second, 2.00 becomes 2.04. A time past the end is
// not passed to the movie.
void VaskMoviePanelWidget::NextFrame()
{
    dprintf("MoviePanel: NextFrame\n");
    if (!m_pMovie->m_bPlayable)
        return;
    const double t = m_pMovie->m_currentTime + 1.0 / m_pMovie->m_frameRate;
    if (!(t > m_pMovie->m_endTime))
        m_pMovie->SetCurrentTime(t);
    ShowSteppedTime(t);
}

// The mirror of NextFrame, with the start time as the limit.
void VaskMoviePanelWidget::PrevFrame()
{
    dprintf("MoviePanel: PrevFrame\n");
    if (!m_pMovie->m_bPlayable)
        return;
    const double t = m_pMovie->m_currentTime - 1.0 / m_pMovie->m_frameRate;
    if (!(t < m_pMovie->m_startTime))
        m_pMovie->SetCurrentTime(t);
    ShowSteppedTime(t);
}

// Turns a time in the recording into a place between the two markers. With 10 seconds recorded,
// markers at 0.2 and 0.7 and t at 4.5, f is (0.45 - 0.2) / 0.5 = 0.5; a section of 5 seconds then
// shows 2.5.
void VaskMoviePanelWidget::ShowSteppedTime(double t)
{
    const double span = m_timeBar.GetEnd() - m_timeBar.GetStart();
    const double f = (t / m_pMovie->m_recordedDuration - m_timeBar.GetStart()) / span;
    // Touching markers (or a recording of no length) give no place on the bar.
    if (!std::isfinite(f))
        return;
    m_timeBar.SetValue(f);
    SetCurrentTime(f * m_pMovie->m_sectionDuration);
}

// Brings the panel in line with the movie the application now holds. A recording of no length gets
// markers at 0 and 1 instead of a division by zero. If the movie is not playable, the bar is left
// alone and EnablePanel empties the duration boxes.
void VaskMoviePanelWidget::PostLoad()
{
    BindMovie();
    SimpleAnimation &movie = *m_pMovie;
    if (movie.m_bPlayable)
    {
        const double recorded = movie.m_recordedDuration;
        m_timeBar.SetEnd(recorded > 0 ? movie.m_endTime / recorded : 1.0);
        m_timeBar.SetStart(recorded > 0 ? movie.m_startTime / recorded : 0.0);
        SetCurrentPlayTime(movie.m_sectionDuration > 0 ? movie.m_currentTime / movie.m_sectionDuration : 0.0);
        SetDurationTime(movie.m_sectionDuration);
    }
    EnablePanel(movie.m_bPlayable);
}

// Joins the two boxes into seconds: 2 and 05.5 give 125.5. Both values start at zero, which counts
// for a box whose reader stores nothing.
double VaskMoviePanelWidget::ReadDuration()
{
    long minutes = 0;
    double seconds = 0;
    CReadLong(GetText(&m_durationMinutes).c_str(), minutes, 10);
    CReadDouble(GetText(&m_durationSeconds).c_str(), seconds);
    return double(minutes) * 60.0 + seconds;
}

void MovieControlGroup::ControlSelected(unsigned int, VaskControl *) {}

void MovieControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id == VaskMoviePanelWidget::kClose)
        ShowDefaultPanelOf(m_pPanel->GetParent());
    else if (id == VaskMoviePanelWidget::kClear)
        m_pPanel->Reset();
}

// Decides what a press means from the current state. During recording or playback a press first
// stops it, and only the two jump buttons then go on to their own action; when idle, the switch
// runs the command. Stop has no case because its work is done before the switch is reached.
void MovieButtonsControlGroup::ControlSelected(unsigned int id, VaskControl *control)
{
    using P = VaskMoviePanelWidget;
    P &panel = *m_pPanel;
    if (control == &panel.m_durationMinutes || control == &panel.m_durationSeconds)
    {
        // A duration that is no positive number is refused by the movie and
        // the boxes show the one it keeps.
        panel.m_pMovie->SetCurrentDuration(panel.ReadDuration());
        panel.SetDurationTime(panel.m_pMovie->m_sectionDuration);
        return;
    }
    const bool jump = id == P::kJumpBack || id == P::kJumpForward;
    if (m_bRecording)
    {
        // The flag is cleared along with the button before the panel stops, so the group is
        // already idle by then.
        SetOnControl(P::kRecord, false, nullptr);
        m_bRecording = false;
        panel.Stop();
        // Play is a toggle, so the press that merely ended the recording has to be undone, or it
        // would look switched on. Record gets the same treatment when it interrupts playback.
        if (id == P::kPlay)
            SetOnControl(P::kPlay, false, nullptr);
        if (!jump)
            return;
    }
    if (m_bPlaying)
    {
        SetOnControl(P::kPlay, false, nullptr);
        if (id == P::kRecord)
            SetOnControl(P::kRecord, false, nullptr);
        m_bPlaying = false;
        panel.Stop();
        if (!jump)
            return;
    }
    switch (id)
    {
    case P::kJumpBack:
        panel.ToStart();
        break;
    case P::kRewind:
        panel.PrevFrame();
        break;
    case P::kPlay:
        panel.Play();
        m_bPlaying = true;
        break;
    case P::kRecord:
        panel.StartRecording();
        m_bRecording = true;
        break;
    case P::kForward:
        panel.NextFrame();
        break;
    case P::kJumpForward:
        panel.ToEnd();
        break;
    default:
        break;
    }
}

// Handles Play or Record being switched off. When neither flag is set there is nothing to stop,
// and events from other buttons are ignored.
void MovieButtonsControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (!m_bRecording && !m_bPlaying)
        return;
    if (id == VaskMoviePanelWidget::kPlay || id == VaskMoviePanelWidget::kRecord)
    {
        m_pPanel->Stop();
        m_bRecording = false;
        m_bPlaying = false;
    }
}

// Pauses the movie while the position marker is held. Only the movie's flag is cleared, so the
// Play button stays on, and ControlUnSelected reads it to decide whether to resume.
void MovieBarControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    SimpleAnimation *movie = m_pPanel->GetMovie();
    if (id == VaskMovieBar::kPositionMarkerId && movie->m_bPlaying)
        movie->m_bPlaying = false;
}

void MovieBarControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id == VaskMovieBar::kPositionMarkerId && m_pPanel->GetPlaybackButton(VaskMoviePanelWidget::kPlay)->GetOn())
        m_pPanel->GetMovie()->StartPlayback();
}

// The bar's value is a fraction of the section, so 0.5 of a 40-second section asks for 20 seconds.
void MovieBarControlGroup::TimeDrag(unsigned int, VaskControl *)
{
    SimpleAnimation *movie = m_pPanel->GetMovie();
    movie->SetCurrentTime(m_pPanel->GetTimeBar().GetValue() * movie->m_sectionDuration);
}

// The start marker is a fraction of the whole recording, while the position is one of the section.
// The start is set before TimeDrag, which reads the section duration afresh and so uses any change
// the new start makes to it.
void MovieBarControlGroup::StartTimeDrag(unsigned int id, VaskControl *control)
{
    SimpleAnimation *movie = m_pPanel->GetMovie();
    movie->SetStartTime(m_pPanel->GetTimeBar().GetStart() * movie->m_recordedDuration);
    TimeDrag(id, control);
}

// Same order as StartTimeDrag: the end is set first, then the position is worked out again from
// the bar.
void MovieBarControlGroup::EndTimeDrag(unsigned int id, VaskControl *control)
{
    SimpleAnimation *movie = m_pPanel->GetMovie();
    movie->SetEndTime(m_pPanel->GetTimeBar().GetEnd() * movie->m_recordedDuration);
    TimeDrag(id, control);
}

// Acts on the two "add" items alone. The menu button is reset before the entry is made, since that
// may replace this panel with the log or queue panel.
void MovieMenuControlGroup::ControlSelected(unsigned int id, VirtualControl *)
{
    if (id != VaskMoviePanelWidget::kMenuAddToLog && id != VaskMoviePanelWidget::kMenuAddToQueue)
        return;
    m_pPanel->GetMenuButton().Reset();
    AddMovieToBand(m_pPanel->GetParent(), id == VaskMoviePanelWidget::kMenuAddToLog);
    wxGetApp().StartIdleProcessing();
}

// Covers the menu being let go with kMenu itself as the id: the button is reset and idle
// processing started, with no entry made.
void MovieMenuControlGroup::ControlUnSelected(unsigned int id, VirtualControl *)
{
    if (id != VaskMoviePanelWidget::kMenu)
        return;
    m_pPanel->GetMenuButton().Reset();
    wxGetApp().StartIdleProcessing();
}
