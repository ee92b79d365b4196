// Draws a wire globe over a background image and lets the mouse turn it or drag a marker that
// stands for a longitude and latitude, where 1 is half a turn or a pole. GetScreenVals takes the
// marker's position to the screen and SetFromScreenVals does the inverse for a drag. The mouse
// handlers change the rotation or position and call DrawNow; OnDraw rebuilds the cached bitmap
// when a value differs from the one last drawn or m_bRedraw is set. Idle processing stays stopped
// from the press that starts a turn or drag to its release.
#define APP_SOURCE "app/BUIEditPanels/VaskGPS"
#include "VaskGPS.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include "AppAssert.h"
#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAHorizonControl.h"
#include "VaskApp.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kHalfPi = 0.5f * kPi;
// The marker is picked up, and shows hovered, this close to its point.
constexpr float kPickUp = 5.0f;
// A q of the projection this close to +-1 still has a defined longitude.
constexpr float kQLimit = 0.99999f;

// Rounding near the rim and the poles must not hand acos or sqrt a value
// outside its domain.
float ClampUnit(float v)
{
    // std::clamp would pass a NaN through, so it becomes 0 first.
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}
float SafeSqrt(float v)
{
    return v > 0.0f ? std::sqrt(v) : 0.0f;
}

// The vertical half-axis of a latitude circle of half-width a, at the
// horizontal distance d from the globe's axis.
float EllipseOffset(float a, float d)
{
    // At a pole a is 0 and the quotient below would be 0/0.
    if (!(a > 0.0f))
        return 0.0f;
    // With a = 50, b is 5 and the offset is 5 at d = 0, 4 at d = 30 and 0 at d = 50. The same 0.1
    // shapes the parallels in RedrawGlobeImage and bounds the search in GetFromScreenValsYChange;
    // changing one alone takes the marker off its drawn parallel.
    const float b = 0.1f * a;
    return SafeSqrt(b * b - d * d * b * b / (a * a));
}

void Arc(wxImage *image, int x1, int y1, int x2, int y2, const Color &colour)
{
    std::unique_ptr<Filter> f = AntiAlias(CreateFilter(*image));
    DrawArc(*f, x1, y1, x2, y2, CtoCA(colour));
}

void Ring(wxImage *image, int x, int y, int r, const Color &colour)
{
    std::unique_ptr<Filter> f = AntiAlias(CreateFilter(*image));
    DrawCircle(*f, x, y, r, CtoCA(colour), false);
}

} // namespace

// Two arcs start at the ends (x, y) and (x, y + h) and meet at the widest point, x + w at
// mid-height. A negative w puts the curve left of the axis, as a meridian needs there.
void DrawHalfEllipse(wxImage *image, int x, int y, int h, int w, Color colour)
{
    const int ym = static_cast<int>(0.5 * h + 0.5 + y);
    Arc(image, x, y, x + w, ym, colour);
    Arc(image, x, y + h, x + w, ym, colour);
}

// Both arcs start at the apex, midway between x1 and x2 at height y2, and run out to the ends at
// y1. With y2 less than y1 the curve bulges upwards.
void DrawHalfEllipseHoz(wxImage *image, int x1, int y1, int x2, int y2, Color colour)
{
    const int xm = static_cast<int>(0.5 * (x2 - x1) + 0.5 + x1);
    Arc(image, xm, y2, x1, y1, colour);
    Arc(image, xm, y2, x2, y1, colour);
}

VaskGPS::VaskGPS() = default;

VaskGPS::~VaskGPS()
{
    delete m_pWork;
    delete m_pGlobe;
}

