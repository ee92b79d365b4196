// Engine images for the tests of the widgets that compose their pictures
// from borrowed BitmapA skins: made in code from a pixel rule, so that every
// drawn place can be read back by its colour.
#ifndef VASKUI_ENGINE_IMAGE_TEST_SUPPORT_H
#define VASKUI_ENGINE_IMAGE_TEST_SUPPORT_H

#include <functional>

#include <wx/colour.h>

#include "Bitmap.h"

struct Px
{
    unsigned char r, g, b, a;
};

// A w x h RGBA image, pixel (x, y) = pixel(x, y).
inline BitmapA MakeImage(int w, int h, const std::function<Px(int, int)> &pixel)
{
    BitmapA image(w, h, 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Px p = pixel(x, y);
            unsigned char *q = image.Pixel(x, y);
            q[0] = p.r;
            q[1] = p.g;
            q[2] = p.b;
            q[3] = p.a;
        }
    return image;
}

inline void SetPixel(BitmapA &image, int x, int y, Px p)
{
    unsigned char *q = image.Pixel(x, y);
    q[0] = p.r;
    q[1] = p.g;
    q[2] = p.b;
    q[3] = p.a;
}

inline wxColour Opaque(Px p)
{
    return wxColour(p.r, p.g, p.b);
}

#endif
