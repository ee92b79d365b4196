// Shows the application's render queue as a scrolling list of rows, with an edit area for the
// selected row. The queue's items hold the data; a row holds its controls and a plain pointer to
// its item, and rows keeps the same order as the queue. Selecting a row runs through
// ProcessBtnSelected to DisplayProcessEntry, which first commits pending text to the old row and
// then fills the fields from the new item. Edits travel back through the Update methods, which
// write to the item at selectedRow. selectedRow is an index and selectedId an item id, so code
// that adds, removes or rebuilds rows must bring both up to date.
#define APP_SOURCE "app/BUIEditPanels/ProcessPanelWidget"
#include "ProcessPanelWidget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "AppAssetLookup.h"
#include "AssetManager.h"
#include "Bitmap.h"
#include "Core.h"
#include "FileChooser.h"
#include "GraphicsFunctions.h"
#include "MainBUIFrame.h"
#include "MainWindowPanels.h"
#include "OutputName.h"
#include "ProcessPanelControlGroup.h"
#include "VUITextConversions.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskEdit.h"
#include "VaskEditInfo.h"
#include "VaskGLCanvas.h"
#include "VaskListBox.h"
#include "VaskListBoxInfo.h"
#include "VaskNumbers.h"
#include "VaskPushButton.h"
#include "VaskRenderObj.h"
#include "VaskScrollBar.h"
#include "VaskTextRadioButton.h"
#include "VaskThumbNailWindow.h"
#include "VaskToggleButton.h"
#include "VaskUplinkEntry.h"

wxBEGIN_EVENT_TABLE(VaskProcessPanelWidget, VaskWindow) EVT_PAINT(VaskProcessPanelWidget::OnPaint)
    EVT_ERASE_BACKGROUND(VaskProcessPanelWidget::OnEraseBackground) wxEND_EVENT_TABLE()

        namespace
{

    // Where the edit area's controls stand, in panel pixels.
    const wxPoint kStartPos(45, 193);
    const wxPoint kDuplicatePos(130, 193);
    const wxPoint kDeletePos(230, 193);
    const wxPoint kJumpPos(395, 125);
    const wxPoint kQualityPos(518, 27);
    const wxPoint kShadowsPos(528, 47);
    const wxPoint kFileNamePos(395, 168);
    const wxPoint kFileButtonPos(650, 167);
    const wxPoint kWidthPos(520, 64);
    const wxPoint kHeightPos(596, 64);
    const wxPoint kDurationPos(520, 88);
    const wxPoint kFpsPos(520, 109);
    const wxPoint kTotalPos(616, 109);
    const wxPoint kStartFramePos(520, 130);
    const wxPoint kEndFramePos(596, 130);
    const wxPoint kCubicPos(528, 150);
    const wxPoint kFrameTimePos(588, 197);
    const wxPoint kStatusPos(400, 197);
    const wxPoint kScrollPos(15, 40);
    const int kScrollHeight = 190;
    const wxPoint kRowsPos(42, 47);
    const wxPoint kThumbnailPos(345, 25);
    // CreateProcessEntry samples the view at this size too, so a new item's picture matches the
    // window that shows it.
    const wxSize kThumbnailSize(100, 100);
    // The close button's column: four button widths right of the band's start.
    const int kCloseSteps = 4;

    // The name button's two texts: the row number and the output file name.
    const wxPoint kNumberText(20, 6);
    const wxPoint kNameText(70, 6);

    std::string Decimal(long long value)
    {
        return CFormat("%lld", value);
    }

    // The frame rates a movie keeps: a stored rate outside these reads back as 30.
    const int kMinFrameRate = 1;
    const int kMaxFrameRate = 1000;

    // Sizes are at least 1; beyond the int range they stop at its end.
    int ReadSize(VaskEdit * edit)
    {
        return std::max(MakeInt(GetText(edit)), 1);
    }

    // The folder new items are written to: HOME, else the user's home from the
    // system's user database.
    std::string DefaultFolder()
    {
        const char *home = std::getenv("HOME");
        // An empty HOME counts as unset; taken as it is, it would turn a default path into
        // "/Untitled7.png", at the root of the file system.
        if (home != nullptr && *home != '\0')
            return home;
        return std::string(wxGetHomeDir().utf8_str());
    }

    // Movies and cube panoramas are written by the movie handler when there is one.
    std::string Extension(int type)
    {
        // Without the movie handler, movies and panoramas get the still extension as well.
        // UpdateStillEntryType follows the same rule when it swaps extensions.
        if (type != VaskUplinkEntry::kStill && wxGetApp().IsQTSupported())
            return ".mov";
        return ".png";
    }

    // "Untitled" and the item's id, in the default folder.
    void GiveDefaultName(VaskUplinkEntry & item)
    {
        // Both the id and m_type must be set before this runs, since the name is made from them. A
        // still with id 7 and the folder /home/user gets the name Untitled7.png and the path
        // /home/user/Untitled7.png.
        item.m_fileName = "Untitled" + Decimal(item.GetID()) + Extension(item.m_type);
        item.m_outputPath = DefaultFolder() + "/" + item.m_fileName;
        item.m_bPathFromFile = false;
    }

    // The render preset of the render menu's quality choice (the last of that id);
    // the first built-in preset when none carries it or there is no menu.
    const VaskRenderEntry *ChosenPreset()
    {
        const VaskApp &app = wxGetApp();
        const VaskRenderEntry *chosen = nullptr;
        MainBUIFrame *main = MainWindow();
        if (main != nullptr && main->GetRenderMenuGroup() != nullptr)
        {
            const int id = static_cast<int>(main->GetRenderMenuGroup()->GetSelected());
            // The search goes on after a match, so a stored preset wins over a built-in one with
            // the same id, because the stored list comes second.
            for (const auto *list : {&app.GetBuiltInPresets(), &app.GetStoredPresets()})
                for (const VaskRenderEntry *preset : *list)
                    if (preset->GetID() == id)
                        chosen = preset;
        }
        // The result is still null when nothing matched and there are no built-in presets;
        // CreateProcessEntry asserts against that.
        if (chosen == nullptr && !app.GetBuiltInPresets().empty())
            chosen = app.GetBuiltInPresets().front();
        return chosen;
    }

