// Shows the application's stored settings entries as a column of radio rows and edits the selected
// one through a title box and a description box. Clicks, drags and confirmed edits reach three
// small control groups, which call back into the panel. Selection runs through
// SettingsBtnSelected, which first stores the boxes' texts in the entry being left and then loads
// the next one. The rows and the entries are two separate lists joined by id, so adding and
// removing must change both. Row positions depend on the scroll bar's value, and m_scrollOffset
// remembers the value the window was last scrolled to.
#define APP_SOURCE "app/BUIEditPanels/VaskSettingsPanelWidget"
#include "VaskSettingsPanelWidget.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "AppAssert.h"
#include "AppAssetLookup.h"
#include "AssetManager.h"
#include "BlendOMatic.h"
#include "Core.h"
#include "MainWindowPanels.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskEntryObjects.h"
#include "VaskTextRadioButton.h"

SettingsPanelControlGroup::SettingsPanelControlGroup(VaskSettingsPanelWidget *panel) : m_panel(panel) {}

SettingsPanelControlGroup::~SettingsPanelControlGroup() = default;

// Both text boxes report here through their ids, and the text is stored in the current entry at
// once rather than when the selection moves.
void SettingsPanelControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    if (id == VaskSettingsPanelWidget::kTitleId)
        m_panel->SetCurrentTitle();
    else if (id == VaskSettingsPanelWidget::kDescriptionId)
        m_panel->SetCurrentDescript();
}

// The three buttons act on the unselect call, unlike the text boxes, which act on the select call.
void SettingsPanelControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VaskSettingsPanelWidget::kCloseId:
        ShowDefaultPanelOf(m_panel);
        break;
    case VaskSettingsPanelWidget::kAddId:
        m_panel->AddSettingsButton();
        break;
    case VaskSettingsPanelWidget::kRemoveId:
        m_panel->MinusSettingsButton(VaskSettingsPanelWidget::kRemoveId);
        break;
    default:
        break;
    }
}

SettingsDragControlGroup::SettingsDragControlGroup(VaskSettingsPanelWidget *panel) : m_panel(panel) {}

SettingsDragControlGroup::~SettingsDragControlGroup() = default;

void SettingsDragControlGroup::ControlDrag(unsigned int id, VaskControl *)
{
    if (id == VaskSettingsPanelWidget::kScrollBarId)
        m_panel->OnScrollChange();
}

SettingsBtnControlGroup::SettingsBtnControlGroup(VaskSettingsPanelWidget *panel) : m_panel(panel) {}

SettingsBtnControlGroup::~SettingsBtnControlGroup() = default;

void SettingsBtnControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    m_panel->SettingsBtnSelected(static_cast<int>(id));
}

wxBEGIN_EVENT_TABLE(VaskSettingsPanelWidget, VaskWindow) EVT_PAINT(VaskSettingsPanelWidget::OnPaint)
    EVT_ERASE_BACKGROUND(VaskSettingsPanelWidget::OnEraseBackground) wxEND_EVENT_TABLE()

        namespace
{

    constexpr auto Image = FindImage;
    constexpr auto Skin = FindSkin;
    constexpr auto Colour = RequiredColour;
    constexpr auto Font = RequiredFont;

    // "01" to "09", then "10", "11" and on.
    std::string Label(int n)
    {
        return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
    }

    // Linear search by id; null when no entry has it, which SettingsBtnSelected relies on to
    // ignore unknown ids.
    VaskSettingsEntry *FindEntry(int id)
    {
        for (VaskSettingsEntry *entry : wxGetApp().GetSettingsEntries())
            if (entry->m_id == id)
                return entry;
        return nullptr;
    }

} // namespace

