// The skin record of an edit box: where the text goes inside the background
// image, in which colours and font. Filled by an edit-widget skin's "edit"
// line; both edit boxes copy it.
#ifndef VASKUI_VASKEDITINFO_H
#define VASKUI_VASKEDITINFO_H

#include <wx/colour.h>
#include <wx/font.h>

struct VaskEditInfo
{
    // The text rectangle; a box without a background image is
    // left + width by top + height pixels.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    wxColour textColour{0, 0, 0};
    wxColour selectColour{0, 0, 0}; // behind selected text
    wxColour backColour{0, 0, 0};   // fill of a box without a background image
    wxFont font;                    // the null font keeps the window's font
};

#endif
