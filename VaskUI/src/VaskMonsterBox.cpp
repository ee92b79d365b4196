// Draws a list of columns with headings, separator lines and a scroll bar when needed, and keeps
// its cells as child windows of an inner panel. Each column owns its heading and a vector of
// cells; a row is just the same index in each column, so callers must add one cell per column to
// keep rows whole. Changes to the rows or the height lead to CheckForScroll, which shows or hides
// the bar, while SetScrollPos moves the cells. scrollOffset records how far they have moved, so
// code that places cells afresh has to reset it.
#define VASK_SOURCE "src/VaskMonsterBox"
#include "VaskMonsterBox.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "MonsterScrollBar.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskControlHint.h"
#include "VaskEdit.h"
#include "VaskEditInfo.h"
#include "VaskPushButton.h"
#include "VaskText.h"
#include "VaskToggleButton.h"

namespace {

// The GUI library refuses windows and bitmaps without pixels.
int AtLeastOne(int v)
{
    return v < 1 ? 1 : v;
}

// Offset that centres `inner` in `outer`, halves truncated toward zero.
int CentreOffset(int outer, int inner)
{
    return (outer - inner) / 2;
}

} // namespace

// ---- headings

ColumnHeading::~ColumnHeading() = default;

TextColumnHeading::TextColumnHeading(const std::string &t, const wxColour &c) : text(t), colour(c) {}

TextColumnHeading::TextColumnHeading(const std::string &t, const wxColour &c, const wxFont &f) : text(t), colour(c)
{
    SetFont(f);
}

void TextColumnHeading::Draw(wxDC *dc)
{
    VaskAssert(dc != nullptr && column != nullptr);
    // Clipping regions intersect in wx, so each heading destroys its own at the end; otherwise the
    // next column would be cut down to an empty overlap.
    dc->SetClippingRegion(column->x, 0, column->width, 9999);
    if (fontSet)
        dc->SetFont(font);
    const wxString shown = ToWx(text);
    // Measured after the font is set, so that centring uses the width really drawn. Text wider
    // than the column gets a negative offset: 60 and 100 give -20, which shows the middle and
    // clips both ends.
    int offset = 0;
    if (centred)
        offset = CentreOffset(column->width, dc->GetTextExtent(shown).GetWidth());
    dc->SetTextForeground(colour);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->DrawText(shown, column->x + offset, 0);
    dc->DestroyClippingRegion();
}

void BitmapColumnHeading::Draw(wxDC *dc)
{
    VaskAssert(dc != nullptr && column != nullptr);
    if (bitmap == nullptr || !bitmap->IsOk())
        return;
    dc->SetClippingRegion(column->x, 0, column->width, 9999);
    const int offset = centred ? CentreOffset(column->width, bitmap->GetWidth()) : 0;
    wxMemoryDC source;
    // Selecting as a source only lets the const bitmap be read without a copy of its own.
    source.SelectObjectAsSource(*bitmap);
    dc->Blit(column->x + offset, 0, bitmap->GetWidth(), bitmap->GetHeight(), &source, 0, 0, wxCOPY, false);
    dc->DestroyClippingRegion();
}

// ---- cells

wxBEGIN_EVENT_TABLE(ColumnEntry, wxWindow) EVT_PAINT(ColumnEntry::OnPaint)
    EVT_ERASE_BACKGROUND(ColumnEntry::OnEraseBackground) wxEND_EVENT_TABLE()

        ColumnEntry::ColumnEntry(wxPanel *panel)
    : wxWindow(panel, -1)
{}