VaskSettingsPanelWidget::VaskSettingsPanelWidget(wxWindow *parent, int id, wxString panelColour,
                                                 wxString backgroundColour, wxString, const wxPoint &pos, wxSize size,
                                                 long style)
    : VaskWindow(pos.x, pos.y, size.GetWidth(), size.GetHeight(), parent, id, style)
{
    Init();
    SetBgColour(Colour("darkgrey"));
    m_scrollOffset = 0;

    // The groups must exist before the controls below, since each Create call and each later row
    // is handed its group's pointer.
    m_panelGroup = new SettingsPanelControlGroup(this);
    m_dragGroup = new SettingsDragControlGroup(this);
    m_rowGroup = new SettingsBtnControlGroup(this);

    const wxBitmap *frame = Image("stngs_frame.sts");
    const wxBitmap *frameTop = Image("stngs_frame_top.sts");

    const wxPoint close = BUIPanelLook::CloseButtonPos(0);
    m_closeButton.Create(Skin("stngs_xbutton_states.sts"), close.x, close.y, this, kCloseId, m_panelGroup, 0);
    m_closeButton.SetToolTip(g_VaskAsset->GetMessage("Close Settings Panel"));
    m_addButton.Create(Skin("stngs_plusbutton_states.sts"), 125, 130, this, kAddId, m_panelGroup, 0);
    m_addButton.SetToolTip(g_VaskAsset->GetMessage("Add Item"));
    m_removeButton.Create(Skin("stngs_minusbutton_states.sts"), 125, 155, this, kRemoveId, m_panelGroup, 0);
    m_removeButton.SetToolTip(g_VaskAsset->GetMessage("Remove Item"));

    m_rowFont = Font("stngs_btn_label");
    m_background = Colour(backgroundColour.utf8_string());
    m_panelColour = Colour(panelColour.utf8_string());

    const wxBitmap *skin = nullptr;
    VaskEditInfo info;
    g_VaskAsset->LoadEditWidgetCached("stngs_title_edit.sts", skin, info);
    m_title.Create(skin, info, 220, 60, this, kTitleId, false, VaskEdit::kText, m_panelGroup, 0);
    m_title.SetFont(Font("stngs_title"));
    // A fresh info for each box keeps values loaded for the previous skin from carrying over into
    // the next.
    info = VaskEditInfo();
    g_VaskAsset->LoadEditWidgetCached("stngs_Num_edit.sts", skin, info);
    m_entryNumber.Create(skin, info, 150, 54, this, kNumberId, false, VaskEdit::kInteger, m_panelGroup, 0);
    m_entryNumber.SetFont(Font("stngs_num_label"));
    info = VaskEditInfo();
    g_VaskAsset->LoadEditWidgetCached("stngs_descript_edit.sts", skin, info);
    m_description.Create(skin, info, 185, 90, this, kDescriptionId, false, m_panelGroup, 0);
    m_description.SetFont(Font("stngs_descrp"));

    m_rowImages = Skin("stngs_scrolindicator_states.sts");
    m_visibleRows = 6.5f;
    m_rowImages->GetSize(m_rowWidth, m_rowHeight);

    // The window's height follows from the row image: with rows 20 pixels high, 6.5 rows give 130
    // pixels. The scroll bar gets the same height and page size, so the two must be changed
    // together.
    const int shown = static_cast<int>(m_visibleRows * m_rowHeight);
    m_rowWindow = new VaskWindow(40, 45, m_rowWidth, shown, this, -1, 0);
    m_rowWindow->SetBgColour(m_background);

    m_scrollBar.Create(Image("stngs_scroll_off.sts"), Image("stngs_scroll_up.sts"), Image("stngs_scroll_down.sts"),
                       m_panelColour, m_background, m_visibleRows * m_rowHeight, 15, 40, shown, this, kScrollBarId,
                       m_dragGroup, 0);
    // The range starts empty and grows or shrinks by one row height with each row added or
    // removed.
    m_scrollBar.SetRange(0);

    m_look.Create(GetWidth(), GetHeight(), frameTop, frame);

    // No entry is current yet, so this writes nothing back and only puts the boxes in their empty,
    // read-only state.
    SettingsBtnSelected(-1);
    Show(false);
}

VaskSettingsPanelWidget::~VaskSettingsPanelWidget()
{
    // The rows go first because DestroyRows takes each button out of m_rowGroup, which has to be
    // alive for that.
    DestroyRows();
    delete m_rowGroup;
    delete m_panelGroup;
    delete m_dragGroup;
    m_rowGroup = nullptr;
    m_panelGroup = nullptr;
    m_dragGroup = nullptr;
}

// Sets the pointers to null and frees nothing, so it belongs before the groups and the row window
// are created, as in the constructor.
void VaskSettingsPanelWidget::Init()
{
    m_current = nullptr;
    m_rowGroup = nullptr;
    m_panelGroup = nullptr;
    m_dragGroup = nullptr;
    m_rowImages = nullptr;
    m_rowWindow = nullptr;
}