    constexpr auto Image = FindImage;
    constexpr auto Skin = FindSkin;

    wxColour Colour(const wxString &name)
    {
        return FindColour(std::string(name.utf8_str()));
    }

} // namespace

VaskProcessPanelWidget::VaskProcessPanelWidget(wxWindow *parent, int id, wxString colour1, wxString colour2, wxString,
                                               const wxPoint &pos, wxSize size, long style)
    : VaskWindow(pos.x, pos.y, size.GetWidth(), size.GetHeight(), parent, id, style)
{
    Init();
    SetBgColour(Colour("darkgrey"));

    // The groups come before the controls, because a control is handed its group when it is made
    // and a group pointer still null would leave it unconnected.
    dragGroup = new ProcessDragControlGroup(this);
    panelGroup = new ProcessPanelControlGroup(this);
    buttonGroup = new ProcessBtnControlGroup(this);
    statusGroup = new StatusBtnControlGroup(this);

    const wxPoint closePos = BUIPanelLook::CloseButtonPos(kCloseSteps);
    closeButton =
        MakePushButton("uplink_xbutton_states.sts", "Close Uplink Queue", closePos.x, closePos.y, kCloseButton);
    startButton = MakePushButton("uplink_start_states.sts", "Start Render", kStartPos.x, kStartPos.y, kStartButton);
    duplicateButton = MakePushButton("uplink_duplicate_states.sts", "Duplicate Item", kDuplicatePos.x, kDuplicatePos.y,
                                     kDuplicateButton);
    deleteButton = MakePushButton("uplink_delete_states.sts", "Delete Item", kDeletePos.x, kDeletePos.y, kDeleteButton);
    jumpButton = MakePushButton("bui_jumpbtn_states.sts", "Jump to Item", kJumpPos.x, kJumpPos.y, kJumpButton);

    // -1 stands for no selection in both fields. The Update methods return early on such a
    // selectedRow, so a control that reports before a row exists changes nothing. The sizes here
    // are fallbacks for skins that are missing or give no size.
    selectedId = -1;
    markWidth = 15;
    visibleRows = 4.8f;
    selectedRow = -1;
    rowHeight = 30;
    nameButtonWidth = 30;
    toggleWidth = 30;

    VaskListBoxInfo listInfo;
    const bool listLoaded = g_VaskAsset->LoadListBoxCached("uplink_listbox.lbs", listInfo);
    AppAssert(listLoaded && listInfo.bitmaps != nullptr);
    wxFont listFont;
    g_VaskAsset->GetFont("bui_listbox_text", listFont);
    qualityList = new VaskListBox(listInfo, kQualityPos.x, kQualityPos.y, this, listFont, kQualityList, panelGroup, 0);
    // The list keeps the preset's pointer as the line's data. DisplayProcessEntry and
    // UpdateEntryQuality cast it back to VaskRenderEntry, so nothing of another type may be
    // appended here.
    for (VaskRenderEntry *preset : wxGetApp().GetBuiltInPresets())
        qualityList->Append(preset->name, preset);
    qualityList->Show();
    if (qualityList->GetCount() > 0)
        qualityList->SetSelected(0, true);

    shadowsToggle =
        MakeToggle("uplink_shadows_states.sts", "Enable Shadows", kShadowsPos.x, kShadowsPos.y, kShadowsToggle);
    fileNameEdit = MakeEdit("uplink_SaveAs_edit.sts", "uplink_title", kFileNamePos.x, kFileNamePos.y, kFileNameEdit,
                            true, VaskEdit::kText, panelGroup);
    fileButton =
        MakePushButton("uplink_save_states.sts", "Select Filename", kFileButtonPos.x, kFileButtonPos.y, kFileButton);
    widthEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kWidthPos.x, kWidthPos.y, kWidthEdit, true,
                         VaskEdit::kInteger, panelGroup);
    // The size boxes stay locked until DisplayProcessEntry shows a row.
    widthEdit->SetEditable(false);
    heightEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kHeightPos.x, kHeightPos.y, kHeightEdit, true,
                          VaskEdit::kInteger, panelGroup);
    heightEdit->SetEditable(false);
    durationEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kDurationPos.x, kDurationPos.y, kDurationEdit, true,
                            VaskEdit::kTwoDecimals, panelGroup);
    fpsEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kFpsPos.x, kFpsPos.y, kFpsEdit, true, VaskEdit::kInteger,
                       panelGroup);
    // The total is worked out from rate and duration. With id -1 and no group the box reports to
    // nobody, so its text has no way back into the item.
    totalFramesEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kTotalPos.x, kTotalPos.y, -1, true,
                               VaskEdit::kInteger, nullptr);
    totalFramesEdit->SetEnabled(false);
    startFrameEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kStartFramePos.x, kStartFramePos.y,
                              kStartFrameEdit, true, VaskEdit::kInteger, panelGroup);
    endFrameEdit = MakeEdit("uplink_dimin_edit.sts", "uplink_opts", kEndFramePos.x, kEndFramePos.y, kEndFrameEdit, true,
                            VaskEdit::kInteger, panelGroup);
    cubicToggle = MakeToggle("uplink_shadows_states.sts", "Enable CubicVR", kCubicPos.x, kCubicPos.y, kCubicToggle);
    // MakeToggle shows what it makes, so the toggle has to be hidden again here. Its state is
    // still kept in step with the displayed item.
    cubicToggle->Show(false);
    frameTimeEdit = MakeEdit("uplink_render_edit.sts", "uplink_opts", kFrameTimePos.x, kFrameTimePos.y, -1, false,
                             VaskEdit::kText, panelGroup);
    statusEdit = MakeEdit("uplink_render_edit.sts", "uplink_opts", kStatusPos.x, kStatusPos.y, -1, false,
                          VaskEdit::kText, panelGroup);

    backgroundColour = Colour(colour2);
    highlightColour = Colour(colour1);
    textColour = Colour("white");

    stillSkin = Skin("uplink_entrystill_states.sts");
    movieSkin = Skin("uplink_entrymov_states.sts");
    toggleSkin = Skin("uplink_entry_states.sts");
    markSkin = Skin("uplink_entry_tick.sts");
    g_VaskAsset->GetFont("process_btn_label", labelFont);
    int w = 0, h = 0;
    // The still skin's size serves for movie rows too, so both skins need the same dimensions. The
    // three columns stand side by side: toggle at 0, name button at toggleWidth, mark at
    // toggleWidth + nameButtonWidth. The sizes must be known before the scroll bar and the rows
    // window are made from them below.
    if (stillSkin && stillSkin->GetSize(w, h))
    {
        nameButtonWidth = w;
        rowHeight = h;
    }
    if (toggleSkin && toggleSkin->GetSize(w, h))
    {
        toggleWidth = w;
        toggleHeight = h;
    }
    if (markSkin && markSkin->GetSize(w, h))
    {
        markWidth = w;
        markHeight = h;
    }

    // The bar works in pixels, not rows. Its page is rowHeight * visibleRows, 144 for rows of 30
    // pixels, and the range grows by rowHeight for a row added, so ten such rows give 300.
    scrollBar = new VaskScrollBar;
    const bool scrollMade =
        scrollBar->Create(Image("uplink_scroll_off.sts"), Image("uplink_scroll_up.sts"),
                          Image("uplink_scroll_down.sts"), highlightColour, backgroundColour, rowHeight * visibleRows,
                          kScrollPos.x, kScrollPos.y, kScrollHeight, this, kScrollBar, dragGroup, 0);
    AppAssert(scrollMade);
    scrollBar->SetRange(0);
    scrollBar->Show();
    // The rows' controls are children of this window rather than of the panel, so it clips them at
    // its edges and they scroll together. At 4.8 rows high it cuts the fifth row short.
    rowsWindow = new VaskWindow(kRowsPos.x, kRowsPos.y, toggleWidth + nameButtonWidth + markWidth,
                                static_cast<int>(rowHeight * visibleRows), this, -1, 0);
    rowsWindow->SetBgColour(backgroundColour);
    rowsWindow->Show();
    scrollOffset = 0;
    look.Create(GetWidth(), GetHeight(), "uplink_frame_top.sts", "uplink_frame_linux.sts");

    Show(false);
    thumbnail = new VaskThumbNailWindow(this, -1, kThumbnailPos, kThumbnailSize, 0);
    thumbnail->SetBackgroundColour(Colour("green"));
    // Puts the edit area into its empty, locked state. It touches the fields, the list and the
    // thumbnail, so it has to follow their creation.
    DisplayProcessEntry(-1);
}

