// The horizontal form of the range bar: it draws the bar between scrollY1 and scrollY2, with the
// handles above it and just outside its ends, and sorts a press into bar, first handle or second
// handle. Drawing and hit test both start from GetBarStart and GetBarEnd, so they must change
// together.
#define VASK_SOURCE "src/VaskRangeControl"
#include "VaskRangeControl.h"

#include <wx/dcmemory.h>

VaskRangeControl::VaskRangeControl(const Color &barColour, const Color &groundColour, int handleWidth, int handleHeight,
                                   int scrollX1, int scrollY1, int scrollX2, int scrollY2, const wxBitmap *background)
    : VaskRangeBar(barColour, groundColour, handleWidth, handleHeight, scrollX1, scrollY1, scrollX2, scrollY2,
                   background, false)
{}

VaskRangeControl::~VaskRangeControl() = default;

void VaskRangeControl::OnDraw(wxDC *dc)
{
    Compose(dc, [this](wxMemoryDC &memory) {
        const int barX = GetBarStart(), barEnd = GetBarEnd();
        memory.DrawRectangle(barX, scrollY1, barEnd - barX, scrollY2 - scrollY1);
        memory.DrawBitmap(*m_handles[0], barX - m_handleWidth, scrollY1 - m_handleHeight, false);
        memory.DrawBitmap(*m_handles[1], barEnd, scrollY1 - m_handleHeight, false);
        // These lines carry the handles' inner edges down beside the bar, one pixel outside the
        // rectangle at either end.
        memory.DrawLine(barX - 1, scrollY1, barX - 1, scrollY2);
        memory.DrawLine(barEnd, scrollY1, barEnd, scrollY2);
    });
}

void VaskRangeControl::OnMouseButton()
{
    if (!GetMouseDown())
    {
        ReleaseParts();
        return;
    }
    int mx = 0, my = 0;
    GetLastMousePos(mx, my);
    const int barX = GetBarStart(), barEnd = GetBarEnd();
    const int a = m_handleWidth, b = m_handleHeight;
    // The areas do not overlap. With the bar from 50 to 120 and handles 10 wide, x from 40 to 49
    // is the first handle, 50 to 119 the bar and 120 to 129 the second; a press at 43 has a grab
    // of 3.
    if (barX <= mx && mx <= barEnd - 1 && scrollY1 <= my && my <= scrollY2 - 1)
        PressPart(Part::Bar, mx - barX);
    else if (barX - a <= mx && mx < barX && scrollY1 - b <= my && my < scrollY2)
        PressPart(Part::FirstHandle, mx - (barX - a));
    else if (barEnd <= mx && mx < barEnd + a && scrollY1 - b <= my && my < scrollY2)
        PressPart(Part::SecondHandle, mx - barEnd);
}
