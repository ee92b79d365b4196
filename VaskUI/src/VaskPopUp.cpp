// A menu button whose menu opens above or below it. When m_nUp is 1, a header frame one row high
// and as wide as the button fills the gap between the two. SetUpMenu places both windows and makes
// the header on first need; a press shows the header and then the menu, and Reset hides them
// again. The header is watched like the menu, so its pointer is cleared if it is destroyed from
// elsewhere.
#define VASK_SOURCE "src/VaskPopUp"
#include "VaskPopUp.h"

#include <algorithm>

#include <wx/frame.h>

#include "VaskMenu.h"

VaskPopUpButton::VaskPopUpButton() = default;

VaskPopUpButton::VaskPopUpButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y,
                                 wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskPopButton(cache, menu, align, up, x, y, parent, id, group, style)
{
    SetUpMenu();
}

VaskPopUpButton::VaskPopUpButton(const VaskwxBitmapCache *cache, VaskMenu *menu, int align, int up, int x, int y, int w,
                                 int h, wxWindow *parent, int id, VaskControlGroup *group, long style)
    : VaskPopButton(cache, menu, align, up, x, y, w, h, parent, id, group, style)
{
    SetUpMenu();
}

VaskPopUpButton::~VaskPopUpButton()
{
    if (m_pHeaderFrame != nullptr)
    {
        wxFrame *header = m_pHeaderFrame;
        m_pHeaderFrame = nullptr;
        Unwatch(header);
        delete header;
    }
}

void VaskPopUpButton::OnWatchedDestroyed(wxWindow *window)
{
    if (window == m_pHeaderFrame)
        m_pHeaderFrame = nullptr;
    VaskPopButton::OnWatchedDestroyed(window);
}

void VaskPopUpButton::SetUpMenu()
{
    if (m_pMenu == nullptr || GetHandle() == nullptr)
        return;
    m_pMenu->SetPopUpButton(this);
    const wxSize menuSize = m_pMenu->GetSize();
    const int rowHeight = m_pMenu->GetRowHeight();
    const int bx = GetPosX(), by = GetPosY(), bw = GetWidth(), bh = GetHeight();
    int x = bx;
    // Upwards, one row stays free for the header. With the button at 300, a menu 120 high and rows
    // of 20, the menu starts at 160 and ends at 280, where the header begins.
    const int y = m_nUp != 0 ? by - menuSize.GetHeight() - rowHeight : by + bh;
    if (m_nAlign == 0)
        x = bx + bw - menuSize.GetWidth();
    m_pMenu->Move(OnScreen(x, y));
    const wxPoint header = OnScreen(bx, m_nUp != 0 ? by - rowHeight : by + bh);
    // Other nonzero values also open the menu upwards and leave the row free, but get no header.
    if (m_nUp != 1)
        return;
    // A header kept from an earlier call is only moved: it keeps the size and colour it was made
    // with.
    if (m_pHeaderFrame == nullptr)
    {
        // wx makes no window without pixels.
        m_pHeaderFrame = new wxFrame(m_pMenu->GetParent(), wxID_ANY, wxEmptyString, header,
                                     wxSize(std::max(bw, 1), std::max(rowHeight, 1)), m_pMenu->GetWindowStyle());
        m_pHeaderFrame->SetBackgroundColour(m_pMenu->GetBackgroundColour());
        Watch(m_pHeaderFrame);
    }
    else
        m_pHeaderFrame->Move(header);
}

void VaskPopUpButton::OnMouseButton()
{
    SetButtonDown(GetMouseDown());
    if (!GetMouseDown() || m_bOn || m_pMenu == nullptr)
        return;
    SetOn(true);
    Repaint();
    SetUpMenu();
    if (m_nUp == 1 && m_pHeaderFrame != nullptr)
    {
        m_pHeaderFrame->Show(true);
        m_pHeaderFrame->Refresh();
    }
    OpenMenu(true);
}

void VaskPopUpButton::Reset()
{
    VaskPopButton::Reset();
    if (m_nUp == 1 && m_pHeaderFrame != nullptr)
        m_pHeaderFrame->Show(false);
}
