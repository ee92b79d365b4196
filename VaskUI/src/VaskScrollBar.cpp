// Draws and drives a vertical scroll bar whose thumb is a bitmap supplied by the caller. Dragging,
// setting and drawing all share m_thumbTop, the thumb's top pixel, which runs from m_capSize to
// m_travelEnd as CreateItems works them out. GetValue turns that pixel into a scroll offset, using
// the total in m_range that AddToRange builds up and m_span, which the range must exceed before
// there is anything to scroll. ControlDrag tells the value group of a move but carries no number,
// so GetValue is where the number comes from.
#define VASK_SOURCE "src/VaskScrollBar"
#include "VaskScrollBar.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"

VaskScrollBar::VaskScrollBar() = default;

VaskScrollBar::VaskScrollBar(const wxBitmap *thumb, const wxBitmap *thumbAtBottom, const wxBitmap *thumbAtTop,
                             const wxColour &outline, const wxColour &background, double span, int x, int y, int height,
                             wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    Create(thumb, thumbAtBottom, thumbAtTop, outline, background, span, x, y, height, parent, id, group, style);
}

// The arrow buttons go with the members; they never had a window or a group.
VaskScrollBar::~VaskScrollBar() = default;

void VaskScrollBar::Init()
{
    m_pThumb = nullptr;
    m_pThumbAtBottom = nullptr;
    m_pThumbAtTop = nullptr;
    m_pTopCap.reset();
    m_pBottomCap.reset();
}

bool VaskScrollBar::Create(const wxBitmap *thumb, const wxBitmap *thumbAtBottom, const wxBitmap *thumbAtTop,
                           const wxColour &outline, const wxColour &background, double span, int x, int y, int height,
                           wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    Init();
    if (thumb == nullptr || thumbAtBottom == nullptr || thumbAtTop == nullptr || !thumb->IsOk() ||
        !thumbAtBottom->IsOk() || !thumbAtTop->IsOk())
        return false;
    // The bitmaps are borrowed: only the pointers are kept and nothing here deletes them, so they
    // must outlive their use by the bar.
    m_pThumb = thumb;
    m_pThumbAtBottom = thumbAtBottom;
    m_pThumbAtTop = thumbAtTop;
    m_OutlineColour = outline;
    m_BackgroundColour = background;
    m_span = span;
    m_range = 0.0;
    m_pValueGroup = group;
    // One column wider than the thumb, for the outline that OnDraw puts to its right.
    const bool made = VaskControl::Create(x, y, thumb->GetWidth() + 1, height, parent, id, group, style);
    // CreateItems reads the window's height, so it follows the base Create. It stands first in the
    // test so that it runs even if that call failed.
    return CreateItems() && made;
}

namespace {

// A square cap of side w + 1 on the background, with a quarter arc in the
// outline colour from (x1, y1) to (x2, y2).
std::unique_ptr<wxImage> MakeCap(int side, const wxColour &outline, const wxColour &background, int x1, int y1, int x2,
                                 int y2)
{
    auto cap = std::make_unique<wxImage>(side, side);
    {
        std::unique_ptr<Filter> plain = CreateFilter(*cap);
        Clear(*plain, CtoCA(WxCtoC(background)));
    }
    std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(*cap));
    DrawArc(*smooth, x1, y1, x2, y2, CtoCA(WxCtoC(outline)));
    return cap;
}

} // namespace

bool VaskScrollBar::CreateItems()
{
    if (m_pThumb == nullptr)
        return false;
    const int w = m_pThumb->GetWidth();
    const int h = m_pThumb->GetHeight();
    const int s = w + 1;
    const int height = GetHeight();
    // Arc coordinates run from 0 to w, the last pixel of a cap of side w + 1.
    m_pTopCap = MakeCap(s, m_OutlineColour, m_BackgroundColour, 0, 0, w, w);
    m_pBottomCap = MakeCap(s, m_OutlineColour, m_BackgroundColour, 0, w, w, 0);
    m_capSize = s;
    m_thumbHeight = h;
    // The lowest place for the thumb's top, with room left for the thumb and the bottom cap. A
    // height of 200 and a thumb 10 wide and 20 high give 200 - 20 - 11 = 169, so the thumb travels
    // 158 pixels from its start at 11.
    m_travelEnd = height - h - s;
    m_thumbTop = s;
    m_lastY = s;
    m_bDragging = false;
    // wx makes no bitmap without pixels.
    m_buffer = wxBitmap(s, height > 0 ? height : 1, wxBITMAP_SCREEN_DEPTH);
    return true;
}

// The typed pointer counts only while the base class still holds the same group. Otherwise the
// result is null and callers skip their notification.
VaskControlGroupValue *VaskScrollBar::GetGroup() const
{
    return m_pValueGroup != nullptr && m_pControlGroup == m_pValueGroup ? m_pValueGroup : nullptr;
}

// Scales the share of the travel covered to m_range - m_span. With the thumb at 90 between 11 and
// 169, a range of 500 and a span of 100, the result is 79 / 158 * 400 = 200. The travel test also
// keeps the divisor above zero.
double VaskScrollBar::GetValue() const
{
    const int travel = m_travelEnd - m_capSize;
    if (m_range < m_span || travel <= 0)
        return 0.0;
    return static_cast<double>(m_thumbTop - m_capSize) / static_cast<double>(travel) * (m_range - m_span);
}

