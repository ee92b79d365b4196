#define VASK_SOURCE "src/VaskImageCache"
#include "VaskImageCache.h"

#include <wx/dcmemory.h>

#include "VaskAssert.h"

// A null image is a caller's error: there is no size to answer.

int VaskBitmapACache::GetImageWidth(const BitmapA *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->width;
}

int VaskBitmapACache::GetImageHeight(const BitmapA *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->height;
}

int VaskBitmapCache::GetImageWidth(const Bitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->width;
}

int VaskBitmapCache::GetImageHeight(const Bitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->height;
}

int VaskwxImageCache::GetImageWidth(const wxImage *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetWidth() : -1;
}

int VaskwxImageCache::GetImageHeight(const wxImage *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetHeight() : -1;
}

int VaskwxBitmapCache::GetImageWidth(const wxBitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetWidth() : -1;
}

int VaskwxBitmapCache::GetImageHeight(const wxBitmap *image) const
{
    if (image == nullptr)
        VaskAssert(0);
    return image->IsOk() ? image->GetHeight() : -1;
}

wxBitmap *VaskwxBitmapCache::MakeImageFromWallpaper(WallpaperImageInfo<wxBitmap> info) const
{
    wxBitmap *image = new wxBitmap(info.width, info.height, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC source;
    source.SelectObjectAsSource(*info.wallpaper);
    wxMemoryDC target(*image);
    target.Blit(0, 0, info.width, info.height, &source, info.x, info.y, wxCOPY, false);
    // GTK may keep the drawing in the DC until it lets go of the bitmap.
    target.SelectObject(wxNullBitmap);
    source.SelectObject(wxNullBitmap);
    return image;
}
