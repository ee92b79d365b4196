// Shows the application's log one entry at a time and restores an entry's planet on request. The
// entries and the movie being played belong to the application; the panel keeps an index and a
// pointer to the entry whose texts are in the boxes. Five control groups turn control ids into
// calls on the panel. DisplayEntry is the centre: it writes the boxes back to the entry on show
// before it loads another, so code that removes or replaces entries must clear m_pCurrentEntry
// first. Jumping and playing both ask about unsaved changes before the planet is replaced.
#define APP_SOURCE "app/BUIEditPanels/VaskLogPanelWidget"
#include "VaskLogPanelWidget.h"

#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "AppAssetLookup.h"
#include "AssetManager.h"
#include "BUIInterfaceFrame.h"
#include "BUIPanelLook.h"
#include "Bitmap.h"
#include "BlendOMatic.h"
#include "Core.h"
#include "GraphicsFunctions.h"
#include "InterfaceFrame.h"
#include "MainBUIFrame.h"
#include "MenuPanel.h"
#include "VUITextConversions.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskEntryObjects.h"
#include "VaskGLCanvas.h"
#include "VaskMessageDialog.h"
#include "VaskMoviePanelWidget.h"
#include "VaskNumbers.h"
#include "VaskThumbNailWindow.h"
#include "VaskTimePanelWidget.h"

namespace {

const char *const kNoEntries = "No Log Entries to Display";
const char *const kFreshPlayTime = "0m 0s";
const char *const kSaveQuestion = "Do you wish to save the changes you have made to the current planet?";
constexpr long kYesNoCancel = 0x50;
// Compared with an entry's m_type. An entry of this type gets the movie controls, any other type
// the jump button.
constexpr int kMovieEntry = 101;
const wxPoint AddBtnPosition(485, 223);
const wxPoint DeleteBtnPosition(578, 222);

constexpr auto Colour = RequiredColour;
constexpr auto Font = RequiredFont;
constexpr auto Skin = RequiredSkin;
constexpr auto Image = RequiredImage;
constexpr auto ToolTip = SetAssetToolTip;

std::string Text(VaskMultiEdit &box)
{
    std::string text;
    box.GetText(text);
    return text;
}

// A reference to the application's own list, so an insertion or removal here is seen by everything
// else that uses the log.
std::vector<VaskLogEntry *> &Entries()
{
    return wxGetApp().GetLogEntries();
}
// There is one movie object for the whole application; an entry's movie is copied into it to be
// shown or played.
SimpleAnimation &Movie()
{
    return wxGetApp().GetAnimation();
}

// After a jump: the blender, the time panel and the movie panel of the main
// window's band take the restored planet (a window without a band has none).
void RebuildAfterJump()
{
    auto *frame = dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame());
    BUIInterfaceFrame *band = frame != nullptr ? frame->GetInterfaceFrame() : nullptr;
    if (band == nullptr)
        return;
    if (BlendOMatic *blender = band->GetBlendOMatic())
        blender->PostLoad();
    if (VaskTimePanelWidget *time = band->GetTimePanel())
        time->PostLoad();
    if (VaskMoviePanelWidget *movie = band->GetMoviePanel())
        movie->PostLoad();
}

