// Draws a control whose sprite moves over a background and turns with the value. The sprite
// follows the mouse state through a chain of fallback looks, while the base class supplies the
// value and position. OnDraw keeps its last picture in BackingStore and copies it again as long as
// value and sprite are unchanged; otherwise it rebuilds the picture from the background, a turned
// patch and the sprite. Constructors and Create call Reset, which drops both cached bitmaps and
// forgets the last value and sprite.
#define VASK_SOURCE "src/VaskTimeControl"
#include "VaskTimeControl.h"

#include <memory>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Drawing.h"
#include "Filter.h"
#include "GraphicsFunctions.h"
#include "VaskAssert.h"

VaskTimeControl::VaskTimeControl() = default;

VaskTimeControl::VaskTimeControl(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY,
                                 int radius, int x, int y, wxWindow *parent, int id, VaskControlGroupValue *group,
                                 long style)
    : VaskAngleControl(centreX, centreY, radius, x, y, parent, id, group, style)
{
    Reset(sprites, background);
    VaskAssert(m_BgMap);
    // The base was built without a size, so the control takes the background's here.
    VaskWindow::SetSize(m_BgMap->width, m_BgMap->height);
}

VaskTimeControl::VaskTimeControl(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY,
                                 int radius, int x, int y, int height, int width, wxWindow *parent, int id,
                                 VaskControlGroupValue *group, long style)
    : VaskAngleControl(centreX, centreY, radius, x, y, width, height, parent, id, group, style)
{
    Reset(sprites, background);
}

VaskTimeControl::~VaskTimeControl()
{
    // Only the two bitmaps made in OnDraw are owned; the sprites and the background belong to the
    // caller and must outlive the control.
    delete m_pBgBitmap;
    delete BackingStore;
}

void VaskTimeControl::Reset(const VaskBitmapACache *sprites, const BitmapA *background)
{
    // Both bitmaps were made from the previous background, so a new one needs fresh copies.
    delete m_pBgBitmap;
    m_pBgBitmap = nullptr;
    delete BackingStore;
    BackingStore = nullptr;
    m_pSprites = sprites;
    m_BgMap = background;
    m_lastValue = -1000.0f;
    // OnDraw reaches its comparison only with a sprite that is not null, so null forces a full
    // drawing the first time and BackingStore exists before it is reused.
    m_pLastSprite = nullptr;
    m_state = static_cast<VASKIMAGETYPE>(0);
}

bool VaskTimeControl::Create(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY,
                             int radius, int x, int y, wxWindow *parent, int id, VaskControlGroupValue *group,
                             long style)
{
    // Must come before the size is read, as it sets m_BgMap.
    Reset(sprites, background);
    VaskAssert(m_BgMap);
    return VaskAngleControl::Create(centreX, centreY, radius, x, y, m_BgMap->width, m_BgMap->height, parent, id, group,
                                    style);
}

bool VaskTimeControl::Create(const VaskBitmapACache *sprites, const BitmapA *background, int centreX, int centreY,
                             int radius, int x, int y, int height, int width, wxWindow *parent, int id,
                             VaskControlGroupValue *group, long style)
{
    Reset(sprites, background);
    return VaskAngleControl::Create(centreX, centreY, radius, x, y, width, height, parent, id, group, style);
}

void VaskTimeControl::RecalcState()
{
    // The later tests win: a held button gives the down look even when the mouse has left the
    // control. The on and disabled looks are not chosen here.
    m_state = VIT_OFF;
    if (GetMouseOver())
        m_state = VIT_OFF_MOUSE_OVER;
    if (GetMouseDown())
        m_state = VIT_OFF_DOWN;
    ClearDirty();
}

const BitmapA *VaskTimeControl::GetImage()
{
    if (m_pSprites == nullptr)
        return nullptr;
    if (IsDirty())
        RecalcState();
    const BitmapA *image = nullptr;
    // The result can be ignored, because the image is null when nothing was found.
    GetImage(m_state, *m_pSprites, image);
    return image;
}

