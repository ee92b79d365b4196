// Draws an artificial horizon and lets the user drag its roll and pitch. Roll is held in turns and
// places the handles A and B at opposite ends of the horizon line; pitch runs along the axis at
// right angles to it. Setters and drags update the handle positions first, and OnDraw then paints
// from those, keeping the finished picture until roll or pitch changes. During a drag the value
// group is told after each accepted move.
#define VASK_SOURCE "src/VaskAHorizonControl"
#include "VaskAHorizonControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "Bitmap.h"
#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"

namespace {

// The navigation panel feeds camera values straight in: one that is not a
// number must not reach the truncations to pixels.
float FiniteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

} // namespace

float GetZeroToOne(float f)
{
    // Wraps a number of turns into one turn: 1.25 gives 0.25 and -0.25 gives 0.75. A negative
    // whole number gives 1.
    if (f < 0.0f)
        return 1.0f - std::fabs(std::fmod(f, 1.0f));
    return std::fmod(f, 1.0f);
}

VaskAHorizonControl::VaskAHorizonControl() = default;

VaskAHorizonControl::VaskAHorizonControl(const BitmapA *background, int centreX, int centreY, int radius, int x, int y,
                                         int width, int height, wxWindow *parent, int id, VaskControlGroupValue *group,
                                         long style)
    : VaskControl(x, y, width, height, parent, id, group, style)
{
    Init(background, centreX, centreY, radius, group);
}

VaskAHorizonControl::~VaskAHorizonControl()
{
    // Both images were made in OnDraw and belong to the control; the background passed in by the
    // caller is only borrowed.
    delete m_pComposed;
    delete m_pBackgroundImage;
}

bool VaskAHorizonControl::Create(const BitmapA *background, int centreX, int centreY, int radius, int x, int y,
                                 int width, int height, wxWindow *parent, int id, VaskControlGroupValue *group,
                                 long style)
{
    // The state is set up before the base class creates the window, so a first paint finds valid
    // handle positions.
    Init(background, centreX, centreY, radius, group);
    return VaskControl::Create(x, y, width, height, parent, id, group, style);
}

void VaskAHorizonControl::Init(const BitmapA *background, int centreX, int centreY, int radius,
                               VaskControlGroupValue *group)
{
    m_draggingA = m_draggingB = m_draggingPitch = m_dragging = false;
    m_pBackground = background;
    m_centreX = centreX;
    m_centreY = centreY;
    m_radius = radius;
    m_pValueGroup = group;
    m_pitch = 0.0f;
    m_roll = 0.0f;
    PlaceForRoll();
}

VaskControlGroupValue *VaskAHorizonControl::GetGroup() const
{
    // Returns the typed group only while the base class still uses that same group, and null
    // otherwise, so callers must check.
    return m_pValueGroup != nullptr && m_pControlGroup == m_pValueGroup ? m_pValueGroup : nullptr;
}

void VaskAHorizonControl::PlaceForRoll()
{
    // Roll is in turns, so 0.25 is a right angle. Screen y grows downwards, hence the minus for A:
    // with radius 50 handle A is then 50 above the centre and B 50 below.
    const float angle = static_cast<float>(2.0 * m_roll * 3.1415926535);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const int dx = static_cast<int>(static_cast<float>(m_radius) * c);
    const int dy = static_cast<int>(static_cast<float>(m_radius) * s);
    m_aX = m_centreX + dx;
    m_aY = m_centreY - dy;
    m_bX = m_centreX - dx;
    m_bY = m_centreY + dy;
    // The pitch axis hangs on handle A, so it has to be recomputed whenever A moves.
    SetCValue(m_pitch);
}

void VaskAHorizonControl::SetValue(float roll)
{
    roll = FiniteOrZero(roll);
    // An unchanged value returns early and saves a repaint.
    if (roll == m_roll)
        return;
    m_roll = roll;
    PlaceForRoll();
    Repaint();
}

void VaskAHorizonControl::SetPitchValue(float pitch)
{
    pitch = FiniteOrZero(pitch);
    if (pitch == m_pitch)
        return;
    // The value is not clamped here, unlike in a drag: a pitch outside 0 to 1 puts the handle
    // beyond the ends of the axis.
    SetCValue(pitch);
    Repaint();
}

void VaskAHorizonControl::SetCValue(float pitch)
{
    m_pitch = FiniteOrZero(pitch);
    // Turning the vector from the centre to A by a right angle gives the axis ends. At roll 0, p2
    // is the top and p1 the bottom.
    const int ux = m_aX - m_centreX;
    const int uy = m_aY - m_centreY;
    m_p1X = m_centreX - uy;
    m_p1Y = m_centreY + ux;
    m_p2X = m_centreX + uy;
    m_p2Y = m_centreY - ux;
    // Pitch 0 lies at p2 and 1 at p1. With centre y 100, radius 50 and roll 0, a pitch of 0.25
    // gives 50 + 0.25 * 100 = 75.
    m_pitchX = static_cast<int>(static_cast<float>(m_p2X) + m_pitch * static_cast<float>(m_p1X - m_p2X));
    m_pitchY = static_cast<int>(static_cast<float>(m_p2Y) + m_pitch * static_cast<float>(m_p1Y - m_p2Y));
}