VaskProcessPanelWidget::~VaskProcessPanelWidget()
{
    // The rows go first, while both their parent window and the groups they are registered with
    // still exist.
    for (VaskProcessEntry &row : rows)
    {
        buttonGroup->DeRegister(static_cast<unsigned int>(row.id), true);
        statusGroup->DeRegister(static_cast<unsigned int>(row.id), true);
        DeleteRowControls(row);
    }
    rows.clear();
    // The items the rows pointed to are not deleted here; they stay in the application's queue.
    currentEntry = nullptr;
    delete qualityList;
    qualityList = nullptr;
    delete rowsWindow;
    rowsWindow = nullptr;
    delete thumbnail;
    thumbnail = nullptr;
    delete zoomWindow;
    zoomWindow = nullptr;
    // The groups let their remaining controls go; the controls then leave
    // no pointer to a freed group behind.
    delete statusGroup;
    statusGroup = nullptr;
    delete buttonGroup;
    buttonGroup = nullptr;
    delete dragGroup;
    dragGroup = nullptr;
    delete panelGroup;
    panelGroup = nullptr;
}

void VaskProcessPanelWidget::Init()
{
    statusGroup = nullptr;
    buttonGroup = nullptr;
    dragGroup = nullptr;
    panelGroup = nullptr;
    // The constructor makes no such window, yet the destructor deletes the pointer; null is what
    // makes that delete a no-op when none was made.
    zoomWindow = nullptr;
    qualityList = nullptr;
    rowsWindow = nullptr;
    thumbnail = nullptr;
    processing = false;
    stopRequested = false;
}

// The tip is a key that GetMessage turns into the text shown. The button reports to panelGroup, so
// its id needs a case in ProcessPanelControlGroup::ControlUnSelected to have an effect on release.
VaskPushButton *VaskProcessPanelWidget::MakePushButton(const char *skin, const char *tip, int x, int y, int id)
{
    auto *button = new VaskPushButton(Skin(skin), x, y, this, id, panelGroup, 0);
    button->SetToolTip(g_VaskAsset->GetMessage(tip));
    button->Show();
    return button;
}

VaskButtonToggle *VaskProcessPanelWidget::MakeToggle(const char *skin, const char *tip, int x, int y, int id)
{
    auto *toggle = new VaskButtonToggle(Skin(skin), x, y, this, id, panelGroup, 0);
    toggle->SetToolTip(g_VaskAsset->GetMessage(tip));
    toggle->Show();
    return toggle;
}

// Boxes that take input get an id and a group, through which a commit comes back to an Update
// method. Display boxes pass -1 as id and false for editable.
VaskEdit *VaskProcessPanelWidget::MakeEdit(const char *skin, const char *font, int x, int y, int id, bool editable,
                                           int style, VaskControlGroup *group)
{
    const wxBitmap *bitmap = nullptr;
    VaskEditInfo info;
    const bool loaded = g_VaskAsset->LoadEditWidgetCached(skin, bitmap, info);
    AppAssert(loaded && bitmap != nullptr);
    // The font goes into info before the box is made, because info is how the constructor receives
    // it.
    g_VaskAsset->GetFont(font, info.font);
    auto *edit = new VaskEdit(bitmap, info, x, y, this, id, editable, style, group, 0);
    edit->Show();
    return edit;
}