// Ends the hourglass on every way out of a scope, which suits functions with early returns.
// Copying is barred because each copy would end the cursor once more than it was begun.
class BusyCursor
{
public:
    BusyCursor() { wxBeginBusyCursor(wxHOURGLASS_CURSOR); }
    ~BusyCursor() { wxEndBusyCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

VaskLogPanelWidget::VaskLogPanelWidget(wxWindow *parent, int id, wxString panelColour, wxString backgroundColour,
                                       wxString, const wxPoint &pos, wxSize size, long style)
    : BUIToolPanel(parent, id, pos, size, style)
{
    Init();
    SetBgColour("darkgrey");
    // The groups must exist before the controls below, which are handed their pointers on
    // creation.
    m_pPanelGroup = new LogPanelControlGroup(this);
    m_pDragGroup = new LogDragControlGroup(this);
    m_pMovieGroup = new LogMovieControlGroup(this);
    m_pEditGroup = new LogEditControlGroup(this);
    m_visibleSpan = 1.0f;
    m_currentIndex = -1;

    const wxPoint close = BUIPanelLook::CloseButtonPos(2);
    m_closeButton.Create(Skin("log_xbutton_states.sts"), close.x, close.y, this, kClose, m_pPanelGroup, 0);
    ToolTip(m_closeButton, "Close Log Panel");
    m_addButton.Create(Skin("log_add_states.sts"), AddBtnPosition.x, AddBtnPosition.y, this, kAdd, m_pPanelGroup, 0);
    ToolTip(m_addButton, "Create New Entry");
    m_removeButton.Create(Skin("log_delete_states.sts"), DeleteBtnPosition.x, DeleteBtnPosition.y, this, kRemove,
                          m_pPanelGroup, 0);
    ToolTip(m_removeButton, "Remove Entry");

    m_look.Create(size.GetWidth(), size.GetHeight(), Image("bui_log_frame_top.sts"), Image("bui_log_frame.sts"));

    // Boxes made with the id -1 and no group only display. The title, the description and the play
    // time carry the edit group, so it hears their changes and can hide and show them together.
    CreateEditBox(m_number, "log_Num_edit.sts", Font("bui_log_num_label"), 35, 48, -1, false, VaskEdit::kInteger,
                  nullptr, VaskEdit::kRightAlign);
    CreateEditBox(m_title, "log_title_edit.sts", Font("bui_log_title_label"), 216, 61, kTitle, false, VaskEdit::kText,
                  m_pEditGroup, 0);
    {
        EditBoxSkin look = RequiredEditSkin("log_descript_edit.sts");
        look.info.font = Font("bui_log_despr_text");
        m_description.Create(look.image, look.info, 246, 87, this, kDescription, false, m_pEditGroup, 0);
    }
    CreateEditBox(m_yearTime, "log_other_edit.sts", Font("bui_log_other_label"), 468, 30, -1, false, VaskEdit::kText,
                  nullptr, 0);
    CreateEditBox(m_dayTime, "log_other_edit.sts", Font("bui_log_other_label"), 468, 44, -1, false, VaskEdit::kText,
                  nullptr, 0);
    CreateEditBox(m_latitude, "log_other_edit.sts", Font("bui_log_other_label"), 620, 30, -1, false, VaskEdit::kText,
                  nullptr, 0);
    CreateEditBox(m_longitude, "log_other_edit.sts", Font("bui_log_other_label"), 620, 44, -1, false, VaskEdit::kText,
                  nullptr, 0);
    CreateEditBox(m_duration, "log_duration_edit.sts", Font("bui_log_other_label"), 60, 131, -1, false, VaskEdit::kText,
                  nullptr, 0);
    CreateEditBox(m_playTime, "log_duration_edit.sts", Font("bui_log_other_label"), 60, 146, kPlayTime, false,
                  VaskEdit::kText, m_pEditGroup, 0);

    const wxBitmap *thumb = Image("log_scroll_off.sts");
    const wxBitmap *thumbAtBottom = Image("log_scroll_up.sts");
    const wxBitmap *thumbAtTop = Image("log_scroll_down.sts");
    m_backgroundColour = Colour(backgroundColour.utf8_string());
    m_panelColour = Colour(panelColour.utf8_string());
    m_scrollBar.Create(thumb, thumbAtBottom, thumbAtTop, m_panelColour, m_backgroundColour, m_visibleSpan, 15, 40, 190,
                       this, kScroll, m_pDragGroup, 0);
    // The bar starts with an empty range; CreateLogEntry and DeleteLogEntry change it by one, and
    // PostLoad sets it to the size of a loaded log.
    m_scrollBar.SetRange(0);
    VaskWindow::Show(false);

    m_toStartButton.Create(Skin("log_timedownarrow_states.sts"), 135, 135, this, kToStart, m_pMovieGroup, 0);
    ToolTip(m_toStartButton, "Go to Start of Movie");
    m_toEndButton.Create(Skin("log_timeuparrow_states.sts"), 177, 135, this, kToEnd, m_pMovieGroup, 0);
    ToolTip(m_toEndButton, "Go to End of Movie");
    m_playButton.Create(Skin("log_playmovie_states.sts"), 149, 150, this, kPlay, m_pMovieGroup, 0);
    ToolTip(m_playButton, "Jump to Movie");
    m_jumpButton.Create(Skin("log_jump_states.sts"), 149, 150, this, kJump, m_pPanelGroup, 0);
    ToolTip(m_jumpButton, "Jump to Entry");

    m_pMovieGroup->ShowAll(nullptr, false, nullptr);
    m_jumpButton.Show(false);
    m_title.SetText(kNoEntries, false);

    m_pSliderGroup = new BUILogMovieSliderCG(this);
    m_bPlaying = false;

    m_pThumbNail = new VaskThumbNailWindow(this, -1, wxPoint(75, 24), wxSize(100, 100), 0);
    m_pThumbNail->SetBackgroundColour(Colour("logred"));

    m_movieSlider.Create(Image("bui_log_movieknot.sts"), Image("bui_log_movieslider.sts"), 18, 0, 50, 165, this, -1,
                         m_pSliderGroup, 0);
    m_movieSlider.Show(false);

    // Puts the panel into its empty state. This comes last because DisplayEntry uses the thumbnail
    // window, the slider and the movie group, and the null entry keeps it from writing the boxes
    // back.
    m_pCurrentEntry = nullptr;
    DisplayEntry(-1);
}

VaskLogPanelWidget::~VaskLogPanelWidget()
{
    // No movie may report to a panel that is gone.
    if (Movie().m_pListener == this)
        Movie().m_pListener = nullptr;
    for (VaskLogEntry *entry : Entries())
        if (entry != nullptr && entry->m_movie.m_pListener == this)
            entry->m_movie.m_pListener = nullptr;
    // The image on show came from a log entry, so the window lets go of it before it is deleted.
    if (m_pThumbNail != nullptr)
        m_pThumbNail->SetThumbNail(nullptr);
    delete m_pThumbNail;
    m_pThumbNail = nullptr;
    delete m_pSliderGroup;
    delete m_pPanelGroup;
    delete m_pMovieGroup;
    delete m_pDragGroup;
    delete m_pEditGroup;
    m_pSliderGroup = nullptr;
    m_pPanelGroup = nullptr;
    m_pMovieGroup = nullptr;
    m_pDragGroup = nullptr;
    m_pEditGroup = nullptr;
}

// Clears the pointers without freeing anything, so it has to run before the constructor makes the
// groups.
void VaskLogPanelWidget::Init()
{
    m_pCurrentEntry = nullptr;
    m_pThumbNail = nullptr;
    m_pSliderGroup = nullptr;
    m_pPanelGroup = nullptr;
    m_pMovieGroup = nullptr;
    m_pDragGroup = nullptr;
    m_pEditGroup = nullptr;
}

// The index can be -1 or left over from a longer log, so it is checked against the list on each
// use; null means there is no entry to act on.
VaskLogEntry *VaskLogPanelWidget::EntryAtCurrentIndex() const
{
    const std::vector<VaskLogEntry *> &list = Entries();
    if (m_currentIndex < 0 || m_currentIndex >= int(list.size()))
        return nullptr;
    return list[size_t(m_currentIndex)];
}

// Turns the thumb's position into an index, moving on to the next entry slightly early, by 1/n.
// With four entries 1.5 gives 1.75 and so index 1, while 1.8 gives 2.05 and so index 2. The clamp
// covers the end: with two entries 1.6 gives 2.1, which is cut back to 1. Fewer than two entries
// give 0, which also avoids dividing by zero.
int VaskLogPanelWidget::EntryUnderThumb() const
{
    const int n = int(Entries().size());
    if (n < 2)
        return 0;
    int index = int(m_scrollBar.GetValue() + 1.0 / n);
    if (index < 0)
        index = 0;
    if (index > n - 1)
        index = n - 1;
    return index;
}

bool VaskLogPanelWidget::CreateLogEntry(int type)
{
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    VaskApp &app = wxGetApp();
    // Idle work is held off until the view has been sampled and the new entry is on show.
    app.StopIdleProcessing();

    wxImage thumbnail;
    {
        // The sample is needed only until it is converted, so the block frees it early. With no
        // window or canvas the bitmap is converted as it was made.
        Bitmap sample(100, 100, 3, 0);
        InterfaceFrame *frame = app.GetMainFrame();
        if (VaskGLCanvas *view = frame != nullptr ? frame->GetGLCanvas() : nullptr)
            view->Sample(sample);
        ConvertTo(thumbnail, sample);
    }
    auto *entry = new VaskLogEntry(type);
    // Takes the next log id and advances the counter, so that the following entry gets a different
    // one.
    entry->m_id = app.GetLogID();
    app.SetLogID(app.GetLogID() + 1);
    // The entry is given its own heap copy, because the local image ends with this function.
    entry->SetThumbnail(new wxImage(thumbnail));
    Entries().push_back(entry);

    // The entry to show is read from the scroll bar, so its range and value have to be brought up
    // to date before DisplayEntry.
    m_scrollBar.AddToRange(1.0, true);
    if (Entries().size() > 1)
        m_scrollBar.SetValue(1.0);
    DisplayEntry(int(m_scrollBar.GetValue()));

    app.StartIdleProcessing();
    wxEndBusyCursor();
    // Marks the planet as changed, which makes the next jump or playback ask about saving.
    globalCore->modified = 1;
    return true;
}

// The play and jump buttons sit at the same place, so exactly one of them may be visible; this
// switches them together with the movie's boxes and slider.
void VaskLogPanelWidget::ShowMovieControls(bool movie)
{
    m_pMovieGroup->ShowAll(nullptr, movie, nullptr);
    m_jumpButton.Show(!movie);
    m_duration.Show(movie);
    m_playTime.Show(movie);
    m_movieSlider.Show(movie);
}

void VaskLogPanelWidget::DisplayEntry(int index)
{
    // Keeps what was typed before the boxes are overwritten. The old entry must still be alive
    // here, which is why DeleteLogEntry and PostLoad clear the pointer beforehand.
    if (m_pCurrentEntry != nullptr)
    {
        m_pCurrentEntry->m_title = GetText(&m_title);
        m_pCurrentEntry->m_description = Text(m_description);
        if (m_pCurrentEntry->m_type == kMovieEntry)
        {
            // Both the entry's movie and the application's copy can name the panel as listener, so
            // both are cleared when the entry leaves the display.
            m_pCurrentEntry->m_movie.m_pListener = nullptr;
            Movie().m_pListener = nullptr;
        }
    }
    const std::vector<VaskLogEntry *> &list = Entries();
    // An index past the list (a log shorter than the one before) shows nothing.
    if (list.empty() || index < 0 || index >= int(list.size()))
    {
        // Empty state: the movie controls and the jump button are hidden, and the text boxes are
        // locked because no entry could receive the typing.
        m_duration.Show(false);
        m_playTime.Show(false);
        m_pMovieGroup->ShowAll(nullptr, false, nullptr);
        m_jumpButton.Show(false);
        m_title.SetEditable(false);
        m_description.SetEditable(false);
        m_number.SetText("", false);
        m_number.Show(false);
        m_title.SetText(kNoEntries, false);
        m_description.SetText("", false);
        m_yearTime.SetText("", false);
        m_dayTime.SetText("", false);
        m_latitude.SetText("", false);
        m_longitude.SetText("", false);
        m_movieSlider.Show(false);
        m_pThumbNail->SetThumbNail(nullptr);
        // With no current entry, the placeholder in the title box is not written into an entry by
        // the next call.
        m_pCurrentEntry = nullptr;
        return;
    }
    VaskLogEntry *entry = list[size_t(index)];
    m_pCurrentEntry = entry;
    m_pThumbNail->SetThumbNail(entry->GetThumbnail());
    m_title.SetText(entry->m_title, false);
    m_description.SetText(entry->m_description, false);
    m_latitude.SetText(entry->m_latitude, false);
    m_longitude.SetText(entry->m_longitude, false);
    m_yearTime.SetText(entry->m_yearText, false);
    m_dayTime.SetText(entry->m_dayText, false);
    // Entries count from 0 in the list and from 1 on the panel, so index 0 shows as 1.
    m_number.SetText(CFormat("%d", index + 1), false);
    m_number.Show(true);
    if (entry->m_type == kMovieEntry)
    {
        ShowMovieControls(true);
        m_duration.SetText(entry->m_durationText, false);
        m_playTime.SetText(kFreshPlayTime, false);
        // Loads this entry's movie into the application's, so the start and end buttons and the
        // slider act on it. The panel becomes its listener only when playback starts.
        Movie().m_pListener = nullptr;
        Movie() = entry->m_movie;
    }
    else
        ShowMovieControls(false);
    // Set only when an entry is really shown; jumping and deleting find their entry through this
    // index.
    m_currentIndex = index;
    m_title.SetEditable(true);
    m_description.SetEditable(true);
    Refresh(false);
}

// Removes the entry on show and displays the one the shortened scroll bar then points at. Returns
// false when there is nothing to delete.
bool VaskLogPanelWidget::DeleteLogEntry()
{
    BusyCursor busy;
    std::vector<VaskLogEntry *> &list = Entries();
    VaskLogEntry *entry = EntryAtCurrentIndex();
    if (list.empty() || entry == nullptr)
        return false;
    if (entry->m_type == kMovieEntry)
        Movie().m_pListener = nullptr;
    // The index is valid here because EntryAtCurrentIndex has just found an entry with it.
    list.erase(list.begin() + m_currentIndex);
    m_scrollBar.AddToRange(-1.0, true);
    const int shown = int(m_scrollBar.GetValue());
    m_currentIndex = -1;
    // Without this DisplayEntry would write the boxes back into the entry that has been taken out.
    m_pCurrentEntry = nullptr;
    DisplayEntry(list.empty() ? -1 : shown);
    // Deleted only after DisplayEntry has replaced the thumbnail, since until then the window
    // still shows this entry's image.
    delete entry;
    globalCore->modified = 1;
    return true;
}

// While the thumb is held the entry's details are hidden and OnScrollChange updates just the
// number; the entry is loaded once, in OnScrollReleased. With fewer than two entries there is
// nowhere to scroll.
void VaskLogPanelWidget::OnScrollSelected()
{
    if (Entries().size() < 2)
        return;
    m_pThumbNail->SetThumbNail(nullptr);
    m_pEditGroup->ShowAll(nullptr, false, nullptr);
    m_duration.Show(false);
    m_playTime.Show(false);
    m_pMovieGroup->ShowAll(nullptr, false, nullptr);
    m_jumpButton.Show(false);
}

void VaskLogPanelWidget::OnScrollChange()
{
    if (Entries().empty())
        return;
    m_number.SetText(CFormat("%d", EntryUnderThumb() + 1), false);
    m_number.Show(true);
}

void VaskLogPanelWidget::OnScrollReleased()
{
    if (Entries().size() < 2)
        return;
    const int index = EntryUnderThumb();
    // The play time box belongs to this group and reappears too, even for an entry without a
    // movie; DisplayEntry has to follow, because it hides the box again.
    m_pEditGroup->ShowAll(nullptr, true, nullptr);
    m_number.SetText(CFormat("%d", index + 1), false);
    DisplayEntry(index);
}

// True means the caller may replace the planet. An unmodified planet passes without a question,
// Yes passes if the save succeeds, No passes after SaveToTempTurd, and any other answer stops the
// caller.
bool VaskLogPanelWidget::SettleUnsavedChanges()
{
    if (!globalCore->modified)
        return true;
    auto *box = new VaskMessageDialog(nullptr, kSaveQuestion, "ALERT!", kYesNoCancel);
    const int answer = box->ShowModal();
    // Destroy on a dialog only queues the deletion, so the pending objects are deleted at once,
    // before a save or a reload begins.
    box->Destroy();
    wxGetApp().DeletePendingObjectsNow();
    if (answer == VMD_RESULT_YES)
        // A save that fails or is cancelled keeps the planet.
        return wxGetApp().Save();
    if (answer == VMD_RESULT_NO)
    {
        wxGetApp().SaveToTempTurd();
        return true;
    }
    return false;
}

void VaskLogPanelWidget::JumpToLogEntry()
{
    BusyCursor busy;
    VaskLogEntry *entry = EntryAtCurrentIndex();
    if (entry == nullptr)
        return;
    // Noted before saving and reloading, either of which may change the flag.
    const bool wasModified = globalCore->modified != 0;
    if (!SettleUnsavedChanges())
        return;
    entry->ReloadEntryData();
    RebuildAfterJump();
    // Restoring an entry does not count as an edit: a planet that was unmodified before the jump
    // is unmodified after it.
    if (!wasModified)
        globalCore->modified = 0;
}

void VaskLogPanelWidget::OnMoviePlay()
{
    VaskLogEntry *entry = m_pCurrentEntry;
    if (entry == nullptr || entry->m_type != kMovieEntry)
        return;
    // Restoring the entry's planet replaces the one shown: ask as a jump does.
    if (!SettleUnsavedChanges())
    {
        // The button went down when it was pressed; it is let up again because nothing will play.
        m_playButton.SetOn(false);
        return;
    }
    entry->ReloadEntryData();
    SimpleAnimation &movie = Movie();
    movie = entry->m_movie;
    // The listener and the time are set after the assignment, so that copying the entry's movie
    // cannot overwrite them, and playback starts only when both are in place.
    movie.m_pListener = this;
    movie.SetCurrentTime(movie.m_startTime);
    movie.StartPlayback();
    m_bPlaying = true;
}

// Stops just the playback that OnMoviePlay began: the movie is shared with the application, so
// without the flag this could halt one started elsewhere.
void VaskLogPanelWidget::StopPlaying()
{
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    Movie().m_bPlaying = false;
}

void VaskLogPanelWidget::OnMovieStop()
{
    StopPlaying();
}

// Playback is stopped first so that it cannot move the time on again. The slider and the play time
// are then set directly, without waiting for a report from the movie.
void VaskLogPanelWidget::OnMovieRewind()
{
    StopPlaying();
    Movie().SetCurrentTime(0.0);
    SetCurrentPlayTime(0.0);
}

void VaskLogPanelWidget::OnMovieForward()
{
    StopPlaying();
    Movie().SetCurrentTime(Movie().m_sectionDuration);
    SetCurrentPlayTime(1.0);
}

// Copies the texts at each edit, so a save finds them in the entry even if no other entry has been
// displayed since.
void VaskLogPanelWidget::EditUpdated()
{
    if (m_pCurrentEntry == nullptr)
        return;
    m_pCurrentEntry->m_title = GetText(&m_title);
    m_pCurrentEntry->m_description = Text(m_description);
    globalCore->modified = 1;
}

void VaskLogPanelWidget::PostLoad()
{
    const size_t n = Entries().size();
    m_scrollBar.SetRange(double(n));
    if (n > 0)
        m_scrollBar.SetValue(0.0);
    // The list may have been replaced by the load, and the old pointer could refer to an entry
    // that is gone; cleared, it keeps DisplayEntry from writing the previous texts anywhere.
    m_pCurrentEntry = nullptr;
    DisplayEntry(int(m_scrollBar.GetValue()));
}

void VaskLogPanelWidget::TurnOffPlay()
{
    m_playButton.SetOn(false);
}

// Changes the text in the play time box and leaves the movie where it is.
void VaskLogPanelWidget::SetCurrentTime(double seconds)
{
    m_playTime.SetText(MovieDurationText(float(seconds)), true);
}

// Nothing to do: the duration box gets its text from the entry in DisplayEntry.
void VaskLogPanelWidget::SetDurationTime(double) {}

// Takes a fraction of the section: 0.25 of an 80 second section puts the slider at a quarter and
// shows the text for 20 seconds.
void VaskLogPanelWidget::SetCurrentPlayTime(double fraction)
{
    m_movieSlider.SetValue(fraction, true);
    SetCurrentTime(fraction * Movie().m_sectionDuration);
}

// These buttons act at the release. Add passes type 0, which is not the movie type, so the new
// entry gets the jump button.
void LogPanelControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VaskLogPanelWidget::kAdd:
        m_pPanel->CreateLogEntry(0);
        break;
    case VaskLogPanelWidget::kRemove:
        m_pPanel->DeleteLogEntry();
        break;
    case VaskLogPanelWidget::kClose:
        if (auto *container = dynamic_cast<MenuPanel *>(m_pPanel->GetParent()))
            container->ShowDefPanel(true);
        break;
    case VaskLogPanelWidget::kJump:
        m_pPanel->JumpToLogEntry();
        break;
    default:
        break;
    }
}

