// Builds a borderless pop-up frame whose rows are drawn by entry objects, not child windows.
// MakeFrame creates the frame and stores the look; rows then come from an item list through
// SetupMenu and CreateEntries, or singly through the Append calls, and Adopt puts each into
// m_entries, which owns it. Mouse moves update the highlight through Status, and a left release
// goes to InSide, where the entry hit can report to its group. m_rowCount and m_rowHeight place
// new rows and size the frame, so they must stay in step with the rows.
#define VASK_SOURCE "src/VaskMenu"
#include "VaskMenu.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "VaskAssert.h"
#include "VaskControl.h"
#include "VaskControlGroup.h"
#include "VaskMenuItem.h"

// The mouse handlers only unpack the event's coordinates and pass them to the plain methods, which
// hold the behaviour.
wxBEGIN_EVENT_TABLE(VaskMenu, wxFrame) EVT_LEFT_DOWN(VaskMenu::OnLeftDownHdlr) EVT_LEFT_UP(VaskMenu::OnLeftUpHdlr)
    EVT_MOTION(VaskMenu::OnMouseMoveHdlr) EVT_PAINT(VaskMenu::OnPaint) EVT_KILL_FOCUS(VaskMenu::OnKillFocus)
        EVT_MOUSE_CAPTURE_LOST(VaskMenu::OnCaptureLost) EVT_CHAR(VaskMenu::OnChar) wxEND_EVENT_TABLE()

            VaskMenu::VaskMenu() = default;

VaskMenu::VaskMenu(std::vector<MENUITEM> &items, const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour,
                   const wxColour &highlightColour, const wxColour &headColour, const wxColour &textColour,
                   const wxFont &titleFont, const wxFont &itemFont, int x, int y, VaskControlGroup *group,
                   wxWindow *parent, int id, long style)
{
    Create(items, radioCache, backgroundColour, highlightColour, headColour, textColour, titleFont, itemFont, x, y,
           group, parent, id, style);
}

// Makes a menu without rows. The row height is still 0 and grows with the text given to the Append
// calls.
VaskMenu::VaskMenu(const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour,
                   const wxColour &highlightColour, const wxColour &headColour, const wxColour &textColour,
                   const wxFont &titleFont, const wxFont &itemFont, int x, int y, VaskControlGroup *group,
                   wxWindow *parent, int id, long)
{
    MakeFrame(radioCache, backgroundColour, highlightColour, headColour, textColour, titleFont, itemFont, x, y, group,
              parent, id);
}

// Each entry leaves its group as it goes.
VaskMenu::~VaskMenu()
{
    // The capture is given back while the frame still exists, before any entry is destroyed.
    ReleaseCapture();
    m_entries.clear();
}

bool VaskMenu::Create(std::vector<MENUITEM> &items, const VaskwxBitmapCache *radioCache,
                      const wxColour &backgroundColour, const wxColour &highlightColour, const wxColour &headColour,
                      const wxColour &textColour, const wxFont &titleFont, const wxFont &itemFont, int x, int y,
                      VaskControlGroup *group, wxWindow *parent, int id, long)
{
    const bool made = MakeFrame(radioCache, backgroundColour, highlightColour, headColour, textColour, titleFont,
                                itemFont, x, y, group, parent, id);
    // SetupMenu and CreateEntries both read this copy, so it is stored before they run. They are
    // skipped when the frame could not be made.
    m_items = items;
    if (made)
    {
        // The size must be settled first: CreateEntries takes its width from the frame and its row
        // positions from m_rowHeight.
        SetupMenu();
        CreateEntries();
    }
    return made;
}

// The part of the set-up common to both ways of building a menu. It resets the row count, row
// height, selection and pop-up button, and gives the frame its colours only if creation succeeded.
bool VaskMenu::MakeFrame(const VaskwxBitmapCache *radioCache, const wxColour &backgroundColour,
                         const wxColour &highlightColour, const wxColour &headColour, const wxColour &textColour,
                         const wxFont &titleFont, const wxFont &itemFont, int x, int y, VaskControlGroup *group,
                         wxWindow *parent, int id)
{
    long style = wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxCLIP_CHILDREN;
    // Floating needs a parent to float on.
    if (parent != nullptr)
        style |= wxFRAME_FLOAT_ON_PARENT;
    const bool made = wxFrame::Create(parent, id, wxEmptyString, wxPoint(x, y), wxDefaultSize, style);
    m_pRadioCache = radioCache;
    m_pGroup = group;
    m_titleFont = titleFont;
    m_itemFont = itemFont;
    m_BackgroundColour = backgroundColour;
    m_HighlightColour = highlightColour;
    m_HeadColour = headColour;
    m_TextColour = textColour;
    m_pPopUpButton = nullptr;
    m_rowCount = 0;
    m_rowHeight = 0;
    m_selectedId = 0;
    if (made)
    {
        SetBackgroundColour(backgroundColour);
        SetForegroundColour(backgroundColour);
        // A frame without child windows gets no keys unless it takes the focus itself.
        SetCanFocus(true);
    }
    return made;
}