bool VaskAHorizonControl::PointerDirection(int x, int y, double &nx, double &ny, double &turn) const
{
    const double dx = static_cast<double>(x) - m_centreX;
    const double dy = static_cast<double>(m_centreY) - y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A pointer exactly on the centre has no direction, and dividing by the length would fail; the
    // callers then keep the old roll.
    if (!(length > 0.0))
        return false;
    nx = dx / length;
    ny = dy / length;
    // Negating both parts and adding half a circle moves the result of atan2 to 0 through 1:
    // straight right gives 0, straight up 0.25, as in PlaceForRoll.
    turn = (std::atan2(-ny, -nx) + 3.1415926535) / 6.283185307;
    return true;
}

void VaskAHorizonControl::PlaceHandles(double nx, double ny, bool alongA)
{
    // Handles are placed from the direction itself, so they follow the pointer without going back
    // through the angle.
    const int alongX = static_cast<int>(m_centreX + m_radius * nx);
    const int alongY = static_cast<int>(m_centreY - m_radius * ny);
    const int oppositeX = static_cast<int>(m_centreX - m_radius * nx);
    const int oppositeY = static_cast<int>(m_centreY + m_radius * ny);
    m_aX = alongA ? alongX : oppositeX;
    m_aY = alongA ? alongY : oppositeY;
    m_bX = alongA ? oppositeX : alongX;
    m_bY = alongA ? oppositeY : alongY;
}

void VaskAHorizonControl::SetAValue(int x, int y)
{
    double nx = 0.0, ny = 0.0, turn = 0.0;
    if (!PointerDirection(x, y, nx, ny, turn))
        return;
    m_roll = static_cast<float>(turn);
    PlaceHandles(nx, ny, true);
    // Pitch keeps its value, but its handle must move with the turned axis.
    SetCValue(m_pitch);
}

void VaskAHorizonControl::SetBValue(int x, int y)
{
    double nx = 0.0, ny = 0.0, turn = 0.0;
    if (!PointerDirection(x, y, nx, ny, turn))
        return;
    // B lies half a turn from A, so the pointer's angle is shifted and wrapped: B straight down
    // has turn 0.75, which becomes 1.25 and then a roll of 0.25.
    m_roll = GetZeroToOne(static_cast<float>(turn + 0.5));
    PlaceHandles(nx, ny, false);
    SetCValue(m_pitch);
}

void VaskAHorizonControl::SetCValue(int x, int y)
{
    // The pointer's movement since the last event, used for a tilted axis so that the handle moves
    // by steps and does not jump to the pointer.
    const int sx = x - m_lastDragX;
    const int sy = y - m_lastDragY;
    const int ex = m_p1X - m_p2X;
    const int ey = m_p1Y - m_p2Y;
    int qx = m_pitchX;
    int qy = m_pitchY;
    float pitch = m_pitch;
    if (ex == 0)
    {
        // A level horizon: the axis is vertical.
        qx = m_p1X;
        qy = y;
        // With p2Y 50 and p1Y 150, a pointer at y 75 gives 25 / 100 = 0.25. A zero radius leaves
        // no axis, and the old pitch stays.
        if (ey != 0)
            pitch = static_cast<float>(y - m_p2Y) / static_cast<float>(ey);
    }
    else
    {
        const double m = static_cast<double>(ey) / ex;
        const double b = m_p1Y - m * m_p1X;
        const int h = m_radius / 2;
        // The horizontal extent decides which coordinate leads. With radius 50 the limit is 25, so
        // an axis spanning 20 pixels sideways follows y. Following x there would turn small moves
        // into large jumps.
        if (ex > -h && ex < h && m != 0.0)
        {
            // A steep axis follows the pointer's height.
            qy += sy;
            qx = static_cast<int>((qy - b) / m);
            pitch = static_cast<float>(qy - m_p2Y) / static_cast<float>(ey);
        }
        else
        {
            qx += sx;
            // A flatter axis follows the pointer sideways, and y comes from the line's equation.
            qy = static_cast<int>(m * qx + b);
            pitch = static_cast<float>(qx - m_p2X) / static_cast<float>(ex);
        }
    }
    m_lastDragX = x;
    m_lastDragY = y;
    // The handle and the pitch are limited separately, which keeps both on the axis when the
    // pointer runs past an end.
    m_pitchX = std::clamp(qx, std::min(m_p1X, m_p2X), std::max(m_p1X, m_p2X));
    m_pitchY = std::clamp(qy, std::min(m_p1Y, m_p2Y), std::max(m_p1Y, m_p2Y));
    m_pitch = std::clamp(pitch, 0.0f, 1.0f);
}

