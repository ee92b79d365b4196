// Common base of the buttons that open a VaskMenu: it holds the menu, the two placing settings and
// the flag for owning it, and leaves the placing itself to SetUpMenu in the subclasses. TakeMenu
// links button and menu both ways, OpenMenu shows the menu, and Reset hides it and puts the button
// back to rest. Destroy events from watched windows clear the pointers kept here, so a menu that
// dies first is not deleted again. The item methods pass through to the menu, and do nothing or
// return a fixed value when there is none.
#define VASK_SOURCE "src/VaskPopButton"
#include "VaskPopButton.h"

#include "VaskMenu.h"

VaskPopButton::VaskPopButton()
{
    m_bOn = false;
    m_bButtonDown = false;
}

VaskPopButton::VaskPopButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y,
                             wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskButton(cache, x, y, parent, id, group, style)
{
    TakeMenu(menu, align, up);
}

VaskPopButton::VaskPopButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w,
                             int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskButton(cache, x, y, w, h, parent, id, group, style)
{
    TakeMenu(menu, align, up);
}

VaskPopButton::~VaskPopButton()
{
    if (m_pMenu == nullptr)
        return;
    // The pointer is cleared and the watch taken off before the delete, so that the menu's own
    // destruction does not call back into a button that is half gone.
    VaskMenu *menu = m_pMenu;
    m_pMenu = nullptr;
    Unwatch(menu);
    menu->SetPopUpButton(nullptr);
    if (m_bOwnMenu)
        delete menu;
}

// Placing needs the button's window: the subclasses' constructors place the
// menu once they are complete.
void VaskPopButton::TakeMenu(VaskMenu *menu, int align, int up)
{
    m_bOn = false;
    m_bButtonDown = false;
    m_pMenu = menu;
    // A menu handed over here belongs to the button from now on, and the destructor deletes it.
    m_bOwnMenu = menu != nullptr;
    m_nAlign = align;
    m_nUp = up;
    if (menu != nullptr)
    {
        menu->SetPopUpButton(this);
        Watch(menu);
    }
}

bool VaskPopButton::Create(const VaskwxBitmapCache *cache, int x, int y, wxWindow *parent, int id,
                           VaskControlGroup *group, long style)
{
    const bool made = VaskButton::Create(cache, x, y, parent, id, group, style);
    // SetUpMenu needs a window to measure from, so it runs only after the base has made one.
    if (made)
        SetUpMenu();
    return made;
}

bool VaskPopButton::Create(const VaskwxBitmapCache *cache, int x, int y, int, int, wxWindow *parent, int id,
                           VaskControlGroup *group, long style)
{
    // The skin sizes the button either way.
    const bool made = VaskButton::Create(cache, x, y, parent, id, group, style);
    if (made)
        SetUpMenu();
    return made;
}

bool VaskPopButton::Create(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y,
                           wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    // Taken before the window exists, so that the Create called next finds m_pMenu set when it
    // places the menu.
    TakeMenu(menu, align, up);
    return Create(cache, x, y, parent, id, group, style);
}

bool VaskPopButton::Create(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w,
                           int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
{
    TakeMenu(menu, align, up);
    return Create(cache, x, y, w, h, parent, id, group, style);
}

void VaskPopButton::Watch(wxWindow *window)
{
    window->Bind(wxEVT_DESTROY, &VaskPopButton::OnDestroyed, this);
}

void VaskPopButton::Unwatch(wxWindow *window)
{
    window->Unbind(wxEVT_DESTROY, &VaskPopButton::OnDestroyed, this);
}

void VaskPopButton::OnDestroyed(wxWindowDestroyEvent &event)
{
    // Lets the event go on to other handlers, which may be waiting for the same window.
    event.Skip();
    // Children of the watched window send the event up to it too.
    if (auto *window = dynamic_cast<wxWindow *>(event.GetEventObject()))
        OnWatchedDestroyed(window);
}

void VaskPopButton::OnWatchedDestroyed(wxWindow *window)
{
    // Only the addresses are compared, as the window is already being destroyed. An event from a
    // child of the menu matches nothing here and changes nothing.
    if (window == m_pMenu)
        m_pMenu = nullptr;
}

// The button's position counts from its parent's client area, while the menu is a top-level window
// and is placed on the screen. Without a parent the point is taken as a screen position already.
wxPoint VaskPopButton::OnScreen(int x, int y) const
{
    wxWindow *parent = GetParent();
    return parent != nullptr ? parent->ClientToScreen(wxPoint(x, y)) : wxPoint(x, y);
}

void VaskPopButton::OpenMenu(bool raise)
{
    // There is no null test here: the callers return early when m_pMenu is null.
    m_pMenu->Show(true);
    if (raise)
        m_pMenu->Raise();
    // Without a window manager a new top-level window gets no keyboard focus
    // of its own: Escape reaches the menu only with it.
    m_pMenu->SetFocus();
    m_pMenu->HoldMouse();
}

// The menu took the mouse from the press, so the release never reached the
// button: its held flags go too, or the next press would not be seen.
void VaskPopButton::Reset()
{
    // The subclasses ignore a press while m_bOn is set, so this is what lets the next press open
    // the menu again.
    SetOn(false);
    SetButtonDown(false);
    m_bMouseDownLeft = false;
    m_bMouseDownRight = false;
    // Hiding gives the menu's capture back first.
    if (m_pMenu != nullptr)
        m_pMenu->Show(false);
    // Comes after the flags are cleared, so that the button is drawn at rest.
    SetDirty();
    Repaint();
}

void VaskPopButton::SetSelected(int id)
{
    if (m_pMenu != nullptr)
        m_pMenu->SetSelected(id);
}

int VaskPopButton::GetSelected() const
{
    return m_pMenu != nullptr ? m_pMenu->GetSelected() : 0;
}

void VaskPopButton::AppendSelectItem(const wxString &text, int id, VaskControlGroup *group)
{
    if (m_pMenu != nullptr)
        m_pMenu->AppendSelectItem(text, id, group);
}

void VaskPopButton::AppendRadioItem(const wxString &text, int id, VaskControlGroup *group)
{
    if (m_pMenu != nullptr)
        m_pMenu->AppendRadioItem(text, id, group);
}

void VaskPopButton::AppendLineBreak()
{
    if (m_pMenu != nullptr)
        m_pMenu->AppendLineBreak();
}

void VaskPopButton::DeleteItemID(int id)
{
    if (m_pMenu != nullptr)
        m_pMenu->DeleteItemID(id);
}

void VaskPopButton::DeleteItemPos(int position)
{
    if (m_pMenu != nullptr)
        m_pMenu->DeleteItemPos(position);
}

void VaskPopButton::ClearAll()
{
    if (m_pMenu != nullptr)
        m_pMenu->ClearAll();
}

int VaskPopButton::FindItem(int id) const
{
    // Without a menu the answer is -1, unlike GetSelected and GetCount, which give 0.
    return m_pMenu != nullptr ? m_pMenu->FindItem(id) : -1;
}

void VaskPopButton::SetItemText(int id, const wxString &text)
{
    if (m_pMenu != nullptr)
        m_pMenu->SetItemText(id, text);
}

int VaskPopButton::GetCount() const
{
    return m_pMenu != nullptr ? m_pMenu->GetCount() : 0;
}
