/*
 * Shows one frame image whose look is set up in the constructor for the initial size; each paint
 * then asks Draw to cover the current client area.
 */
#include "VaskDefaultPanel.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(VaskDefaultPanel, VaskWindow) EVT_PAINT(VaskDefaultPanel::OnPaint)
    EVT_ERASE_BACKGROUND(VaskDefaultPanel::OnEraseBackground) wxEND_EVENT_TABLE()

        VaskDefaultPanel::VaskDefaultPanel(wxWindow *parent, int id, const wxPoint &pos, wxSize size, long style)
    : VaskWindow(pos.x, pos.y, size.x, size.y, parent, id, style)
{
    m_look.Create(size.x, size.y, "bui_default_frame_top.sts", nullptr);
}

VaskDefaultPanel::~VaskDefaultPanel() = default;

void VaskDefaultPanel::Draw(wxDC &dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    m_look.Paint(dc, GetBackgroundColour(), w, h);
}

void VaskDefaultPanel::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}

// Left empty so that the background is not cleared before OnPaint, which would flicker.
void VaskDefaultPanel::OnEraseBackground(wxEraseEvent &) {}
