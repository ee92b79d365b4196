// Paints a vertical range bar with a handle above and a handle below it, and turns a mouse press
// into a grab of one of those three parts. Drawing and hit-testing both start from GetBarStart and
// GetBarEnd, so their rectangles must change together.
#define VASK_SOURCE "src/VaskVertRangeControl"
#include "VaskVertRangeControl.h"

#include <wx/dcmemory.h>

VaskVertRangeControl::VaskVertRangeControl(const Color &barColour, const Color &groundColour, int handleWidth,
                                           int handleHeight, int scrollX1, int scrollY1, int scrollX2, int scrollY2,
                                           wxBitmap *background, bool)
    : VaskRangeBar(barColour, groundColour, handleWidth, handleHeight, scrollX1, scrollY1, scrollX2, scrollY2,
                   background, true)
{}

VaskVertRangeControl::~VaskVertRangeControl() = default;

void VaskVertRangeControl::OnDraw(wxDC *dc)
{
    Compose(dc, [this](wxMemoryDC &memory) {
        const int barY = GetBarStart(), barEnd = GetBarEnd();
        memory.DrawRectangle(scrollX1, barY, scrollX2 - scrollX1, barEnd - barY);
        memory.DrawBitmap(*m_handles[0], scrollX2, barY - m_handleHeight, false);
        memory.DrawBitmap(*m_handles[1], scrollX2, barEnd, false);
        // DrawLine leaves out its end point, so both lines are as wide as the bar and lie just
        // outside its rows barY to barEnd - 1.
        memory.DrawLine(scrollX1, barY - 1, scrollX2, barY - 1);
        memory.DrawLine(scrollX1, barEnd, scrollX2, barEnd);
    });
}

void VaskVertRangeControl::OnMouseButton()
{
    if (!GetMouseDown())
    {
        ReleaseParts();
        return;
    }
    int mx = 0, my = 0;
    GetLastMousePos(mx, my);
    const int barY = GetBarStart(), barEnd = GetBarEnd();
    const int a = m_handleWidth, b = m_handleHeight;
    const bool handleColumn = scrollX2 <= mx && mx < scrollX2 + a;
    if (barY <= my && my <= barEnd - 1 && scrollX1 <= mx && mx <= scrollX2 - 1)
        PressPart(Part::Bar, my - barY);
    else if (barY - b <= my && my < barY && handleColumn)
        PressPart(Part::FirstHandle, my - (barY - b));
    else if (barEnd <= my && my < barEnd + b && handleColumn)
        PressPart(Part::SecondHandle, my - barEnd);
}
