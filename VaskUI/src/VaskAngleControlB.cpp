// Gives the angle control a drawn face: a lead-in line from the left edge, a ring, and a hand from
// the centre to the handle. Setup derives the geometry from the control's size and Create passes
// it to the base class, which keeps the angle and handles the mouse. OnDraw asks the base for the
// handle's pixel and repaints the whole image on each call.
#define VASK_SOURCE "src/VaskAngleControlB"
#include "VaskAngleControlB.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"

VaskAngleControlB::VaskAngleControlB() = default;

VaskAngleControlB::VaskAngleControlB(ColorA background, ColorA lines, int x, int y, int width, int height,
                                     wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    Create(background, lines, x, y, width, height, parent, id, group, style);
}

VaskAngleControlB::~VaskAngleControlB()
{
    delete m_pImage;
}

bool VaskAngleControlB::Create(ColorA background, ColorA lines, int x, int y, int width, int height, wxWindow *parent,
                               int id, VaskControlGroupValue *group, long style)
{
    // Setup has to come first, because the base Create below takes the centre and radius it works
    // out.
    Setup(background, lines, width, height);
    return VaskAngleControl::Create(m_centreXB, m_centreYB, m_radiusB, x, y, width, height, parent, id, group, style);
}

void VaskAngleControlB::Setup(const ColorA &background, const ColorA &lines, int width, int height)
{
    m_backColour = background;
    m_lineColour = lines;
    // With width 100 and height 60 the radius is 30 and the centre (70, 30), so the dial touches
    // the right edge and the space to its left is for the line.
    m_radiusB = static_cast<int>(height * 0.5);
    m_centreXB = width - m_radiusB;
    m_centreYB = m_radiusB;
    m_halfHeight = m_radiusB;
    delete m_pImage;
    // wx makes no image without pixels.
    m_pImage = new wxImage(std::max(width, 1), std::max(height, 1));
}

void VaskAngleControlB::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (m_pImage == nullptr)
        return;
    const int r = m_radiusB, h = m_halfHeight, cx = m_centreXB, cy = m_centreYB;
    int hx = 0, hy = 0;
    GetCurPosition(hx, hy);
    wxImage &image = *m_pImage;
    ::Clear(*CreateFilter(image), m_backColour);
    // The line stops where the ring begins: with those sizes it ends at x 70 - 30 + 6 = 46, and
    // the ring of radius 24 has its left edge at 70 - 24 = 46.
    DrawLine(*AntiAlias(CreateFilter(image)), 0, h, static_cast<int>(cx - r + h / 5.0), h, m_lineColour);
    DrawCircle(*CreateFilter(image), cx, cy, static_cast<int>(r - h / 5.0), m_lineColour, false);
    // The handle lies at the full radius, so the hand reaches past the ring.
    DrawLine(*AntiAlias(CreateFilter(image)), cx, h, hx, hy, m_lineColour);
    DrawCircle(*CreateFilter(image), cx, cy, 2, m_lineColour, true);
    const wxBitmap bitmap(image);
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    dc->Blit(0, 0, image.GetWidth(), image.GetHeight(), &source, 0, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}
