// Implements a list box that shows its selected entry's text over a skin image, and the scroll bar
// that serves a list. The bar holds a slider value from 0 to 1 and a fraction that sizes its tab;
// mouse motion becomes a new slider value, which SetSliderVal passes on to m_pBox, while OnDraw
// composes the bar in a bitmap of its own. The list box has to run Setup before it is sized or
// buffered, since both read the skin's bitmaps. A left click then opens the expanded list, and
// SetSelected updates the text shown and can notify the control group.
#define VASK_SOURCE "src/VaskListBox"
#include "VaskListBox.h"

#include <vector>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "ExtremeHelper.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskImageCache.h"
#include "VaskSimpleScrollBar.h"
#include "VaskText.h"

namespace {

constexpr int kEnd = 12; // the track's margin at each end

} // namespace

// ---------------------------------------------------------------- scroll bar

VaskListBoxScrollBar::VaskListBoxScrollBar(const wxColour &lineColour, const wxColour &backgroundColour,
                                           const wxColour &highlightColour, int x, int y, int height)
    : m_LineColour(lineColour), m_BackgroundColour(backgroundColour), m_HighlightColour(highlightColour),
      m_height(height), m_x(x), m_y(y)
{
    // Builds the tab images, so it must come before m_pTabs[0] is read below. It would return
    // early, with no tabs made, if m_fraction already held 0.2.
    SetFractionVal(0.2);
    // One column more than the tab, which is drawn from column 1 on.
    const int side = m_pTabs[0]->GetWidth() + 1;
    const ColorA back = WxCtoCA(m_BackgroundColour);
    const ColorA line = WxCtoCA(m_LineColour);
    m_pTopEnd = std::make_unique<wxImage>(side, side);
    Clear(*CreateFilter(*m_pTopEnd), back);
    DrawArc(*AntiAlias(CreateFilter(*m_pTopEnd)), 11, 0, 0, 11, line);
    m_pBottomEnd = std::make_unique<wxImage>(side, side);
    Clear(*CreateFilter(*m_pBottomEnd), back);
    DrawArc(*AntiAlias(CreateFilter(*m_pBottomEnd)), 11, 11, 0, 0, line);
}

// The bar owns its tabs and caps through raw pointers, so both sets are deleted here.
VaskListBoxScrollBar::~VaskListBoxScrollBar()
{
    DeleteTabImages();
    for (wxBitmap *&cap : m_pCaps)
    {
        delete cap;
        cap = nullptr;
    }
}

// The pointers are nulled as well as deleted, because MakeTabImages and GetTabHeight take a null
// first tab to mean that no tabs exist.
void VaskListBoxScrollBar::DeleteTabImages()
{
    for (wxBitmap *&tab : m_pTabs)
    {
        delete tab;
        tab = nullptr;
    }
}

void VaskListBoxScrollBar::SetSliderVal(double value)
{
    // The test comes before the clamping, so a value beyond an end still reaches the box: with the
    // slider at 1.0, a call with 1.3 passes on 1.0 again.
    if (value == m_sliderVal)
        return;
    ExtremeHelper::ClampValue(0.0, 1.0, value);
    // Stored before the box is told, so that a box reading the bar back during SetScrollPos finds
    // the new value.
    m_sliderVal = value;
    if (m_pBox != nullptr)
        m_pBox->SetScrollPos(value);
}

void VaskListBoxScrollBar::SetFractionVal(double fraction)
{
    if (fraction == m_fraction)
        return;
    // The limits keep the fraction strictly between 0 and 1 before the tab height is worked out
    // from it.
    ExtremeHelper::ClampValue(0.0001, 0.9999, fraction);
    m_fraction = fraction;
    MakeTabImages();
    if (m_pBox != nullptr)
        m_pBox->Refresh(false);
}

int VaskListBoxScrollBar::GetTabHeight() const
{
    return m_pTabs[0] != nullptr ? m_pTabs[0]->GetHeight() : 0;
}

