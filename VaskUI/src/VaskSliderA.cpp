// Draws a slider from bitmap pieces: a left piece picked by the slider type, a bar reaching up to
// the knob, and the end piece as the knob itself. The full constructor and Create both go through
// Setup, which stores the piece pointers, passes the piece sizes to the base slider and makes the
// off-screen bitmap. OnDraw puts the pieces together there at the base's current position, then
// copies the finished picture to the window in one step.
#define VASK_SOURCE "src/VaskSliderA"
#include "VaskSliderA.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "VaskAssert.h"

VaskSliderA::VaskSliderA() = default;

VaskSliderA::VaskSliderA(SliderType type, const wxBitmap *start, const wxBitmap *end, const wxBitmap *top,
                         const wxBitmap *middle, const wxBitmap *bottom, const wxBitmap *bar, int x, int y, int height,
                         int width, wxColour background, wxWindow *parent, int id, VaskControlGroupValue *group,
                         long style)
    : VaskSlider(x, y, height, width, parent, id, group, style)
{
    Setup(type, start, end, top, middle, bottom, bar, height, width, background);
}

VaskSliderA::~VaskSliderA() = default;

bool VaskSliderA::Create(SliderType type, const wxBitmap *start, const wxBitmap *end, const wxBitmap *top,
                         const wxBitmap *middle, const wxBitmap *bottom, const wxBitmap *bar, int x, int y, int height,
                         int width, wxColour background, wxWindow *parent, int id, VaskControlGroupValue *group,
                         long style)
{
    // The base class takes height before width, as this signature does.
    const bool made = VaskSlider::Create(x, y, height, width, parent, id, group, style);
    // Runs even if the base Create failed, so the pieces and buffer are set whatever is returned.
    Setup(type, start, end, top, middle, bottom, bar, height, width, background);
    return made;
}

void VaskSliderA::Setup(SliderType type, const wxBitmap *start, const wxBitmap *end, const wxBitmap *top,
                        const wxBitmap *middle, const wxBitmap *bottom, const wxBitmap *bar, int height, int width,
                        const wxColour &background)
{
    VaskAssert(start != nullptr && end != nullptr && top != nullptr && middle != nullptr && bottom != nullptr &&
               bar != nullptr);
    // Only the pointers are kept and nothing here deletes them, so the bitmaps must outlive the
    // control.
    m_pStart = start;
    m_pEnd = end;
    m_pTop = top;
    m_pMiddle = middle;
    m_pBottom = bottom;
    m_pBar = bar;
    m_type = type;
    m_background = background;
    SetupSlider(start->GetWidth(), end->GetWidth(), end->GetHeight(), -1);
    // wx makes no bitmap without pixels.
    m_offscreen = wxBitmap(std::max(width, 1), std::max(height, 1));
}

void VaskSliderA::SetSliderType(SliderType type)
{
    m_type = type;
    // LeftPiece reads the type at draw time, so a repaint without erasing is all that is needed.
    Refresh(false);
}

const wxBitmap *VaskSliderA::LeftPiece() const
{
    switch (m_type)
    {
    case SliderTop:
        return m_pTop;
    case SliderBottom:
        return m_pBottom;
    case SliderAlone:
        return m_pStart;
    default:
        return m_pMiddle;
    }
}

namespace {

// A plain copy of the w x h top-left part of the image to (x, y); never more
// than the image holds.
void CopyPart(wxDC &to, int x, int y, int w, int h, const wxBitmap &from)
{
    w = std::min(w, from.GetWidth());
    h = std::min(h, from.GetHeight());
    // A knob at or left of the start piece's edge gives the bar a width of zero or less, which
    // ends here.
    if (w <= 0 || h <= 0)
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(from);
    to.Blit(x, y, w, h, &source, 0, 0, wxCOPY, false);
}

} // namespace

void VaskSliderA::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    // True for a default-constructed control until Create has run.
    if (m_pStart == nullptr || !m_offscreen.IsOk())
        return;
    const int startW = m_pStart->GetWidth();
    const int g = GetGap();
    const int knobX = GetCurPosition();
    {
        wxMemoryDC buffer(m_offscreen);
        buffer.SetBackground(wxBrush(m_background, wxBRUSHSTYLE_SOLID));
        buffer.Clear();
        CopyPart(buffer, 0, 0, startW, m_pStart->GetHeight(), *LeftPiece());
        // The bar is cut, not stretched: with a start piece 20 wide and the knob at 75, its first
        // 55 columns go to x = 20. A shorter bar leaves background before the knob.
        CopyPart(buffer, startW, g, knobX - startW, m_pBar->GetHeight(), *m_pBar);
        // Comes last so that the knob lies over the other pieces.
        CopyPart(buffer, knobX, g, m_pEnd->GetWidth(), m_pEnd->GetHeight(), *m_pEnd);
        int cw = 0, ch = 0;
        GetClientSize(&cw, &ch);
        dc->Blit(0, 0, cw, ch, &buffer, 0, 0, wxCOPY, false);
    }
}
