// Draws a bar on which a play marker moves within a span bounded by a start marker and an end
// marker. Positions are kept in pixels: Init derives their limits from the marker widths, the
// fraction setters and the drags move them, and GetValue turns the play position back into a
// fraction. A press in OnMouseButton picks the marker, OnMouseMove hands later moves to the setter
// for that drag, and the setter informs the group through the drag callbacks. The fraction setters
// and Reset repaint without calling the group. Init has to run before mouse input, which reads the
// marker bitmaps.
#define VASK_SOURCE "src/VaskMovieBar"
#include "VaskMovieBar.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "VaskAssert.h"

// The bar calls these three callbacks with its own id during drags. The empty bodies let a group
// ignore the ones it has no use for.
void VaskMovieBarCG::TimeDrag(unsigned int, VaskControl *) {}

void VaskMovieBarCG::StartTimeDrag(unsigned int, VaskControl *) {}

void VaskMovieBarCG::EndTimeDrag(unsigned int, VaskControl *) {}

namespace {

// A fraction for the setters: NaN would reach the truncation to pixels.
double ClampFraction(double v)
{
    // Comparisons with NaN are false, so NaN would pass both range tests and needs its own. The
    // infinities are clamped like other values, to 0 and 1.
    if (std::isnan(v) || v < 0.0)
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

void CopyBitmap(wxDC &dc, const wxBitmap *bitmap, int x, int y)
{
    if (bitmap == nullptr || !bitmap->IsOk())
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(*bitmap);
    // The last argument leaves any mask unused, so the bitmap is copied as a full opaque
    // rectangle.
    dc.Blit(x, y, bitmap->GetWidth(), bitmap->GetHeight(), &source, 0, 0, wxCOPY, false);
}

} // namespace

VaskMovieBar::VaskMovieBar() = default;

VaskMovieBar::VaskMovieBar(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker,
                           int x, int y, int width, int height, wxWindow *parent, int id, VaskControlGroup *group,
                           long style)
    : VaskControl(x, y, parent, id, group, style)
{
    Init(startMarker, endMarker, positionMarker, width, height);
    VaskWindow::SetSize(width, height);
}

VaskMovieBar::~VaskMovieBar()
{
    delete m_pOffscreen;
}

bool VaskMovieBar::Create(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker, int x,
                          int y, int width, int height, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    const bool made = VaskControl::Create(x, y, width, height, parent, id, group, style);
    Init(startMarker, endMarker, positionMarker, width, height);
    return made;
}

void VaskMovieBar::Init(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker,
                        int width, int height)
{
    // The marker widths and a height are read below, so the bitmaps must exist before Init runs.
    VaskAssert(startMarker != nullptr && endMarker != nullptr && positionMarker != nullptr);
    m_trackColour = *wxBLUE;
    m_spanColour = *wxGREEN;
    m_backgroundColour = *wxRED;
    // The track fills the lower two thirds: a height of 30 gives top 10 and height 20. Integer
    // division can leave a row free below it; 20 gives 6 and 13.
    m_trackTop = height / 3;
    m_trackHeight = 2 * height / 3;
    // The markers are borrowed. The destructor deletes just the off-screen bitmap, so they must
    // outlive the bar.
    m_pStartMarker = startMarker;
    m_pEndMarker = endMarker;
    m_pPositionMarker = positionMarker;
    // The end marker is drawn and hit-tested from this top too, although it comes from the start
    // marker's height.
    m_markerTop = height - startMarker->GetHeight();
    m_bDragPlay = m_bDragStart = m_bDragEnd = false;
    // Positions hold the left edge of the play marker, so room for it and the end marker is kept
    // free on the right. With width 200, side markers of 10 and a play marker of 8, positions run
    // from 10 to 182; the end marker then covers 190 to 199.
    m_rightLimit = width - endMarker->GetWidth() - positionMarker->GetWidth();
    m_leftLimit = m_startPos = m_playPos = startMarker->GetWidth();
    m_endPos = m_rightLimit;
    m_startFraction = 0.0;
    m_endFraction = 1.0;
    // Init may run again on the same bar, so the earlier off-screen bitmap is freed before its
    // replacement is made.
    delete m_pOffscreen;
    // The GUI library makes no bitmap without pixels.
    m_pOffscreen = new wxBitmap(std::max(width, 1), std::max(height, 1), -1);
}

VaskMovieBarCG *VaskMovieBar::BarGroup() const
{
    // The cast gives null both without a group and for a group of another type, so callers test
    // the result before a callback.
    return dynamic_cast<VaskMovieBarCG *>(GetGroup());
}

double VaskMovieBar::Fraction(int position) const
{
    // With limits 10 and 182, position 53 gives 43 / 172 = 0.25. Limits that coincide give 0
    // instead of a division by zero.
    const int travel = m_rightLimit - m_leftLimit;
    return travel != 0 ? static_cast<double>(position - m_leftLimit) / travel : 0.0;
}

void VaskMovieBar::SetValue(double value)
{
    value = ClampFraction(value);
    // The value is a share of the current span, not of the whole bar: 0.5 between 10 and 182 gives
    // 96. SetStart and SetEnd leave the play position alone, so set the span before the value.
    m_playPos = m_startPos + static_cast<int>(value * (m_endPos - m_startPos));
    Repaint();
}

// The movie panel reads the value on every drag and makes a movie time of
// it: a span without width gives 0, not a quotient of 0 by 0.
double VaskMovieBar::GetValue() const
{
    const int span = m_endPos - m_startPos;
    return span != 0 ? static_cast<double>(m_playPos - m_startPos) / span : 0.0;
}

void VaskMovieBar::SetStart(double start)
{
    start = ClampFraction(start);
    // The exact fraction is kept because the pixel position loses precision: 0.333 of a travel of
    // 172 from 10 becomes pixel 67, which reads back as about 0.331.
    m_startFraction = start;
    m_startPos = static_cast<int>(start * (m_rightLimit - m_leftLimit) + m_leftLimit);
    Repaint();
}

void VaskMovieBar::SetEnd(double end)
{
    end = ClampFraction(end);
    m_endFraction = end;
    m_endPos = static_cast<int>(end * (m_rightLimit - m_leftLimit) + m_leftLimit);
    Repaint();
}

void VaskMovieBar::SetColours(wxColour track, wxColour span, wxColour background)
{
    m_trackColour = track;
    m_spanColour = span;
    m_backgroundColour = background;
    Repaint();
}

void VaskMovieBar::SetUp(int top, int height)
{
    m_trackTop = top;
    m_trackHeight = height;
    Repaint();
}

void VaskMovieBar::Reset()
{
    // Dropping the flags also ends a drag in progress: further moves have no effect until a new
    // press.
    m_bDragPlay = m_bDragStart = m_bDragEnd = false;
    m_startPos = m_playPos = m_leftLimit;
    m_endPos = m_rightLimit;
    m_startFraction = 0.0;
    m_endFraction = 1.0;
    Repaint();
}

void VaskMovieBar::SetValue(int x, int)
{
    // Subtracting the grab offset keeps the marker under the pointer at the point where it was
    // seized. The result is held inside the span.
    m_playPos = std::max(std::min(x - m_grabOffset, m_endPos), m_startPos);
    if (VaskMovieBarCG *group = BarGroup())
        group->TimeDrag(static_cast<unsigned int>(GetId()), this);
    Repaint();
}

void VaskMovieBar::SetValueB(int x, int)
{
    VaskMovieBarCG *group = BarGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    // The start can't pass the end. If it overtakes the play marker, it pushes that along, and the
    // group gets TimeDrag before StartTimeDrag.
    m_startPos = std::max(std::min(x - m_grabOffset, m_endPos), m_leftLimit);
    if (m_playPos < m_startPos)
    {
        m_playPos = m_startPos;
        if (group != nullptr)
            group->TimeDrag(id, this);
    }
    m_startFraction = Fraction(m_startPos);
    if (group != nullptr)
        group->StartTimeDrag(id, this);
    Repaint();
}

void VaskMovieBar::SetValueC(int x, int)
{
    VaskMovieBarCG *group = BarGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    // Mirrors SetValueB: the end stops at the start and pushes the play marker left when it meets
    // it.
    m_endPos = std::max(std::min(x - m_grabOffset, m_rightLimit), m_startPos);
    if (m_playPos > m_endPos)
    {
        m_playPos = m_endPos;
        if (group != nullptr)
            group->TimeDrag(id, this);
    }
    m_endFraction = Fraction(m_endPos);
    if (group != nullptr)
        group->EndTimeDrag(id, this);
    Repaint();
}

void VaskMovieBar::OnMouseButton()
{
    VaskMovieBarCG *group = BarGroup();
    if (!GetMouseDown())
    {
        // Also the end of a capture taken away, which arrives as a release.
        if (group != nullptr && m_bDragPlay)
            group->ControlUnSelected(kPositionMarkerId, this);
        m_bDragPlay = m_bDragStart = m_bDragEnd = false;
        ReleaseMouse();
        return;
    }
    int x = 0, y = 0;
    GetLastMousePos(x, y);
    const int positionW = m_pPositionMarker->GetWidth();
    // The play marker is tested first, so it wins where it overlaps another marker. The bounds are
    // strict: a press exactly on its left edge misses.
    if (x > m_playPos && x < m_playPos + positionW && y > 0 && y < m_pPositionMarker->GetHeight())
    {
        m_bDragPlay = true;
        CaptureMouse();
        m_grabOffset = x - m_playPos;
        if (group != nullptr)
            group->ControlSelected(kPositionMarkerId, this);
        return;
    }
    if (!(y > m_markerTop && y < GetHeight()))
        return;
    // The end marker is drawn one play marker width right of m_endPos, so its hit area is shifted
    // by the same amount.
    const int endLeft = m_endPos + positionW;
    if (x > m_startPos - m_pStartMarker->GetWidth() && x < m_startPos)
    {
        m_bDragStart = true;
        CaptureMouse();
        // This offset is negative, since the start marker lies left of its position: a press at 4
        // with the start at 10 stores -6, and a move to 24 gives 30.
        m_grabOffset = x - m_startPos;
    }
    else if (x > endLeft && x < endLeft + m_pEndMarker->GetWidth())
    {
        m_bDragEnd = true;
        CaptureMouse();
        // Measured from m_endPos and not from the marker's drawn edge, so the offset includes the
        // play marker's width and SetValueC needs no correction.
        m_grabOffset = x - m_endPos;
    }
}

void VaskMovieBar::OnMouseMove(int x, int y)
{
    if (m_bDragPlay)
        SetValue(x, y);
    else if (m_bDragStart)
        SetValueB(x, y);
    else if (m_bDragEnd)
        SetValueC(x, y);
}

// The fills use a pen of width 1: on this GUI library a pen of width 0 draws
// one pixel past the rectangle's right and bottom edges.
void VaskMovieBar::DrawBar(wxDC &dc, bool withTrack)
{
    dc.SetBackground(wxBrush(m_backgroundColour, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    if (withTrack)
    {
        dc.SetBrush(wxBrush(m_trackColour, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(m_trackColour, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(0, m_trackTop, GetWidth(), m_trackHeight);
    }
    dc.SetBrush(wxBrush(m_spanColour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(m_spanColour, 1, wxPENSTYLE_SOLID));
    // The span reaches under the play marker at its last position, plus one pixel beneath the end
    // marker. Positions 10 and 182 with a play marker of 8 fill 10 to 190, and the end marker
    // starts at 190.
    dc.DrawRectangle(m_startPos, m_trackTop, m_endPos - m_startPos + m_pPositionMarker->GetWidth() + 1, m_trackHeight);
}

void VaskMovieBar::DrawMarkers(wxDC &dc)
{
    CopyBitmap(dc, m_pStartMarker, m_startPos - m_pStartMarker->GetWidth(), m_markerTop);
    CopyBitmap(dc, m_pEndMarker, m_endPos + m_pPositionMarker->GetWidth(), m_markerTop);
    // Drawn last so that the play marker stays on top of the other two.
    CopyBitmap(dc, m_pPositionMarker, m_playPos, 0);
}

void VaskMovieBar::Present(wxDC *dc, wxDC &picture)
{
    const wxSize client = GetClientSize();
    dc->Blit(0, 0, client.GetWidth(), client.GetHeight(), &picture, 0, 0, wxCOPY, false);
}

void VaskMovieBar::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    if (m_pOffscreen == nullptr)
        return;
    wxMemoryDC picture(*m_pOffscreen);
    DrawBar(picture, true);
    DrawMarkers(picture);
    Present(dc, picture);
    picture.SelectObject(wxNullBitmap);
}

VaskVUIMovieBar::VaskVUIMovieBar() = default;

VaskVUIMovieBar::VaskVUIMovieBar(const wxBitmap *startMarker, const wxBitmap *endMarker, const wxBitmap *positionMarker,
                                 int x, int y, int width, int height, wxWindow *parent, int id, VaskControlGroup *group,
                                 long style)
{
    Create(startMarker, endMarker, positionMarker, x, y, width, height, parent, id, group, style);
}

VaskVUIMovieBar::~VaskVUIMovieBar() = default;

void VaskVUIMovieBar::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    if (m_pOffscreen == nullptr)
        return;
    wxMemoryDC picture(*m_pOffscreen);
    // No track is filled here; three lines drawn after the markers frame it instead.
    DrawBar(picture, false);
    DrawMarkers(picture);
    const int w = GetWidth();
    const int startW = m_pStartMarker->GetWidth();
    const int endW = m_pEndMarker->GetWidth();
    picture.SetPen(wxPen(m_trackColour, 1, wxPENSTYLE_SOLID));
    // DrawLine leaves out its end point, so the 3 here meets the right-hand line at w - endW + 2.
    // With width 200 and an end marker of 10, both reach column 192.
    picture.DrawLine(0, m_trackTop - 1, w - endW + 3, m_trackTop - 1);
    picture.DrawLine(startW - 3, m_trackTop, startW - 3, m_trackTop + m_trackHeight);
    picture.DrawLine(w - endW + 2, m_trackTop, w - endW + 2, m_trackTop + m_trackHeight);
    Present(dc, picture);
    picture.SelectObject(wxNullBitmap);
}