// Sizes the frame for all items and leaves it hidden. If the longest text measures 90 by 16 in the
// title font, five items give a frame of 110 by 80. Without items the height is 0.
void VaskMenu::SetupMenu()
{
    m_rowCount = static_cast<int>(m_items.size());
    int w = 0, h = 0;
    if (!m_items.empty())
    {
        // The row with the most characters, the first of equal ones.
        size_t longest = 0;
        // Length is counted in characters, including the leading marker, and only the winner is
        // measured. Starting at 1 is enough because item 0 is the initial best.
        for (size_t i = 1; i < m_items.size(); ++i)
            if (m_items[i].text.length() > m_items[longest].text.length())
                longest = i;
        SetFont(m_titleFont);
        GetTextExtent(m_items[longest].text, &w, &h);
    }
    m_rowHeight = h;
    SetSize(w + 20, h * m_rowCount);
    Show(false);
    m_selectedId = 0;
}

// Takes ownership of the entry. The colours must be set before the first draw, because SetColours
// is what points the entry at its current background. The order of m_entries is also the order of
// drawing and hit testing.
void VaskMenu::Adopt(VaskMenuItem *entry, const wxColour &background, const wxFont &font)
{
    entry->SetColours(background, m_TextColour, m_HighlightColour);
    entry->SetFont(font);
    m_entries.emplace_back(entry);
}

// The first character of each text picks the kind of entry and the rest is its label. With a row
// height of 16, "%Open" as item 2 becomes a text entry labelled "Open" at y = 32. An empty text
// makes no entry but still takes up its row, since y follows the item index.
void VaskMenu::CreateEntries()
{
    const int width = GetSize().GetWidth();
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const MENUITEM &item = m_items[i];
        if (item.text.empty())
            continue;
        const wxString label = item.text.Mid(1);
        const int y = static_cast<int>(i) * m_rowHeight;
        switch (static_cast<wxChar>(item.text[0].GetValue()))
        {
        case '@':
            // Titles and breaks get the id -1 and no group, as they are never chosen.
            Adopt(new VaskMenuTitleEntry(this, -1, label, 0, y, width, m_rowHeight, nullptr), m_HeadColour,
                  m_titleFont);
            break;
        case '%':
            Adopt(new VaskMenuTextEntry(this, item.id, label, 0, y, width, m_rowHeight, m_pGroup), m_BackgroundColour,
                  m_itemFont);
            break;
        case '-':
            Adopt(new VaskMenuBreakEntry(this, -1, 0, y, width, m_rowHeight, nullptr), m_BackgroundColour, m_itemFont);
            break;
        case '*':
            Adopt(new VaskMenuRadioEntry(m_pRadioCache, this, item.id, label, 0, y, width, m_rowHeight, m_pGroup),
                  m_BackgroundColour, m_itemFont);
            break;
        default:
            break; // the row stays empty
        }
    }
}

void VaskMenu::ResizeRows(int rows)
{
    SetSize(GetSize().GetWidth(), rows * m_rowHeight);
}

// Adds a row at the bottom. With three rows of 16 the frame grows to 64 high and the new entry
// starts at y = 48. The frame keeps its width whatever the text measures.
void VaskMenu::Append(bool radio, const wxString &text, int id, VaskControlGroup *group)
{
    SetFont(m_itemFont);
    int w = 0, h = 0;
    GetTextExtent(text, &w, &h);
    // The row height only grows. In a menu built without items this is where it first gets a
    // value.
    if (h > m_rowHeight)
        m_rowHeight = h;
    ResizeRows(m_rowCount + 1);
    // A group given by the caller wins over the menu's own for this entry alone.
    VaskControlGroup *to = group != nullptr ? group : m_pGroup;
    const int width = GetSize().GetWidth();
    const int y = m_rowCount * m_rowHeight;
    VaskMenuItem *entry = radio ? static_cast<VaskMenuItem *>(new VaskMenuRadioEntry(m_pRadioCache, this, id, text, 0,
                                                                                     y, width, m_rowHeight, to))
                                : new VaskMenuTextEntry(this, id, text, 0, y, width, m_rowHeight, to);
    Adopt(entry, m_BackgroundColour, m_itemFont);
    ++m_rowCount;
}

