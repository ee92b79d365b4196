#pragma once
// A small window that shows a borrowed thumbnail picture (a travel-log entry's
// or a render-queue item's) over its background colour, clipped at its edges.
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class wxDC;
class wxImage;

class VaskThumbNailWindow : public wxWindow
{
public:
    VaskThumbNailWindow(wxWindow *parent, int id, const wxPoint &pos, wxSize size, long style);

    // The image stays its owner's: set another (or null) before it goes away.
    void SetThumbNail(const wxImage *image);
    const wxImage *GetThumbNail() const { return m_pImage; }

    void Draw(wxDC &dc);
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);

private:
    const wxImage *m_pImage = nullptr; // borrowed

    wxDECLARE_EVENT_TABLE();
};
