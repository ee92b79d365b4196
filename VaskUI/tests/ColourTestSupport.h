// Helpers of the colour picker tests: typing into an edit field through its
// own handlers, and counting pure red pixels (the marks of the hue/value
// field).
#ifndef VASKUI_COLOUR_TEST_SUPPORT_H
#define VASKUI_COLOUR_TEST_SUPPORT_H

#include "ControlTestSupport.h"

#include <string>

#include "ColourPickerAux.h"

// A key-down, the character event a GUI library makes of a key-down no
// handler took, and the key-up.
inline void TypeKey(wxWindow *w, int keyCode, int charCode, bool ctrl = false)
{
    auto make = [&](wxEventType type, int code) {
        wxKeyEvent e(type);
        e.SetEventObject(w);
        e.m_keyCode = code;
        e.m_uniChar = code;
        e.m_controlDown = ctrl;
        return e;
    };
    wxKeyEvent down = make(wxEVT_KEY_DOWN, keyCode);
    const bool taken = w->ProcessWindowEvent(down);
    if (!taken && charCode != 0)
    {
        wxKeyEvent ch = make(wxEVT_CHAR, charCode);
        w->ProcessWindowEvent(ch);
    }
    wxKeyEvent up = make(wxEVT_KEY_UP, keyCode);
    w->ProcessWindowEvent(up);
}

inline void SendFocus(wxWindow *w, bool gained)
{
    wxFocusEvent e(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, w->GetId());
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}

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
