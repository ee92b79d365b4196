// Shows part of a long strip through a fixed window and lets steps, mouse drags or a float value
// turn it endlessly. Moves go through SetOffset, which wraps the offset and derives the value from
// it, so the two stay in agreement. Stepping and dragging then tell the group through Report,
// while the float SetValue only repaints. OnDraw composes strip, overlay and frame into a cached
// bitmap, which it rebuilds when the position has changed since the last build.
#define VASK_SOURCE "src/VaskCompassControl"
#include "VaskCompassControl.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Bitmap.h"
#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "WrapOffset.h"

VaskCompassControl::VaskCompassControl() = default;

VaskCompassControl::VaskCompassControl(const BitmapA *frame, const BitmapA *strip, const BitmapA *overlay, int x, int y,
                                       int width, int height, wxWindow *parent, int id, VaskControlGroup *group,
                                       long style)
    : VaskControl(x, y, width, height, parent, id, group, style)
{
    Init(frame, strip, overlay);
}

VaskCompassControl::~VaskCompassControl()
{
    delete m_pComposed;
}

bool VaskCompassControl::Create(const BitmapA *frame, const BitmapA *strip, const BitmapA *overlay, int x, int y,
                                int width, int height, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    // Done before the base creates the window, so the bitmaps and the offset are in place if
    // creation leads to a paint.
    Init(frame, strip, overlay);
    return VaskControl::Create(x, y, width, height, parent, id, group, style);
}

// The three bitmaps are kept as bare pointers, and the destructor deletes just the composed
// bitmap, so the caller must keep them alive as long as the control can draw.
void VaskCompassControl::Init(const BitmapA *frame, const BitmapA *strip, const BitmapA *overlay)
{
    m_BgMap = frame;
    m_pStrip = strip;
    m_pOverlay = overlay;
    m_offset = 0;
    m_value = 0.0f;
    m_zeroOffset = 0;
    // One turn is 3210 offset units, which OnDraw maps onto 321 pixels of strip. Ten units are one
    // pixel, so a step of 10 moves the picture by one pixel.
    m_stripWidth = 3210;
    m_step = 10;
}

// Wrapped as often as it takes: a value many turns away, or a drag of more
// than a turn in one step, still leaves the strip's window on the strip.
void VaskCompassControl::SetOffset(long long offset)
{
    m_offset = WrapOffset(offset, m_stripWidth);
    // The value is a fraction of a turn: with a zero offset of 0, an offset of 1605 gives 1605 /
    // 3210 = 0.5.
    m_value = static_cast<float>(m_offset - m_zeroOffset) / static_cast<float>(m_stripWidth);
}

void VaskCompassControl::Report()
{
    if (VaskControlGroup *group = GetGroup())
        group->ControlSelected(static_cast<unsigned int>(GetId()), this);
}

void VaskCompassControl::MoveLeft()
{
    // A higher offset moves the window right along the strip, so the picture slides left.
    SetOffset(static_cast<long long>(m_offset) + m_step);
    Report();
    Repaint();
}

void VaskCompassControl::MoveRight()
{
    SetOffset(static_cast<long long>(m_offset) - m_step);
    Report();
    Repaint();
}

void VaskCompassControl::SetValue(float value)
{
    // Converting NaN or an infinity to an integer is undefined, so both count as 0.
    if (!std::isfinite(value))
        value = 0.0f;
    long long offset = 0;
    // Within this range the product is small enough to convert directly: 0.25 gives 802.5,
    // truncated to 802, and the stored value becomes 802 / 3210.
    if (value >= -1.0f && value <= 2.0f)
        offset = static_cast<long long>(value * static_cast<float>(m_stripWidth) + static_cast<float>(m_zeroOffset));
    else
    {
        // Whole turns away first, so that the truncation stays in range.
        double turn = static_cast<double>(value);
        // Subtracting the floor leaves the part of a turn: -3.25 minus -4 is 0.75, which gives
        // offset 2407.
        turn -= std::floor(turn);
        offset = static_cast<long long>(turn * m_stripWidth + m_zeroOffset);
    }
    // The value follows from the wrapped offset.
    SetOffset(offset);
    Repaint();
}

// One drag step. Five pixels to the right lower the offset by 50, so the strip follows the
// pointer; with the meta key they lower it by 5, half a pixel. The repaint is left to OnMouseMove.
void VaskCompassControl::SetValue(int x, int)
{
    long long d = static_cast<long long>(x) - m_lastX;
    if (!GetMetaKey())
        d *= m_step;
    m_lastX = x;
    SetOffset(static_cast<long long>(m_offset) - d);
    Report();
}

// The base calls this after a press and after a release. The press captures the mouse, so that a
// drag goes on outside the window, and takes its position as m_lastX; otherwise the first move
// would be measured from an old x and the strip would jump.
void VaskCompassControl::OnMouseButton()
{
    if (GetMouseDown())
    {
        CaptureMouse();
        int y = 0;
        GetLastMousePos(m_lastX, y);
    }
    else
        ReleaseMouse();
}

void VaskCompassControl::OnMouseMove(int x, int y)
{
    if (!GetMouseDown())
        return;
    SetValue(x, y);
    Repaint();
}

void VaskCompassControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    const float p = static_cast<float>(m_offset) / static_cast<float>(m_stripWidth) * 321.0f;
    // An exact comparison of floats works here, because the same offset and width give the same p.
    if (!(p == m_drawnPosition && m_pComposed != nullptr))
    {
        VaskAssert(m_BgMap);
        wxImage work(m_BgMap->width > 0 ? m_BgMap->width : 1, m_BgMap->height > 0 ? m_BgMap->height : 1);
        {
            // The filters live in an inner scope, so they are gone before the bitmap is made from
            // the image.
            std::unique_ptr<Filter> target = CreateFilter(work);
            if (m_pStrip != nullptr && m_pOverlay != nullptr)
            {
                // The crop is as wide as the overlay: offset 802 gives p = 80.2, and an overlay
                // 100 wide then shows the columns from 80 to 180.
                const int left = static_cast<int>(p);
                const int right = static_cast<int>(p + static_cast<float>(m_pOverlay->width));
                std::unique_ptr<Filter> window =
                    CropCorners(left, 0, right, m_pOverlay->height, CreateFilter(*m_pStrip));
                std::unique_ptr<Filter> overlay = CreateFilter(*m_pOverlay);
                Blit(*target, *window, *overlay, 0, 0);
            }
            // Drawn last, so that the frame lies over the strip.
            std::unique_ptr<Filter> frame = CreateFilter(*m_BgMap);
            Blit(*target, *frame, 0, 0);
        }
        delete m_pComposed;
        m_pComposed = new wxBitmap(work);
        m_drawnPosition = p;
    }
    wxMemoryDC source;
    source.SelectObjectAsSource(*m_pComposed);
    dc->Blit(0, 0, m_pComposed->GetWidth(), m_pComposed->GetHeight(), &source, 0, 0, wxCOPY, false);
}