// Pick-up, drag and release of the scroll bar become the panel's three OnScroll calls; the last
// one brings back what the first one hid.
void LogDragControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    if (id == VaskLogPanelWidget::kScroll)
        m_pPanel->OnScrollSelected();
}

void LogDragControlGroup::ControlDrag(unsigned int id, VaskControl *)
{
    if (id == VaskLogPanelWidget::kScroll)
        m_pPanel->OnScrollChange();
}

void LogDragControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    if (id == VaskLogPanelWidget::kScroll)
        m_pPanel->OnScrollReleased();
}

// Play is a button that stays down: going down starts the movie here, and coming up stops it in
// ControlUnSelected.
void LogMovieControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    if (id == VaskLogPanelWidget::kPlay)
        m_pPanel->OnMoviePlay();
}

void LogMovieControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VaskLogPanelWidget::kPlay:
        m_pPanel->OnMovieStop();
        SetOnControl(VaskLogPanelWidget::kPlay, false, nullptr);
        break;
    // Going to either end also ends playback, so the play button is let up as well.
    case VaskLogPanelWidget::kToEnd:
        SetOnControl(VaskLogPanelWidget::kPlay, false, nullptr);
        m_pPanel->OnMovieForward();
        break;
    case VaskLogPanelWidget::kToStart:
        SetOnControl(VaskLogPanelWidget::kPlay, false, nullptr);
        m_pPanel->OnMovieRewind();
        break;
    default:
        break;
    }
}

// The id does not matter, because EditUpdated copies both the title and the description whichever
// box changed.
void LogEditControlGroup::ControlSelected(unsigned int, VaskControl *)
{
    m_pPanel->EditUpdated();
}

void BUILogMovieSliderCG::ControlDrag(unsigned int, VaskControl *)
{
    SimpleAnimation &movie = Movie();
    // The slider's fraction is scaled to the section and offset by its start: a quarter of a 40
    // second section starting at 10 gives 20.
    movie.SetCurrentTime(m_pPanel->GetMovieSlider().GetValue() * movie.m_sectionDuration + movie.m_startTime);
}