void ColumnEntry::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The cell fills its whole area itself. The foreground colour serves as the colour of the grid
    // line below, and PlaceEntry sets both.
    dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetPen(wxPen(GetForegroundColour(), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(0, size.GetHeight() - 1, size.GetWidth(), size.GetHeight() - 1);
}

// Taking the event and doing nothing keeps wx from erasing first, which would flicker before
// OnPaint fills the cell.
void ColumnEntry::OnEraseBackground(wxEraseEvent &) {}

StaticTextColumnEntry::StaticTextColumnEntry(wxPanel *panel, const std::string &t, const wxColour &textColour,
                                             const wxColour &background, bool isCentred, VaskControlGroup *group)
    : ColumnEntry(panel), text(t), centred(isCentred)
{
    VaskEditInfo info;
    info.left = 0;
    info.top = 0;
    // Width and height are only a start; SetGeometry gives the edit its real place.
    info.width = 100;
    info.height = 14;
    info.textColour = textColour;
    info.selectColour = textColour;
    info.backColour = background;
    info.font = wxNullFont;
    // The cell is the parent window, so the edit is destroyed together with it.
    edit = new VaskEdit(nullptr, info, 0, 0, this, -1, false, VaskEdit::kText, group, 0);
    edit->SetText(text, false);
}

void StaticTextColumnEntry::SetGeometry(int x, int y, int w, int h)
{
    wxWindow::SetSize(x, y, w, h);
    int offset = 0;
    if (centred)
        offset = CentreOffset(w, edit->GetTextExtent(ToWx(text)).GetWidth());
    // The left edge moves by the offset and the width shrinks by it, so the right edge stays at w:
    // a 40 pixel text in a 100 pixel cell gets x 30 and width 70. One pixel of height is left free
    // for the line that OnPaint draws.
    edit->SetWindowPos(offset, 0, w - offset, h - 1);
}

bool StaticTextColumnEntry::BelongsToMe(VaskControl *control)
{
    // A null control belongs to no cell, so FindRowColumn answers -1 for it.
    return control != nullptr && control == edit;
}

VaskControl *StaticTextColumnEntry::GetControl()
{
    return edit;
}

CheckBoxColumnEntry::CheckBoxColumnEntry(wxPanel *panel, const VaskwxBitmapCache *cache, VaskControlGroup *group,
                                         bool isOn)
    : ColumnEntry(panel), on(isOn)
{
    toggle = new VaskButtonToggle(cache, 0, 0, this, -1, group, 0);
    if (on)
        toggle->SetOn(true);
}

void CheckBoxColumnEntry::SetGeometry(int x, int y, int w, int h)
{
    wxWindow::SetSize(x, y, w, h);
    // The toggle keeps its own size and is only centred: one 11 pixels high in a 15 pixel row sits
    // at y 2.
    const wxSize own = toggle->wxWindow::GetSize();
    toggle->SetPosition(CentreOffset(w, own.GetWidth()), CentreOffset(h, own.GetHeight()));
}

bool CheckBoxColumnEntry::BelongsToMe(VaskControl *control)
{
    return control != nullptr && control == toggle;
}

VaskControl *CheckBoxColumnEntry::GetControl()
{
    return toggle;
}

// ---- columns

MonsterColumn::MonsterColumn(VaskMonsterBox *list, int left, int w, ColumnHeading *title)
    : x(left), width(w), requestedWidth(w), heading(title), box(list)
{
    if (heading != nullptr)
        heading->column = this;
}

// The cells are child windows of the row area and go with it.
MonsterColumn::~MonsterColumn()
{
    delete heading;
}

// Places the cells as if nothing were scrolled, row 3 at y 45 with 15 pixel rows. A caller with a
// scrolled panel must therefore zero scrollOffset and scroll again, as SetSize does.
void MonsterColumn::SetWidth(int left, int w)
{
    x = left;
    width = w;
    const int rowHeight = box != nullptr ? box->GetRowHeight() : 15;
    for (size_t r = 0; r < entries.size(); ++r)
        entries[r]->SetGeometry(x, static_cast<int>(r) * rowHeight, width, rowHeight);
}

void MonsterColumn::DeleteEntry(int index)
{
    VaskAssert(index >= 0 && static_cast<size_t>(index) < entries.size());
    ColumnEntry *entry = entries[index];
    // Taken out of the vector first, so that no entry is left pointing at a destroyed window.
    entries.erase(entries.begin() + index);
    entry->Destroy();
}

void MonsterColumn::ClearAll()
{
    for (ColumnEntry *entry : entries)
        entry->Destroy();
    entries.clear();
}

void MonsterColumn::InsertEntry(int index, ColumnEntry *entry, int)
{
    VaskAssert(entry != nullptr);
    // An index equal to the size is allowed and appends.
    VaskAssert(index >= 0 && static_cast<size_t>(index) <= entries.size());
    entries.insert(entries.begin() + index, entry);
    entry->SetColumn(this);
}

// ---- the list

wxBEGIN_EVENT_TABLE(VaskMonsterBox, VaskControl) EVT_LEFT_DOWN(VaskMonsterBox::LocalLeftDown)
    EVT_LEFT_UP(VaskMonsterBox::LocalLeftUp) EVT_LEFT_DCLICK(VaskMonsterBox::LocalLeftDClick)
        EVT_MOTION(VaskMonsterBox::LocalMotion) wxEND_EVENT_TABLE()

            VaskMonsterBox::VaskMonsterBox() = default;

VaskMonsterBox::VaskMonsterBox(const wxBitmap *frame1, const wxBitmap *frame2, const wxBitmap *divider, int x, int y,
                               int w, int h, std::string &label, wxWindow *parent, int id, VaskControlGroup *group,
                               long style)
{
    Create(frame1, frame2, divider, x, y, w, h, label, parent, id, group, style);
}

VaskMonsterBox::~VaskMonsterBox()
{
    // These two were made with new in MakeCorners. The frame bitmaps belong to the caller and are
    // not deleted; they must stay alive as long as the list draws, since only their pointers are
    // held.
    delete cornerTopRight;
    delete cornerBottomRight;
    cornerTopRight = cornerBottomRight = nullptr;
    for (MonsterColumn *column : columns)
        delete column;
    columns.clear();
}

void VaskMonsterBox::Defaults()
{
    rowHeight = 15;
    resizable = true;
    maxHeight = 9999;
    name = "no name";
    scrollBar = nullptr;
    rowCount = 0;
    scrollOffset = 0;
    dragging = false;
}

bool VaskMonsterBox::Create(const wxBitmap *frame1, const wxBitmap *frame2, const wxBitmap *divider, int x, int y,
                            int w, int h, std::string &label, wxWindow *parent, int id, VaskControlGroup *group,
                            long style)
{
    const bool made = VaskControl::Create(x, y, w, h, parent, id, group, style);
    if (made)
    {
        // Defaults overwrites the name, so it has to run before the label is stored.
        Defaults();
        name = label;
        backBuffer = wxBitmap(AtLeastOne(w), AtLeastOne(h), wxBITMAP_SCREEN_DEPTH);
        width = baseWidth = w;
        height = h;
        // Leaves 40 pixels above the rows and 22 below: a height of 200 gives 138. A small list
        // makes this zero or less, so it is clamped wherever it sizes a window.
        panelHeight = h - 62;
        frameBitmaps[0] = frame1;
        frameBitmaps[1] = frame2;
        frameBitmaps[2] = divider;
        panel = new wxPanel(this, -1, wxPoint(12, 40), wxSize(AtLeastOne(w - 50), AtLeastOne(h - 62)),
                            wxBORDER_NONE | wxTAB_TRAVERSAL);
    }
    plain = (style & kPlain) != 0;
    scrollColour = Color(1, 1, 1);
    return made;
}

// Call this before adding cells and before the first draw: PlaceEntry hands the colours to each
// new cell and MakeCorners paints them into bitmaps once, and neither is redone here.
void VaskMonsterBox::SetColors(wxColour &background, wxColour &frame, wxColour &line)
{
    backgroundColour = background;
    frameColour = frame;
    cellLineColour = line;
    separatorColour = line;
    if (panel != nullptr)
        panel->SetBackgroundColour(background);
}

// Scales each column from its requested width against the width at creation, not from its current
// width, so repeated resizes pile up no rounding error. In a list made 400 wide, a column of 100
// becomes 150 at a width of 600.
void VaskMonsterBox::SetSize(int w, int h)
{
    VaskWindow::SetSize(w, h);
    backBuffer = wxBitmap(AtLeastOne(w), AtLeastOne(h), wxBITMAP_SCREEN_DEPTH);
    int x = 0;
    for (MonsterColumn *column : columns)
    {
        // A list made without width has nothing to scale against.
        const int newWidth = baseWidth != 0 ? (w * column->requestedWidth) / baseWidth : column->requestedWidth;
        column->SetWidth(x, newWidth);
        x += newWidth;
    }
    width = w;
    height = h;
    panelHeight = h - 62;
    if (panel != nullptr)
        panel->SetSize(AtLeastOne(w - 50), AtLeastOne(panelHeight));
    if (scrollBar != nullptr)
    {
        scrollOffset = 0; // the cells were just placed unscrolled
        // Needs the new panelHeight, from which SetScrollPos works out its range.
        SetScrollPos(scrollBar->GetSliderVal());
        scrollBar->SetWindowPos(w - 22, 0, scrollBar->GetWidth(), AtLeastOne(h));
        // Applied once more in case moving the bar changed the slider; with the same value the
        // offset is equal and nothing scrolls.
        SetScrollPos(scrollBar->GetSliderVal());
    }
    for (VaskPushButton *button : buttons)
        button->SetPosition(button->GetPosX(), panelHeight + 45);
    CheckForScroll();
    Refresh(false);
}

// The new column starts at the right edge of the last one. Its width is understood as measured at
// the list's creation width, because SetSize scales it from there.
void VaskMonsterBox::AddColumn(const wxBitmap *bitmap, int w, bool centred)
{
    auto *heading = new BitmapColumnHeading(bitmap);
    heading->centred = centred;
    const int x = columns.empty() ? 0 : columns.back()->x + columns.back()->width;
    columns.push_back(new MonsterColumn(this, x, w, heading));
}

void VaskMonsterBox::AddColumn(const std::string &text, const wxColour &colour, int w, bool centred)
{
    auto *heading = new TextColumnHeading(text, colour);
    heading->centred = centred;
    const int x = columns.empty() ? 0 : columns.back()->x + columns.back()->width;
    columns.push_back(new MonsterColumn(this, x, w, heading));
}

void VaskMonsterBox::AddColumn(const std::string &text, const wxColour &colour, const wxFont &font, int w, bool centred)
{
    auto *heading = new TextColumnHeading(text, colour, font);
    heading->centred = centred;
    const int x = columns.empty() ? 0 : columns.back()->x + columns.back()->width;
    columns.push_back(new MonsterColumn(this, x, w, heading));
}

// Common end of the add and insert methods. The count must be updated before CheckForScroll reads
// it, and it follows the longest column, so a list filled column by column gets its bar as soon as
// one column is too long.
void VaskMonsterBox::PlaceEntry(int row, int column, ColumnEntry *entry)
{
    entry->SetForegroundColour(cellLineColour);
    entry->SetBackgroundColour(backgroundColour);
    MonsterColumn *owner = columns[column];
    owner->InsertEntry(row, entry, 0);
    rowCount = std::max(rowCount, owner->GetEntryCount());
    CheckForScroll();
}

void VaskMonsterBox::AddEntry(int column, const std::string &text, const wxColour &textColour, bool centred)
{
    // The literal in the condition is always true; it only puts readable text into the asserted
    // expression.
    VaskAssert(column >= 0 && static_cast<size_t>(column) < columns.size() && "column < columns.size()");
    auto *entry = new StaticTextColumnEntry(panel, text, textColour, backgroundColour, centred, GetGroup());
    // Appends at the end of this column alone, however many cells the others hold.
    PlaceEntry(columns[column]->GetEntryCount(), column, entry);
}

void VaskMonsterBox::AddEntry(int column, const VaskwxBitmapCache *cache, bool on)
{
    VaskAssert(column >= 0 && static_cast<size_t>(column) < columns.size() && "column < columns.size()");
    auto *entry = new CheckBoxColumnEntry(panel, cache, GetGroup(), on);
    PlaceEntry(columns[column]->GetEntryCount(), column, entry);
}

void VaskMonsterBox::InsertEntry(int row, int column, const std::string &text, const wxColour &textColour, bool centred)
{
    VaskAssert(column >= 0 && static_cast<size_t>(column) < columns.size() && "column < columns.size()");
    // A row equal to the count appends. Later cells shift in this column only, so the other
    // columns need the same insert.
    VaskAssert(row >= 0 && row <= columns[column]->GetEntryCount() && "row <= entries.size()");
    auto *entry = new StaticTextColumnEntry(panel, text, textColour, backgroundColour, centred, GetGroup());
    PlaceEntry(row, column, entry);
}

void VaskMonsterBox::InsertEntry(int row, int column, const VaskwxBitmapCache *cache, bool on)
{
    VaskAssert(column >= 0 && static_cast<size_t>(column) < columns.size() && "column < columns.size()");
    VaskAssert(row >= 0 && row <= columns[column]->GetEntryCount() && "row <= entries.size()");
    auto *entry = new CheckBoxColumnEntry(panel, cache, GetGroup(), on);
    PlaceEntry(row, column, entry);
}

void VaskMonsterBox::DeleteRow(int row)
{
    // Each column must hold this row, since DeleteEntry asserts the index.
    for (MonsterColumn *column : columns)
        column->DeleteEntry(row);
    const int n = columns.empty() ? 0 : columns.front()->GetEntryCount();
    const int data = static_cast<int>(lineData.size());
    // Line data is optional. With 5 rows and 5 pointers, 4 cells remain, 4 is less than 5 and the
    // row's pointer goes; with none stored, nothing is erased. The memory pointed to stays with
    // the caller.
    if (n < data && row >= 0 && row < data)
        lineData.erase(lineData.begin() + row);
    rowCount = n;
    CheckForScroll();
    Refresh(false);
}

// Removes the rows but keeps the columns and their headings. Line data pointers are dropped, not
// freed.
void VaskMonsterBox::ClearAll()
{
    for (MonsterColumn *column : columns)
        column->ClearAll();
    lineData.clear();
    rowCount = 0;
    CheckForScroll();
}

int VaskMonsterBox::GetRowCount() const
{
    if (columns.empty())
        return 0;
    int cells = 0;
    for (const MonsterColumn *column : columns)
        cells += column->GetEntryCount();
    // This is the average per column, rounded down: two columns with 5 and 4 cells give 4. It is
    // the true row count once the columns are equally long.
    return cells / static_cast<int>(columns.size());
}

// Turns a control, such as one handed to a group, back into its cell. Both results are -1 when no
// cell owns it, so callers must test before using them as indexes.
void VaskMonsterBox::FindRowColumn(VaskControl *control, int &row, int &column)
{
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < columns[c]->entries.size(); ++r)
            if (columns[c]->entries[r]->BelongsToMe(control))
            {
                row = static_cast<int>(r);
                column = static_cast<int>(c);
                return;
            }
    row = -1;
    column = -1;
}

