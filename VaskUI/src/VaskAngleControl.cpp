// Lets the user turn a handle around a centre and reports its angle as a fraction of a turn.
// m_position holds the handle's direction in turns, counted anticlockwise from the right and
// including the zero offset, which GetValue takes off again. Code sets the value through
// SetValue(float) and drags go through SetValue(x, y); both leave the handle's pixel for drawing.
// A drag sends changing hints through ReportStep, and the release sends the final value.
#define VASK_SOURCE "src/VaskAngleControl"
#include "VaskAngleControl.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "VaskAssert.h"
#include "VaskControlHint.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

VaskAngleControl::VaskAngleControl() = default;

VaskAngleControl::VaskAngleControl(int centreX, int centreY, int radius, int x, int y, int width, int height,
                                   wxWindow *parent, int id, VaskControlGroupValue *group, long style)
    : VaskControl(x, y, width, height, parent, id, group, style)
{
    Setup(centreX, centreY, radius, group);
}

VaskAngleControl::VaskAngleControl(int centreX, int centreY, int radius, int x, int y, wxWindow *parent, int id,
                                   VaskControlGroupValue *group, long style)
    : VaskControl(x, y, parent, id, group, style)
{
    Setup(centreX, centreY, radius, group);
}

VaskAngleControl::~VaskAngleControl() = default;

bool VaskAngleControl::Create(int centreX, int centreY, int radius, int x, int y, int width, int height,
                              wxWindow *parent, int id, VaskControlGroupValue *group, long style)
{
    m_bClockwise = false;
    m_zeroOffset = 0.0;
    const bool made = VaskControl::Create(x, y, width, height, parent, id, group, style);
    // Setup follows the base Create because it ends in SetValue, which asks the window for a
    // refresh. It also puts the zero offset back to 0, so SetZeroVal has to be called after
    // Create.
    Setup(centreX, centreY, radius, group);
    return made;
}

void VaskAngleControl::Setup(int centreX, int centreY, int radius, VaskControlGroupValue *group)
{
    m_bClockwise = false;
    m_zeroOffset = 0.0;
    m_pValueGroup = group;
    m_centreX = centreX;
    m_centreY = centreY;
    m_radius = radius;
    SetValue(0.0f, false);
}

VaskControlGroupValue *VaskAngleControl::GetGroup() const
{
    // Null unless the base control is in the same group that was given to Setup; callers then skip
    // their notifications.
    return m_pValueGroup != nullptr && m_pControlGroup == m_pValueGroup ? m_pValueGroup : nullptr;
}

void VaskAngleControl::PlaceHandle()
{
    // With centre (50, 50) and radius 40, position 0.25 puts the handle at (50, 10), straight
    // above the centre. Y is subtracted because pixel rows grow downwards.
    const float angle = static_cast<float>(2.0 * kPi) * m_position;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_handleX = m_centreX + static_cast<int>(m_radius * c);
    m_handleY = m_centreY - static_cast<int>(m_radius * s);
}

void VaskAngleControl::ReportStep()
{
    VaskControlGroupValue *group = GetGroup();
    if (group == nullptr)
        return;
    group->ControlDrag(static_cast<unsigned int>(GetId()), this);
    RealValChanging hint(GetValue());
    group->Update(0, this, &hint);
}

void VaskAngleControl::SetValue(float value, bool notify)
{
    // Owners set dials from engine values on every idle pass; the handle's
    // pixels come from the value.
    if (!std::isfinite(value))
        value = 0.0f;
    // With a zero offset of 90 degrees, value 0.9 becomes 1.15 and wraps to 0.15.
    m_position = static_cast<float>(value + m_zeroOffset / 360.0);
    if (m_position > 1.0f)
        m_position -= 1.0f;
    PlaceHandle();
    if (notify)
        ReportStep();
    Refresh(false);
}

float VaskAngleControl::GetValue() const
{
    double value = m_position - m_zeroOffset / 360.0;
    // Undoes the wrap: position 0.15 with an offset of 90 degrees gives -0.1, which becomes 0.9.
    if (value < 0.0)
        value += 1.0;
    return static_cast<float>(value);
}