int VaskListBoxScrollBar::GetTabTop() const
{
    // The slider value spreads over the rows the tab can travel, and the result counts from the
    // bar's own top. With a scroll height of 200, a tab of 40 and a value of 0.5 this is 160 * 0.5
    // + 12 = 92.
    return static_cast<int>((GetScrollHeight() - GetTabHeight()) * m_sliderVal + kEnd);
}

// Numbers 1 to 3 are the plain tabs and 4 to 6 the hovered ones. Within each set come the tab
// between the ends, at the bottom and at the top, so a hovered tab at 1.0 is number 5. Comparing
// doubles exactly works because clamping yields exactly 0.0 or 1.0 at the ends.
int VaskListBoxScrollBar::GetTabImageNumber() const
{
    const int base = m_bHovered ? 4 : 1;
    if (m_sliderVal == 1.0)
        return base + 1;
    if (m_sliderVal == 0.0)
        return base + 2;
    return base;
}

const wxBitmap *VaskListBoxScrollBar::GetTabImage(int number) const
{
    // Numbers count from 1 while the array counts from 0; a number out of range gives null, which
    // OnDraw skips.
    return number >= 1 && number <= 6 ? m_pTabs[number - 1] : nullptr;
}

// The caps are the simple scroll bar's; only the checks are this bar's own.
void VaskListBoxScrollBar::MakeBaseTabImages(wxBitmap *&pbase, wxBitmap *&pbottombase, wxBitmap *&parrow,
                                             wxBitmap *&pbottomarrow, wxColour foreground, wxColour background)
{
    // All four pointers must come in null: the destructor deletes only what they hold last, so a
    // bitmap replaced here would leak.
    VaskAssert(!pbase);
    VaskAssert(!pbottombase);
    VaskAssert(!parrow);
    VaskAssert(!pbottomarrow);
    VaskSimpleScrollBar::MakeBaseTabImages(pbase, pbottombase, parrow, pbottomarrow, foreground, background);
}

void VaskListBoxScrollBar::MakeTabImages()
{
    const int tabHeight = VaskSimpleScrollBar::TabHeight(GetScrollHeight(), m_fraction);
    // A changed fraction often rounds to the same height in pixels, and then the present tabs
    // still fit.
    if (m_pTabs[0] != nullptr && m_pTabs[0]->GetHeight() == tabHeight)
        return;
    DeleteTabImages();
    // The caps do not depend on the tab's height, so they are made once and kept when the tabs are
    // rebuilt.
    if (m_pCaps[0] == nullptr)
    {
        MakeBaseTabImages(m_pCaps[0], m_pCaps[1], m_pCaps[2], m_pCaps[3], m_LineColour, m_BackgroundColour);
        MakeBaseTabImages(m_pCaps[4], m_pCaps[5], m_pCaps[6], m_pCaps[7], m_HighlightColour, m_BackgroundColour);
    }
    struct Look
    {
        int set; // 0 line colour, 4 highlight colour
        int top; // cap index within the set
        int bottom;
    };
    // base 0, bottom base 1, arrow 2, bottom arrow 3
    const Look looks[6] = {{0, 2, 3}, {0, 2, 1}, {0, 0, 3}, {4, 2, 3}, {4, 2, 1}, {4, 0, 3}};
    for (int i = 0; i < 6; ++i)
    {
        const Look &look = looks[i];
        // The set offset picks the colour and the cap index the shape: entry 4 is {4, 2, 1}, so it
        // joins cap 6, the highlighted arrow, to cap 5, the highlighted bottom base. An arrow is
        // left out at the end the slider has reached. The released pointer belongs to m_pTabs
        // until DeleteTabImages frees it.
        m_pTabs[i] = VaskSimpleScrollBar::MakeTab(tabHeight, look.set == 0 ? m_LineColour : m_HighlightColour,
                                                  m_BackgroundColour, *m_pCaps[look.set + look.top],
                                                  *m_pCaps[look.set + look.bottom])
                         .release();
    }
}