// Tries the wanted look and then simpler ones. With only a VIT_OFF image in the cache,
// VIT_OFF_DOWN goes to VIT_OFF_MOUSE_OVER, then to VIT_OFF, and returns that. VIT_IMAGE ends the
// search without being looked up.
bool VaskTimeControl::GetImage(VASKIMAGETYPE state, const VaskBitmapACache &cache, const BitmapA *&image) const
{
    image = nullptr;
    for (;;)
    {
        if (state == VIT_IMAGE)
            return false;
        if (state < 0 || state >= VIT_COUNT)
            VaskAssertFailed(VASK_SOURCE, __PRETTY_FUNCTION__, "0");
        const BitmapA *found = nullptr;
        if (cache.GetImage(state, found) && found != nullptr)
        {
            image = found;
            return true;
        }
        switch (state)
        {
        case VIT_OFF:
        case VIT_ON:
            // The plain looks have nothing simpler, so the next round returns false.
            state = VIT_IMAGE;
            break;
        case VIT_ON_MOUSE_OVER:
            state = VIT_ON;
            break;
        case VIT_OFF_MOUSE_OVER:
            state = VIT_OFF;
            break;
        case VIT_DISABLED_ON:
            state = VIT_ON;
            break;
        case VIT_DISABLED_OFF:
            state = VIT_OFF;
            break;
        case VIT_ON_DOWN:
            state = VIT_ON_MOUSE_OVER;
            break;
        case VIT_OFF_DOWN:
            state = VIT_OFF_MOUSE_OVER;
            break;
        default:
            VaskAssertFailed(VASK_SOURCE, __PRETTY_FUNCTION__, "0");
        }
    }
}

void VaskTimeControl::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    const BitmapA *sprite = GetImage();
    VaskAssert(m_BgMap);
    if (sprite == nullptr)
        return;
    const int bw = m_BgMap->width, bh = m_BgMap->height;
    const float value = GetValue();
    // The sprite pointer is compared too, since hovering or pressing can change the look while the
    // value stays the same.
    if (value == m_lastValue && sprite == m_pLastSprite)
    {
        VaskAssert(BackingStore);
        wxMemoryDC backing;
        backing.SelectObjectAsSource(*BackingStore);
        dc->Blit(0, 0, BackingStore->GetWidth(), BackingStore->GetHeight(), &backing, 0, 0, wxCOPY, false);
        return;
    }
    // Counts full rebuilds only; repaints from BackingStore return above.
    ++m_compositions;
    int hx = 0, hy = 0;
    // The point where the sprite's centre goes.
    GetCurPosition(hx, hy);
    const int w = sprite->width, h = sprite->height;
    if (BackingStore == nullptr)
        BackingStore = new wxBitmap(bw, bh, -1);
    // The background is converted once and kept, so later rebuilds only have to draw it.
    if (m_pBgBitmap == nullptr)
    {
        wxImage face;
        ConvertTo(face, *m_BgMap);
        m_pBgBitmap = new wxBitmap(face);
    }
    wxMemoryDC backing(*BackingStore);
    // Painting the whole background removes the sprite from its previous place.
    backing.DrawBitmap(*m_pBgBitmap, 0, 0, false);
    // Only the patch around the sprite, twice its size, is turned and smoothed.
    wxImage work(2 * w, 2 * h);
    const int ww = work.GetWidth(), wh = work.GetHeight();
    {
        // With a 20 x 20 sprite at (100, 50) this is the background from (80, 30) to (120, 70).
        // The double size leaves room for the corners of the turned sprite.
        std::unique_ptr<Filter> patch = CropCorners(hx - w, hy - h, hx + w, hy + h, CreateFilter(*m_BgMap));
        // The patch starts as background, so what shows around the turned sprite matches its
        // surroundings.
        Copy(*CreateFilter(work), *patch);
        // What is drawn through this filter is turned about the patch's centre and smoothed on its
        // way into work. A value of 0.25 gives an angle of -180, so a change of 1 is two full
        // turns.
        std::unique_ptr<Filter> turned = Rotate(-2.0 * 360.0 * value, ww / 2, wh / 2, AntiAlias(CreateFilter(work)));
        // Centres the sprite on the turning point: in the 40 x 40 patch of the example it starts
        // at (10, 10).
        Blit(*turned, *CreateFilter(static_cast<const Bitmap &>(*sprite)), ww / 2 - w / 2, wh / 2 - h / 2);
    }
    // Goes back to the corner the patch was cut from, which puts the sprite's centre on (hx, hy).
    backing.DrawBitmap(wxBitmap(work), hx - w, hy - h, false);
    dc->Blit(0, 0, bw, bh, &backing, 0, 0, wxCOPY, false);
    backing.SelectObject(wxNullBitmap);
    // Recorded only once BackingStore holds the finished picture for this value and sprite.
    m_lastValue = value;
    m_pLastSprite = sprite;
}