// Places the row relative to the scrolled window: with rows 20 pixels high and the bar at 50,
// index 3 lands at 3 * 20 - 50 = 10. The bar's value must therefore be up to date before a row is
// made.
VaskTextRadioButton *VaskSettingsPanelWidget::MakeRowButton(const std::string &label, int id, int index)
{
    const int v = static_cast<int>(m_scrollBar.GetValue());
    return new VaskTextRadioButton(label, 10, 6, m_rowFont, m_background, m_panelColour, m_rowImages, 0,
                                   index * m_rowHeight - v, m_rowWindow, id, m_rowGroup, 0);
}

// Touches only the rows; the application's entries stay as they are. Each button leaves the radio
// set before it is destroyed, so the set is not left with a dead control.
void VaskSettingsPanelWidget::DestroyRows()
{
    for (BUISettingsEntry &row : m_rows)
    {
        m_rowGroup->DeRegister(static_cast<unsigned int>(row.id), true);
        row.button->Destroy();
    }
    m_rows.clear();
}

// Comparing first means that merely moving between entries, which passes through here, does not
// mark the planet modified.
void VaskSettingsPanelWidget::WriteBack(std::string &field, const std::string &text)
{
    // Quitting or loading must ask before an edited text is lost.
    if (field != text)
    {
        field = text;
        globalCore->modified = 1;
    }
}

void VaskSettingsPanelWidget::SettingsBtnSelected(int id)
{
    // The boxes still hold the old entry's text here, so it has to be saved before they are
    // refilled below.
    if (m_current != nullptr)
    {
        std::string text;
        m_title.GetText(text);
        WriteBack(m_current->m_title, text);
        m_description.GetText(text);
        WriteBack(m_current->m_description, text);
    }
    if (id == -1)
    {
        m_entryNumber.SetText("", false);
        m_entryNumber.Show(false);
        m_title.SetText("No Settings Selected", false);
        m_description.SetText("", false);
        m_title.SetEditable(false);
        m_description.SetEditable(false);
        m_current = nullptr;
        return;
    }
    VaskSettingsEntry *entry = FindEntry(id);
    // With an unknown id the previous entry stays current and the boxes keep its text, which was
    // already stored above.
    if (entry == nullptr)
        return;
    m_entryNumber.Show(true);
    m_entryNumber.SetText(entry->m_label, false);
    m_title.SetText(entry->m_title, false);
    m_description.SetText(entry->m_description, false);
    m_title.SetEditable(true);
    m_description.SetEditable(true);
    BlenderOfMainWindow()->SetValues(entry->m_states);
    m_current = entry;
}

// Makes an entry and its row under the application's next id, then selects it.
void VaskSettingsPanelWidget::AddSettingsButton()
{
    VaskApp &app = wxGetApp();
    const int n = app.GetSettingsID();
    const std::string label = Label(n);

    auto *entry = new VaskSettingsEntry;
    entry->m_id = n;
    entry->m_label = label;
    // The counter only moves forward here, and removal does not lower it: with entries 1, 2 and 3,
    // removing 2 and adding again gives id 4 at row index 2. Id and index must not be mixed up.
    app.SetSettingsID(n + 1);

    BUISettingsEntry row;
    row.id = n;
    row.index = static_cast<int>(m_rows.size());
    row.button = MakeRowButton(label, n, row.index);
    m_rows.push_back(row);

    m_scrollBar.AddToRange(m_rowHeight, true);
    // The entry must be in the application's list before SettingsBtnSelected below, which looks it
    // up by id and would otherwise return without selecting it.
    app.GetSettingsEntries().push_back(entry);

    // No click chose this row, so the radio set is brought in line by code.
    m_rowGroup->SetOnAll(row.button, false, nullptr);
    m_rowGroup->SetOnControl(static_cast<unsigned int>(n), true, nullptr);
    SettingsBtnSelected(n);

    globalCore->modified = 1;
}

