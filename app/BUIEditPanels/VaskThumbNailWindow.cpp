/*
 * Paints an image, unscaled, at the top left of a small window over its background colour.
 */
#include "VaskThumbNailWindow.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/image.h>

wxBEGIN_EVENT_TABLE(VaskThumbNailWindow, wxWindow) EVT_PAINT(VaskThumbNailWindow::OnPaint)
    EVT_ERASE_BACKGROUND(VaskThumbNailWindow::OnEraseBackground) wxEND_EVENT_TABLE()

        VaskThumbNailWindow::VaskThumbNailWindow(wxWindow *parent, int id, const wxPoint &pos, wxSize size, long style)
    : wxWindow(parent, id, pos, size, style, wxPanelNameStr)
{}

// Keeps only the pointer, so the image must outlive its display here; null empties the window.
void VaskThumbNailWindow::SetThumbNail(const wxImage *image)
{
    m_pImage = image;
    Refresh(image == nullptr, nullptr);
}

void VaskThumbNailWindow::Draw(wxDC &dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    if (m_pImage == nullptr || !m_pImage->IsOk())
        return;
    // Converted on each paint, so changes to the image's pixels show at the next repaint.
    const wxBitmap picture(*m_pImage);
    dc.DrawBitmap(picture, 0, 0, false);
}

void VaskThumbNailWindow::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void VaskThumbNailWindow::OnEraseBackground(wxEraseEvent &) {}
