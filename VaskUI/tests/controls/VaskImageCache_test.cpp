// The image-cache template over a counting image type and over wxBitmap.
#include "ToolkitTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "VaskImageCache.h"

// An image that counts its deletions.
struct CountedImage
{
    // The counter belongs to the test and is written by the destructor, so it has to outlive the
    // image. The tests therefore declare counters before caches, as locals are destroyed in
    // reverse order.
    CountedImage(int w, int h, int *deletions) : w(w), h(h), deletions(deletions) {}
    ~CountedImage() { ++*deletions; }
    int w, h;
    int *deletions;
};

// Supplies the two per-image size queries; the template's GetWidth, GetHeight and GetSize get
// their numbers through them.
class CountedCache : public VaskImageCache<CountedImage>
{
public:
    int GetImageWidth(const CountedImage *image) const override { return image->w; }
    int GetImageHeight(const CountedImage *image) const override { return image->h; }
};

// An image type that must be released before it is deleted, as a texture is.
struct ReleasedImage
{
    // The log is borrowed and is still written during destruction, so it has to be declared before
    // the images that use it.
    explicit ReleasedImage(std::vector<std::string> *log) : log(log) {}
    ~ReleasedImage() { log->push_back("deleted"); }
    void Release() { log->push_back("released"); }
    std::vector<std::string> *log;
};

// This specialisation has to stand before the first use that would instantiate the general deleter
// for ReleasedImage, hence its place above ReleasedCache.
template <>
struct VaskImageCacheDeleter<ReleasedImage>
{
    // Replaces the plain delete for this type. Release needs a live object, so it comes first.
    static void Delete(ReleasedImage *image)
    {
        image->Release();
        delete image;
    }
};

class ReleasedCache : public VaskImageCache<ReleasedImage>
{
public:
    int GetImageWidth(const ReleasedImage *) const override { return 1; }
    int GetImageHeight(const ReleasedImage *) const override { return 1; }
};

// Passes the size queries straight to wx without a validity check, so the tests give it only
// bitmaps that have data.
class BitmapCache : public VaskImageCache<wxBitmap>
{
public:
    int GetImageWidth(const wxBitmap *image) const override { return image->GetWidth(); }
    int GetImageHeight(const wxBitmap *image) const override { return image->GetHeight(); }
};

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Listed in ascending slot number; SlotNumbersAreFixed compares each position with its value.
const VASKIMAGETYPE kAllSlots[] = {VIT_IMAGE,         VIT_UNUSED,         VIT_OFF,         VIT_ON,
                                   VIT_ON_MOUSE_OVER, VIT_OFF_MOUSE_OVER, VIT_DISABLED_ON, VIT_DISABLED_OFF,
                                   VIT_ON_DOWN,       VIT_OFF_DOWN};

// The values double as indexes into m_images, so renumbering one would move its image to another
// slot.
TEST(VaskImageCache, SlotNumbersAreFixed)
{
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(kAllSlots[i], i);
    }
    EXPECT_EQ(VIT_COUNT, 10);
}

