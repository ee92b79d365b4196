#define VASK_SOURCE "src/VirtualWindow"
#include "VirtualWindow.h"

#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskControlGroup.h"
#include "VaskWindow.h"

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

void VirtualWindow::OnDraw(wxDC *) {}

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

void VirtualWindow::CaptureMouse() {}

void VirtualWindow::ReleaseMouse() {}

void VirtualWindow::SetFgColour(const Color &colour)
{
    m_FgColour = CtoWxC(colour);
}

void VirtualWindow::SetBgColour(const Color &colour)
{
    m_BgColour = CtoWxC(colour);
}

void VirtualWindow::SetToolTip(const std::string &) {}

// ---- VirtualControl ----

VirtualControl::VirtualControl() = default;

VirtualControl::~VirtualControl() = default;

void VirtualControl::OnDraw(wxDC *) {}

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

void VirtualControl::SetMouseOver(bool) {}

void VirtualControl::SetMouseDownLeft(bool) {}

void VirtualControl::SetMouseDownRight(bool) {}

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

void VirtualControl::OnMouseOver() {}

void VirtualControl::OnMouseDownLeft() {}

void VirtualControl::OnMouseDownRight() {}

void VirtualControl::OnMouseButton() {}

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

void VirtualControl::Bind(VaskControlGroup *) {}

void VirtualControl::OnLeftDown(wxMouseEvent &) {}

void VirtualControl::OnLeftUp(wxMouseEvent &) {}

void VirtualControl::OnRightDown(wxMouseEvent &) {}

void VirtualControl::OnRightUp(wxMouseEvent &) {}

void VirtualControl::OnEntering(wxMouseEvent &) {}

void VirtualControl::OnLeaving(wxMouseEvent &) {}

void VirtualControl::OnMouseMoveHdlr(wxMouseEvent &) {}

// ---- VirtualButton ----

VirtualButton::VirtualButton() = default;

VirtualButton::~VirtualButton()
{
    if (m_bOwnCache)
        delete m_pImageCache;
}

void VirtualButton::OnDraw(wxDC *) {}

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

void VirtualButton::OnMouseButton() {}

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
    return nullptr;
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

bool VirtualButton::GetImage(VASKIMAGETYPE, const VaskwxBitmapCache &, const wxBitmap *&image) const
{
    image = nullptr;
    return false;
}

void VirtualButton::OnButtonDown()
{
    Refresh(false);
}
