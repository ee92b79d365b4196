// One wallpaper sheet: a 1000 x 1000 GUI bitmap at the screen's depth that
// takes skin images in rows, left to right, each row below the tallest image
// so far. Only the current row grows; space it leaves behind is never reused.
#ifndef VASKUI_VASKWXBITMAPWALLPAPER_H
#define VASKUI_VASKWXBITMAPWALLPAPER_H

#include <memory>
#include <vector>

#include <wx/bitmap.h>

#include "VaskImageCache.h"

class VaskwxBitmapWallpaper
{
public:
    static constexpr int kSide = 1000;

    VaskwxBitmapWallpaper();
    virtual ~VaskwxBitmapWallpaper();
    VaskwxBitmapWallpaper(const VaskwxBitmapWallpaper &) = delete;
    VaskwxBitmapWallpaper &operator=(const VaskwxBitmapWallpaper &) = delete;

    // Copies the image onto the sheet (pixels as they are, no mask) and gives
    // its record. False, with the sheet unchanged, when it does not fit.
    bool AddImage(const wxBitmap *image, WallpaperImageInfo<wxBitmap> &info);
    int NumImages() const { return static_cast<int>(placements.size()); }

private:
    std::unique_ptr<wxBitmap> sheet;
    std::vector<WallpaperImageInfo<wxBitmap>> placements; // in placement order
    int rowBottom = -1;                                   // -1: nothing placed
};

#endif
