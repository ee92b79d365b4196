#pragma once
// The panel shown when no tool panel is chosen: its frame-top image on the
// plain background colour.
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "BUIPanelLook.h"
#include "VaskWindow.h"

class wxDC;

class VaskDefaultPanel : public VaskWindow
{
public:
    VaskDefaultPanel(wxWindow *parent, int id, const wxPoint &pos, wxSize size, long style);
    ~VaskDefaultPanel() override;

    // The whole face, in the window's current background colour.
    void Draw(wxDC &dc);
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

private:
    BUIPanelLook m_look;

    wxDECLARE_EVENT_TABLE();
};