// The map is borrowed and must outlive the control, whose size it sets. The origin is the top left
// corner of the globe's bounding square, so the centre lies at origin plus radius. numArcs must
// also be even, which RedrawGlobeImage asserts; group may be null.
bool VaskGPS::Create(const wxImage *BgMap, int numArcs, int numParallels, int originX, int originY, int radius, int x,
                     int y, wxWindow *parent, int id, VaskControlGroupValue *group)
{
    AppAssert(BgMap);
    m_NumArcs = numArcs;
    AppAssert(m_NumArcs >= 0);
    m_pMap = BgMap;
    m_numParallels = numParallels;
    m_originX = originX;
    m_originY = originY;
    m_radius = radius;
    m_pValueGroup = group;
    return VaskControl::Create(x, y, BgMap->GetWidth(), BgMap->GetHeight(), parent, id, group, 0);
}

// Stores the values without drawing; the next OnDraw sees that they differ from the drawn ones.
void VaskGPS::SetLongLat(float longitude, float latitude, bool notify)
{
    m_longitude = longitude;
    m_latitude = latitude;
    if (notify && m_pValueGroup != nullptr)
        m_pValueGroup->ControlDrag(static_cast<unsigned int>(GetId()), this);
}

// Places the marker on its flat latitude line, then shifts it by the parallel's bulge: down on the
// front, up behind. Unrotated, longitude -0.5 at latitude 0 gives a turn of 0.75, so it is in
// front, on the axis and a tenth of the radius below the centre.
void VaskGPS::GetScreenVals(float &sx, float &sy, float &front)
{
    const float r = static_cast<float>(m_radius);
    const float cx = static_cast<float>(m_originX) + r;
    const float cy = static_cast<float>(m_originY) + r;
    const float phi = m_latitude * kHalfPi;
    sy = cy - r * std::sin(phi);
    const float theta = kTwoPi * m_rotation + kTwoPi * ((1.0f - m_longitude) * 0.5f);
    sx = cx + std::fabs(std::cos(phi)) * r * std::cos(theta);
    // A whole turn is the end 1 of the front's range, as the meridian drawn
    // at angle 0 is a front one.
    float turn = GetZeroToOne(theta / kTwoPi);
    if (turn == 0.0f)
        turn = 1.0f;
    front = turn >= 0.5f && turn <= 1.0f ? 1.0f : -1.0f;
    const float a = r * std::fabs(std::cos(phi));
    const float d = std::min(std::fabs(cx - sx), a);
    const float e = EllipseOffset(a, d);
    sy = front > 0.0f ? sy + e : sy - e;
}

bool VaskGPS::ClampToCircle(float &x, float &y)
{
    const float r = static_cast<float>(m_radius);
    const float dx = x - (static_cast<float>(m_originX) + r);
    const float dy = y - (static_cast<float>(m_originY) + r);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= r)
        return false;
    // The point lands one pixel inside the rim, so rounding cannot leave it outside for a second
    // call. With radius 50, a point 100 from the centre moves to 49; one exactly on the rim stays.
    const float k = (r - 1.0f) / length;
    x = static_cast<float>(m_originX) + r + dx * k;
    y = static_cast<float>(m_originY) + r + dy * k;
    return true;
}

// Undoes the front bulge: finds the flat height c whose bulge brings it back to y. It steps
// upwards from y by a tenth of a pixel while the error shrinks. With r = 50, x on the axis and y 3
// below the centre, c ends about 2 above it, as the bulge there is about 5.
void VaskGPS::GetFromScreenValsYChange(float x, float y, float &out)
{
    const float r = static_cast<float>(m_radius);
    const float cx = static_cast<float>(m_originX) + r;
    const float cy = static_cast<float>(m_originY) + r;
    float best = y;
    float bestError = 0.1f * r;
    float c = y;
    for (;;)
    {
        float px = x, py = c;
        // Leaving the circle also ends the search, so best is always y or a height inside the
        // globe.
        if (ClampToCircle(px, py))
            break;
        const float a = r * std::sin((1.0f - std::min(std::fabs(c - cy) / r, 1.0f)) * kHalfPi);
        const float d = std::min(std::fabs(cx - x), a);
        const float e = EllipseOffset(a, d);
        const float error = std::fabs(e + c - y);
        if (!(error < bestError))
            break;
        best = c;
        bestError = error;
        c -= 0.1f;
    }
    out = best;
}

