// Shared part of a range slider: a bar with a handle at each end, running along x or y. Its state
// is m_zoom, which sets the bar's length, and m_slider, which together with the zoom sets where it
// starts. Subclasses draw through Compose and report what was pressed through PressPart;
// OnMouseMove then passes the pointer to RangeBarKernel for the part held, until ReleaseParts.
// Changes ask for a repaint and call the change hooks, which are empty here; the two setters call
// them only when told to notify.
#define VASK_SOURCE "src/VaskRangeBar"
#include "VaskRangeBar.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "GraphicsFunctions.h"
#include "RangeBarKernel.h"
#include "VaskAssert.h"

VaskRangeBar::VaskRangeBar(const Color &barColour, const Color &groundColour, int handleWidth, int handleHeight,
                           int scrollX1, int scrollY1, int scrollX2, int scrollY2, const wxBitmap *background,
                           bool vertical)
    : m_barColour(barColour), m_groundColour(groundColour), m_furtherColour1(1.0, 0.5, 0.5),
      m_furtherColour2(243.0 / 255.0, 35.0 / 255.0, 43.0 / 255.0), m_handleHeight(handleHeight),
      m_handleWidth(handleWidth), scrollX1(scrollX1), scrollX2(scrollX2), scrollY1(scrollY1), scrollY2(scrollY2),
      m_pBackground(background), m_bVertical(vertical)
{
    VaskAssert(scrollX1 < scrollX2);
    VaskAssert(scrollY1 < scrollY2);
}

VaskRangeBar::~VaskRangeBar()
{
    // The handle images are made in MakeBlitImages and belong to the bar. A background passed to
    // the constructor is not deleted here.
    for (wxBitmap *&handle : m_handles)
    {
        delete handle;
        handle = nullptr;
    }
}

void VaskRangeBar::OnSliderChange() {}

void VaskRangeBar::OnZoomChange() {}

void VaskRangeBar::OnAnyChange() {}

void VaskRangeBar::SetSliderValue(double value, bool notify)
{
    m_slider = RangeBarKernel::Finite(value);
    if (notify)
    {
        OnSliderChange();
        OnAnyChange();
    }
    Refresh(false);
}

void VaskRangeBar::SetZoomValue(double value, bool notify)
{
    RangeBarKernel::SetZoom(RangeBarKernel::Finite(value), m_zoom, m_slider);
    if (notify)
    {
        OnZoomChange();
        OnAnyChange();
    }
    Refresh(false);
}

int VaskRangeBar::GetBarStart() const
{
    return RangeBarKernel::BarStart(AxisStart(), AxisEnd(), m_zoom, m_slider);
}

// One past the bar's last pixel: a start of 20 and a length of 50 give 70, while the last pixel is
// 69.
int VaskRangeBar::GetBarEnd() const
{
    return GetBarStart() + RangeBarKernel::BarLength(AxisStart(), AxisEnd(), m_zoom);
}

