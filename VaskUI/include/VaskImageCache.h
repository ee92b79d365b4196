// The ten image slots of a skinned element, one per visual state. Each slot is
// empty, borrowed (the cache never frees the image) or owned (the cache deletes
// it when cleared or destroyed). A slot is filled once; only Clear empties it.
#ifndef VASKUI_VASKIMAGECACHE_H
#define VASKUI_VASKIMAGECACHE_H

#include <vector>

// Exported by libVaskUI (src/VaskAssert.h declares the same function).
[[noreturn]] void VaskAssertFailed(const char *source, const char *operation, const char *condition);

#define VASK_IMAGECACHE_ASSERT(condition) \
    ((condition) ? (void)0 : VaskAssertFailed("include/VaskImageCache", __PRETTY_FUNCTION__, #condition))

// Slot indexes; the comments give the words of the image-state scripts. Any
// int converts, so an index out of range is caught, not undefined.
enum VASKIMAGETYPE : int
{
    VIT_IMAGE = 0,            // "image": an element without states
    VIT_UNUSED = 1,           // no writer or reader uses it
    VIT_OFF = 2,              // "off"
    VIT_ON = 3,               // "on"
    VIT_ON_MOUSE_OVER = 4,    // "on_mouse_over"
    VIT_OFF_MOUSE_OVER = 5,   // "off_mouse_over"
    VIT_DISABLED_ON = 6,      // "disabled_on"
    VIT_DISABLED_OFF = 7,     // "disabled_off"
    VIT_ON_DOWN = 8,          // "on_down"
    VIT_OFF_DOWN = 9,         // "off_down"
    VIT_COUNT = 10
};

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
        bool bOwn = false;         // the cache deletes pVal
        const T *pVal = nullptr;   // null: empty slot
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

#endif