// Works on the visible half only: acos gives t between 0 and half a turn, and the 0.5 added below
// moves that to the front's range. Unrotated, x on the axis gives q = 0, t = 0.25, v = 0.75 and
// longitude -0.5, matching GetScreenVals.
void VaskGPS::SetFromScreenVals(float x, float y)
{
    const float r = static_cast<float>(m_radius);
    const float cx = static_cast<float>(m_originX) + r;
    const float cy = static_cast<float>(m_originY) + r;
    ClampToCircle(x, y);
    GetFromScreenValsYChange(x, y, y);
    ClampToCircle(x, y);
    const float latitude = 1.0f - std::acos(ClampUnit((cy - y) / r)) / kHalfPi;
    float q = (cx - x) / (std::fabs(std::cos(latitude * kHalfPi)) * r);
    // At a pole every longitude is the same point: q is then 0/0 or huge.
    if (std::isnan(q))
        q = 0.0f;
    // Must follow the NaN test, since clamp keeps a NaN. Staying short of 1 keeps t off 0 and 0.5,
    // where the wrap could throw the longitude to the opposite end.
    q = std::clamp(q, -kQLimit, kQLimit);
    const float t = std::acos(q) / kPi * 0.5f;
    const float u = GetZeroToOne(t - GetZeroToOne(m_rotation));
    const float v = GetZeroToOne(0.5f + u);
    SetLongLat(-(2.0f * v - 1.0f), latitude, true);
}

float VaskGPS::FrontMarkerDistance(float x, float y)
{
    float sx = 0.0f, sy = 0.0f, front = 0.0f;
    GetScreenVals(sx, sy, front);
    // A marker behind the globe is reported as far away, so it can be neither hovered nor picked
    // up.
    if (front <= 0.0f)
        return 1e30f;
    return std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy));
}

void VaskGPS::OnMouseButton()
{
    int mx = 0, my = 0;
    GetLastMousePos(mx, my);
    if (GetMouseDown())
    {
        // A second button during a turn or a drag changes nothing: the
        // idle bracket is opened once and closed once.
        if (m_bRotating || m_bMarkerDragging)
            return;
        // The marker is tested before the globe, because it lies within the square that starts a
        // turn.
        if (FrontMarkerDistance(static_cast<float>(mx), static_cast<float>(my)) <= kPickUp)
        {
            CaptureMouse();
            m_bMarkerDragging = true;
            m_bDragging = true;
            // The drag colour is not among the values OnDraw compares, so press and release must
            // ask for the redraw themselves.
            m_bRedraw = true;
            Repaint();
            m_lastX = mx;
            m_lastY = my;
            // Makes the first move with the meta key held count as a key change, which loads the
            // fine position from the marker.
            m_bLastMeta = false;
            wxGetApp().StopIdleProcessing();
            if (m_pValueGroup != nullptr)
                m_pValueGroup->ControlSelected(static_cast<unsigned int>(GetId()), this);
        }
        else if (mx >= m_originX && mx <= m_originX + 2 * m_radius && my >= m_originY && my <= m_originY + 2 * m_radius)
        {
            CaptureMouse();
            m_bRotating = true;
            wxGetApp().StopIdleProcessing();
            m_lastX = mx;
            m_lastY = my;
        }
        return;
    }
    if (m_bRotating)
    {
        m_bRotating = false;
        wxGetApp().StartIdleProcessing();
    }
    if (m_bMarkerDragging)
    {
        m_bMarkerDragging = false;
        wxGetApp().StartIdleProcessing();
        if (m_pValueGroup != nullptr)
            m_pValueGroup->ControlUnSelected(static_cast<unsigned int>(GetId()), this);
    }
    m_bDragging = false;
    m_bFineDrag = false;
    ReleaseMouse();
    m_bRedraw = true;
    Repaint();
}

