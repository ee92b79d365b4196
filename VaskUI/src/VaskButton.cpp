// Shows a two-state button by copying one picture out of a shared image sheet. Changes to the on
// state, the pressed state or the cache set m_bDirty and ask for a repaint; the next draw then has
// RecalcState choose a look, GetImageInfo finds its rectangle in the cache, and OnDraw copies it.
// The button does not switch itself on or off when clicked: the on state changes through SetOn.
#define VASK_SOURCE "src/VaskButton"
#include "VaskButton.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "VaskAssert.h"
#include "dprintf.h"

VaskButton::VaskButton() = default;

VaskButton::VaskButton(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                       long style)
    : VaskControl(x, y, parent, id, group, style), m_pImageCache(cache)
{
    SizeToCache();
}

VaskButton::VaskButton(const VaskwxBitmapCache *cache, int x, int y, int w, int h, wxWindow *parent, int id,
                       VaskControlGroup *group, long style)
    : VaskControl(x, y, w, h, parent, id, group, style), m_pImageCache(cache)
{
    // This constructor keeps the size it is given; the shorter one takes its size from the cache.
    SetSize(w, h);
}

VaskButton::~VaskButton() = default;

void VaskButton::SizeToCache()
{
    if (m_pImageCache == nullptr)
        return;
    int w = -1, h = -1;
    m_pImageCache->GetSize(w, h);
    SetSize(w, h);
}

bool VaskButton::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id, VaskControlGroup *group,
                        long style)
{
    m_pImageCache = cache;
    const bool made = VaskControl::Create(x, y, parent, id, group, style);
    if (made)
        SizeToCache();
    return made;
}

bool VaskButton::Create(const VaskwxBitmapCache *cache, int x, int y, int, int, wxWindow *parent, int id,
                        VaskControlGroup *group, long style)
{
    // The width and height are ignored here, and the button is sized from the cache.
    return Create(cache, x, y, parent, id, group, style);
}

void VaskButton::RecalcState()
{
    // The order sets the priority: disabled beats pressed, and pressed beats mouse-over. A
    // disabled button that is on gets VIT_DISABLED_ON even with the mouse over it.
    if (!m_bEnabled)
        m_imageType = m_bOn ? VIT_DISABLED_ON : VIT_DISABLED_OFF;
    else if (GetMouseDown())
        m_imageType = m_bOn ? VIT_ON_DOWN : VIT_OFF_DOWN;
    else if (m_bMouseOver)
        m_imageType = m_bOn ? VIT_ON_MOUSE_OVER : VIT_OFF_MOUSE_OVER;
    else
        m_imageType = m_bOn ? VIT_ON : VIT_OFF;
    VaskControl::RecalcState();
}

bool VaskButton::GetImageInfo(WallpaperImageInfo<wxBitmap> &info)
{
    if (m_pImageCache == nullptr)
        VaskFail("0");
    if (m_bDirty)
        RecalcState();
    VASKIMAGETYPE type = m_imageType;
    // Only the button looks are asked for: a plain image or an unused slot of
    // the skin is no look, and numbers past the slots would be read outside it.
    if (type < VIT_OFF || type > VIT_OFF_DOWN)
        VaskFail("0");
    // Each miss tries a simpler look, and VIT_IMAGE marks the end of the chain. FallbackLook must
    // reach it in the end, or a skin without the picture would keep this loop running.
    while (type != VIT_IMAGE && !m_pImageCache->GetImageFromWallpaper(type, info))
    {
        type = FallbackLook(type);
    }
    // Neither the look nor any of its fallbacks down to off or on.
    if (type == VIT_IMAGE)
        VaskFail("0");
    return true;
}

void VaskButton::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (m_bDirty)
        RecalcState();
    WallpaperImageInfo<wxBitmap> info;
    GetImageInfo(info);
    wxMemoryDC sheet;
    sheet.SelectObjectAsSource(*info.wallpaper);
    dc->Blit(0, 0, info.width, info.height, &sheet, info.x, info.y, wxCOPY, false);
    sheet.SelectObject(wxNullBitmap);
}

void VaskButton::OnMouseButton()
{
    SetButtonDown(GetMouseDown());
    dprintf(GetMouseDown() ? "button - mouse down\n" : "button - mouse up\n");
}

void VaskButton::SetOn(bool on)
{
    if (on == m_bOn)
        return;
    m_bOn = on;
    // Marked before the repaint, so that the draw picks a new look and does not reuse the old
    // m_imageType.
    m_bDirty = true;
    Repaint();
}

void VaskButton::SetButtonDown(bool down)
{
    // Repeated calls with the same state stop here, so OnButtonDown runs once per change, for
    // releases as well as presses.
    if (down == m_bButtonDown)
        return;
    m_bButtonDown = down;
    m_bDirty = true;
    OnButtonDown();
}

void VaskButton::OnButtonDown()
{
    Repaint();
}

void VaskButton::SetImageCache(const VaskwxBitmapCache *cache)
{
    m_bDirty = true;
    // The button keeps just the pointer and does not delete the old cache, so the caller must keep
    // the new one alive while it is in use. The button's size stays as it was.
    m_pImageCache = cache;
    Repaint();
}
