// Shows a button as a single image picked by its enabled, on, pressed and hover flags. Changing a
// flag only marks the state dirty; the next draw or GetImage call turns the flags into a slot, and
// the lookup then falls back from slot to slot until the cache has an image. The cache also sets
// the button's size at creation.
#define VASK_SOURCE "src/VirtualButton"
#include "VirtualButton.h"

#include <wx/dc.h>

#include "VaskAssert.h"

VirtualButton::VirtualButton() = default;

VirtualButton::~VirtualButton()
{
    // A cache passed with own false is left alone here and has to outlive the button's last draw.
    if (m_bOwnCache && m_pImageCache != nullptr)
    {
        m_pImageCache->Clear();
        delete m_pImageCache;
    }
}

// The image covers the control: nothing is cleared first.
void VirtualButton::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    if (m_bDirty)
        RecalcState();
    const wxBitmap *image = GetImage();
    if (image != nullptr)
        dc->DrawBitmap(*image, 0, 0, false);
}

void VirtualButton::RecalcState()
{
    // The order of the tests is the priority: disabled beats pressed, and pressed beats hover. An
    // enabled button that is on, held down and under the mouse gets VIT_ON_DOWN.
    if (!m_bEnabled)
        m_state = m_bOn ? VIT_DISABLED_ON : VIT_DISABLED_OFF;
    else if (GetMouseDown())
        m_state = m_bOn ? VIT_ON_DOWN : VIT_OFF_DOWN;
    else if (m_bMouseOver)
        m_state = m_bOn ? VIT_ON_MOUSE_OVER : VIT_OFF_MOUSE_OVER;
    else
        m_state = m_bOn ? VIT_ON : VIT_OFF;
    // The base call clears m_bDirty; without it every draw would work the state out again.
    VirtualControl::RecalcState();
}

void VirtualButton::OnMouseButton()
{
    SetButtonDown(GetMouseDown());
}

bool VirtualButton::Create(VaskwxBitmapCache *cache, bool own, int x, int y, VirtualControl *parent, VaskWindow *host,
                           unsigned int id, VaskControlGroup *group)
{
    m_pImageCache = cache;
    m_bOwnCache = own;
    const bool made = VirtualControl::Create(x, y, parent, host, id, group);
    int w = 0, h = 0;
    // Without a size from the cache, the size set by the base Create stays.
    if (made && cache != nullptr && cache->GetSize(w, h))
        SetSize(w, h);
    return made;
}

bool VirtualButton::Create(VaskwxBitmapCache *cache, bool own, int x, int y, int w, int h, VirtualControl *parent,
                           VaskWindow *host, unsigned int id, VaskControlGroup *group)
{
    m_pImageCache = cache;
    m_bOwnCache = own;
    const bool made = VirtualControl::Create(x, y, w, h, parent, host, id, group);
    int cw = 0, ch = 0;
    // The cache's size wins over w and h, which last only when there is no cache or it reports no
    // size.
    if (made && cache != nullptr && cache->GetSize(cw, ch))
        SetSize(cw, ch);
    return made;
}

const wxBitmap *VirtualButton::GetImage()
{
    if (m_pImageCache == nullptr)
        return nullptr;
    if (m_bDirty)
        RecalcState();
    const wxBitmap *image = nullptr;
    GetImage(m_state, *m_pImageCache, image);
    return image;
}

void VirtualButton::SetOn(bool on)
{
    if (on == m_bOn)
        return;
    m_bOn = on;
    m_bDirty = true;
    Refresh(false);
}

void VirtualButton::SetButtonDown(bool down)
{
    if (down == m_bButtonDown)
        return;
    m_bButtonDown = down;
    m_bDirty = true;
    OnButtonDown();
}

// Slot 0 is never asked for: reaching it ends the search without an image.
bool VirtualButton::GetImage(VASKIMAGETYPE type, const VaskwxBitmapCache &cache, const wxBitmap *&image) const
{
    VaskAssert(type >= VIT_IMAGE && type < VIT_COUNT && type != VIT_UNUSED);
    image = nullptr;
    while (type != VIT_IMAGE)
    {
        if (cache.GetImage(type, image) && image != nullptr)
            return true;
        // The loop ends only on an image or on VIT_IMAGE, so the chain of fallbacks must reach
        // VIT_IMAGE from every slot, or an empty cache would keep it running.
        type = FallbackLook(type);
    }
    image = nullptr;
    return false;
}

void VirtualButton::OnButtonDown()
{
    Refresh(false);
}
