/*
 * Shows the current colour beside a vertical saturation scale and lets the user pick a saturation
 * by click, drag or scroll step. The colour is held as hue, saturation and value in the r, g and b
 * fields of m_hsv, with m_rgb as its converted twin. A change made here goes through SetSaturation
 * or ApplyRow, which mark the samples dirty, repaint at once and then tell the control group. The
 * repaint rebuilds the samples before it draws from them. Changes from other controls arrive in
 * OnUpdate, which moves the slider to match.
 */
#include "SaturationPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/dcmemory.h>

#include "CrispDC.h"
#include "GraphicsFunctions.h"
#include "VaskControlGroup.h"
#include "dprintf.h"

namespace {
const int kRows = 120;
}

SaturationPreview::SaturationPreview()
{
    // Outside the 0 to 1 that PosToSat yields, so the first click on the scale counts as a change.
    m_hsv.g = -1.0; // no colour yet
    SetDirty();
}

SaturationPreview::~SaturationPreview() = default;

// Full saturation lies at the top. The rows above 5 and below 115 are flat ends; between them a
// row is worth 1/110, so row 60 gives 1 - 55/110 = 0.5.
double SaturationPreview::PosToSat(int row) const
{
    if (row <= 4)
        return 1.0;
    if (row > 115)
        return 0.0;
    return 1.0 - (row - 5) / 110.0;
}

// The ends land on rows 3 and 117, inside the flat parts of the scale, which are also the limits
// of the scroll steps. A saturation of 0.5 gives row 59. NaN is caught first because it has no
// conversion to int.
int SaturationPreview::SatToPos(double s) const
{
    if (std::isnan(s))
        return 117;
    if (s >= 1.0)
        return 3;
    if (s <= 0.0)
        return 117;
    return static_cast<int>((1.0 - s) * 110.0 + 4);
}

bool SaturationPreview::IsSlider(int x, int y) const
{
    return x >= 78 && x <= 106 && y >= m_sliderPos - 2 && y <= m_sliderPos + 2;
}

bool SaturationPreview::IsScale(int x, int y) const
{
    return x >= 80 && x <= 100 && y >= 1 && y <= 120;
}

void SaturationPreview::Recalc()
{
    m_samples.resize(kRows);
    for (int i = 0; i < kRows; ++i)
    {
        SATVALUE &sample = m_samples[static_cast<size_t>(i)];
        sample.saturation = PosToSat(i);
        sample.colour = Color(m_hsv.r, sample.saturation, m_hsv.b);
        sample.colour.HSVtoRGB();
    }
    m_dragScale = 1.0 / 110.0;
    ClearDirty();
}

void SaturationPreview::DrawNow()
{
    // Update paints straight away instead of waiting for the event loop, so the slider keeps up
    // with the mouse.
    Refresh(false);
    Update();
}

void SaturationPreview::SetSaturation(double s)
{
    m_hsv.g = s;
    m_rgb = m_hsv;
    m_rgb.HSVtoRGB();
    m_sliderPos = SatToPos(s);
    SetDirty();
    DrawNow();
    if (m_pControlGroup != nullptr)
    {
        ColourHintCurrentHSV hint(m_hsv);
        m_pControlGroup->Update(0, this, &hint);
    }
}

// The counterpart of SetSaturation for scroll steps: here the row is given and the saturation
// follows from it. The row is not recomputed, as several rows at the ends share one saturation.
void SaturationPreview::ApplyRow()
{
    m_hsv.g = PosToSat(m_sliderPos);
    m_rgb = m_hsv;
    m_rgb.HSVtoRGB();
    SetDirty();
    DrawNow();
    if (m_pControlGroup != nullptr)
    {
        ColourHintCurrentHSV hint(m_hsv);
        m_pControlGroup->Update(0, this, &hint);
    }
}

void SaturationPreview::ScrollUp()
{
    if (m_sliderPos <= 3)
        return;
    --m_sliderPos;
    ApplyRow();
}

void SaturationPreview::ScrollDown()
{
    if (m_sliderPos > 116)
        return;
    ++m_sliderPos;
    ApplyRow();
}

void SaturationPreview::TrackDrag(int, int y)
{
    // Measured from the start of the drag, not from the last move, so rounding does not add up.
    // Eleven rows up from 0.5 gives 0.6, or 0.51 with the fine setting of GetMetaA. The scale
    // factor is set by Recalc.
    double d = (m_dragStartRow - y) * m_dragScale;
    if (GetMetaA())
        d /= 10.0;
    const double s = std::min(std::max(m_dragStartSat + d, 0.0), 1.0);
    if (s != m_hsv.g)
        SetSaturation(s);
}