void VaskGPS::OnMouseMove(int x, int y)
{
    float dx = static_cast<float>(x - m_lastX);
    float dy = static_cast<float>(y - m_lastY);
    const bool meta = GetMetaKey();
    if (m_bRotating)
    {
        if (meta)
            dx *= 0.1f;
        // Dragging by the globe's circumference is one full turn, about 314 pixels at radius 50.
        // The sum is left unwrapped here; its users wrap it.
        m_rotation += dx / (kTwoPi * static_cast<float>(m_radius));
        m_lastX = x;
        m_lastY = y;
        m_bHover = false;
        DrawNow();
        return;
    }
    if (m_bMarkerDragging)
    {
        if (meta)
        {
            m_bFineDrag = true;
            dx *= 0.1f;
            dy *= 0.1f;
        }
        // Once the meta key has been used, the drag stays relative until release. By then the
        // marker has fallen behind the pointer, and following the pointer again would make it
        // jump.
        if (m_bFineDrag)
        {
            // At each change of the key the fine position restarts from where the marker is shown.
            // In between, the floats gather tenths of a pixel that whole coordinates would lose.
            if (meta != m_bLastMeta)
            {
                float front = 0.0f;
                GetScreenVals(m_fineX, m_fineY, front);
            }
            m_fineX += dx;
            m_fineY += dy;
            SetFromScreenVals(m_fineX, m_fineY);
        }
        else
        {
            float px = static_cast<float>(x), py = static_cast<float>(y);
            ClampToCircle(px, py);
            SetFromScreenVals(px, py);
        }
        m_lastX = x;
        m_lastY = y;
        m_bHover = false;
        DrawNow();
        // SetFromScreenVals has already notified the group before the redraw, so a drag step
        // reaches it twice with the same position.
        if (m_pValueGroup != nullptr)
            m_pValueGroup->ControlDrag(static_cast<unsigned int>(GetId()), this);
        m_bLastMeta = meta;
        return;
    }
    m_bHover = FrontMarkerDistance(static_cast<float>(x), static_cast<float>(y)) <= kPickUp;
    if (m_bHover != m_bDrawnHover)
        DrawNow();
}

void VaskGPS::OnMouseLeaving()
{
    m_bHover = false;
}

void VaskGPS::DrawNow()
{
    // Nothing is lost by skipping a hidden control: the drawn values stay old, so the next OnDraw
    // rebuilds the image.
    if (!IsShownOnScreen())
        return;
    wxClientDC dc(this);
    OnDraw(&dc);
}

void VaskGPS::OnDraw(wxDC *dc)
{
    // The dc may be null; the image is then brought up to date without being shown.
    ClearDirty();
    if (m_pGlobe == nullptr || m_bRedraw || m_bHover != m_bDrawnHover || m_latitude != m_drawnLatitude ||
        m_longitude != m_drawnLongitude || m_rotation != m_drawnRotation)
    {
        RedrawGlobeImage();
        m_bDrawnHover = m_bHover;
        m_drawnLatitude = m_latitude;
        m_drawnLongitude = m_longitude;
        m_drawnRotation = m_rotation;
        m_bRedraw = false;
    }
    if (dc != nullptr && m_pGlobe != nullptr && m_pGlobe->IsOk())
        dc->DrawBitmap(*m_pGlobe, 0, 0, false);
}

