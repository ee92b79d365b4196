// Implements a wheel that is dragged to change a value, with a texture sliding behind a face to
// show the turning. A press fixes the step per pixel from the current value, each move goes
// through SetValue and redraws at once, and release sends the final value. SetValue keeps two
// results of one movement: m_position, in tenths of a pixel, drives the picture, and m_value goes
// to the group. The face, texture and window bitmaps are held by pointer and must outlive the
// control.
#define VASK_SOURCE "src/VaskThumbWheelControl"
#include "VaskThumbWheelControl.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Bitmap.h"
#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlHint.h"
#include "WrapOffset.h"

VaskThumbWheelControl::VaskThumbWheelControl() = default;

VaskThumbWheelControl::VaskThumbWheelControl(const BitmapA *face, const BitmapA *texture, const BitmapA *window, int x,
                                             int y, bool vertical, int wrap, wxWindow *parent, int id,
                                             VaskControlGroupValue *group, long style)
    : VaskControl(x, y, parent, id, group, style)
{
    Init(face, texture, window, vertical, wrap, group);
    // The base was built without a size, so the face's size is applied here. Create passes it to
    // the base directly.
    SetSize(face->width, face->height);
}

VaskThumbWheelControl::~VaskThumbWheelControl() = default;

bool VaskThumbWheelControl::Create(const BitmapA *face, const BitmapA *texture, const BitmapA *window, int x, int y,
                                   bool vertical, int wrap, wxWindow *parent, int id, VaskControlGroupValue *group,
                                   long style)
{
    // Runs before the window is created, so that the face is known when its size is passed on.
    Init(face, texture, window, vertical, wrap, group);
    return VaskControl::Create(x, y, face->width, face->height, parent, id, group, style);
}

void VaskThumbWheelControl::Init(const BitmapA *face, const BitmapA *texture, const BitmapA *window, bool vertical,
                                 int wrap, VaskControlGroupValue *group)
{
    VaskAssert(face != nullptr);
    m_pFace = face;
    m_pTexture = texture;
    m_pWindow = window;
    m_bVertical = vertical;
    m_pValueGroup = group;
    m_position = 0;
    m_maximum = 1e50;
    // Wide enough not to limit a float value until narrower bounds are set.
    m_minimum = -1e50;
    m_step = 10.0;
    m_subSteps = 10;
    // The period is also in tenths of a pixel: wrap 24 gives 240. This 10, m_subSteps and the
    // division in OnDraw belong together; changing one alone makes the texture move at the wrong
    // speed.
    m_wrapLength = 10 * wrap;
}

VaskControlGroupValue *VaskThumbWheelControl::GetGroup() const
{
    return m_pValueGroup != nullptr && m_pControlGroup == m_pValueGroup ? m_pValueGroup : nullptr;
}

void VaskThumbWheelControl::SetValue(int coordinate)
{
    const long long delta = static_cast<long long>(coordinate) - m_lastCoordinate;
    const bool fine = GetMetaKey();
    // In one step however far the drag went; a wheel without a period keeps 0.
    m_position = WrapOffset(m_position - (fine ? delta : delta * m_subSteps), m_wrapLength);
    m_lastCoordinate = coordinate;
    // A smaller coordinate raises the value when the step is positive. With step 2, moving up 5
    // pixels gives delta -5 and adds 10, or 1 in fine mode.
    float value = static_cast<float>(m_value - static_cast<double>(delta) * (fine ? m_step / 10.0 : m_step));
    // Only the value is limited; the position has already moved, so the wheel keeps turning at
    // either end.
    if (value > m_maximum)
        value = static_cast<float>(m_maximum);
    if (value < m_minimum)
        value = static_cast<float>(m_minimum);
    m_value = value;
    if (VaskControlGroupValue *group = GetGroup())
    {
        const unsigned int id = static_cast<unsigned int>(GetId());
        group->ControlDrag(id, this);
        // The hint lives on the stack and is valid only during the Update call.
        RealValChanging hint(m_value);
        group->Update(0, this, &hint);
    }
}

void VaskThumbWheelControl::OnMouseButton()
{
    VaskControlGroupValue *group = GetGroup();
    const unsigned int id = static_cast<unsigned int>(GetId());
    if (GetMouseDown())
    {
        // Capturing the mouse keeps moves coming when the pointer leaves the control. The release
        // branch gives it back.
        CaptureMouse();
        int x = 0, y = 0;
        GetLastMousePos(x, y);
        // The first move is measured from the press point, not from where the last drag ended.
        m_lastCoordinate = m_bVertical ? y : x;
        if (group != nullptr)
            group->ControlSelected(id, this);
        // The step is proportional to the value and stays fixed for the whole drag: 700 gives 2
        // per pixel. Zero would give a step of 0 and could never be left, so it gets 1e-6.
        m_step = m_value == 0.0f ? 1e-6 : std::fabs(static_cast<double>(m_value) / 350.0);
        if (!m_bVertical)
            m_step = -m_step;
        return;
    }
    if (std::fabs(m_value) < 1e-6)
        m_value = 0.0f;
    ReleaseMouse();
    if (group != nullptr)
    {
        group->ControlUnSelected(id, this);
        // Marks the end of the drag, where SetValue sent RealValChanging hints.
        RealValChanged hint(m_value);
        group->Update(0, this, &hint);
    }
}

void VaskThumbWheelControl::OnMouseMove(int x, int y)
{
    if (!GetMouseDown())
        return;
    SetValue(m_bVertical ? y : x);
    // Draws immediately instead of waiting for a paint event, so the wheel follows the mouse.
    wxClientDC dc(this);
    OnDraw(&dc);
}

void VaskThumbWheelControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    if (m_pFace == nullptr || m_pTexture == nullptr || m_pWindow == nullptr)
        return;
    // Back from tenths to whole pixels: position 57 shows the texture from pixel 5.
    const int offset = m_position / 10;
    const int w = m_pWindow->width;
    const int h = m_pWindow->height;
    wxImage image;
    {
        // Takes a slice the size of the window bitmap, shifted by the offset along the wheel's
        // axis only.
        std::unique_ptr<Filter> texture = m_bVertical
                                              ? CropCorners(0, offset, w, offset + h, CreateFilter(*m_pTexture))
                                              : CropCorners(offset, 0, offset + w, h, CreateFilter(*m_pTexture));
        std::unique_ptr<Filter> window = CreateFilter(*m_pWindow);
        std::unique_ptr<Filter> target = CreateFilter(image);
        Blit(*target, *texture, *window, 0, 0);
        std::unique_ptr<Filter> face = CreateFilter(*m_pFace);
        // The face goes on last, over the texture.
        Blit(*target, *face, 0, 0);
    }
    if (!image.IsOk())
        return;
    const wxBitmap bitmap(image);
    wxMemoryDC source;
    source.SelectObjectAsSource(bitmap);
    // The picture is the window's size; a larger face is cut to it.
    dc->Blit(0, 0, std::min(m_pFace->width, bitmap.GetWidth()), std::min(m_pFace->height, bitmap.GetHeight()), &source,
             0, 0, wxCOPY, false);
}