void VaskAngleControl::SetValue(int x, int y)
{
    const double dx = x - m_centreX;
    const double dy = m_centreY - y;
    // A pointer exactly on the centre has no direction: the position stays as it is, and the
    // division by a zero length is avoided.
    if (dx != 0.0 || dy != 0.0)
    {
        const double length = std::sqrt(dx * dx + dy * dy);
        const double nx = dx / length, ny = dy / length;
        // Negating both parts and adding pi moves the range of atan2 from -pi..pi to 0..2 pi, so f
        // runs from 0 to 1. A pointer straight above the centre gives 0.25.
        const float f = static_cast<float>((std::atan2(-ny, -nx) + kPi) / (2.0 * kPi));
        if (GetMetaKey())
        {
            // With the meta key the handle turns a tenth as far as the pointer. Going from 0.95 to
            // 0.05, p becomes -0.05, so the handle moves on by 0.01 and not back by 0.09.
            double p = m_lastAngle;
            // The pointer crossed the zero direction.
            if (p > 0.75 && f < 0.25)
                p -= 1.0;
            else if (p < 0.25 && f > 0.75)
                p += 1.0;
            m_position = static_cast<float>(m_position + (f - p) / 10.0);
            m_lastAngle = f;
            PlaceHandle();
        }
        else
        {
            // Without the key the handle takes the pointer's direction at once, at the fixed
            // radius however far away the pointer is.
            m_position = f;
            m_handleX = static_cast<int>(m_centreX + m_radius * nx);
            m_handleY = static_cast<int>(m_centreY - m_radius * ny);
        }
    }
    ReportStep();
}

void VaskAngleControl::SetZeroVal(double degrees)
{
    // Changing the offset also resets the value to 0, so the handle moves to the new zero
    // direction: 90 puts it at the top.
    m_zeroOffset = degrees;
    SetValue(0.0f, false);
}

void VaskAngleControl::SetClockwiseVal(bool)
{
    VaskAssertFailed(VASK_SOURCE, __PRETTY_FUNCTION__, "0");
}

bool VaskAngleControl::GetClockwiseVal() const
{
    VaskAssertFailed(VASK_SOURCE, __PRETTY_FUNCTION__, "0");
}

void VaskAngleControl::GetCurPosition(int &x, int &y) const
{
    x = m_handleX;
    y = m_handleY;
}

void VaskAngleControl::GetCentre(int &x, int &y) const
{
    x = m_centreX;
    y = m_centreY;
}

// The press neither moves the handle nor marks the control dirty; the first
// drag step puts the handle in the pointer's direction.
void VaskAngleControl::OnMouseButton()
{
    VaskControlGroupValue *group = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        CaptureMouse();
        if (group != nullptr)
            group->ControlSelected(id, this);
        // The first step with the meta key is measured from the handle's direction at the press.
        m_lastAngle = m_position;
        return;
    }
    ReleaseMouse();
    if (group != nullptr)
    {
        group->ControlUnSelected(id, this);
        RealValChanged hint(GetValue());
        group->Update(0, this, &hint);
    }
}

void VaskAngleControl::OnMouseMove(int x, int y)
{
    if (!GetMouseDown())
        return;
    SetValue(x, y);
    // Paints straight away during the drag and does not wait for a paint event.
    wxClientDC dc(this);
    OnDraw(&dc);
}

void VaskAngleControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (!IsDirty())
        return;
    dc->SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc->Clear();
    const wxColour blue("BLUE");
    dc->SetBrush(wxBrush(blue, wxBRUSHSTYLE_SOLID));
    // The transparent pen leaves just the filled disc, and the box starts 5 pixels up and left so
    // that the disc is centred on the handle.
    dc->SetPen(wxPen(blue, 1, wxPENSTYLE_TRANSPARENT));
    dc->DrawEllipse(m_handleX - 5, m_handleY - 5, 10, 10);
}
