// The owner-drawn parts place lines, columns and frames on exact pixels; a
// device context that draws through cairo would smooth their ends and
// corners into the neighbouring pixels.
#ifndef VASKUI_CRISPDC_H
#define VASKUI_CRISPDC_H

#include <wx/dc.h>
#include <wx/graphics.h>

inline void MakeCrisp(wxDC &dc)
{
    if (wxGraphicsContext *gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

#endif