TEST(VaskImageCache, ANewCacheIsEmpty)
{
    CountedCache cache;
    EXPECT_EQ(cache.m_images.size(), 10u);
    EXPECT_EQ(cache.GetWidth(), -1);
    EXPECT_EQ(cache.GetHeight(), -1);
    // Starting from 0 shows that a failing GetSize still writes -1 to both outputs.
    int w = 0, h = 0;
    EXPECT_FALSE(cache.GetSize(w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    // The entry already in the list has to survive: GetStates returns true and adds nothing when
    // no slot is filled.
    std::vector<VASKIMAGETYPE> states{VIT_ON_DOWN};
    EXPECT_TRUE(cache.GetStates(states));
    EXPECT_EQ(states, std::vector<VASKIMAGETYPE>{VIT_ON_DOWN});
    for (VASKIMAGETYPE slot : kAllSlots)
    {
        // Any non-null address will do, as it is never dereferenced. It shows that a miss
        // overwrites the caller's pointer with null.
        const CountedImage *image = reinterpret_cast<const CountedImage *>(&cache);
        EXPECT_FALSE(cache.GetImage(slot, image));
        EXPECT_EQ(image, nullptr);
        EXPECT_FALSE(cache.m_images[slot].bOwn);
    }
}

TEST(VaskImageCache, OnlyAnOnImage)
{
    int deletions = 0;
    CountedImage on(20, 12, &deletions);
    CountedCache cache;
    // AssignImage only borrows, which is what allows an image on the stack here.
    EXPECT_TRUE(cache.AssignImage(VIT_ON, &on));
    EXPECT_EQ(cache.GetWidth(), 20);
    EXPECT_EQ(cache.GetHeight(), 12);
    int w = 0, h = 0;
    EXPECT_TRUE(cache.GetSize(w, h));
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 12);
    std::vector<VASKIMAGETYPE> states;
    cache.GetStates(states);
    EXPECT_EQ(states, std::vector<VASKIMAGETYPE>{VIT_ON});
}

// Slots are filled from high to low, so the order of assignment cannot be mistaken for the rule:
// slots 9 and 6 give 7 x 8 from slot 6, then slot 2 takes over with 20 x 12. GetStates lists them
// in ascending slot order too.
TEST(VaskImageCache, TheLowestOccupiedSlotGivesTheSize)
{
    int deletions = 0;
    CountedCache cache;
    cache.AssignImageOwn(VIT_OFF_DOWN, new CountedImage(5, 6, &deletions));
    cache.AssignImageOwn(VIT_DISABLED_ON, new CountedImage(7, 8, &deletions));
    EXPECT_EQ(cache.GetWidth(), 7);
    EXPECT_EQ(cache.GetHeight(), 8);
    cache.AssignImageOwn(VIT_OFF, new CountedImage(20, 12, &deletions));
    EXPECT_EQ(cache.GetWidth(), 20);
    EXPECT_EQ(cache.GetHeight(), 12);
    std::vector<VASKIMAGETYPE> states;
    cache.GetStates(states);
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_OFF, VIT_DISABLED_ON, VIT_OFF_DOWN}));
}

// A derived cache may answer sizes of its own; GetSize asks through the virtual operations.
class FixedWidthCache : public CountedCache
{
public:
    // Only the width is overridden, so the height still comes from the empty slots.
    int GetWidth() const override { return 99; }
};

TEST(VaskImageCache, GetSizeUsesTheVirtualWidthAndHeight)
{
    FixedWidthCache cache;
    int w = 0, h = 0;
    // One missing dimension is enough for false, yet both outputs are written.
    EXPECT_FALSE(cache.GetSize(w, h)); // the height is still -1
    EXPECT_EQ(w, 99);
    EXPECT_EQ(h, -1);
}

TEST(VaskImageCache, GetImageOfAnEmptySlotBesideFullOnes)
{
    int deletions = 0;
    CountedImage borrowed(1, 1, &deletions);
    CountedCache cache;
    cache.AssignImage(VIT_OFF, &borrowed);
    // The raw pointer is kept only for the comparison below; the cache deletes the image.
    auto *owned = new CountedImage(2, 2, &deletions);
    cache.AssignImageOwn(VIT_OFF_DOWN, owned);

    const CountedImage *image = &borrowed;
    EXPECT_FALSE(cache.GetImage(VIT_ON, image));
    EXPECT_EQ(image, nullptr);
    // Borrowed and owned images are answered alike.
    EXPECT_TRUE(cache.GetImage(VIT_OFF, image));
    EXPECT_EQ(image, &borrowed);
    EXPECT_TRUE(cache.GetImage(VIT_OFF_DOWN, image));
    EXPECT_EQ(image, owned);
    EXPECT_FALSE(cache.m_images[VIT_OFF].bOwn);
    EXPECT_TRUE(cache.m_images[VIT_OFF_DOWN].bOwn);
}

