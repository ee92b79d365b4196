// The ten image slots of a skinned element, one per visual state. Each slot is
// empty, borrowed (the cache never frees the image) or owned (the cache deletes
// it when cleared or destroyed). A slot is filled once; only Clear empties it.
// Further down: the variant whose images may live on shared sheets, and the
// caches of the toolkit's image kinds (engine bitmaps, GUI images and bitmaps).
// The cache of OpenGL textures is in VaskGLTextureCache.h.
#ifndef VASKUI_VASKIMAGECACHE_H
#define VASKUI_VASKIMAGECACHE_H

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "Bitmap.h"

// Exported by libVaskUI (src/VaskAssert.h declares the same function).
[[noreturn]] void VaskAssertFailed(const char *source, const char *operation, const char *condition);

#define VASK_IMAGECACHE_ASSERT(condition)                                                                              \
    ((condition) ? (void)0 : VaskAssertFailed("include/VaskImageCache", __PRETTY_FUNCTION__, #condition))

// Slot indexes; the comments give the words of the image-state scripts. Any
// int converts, so an index out of range is caught, not undefined.
enum VASKIMAGETYPE : int
{
    VIT_IMAGE = 0,          // "image": an element without states
    VIT_UNUSED = 1,         // no writer or reader uses it
    VIT_OFF = 2,            // "off"
    VIT_ON = 3,             // "on"
    VIT_ON_MOUSE_OVER = 4,  // "on_mouse_over"
    VIT_OFF_MOUSE_OVER = 5, // "off_mouse_over"
    VIT_DISABLED_ON = 6,    // "disabled_on"
    VIT_DISABLED_OFF = 7,   // "disabled_off"
    VIT_ON_DOWN = 8,        // "on_down"
    VIT_OFF_DOWN = 9,       // "off_down"
    VIT_COUNT = 10
};

// The look a control shows when its skin has no image for `type`: down falls
// back to the mouse-over look, mouse-over and disabled to plain on or off;
// on, off and anything else have none left (VIT_IMAGE).
inline VASKIMAGETYPE FallbackLook(VASKIMAGETYPE type)
{
    switch (type)
    {
    case VIT_ON_DOWN:
        return VIT_ON_MOUSE_OVER;
    case VIT_OFF_DOWN:
        return VIT_OFF_MOUSE_OVER;
    case VIT_ON_MOUSE_OVER:
    case VIT_DISABLED_ON:
        return VIT_ON;
    case VIT_OFF_MOUSE_OVER:
    case VIT_DISABLED_OFF:
        return VIT_OFF;
    default:
        return VIT_IMAGE;
    }
}

// How an owned image is freed. Image types that hold more than memory
// specialise it (an OpenGL texture releases its texture first).
template <class T>
struct VaskImageCacheDeleter
{
    static void Delete(T *image) { delete image; }
};

template <class T>
class VaskImageCache
{
public:
    struct ITEMDATA
    {
        bool bOwn = false;       // the cache deletes pVal
        const T *pVal = nullptr; // null: empty slot
    };

    VaskImageCache() : m_images(VIT_COUNT) {}
    VaskImageCache(const VaskImageCache &) = delete;
    VaskImageCache &operator=(const VaskImageCache &) = delete;

    // Derived caches are already gone here: only this class's Clear can run.
    virtual ~VaskImageCache() { VaskImageCache::Clear(); }

    // Appends the occupied slots in ascending order; states is not emptied first.
    virtual bool GetStates(std::vector<VASKIMAGETYPE> &states) const
    {
        for (int i = 0; i < VIT_COUNT; ++i)
            if (m_images[i].pVal != nullptr)
                states.push_back(static_cast<VASKIMAGETYPE>(i));
        return true;
    }

    virtual bool GetImage(VASKIMAGETYPE index, const T *&image) const
    {
        VASK_IMAGECACHE_ASSERT(index >= 0 && index < VIT_COUNT);
        image = m_images[index].pVal;
        return image != nullptr;
    }

    // The element's size is that of its first image; nothing checks that the
    // other states agree. -1 when the cache is empty.
    virtual int GetHeight() const
    {
        const T *first = FirstImage();
        return first ? GetImageHeight(first) : -1;
    }

    virtual int GetWidth() const
    {
        const T *first = FirstImage();
        return first ? GetImageWidth(first) : -1;
    }

    virtual bool GetSize(int &w, int &h) const
    {
        w = GetWidth();
        h = GetHeight();
        return w != -1 && h != -1;
    }

    virtual int GetImageWidth(const T *image) const = 0;
    virtual int GetImageHeight(const T *image) const = 0;

    virtual bool AssignImage(VASKIMAGETYPE index, const T *image)
    {
        VASK_IMAGECACHE_ASSERT(index >= 0 && index < VIT_COUNT);
        VASK_IMAGECACHE_ASSERT(m_images[index].bOwn == false);
        VASK_IMAGECACHE_ASSERT(m_images[index].pVal == nullptr);
        m_images[index].bOwn = false;
        m_images[index].pVal = image;
        return true;
    }

    virtual bool AssignImageOwn(VASKIMAGETYPE index, T *image)
    {
        VASK_IMAGECACHE_ASSERT(index >= 0 && index < VIT_COUNT);
        VASK_IMAGECACHE_ASSERT(m_images[index].bOwn == false);
        VASK_IMAGECACHE_ASSERT(m_images[index].pVal == nullptr);
        m_images[index].bOwn = true;
        m_images[index].pVal = image;
        return true;
    }

    // Deletes the owned images; borrowed ones are left to their owners.
    virtual bool Clear()
    {
        for (ITEMDATA &slot : m_images)
        {
            if (slot.bOwn && slot.pVal != nullptr)
                // Owned images came in as T * (AssignImageOwn).
                VaskImageCacheDeleter<T>::Delete(const_cast<T *>(slot.pVal));
            slot.bOwn = false;
            slot.pVal = nullptr;
        }
        return true;
    }

    // Always VIT_COUNT slots; the asset manager reads them directly.
    std::vector<ITEMDATA> m_images;

private:
    const T *FirstImage() const
    {
        for (const ITEMDATA &slot : m_images)
            if (slot.pVal != nullptr)
                return slot.pVal;
        return nullptr;
    }
};

// Where one image lies: a rectangle of a bitmap that may hold many images (a
// wallpaper sheet). A null wallpaper means no image; the rest is then meaningless.
template <class T>
struct WallpaperImageInfo
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const T *wallpaper = nullptr; // not owned
};

// An image cache whose images may also live on shared sheets: besides the ten
// slots it keeps either no records or one record per slot. A slot's image wins
// over its record; a record's image is cut into the slot on first use.
template <class T>
class VaskWallpaperImageCache : public VaskImageCache<T>
{
public:
    using ITEMDATA = typename VaskImageCache<T>::ITEMDATA;

    VaskWallpaperImageCache() = default;

    ~VaskWallpaperImageCache() override { VaskWallpaperImageCache::Clear(); }

    bool GetStates(std::vector<VASKIMAGETYPE> &states) const override
    {
        VaskImageCache<T>::GetStates(states);
        if (!ImageInfoList.empty())
        {
            for (int i = 0; i < VIT_COUNT; ++i)
                if (ImageInfoList[i].wallpaper != nullptr)
                    states.push_back(static_cast<VASKIMAGETYPE>(i));
            std::sort(states.begin(), states.end());
            states.erase(std::unique(states.begin(), states.end()), states.end());
        }
        return true;
    }

    // Fills the slot from its record on first use; the cut image stays in the
    // slot until the cache is cleared.
    bool GetImage(VASKIMAGETYPE index, const T *&image) const override
    {
        VASK_IMAGECACHE_ASSERT(index >= 0 && index < VIT_COUNT);
        image = this->m_images[index].pVal;
        if (image != nullptr)
            return true;
        WallpaperImageInfo<T> info;
        if (ImageInfoList.empty() || !GetImageFromWallpaper(index, info))
            return false;
        T *made = MakeImageFromWallpaper(info);
        // Caches are never made const objects: the asset manager creates them
        // and hands out const pointers, so filling the slot here is sound.
        const bool stored = const_cast<VaskWallpaperImageCache *>(this)->AssignImageOwn(index, made);
        VASK_IMAGECACHE_ASSERT(stored);
        image = made;
        return true;
    }

    int GetHeight() const override
    {
        const T *first = FirstSlotImage();
        if (first != nullptr)
        {
            const int height = this->GetImageHeight(first);
            if (height != -1)
                return height;
        }
        WallpaperImageInfo<T> info;
        if (FirstRecord(info))
            return info.height;
        // A skin without any image.
        VaskAssertFailed("include/VaskImageCache", __PRETTY_FUNCTION__, "0");
    }

    int GetWidth() const override
    {
        const T *first = FirstSlotImage();
        if (first != nullptr)
        {
            const int width = this->GetImageWidth(first);
            if (width != -1)
                return width;
        }
        WallpaperImageInfo<T> info;
        if (FirstRecord(info))
            return info.width;
        VaskAssertFailed("include/VaskImageCache", __PRETTY_FUNCTION__, "0");
    }

    // Forgets the records, then empties the slots, deleting the owned images.
    bool Clear() override
    {
        ImageInfoList.clear();
        return VaskImageCache<T>::Clear();
    }

    // Where the image of the slot lies: the slot's own image as a whole, else
    // its record. False, with a null wallpaper, when there is neither.
    virtual bool GetImageFromWallpaper(VASKIMAGETYPE index, WallpaperImageInfo<T> &info) const
    {
        VASK_IMAGECACHE_ASSERT(index >= 0 && index < VIT_COUNT);
        const T *own = this->m_images[index].pVal;
        if (own != nullptr)
        {
            info.x = 0;
            info.y = 0;
            info.width = this->GetImageWidth(own);
            info.height = this->GetImageHeight(own);
            info.wallpaper = own;
            return true;
        }
        if (!ImageInfoList.empty() && ImageInfoList[index].wallpaper != nullptr)
        {
            info = ImageInfoList[index];
            return true;
        }
        info.wallpaper = nullptr;
        return false;
    }

    // A new image, owned by the caller, holding the record's rectangle of its wallpaper.
    virtual T *MakeImageFromWallpaper(WallpaperImageInfo<T> info) const = 0;

    // The records of all ten slots, given once to an emptied cache.
    void SetWallpaperInfo(const std::vector<WallpaperImageInfo<T>> &list)
    {
        VASK_IMAGECACHE_ASSERT(ImageInfoList.size() == 0);
        // Records are read by slot index: a partial list would be read past its end.
        VASK_IMAGECACHE_ASSERT(list.empty() || list.size() == VIT_COUNT);
        ImageInfoList = list;
    }

    // Empty, or exactly VIT_COUNT records indexed by slot.
    std::vector<WallpaperImageInfo<T>> ImageInfoList;

private:
    const T *FirstSlotImage() const
    {
        for (const ITEMDATA &slot : this->m_images)
            if (slot.pVal != nullptr)
                return slot.pVal;
        return nullptr;
    }

    bool FirstRecord(WallpaperImageInfo<T> &info) const
    {
        for (size_t i = 0; i < ImageInfoList.size(); ++i)
            if (ImageInfoList[i].wallpaper != nullptr)
                return GetImageFromWallpaper(static_cast<VASKIMAGETYPE>(i), info);
        return false;
    }
};

// The typed caches: each tells its images' size. A null image stops the program.
class VaskBitmapACache : public VaskImageCache<BitmapA>
{
public:
    int GetImageWidth(const BitmapA *image) const override;
    int GetImageHeight(const BitmapA *image) const override;
};

class VaskBitmapCache : public VaskImageCache<Bitmap>
{
public:
    int GetImageWidth(const Bitmap *image) const override;
    int GetImageHeight(const Bitmap *image) const override;
};

// An image that is not IsOk() answers -1, wx's own answer, without its assertion.
class VaskwxImageCache : public VaskImageCache<wxImage>
{
public:
    int GetImageWidth(const wxImage *image) const override;
    int GetImageHeight(const wxImage *image) const override;
};

// The skin of a button, menu entry or list: GUI bitmaps, usually as records of
// the asset manager's wallpaper sheets.
class VaskwxBitmapCache : public VaskWallpaperImageCache<wxBitmap>
{
public:
    int GetImageWidth(const wxBitmap *image) const override;
    int GetImageHeight(const wxBitmap *image) const override;
    // A bitmap at the screen's depth of exactly the record's size.
    wxBitmap *MakeImageFromWallpaper(WallpaperImageInfo<wxBitmap> info) const override;
};

#endif