void VaskMenu::AppendSelectItem(const wxString &text, int id, VaskControlGroup *group)
{
    Append(false, text, id, group);
}

void VaskMenu::AppendRadioItem(const wxString &text, int id, VaskControlGroup *group)
{
    Append(true, text, id, group);
}

// Nothing is measured here: the break takes the current row height, which is still 0 if it is the
// first row of a menu built without items.
void VaskMenu::AppendLineBreak()
{
    ResizeRows(m_rowCount + 1);
    Adopt(new VaskMenuBreakEntry(this, -1, 0, m_rowCount * m_rowHeight, GetSize().GetWidth(), m_rowHeight, nullptr),
          m_BackgroundColour, m_itemFont);
    ++m_rowCount;
}

// By pointer: a window control of the same group may be registered under the
// same id, and removal by id would take that one. The group lets the entry go
// (its group pointer cleared), so the entry's destructor does not leave again.
void VaskMenu::Remove(size_t pos)
{
    VaskMenuItem *entry = m_entries[pos].get();
    if (VaskControlGroup *group = entry->GetGroup())
        group->DeRegister(static_cast<VirtualControl *>(entry), false);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    // Every entry behind the removed one moves up by one row to close the gap; its x stays the
    // same.
    for (size_t i = pos; i < m_entries.size(); ++i)
    {
        int x = 0, y = 0;
        m_entries[i]->GetPosition(x, y);
        m_entries[i]->SetPosition(x, y - m_rowHeight);
    }
    --m_rowCount;
    ResizeRows(m_rowCount);
}

// The position counts entries, not rows: an item that made no entry has a row but no position. A
// position out of range is ignored.
void VaskMenu::DeleteItemPos(int pos)
{
    if (pos < 0 || pos >= static_cast<int>(m_entries.size()))
        return;
    Remove(static_cast<size_t>(pos));
}

void VaskMenu::DeleteItemID(int id)
{
    // Searches from the end, so of several entries with the same id the last one goes, while
    // FindItem returns the first. Counting down with i-- > 0 stops cleanly at 0 although size_t
    // has no negative values.
    for (size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i]->GetId() == id)
        {
            Remove(i);
            return;
        }
}

void VaskMenu::ClearAll()
{
    // Each entry is taken out of its group by pointer before it is destroyed, for the same reason
    // as in Remove.
    for (auto &entry : m_entries)
        if (VaskControlGroup *group = entry->GetGroup())
            group->DeRegister(static_cast<VirtualControl *>(entry.get()), false);
    m_entries.clear();
    m_rowCount = 0;
    // The height becomes 1 rather than 0, so the frame keeps a valid size. The next Append sets it
    // again from the row count.
    SetSize(GetSize().GetWidth(), 1);
}

int VaskMenu::FindItem(int id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->GetId() == id)
            return static_cast<int>(i);
    return -1;
}

VaskMenuItem *VaskMenu::GetEntry(int pos) const
{
    return pos >= 0 && pos < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(pos)].get() : nullptr;
}

void VaskMenu::SetItemText(int id, const wxString &text)
{
    const int pos = FindItem(id);
    if (pos < 0)
        return;
    m_entries[static_cast<size_t>(pos)]->SetText(text);
    Refresh(false);
}

// Switches the old id off before the new one on, so choosing the same id twice leaves it on. The
// id is remembered even without a group.
void VaskMenu::SetSelected(int id)
{
    if (m_pGroup != nullptr)
    {
        m_pGroup->SetOnControl(static_cast<unsigned int>(m_selectedId), false, nullptr);
        m_pGroup->SetOnControl(static_cast<unsigned int>(id), true, nullptr);
    }
    m_selectedId = id;
}