ColumnEntry *VaskMonsterBox::GetRowColumnEntry(int row, int column)
{
    VaskAssert(column >= 0 && static_cast<size_t>(column) < columns.size() && "column < columns.size()");
    VaskAssert(row >= 0 && row < columns[column]->GetEntryCount() && "row < entries.size()");
    return columns[column]->entries[row];
}

VaskControl *VaskMonsterBox::GetRowColumn(int row, int column)
{
    // The control still belongs to its cell, so the pointer is good only until the row is deleted.
    return GetRowColumnEntry(row, column)->GetControl();
}

void *VaskMonsterBox::GetLineData(int row)
{
    VaskAssert(row >= 0 && static_cast<size_t>(row) < lineData.size() && "row < lineData.size()");
    return lineData[row];
}

void VaskMonsterBox::InsertLineData(int row, void *data)
{
    // Data has to go in without gaps: with 3 pointers stored, rows 0 to 3 are accepted and 3
    // appends.
    VaskAssert(row >= 0 && static_cast<size_t>(row) <= lineData.size() && "row <= lineData.size()");
    lineData.insert(lineData.begin() + row, data);
}

void VaskMonsterBox::AddButton(const VaskwxBitmapCache *cache, int id, const std::string &toolTip,
                               VaskControlGroup *group)
{
    const int divider = frameBitmaps[2] != nullptr && frameBitmaps[2]->IsOk() ? frameBitmaps[2]->GetWidth() : 0;
    // OnDraw puts a divider at 38 and one after each button. With a 4 pixel divider and 20 pixel
    // buttons, the buttons stand at 42 and 66 and the dividers at 38, 62 and 86.
    int x = 38 + divider;
    if (!buttons.empty())
        x = buttons.back()->GetPosX() + buttons.back()->GetWidth() + divider;
    // panelHeight + 45 equals height - 17, one pixel under the lower separator line.
    auto *button = new VaskPushButton(cache, x, panelHeight + 45, this, id, group, 0);
    button->Show();
    button->SetToolTip(toolTip);
    buttons.push_back(button);
}

