/*
 * Draws the display range as a bar inside [0, 1] and lets the user drag its left end, its right
 * end or the whole bar. OnMouseDownLeft serves both press and release: the press notes the part
 * hit, the pointer position and the range at that moment, and takes the mouse capture. OnMouseMove
 * then works out the range afresh from those press values. The release applies the final offset,
 * gives up the capture and sends a GradientHintRange to the control group, so other controls learn
 * of the new range at the end of a drag.
 */
#include "GradientRangeControl.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "CrispDC.h"
#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VaskControlGroup.h"

namespace {
double Clamp01(double v)
{
    return std::min(std::max(v, 0.0), 1.0);
}
} // namespace

GradientRangeControl::GradientRangeControl() = default;

GradientRangeControl::~GradientRangeControl()
{
    // wx needs a captured window to release the mouse before it is destroyed, which matters if the
    // control goes away in mid-drag.
    if (m_bDragging)
        ReleaseMouse();
    delete m_pLeftMarker;
    delete m_pRightMarker;
}

void GradientRangeControl::SetSpace(int left, int right)
{
    m_spaceLeft = left;
    m_spaceRight = right;
}

void GradientRangeControl::SetBarHeight(int height)
{
    m_barHeight = height;
}

int GradientRangeControl::GetSpan() const
{
    return GetClientSize().x - m_spaceLeft - m_spaceRight;
}

int GradientRangeControl::ValueToPixel(double value) const
{
    const int span = GetSpan();
    if (span <= 0)
        return m_spaceLeft;
    // Adding 0.5 rounds to the nearest pixel: margin 10, span 200 and value 0.333 give 77.1, so
    // 77.
    return static_cast<int>(m_spaceLeft + span * value + 0.5);
}

void GradientRangeControl::UpdateLeft(int delta)
{
    const int span = GetSpan();
    if (span <= 0)
        return;
    // Measured from the press value, so steps do not add up rounding errors. With span 200, a
    // press at 0.2 and delta 50 give 0.45; a right end at 0.4 is then pushed along to 0.45.
    m_displayMin = m_pressMin + static_cast<double>(delta) / span;
    m_displayMax = Clamp01(m_displayMax);
    m_displayMin = Clamp01(m_displayMin);
    if (m_displayMin > m_displayMax)
        m_displayMax = m_displayMin;
}

void GradientRangeControl::UpdateRight(int delta)
{
    const int span = GetSpan();
    if (span <= 0)
        return;
    m_displayMax = Clamp01(m_pressMax + static_cast<double>(delta) / span);
    if (m_displayMin < 0.0)
        m_displayMin = 0.0;
    if (m_displayMin > m_displayMax)
        m_displayMin = m_displayMax;
}

void GradientRangeControl::UpdateMove(int delta)
{
    const int span = GetSpan();
    if (span <= 0)
        return;
    // Limiting the step, not the ends, keeps the bar's width at the borders: 0.2 to 0.5 dragged by
    // 0.8 moves by 0.5 and ends at 0.7 to 1.0.
    const double step = std::min(std::max(static_cast<double>(delta) / span, -m_pressMin), 1.0 - m_pressMax);
    m_displayMin = Clamp01(m_pressMin + step);
    m_displayMax = Clamp01(m_pressMax + step);
    if (m_displayMin > m_displayMax)
        m_displayMin = m_displayMax;
}

void GradientRangeControl::MakeMarkers(const wxColour &fg, const wxColour &bg)
{
    wxImage image(10, 10);
    {
        ::Clear(*CreateFilter(image), WxCtoCA(bg));
        std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(image));
        DrawArc(*smooth, 9, 0, 0, 10, WxCtoCA(fg));
    }
    // Both markers are drawn in one image, cleared in between; each bitmap is made after the block
    // has ended its filters. The destructor deletes the bitmaps.
    m_pRightMarker = new wxBitmap(image);
    {
        ::Clear(*CreateFilter(image), WxCtoCA(bg));
        std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(image));
        DrawArc(*smooth, 0, 0, 9, 10, WxCtoCA(fg));
    }
    m_pLeftMarker = new wxBitmap(image);
}