void VaskListBoxScrollBar::OnDraw(wxMemoryDC *target)
{
    VaskAssert(target != nullptr);
    // A list too short for a bar has none to draw; wx asserts on empty bitmaps.
    if (!m_bShown || m_width < 1 || m_height < 1)
        return;
    // A resized bar drops its buffer, and the rebuild below also remakes the tabs if their height
    // has changed.
    if (m_pBarBitmap && m_pBarBitmap->GetSize() != wxSize(m_width, m_height))
        m_pBarBitmap.reset();
    if (!m_pBarBitmap)
    {
        m_pBarBitmap = std::make_unique<wxBitmap>(m_width, m_height, wxBITMAP_SCREEN_DEPTH);
        MakeTabImages();
    }
    wxMemoryDC s(*m_pBarBitmap);
    s.SetBackground(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
    s.Clear();
    s.SetPen(wxPen(m_LineColour, 1, wxPENSTYLE_SOLID));
    s.DrawLine(0, kEnd, 0, kEnd + GetScrollHeight());
    // Columns from 1 on: the track line in column 0 stays beside the tab.
    if (const wxBitmap *tab = GetTabImage(GetTabImageNumber()))
        BlitBitmap(s, 1, GetTabTop(), *tab, 1);
    BlitBitmap(s, 0, 0, wxBitmap(*m_pTopEnd));
    BlitBitmap(s, 0, m_height - kEnd, wxBitmap(*m_pBottomEnd));
    // The finished bar reaches the target in one blit, so its half-drawn stages do not show there.
    target->Blit(m_x, m_y, m_width, m_height, &s, 0, 0, wxCOPY, false);
    s.SelectObject(wxNullBitmap);
}

bool VaskListBoxScrollBar::Inside(int x, int y) const
{
    return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

// Takes a row counted from the bar's top, as GetTabTop does, so callers subtract m_y first.
// Columns are not checked here.
bool VaskListBoxScrollBar::OnTabRows(int relativeY) const
{
    const int top = GetTabTop();
    return relativeY >= top && relativeY <= top + GetTabHeight() - 1;
}

void VaskListBoxScrollBar::DrawBox()
{
    if (m_pBox != nullptr)
        m_pBox->DrawNow();
}

// Any press inside the bar returns true, but only one on the tab's rows starts a drag; a press
// elsewhere on the track leaves the slider where it is.
bool VaskListBoxScrollBar::OnLeftDown(wxMouseEvent &event)
{
    if (!m_bShown || !Inside(event.GetX(), event.GetY()))
        return false;
    if (OnTabRows(event.GetY() - m_y))
    {
        m_bDragging = true;
        // The drag is measured from this row and this value, so the tab does not jump to put its
        // top under the pointer.
        m_dragStartY = event.GetY();
        m_dragStartVal = m_sliderVal;
    }
    return true;
}

// Any release ends a drag, wherever it happens: otherwise the tab would go on
// following a pointer whose button is up.
bool VaskListBoxScrollBar::OnLeftUp(wxMouseEvent &event)
{
    m_bDragging = false;
    return m_bShown && Inside(event.GetX(), event.GetY());
}

bool VaskListBoxScrollBar::OnMouseMove(wxMouseEvent &event)
{
    if (!m_bShown)
        return false;
    // A drag whose release never reached the bar (the list button's list
    // holds no capture) ends with the first motion without the button.
    if (m_bDragging && !event.LeftIsDown())
        m_bDragging = false;
    const int rx = event.GetX() - m_x;
    const int ry = event.GetY() - m_y;
    double value = m_sliderVal;
    // Hovering needs the tab's rows and the bar's columns; during a drag the tab counts as hovered
    // wherever the pointer is.
    bool over = OnTabRows(ry) && rx >= 0 && rx <= m_width;
    if (m_bDragging)
    {
        over = true;
        const int range = GetScrollHeight() - GetTabHeight();
        // Pixels moved become a share of the tab's travel: with a scroll height of 200 and a tab
        // of 40, dragging 40 rows down from 0.25 gives 0.25 + 40 / 160 = 0.5. A tab that fills the
        // track has no travel, so the value is 0 and nothing is divided by zero. Overshoot is left
        // for SetSliderVal to clamp.
        value = range <= 0 ? 0.0 : m_dragStartVal + static_cast<double>(event.GetY() - m_dragStartY) / range;
    }
    if (value != m_sliderVal)
    {
        // Set before the slider value, so that a redraw caused by SetSliderVal already picks the
        // right tab colour.
        m_bHovered = over;
        SetSliderVal(value);
    }
    else if (over != m_bHovered)
    {
        m_bHovered = over;
        DrawBox();
    }
    // The result tells only whether the pointer is inside the bar; a drag outside it still moves
    // the slider but returns false.
    if (Inside(event.GetX(), event.GetY()))
    {
        DrawBox();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- list box

wxBEGIN_EVENT_TABLE(VaskListBox, VaskControl) EVT_LEFT_DOWN(VaskListBox::LocalLeftDown)
    EVT_ENTER_WINDOW(VaskListBox::LocalEnterWindow) EVT_LEAVE_WINDOW(VaskListBox::LocalLeaveWindow) wxEND_EVENT_TABLE()

        VaskListBox::VaskListBox()
    : VaskListBoxCallback(this, VASK_SOURCE)
{}

VaskListBox::VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                         long style)
    : VaskControl(x, y, parent, id, group, style), VaskListBoxCallback(this, VASK_SOURCE)
{
    Setup(info);
    SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
}

VaskListBox::VaskListBox(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                         VaskControlGroup *group, long style)
    : VaskControl(x, y, parent, id, group, style), VaskListBoxCallback(this, VASK_SOURCE)
{
    Setup(info);
    m_font = font;
    m_bFontGiven = true;
    SetFont(font);
    SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
}

VaskListBox::~VaskListBox()
{
    // The open list goes first, while the elements and the skin still exist.
    HideExpandedBox();
    elements.clear();
    bitmaps = nullptr;
}

void VaskListBox::Setup(VaskListBoxInfo &info)
{
    // A placeholder record (a failed skin script) has no images to size a box by.
    VaskAssert(info.bitmaps != nullptr);
    CopySkin(info);
    elements.clear();
    m_pExpanded = nullptr;
    m_pDisplayCallback = nullptr;
    selected = -1;
    m_shownText.clear();
    m_bFontGiven = false;
}

void VaskListBox::MakeBuffer()
{
    const int w = bitmaps->GetWidth();
    const int h = bitmaps->GetHeight();
    // A skin without area makes no buffer, and OnDraw paints nothing as long as there is none.
    if (w >= 1 && h >= 1)
        m_backBuffer.Create(w, h, wxBITMAP_SCREEN_DEPTH);
}

// The second step after the default constructor. Setup also resets the entries and the selection,
// so entries have to be added after this call.
bool VaskListBox::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                         long style)
{
    Setup(info);
    VaskWindow::SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
    return VaskControl::Create(x, y, parent, id, group, style);
}

bool VaskListBox::Create(VaskListBoxInfo &info, int x, int y, wxWindow *parent, wxFont &font, int id,
                         VaskControlGroup *group, long style)
{
    Setup(info);
    m_font = font;
    m_bFontGiven = true;
    VaskWindow::SetSize(bitmaps->GetWidth(), bitmaps->GetHeight());
    MakeBuffer();
    SetFont(font);
    return VaskControl::Create(x, y, parent, id, group, style);
}

bool VaskListBox::Show(bool show)
{
    return VaskWindow::Show(show);
}

void VaskListBox::HideExpandedBox()
{
    // The pointer may be null here, since ClearAll and the destructor call this whether or not a
    // list is open.
    CloseExpandedList(m_pExpanded);
}

void VaskListBox::SetItemText(int index, const VaskString &text)
{
    VaskListBoxElement &entry = EntryAt(index);
    entry.SetString(text);
    // m_shownText is held apart from the entry, so a new text for the selected entry has to be
    // carried over to it.
    if (index == selected)
    {
        m_shownText = entry.GetString();
        Refresh(false);
    }
}

void VaskListBox::ClearAll()
{
    HideExpandedBox();
    elements.clear();
    m_shownText.clear();
    selected = -1;
    Refresh(false);
}

// Position -1 means no selection and empties the shown text. Cast to size_t it becomes a huge
// number that fails the size test, which is why it is allowed separately; -2 fails both tests.
void VaskListBox::SetSelected(int position, bool notify)
{
    const size_t index = static_cast<size_t>(position);
    if (!(index < elements.size() || position == -1))
        VaskFail("index < elements.size() || index == -1");
    selected = position;
    m_shownText = position >= 0 ? elements[index]->GetString() : VaskString();
    // The group is told after the selection and text are set, so a handler that asks this box sees
    // the new state.
    if (m_pControlGroup != nullptr && notify)
        m_pControlGroup->ControlSelected(static_cast<unsigned int>(GetId()), this);
    Refresh(false);
}

void VaskListBox::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (!m_backBuffer.IsOk())
        return;
    const int w = m_backBuffer.GetWidth();
    const int h = m_backBuffer.GetHeight();
    wxMemoryDC b(m_backBuffer);
    if (m_bFontGiven)
    {
        b.SetFont(m_font);
        dc->SetFont(m_font);
    }
    const wxBitmap *image = nullptr;
    // Prefers the hover image while the pointer is over the box, falls back to the normal one, and
    // with neither usable fills the box with the background colour.
    if (!(m_bOver && bitmaps->GetImage(VIT_ON_MOUSE_OVER, image) && image != nullptr && image->IsOk()))
        if (!bitmaps->GetImage(VIT_ON, image) || image == nullptr || !image->IsOk())
            image = nullptr;
    if (image != nullptr)
        BlitBitmap(b, 0, 0, *image);
    else
    {
        b.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
        b.Clear();
    }
    b.SetTextForeground(textColour);
    b.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Text appears only when a font was passed in at construction or creation.
    if (m_bFontGiven && textWidth >= 1 && textHeight >= 1)
    {
        b.SetClippingRegion(textLeft, textTop, textWidth, textHeight);
        // The bounds are offsets at character boundaries, so cutting at one does not split a
        // character. There is one more bound than there are characters.
        const std::vector<int> bounds = CharBounds(m_shownText);
        size_t chars = bounds.size() - 1;
        auto widthOf = [&](size_t n) {
            wxCoord tw = 0, th = 0;
            b.GetTextExtent(ToWx(m_shownText.substr(0, static_cast<size_t>(bounds[n]))), &tw, &th);
            return static_cast<int>(tw);
        };
        const size_t all = chars;
        // Drops characters from the end, measuring again each time, until the text fits or none
        // are left; in that last case only the dots are drawn.
        while (chars > 0 && textLeft + widthOf(chars) > textWidth - 4)
            --chars;
        wxString shown = ToWx(m_shownText.substr(0, static_cast<size_t>(bounds[chars])));
        if (chars < all)
            shown += "....";
        b.DrawText(shown, textLeft, textTop);
        b.DestroyClippingRegion();
    }
    dc->Blit(0, 0, w, h, &b, 0, 0, wxCOPY, false);
    b.SelectObject(wxNullBitmap);
}

void VaskListBox::LocalEnterWindow(wxMouseEvent &)
{
    if (!GetEnabled())
        return;
    m_bOver = true;
    Refresh(false);
}

void VaskListBox::LocalLeaveWindow(wxMouseEvent &)
{
    if (!GetEnabled())
        return;
    m_bOver = false;
    Refresh(false);
}

void VaskListBox::LocalLeftDown(wxMouseEvent &)
{
    // A non-null m_pExpanded means a list is already open, so a further click does not open a
    // second one.
    if (!GetEnabled() || m_pExpanded != nullptr)
        return;
    // Called before the check for an empty list, so that the callback can still supply entries for
    // this click.
    if (m_pDisplayCallback != nullptr)
        m_pDisplayCallback->UpDateData(this);
    if (elements.empty())
        return;
    // The box passes its own width and font on to the list.
    ExpandedVaskListBox *list = OpenExpandedList(*this, *this, m_font, m_bFontGiven, GetWidth());
    // A window manager gives the keys to a frame that asks to be raised;
    // without one a new top-level window gets no keyboard focus of its own.
    list->Raise();
    list->SetFocus();
    list->HoldMouse();
}