void VaskMonsterBox::CheckForScroll()
{
    // With 15 pixel rows and a height of 200, 139 pixels are visible: 9 rows take 135 and fit, 10
    // take 150 and need the bar.
    const int content = rowHeight * rowCount;
    const int visible = height - 61;
    if (content > visible)
    {
        if (scrollBar == nullptr)
        {
            scrollBar = new MonsterScrollBar(scrollHandle, scrollHandle, scrollHandle, frameColour, backgroundColour,
                                             CtoWxC(scrollColour), width - 11, 0, height, this, -1, nullptr, plain);
            scrollBar->SetBox(this);
        }
        else if (!scrollBar->IsVisible())
        {
            // Hiding the bar left its slider value alone, so cells, offset and slider are all
            // brought back to the top before it shows again.
            if (scrollOffset != 0 && panel != nullptr)
                panel->ScrollWindow(0, scrollOffset);
            scrollOffset = 0;
            scrollBar->SetSliderVal(0.0, true);
            scrollBar->Show(true);
        }
    }
    else if (scrollBar != nullptr)
    {
        // Rows that now fit go back to their unscrolled places.
        if (scrollOffset != 0 && panel != nullptr)
            panel->ScrollWindow(0, scrollOffset);
        scrollOffset = 0;
        scrollBar->Show(false);
    }
    // An empty list is left out, as it would divide by zero.
    if (scrollBar != nullptr && content > 0)
        scrollBar->SetFractionVal(static_cast<double>(visible) / content);
    Refresh(false);
}