// The inner block makes the cache's destructor run before the last counts are read, so a second
// deletion there would show up.
TEST(VaskImageCache, ClearDeletesOwnedImagesOnceAndFreesTheSlots)
{
    int ownedDeletions = 0, borrowedDeletions = 0;
    CountedImage borrowed(3, 4, &borrowedDeletions);
    {
        CountedCache cache;
        cache.AssignImage(VIT_ON, &borrowed);
        cache.AssignImageOwn(VIT_OFF, new CountedImage(3, 4, &ownedDeletions));
        cache.AssignImageOwn(VIT_OFF_MOUSE_OVER, new CountedImage(3, 4, &ownedDeletions));
        EXPECT_TRUE(cache.Clear());
        EXPECT_EQ(ownedDeletions, 2);
        EXPECT_EQ(borrowedDeletions, 0);
        EXPECT_EQ(borrowed.w, 3); // still valid
        EXPECT_EQ(cache.GetWidth(), -1);
        for (VASKIMAGETYPE slot : kAllSlots)
        {
            // Both fields have to be reset, because a later assignment asserts on each of them.
            EXPECT_FALSE(cache.m_images[slot].bOwn);
            EXPECT_EQ(cache.m_images[slot].pVal, nullptr);
        }
        // Clearing again deletes nothing more.
        cache.Clear();
        EXPECT_EQ(ownedDeletions, 2);

        // The slots take images again: the borrowed one as owned, a new one as borrowed.
        CountedImage second(8, 9, &borrowedDeletions);
        EXPECT_TRUE(cache.AssignImage(VIT_OFF, &second));
        EXPECT_TRUE(cache.AssignImageOwn(VIT_ON, new CountedImage(8, 9, &ownedDeletions)));
        EXPECT_EQ(cache.GetWidth(), 8);
        // This Clear also drops the pointer to `second`, which is declared after the cache and so
        // is destroyed before it.
        cache.Clear();
        EXPECT_EQ(ownedDeletions, 3);
        EXPECT_EQ(borrowedDeletions, 0);
    }
    EXPECT_EQ(ownedDeletions, 3);
    EXPECT_EQ(borrowedDeletions, 1); // `second` went out of scope by itself
}

TEST(VaskImageCache, DestructionDeletesOwnedImagesOnlyAndOnce)
{
    int ownedDeletions = 0, borrowedDeletions = 0;
    CountedImage borrowed(1, 1, &borrowedDeletions);
    {
        auto cache = std::make_unique<CountedCache>();
        for (VASKIMAGETYPE slot : kAllSlots)
        {
            // Odd slots 1, 3, 5, 7 and 9 own an image each, which gives the five deletions. The
            // even slots all share one borrowed image; the cache accepts the same pointer in
            // several slots.
            if (slot % 2)
                cache->AssignImageOwn(slot, new CountedImage(1, 1, &ownedDeletions));
            else
                cache->AssignImage(slot, &borrowed);
        }
        // Destroyed through the template's pointer, as the asset manager does.
        std::unique_ptr<VaskImageCache<CountedImage>> base(cache.release());
        // Deleting through the base pointer relies on the template having a virtual destructor.
        base.reset();
    }
    EXPECT_EQ(ownedDeletions, 5);
    EXPECT_EQ(borrowedDeletions, 0);
}

// Two calls on the same list give the two states twice, so a caller wanting a fresh answer has to
// empty the list first.
TEST(VaskImageCache, GetStatesAppends)
{
    int deletions = 0;
    CountedImage image(1, 1, &deletions);
    CountedCache cache;
    cache.AssignImage(VIT_IMAGE, &image);
    cache.AssignImage(VIT_DISABLED_OFF, &image);
    std::vector<VASKIMAGETYPE> states;
    cache.GetStates(states);
    cache.GetStates(states);
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_IMAGE, VIT_DISABLED_OFF, VIT_IMAGE, VIT_DISABLED_OFF}));
}

TEST(VaskImageCache, OwnedImagesGoThroughTheDeletionTrait)
{
    std::vector<std::string> log;
    ReleasedImage borrowed(&log);
    {
        ReleasedCache cache;
        cache.AssignImageOwn(VIT_ON, new ReleasedImage(&log));
        cache.AssignImage(VIT_OFF, &borrowed);
        cache.Clear();
        // One pair only: the borrowed image is neither released nor deleted by Clear.
        EXPECT_EQ(log, (std::vector<std::string>{"released", "deleted"}));
        // This image is left in its slot so that the destructor frees it, which shows that
        // destruction uses the same deleter as Clear.
        cache.AssignImageOwn(VIT_ON, new ReleasedImage(&log));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"released", "deleted", "released", "deleted"}));
}

