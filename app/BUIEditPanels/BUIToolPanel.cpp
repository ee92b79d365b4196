/*
 * Paints a panel from its shared look and gives derived panels one way to make edit boxes. A paint
 * event reaches Draw, which composes the picture anew, so a changed background colour shows at the
 * next paint.
 */
#include "BUIToolPanel.h"

#include <wx/dcclient.h>
#include <wx/font.h>

#include "AppAssetLookup.h"
#include "VaskEdit.h"

wxBEGIN_EVENT_TABLE(BUIToolPanel, VaskWindow) EVT_PAINT(BUIToolPanel::OnPaint)
    EVT_ERASE_BACKGROUND(BUIToolPanel::OnEraseBackground) wxEND_EVENT_TABLE()

        BUIToolPanel::BUIToolPanel(wxWindow *parent, int id, const wxPoint &pos, wxSize size, long style)
    : VaskWindow(pos.x, pos.y, size.GetWidth(), size.GetHeight(), parent, id, style)
{}

void BUIToolPanel::Draw(wxDC &dc)
{
    const wxSize client = GetClientSize();
    m_look.Paint(dc, m_backgroundColour, client.GetWidth(), client.GetHeight());
}

void BUIToolPanel::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}

// Handling the event without skipping it keeps the default erase, and its flicker, away.
void BUIToolPanel::OnEraseBackground(wxEraseEvent &) {}

void BUIToolPanel::CreateEditBox(VaskEdit &box, const char *skin, const wxFont &font, int x, int y, int id,
                                 bool editable, int format, VaskControlGroup *group, long style)
{
    EditBoxSkin look = RequiredEditSkin(skin);
    // The font goes into this local copy of the skin's text settings before Create reads them.
    look.info.font = font;
    box.Create(look.image, look.info, x, y, this, id, editable, format, group, style);
}
