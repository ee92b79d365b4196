// The owner-drawn parts place lines, columns and frames on exact pixels; a
// device context that draws through cairo would smooth their ends and
// corners into the neighbouring pixels.
#ifndef VASKUI_CRISPDC_H
#define VASKUI_CRISPDC_H

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

inline void MakeCrisp(wxDC &dc)
{
    if (wxGraphicsContext *gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

// Calls paint with a crisp memory DC over a w x h bitmap, then copies the
// whole picture to dc at (0, 0): a paint never shows half of one.
template <class Paint>
void PaintOffScreen(wxDC *dc, int w, int h, Paint paint)
{
    wxBitmap bitmap(w, h);
    wxMemoryDC memory(bitmap);
    MakeCrisp(memory);
    paint(memory);
    memory.SetPen(wxNullPen);
    memory.SetBrush(wxNullBrush);
    dc->Blit(0, 0, w, h, &memory, 0, 0, wxCOPY, false);
    memory.SelectObject(wxNullBitmap);
}

#endif