// Gives the y position of a row inside rowsWindow, with the scrolling taken off. Row 3 at a height
// of 30 stands at 90; scrolled by 45 it stands at 45. The bar's value is truncated just as in
// OnScrollChange, so new rows line up with those already moved.
int VaskProcessPanelWidget::RowTop(int index) const
{
    return index * rowHeight - TruncToInt(scrollBar->GetValue());
}

// Builds the controls of one item inside rowsWindow and returns them by value. The row has no
// destructor that frees them here: the caller stores it in rows, and DeleteRowControls ends the
// controls later. The index counts from 0 and gives both the position and the number shown, so
// index 0 reads "1".
VaskProcessPanelWidget::VaskProcessEntry VaskProcessPanelWidget::MakeRow(VaskUplinkEntry *item, int index)
{
    const int y = RowTop(index);
    const int id = item->GetID();
    VaskProcessEntry row;
    row.id = id;
    row.queueIndex = index;
    row.entry = item;
    row.queuedToggle = new VaskButtonToggle(toggleSkin, 0, y, rowsWindow, id, statusGroup, 0);
    row.queuedToggle->SetOn(item->m_queued);
    // The mark has id -1 and no group, so it shows the rendered state without reporting clicks to
    // the panel.
    row.renderedMark = new VaskPushButton(markSkin, toggleWidth + nameButtonWidth, y, rowsWindow, -1, nullptr, 0);
    row.renderedMark->SetOn(item->m_rendered);
    // A rendered item can no longer be queued or unqueued from its row.
    if (row.renderedMark->GetOn())
        row.queuedToggle->SetEnabled(false);
    // A cube panorama shares the still skin, as it starts out as a still and can be switched back
    // to one.
    const VaskwxBitmapCache *skin = item->m_type == VaskUplinkEntry::kMovie ? movieSkin : stillSkin;
    row.nameButton = new VaskTextRadioButton(Decimal(index + 1), kNumberText.x, kNumberText.y, item->m_fileName,
                                             kNameText.x, kNameText.y, labelFont, textColour, backgroundColour, skin,
                                             toggleWidth, y, rowsWindow, id, buttonGroup, 0);
    row.queuedToggle->Show();
    row.renderedMark->Show();
    row.nameButton->Show();
    return row;
}

// Frees the controls and leaves the item alone, so the queue entry must be dealt with separately.
// The pointers are cleared because the row may stay in rows for a while.
void VaskProcessPanelWidget::DeleteRowControls(VaskProcessEntry &row)
{
    // Each control leaves its group as it goes.
    delete row.nameButton;
    row.nameButton = nullptr;
    delete row.renderedMark;
    row.renderedMark = nullptr;
    delete row.queuedToggle;
    row.queuedToggle = nullptr;
}

// Rebuilds the list from the application's queue, for use after the queue's contents were
// replaced. The old rows' item pointers are dropped without being followed.
void VaskProcessPanelWidget::PostLoad()
{
    // Cleared before any row is displayed: the first DisplayProcessEntry commits pending text, and
    // with no selected row that text cannot land in an item of the new queue.
    selectedId = -1;
    selectedRow = -1;
    currentEntry = nullptr;
    // Without a range the bar's value is 0: following it brings the rows
    // window's contents back to their unscrolled place, so the offset is 0
    // again and the new rows are placed from the top.
    scrollBar->SetRange(0);
    OnScrollChange();
    for (VaskProcessEntry &row : rows)
        DeleteRowControls(row);
    rows.clear();

    const std::vector<VaskUplinkEntry *> &queue = wxGetApp().GetQueueEntries();
    for (size_t i = 0; i < queue.size(); ++i)
    {
        VaskProcessEntry row = MakeRow(queue[i], static_cast<int>(i));
        scrollBar->AddToRange(rowHeight, true);
        // The row must be in rows before ProcessBtnSelected looks for its id. As the rows are
        // selected in turn, the last one in the queue ends up selected.
        rows.push_back(row);
        buttonGroup->SetOnAll(row.nameButton, false, nullptr);
        buttonGroup->SetOnControl(static_cast<unsigned int>(row.id), true, nullptr);
        ProcessBtnSelected(row.id);
    }
    // The id is still -1 when the queue was empty, and the edit area then has to be cleared
    // explicitly.
    if (selectedId == -1)
        DisplayProcessEntry(-1);
}

// Turns an item id into the row index that DisplayProcessEntry needs. Ids stay with their items
// while indexes shift on deletion, which is why the controls carry ids. The row must already be in
// rows.
void VaskProcessPanelWidget::ProcessBtnSelected(int id)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            DisplayProcessEntry(static_cast<int>(i));
    selectedId = id;
}

// The text comes from the row's controls rather than from the item, so it follows a toggle as soon
// as it changes.
void VaskProcessPanelWidget::ShowStatus(const VaskProcessEntry &row, bool notify)
{
    statusEdit->SetText(row.queuedToggle->GetOn() ? "Queued" : "UnQueued", notify);
    // Rendered takes precedence: with both the toggle and the mark on, the field ends as
    // "Rendered".
    if (row.renderedMark->GetOn())
        statusEdit->SetText("Rendered", notify);
}

