// Implements a horizontal slider whose knob is dragged with the mouse and whose value runs from 0
// to 1. The position is held in steps finer than a pixel, between m_start and m_end, while m_lastX
// is in whole pixels and serves as the reference for the next mouse step. Presses and moves change
// the position, and the value group receives ControlDrag and changing hints on the way and a
// changed hint on release. Init sets the default geometry, so SetupSlider has to come after
// construction or Create.
#define VASK_SOURCE "src/VaskSlider"
#include "VaskSlider.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "VaskAssert.h"
#include "VaskControlHint.h"

VaskSlider::VaskSlider() = default;

VaskSlider::VaskSlider(int x, int y, int height, int width, wxWindow *parent, int id, VaskControlGroupValue *group,
                       long style)
    : VaskControl(x, y, parent, id, group, style)
{
    Init(height, width, group);
}

VaskSlider::~VaskSlider() = default;

bool VaskSlider::Create(int x, int y, int height, int width, wxWindow *parent, int id, VaskControlGroupValue *group,
                        long style)
{
    const bool made = VaskControl::Create(x, y, parent, id, group, style);
    Init(height, width, group);
    return made;
}

void VaskSlider::Init(int height, int width, VaskControlGroupValue *group)
{
    m_bDragging = false;
    m_start = 0;
    m_lastX = 0;
    m_knobWidth = 10;
    m_knobHeight = 10;
    m_stepsPerPixel = 10;
    // Ten steps to the pixel: a width of 110 leaves 100 pixels for the knob's left edge, which
    // makes 1000 steps.
    m_end = (width - 10) * m_stepsPerPixel;
    m_sliderWidth = width;
    m_sliderHeight = height;
    m_pValueGroup = group;
    VaskWindow::SetSize(width, height);
    SetValue(0.0, false);
}

// Replaces the default geometry and puts the knob back at the start without notifying. A width of
// 110 with start 5, knob width 20 and end margin 5 gives steps 50 to 850. An end margin of -1
// counts as 0.
void VaskSlider::SetupSlider(int start, int knobWidth, int knobHeight, int endMargin)
{
    if (endMargin == -1)
        endMargin = 0;
    m_start = start * m_stepsPerPixel;
    m_lastX = start;
    m_knobWidth = knobWidth;
    m_knobHeight = knobHeight;
    m_end = (m_sliderWidth - knobWidth - endMargin) * m_stepsPerPixel;
    SetValue(0.0, false);
}

VaskControlGroupValue *VaskSlider::GetGroup() const
{
    return m_pValueGroup != nullptr && m_pControlGroup == m_pValueGroup ? m_pValueGroup : nullptr;
}

int VaskSlider::KnobX() const
{
    return static_cast<int>(m_position / m_stepsPerPixel);
}

int VaskSlider::GetCurPosition() const
{
    return KnobX();
}

// The space above the knob when it is centred; the press test uses the same distance at the
// bottom.
int VaskSlider::GetGap() const
{
    return (m_sliderHeight - m_knobHeight) >> 1;
}

double VaskSlider::GetValue() const
{
    // Without travel the value has no meaning; the blender hands it on as a weight.
    if (m_end <= m_start)
        return 0.0;
    return (m_position - m_start) / (m_end - m_start);
}

void VaskSlider::ReportDrag(bool withValue)
{
    VaskControlGroupValue *group = GetGroup();
    if (group == nullptr)
        return;
    group->ControlDrag(static_cast<unsigned int>(GetId()), this);
    if (withValue)
    {
        // The hint lives on the stack, so a receiver must not keep the pointer after Update
        // returns.
        RealValChanging hint(GetValue());
        group->Update(0, this, &hint);
    }
}

void VaskSlider::SetValue(double value, bool notify)
{
    // The drawing and the press zones turn the position into pixels.
    if (!std::isfinite(value))
        value = 0.0;
    if (value < 0.0)
        value = 0.0;
    if (value > 1.0)
        value = 1.0;
    m_position = m_end > m_start ? value * (m_end - m_start) + m_start : m_start;
    Refresh(false);
    // Between drags m_lastX has to equal the knob's left edge, since a press beside the knob
    // measures its jump from there.
    m_lastX = KnobX();
    if (notify)
        ReportDrag(true);
}

void VaskSlider::SetValue(int x, int)
{
    const double old = std::trunc(m_position);
    // With the meta key down a pixel counts as one step instead of ten, for fine adjustment.
    const int d = GetMetaKey() ? x - m_lastX : (x - m_lastX) * m_stepsPerPixel;
    m_lastX = x;
    m_position += d;
    if (m_position > m_end)
        m_position = m_end;
    if (m_position < m_start)
        m_position = m_start;
    // Moves that leave the whole step unchanged, such as pushing against an end, are not reported.
    if (std::trunc(m_position) != old)
        ReportDrag(true);
}

void VaskSlider::OnMouseButton()
{
    VaskControlGroupValue *group = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        int mx = 0, my = 0;
        GetLastMousePos(mx, my);
        const int g = GetGap();
        if (my < g || my > m_sliderHeight - g)
            return;
        const double knobLeft = m_position / m_stepsPerPixel;
        m_bDragging = true;
        CaptureMouse();
        if (knobLeft <= mx && mx <= knobLeft + m_knobWidth)
        {
            m_lastX = mx;
            if (group != nullptr)
                group->ControlSelected(id, this);
            return;
        }
        if (group != nullptr)
            group->ControlSelected(id, this);
        // The knob jumps to be centred on the pointer.
        m_position += (mx - m_lastX - m_knobWidth / 2) * m_stepsPerPixel;
        m_lastX = mx;
        if (m_position > m_end)
            m_position = m_end;
        if (m_position < m_start)
            m_position = m_start;
        Refresh(false);
        // Sends ControlDrag without a value hint; the value follows with the next drag step or on
        // release.
        ReportDrag(false);
        return;
    }
    m_bDragging = false;
    ReleaseMouse();
    // The drag left the pointer's position here, so the knob's edge is restored for the next
    // press.
    m_lastX = KnobX();
    if (group != nullptr)
    {
        group->ControlUnSelected(id, this);
        RealValChanged hint(GetValue());
        group->Update(0, this, &hint);
    }
}

void VaskSlider::OnMouseMove(int x, int y)
{
    if (!m_bDragging)
        return;
    // In fine mode the pointer may run past the slider, because crossing 100 pixels of travel then
    // takes 1000 pixels of movement.
    if (!GetMetaKey())
    {
        if (x < 0)
            x = 0;
        if (x > m_sliderWidth)
            x = m_sliderWidth;
    }
    SetValue(x, y);
    // At once, so that the knob follows the pointer without waiting for a paint.
    wxClientDC dc(this);
    OnDraw(&dc);
}

void VaskSlider::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    dc->SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc->Clear();
    const wxColour blue("BLUE");
    dc->SetBrush(wxBrush(blue, wxBRUSHSTYLE_SOLID));
    dc->SetPen(wxPen(blue, 1, wxPENSTYLE_SOLID));
    dc->DrawEllipse(KnobX(), GetGap(), 10, 10);
}