void VaskAHorizonControl::OnMouseButton()
{
    if (!GetMouseDown())
    {
        // Releasing the button ends whichever drag was active.
        m_draggingA = m_draggingB = m_draggingPitch = m_dragging = false;
        ReleaseMouse();
        return;
    }
    int px = 0, py = 0;
    GetLastMousePos(px, py);
    // A handle is hit within 4 pixels in both directions. Handles that overlap can set several
    // flags; OnMouseMove then prefers A, then B, then pitch.
    auto near = [px, py](int hx, int hy) { return std::abs(px - hx) < 5 && std::abs(py - hy) < 5; };
    if (near(m_aX, m_aY))
        m_draggingA = true;
    if (near(m_bX, m_bY))
        m_draggingB = true;
    if (near(m_pitchX, m_pitchY))
    {
        m_draggingPitch = true;
        // The pitch drag measures movement from here, so its first step starts at the point of the
        // click.
        m_lastDragX = px;
        m_lastDragY = py;
    }
    if (m_draggingA || m_draggingB || m_draggingPitch)
    {
        // Capturing the mouse keeps the moves coming when the pointer leaves the control.
        CaptureMouse();
        m_dragging = true;
    }
}

void VaskAHorizonControl::OnMouseMove(int x, int y)
{
    if (!GetMouseDown())
        return;
    if (m_draggingA)
        SetAValue(x, y);
    else if (m_draggingB)
        SetBValue(x, y);
    else if (m_draggingPitch)
        SetCValue(x, y);
    else
        return;
    Repaint();
    // The group is told last, so a listener that asks for the values gets the new ones.
    if (VaskControlGroupValue *group = GetGroup())
        group->ControlDrag(static_cast<unsigned int>(GetId()), this);
}

void VaskAHorizonControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    // The stored picture is reused as long as it was drawn for the same roll and pitch.
    if (m_pComposed != nullptr && m_roll == m_drawnRoll && m_pitch == m_drawnPitch)
    {
        dc->DrawBitmap(*m_pComposed, 0, 0, false);
        return;
    }
    if (m_pBackgroundImage == nullptr)
    {
        // The background is converted at the first paint and kept, because it does not depend on
        // roll or pitch.
        m_pBackgroundImage = new wxImage;
        if (m_pBackground != nullptr)
            ConvertTo(*m_pBackgroundImage, *m_pBackground);
        // Without a face the instrument draws on black.
        if (!m_pBackgroundImage->IsOk())
            m_pBackgroundImage->Create(std::max(GetWidth(), 1), std::max(GetHeight(), 1));
    }
    // Drawing on a copy keeps old lines out of the stored background.
    wxImage work = m_pBackgroundImage->Copy();
    const ColorA white(1.0, 1.0, 1.0, 1.0);
    const ColorA grey(100.0 / 255.0, 100.0 / 255.0, 100.0 / 255.0, 1.0);
    {
        // The filter lives in its own block, so it is gone before the next one is opened on the
        // same image.
        std::unique_ptr<Filter> f = AntiAlias(CreateFilter(work));
        DrawLine(*f, m_aX, m_aY, m_bX, m_bY, white);
    }
    {
        std::unique_ptr<Filter> f = AntiAlias(CreateFilter(work));
        DrawLine(*f, m_p1X, m_p1Y, m_p2X, m_p2Y, grey);
    }
    {
        std::unique_ptr<Filter> f = AntiAlias(CreateFilter(work));
        DrawCircle(*f, m_aX, m_aY, 3, white, false);
        DrawCircle(*f, m_bX, m_bY, 3, white, false);
        DrawCircle(*f, m_pitchX, m_pitchY, 3, white, false);
    }
    // The arcs are drawn as for roll 0 and land turned with the horizon.
    const int py =
        static_cast<int>(static_cast<float>(m_centreY - m_radius) + 2.0f * static_cast<float>(m_radius) * m_pitch);
    const int mirrorY = 2 * m_centreY - py;
    // Two halves per curve, both starting at the apex and ending at the left or right end of the
    // horizon: white for the pitch, grey for its mirror.
    const struct
    {
        int apexY;
        int endX;
        const ColorA *colour;
    } arcs[] = {
        {py, m_centreX - m_radius, &white},
        {py, m_centreX + m_radius, &white},
        {mirrorY, m_centreX - m_radius, &grey},
        {mirrorY, m_centreX + m_radius, &grey},
    };
    for (const auto &arc : arcs)
    {
        std::unique_ptr<Filter> f =
            Rotate(static_cast<double>(m_roll) * 360.0, m_centreX, m_centreY, AntiAlias(CreateFilter(work)));
        DrawArc(*f, m_centreX, arc.apexY, arc.endX, m_centreY, *arc.colour);
    }
    delete m_pComposed;
    m_pComposed = new wxBitmap(work);
    // Recording what was drawn is what lets the next paint reuse the picture.
    m_drawnRoll = m_roll;
    m_drawnPitch = m_pitch;
    dc->DrawBitmap(*m_pComposed, 0, 0, false);
}