// Takes a fraction of the travel, whereas GetValue returns an offset in range units. NaN needs its
// own test because it fails both comparisons.
void VaskScrollBar::SetValue(double fraction)
{
    if (std::isnan(fraction) || fraction < 0.0)
        fraction = 0.0;
    else if (fraction > 1.0)
        fraction = 1.0;
    const int travel = m_travelEnd - m_capSize;
    m_thumbTop = m_capSize + (travel > 0 ? static_cast<int>(fraction * travel) : 0);
    if (VaskControlGroupValue *group = GetGroup())
        group->ControlDrag(static_cast<unsigned int>(GetId()), this);
    Repaint();
}

void VaskScrollBar::AddToRange(double amount, bool notify)
{
    const double old = m_range;
    m_range += amount;
    // The range has just stopped exceeding the span. The thumb goes to the end, so that is where
    // it shows if the range grows past the span again.
    if (old > m_span && !(m_range > m_span))
        SetValue(1.0);
    if (notify)
        if (VaskControlGroupValue *group = GetGroup())
            group->ControlDrag(static_cast<unsigned int>(GetId()), this);
    Repaint();
}

// Moves the thumb by the pointer's step since m_lastY, so it does not jump to the pointer when
// grabbed off its top edge. m_lastY is updated before the clamping, so turning back after an
// overshoot moves the thumb at once.
void VaskScrollBar::SetValue(int, int y)
{
    int top = m_thumbTop + (y - m_lastY);
    m_lastY = y;
    if (top > m_travelEnd)
        top = m_travelEnd;
    // Tested last, so that a bar too short for any travel holds the thumb against the top cap.
    if (top < m_capSize)
        top = m_capSize;
    if (top == m_thumbTop)
        return;
    m_thumbTop = top;
    if (VaskControlGroupValue *group = GetGroup())
        group->ControlDrag(static_cast<unsigned int>(GetId()), this);
}

void VaskScrollBar::SetScrollButtons(const VaskwxBitmapCache *, const VaskwxBitmapCache *) {}

void VaskScrollBar::MoveScrollUp() {}

void VaskScrollBar::MoveScrollDown() {}

void VaskScrollBar::OnMouseButton()
{
    VaskControlGroupValue *group = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        int x = 0, y = 0;
        GetLastMousePos(x, y);
        // A press beside the thumb starts no drag and the group hears nothing of it.
        if (y >= m_thumbTop && y < m_thumbTop + m_thumbHeight)
        {
            m_bDragging = true;
            CaptureMouse();
            m_lastY = y;
            if (group != nullptr)
                group->ControlSelected(id, this);
        }
        return;
    }
    m_bDragging = false;
    ReleaseMouse();
    if (group != nullptr)
        group->ControlUnSelected(id, this);
}

void VaskScrollBar::OnMouseMove(int x, int y)
{
    if (!m_bDragging || !(m_range > m_span))
        return;
    SetValue(x, y);
    Repaint();
}

void VaskScrollBar::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    if (!m_buffer.IsOk())
        return;
    wxMemoryDC buffer(m_buffer);
    buffer.SetBrush(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
    buffer.SetPen(wxPen(m_OutlineColour, 1, wxPENSTYLE_SOLID));
    buffer.SetBackground(wxBrush(m_BackgroundColour, wxBRUSHSTYLE_SOLID));
    buffer.Clear();
    if (m_range > m_span && m_pThumb != nullptr)
    {
        const wxBitmap *image = m_pThumb;
        // The start is tested first, so its image wins when there is no travel and both ends
        // coincide.
        if (m_thumbTop == m_capSize)
            image = m_pThumbAtTop;
        else if (m_thumbTop == m_travelEnd)
            image = m_pThumbAtBottom;
        {
            wxMemoryDC source;
            source.SelectObjectAsSource(*image);
            buffer.Blit(0, m_thumbTop, image->GetWidth(), image->GetHeight(), &source, 0, 0, wxCOPY, false);
        }
        const int height = GetHeight();
        const int lineX = m_pThumb->GetWidth();
        // wx leaves out the last point of a line, so the outline stops just above the bottom cap.
        buffer.DrawLine(lineX, m_capSize, lineX, height - m_pBottomCap->GetHeight());
        buffer.DrawBitmap(wxBitmap(*m_pTopCap), 0, 0, false);
        buffer.DrawBitmap(wxBitmap(*m_pBottomCap), 0, height - m_pBottomCap->GetHeight(), false);
    }
    const wxSize client = GetClientSize();
    dc->Blit(0, 0, client.GetWidth(), client.GetHeight(), &buffer, 0, 0, wxCOPY, false);
    buffer.SelectObject(wxNullBitmap);
}

VaskScrollBarControlGroup::VaskScrollBarControlGroup(VaskScrollBar *bar) : m_pBar(bar) {}

VaskScrollBarControlGroup::~VaskScrollBarControlGroup() = default;

void VaskScrollBarControlGroup::ControlSelected(unsigned int id, VaskControl *)
{
    if (m_pBar == nullptr)
        return;
    // Ids other than 100 and 101 are ignored.
    if (id == 100)
        m_pBar->MoveScrollUp();
    else if (id == 101)
        m_pBar->MoveScrollDown();
}

void VaskScrollBarControlGroup::ControlUnSelected(unsigned int, VaskControl *) {}