bool VaskMenu::Show(bool show)
{
    // Runs for hiding as well as showing, so a highlight from the last use does not reappear.
    OnShow();
    // Given back before the frame hides: a hidden window left on the GUI
    // library's capture stack is handed the capture again later.
    if (!show)
        m_capture.Release();
    return wxFrame::Show(show);
}

void VaskMenu::OnShow()
{
    for (auto &entry : m_entries)
        entry->Reset();
}

void VaskMenu::OnMouseButton() {}

void VaskMenu::ReleaseCapture()
{
    m_capture.Release();
}

// The argument is ignored and visibility does not change: the call only gives back the capture.
void VaskMenu::ShowMenu(bool)
{
    ReleaseCapture();
}

void VaskMenu::OnMouseMove(int x, int y)
{
    const wxSize size = GetSize();
    // Every entry is asked, because the one just left must drop its highlight as the new one gains
    // it. A point outside the menu changes no highlight.
    if (x > 0 && x < size.GetWidth() && y > 0 && y < size.GetHeight())
        for (auto &entry : m_entries)
            entry->Status(x, y);
    // Draws at once instead of waiting for a paint event, so the highlight follows the pointer
    // directly.
    wxClientDC dc(this);
    OnDraw(&dc);
}

// A press matters only outside the frame, where it arrives because the mouse is captured; it then
// resets the pop-up button. A press inside does nothing, since the choice is made on release.
void VaskMenu::OnLeftDown(int x, int y)
{
    const wxSize size = GetSize();
    if (x < 0 || x > size.GetWidth() || y < 0 || y > size.GetHeight())
        if (m_pPopUpButton != nullptr)
            m_pPopUpButton->Reset();
}

// One entry at most holds the point; its report may change the menu, so
// nothing is asked after it.
void VaskMenu::OnLeftUp(int x, int y)
{
    const wxSize size = GetSize();
    if (!(x > 0 && x < size.GetWidth() && y > 0 && y < size.GetHeight()))
        return;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->InSide(x, y))
            return;
}

// Composes the whole menu in a bitmap and copies it over in one step, so no half-drawn rows are
// seen. Without entries or area it returns early, as a bitmap needs at least one pixel each way.
void VaskMenu::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    const wxSize size = GetSize();
    if (m_entries.empty() || size.GetWidth() < 1 || size.GetHeight() < 1)
        return;
    wxBitmap image(size.GetWidth(), size.GetHeight(), wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC memory(image);
    // Rows without an entry show the background.
    memory.SetBackground(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
    memory.Clear();
    for (auto &entry : m_entries)
        entry->OnDraw(&memory);
    dc->Blit(0, 0, size.GetWidth(), size.GetHeight(), &memory, 0, 0, wxCOPY, false);
    memory.SelectObject(wxNullBitmap);
}

void VaskMenu::OnLeftDownHdlr(wxMouseEvent &event)
{
    OnLeftDown(event.GetX(), event.GetY());
}

void VaskMenu::OnLeftUpHdlr(wxMouseEvent &event)
{
    OnLeftUp(event.GetX(), event.GetY());
}

void VaskMenu::OnMouseMoveHdlr(wxMouseEvent &event)
{
    OnMouseMove(event.GetX(), event.GetY());
}

void VaskMenu::OnPaint(wxPaintEvent &)
{
    // A paint handler has to create a wxPaintDC even when OnDraw then draws nothing; otherwise the
    // area can stay marked for repainting.
    wxPaintDC dc(this);
    OnDraw(&dc);
    m_capture.OnPaint();
}

// The common way out for lost focus, lost capture and Escape. Pass true when the capture has
// already been taken away, so it is not released again.
void VaskMenu::LoseFocus(bool released)
{
    if (!released)
        ReleaseCapture();
    if (m_pPopUpButton != nullptr)
        m_pPopUpButton->Reset();
}

void VaskMenu::OnKillFocus(wxFocusEvent &event)
{
    LoseFocus(false);
    // Skipping lets the GUI library do its own focus handling as well.
    event.Skip();
}

// The capture is already gone: only the pop-up button is reset.
void VaskMenu::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    LoseFocus(true);
}

// Escape closes the menu without a choice, as a press outside it does. (The
// GUI library sends no char hook to a window holding the capture.)
void VaskMenu::OnChar(wxKeyEvent &event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
    {
        event.Skip();
        return;
    }
    LoseFocus(false);
}