// Fills the edit area from the row at index, or empties and locks it when the index lies outside
// rows, for which callers pass -1.
void VaskProcessPanelWidget::DisplayProcessEntry(int index)
{
    // Must come before selectedRow changes. Committed text reaches the Update methods, which write
    // to the row at selectedRow; one line later the old row's text would go into the new row's
    // item.
    CommitTypedFields();
    selectedRow = index;
    if (index < 0 || index >= static_cast<int>(rows.size()))
    {
        selectedRow = -1;
        thumbnail->SetThumbNail(nullptr);
        fileNameEdit->ReplaceText("", false);
        heightEdit->ReplaceText("", false);
        widthEdit->ReplaceText("", false);
        outputFolder.clear();
        shadowsToggle->SetOn(false);
        if (qualityList->GetCount() > 0)
            qualityList->SetSelected(0, false);
        frameTimeEdit->SetText("--:--:--", false);
        statusEdit->SetText("", false);
        for (VaskEdit *edit :
             {fileNameEdit, widthEdit, heightEdit, durationEdit, fpsEdit, startFrameEdit, endFrameEdit})
            edit->SetEditable(false);
        qualityList->SetEnabled(false);
        for (VaskButton *button : std::initializer_list<VaskButton *>{
                 shadowsToggle, fileButton, cubicToggle, deleteButton, duplicateButton, startButton, jumpButton})
            button->SetEnabled(false);
        return;
    }

    const VaskProcessEntry &row = rows[index];
    VaskUplinkEntry *item = row.entry;
    currentEntry = item;
    // During processing the values are still shown, but the controls keep the state they were
    // given. cubicToggle is absent from the list below because it depends on the item's type,
    // which is handled further down.
    if (!processing)
    {
        fileNameEdit->SetEditable(true);
        widthEdit->SetEditable(true);
        heightEdit->SetEditable(true);
        qualityList->SetEnabled(true);
        for (VaskButton *button : std::initializer_list<VaskButton *>{shadowsToggle, fileButton, deleteButton,
                                                                      duplicateButton, startButton, jumpButton})
            button->SetEnabled(true);
    }
    thumbnail->SetThumbNail(item->GetThumbnail());
    fileNameEdit->ReplaceText(item->m_fileName, true);
    heightEdit->ReplaceText(Decimal(item->GetHeight()), false);
    widthEdit->ReplaceText(Decimal(item->GetWidth()), false);
    outputFolder = item->m_outputPath;
    shadowsToggle->SetOn(item->GetShadows() != 0);
    // The item stores the preset's id, not its line, so the line is found by comparing ids.
    for (int i = 0; i < qualityList->GetCount(); ++i)
    {
        const auto *preset = static_cast<const VaskRenderEntry *>(qualityList->GetItemData(i));
        if (preset != nullptr && preset->GetID() == item->m_qualityPresetID)
        {
            qualityList->SetSelected(i, false);
            break;
        }
    }
    ShowStatus(row, false);

    VaskEdit *const movieFields[] = {durationEdit, fpsEdit, startFrameEdit, endFrameEdit};
    // Movies use the duration, rate and range boxes and no cubic toggle; stills and panoramas are
    // the reverse. The boxes are emptied for the latter, so no numbers of a movie shown earlier
    // remain.
    if (item->m_type == VaskUplinkEntry::kMovie)
    {
        if (!processing)
        {
            cubicToggle->SetEnabled(false);
            cubicToggle->SetOn(false);
            for (VaskEdit *edit : movieFields)
            {
                edit->SetEditable(true);
                edit->SetEnabled(true);
            }
        }
        const SimpleAnimation &movie = item->m_movie;
        durationEdit->ReplaceText(CFormat("%f", movie.m_sectionDuration), false);
        fpsEdit->ReplaceText(Decimal(movie.m_frameRate), false);
        startFrameEdit->ReplaceText(Decimal(item->m_startFrame), false);
        endFrameEdit->ReplaceText(Decimal(item->m_endFrame), false);
        // Frames are rate times duration with the fraction cut off: 30 frames a second for 2.5
        // seconds give 75.
        totalFramesEdit->ReplaceText(Decimal(TruncToInt(movie.m_frameRate * movie.m_sectionDuration)), false);
    }
    else
    {
        if (!processing)
        {
            cubicToggle->SetEnabled(true);
            for (VaskEdit *edit : movieFields)
            {
                edit->SetEditable(false);
                edit->SetEnabled(false);
            }
        }
        // In this branch a type other than kStill is a panorama, so the toggle shows which of the
        // two the item is.
        cubicToggle->SetOn(item->m_type != VaskUplinkEntry::kStill);
        for (VaskEdit *edit : movieFields)
            edit->ReplaceText("", false);
        totalFramesEdit->ReplaceText("", false);
    }
}

// A box the user typed into without Return keeps the text for the row it
// showed: committed to that row, as on Return, before the area shows another.
void VaskProcessPanelWidget::CommitTypedFields()
{
    // Works on the row at selectedRow, so callers must run it while that is still the row whose
    // values the boxes hold.
    for (VaskEdit *edit : {fileNameEdit, widthEdit, heightEdit, durationEdit, fpsEdit, startFrameEdit, endFrameEdit})
        edit->CommitTyping();
}

// Takes the movie boxes back into the selected item. A change of duration or rate resets the frame
// range to the full movie; with other ids the typed range is checked against the movie's length.
void VaskProcessPanelWidget::UpdateEditField(int id)
{
    if (selectedRow < 0 || selectedRow >= static_cast<int>(rows.size()))
        return;
    currentEntry = rows[selectedRow].entry;
    VaskUplinkEntry *item = currentEntry;
    SimpleAnimation &movie = item->m_movie;

    if (id == kDurationEdit || id == kFpsEdit)
    {
        // The duration is checked before anything is written, so a refused text leaves rate and
        // range as they were and the box returns to the stored value. The negated comparison also
        // catches a value that is not a number.
        const double duration = MakeDouble(GetText(durationEdit));
        // The movie ignores such a duration, and the range would follow
        // from a text it never took.
        if (!(duration > 0) || !std::isfinite(duration))
        {
            durationEdit->SetText(CFormat("%f", movie.m_sectionDuration), false);
            return;
        }
        movie.SetCurrentDuration(duration);
        // A rate outside these would be stored and read back as 30.
        int rate = TruncToInt(MakeDouble(GetText(fpsEdit)));
        // A typed 0 becomes 1 and 5000 becomes 1000. The box is rewritten below, so the user sees
        // the rate that was taken.
        rate = std::min(std::max(rate, kMinFrameRate), kMaxFrameRate);
        movie.m_frameRate = rate;
        fpsEdit->SetText(Decimal(rate), false);
        const int total = TruncToInt(rate * duration);
        totalFramesEdit->SetText(Decimal(total), false);
        // The old range may lie beyond the new length, so it is replaced by all frames, counted
        // from 1. A rate of 24 and a duration of 2.5 give 1 to 60.
        item->m_startFrame = 1;
        startFrameEdit->SetText("1", false);
        item->m_endFrame = total;
        endFrameEdit->SetText(Decimal(total), false);
        return;
    }

    const double frames = movie.m_frameRate * movie.m_sectionDuration;
    long long end = MakeInt(GetText(endFrameEdit));
    // The end must lie after the stored start and within the movie; otherwise it falls back to the
    // last frame. With 75 frames and a start of 10, an end of 80 or 10 becomes 75, while 11 is
    // kept. The sum is made in long long, so a start at the end of the int range cannot overflow.
    if (end > frames || end < static_cast<long long>(item->m_startFrame) + 1)
        end = TruncToInt(frames);
    item->m_endFrame = static_cast<int>(end);
    endFrameEdit->SetText(Decimal(end), true);
    long long start = MakeInt(GetText(startFrameEdit));
    // Checked after the end, because the end just settled is its limit. With an end of 40, a start
    // of 39 is kept, while 40 or 0 becomes 1.
    if (start <= 0 || start > end - 1)
        start = 1;
    item->m_startFrame = static_cast<int>(start);
    startFrameEdit->SetText(Decimal(start), true);
}