TEST(VaskImageCache, BitmapsOwnedAndBorrowed)
{
    wxBitmap borrowed(20, 12, 24);
    BitmapCache cache;
    cache.AssignImage(VIT_ON, &borrowed);
    cache.AssignImageOwn(VIT_OFF_DOWN, new wxBitmap(20, 12, 24));
    int w = 0, h = 0;
    EXPECT_TRUE(cache.GetSize(w, h));
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 12);
    const wxBitmap *image = nullptr;
    EXPECT_TRUE(cache.GetImage(VIT_OFF_DOWN, image));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->IsOk());
    // `image` still points at the owned bitmap and dangles after this call, so only `borrowed` is
    // examined below.
    cache.Clear(); // the owned bitmap is freed here (the leak checker sees a miss)
    EXPECT_TRUE(borrowed.IsOk());
    EXPECT_EQ(borrowed.GetWidth(), 20);
    // Left for the destructor to free, in a slot that held a borrowed bitmap before Clear.
    cache.AssignImageOwn(VIT_ON, new wxBitmap(4, 4, 24));
}

// ---- fatal assertions ---------------------------------------------------------

class VaskImageCacheDeathTest : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// An occupied slot is never silently replaced, as that could leak an owned image; the caller has
// to Clear first.
TEST_F(VaskImageCacheDeathTest, ASecondAssignmentToASlotStops)
{
    int deletions = 0;
    CountedImage image(1, 1, &deletions);
    CountedCache borrowedSlot;
    borrowedSlot.AssignImage(VIT_ON, &image);
    // The statement runs in a child process, so the parent's cache is unchanged and serves the
    // next check as well.
    EXPECT_DEATH(borrowedSlot.AssignImage(VIT_ON, &image),
                 "include/VaskImageCache.*VaskImageCache<T>::AssignImage.*m_images\\[index\\]\\.pVal == nullptr");
    // The new image is created only in the child, so the parent has nothing to delete.
    EXPECT_DEATH(borrowedSlot.AssignImageOwn(VIT_ON, new CountedImage(1, 1, &deletions)),
                 "include/VaskImageCache.*VaskImageCache<T>::AssignImageOwn.*m_images\\[index\\]\\.pVal == nullptr");

    CountedCache ownedSlot;
    ownedSlot.AssignImageOwn(VIT_OFF, new CountedImage(1, 1, &deletions));
    // An owned slot fails both conditions, with a non-null pVal and bOwn set. The expected text
    // names bOwn, so that condition has to be tested first.
    EXPECT_DEATH(ownedSlot.AssignImage(VIT_OFF, &image),
                 "include/VaskImageCache.*VaskImageCache<T>::AssignImage.*m_images\\[index\\]\\.bOwn == false");
    EXPECT_DEATH(ownedSlot.AssignImageOwn(VIT_OFF, new CountedImage(1, 1, &deletions)),
                 "include/VaskImageCache.*AssignImageOwn.*m_images\\[index\\]\\.bOwn == false");
}

TEST_F(VaskImageCacheDeathTest, AnIndexOutsideTheTenSlotsStops)
{
    int deletions = 0;
    CountedImage image(1, 1, &deletions);
    CountedCache cache;
    // Used as part of a regular expression. It holds no special characters, unlike the m_images
    // patterns above, whose brackets and dots need escaping.
    const char *kRange = "index >= 0 && index < VIT_COUNT";
    // 10 equals VIT_COUNT and is the first index past the end, -1 is just below the range, and
    // 1000 is far outside.
    for (int bad : {10, -1, 1000})
    {
        SCOPED_TRACE(bad);
        const auto index = static_cast<VASKIMAGETYPE>(bad);
        const CountedImage *out = nullptr;
        EXPECT_DEATH(cache.AssignImage(index, &image), std::string("include/VaskImageCache.*AssignImage.*") + kRange);
        // A stack image can be passed as owned here because the range check stops the child before
        // the slot takes it.
        EXPECT_DEATH(cache.AssignImageOwn(index, &image),
                     std::string("include/VaskImageCache.*AssignImageOwn.*") + kRange);
        EXPECT_DEATH(cache.GetImage(index, out), std::string("include/VaskImageCache.*GetImage.*") + kRange);
    }
}

} // namespace