// Called for each drawing, but makes only what is still absent. A background made here keeps the
// size the window had at the first drawing.
void VaskRangeBar::MakeBlitImages()
{
    if (m_pBackground == nullptr)
    {
        m_ownBackground = std::make_unique<wxBitmap>(std::max(GetWidth(), 1), std::max(GetHeight(), 1));
        {
            const wxColour ground = CtoWxC(m_groundColour);
            // The inner braces end this DC, and so free the bitmap, before Compose draws from it
            // through another one.
            wxMemoryDC dc(*m_ownBackground);
            dc.SetPen(wxPen(ground, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(ground, wxBRUSHSTYLE_SOLID));
            dc.SetBackground(wxBrush(ground, wxBRUSHSTYLE_SOLID));
            dc.Clear();
        }
        m_pBackground = m_ownBackground.get();
    }
    const int a = m_handleWidth, b = m_handleHeight;
    // The vertical bar's handles stand right of its ends, so their arcs turn
    // the other way; it makes all three pairs in the bar colour.
    const Color colours[3] = {m_barColour, m_bVertical ? m_barColour : m_furtherColour1,
                              m_bVertical ? m_barColour : m_furtherColour2};
    for (int pair = 0; pair < 3; ++pair)
    {
        // Pair 0 fills slots 0 and 1, pair 1 slots 2 and 3, pair 2 slots 4 and 5; the even slot is
        // the handle at the bar's start.
        wxBitmap *&first = m_handles[2 * pair];
        wxBitmap *&second = m_handles[2 * pair + 1];
        if (first == nullptr)
            first = m_bVertical ? RangeBarKernel::MakeHandle(a, b, m_groundColour, colours[pair], 0, b - 1, a - 1, 0)
                                : RangeBarKernel::MakeHandle(a, b, m_groundColour, colours[pair], 0, 0, a - 1, b - 1);
        if (second == nullptr)
            second = m_bVertical ? RangeBarKernel::MakeHandle(a, b, m_groundColour, colours[pair], 0, 0, a - 1, b - 1)
                                 : RangeBarKernel::MakeHandle(a, b, m_groundColour, colours[pair], a - 1, 0, 0, b - 1);
    }
}

// Builds the whole picture in a scratch bitmap and copies it over in one step, so that no
// half-drawn state shows. The callback gets a DC that already holds the background and has pen and
// brush in the bar colour; the area copied has the background's size, not the window's.
void VaskRangeBar::Compose(wxDC *dc, const std::function<void(wxMemoryDC &)> &drawBar)
{
    VaskAssert(dc != nullptr);
    MakeBlitImages();
    const int w = m_pBackground->GetWidth(), h = m_pBackground->GetHeight();
    wxBitmap scratch(std::max(w, 1), std::max(h, 1));
    wxMemoryDC memory(scratch);
    memory.DrawBitmap(*m_pBackground, 0, 0, false);
    const wxColour bar = CtoWxC(m_barColour);
    memory.SetPen(wxPen(bar, 1, wxPENSTYLE_SOLID));
    memory.SetBrush(wxBrush(bar, wxBRUSHSTYLE_SOLID));
    drawBar(memory);
    dc->Blit(0, 0, w, h, &memory, 0, 0, wxCOPY, false);
    memory.SelectObject(wxNullBitmap);
}

// At most one drag flag is set afterwards. The grab is the pointer's offset within the part at the
// press, and is kept so that the part does not jump to the pointer on the first move.
void VaskRangeBar::PressPart(Part part, int grab)
{
    if (part == Part::None)
        return;
    m_bDragBar = part == Part::Bar;
    m_bDragFirst = part == Part::FirstHandle;
    m_bDragSecond = part == Part::SecondHandle;
    m_grab = grab;
    CaptureMouse();
}

void VaskRangeBar::ReleaseParts()
{
    m_bDragFirst = m_bDragSecond = m_bDragBar = false;
    ReleaseMouse();
}

void VaskRangeBar::OnMouseMove(int x, int y)
{
    const int pointer = m_bVertical ? y : x;
    // Only the first handle needs its extent: its grab counts from its outer edge, which lies one
    // handle before the bar's start, while the second handle begins right at the bar's end.
    const int extent = m_bVertical ? m_handleHeight : m_handleWidth;
    if (m_bDragBar)
    {
        RangeBarKernel::DragBar(pointer, m_grab, AxisStart(), AxisEnd(), m_zoom, m_slider);
        Refresh(false);
        OnSliderChange();
        OnAnyChange();
        return;
    }
    if (m_bDragFirst)
        RangeBarKernel::DragFirstHandle(pointer, m_grab, extent, AxisStart(), AxisEnd(), m_zoom, m_slider);
    else if (m_bDragSecond)
        RangeBarKernel::DragSecondHandle(pointer, m_grab, AxisStart(), AxisEnd(), m_zoom, m_slider);
    else
        return;
    // A handle drag can change both the length and the start, so both hooks run, the zoom first.
    // Dragging the bar reports the slider alone.
    Refresh(false);
    OnZoomChange();
    OnSliderChange();
    OnAnyChange();
}