// The status field belongs to the selected row, so switching the queued toggle of another row
// leaves it unchanged.
void VaskProcessPanelWidget::UpdateEntryStatus(int id)
{
    if (id != selectedId || selectedRow < 0 || selectedRow >= static_cast<int>(rows.size()))
        return;
    ShowStatus(rows[selectedRow], true);
}

// Switches the edit area and the panel's buttons together. The rows' name buttons are included,
// which keeps the selection in place while the panel is disabled; the queued toggles and the
// scroll bar are left as they are.
void VaskProcessPanelWidget::EnablePanel(bool enable)
{
    for (VaskEdit *edit : {fileNameEdit, widthEdit, heightEdit, durationEdit, fpsEdit, startFrameEdit, endFrameEdit})
        edit->SetEnabled(enable);
    qualityList->SetEnabled(enable);
    for (VaskProcessEntry &row : rows)
        row.nameButton->SetEnabled(enable);
    for (VaskButton *button :
         std::initializer_list<VaskButton *>{shadowsToggle, cubicToggle, deleteButton, duplicateButton, startButton,
                                             fileButton, closeButton, jumpButton})
        button->SetEnabled(enable);
}

// Moves the rows by the distance since the last call, not to an absolute place. From an offset of
// 30 to a bar value of 75 the shift is -45, so the contents go up.
void VaskProcessPanelWidget::OnScrollChange()
{
    const int pos = TruncToInt(scrollBar->GetValue());
    // ScrollWindow moves child windows along with the pixels, so the rows' controls need no new
    // positions. scrollOffset must then record the same value, or the next shift would start from
    // the wrong place.
    rowsWindow->ScrollWindow(0, scrollOffset - pos);
    scrollOffset = pos;
}

// The pointer leads into the rows vector and is good until a row is added or removed. Null means
// there is no selection, and callers return on it.
VaskProcessPanelWidget::VaskProcessEntry *VaskProcessPanelWidget::SelectedRow()
{
    if (selectedRow < 0 || selectedRow >= static_cast<int>(rows.size()))
        return nullptr;
    return &rows[selectedRow];
}

// Adds the row for an item and selects it. The item must already be in the queue, as its place
// there gives the row's index, and its fields must be filled in, as they are displayed at once.
void VaskProcessPanelWidget::AppendSelectedRow(VaskUplinkEntry *item)
{
    const std::vector<VaskUplinkEntry *> &queue = wxGetApp().GetQueueEntries();
    const int index = static_cast<int>(std::find(queue.begin(), queue.end(), item) - queue.begin());
    VaskProcessEntry row = MakeRow(item, index);
    rows.push_back(row);
    // Selecting comes after the push, since ProcessBtnSelected searches rows. It also commits the
    // text pending for the row selected until now.
    ProcessBtnSelected(row.id);
    buttonGroup->SetOnAll(row.nameButton, false, nullptr);
    buttonGroup->SetOnControl(static_cast<unsigned int>(row.id), true, nullptr);
    scrollBar->AddToRange(rowHeight, true);
}

// Makes a queue item from the current view and the quality chosen in the render menu, then adds
// and selects its row. Panoramas are not made here: they come from a still through the cubic
// toggle.
bool VaskProcessPanelWidget::CreateProcessEntry(int type)
{
    AppAssert(type == VaskUplinkEntry::kStill || type == VaskUplinkEntry::kMovie);
    VaskApp &app = wxGetApp();
    wxBusyCursor busy;
    // Idle processing is halted while the view is sampled and the queue grows, and resumes once
    // the row is in place. An early return between the two calls would leave it stopped.
    app.StopIdleProcessing();

    wxImage thumb;
    {
        // Without a canvas the sample is converted as it was constructed, so the item still gets a
        // thumbnail.
        Bitmap sample(kThumbnailSize.x, kThumbnailSize.y, 3, 0);
        if (VaskGLCanvas *view = app.GetGLCanvas())
            view->Sample(sample);
        ConvertTo(thumb, sample);
    }

    const VaskRenderEntry *preset = ChosenPreset();
    AppAssert(preset != nullptr);
    auto *item = new VaskUplinkEntry(*preset);
    // The item enters the queue before AppendSelectedRow looks up its position there.
    app.GetQueueEntries().push_back(item);
    item->SetID(app.GetQueueID());
    app.SetQueueID(app.GetQueueID() + 1);
    item->SetThumbnail(new wxImage(thumb));
    // The type has to be set before the default name, whose extension depends on it.
    item->m_type = type;
    GiveDefaultName(*item);
    item->SetWidth(preset->GetWidth());
    item->SetHeight(preset->GetHeight());
    if (type == VaskUplinkEntry::kMovie)
    {
        const SimpleAnimation &movie = app.GetAnimation();
        // A new movie covers its full length: 30 frames a second for 4 seconds give the range 1 to
        // 120. The animation is copied into the item, so later edits in this panel change the
        // item's copy.
        item->m_endFrame = TruncToInt(movie.m_frameRate * movie.m_sectionDuration);
        item->m_startFrame = 1;
        item->m_movie = movie;
        // The copy is the item's: no panel listens to it.
        item->m_movie.m_pListener = nullptr;
    }
    else
        item->m_movie.Clear();
    AppendSelectedRow(item);

    app.StartIdleProcessing();
    globalCore->modified = 1;
    // Sends the size just displayed back through the boxes' own path, so the item and the boxes
    // agree on sizes of at least 1.
    UpdateEntryWidth();
    UpdateEntryHeight();
    return true;
}