void VaskMonsterBox::SetScrollPos(double position)
{
    // Position runs from 0 to 1 over the hidden part: 20 rows of 15 in a 138 pixel panel leave
    // 162, so 0.5 gives 81. Content that fits gives a range of 0.
    const int range = std::max(0, rowHeight * rowCount - panelHeight);
    int offset = static_cast<int>(range * position);
    offset = std::clamp(offset, 0, range);
    if (panel != nullptr && offset != scrollOffset)
        panel->ScrollWindow(0, scrollOffset - offset);
    // Only the difference from the old offset was scrolled, so this must be stored each time or
    // the next move starts from the wrong place.
    scrollOffset = offset;
}

void VaskMonsterBox::MakeCorners()
{
    // One corner is painted and the other is made from it by a horizontal and then a vertical
    // flip. The inner blocks release their filters before the images are used again.
    wxImage corner(11, 11);
    ::Clear(*CreateFilter(corner), WxCtoCA(backgroundColour));
    DrawArc(*AntiAlias(CreateFilter(corner)), 0, 0, 10, 10, WxCtoCA(frameColour));
    cornerTopRight = new wxBitmap(corner);
    wxImage across(11, 11), down(11, 11);
    {
        std::unique_ptr<Filter> to = CreateFilter(across);
        std::unique_ptr<Filter> from = CreateFilter(corner);
        FlipHoz(*to, *from);
    }
    {
        std::unique_ptr<Filter> to = CreateFilter(down);
        std::unique_ptr<Filter> from = CreateFilter(across);
        FlipVert(*to, *from);
    }
    cornerBottomRight = new wxBitmap(down);
}

