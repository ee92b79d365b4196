// The asset manager's store of skin images: image sets are copied onto shared
// wallpaper sheets and kept by name as ten records each, one per slot; a set
// handed back holds only those records. Images larger than a sheet get a
// bitmap of their own. Records stay valid until ClearAll.
#ifndef VASKUI_WALLPAPERBITMAPHOLDER_H
#define VASKUI_WALLPAPERBITMAPHOLDER_H

#include <string>
#include <utility>
#include <vector>

#include <wx/bitmap.h>

#include "VaskImageCache.h"
#include "VaskwxBitmapWallpaper.h"

class WallpaperBitmapHolder
{
public:
    using Record = WallpaperImageInfo<wxBitmap>;

    WallpaperBitmapHolder() = default;
    virtual ~WallpaperBitmapHolder();
    WallpaperBitmapHolder(const WallpaperBitmapHolder &) = delete;
    WallpaperBitmapHolder &operator=(const WallpaperBitmapHolder &) = delete;

    // Places one image on the newest sheet, or on a new one when it is full.
    void AddImage(const wxBitmap *image, Record &info);

    // Places the images of the set's slots in slot order and keeps their
    // records under the name, which must be new (names are case-sensitive).
    bool AddImageCache(std::string name, const VaskwxBitmapCache &cache);
    // Empties the cache and gives it the records kept under the name; false,
    // with the cache untouched, for an unknown name.
    bool GetImageCache(std::string name, VaskwxBitmapCache &cache);

    // A single image kept under a name of its own, which must be new.
    bool AddImage(std::string name, const wxBitmap &image, Record &info);
    bool GetImage(std::string name, Record &info);

    // Frees every sheet and bitmap and forgets every name: the records handed
    // out point to freed bitmaps, so their caches must go too.
    void ClearAll();

private:
    std::vector<VaskwxBitmapWallpaper *> wallpapers; // owned; the last one takes new images
    std::vector<wxBitmap *> largeBitmaps;            // owned
    std::vector<std::pair<std::string, Record>> namedImages;
    std::vector<std::pair<std::string, std::vector<Record>>> namedCaches;
};

#endif
