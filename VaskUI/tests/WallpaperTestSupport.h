// Patterned bitmaps and rectangle comparisons for the tests of image sets,
// wallpaper sheets and swatches (bitmaps need the wx application and display
// of ToolkitTestSupport.h).
#ifndef VASKUI_WALLPAPER_TEST_SUPPORT_H
#define VASKUI_WALLPAPER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

// A w x h image whose pixels differ from those of its neighbours and of
// patterns with another seed.
inline wxImage PatternImage(int w, int h, int seed)
{
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, (x * 7 + y * 3 + seed * 41) & 255, (x * 5 + y * 11 + seed * 13) & 255,
                         (seed * 67 + x + y * 2) & 255);
    return image;
}

inline wxBitmap PatternBitmap(int w, int h, int seed)
{
    return wxBitmap(PatternImage(w, h, seed));
}

// Whether the rectangle (x, y, image's size) of big holds exactly image's pixels;
// the first difference is reported.
inline ::testing::AssertionResult RectangleHolds(const wxImage &big, int x, int y, const wxImage &image)
{
    if (x < 0 || y < 0 || x + image.GetWidth() > big.GetWidth() || y + image.GetHeight() > big.GetHeight())
        return ::testing::AssertionFailure()
               << "rectangle outside the " << big.GetWidth() << " x " << big.GetHeight() << " image";
    for (int j = 0; j < image.GetHeight(); ++j)
        for (int i = 0; i < image.GetWidth(); ++i)
        {
            const int bx = x + i, by = y + j;
            if (big.GetRed(bx, by) != image.GetRed(i, j) || big.GetGreen(bx, by) != image.GetGreen(i, j) ||
                big.GetBlue(bx, by) != image.GetBlue(i, j))
                return ::testing::AssertionFailure()
                       << "pixel (" << i << ", " << j << ") at (" << bx << ", " << by << "): ("
                       << int(big.GetRed(bx, by)) << ", " << int(big.GetGreen(bx, by)) << ", "
                       << int(big.GetBlue(bx, by)) << ") instead of (" << int(image.GetRed(i, j)) << ", "
                       << int(image.GetGreen(i, j)) << ", " << int(image.GetBlue(i, j)) << ")";
        }
    return ::testing::AssertionSuccess();
}

#endif