// Copies the selected item under a new id and adds the copy as the selected row. The pointer found
// below leads into rows and is used before AppendSelectedRow, whose push may move the vector's
// contents.
void VaskProcessPanelWidget::DuplicateProcessEntry()
{
    wxBusyCursor busy;
    VaskProcessEntry *selected = nullptr;
    for (VaskProcessEntry &row : rows)
        if (row.id == selectedId)
            selected = &row;
    if (selected == nullptr)
        return;
    VaskApp &app = wxGetApp();
    auto *copy = new VaskUplinkEntry(*selected->entry);
    copy->SetID(app.GetQueueID());
    app.SetQueueID(app.GetQueueID() + 1);
    app.GetQueueEntries().push_back(copy);
    // Needs the new id set above. The copy gets its own default name and path, since with the
    // original's path both items would write to the same file.
    GiveDefaultName(*copy);
    AppendSelectedRow(copy);
    globalCore->modified = 1;
}

// Removes the selected item together with its row, closes the gap and selects a neighbour. Returns
// false when nothing is selected.
bool VaskProcessPanelWidget::DeleteProcessEntry()
{
    wxBusyCursor busy;
    if (selectedId == -1)
        return false;
    // While the selected row still is the one the fields show.
    CommitTypedFields();
    int removed = -1;
    // One pass does both jobs: up to the selected row it searches, after it the rows move up by
    // one. Deleting index 1 of four gives the row at index 2 the queueIndex 1, the position of the
    // removed row and the number "2".
    for (size_t i = 0; i < rows.size(); ++i)
    {
        VaskProcessEntry &row = rows[i];
        if (row.id == selectedId)
        {
            removed = static_cast<int>(i);
            continue;
        }
        if (removed < 0)
            continue;
        row.queueIndex -= 1;
        const int y = RowTop(row.queueIndex);
        row.queuedToggle->SetPosition(0, y);
        row.nameButton->SetPosition(toggleWidth, y);
        row.renderedMark->SetPosition(toggleWidth + nameButtonWidth, y);
        row.nameButton->SetText(Decimal(row.queueIndex + 1));
    }
    if (removed >= 0)
    {
        VaskProcessEntry &row = rows[removed];
        buttonGroup->DeRegister(static_cast<unsigned int>(row.id), true);
        DeleteRowControls(row);
        scrollBar->AddToRange(-rowHeight, true);
        std::vector<VaskUplinkEntry *> &queue = wxGetApp().GetQueueEntries();
        // The item is found by id and freed here, as taking its pointer out of the queue would not
        // delete it. currentEntry is cleared first, so it does not go on pointing to the freed
        // item.
        for (auto it = queue.begin(); it != queue.end(); ++it)
            if ((*it)->GetID() == selectedId)
            {
                if (currentEntry == *it)
                    currentEntry = nullptr;
                delete *it;
                queue.erase(it);
                break;
            }
        // Comes last because row is a reference into this vector. After the erase, index and
        // queueIndex agree again for the rows that moved up.
        rows.erase(rows.begin() + removed);
    }

    if (rows.empty())
    {
        DisplayProcessEntry(-1);
        selectedRow = -1;
        selectedId = -1;
    }
    else if (removed >= 0)
    {
        // The row that moved into the gap is selected, or the new last one when the end was
        // removed: of four rows, removing index 1 selects 1, removing index 3 selects 2. The early
        // commit matters here, since selectedRow may already name a different item and pending
        // text would be written to it.
        const int next = std::min(removed, static_cast<int>(rows.size()) - 1);
        buttonGroup->SetOnControl(static_cast<unsigned int>(rows[next].id), true, nullptr);
        ProcessBtnSelected(rows[next].id);
        selectedRow = next;
    }
    globalCore->modified = 1;
    Refresh(false);
    return true;
}

// Lets the user choose both folder and name, whereas UpdateEntryFileName changes the name within
// the present folder. The file types offered follow the item's type.
void VaskProcessPanelWidget::SelectNewFileName()
{
    VaskProcessEntry *row = nullptr;
    for (VaskProcessEntry &r : rows)
        if (r.id == selectedId)
            row = &r;
    if (selectedId < 0 || row == nullptr)
        return;
    VaskUplinkEntry *item = row->entry;
    const VaskApp &app = wxGetApp();
    std::string wildcard;
    switch (item->m_type)
    {
    case VaskUplinkEntry::kStill:
        wildcard = app.GetStillExtensions();
        break;
    case VaskUplinkEntry::kMovie:
        wildcard = app.GetMovieExtensions();
        break;
    case VaskUplinkEntry::kCubePanorama:
        wildcard = app.GetQTVRExtensions();
        break;
    default:
        break;
    }
    std::string chosen;
    // Nothing has been written to the item yet, so leaving the dialog without a choice changes
    // nothing.
    if (!ChooseFile(app.GetMainFrame(), "Save to...", GetText(fileNameEdit), wxString::FromUTF8(wildcard),
                    wxFD_SAVE | wxFD_OVERWRITE_PROMPT, chosen))
        return;
    // The name is the part after the last slash: "/tmp/out/logo.png" gives "logo.png". Without a
    // slash the full text is the name.
    const size_t slash = chosen.rfind('/');
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    // A path that names a folder only leaves the item as it was.
    if (name.empty())
        return;
    // Despite its name, outputFolder holds the full path including the file name, the same text as
    // m_outputPath.
    outputFolder = chosen;
    fileNameEdit->SetText(name, false);
    item->m_outputPath = chosen;
    item->m_fileName = name;
    item->m_bPathFromFile = false;
    row->nameButton->SetText2(name);
}