void VaskMonsterBox::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    const int w = width, h = height;
    if (!backBuffer.IsOk())
        return;
    // Everything is painted into the buffer and copied to the window in one step, which avoids
    // flicker.
    wxMemoryDC buffer(backBuffer);
    buffer.SetBackground(wxBrush(backgroundColour, wxBRUSHSTYLE_SOLID));
    buffer.Clear();
    buffer.SetPen(wxPen(frameColour, 1, wxPENSTYLE_SOLID));
    if (!plain)
    {
        buffer.DrawLine(0, 0, w - 24, 0);
        if (cornerTopRight == nullptr)
            MakeCorners();
        buffer.DrawBitmap(*cornerTopRight, w - 32, 0, false);
        // While the scroll bar is visible, the list leaves out its right edge and lower corner.
        if (scrollBar == nullptr || !scrollBar->IsVisible())
        {
            buffer.DrawLine(w - 22, 11, w - 22, h - 11);
            buffer.DrawBitmap(*cornerBottomRight, w - 22, h - 11, false);
        }
    }
    // The panel also begins 12 pixels in, so a heading drawn at its column's x lines up with the
    // cells below it.
    buffer.SetDeviceOrigin(12, 12);
    for (MonsterColumn *column : columns)
        if (column->heading != nullptr)
            column->heading->Draw(&buffer);
    buffer.SetDeviceOrigin(0, 0);
    const wxBitmap *divider = frameBitmaps[2];
    if (!buttons.empty() && divider != nullptr && divider->IsOk())
    {
        // These steps must match the positions that AddButton hands out.
        int x = 38;
        buffer.DrawBitmap(*divider, x, panelHeight + 45, false);
        for (VaskPushButton *button : buttons)
        {
            x += divider->GetWidth() + button->GetWidth();
            buffer.DrawBitmap(*divider, x, panelHeight + 45, false);
        }
    }
    buffer.SetPen(wxPen(separatorColour, 1, wxPENSTYLE_SOLID));
    buffer.DrawLine(12, 35, w - 38, 35);
    buffer.DrawLine(12, 35, 9, 38);
    buffer.DrawLine(w - 38, 35, w - 35, 38);
    buffer.DrawLine(12, h - 18, w - 38, h - 18);
    buffer.DrawLine(12, h - 18, 9, h - 21);
    buffer.DrawLine(w - 38, h - 18, w - 35, h - 21);
    dc->Blit(0, 0, w, h, &buffer, 0, 0, wxCOPY, false);
    buffer.SelectObject(wxNullBitmap);
}

