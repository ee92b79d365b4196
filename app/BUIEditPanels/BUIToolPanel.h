#pragma once
// A tool panel of the band whose picture is the shared look (BUIPanelLook)
// over its background colour, painted whole on every paint, so its background
// is never erased. Its controls are drawn in the panel colour. Each panel
// takes the two colours and the look's images itself.
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "BUIPanelLook.h"
#include "VaskWindow.h"

class VaskControlGroup;
class VaskEdit;
class wxDC;
class wxFont;

class BUIToolPanel : public VaskWindow
{
public:
    // The panel's picture into dc; the controls are windows of their own.
    void Draw(wxDC &dc);
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

    const BUIPanelLook &GetLook() const { return m_look; }

protected:
    // Made later, by VaskWindow::Create.
    BUIToolPanel() = default;
    BUIToolPanel(wxWindow *parent, int id, const wxPoint &pos, wxSize size, long style);

    // One of the panel's edit boxes: the picture and text place of the skin
    // asset, the text in font.
    void CreateEditBox(VaskEdit &box, const char *skin, const wxFont &font, int x, int y, int id, bool editable,
                       int format, VaskControlGroup *group, long style);

    BUIPanelLook m_look;
    wxColour m_backgroundColour;
    wxColour m_panelColour;

private:
    wxDECLARE_EVENT_TABLE();
};