// Shared by both size boxes; the flag picks which dimension of the item is set.
void VaskProcessPanelWidget::UpdateEntrySize(VaskEdit *edit, bool width)
{
    VaskProcessEntry *row = SelectedRow();
    if (row == nullptr)
        return;
    const int value = ReadSize(edit);
    if (width)
        row->entry->SetWidth(value);
    else
        row->entry->SetHeight(value);
    // The box is rewritten with the number stored, so a typed 0 shows as 1.
    edit->SetText(Decimal(value), false);
}

void VaskProcessPanelWidget::UpdateEntryWidth()
{
    UpdateEntrySize(widthEdit, true);
}

void VaskProcessPanelWidget::UpdateEntryHeight()
{
    UpdateEntrySize(heightEdit, false);
}

// Takes the typed name for the selected item and its row. The name is used as typed: no extension
// is added or checked.
void VaskProcessPanelWidget::UpdateEntryFileName()
{
    VaskProcessEntry *row = SelectedRow();
    if (row == nullptr)
        return;
    VaskUplinkEntry *item = row->entry;
    const std::string name = GetText(fileNameEdit);
    // An empty name would leave the path ending in its folder.
    if (name.empty())
    {
        fileNameEdit->SetText(item->m_fileName, false);
        return;
    }
    const size_t slash = item->m_outputPath.rfind('/');
    // Replaces what follows the last slash and keeps the folder: "/home/user/Untitled7.png" with
    // the name "logo.png" becomes "/home/user/logo.png". A path without a slash is replaced
    // entirely.
    item->m_outputPath = slash == std::string::npos ? name : item->m_outputPath.substr(0, slash + 1) + name;
    item->m_fileName = name;
    item->m_bPathFromFile = false;
    outputFolder = item->m_outputPath;
    row->nameButton->SetText2(name);
}

// Gives the selected item the settings of the preset chosen in the list, then shows the result.
void VaskProcessPanelWidget::UpdateEntryQuality()
{
    VaskProcessEntry *row = SelectedRow();
    if (row == nullptr)
        return;
    // Read before the assignment below overwrites the item's size. The boxes are used rather than
    // the item, so a size typed but not yet committed counts as well.
    const int width = ReadSize(widthEdit);
    const int height = ReadSize(heightEdit);
    const int chosen = qualityList->GetSelected();
    const auto *preset = chosen >= 0 && chosen < qualityList->GetCount()
                             ? static_cast<const VaskRenderEntry *>(qualityList->GetItemData(chosen))
                             : nullptr;
    // Null covers a list without a selection as well as a line without data; the item then keeps
    // its settings.
    if (preset == nullptr)
        return;
    // The preset sets the quality; what the row's own fields show (size,
    // shadows) stays the user's.
    const int shadows = row->entry->GetShadows();
    *row->entry = *preset;
    row->entry->SetWidth(width);
    row->entry->SetHeight(height);
    row->entry->SetShadows(shadows);
    // The row is shown afresh so the edit area matches the item after the assignment; the
    // selection stays on the same row.
    DisplayProcessEntry(selectedRow);
}

// Switches the selected item between still and cube panorama by the toggle's state, and keeps its
// file name in line with the type.
void VaskProcessPanelWidget::UpdateStillEntryType()
{
    VaskProcessEntry *row = SelectedRow();
    if (row == nullptr)
        return;
    VaskUplinkEntry *item = row->entry;
    item->m_type = cubicToggle->GetOn() ? VaskUplinkEntry::kCubePanorama : VaskUplinkEntry::kStill;
    // Extensions differ between the two types when there is a movie handler; without one both use
    // .png and the name can stay. Turning the toggle on changes "/home/user/Untitled7.png" to
    // "/home/user/Untitled7.mov". Path, name, row button and box are updated together, as they
    // show the same file.
    if (wxGetApp().IsQTSupported())
    {
        const char *ext = item->m_type == VaskUplinkEntry::kCubePanorama ? "mov" : "png";
        item->m_outputPath = OutputName::WithExtension(item->m_outputPath, ext);
        item->m_fileName = OutputName::WithExtension(item->m_fileName, ext);
        outputFolder = item->m_outputPath;
        row->nameButton->SetText2(item->m_fileName);
        fileNameEdit->SetText(item->m_fileName, false);
    }
    // Stores both sizes again from the boxes, now under the new type, which also takes in a size
    // typed but not committed.
    UpdateEntryHeight();
    UpdateEntryWidth();
}

// Reads the toggle's state instead of being told it, so the group can call this for a press and a
// release alike. The item stores shadows as a number, and DisplayProcessEntry treats a value other
// than 0 as on.
void VaskProcessPanelWidget::UpdateEntryShadow()
{
    VaskProcessEntry *row = SelectedRow();
    if (row == nullptr)
        return;
    row->entry->SetShadows(shadowsToggle->GetOn() ? 1 : 0);
}

void VaskProcessPanelWidget::Draw(wxDC &dc)
{
    look.Paint(dc, backgroundColour, GetWidth(), GetHeight());
}

void VaskProcessPanelWidget::OnPaint(wxPaintEvent &)
{
    // wxWidgets requires a wxPaintDC to be made in a paint handler even if nothing is drawn;
    // without it some platforms keep sending paint events.
    wxPaintDC dc(this);
    Draw(dc);
}

// Left empty so that the background is not cleared before OnPaint draws, which would flicker; Draw
// passes the panel's full width and height to the painting.
void VaskProcessPanelWidget::OnEraseBackground(wxEraseEvent &) {}
