// Draws two arms that open evenly above and below a pivot and lets a vertical drag set the
// opening. The value runs from 0, closed, to 1, where each arm stands a quarter turn from the
// middle line. Setup fixes the geometry, step count and image; SetValue(double) turns the value
// into the upper arm's end pixel and a step number, and OnDraw builds the picture from that pixel.
// A press stores the pointer's height, moves pass through SetValue(int) in whole steps, and the
// value group gets changing hints during the drag and a final one on release.
#define VASK_SOURCE "src/VaskAngleClippers"
#include "VaskAngleClippers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"

VaskAngleClippers::VaskAngleClippers() = default;

VaskAngleClippers::VaskAngleClippers(ColorA background, ColorA arms, ColorA outline, int resolution, int x, int y,
                                     int width, int height, wxWindow *parent, int id, VaskControlGroupValue *group,
                                     long style)
    : VaskControl(x, y, width, height, parent, id, group, style)
{
    Setup(background, arms, outline, resolution, width, height, group);
    SetValue(0.0, false);
}

VaskAngleClippers::~VaskAngleClippers()
{
    delete m_pImage;
}

bool VaskAngleClippers::Create(ColorA background, ColorA arms, ColorA outline, int resolution, int x, int y, int width,
                               int height, wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    // Setup runs before the base Create so that the pivot and image are ready by the time the
    // window exists. SetValue comes after it because it asks for a refresh.
    Setup(background, arms, outline, resolution, width, height, group);
    const bool made = VaskControl::Create(x, y, width, height, parent, id, group, style);
    SetValue(0.0, false);
    return made;
}

void VaskAngleClippers::Setup(const ColorA &background, const ColorA &arms, const ColorA &outline, int resolution,
                              int width, int height, VaskControlGroupValue *group)
{
    m_backColour = background;
    m_armColour = arms;
    m_outlineColour = outline;
    // A resolution of 10 gives 100 steps for the full range. A plain drag moves m_subSteps steps
    // per pixel, so 10 pixels cover it.
    m_steps = 10 * resolution;
    m_subSteps = 10;
    m_value = 0.0;
    m_stepNumber = 0;
    // With width 100 and height 60 the radius is 30, the pivot (65, 30) and the arc radius 25; a
    // closed arm then ends at x 95, 5 pixels short of the right edge.
    m_radius = static_cast<int>(height * 0.5);
    m_pivotX = width - m_radius - 5;
    m_pivotY = m_radius;
    m_arcRadius = m_radius - 5;
    m_pValueGroup = group;
    delete m_pImage;
    // wx makes no image without pixels.
    m_pImage = new wxImage(std::max(width, 1), std::max(height, 1));
}

VaskControlGroupValue *VaskAngleClippers::GetGroup() const
{
    // The value group counts only while the base control belongs to that same group; otherwise
    // callers get null and report nothing.
    return m_pValueGroup != nullptr && m_pControlGroup == m_pValueGroup ? m_pValueGroup : nullptr;
}

void VaskAngleClippers::ReportStep()
{
    VaskControlGroupValue *group = GetGroup();
    if (group == nullptr)
        return;
    group->ControlDrag(static_cast<unsigned int>(GetId()), this);
    RealValChanging hint(m_value);
    group->Update(0, this, &hint);
}

void VaskAngleClippers::SetValue(double value, bool notify)
{
    // The arms' pixels come from the value.
    if (!std::isfinite(value))
        value = 0.0;
    m_value = std::min(std::max(value, 0.0), 1.0);
    // Value 0.5 gives 45 degrees: with radius 30 and pivot (65, 30) both offsets truncate from
    // 21.2 to 21, so the arm ends at (86, 9).
    const float angle = static_cast<float>(m_value * 0.25 * 2.0 * 3.1415926535);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_armEndX = m_pivotX + static_cast<int>(m_radius * c);
    m_armEndY = m_pivotY - static_cast<int>(m_radius * s);
    const int before = m_stepNumber;
    m_stepNumber = static_cast<int>(m_value * m_steps);
    Refresh(false);
    // A change smaller than one step still moves the arms but is not reported.
    if (m_stepNumber != before && notify)
        ReportStep();
}

void VaskAngleClippers::SetValue(int y)
{
    const int delta = y - m_lastY;
    // Stored even when the step is clamped, so a drag that ran past an end responds as soon as it
    // turns back.
    m_lastY = y;
    int step = m_stepNumber + (GetMetaKey() ? delta : delta * m_subSteps);
    step = std::min(step, m_steps);
    step = std::max(step, 0);
    // When m_steps is 0 the step is 0 as well and the method leaves here, before the division.
    if (step == m_stepNumber)
        return;
    SetValue(static_cast<double>(step) / m_steps, false);
    ReportStep();
}

void VaskAngleClippers::OnMouseButton()
{
    VaskControlGroupValue *group = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        CaptureMouse();
        int x = 0;
        GetLastMousePos(x, m_lastY);
        if (group != nullptr)
            group->ControlSelected(id, this);
        return;
    }
    ReleaseMouse();
    if (group != nullptr)
    {
        group->ControlUnSelected(id, this);
        RealValChanged hint(m_value);
        group->Update(0, this, &hint);
    }
}

void VaskAngleClippers::OnMouseMove(int, int y)
{
    if (!GetMouseDown())
        return;
    SetValue(y);
    Refresh(false);
}

void VaskAngleClippers::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (m_pImage == nullptr)
        return;
    wxImage &image = *m_pImage;
    const int px = m_pivotX, py = m_pivotY, r = m_radius, ar = m_arcRadius;
    const double a = GetAngle(px, py, m_armEndX, m_armEndY);
    // The lower arm mirrors the upper one across the pivot's row: with the pivot at y 30, an upper
    // end at y 9 gives a lower one at 51.
    const int lowX = m_armEndX, lowY = 2 * py - m_armEndY;
    auto smooth = [&image] { return AntiAlias(CreateFilter(image)); };
    auto sector = [&](double a1, double a2) { return AngleCrop(a1, a2, px, py, smooth()); };
    // The arcs inside the opening in the arms' colour, outside it in the outline's.
    ::Clear(*CreateFilter(image), m_backColour);
    DrawArc(*sector(a, 90.0), px, py - ar, px + ar, py, m_outlineColour);
    DrawArc(*sector(270.0, 360.0 - a), px, py + ar, px + ar, py, m_outlineColour);
    DrawLine(*smooth(), 0, py, px, py, m_armColour);
    DrawLine(*smooth(), px, py - r, px, py + r, m_outlineColour);
    DrawLine(*smooth(), px, py, m_armEndX, m_armEndY, m_armColour);
    DrawLine(*smooth(), px, py, lowX, lowY, m_armColour);
    DrawArc(*sector(0.0, a), px, py - ar, px + ar, py, m_armColour);
    DrawArc(*sector(360.0 - a, 360.0), px, py + ar, px + ar, py, m_armColour);
    // The hub is drawn last so that it covers the point where the lines meet.
    DrawCircle(*CreateFilter(image), px, py, 2, m_armColour, true);
    const wxBitmap bitmap(image);
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    dc->Blit(0, 0, image.GetWidth(), image.GetHeight(), &source, 0, 0, wxCOPY, false);
    source.SelectObject(wxNullBitmap);
}
