// Stores images by packing them onto sheets and keeping the resulting records under names. Both
// named adds go through the unnamed AddImage, which picks the newest sheet, a new sheet or a
// separate bitmap. The records only point at bitmaps owned here, and lookups search the lists from
// the front.
#define VASK_SOURCE "src/WallpaperBitmapHolder"
#include "WallpaperBitmapHolder.h"

#include "VaskAssert.h"

WallpaperBitmapHolder::~WallpaperBitmapHolder()
{
    ClearAll();
}

void WallpaperBitmapHolder::AddImage(const wxBitmap *image, Record &info)
{
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    // Has to come first, since an image over the limit would fail on a new sheet too. One of 1200
    // x 40 gets its own bitmap with a record at 0, 0, while one of exactly 1000 x 1000 still goes
    // on a sheet.
    if (width > VaskwxBitmapWallpaper::kSide || height > VaskwxBitmapWallpaper::kSide)
    {
        wxBitmap *copy = new wxBitmap(*image);
        largeBitmaps.push_back(copy);
        info.x = 0;
        info.y = 0;
        info.width = width;
        info.height = height;
        info.wallpaper = copy;
        return;
    }
    if (wallpapers.empty())
        wallpapers.push_back(new VaskwxBitmapWallpaper);
    // Next fit: a full sheet is closed for good, whatever room earlier ones have.
    if (!wallpapers.back()->AddImage(image, info))
    {
        wallpapers.push_back(new VaskwxBitmapWallpaper);
        // Cannot fail: the sheet is empty and neither side exceeds kSide.
        const bool placed = wallpapers.back()->AddImage(image, info);
        VaskAssert(placed);
    }
}

bool WallpaperBitmapHolder::AddImageCache(std::string name, const VaskwxBitmapCache &cache)
{
    VaskwxBitmapCache probe;
    VaskAssert(!GetImageCache(name, probe));
    // The index is the slot number, so empty slots keep a record too, marked by a null wallpaper.
    std::vector<Record> records(VIT_COUNT);
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        const wxBitmap *image = nullptr;
        if (cache.GetImage(static_cast<VASKIMAGETYPE>(i), image))
            AddImage(image, records[i]);
        else
            records[i].wallpaper = nullptr;
    }
    namedCaches.emplace_back(std::move(name), std::move(records));
    return true;
}

bool WallpaperBitmapHolder::GetImageCache(std::string name, VaskwxBitmapCache &cache)
{
    for (const auto &entry : namedCaches)
        if (entry.first == name)
        {
            cache.Clear();
            cache.SetWallpaperInfo(entry.second);
            return true;
        }
    return false;
}

bool WallpaperBitmapHolder::AddImage(std::string name, const wxBitmap &image, Record &info)
{
    Record known;
    // Single images and sets are kept in separate lists, so one name may stand in both.
    VaskAssert(!GetImage(name, known));
    AddImage(&image, info);
    namedImages.emplace_back(std::move(name), info);
    return true;
}

bool WallpaperBitmapHolder::GetImage(std::string name, Record &info)
{
    for (const auto &entry : namedImages)
        if (entry.first == name)
        {
            info = entry.second;
            return true;
        }
    return false;
}

void WallpaperBitmapHolder::ClearAll()
{
    // The vectors hold plain pointers, so clear() alone would leak the sheets and bitmaps.
    // Afterwards the holder can be filled again: the next image that fits a sheet starts a new
    // one.
    for (VaskwxBitmapWallpaper *&sheet : wallpapers)
    {
        delete sheet;
        sheet = nullptr;
    }
    wallpapers.clear();
    for (wxBitmap *&bitmap : largeBitmaps)
    {
        delete bitmap;
        bitmap = nullptr;
    }
    largeBitmaps.clear();
    namedImages.clear();
    namedCaches.clear();
}