bool VaskMonsterBox::OnGrip(int x, int y) const
{
    // An 11 by 11 pixel square near the lower right corner: x 279 to 289 and y 178 to 188 in a
    // list of 300 by 200.
    return x >= width - 21 && x <= width - 11 && y >= height - 22 && y <= height - 12;
}

void VaskMonsterBox::LocalLeftDown(wxMouseEvent &event)
{
    if (resizable && OnGrip(event.GetX(), event.GetY()))
    {
        dragging = true;
        // With the mouse captured, moves past the list's edge still arrive during the drag.
        CaptureMouse();
        lastDragY = event.GetY();
    }
}

void VaskMonsterBox::LocalLeftUp(wxMouseEvent &)
{
    ReleaseMouse();
    dragging = false;
}

void VaskMonsterBox::LocalLeftDClick(wxMouseEvent &) {}

void VaskMonsterBox::OnMouseCaptureLost()
{
    VaskControl::OnMouseCaptureLost();
    // After a lost capture the button-up may never come here, and the list would go on resizing
    // with each move.
    dragging = false;
}

void VaskMonsterBox::LocalMotion(wxMouseEvent &event)
{
    if (!dragging)
        return;
    const int y = event.GetY();
    // A move from y 185 to 195 takes a height of 200 to 210. The lower limit of 75 is applied
    // first and maxHeight after it, so maxHeight wins if it is smaller.
    int newHeight = height + (y - lastDragY);
    lastDragY = y;
    if (newHeight <= 74)
        newHeight = 75;
    if (newHeight > maxHeight)
        newHeight = maxHeight;
    // Drawing, the grip and the scroll check all work from the new height.
    height = newHeight;
    // The base class is called and not this class's own SetSize: only the height changes, so the
    // columns keep their places and scrollOffset still holds.
    VaskWindow::SetSize(width, AtLeastOne(newHeight));
    backBuffer = wxBitmap(AtLeastOne(width), AtLeastOne(newHeight), wxBITMAP_SCREEN_DEPTH);
    panelHeight = newHeight - 62;
    if (panel != nullptr)
        panel->SetSize(AtLeastOne(width - 50), AtLeastOne(panelHeight));
    CheckForScroll();
    if (scrollBar != nullptr)
    {
        scrollBar->SetWindowPos(scrollBar->GetPosX(), scrollBar->GetPosY(), scrollBar->GetWidth(),
                                AtLeastOne(panelHeight));
        // A taller panel has less to scroll, so the offset is worked out again: for 300 pixels of
        // rows, growing from 138 to 148 cuts the range from 162 to 152.
        SetScrollPos(scrollBar->GetSliderVal());
    }
    for (VaskPushButton *button : buttons)
        button->SetPosition(button->GetPosX(), panelHeight + 45);
    if (GetGroup() != nullptr)
    {
        // Sent on each move of the drag, so handlers run many times. The hint is gone after Update
        // returns.
        MonSizeChangeHint hint;
        GetGroup()->ControlSelected(GetId(), this);
        GetGroup()->Update(0, this, &hint);
    }
    Refresh(false);
}