void VaskGPS::RedrawGlobeImage()
{
    if (m_pMap == nullptr)
        return;
    const int width = m_pMap->GetWidth();
    const int height = m_pMap->GetHeight();
    if (m_pGlobe == nullptr)
        m_pGlobe = new wxBitmap(width, height);
    // wxImage shares its pixels on plain assignment, so Copy is needed to keep the lines out of
    // the borrowed map.
    if (m_pWork == nullptr)
        m_pWork = new wxImage(width, height);
    *m_pWork = m_pMap->Copy();

    float sx = 0.0f, sy = 0.0f, front = 0.0f;
    GetScreenVals(sx, sy, front);
    const bool onFront = front > 0.0f;

    // An even count puts meridian m_NumArcs / 2 exactly half a turn from the first, which is where
    // GetScreenVals places longitude 0.
    AppAssert((this->m_NumArcs % 2) == 0);
    std::vector<float> angles(static_cast<size_t>(m_NumArcs));
    float primeAngle = 0.0f;
    for (int i = 0; i < m_NumArcs; ++i)
    {
        // The sum is wrapped as well: a meridian more than a turn round is
        // where its remainder puts it, on the front or behind.
        const float turn = GetZeroToOne(GetZeroToOne(static_cast<float>(i) / m_NumArcs) + m_rotation);
        angles[static_cast<size_t>(i)] = turn * kTwoPi;
        // Sorting loses the index, so the prime meridian is remembered by its angle. The later
        // exact comparison works because both are the same stored float.
        if (i == m_NumArcs / 2)
            primeAngle = angles[static_cast<size_t>(i)];
    }
    std::sort(angles.begin(), angles.end());

    const float r = static_cast<float>(m_radius);
    const float cx = static_cast<float>(m_originX) + r;
    const float cy = static_cast<float>(m_originY) + r;
    const int top = m_originY;
    const int h = 2 * m_radius;
    // Angles 0 and pi, the two rims, count as front, in agreement with GetScreenVals.
    auto behind = [](float a) { return a > 0.0f && a < kPi; };

    auto parallels = [&](float apexSign, const Color &colour) {
        // The first and last parallels are the poles and are not drawn: a count of 7 gives five
        // circles 30 degrees apart. Fewer than 3 draws none and never reaches the division.
        for (int j = 1; j <= m_numParallels - 2; ++j)
        {
            const float alpha = static_cast<float>(j) / static_cast<float>(m_numParallels - 1) * kPi;
            const float yj = cy + r * std::cos(alpha);
            const float w = r * std::sin(alpha);
            DrawHalfEllipseHoz(m_pWork, static_cast<int>(cx - w), static_cast<int>(yj), static_cast<int>(cx + w),
                               static_cast<int>(yj + apexSign * 0.1f * w), colour);
        }
    };
    auto markerLines = [&](float apexSign, const Color &colour) {
        const float m = GetZeroToOne((1.0f - m_longitude) * 0.5f + m_rotation);
        DrawHalfEllipse(m_pWork, static_cast<int>(cx), top, h, static_cast<int>(std::cos(kTwoPi * m) * r), colour);
        const float alpha = (1.0f + m_latitude) * 0.5f * kPi;
        const float y = cy + r * std::cos(alpha);
        const float w = r * std::sin(alpha);
        DrawHalfEllipseHoz(m_pWork, static_cast<int>(cx - w), static_cast<int>(y), static_cast<int>(cx + w),
                           static_cast<int>(y + apexSign * 0.1f * w), colour);
    };

    // Later lines cover earlier ones, so everything behind is drawn first, then the outline and
    // the front, and the marker last.
    parallels(-1.0f, m_backColour);
    for (float a : angles)
        if (behind(a))
            DrawHalfEllipse(m_pWork, static_cast<int>(cx), top, h, static_cast<int>(r * std::cos(a)),
                            a == primeAngle ? m_backPrimeColour : m_backColour);
    if (!onFront)
        markerLines(1.0f, m_backMarkerLineColour);
    Ring(m_pWork, static_cast<int>(cx), static_cast<int>(cy), m_radius, m_outlineColour);
    parallels(1.0f, m_outlineColour);
    for (float a : angles)
        if (!behind(a))
            DrawHalfEllipse(m_pWork, static_cast<int>(cx), top, h, static_cast<int>(r * std::cos(a)),
                            a == primeAngle ? m_primeColour : m_outlineColour);
    if (onFront)
        markerLines(1.0f, m_markerLineColour);

    const Color *marker = &m_markerColour;
    if (!onFront)
        marker = &m_backMarkerColour;
    else if (m_bMarkerDragging)
        marker = &m_dragMarkerColour;
    else if (m_bHover)
        marker = &m_hoverMarkerColour;
    Ring(m_pWork, static_cast<int>(sx), static_cast<int>(sy), 4, *marker);

    *m_pGlobe = wxBitmap(*m_pWork);
}