// Removes the current entry with its row and selects a neighbour; does nothing when none is
// selected. The argument is not used.
void VaskSettingsPanelWidget::MinusSettingsButton(int)
{
    if (m_current == nullptr)
        return;
    const int v = static_cast<int>(m_scrollBar.GetValue());
    const int removedId = m_current->m_id;

    // While index is -1 the row is still being looked for; afterwards each later row moves up one
    // place. With rows 20 pixels high and the bar at 10, removing row 1 sends row 2 to 1 * 20 - 10
    // = 10.
    int index = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        BUISettingsEntry &row = m_rows[i];
        if (index != -1)
        {
            row.index -= 1;
            // A row one pixel above the window's top lies at -1, which is no default here.
            row.button->Move(0, row.index * m_rowHeight - v, wxSIZE_ALLOW_MINUS_ONE);
        }
        else if (row.id == removedId)
            index = static_cast<int>(i);
    }
    AppAssert(index != -1);

    // A copy, because the erase below overwrites or ends the element in the vector.
    BUISettingsEntry removed = m_rows[index];
    m_rowGroup->DeRegister(static_cast<unsigned int>(removed.id), true);
    removed.button->Destroy();
    m_rows.erase(m_rows.begin() + index);

    m_scrollBar.AddToRange(-m_rowHeight, true);

    std::vector<VaskSettingsEntry *> &entries = wxGetApp().GetSettingsEntries();
    auto found = std::find_if(entries.begin(), entries.end(),
                              [removedId](VaskSettingsEntry *e) { return e->m_id == removedId; });
    if (found != entries.end())
    {
        delete *found;
        entries.erase(found);
    }
    // Must be cleared before the next SettingsBtnSelected, which would otherwise write the boxes'
    // texts into the deleted entry.
    m_current = nullptr;
    // Quitting or loading must ask before the removal is lost.
    globalCore->modified = 1;

    if (m_rows.empty())
    {
        SettingsBtnSelected(-1);
        Refresh(false);
        return;
    }
    // The row that moved into the gap is taken, or the new last row if the bottom one went: of
    // three rows, removing index 1 selects index 1, removing index 2 selects min(2, 1) = 1.
    const BUISettingsEntry &next = m_rows[std::min(static_cast<size_t>(index), m_rows.size() - 1)];
    SettingsBtnSelected(next.id);
    Refresh(false);
    m_rowGroup->SetOnAll(next.button, false, nullptr);
    m_rowGroup->SetOnControl(static_cast<unsigned int>(next.id), true, nullptr);
}

void VaskSettingsPanelWidget::SetCurrentTitle()
{
    if (m_current == nullptr)
        return;
    std::string text;
    m_title.GetText(text);
    WriteBack(m_current->m_title, text);
}

void VaskSettingsPanelWidget::SetCurrentDescript()
{
    if (m_current == nullptr)
        return;
    std::string text;
    m_description.GetText(text);
    WriteBack(m_current->m_description, text);
}

// Selecting -1 still saves the texts of the entry being left, but its stored weights are not
// touched here.
void VaskSettingsPanelWidget::SliderChanged()
{
    m_rowGroup->SetOnAll(static_cast<VaskControl *>(nullptr), false, nullptr);
    SettingsBtnSelected(-1);
}

// Scrolls by the difference from the last offset, and the row buttons move along as child windows.
// Going from 30 to 50 shifts the content by -20, that is, upwards.
void VaskSettingsPanelWidget::OnScrollChange()
{
    const int v = static_cast<int>(m_scrollBar.GetValue());
    m_rowWindow->ScrollWindow(0, m_scrollOffset - v, nullptr);
    m_scrollOffset = v;
}

// Rebuilds the rows from the application's entries; adding and removing are enabled only if there
// are scene states.
void VaskSettingsPanelWidget::PostLoad()
{
    const bool any = globalCore->sceneStates.Count() != 0;
    m_addButton.SetEnabled(any);
    m_removeButton.SetEnabled(any);

    DestroyRows();
    // Dropped without writing back, so text left in the boxes cannot reach an entry through an old
    // pointer.
    m_current = nullptr;
    // Offset and range are reset before the rows are made, because their positions are computed
    // from the bar's value.
    m_scrollOffset = 0;
    m_scrollBar.SetRange(0);

    for (VaskSettingsEntry *entry : wxGetApp().GetSettingsEntries())
    {
        BUISettingsEntry row;
        row.id = entry->m_id;
        row.index = static_cast<int>(m_rows.size());
        row.button = MakeRowButton(entry->m_label, entry->m_id, row.index);
        m_rows.push_back(row);
        m_scrollBar.AddToRange(m_rowHeight, true);
    }
    SettingsBtnSelected(-1);
}

void VaskSettingsPanelWidget::Draw(wxDC &dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    m_look.Paint(dc, m_background, w, h);
}

void VaskSettingsPanelWidget::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}

// Left empty so the background is not erased before OnPaint draws the whole client area, which
// would flicker.
void VaskSettingsPanelWidget::OnEraseBackground(wxEraseEvent &) {}