// Serves both press and release. A press on the slider starts a drag at once; a press on the scale
// jumps there and leaves a drag pending for OnMouseMove to decide. The slider is tested first
// because the two areas overlap.
void SaturationPreview::OnMouseDownLeft()
{
    if (GetMouseDownLeft())
    {
        int px = 0, py = 0;
        GetLastDownPos(px, py);
        m_lastMotionX = px;
        m_lastMotionY = py;
        if (IsSlider(px, py))
        {
            m_bDragging = true;
            m_bPending = false;
            CaptureMouse();
            m_dragStartRow = py;
            m_dragStartSat = m_hsv.g;
            TrackDrag(px, py);
            dprintf("Starting Drag\n");
        }
        else if (IsScale(px, py))
        {
            const double s = PosToSat(py);
            if (s == m_hsv.g)
                return;
            SetSaturation(s);
            m_bPending = true;
            m_dragStartRow = py;
            m_dragStartSat = s;
            m_watch.Start();
        }
        return;
    }
    if (!m_bDragging)
        return;
    int mx = 0, my = 0;
    GetLastMousePos(mx, my);
    // The release point still counts, so it is applied before the drag ends.
    TrackDrag(mx, my);
    m_bDragging = false;
    ReleaseMouse();
    dprintf("Stopping Drag\n");
}

void SaturationPreview::OnMouseMove(int x, int y)
{
    m_lastMotionX = x;
    m_lastMotionY = y;
    if (m_bPending)
    {
        // The pending press becomes a drag once the watch reads above zero. While it still reads
        // zero, a move of more than 2 pixels drops the pending drag, as does a button no longer
        // held.
        if (GetMouseDownLeft() && m_watch.Time() > 0)
        {
            m_bPending = false;
            m_bDragging = true;
            CaptureMouse();
        }
        else if (GetMouseDownLeft())
        {
            int px = 0, py = 0;
            GetLastDownPos(px, py);
            if (std::abs(x - px) > 2 || std::abs(y - py) > 2)
                m_bPending = false;
        }
        else
            m_bPending = false;
    }
    if (m_bDragging)
        TrackDrag(x, y);
}

void SaturationPreview::OnMouseCaptureLost()
{
    if (m_bDragging && GetMouseDownLeft())
        SetLastMousePos(m_lastMotionX, m_lastMotionY);
    ColourPickerComp::OnMouseCaptureLost();
}

void SaturationPreview::OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint)
{
    if (sender == this)
        return;
    const double before = m_hsv.g;
    ColourPickerComp::OnUpdate(id, sender, hint);
    // An unchanged saturation leaves the slider on its exact row, which SatToPos could not restore
    // within the flat ends.
    if (m_hsv.g != before)
        m_sliderPos = SatToPos(m_hsv.g);
}

void SaturationPreview::DrawScale(wxDC *dc)
{
    for (size_t i = 0; i < m_samples.size(); ++i)
    {
        dc->SetPen(wxPen(CtoWxC(m_samples[i].colour)));
        const int y = static_cast<int>(i);
        dc->DrawLine(81, y, 99, y);
    }
    dc->SetPen(wxNullPen);
}

void SaturationPreview::DrawSlider(wxDC *dc)
{
    Color fill(1.0, 0.0, 1.0); // before the first colour
    // The row may lie outside the samples, as when none have been made yet.
    if (m_sliderPos >= 0 && static_cast<size_t>(m_sliderPos) < m_samples.size())
        fill = m_samples[static_cast<size_t>(m_sliderPos)].colour;
    dc->SetBrush(wxBrush(CtoWxC(fill)));
    dc->DrawRectangle(80, m_sliderPos - 2, 20, 5);
    dc->SetBrush(wxNullBrush);
}

void SaturationPreview::OnDraw(wxDC *dc)
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    if (IsDirty())
        Recalc();
    if (w <= 0 || h <= 0)
        return;
    PaintOffScreen(dc, w, h, [&](wxMemoryDC &memory) {
        const wxColour fg = GetFgColour();
        const wxColour bg = GetBgColour();
        const wxPen fgPen(fg);
        memory.SetPen(wxPen(bg));
        memory.SetBrush(wxBrush(bg));
        memory.DrawRectangle(0, 0, w, h);
        memory.SetPen(fgPen);
        memory.SetBrush(wxBrush(CtoWxC(m_rgb)));
        memory.DrawRectangle(0, 0, 100, 120);
        const wxColour prev = CtoWxC(m_prev);
        memory.SetPen(wxPen(prev));
        memory.SetBrush(wxBrush(prev));
        memory.DrawRectangle(1, 100, 98, 19);
        memory.SetPen(fgPen);
        memory.SetBrush(wxBrush(bg));
        // The two knobs go in first; the scale and the slider then cover their inner sides.
        memory.DrawEllipse(77, m_sliderPos - 2, 5, 5);
        memory.DrawEllipse(98, m_sliderPos - 2, 5, 5);
        DrawScale(&memory);
        // DrawScale leaves the null pen selected, so the outline pen must be set again.
        memory.SetPen(fgPen);
        DrawSlider(&memory);
        memory.SetPen(fgPen);
        memory.DrawLine(80, 0, 80, 120);
        memory.DrawLine(80, 0, 100, 0);
        memory.DrawLine(80, 119, 100, 119);
    });
}