void GradientRangeControl::OnDraw(wxDC *dc)
{
    const wxColour fg = GetFgColour();
    const wxColour bg = GetBgColour();
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    MakeCrisp(*dc);
    dc->SetPen(wxPen(bg));
    dc->SetBrush(wxBrush(bg));
    dc->DrawRectangle(0, 0, w, h);
    const int x1 = ValueToPixel(m_displayMin);
    const int x2 = ValueToPixel(m_displayMax);
    dc->SetPen(wxPen(fg));
    dc->SetBrush(wxBrush(fg));
    dc->DrawRectangle(x1, h / 2, x2 - x1, h / 2);
    if (m_pLeftMarker == nullptr)
        MakeMarkers(fg, bg);
    dc->DrawBitmap(*m_pLeftMarker, x1 - 9, 0, false);
    dc->DrawBitmap(*m_pRightMarker, x2 - 1, 0, false);
    dc->SetBrush(wxNullBrush);
    dc->SetPen(wxNullPen);
}

void GradientRangeControl::OnMouseDownLeft()
{
    if (GetMouseDownLeft())
    {
        int px = 0, py = 0;
        GetLastDownPos(px, py);
        const int h = GetClientSize().y;
        const int x1 = ValueToPixel(m_displayMin);
        const int x2 = ValueToPixel(m_displayMax);
        m_bDragBody = m_bDragLeft = m_bDragRight = false;
        // The body is tested first and overlaps the ends by 3 pixels in the lower half. With x1 =
        // 50 and h = 20, a press at (48, 15) takes the body, one at (48, 5) the left end.
        if (x1 - 3 <= px && px <= x2 + 3 && py > h / 2)
            m_bDragBody = true;
        else if (x1 - 10 <= px && px < x1)
            m_bDragLeft = true;
        else if (x2 < px && px <= x2 + 10)
            m_bDragRight = true;
        m_bDragging = true;
        m_pressX = px;
        m_lastMotionX = px;
        m_lastMotionY = py;
        m_pressMin = m_displayMin;
        m_pressMax = m_displayMax;
        CaptureMouse();
        return;
    }
    if (!m_bDragging)
        return;
    int mx = 0, my = 0;
    GetLastMousePos(mx, my);
    const int d = mx - m_pressX;
    if (m_bDragLeft)
        UpdateLeft(d);
    else if (m_bDragRight)
        UpdateRight(d);
    else if (m_bDragBody)
        UpdateMove(d);
    // The drag state is cleared before the capture is released and the group is told, so calls
    // that come back in find no drag running.
    m_bDragLeft = m_bDragRight = m_bDragBody = false;
    m_bDragging = false;
    ReleaseMouse();
    Repaint();
    if (m_pControlGroup != nullptr)
    {
        GradientHintRange hint(m_displayMin, m_displayMax);
        m_pControlGroup->Update(0, this, &hint);
    }
}

void GradientRangeControl::OnMouseMove(int x, int y)
{
    if (!m_bDragging)
        return;
    m_lastMotionX = x;
    m_lastMotionY = y;
    const int d = x - m_pressX;
    if (d == 0)
        return;
    if (m_bDragBody)
        UpdateMove(d);
    else if (m_bDragLeft)
    {
        UpdateLeft(d);
        // While GetMetaA() holds, the other end moves by the opposite amount: at span 200, d = -20
        // widens the range by 0.1 on each side.
        if (GetMetaA())
            UpdateRight(-d);
    }
    else if (m_bDragRight)
    {
        UpdateRight(d);
        if (GetMetaA())
            UpdateLeft(-d);
    }
    Repaint();
}

void GradientRangeControl::OnMouseCaptureLost()
{
    // The release branch of OnMouseDownLeft measures from GetLastMousePos, so the last position
    // seen in the drag is stored there before the base class handles the loss.
    if (m_bDragging && GetMouseDownLeft())
        SetLastMousePos(m_lastMotionX, m_lastMotionY);
    GradientControlComp::OnMouseCaptureLost();
}
