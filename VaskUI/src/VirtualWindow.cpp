#define VASK_SOURCE "src/VirtualWindow"
#include "VirtualWindow.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskWindow.h"

// The three classes share this source; their stops name each class's own.
#define VIRTUAL_ASSERT(source, condition) \
    ((condition) ? (void)0 : VaskAssertFailed(source, __PRETTY_FUNCTION__, #condition))

// ---- VirtualWindow ----

VirtualWindow::VirtualWindow() = default;

VirtualWindow::~VirtualWindow()
{
    VirtualWindow::Clear();
}

bool VirtualWindow::Create(int x, int y, VirtualWindow *parent, VaskWindow *host, unsigned int id)
{
    return Create(x, y, 10, 10, parent, host, id);
}

bool VirtualWindow::Create(int x, int y, int w, int h, VirtualWindow *parent, VaskWindow *host, unsigned int id)
{
    m_pParent = parent;
    m_pHost = host;
    m_id = id;
    SetWindowPos(x, y, w, h);
    return true;
}

void VirtualWindow::Clear() {}

void VirtualWindow::OnShow() {}

void VirtualWindow::OnHide() {}

void VirtualWindow::OnDraw(wxDC *dc)
{
    VIRTUAL_ASSERT("src/VirtualWindow", dc != nullptr);
    dc->Clear();
}

void VirtualWindow::Refresh(bool)
{
    if (m_pHost != nullptr)
        m_pHost->Refresh(true);
}

void VirtualWindow::SetSize(int w, int h)
{
    m_width = w;
    m_height = h;
}

void VirtualWindow::SetPosition(int x, int y)
{
    m_posX = x;
    m_posY = y;
}

void VirtualWindow::SetWindowPos(int x, int y, int w, int h)
{
    SetPosition(x, y);
    SetSize(w, h);
}

bool VirtualWindow::Show(bool show)
{
    m_bShown = show;
    if (show)
        OnShow();
    else
        OnHide();
    return true;
}

void VirtualWindow::CaptureMouse()
{
    if (m_bCaptured || m_pHost == nullptr || m_pHost->IsMouseCaptive())
        return;
    m_pHost->CaptureMouse();
    m_bCaptured = true;
}

// A sibling that holds the host's capture keeps it.
void VirtualWindow::ReleaseMouse()
{
    if (!m_bCaptured)
        return;
    if (m_pHost != nullptr)
        m_pHost->ReleaseMouse();
    m_bCaptured = false;
}

void VirtualWindow::SetFgColour(const Color &colour)
{
    m_FgColour = CtoWxC(colour);
}

void VirtualWindow::SetBgColour(const Color &colour)
{
    m_BgColour = CtoWxC(colour);
}

// Never a tip object of our own: the host owns its tip, and a sibling's call
// (or the host's own) may replace and free it at any time.
void VirtualWindow::SetToolTip(const std::string &text)
{
    m_toolTip = text;
    if (m_pHost != nullptr)
        m_pHost->SetToolTip(m_toolTip);
}

// ---- VirtualControl ----

VirtualControl::VirtualControl() = default;

// By id with keep false, an entry registered as owned would have the group
// delete the object being destroyed, and an entry under an older id would
// be left behind.
VirtualControl::~VirtualControl()
{
    if (m_pControlGroup != nullptr)
        m_pControlGroup->DeRegister(this, true);
}

void VirtualControl::OnDraw(wxDC *dc)
{
    VirtualWindow::OnDraw(dc);
    if (m_bDirty)
        RecalcState();
}

bool VirtualControl::Create(int x, int y, VirtualWindow *parent, VaskWindow *host, unsigned int id,
                            VaskControlGroup *group)
{
    const bool made = VirtualWindow::Create(x, y, parent, host, id);
    SetGroup(group);
    return made;
}

bool VirtualControl::Create(int x, int y, int w, int h, VirtualWindow *parent, VaskWindow *host, unsigned int id,
                            VaskControlGroup *group)
{
    const bool made = VirtualWindow::Create(x, y, w, h, parent, host, id);
    SetGroup(group);
    return made;
}

void VirtualControl::Reset() {}

void VirtualControl::SetEnabled(bool enable)
{
    if (enable != m_bEnabled)
    {
        m_bEnabled = enable;
        m_bDirty = true;
        Refresh(false);
    }
    RecalcState();
}

void VirtualControl::OnUpdate(unsigned int, void *, VaskControlHint *) {}

void VirtualControl::RecalcState()
{
    m_bDirty = false;
}

void VirtualControl::SetMouseOver(bool over)
{
    if (over == m_bMouseOver)
        return;
    m_bMouseOver = over;
    m_bDirty = true;
    OnMouseOver();
}

void VirtualControl::SetMouseDownLeft(bool down)
{
    if (down == m_bMouseDownLeft)
        return;
    m_bMouseDownLeft = down;
    m_bDirty = true;
    OnMouseDownLeft();
    OnMouseButton();
}

void VirtualControl::SetMouseDownRight(bool down)
{
    if (down == m_bMouseDownRight)
        return;
    m_bMouseDownRight = down;
    m_bDirty = true;
    OnMouseDownRight();
    OnMouseButton();
}

void VirtualControl::SetLastMousePos(int x, int y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void VirtualControl::SetLastDownPos(int x, int y)
{
    m_lastDownX = x;
    m_lastDownY = y;
}

void VirtualControl::OnMouseMove(int, int) {}

void VirtualControl::OnMouseOver()
{
    Refresh(false);
}

void VirtualControl::OnMouseDownLeft()
{
    Refresh(false);
}

void VirtualControl::OnMouseDownRight()
{
    Refresh(false);
}

void VirtualControl::OnMouseButton()
{
    Refresh(false);
}

void VirtualControl::GetLastMousePos(int &x, int &y)
{
    x = m_lastMouseX;
    y = m_lastMouseY;
}

void VirtualControl::GetLastDownPos(int &x, int &y)
{
    x = m_lastDownX;
    y = m_lastDownY;
}

void VirtualControl::SetGroup(VaskControlGroup *group)
{
    m_pControlGroup = group;
    if (group != nullptr)
        group->Register(m_id, this);
}

void VirtualControl::Bind(VaskControlGroup *group)
{
    if (m_pControlGroup != nullptr)
        VaskAssertFailed("src/VirtualControl", "void VirtualControl::Bind (VaskControlGroup *)",
                         "m_pControlGroup == __null");
    VIRTUAL_ASSERT("src/VirtualControl", group != nullptr);
    m_pControlGroup = group;
    group->Register(m_id, this);
}

// Positions are the host's client coordinates, as the host forwards them.
void VirtualControl::Press(wxMouseEvent &event)
{
    SetLastMousePos(event.GetX(), event.GetY());
    SetLastDownPos(event.GetX(), event.GetY());
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
}

void VirtualControl::Release(wxMouseEvent &event)
{
    SetLastMousePos(event.GetX(), event.GetY());
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
}

void VirtualControl::OnLeftDown(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Press(event);
    SetMouseDownLeft(true);
}

void VirtualControl::OnLeftUp(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Release(event);
    SetMouseDownLeft(false);
}

void VirtualControl::OnRightDown(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Press(event);
    SetMouseDownRight(true);
}

void VirtualControl::OnRightUp(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    Release(event);
    SetMouseDownRight(false);
}

void VirtualControl::OnEntering(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    SetLastMousePos(event.GetX(), event.GetY());
    SetMouseOver(true);
}

void VirtualControl::OnLeaving(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    SetLastMousePos(event.GetX(), event.GetY());
    SetMouseOver(false);
    if (IsMouseCaptive())
        return;
    SetMouseDownLeft(false);
    SetMouseDownRight(false);
}

void VirtualControl::OnMouseMoveHdlr(wxMouseEvent &event)
{
    if (!m_bEnabled)
        return;
    m_bMetaA = event.AltDown();
    m_bMetaB = event.ShiftDown();
    OnMouseMove(event.GetX(), event.GetY());
}

// ---- VirtualButton ----

VirtualButton::VirtualButton() = default;

VirtualButton::~VirtualButton()
{
    if (m_bOwnCache && m_pImageCache != nullptr)
    {
        m_pImageCache->Clear();
        delete m_pImageCache;
    }
}

// The image covers the control: nothing is cleared first.
void VirtualButton::OnDraw(wxDC *dc)
{
    VIRTUAL_ASSERT("src/VirtualButton", dc != nullptr);
    if (m_bDirty)
        RecalcState();
    const wxBitmap *image = GetImage();
    if (image != nullptr)
        dc->DrawBitmap(*image, 0, 0, false);
}

void VirtualButton::RecalcState()
{
    if (!m_bEnabled)
        m_state = m_bOn ? VIT_DISABLED_ON : VIT_DISABLED_OFF;
    else if (GetMouseDown())
        m_state = m_bOn ? VIT_ON_DOWN : VIT_OFF_DOWN;
    else if (m_bMouseOver)
        m_state = m_bOn ? VIT_ON_MOUSE_OVER : VIT_OFF_MOUSE_OVER;
    else
        m_state = m_bOn ? VIT_ON : VIT_OFF;
    VirtualControl::RecalcState();
}

void VirtualButton::OnMouseButton()
{
    SetButtonDown(GetMouseDown());
}

bool VirtualButton::Create(VaskwxBitmapCache *cache, bool own, int x, int y, VirtualControl *parent,
                           VaskWindow *host, unsigned int id, VaskControlGroup *group)
{
    m_pImageCache = cache;
    m_bOwnCache = own;
    const bool made = VirtualControl::Create(x, y, parent, host, id, group);
    int w = 0, h = 0;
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
    VIRTUAL_ASSERT("src/VirtualButton", type >= VIT_IMAGE && type < VIT_COUNT && type != VIT_UNUSED);
    image = nullptr;
    while (type != VIT_IMAGE)
    {
        if (cache.GetImage(type, image) && image != nullptr)
            return true;
        switch (type)
        {
        case VIT_ON_DOWN: type = VIT_ON_MOUSE_OVER; break;
        case VIT_OFF_DOWN: type = VIT_OFF_MOUSE_OVER; break;
        case VIT_ON_MOUSE_OVER: type = VIT_ON; break;
        case VIT_OFF_MOUSE_OVER: type = VIT_OFF; break;
        case VIT_DISABLED_ON: type = VIT_ON; break;
        case VIT_DISABLED_OFF: type = VIT_OFF; break;
        default: type = VIT_IMAGE; break; // on and off end the chain
        }
    }
    image = nullptr;
    return false;
}

void VirtualButton::OnButtonDown()
{
    Refresh(false);
}
