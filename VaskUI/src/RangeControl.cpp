// Paints a strip in the foreground colour over the lower half of a background-coloured window,
// inset by the left and right spaces.
#define VASK_SOURCE "src/RangeControl"
#include "RangeControl.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "VaskAssert.h"

RangeControl::RangeControl() = default;

RangeControl::~RangeControl() = default;

void RangeControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    const wxColour fg = GetFgColour();
    const wxColour bg = GetBgColour();
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    dc->SetPen(wxPen(bg));
    dc->SetBrush(wxBrush(bg));
    dc->DrawRectangle(0, 0, w, h);
    dc->SetPen(wxPen(fg));
    dc->SetBrush(wxBrush(fg));
    // Integer halves: at height 41 the strip covers rows 20 to 39.
    dc->DrawRectangle(m_leftSpace, h / 2, w - m_leftSpace - m_rightSpace, h / 2);
}
