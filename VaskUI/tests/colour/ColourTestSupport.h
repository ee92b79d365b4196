// Helpers of the colour picker tests: typing into an edit field through its
// own handlers, and counting pure red pixels (the marks of the hue/value
// field).
#ifndef VASKUI_COLOUR_TEST_SUPPORT_H
#define VASKUI_COLOUR_TEST_SUPPORT_H

#include "ControlTestSupport.h"

#include <string>

#include "ColourPickerAux.h"

// Focus, select all, type the text, leave.
inline void TypeInto(wxWindow *w, const std::string &text)
{
    SendFocus(w, true);
    TypeKey(w, 'A', 1, true);
    for (char c : text)
        TypeKey(w, c, c);
    SendFocus(w, false);
}

inline int CountPixels(const wxBitmap &bitmap, const wxColour &colour)
{
    const wxImage image = bitmap.ConvertToImage();
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                 image.GetBlue(x, y) == colour.Blue();
    return n;
}

inline bool IsRgb(const wxColour &c, int r, int g, int b)
{
    return c.Red() == r && c.Green() == g && c.Blue() == b;
}

inline bool SameRgbAt(const wxBitmap &a, const wxBitmap &b, int x, int y)
{
    const wxColour ca = PixelAt(a, x, y), cb = PixelAt(b, x, y);
    return ca.Red() == cb.Red() && ca.Green() == cb.Green() && ca.Blue() == cb.Blue();
}

// The byte of a colour component: saturated, NaN 0.
inline int ByteOf(double c)
{
    if (!(c > 0.0))
        return 0;
    if (c >= 1.0)
        return 255;
    return static_cast<int>(c * 255.0);
}

#endif
