// The wallpaper holder: next-fit over sheets, separate bitmaps for large
// images, image sets and single images by name, and ClearAll, also through
// the asset manager (Xvfb; pixels read back from the sheets).
#include "ToolkitTestSupport.h"
#include "WallpaperTestSupport.h"

#include <set>
#include <string>
#include <vector>

#include "AssetManager.h"
#include "WallpaperBitmapHolder.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Record = WallpaperImageInfo<wxBitmap>;

// Keeps the source pixels beside the record, so that the sheet can be checked after the source
// bitmap is gone.
struct Placed
{
    wxImage pixels;
    Record info;
};

// Places a patterned image through the holder.
Placed Place(WallpaperBitmapHolder &holder, int w, int h, int seed)
{
    Placed placed{PatternImage(w, h, seed), Record()};
    // This bitmap dies when the function returns. The record must therefore point to a copy kept
    // by the holder, and it is valid only as long as the holder keeps that copy.
    const wxBitmap image(placed.pixels);
    holder.AddImage(&image, placed.info);
    return placed;
}

::testing::AssertionResult ReadsBack(const Placed &placed)
{
    if (placed.info.wallpaper == nullptr)
        return ::testing::AssertionFailure() << "no wallpaper";
    // The size is compared first, because the pixel check takes its extent from the source image
    // and would not notice a wrong size in the record.
    if (placed.info.width != placed.pixels.GetWidth() || placed.info.height != placed.pixels.GetHeight())
        return ::testing::AssertionFailure() << "record of " << placed.info.width << " x " << placed.info.height;
    return RectangleHolds(placed.info.wallpaper->ConvertToImage(), placed.info.x, placed.info.y, placed.pixels);
}

// Checks position and content together; a right position alone would not show that the image was
// drawn.
void ExpectAt(const Placed &placed, int x, int y)
{
    EXPECT_EQ(placed.info.x, x);
    EXPECT_EQ(placed.info.y, y);
    EXPECT_TRUE(ReadsBack(placed));
}

// An image set with a patterned image of its own in each listed slot.
struct Set
{
    VaskwxBitmapCache cache;
    // Indexed by slot like the cache, with an invalid image where the set has none.
    std::vector<wxImage> pixels = std::vector<wxImage>(VIT_COUNT);

    Set(const std::vector<int> &slots, int seed)
    {
        for (int slot : slots)
        {
            // Size and pattern depend on the slot, so mixed-up slots are noticed: slot 3 is 23 x
            // 16 and slot 9 is 29 x 28.
            pixels[slot] = PatternImage(20 + slot, 10 + 2 * slot, seed + slot);
            // The cache owns this bitmap and frees it on Clear or at its end; the pixels stay here
            // for later comparison.
            cache.AssignImageOwn(static_cast<VASKIMAGETYPE>(slot), new wxBitmap(pixels[slot]));
        }
    }
};

// The fourth image would fit on the first sheet at 500, 900, ending at 600 x 940. It goes to the
// second sheet at x = 100 because the holder offers an image only to its newest sheet.
TEST(WallpaperBitmapHolder, ASheetThatRefusesIsClosedEvenWhenEarlierOnesHaveRoom)
{
    WallpaperBitmapHolder holder;
    const Placed first = Place(holder, 1000, 900, 1);
    const Placed second = Place(holder, 500, 50, 2);
    const Placed third = Place(holder, 100, 150, 3); // would reach y = 1050
    const Placed fourth = Place(holder, 100, 40, 4); // would fit right of the second
    ExpectAt(first, 0, 0);
    ExpectAt(second, 0, 900);
    EXPECT_EQ(second.info.wallpaper, first.info.wallpaper);
    ExpectAt(third, 0, 0);
    EXPECT_NE(third.info.wallpaper, first.info.wallpaper);
    ExpectAt(fourth, 100, 0);
    EXPECT_EQ(fourth.info.wallpaper, third.info.wallpaper);
}

TEST(WallpaperBitmapHolder, AFullSizeImageFillsASheetOfItsOwn)
{
    WallpaperBitmapHolder holder;
    const Placed small = Place(holder, 10, 10, 1);
    // The 10 x 10 image already occupies the current sheet, so a full-size one needs a new sheet,
    // which it fills. The single pixel after it then opens a third.
    const Placed full = Place(holder, 1000, 1000, 2);
    const Placed next = Place(holder, 1, 1, 3);
    ExpectAt(small, 0, 0);
    ExpectAt(full, 0, 0);
    ExpectAt(next, 0, 0);
    const std::set<const wxBitmap *> sheets{small.info.wallpaper, full.info.wallpaper, next.info.wallpaper};
    EXPECT_EQ(sheets.size(), 3u);
    for (const wxBitmap *sheet : sheets)
    {
        EXPECT_EQ(sheet->GetWidth(), 1000);
        EXPECT_EQ(sheet->GetHeight(), 1000);
    }
}

TEST(WallpaperBitmapHolder, ImagesLargerThanASheetGetABitmapOfTheirOwn)
{
    WallpaperBitmapHolder holder;
    // One pixel over the limit in one direction is enough, and each direction is tried by itself.
    const Placed wide = Place(holder, 1001, 3, 1);
    const Placed high = Place(holder, 2, 1001, 2);
    for (const Placed *large : {&wide, &high})
    {
        ExpectAt(*large, 0, 0);
        // A separate bitmap has the image's own size, not the 1000 x 1000 of a sheet.
        EXPECT_EQ(large->info.wallpaper->GetWidth(), large->pixels.GetWidth());
        EXPECT_EQ(large->info.wallpaper->GetHeight(), large->pixels.GetHeight());
    }
    EXPECT_NE(wide.info.wallpaper, high.info.wallpaper);
    // The first sheet comes with the first image that fits one.
    const Placed small = Place(holder, 5, 5, 3);
    ExpectAt(small, 0, 0);
    EXPECT_EQ(small.info.wallpaper->GetWidth(), 1000);
    // Large images leave the sheet's row alone.
    Place(holder, 1500, 2, 4);
    // The x of 5 follows directly from the 5 pixel wide image before. Had the large image started
    // a new sheet, this one would be at 0.
    ExpectAt(Place(holder, 6, 6, 5), 5, 0);
}

TEST(WallpaperBitmapHolder, ASetIsStoredInSlotOrderWithNullRecordsForEmptySlots)
{
    WallpaperBitmapHolder holder;
    // Slots 1 and 4 are left out to get null records in the middle of the list as well as filled
    // ones after them.
    Set set({0, 2, 3, 5, 6, 7, 8, 9}, 10);
    ASSERT_TRUE(holder.AddImageCache("skin.sts", set.cache));
    // The set keeps its own images until the caller clears it.
    const wxBitmap *own = nullptr;
    // Storing only reads the set, so its bitmap for VIT_OFF is still available.
    EXPECT_TRUE(set.cache.GetImage(VIT_OFF, own));

    VaskwxBitmapCache records;
    ASSERT_TRUE(holder.GetImageCache("skin.sts", records));
    ASSERT_EQ(records.ImageInfoList.size(), 10u);
    // Running sum of the widths: slot 0 is at 0, slot 2 at 20, slot 3 at 42. All eight end at 200,
    // well inside one row.
    int nextX = 0;
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        const Record &r = records.ImageInfoList[i];
        // An empty slot takes no space on the sheet, so nextX stays the same.
        if (i == 1 || i == 4)
        {
            EXPECT_EQ(r.wallpaper, nullptr);
            continue;
        }
        // All fit in the first row, one after another in slot order.
        EXPECT_EQ(r.x, nextX);
        EXPECT_EQ(r.y, 0);
        nextX += r.width;
        EXPECT_TRUE(ReadsBack({set.pixels[i], r}));
        // And the set cuts the same pixels back out.
        const wxBitmap *cut = nullptr;
        // The full way round: the pixels were copied to the sheet, found through the record and
        // cut out again into a bitmap of their own.
        ASSERT_TRUE(records.GetImage(static_cast<VASKIMAGETYPE>(i), cut));
        EXPECT_TRUE(RectangleHolds(cut->ConvertToImage(), 0, 0, set.pixels[i]));
    }
    std::vector<VASKIMAGETYPE> states;
    records.GetStates(states);
    EXPECT_EQ(states.size(), 8u);
    // 20 x 10 is the image of slot 0, the first filled slot; the others are larger.
    EXPECT_EQ(records.GetWidth(), 20);
    EXPECT_EQ(records.GetHeight(), 10);
}

TEST(WallpaperBitmapHolder, SetsArePackedOneAfterAnother)
{
    WallpaperBitmapHolder holder;
    Set first({2, 3}, 20);
    Set second({9}, 30);
    // A stored set does not close its sheet: the first takes 22 + 23 = 45 pixels, and the second
    // begins at x = 45 in the same row.
    holder.AddImageCache("first", first.cache);
    holder.AddImageCache("second", second.cache);
    VaskwxBitmapCache a, b;
    ASSERT_TRUE(holder.GetImageCache("first", a));
    ASSERT_TRUE(holder.GetImageCache("second", b));
    const Record &last = a.ImageInfoList[VIT_ON];
    const Record &next = b.ImageInfoList[VIT_OFF_DOWN];
    EXPECT_EQ(next.wallpaper, last.wallpaper);
    EXPECT_EQ(next.x, last.x + last.width);
    EXPECT_EQ(next.y, last.y);
    EXPECT_TRUE(ReadsBack({second.pixels[VIT_OFF_DOWN], next}));
}

TEST(WallpaperBitmapHolder, TheManagersOrderLeavesTheSetWithRecordsOnly)
{
    WallpaperBitmapHolder holder;
    Set set({2, 3, 4}, 40);
    // The order matters. AddImageCache has to read the bitmaps before Clear deletes them, and
    // GetImageCache then puts records in their place.
    holder.AddImageCache("button.sts", set.cache);
    set.cache.Clear();
    ASSERT_TRUE(holder.GetImageCache("button.sts", set.cache));
    // Nothing is cut in advance: the set holds no bitmap of its own until GetImage asks for one.
    for (const auto &slot : set.cache.m_images)
    {
        EXPECT_EQ(slot.pVal, nullptr);
    }
    Record info;
    ASSERT_TRUE(set.cache.GetImageFromWallpaper(VIT_ON_MOUSE_OVER, info));
    EXPECT_TRUE(ReadsBack({set.pixels[VIT_ON_MOUSE_OVER], info}));
}

TEST(WallpaperBitmapHolder, GetImageCacheEmptiesTheCacheFirst)
{
    WallpaperBitmapHolder holder;
    Set stored({3}, 50);
    holder.AddImageCache("stored", stored.cache);
    // Holds images in slots 2 and 7, neither of which the stored set has, so leftovers would be
    // visible.
    Set target({2, 7}, 60);
    ASSERT_TRUE(holder.GetImageCache("stored", target.cache));
    EXPECT_EQ(target.cache.m_images[VIT_OFF].pVal, nullptr);
    EXPECT_EQ(target.cache.m_images[VIT_DISABLED_OFF].pVal, nullptr);
    std::vector<VASKIMAGETYPE> states;
    target.cache.GetStates(states);
    // Without the emptying, the states would be 2, 3 and 7, and the old slot images would also win
    // over the records.
    EXPECT_EQ(states, std::vector<VASKIMAGETYPE>{VIT_ON});
}

TEST(WallpaperBitmapHolder, AnUnknownSetLeavesTheCacheAsItWas)
{
    WallpaperBitmapHolder holder;
    Set stored({3}, 70);
    holder.AddImageCache("Skin.sts", stored.cache);
    Set target({2}, 80);
    // Remembered to prove that the very same bitmap is still there, and not an equal one.
    const wxBitmap *before = target.cache.m_images[VIT_OFF].pVal;
    // Names are compared exactly.
    EXPECT_FALSE(holder.GetImageCache("skin.sts", target.cache));
    EXPECT_FALSE(holder.GetImageCache("never stored", target.cache));
    // A failed lookup must not empty the cache first, or the caller would lose its images without
    // getting any records.
    EXPECT_EQ(target.cache.m_images[VIT_OFF].pVal, before);
    EXPECT_TRUE(target.cache.m_images[VIT_OFF].bOwn);
    EXPECT_TRUE(target.cache.ImageInfoList.empty());
    // The other spelling is a name of its own.
    EXPECT_TRUE(holder.AddImageCache("skin.sts", target.cache));
}

TEST(WallpaperBitmapHolder, NamedSingleImages)
{
    WallpaperBitmapHolder holder;
    const wxImage pixels = PatternImage(30, 12, 90);
    Record placed;
    // The bitmap is a temporary that ends with this statement, so the record can only refer to
    // pixels the holder has copied.
    ASSERT_TRUE(holder.AddImage("logo", wxBitmap(pixels), placed));
    EXPECT_TRUE(ReadsBack({pixels, placed}));
    Record found;
    ASSERT_TRUE(holder.GetImage("logo", found));
    EXPECT_EQ(found.x, placed.x);
    EXPECT_EQ(found.y, placed.y);
    EXPECT_EQ(found.width, 30);
    EXPECT_EQ(found.height, 12);
    EXPECT_EQ(found.wallpaper, placed.wallpaper);

    Record untouched;
    // An arbitrary mark: a failed lookup, here by a different capital letter, has to leave the
    // caller's record alone.
    untouched.x = 77;
    EXPECT_FALSE(holder.GetImage("Logo", untouched));
    EXPECT_EQ(untouched.x, 77);
    // Image and set names are separate lists.
    VaskwxBitmapCache cache;
    EXPECT_FALSE(holder.GetImageCache("logo", cache));
}

TEST(WallpaperBitmapHolder, ClearAllForgetsEveryName)
{
    WallpaperBitmapHolder holder;
    Set set({2}, 100);
    holder.AddImageCache("set", set.cache);
    Record info;
    holder.AddImage("image", wxBitmap(PatternImage(4, 4, 101)), info);
    // Wider than a sheet, so ClearAll also has a separate bitmap to release besides a set and a
    // named image.
    Place(holder, 1200, 2, 102);
    // Every record obtained before this call points to a released bitmap and must not be drawn
    // from any more.
    holder.ClearAll();
    VaskwxBitmapCache cache;
    EXPECT_FALSE(holder.GetImageCache("set", cache));
    EXPECT_FALSE(holder.GetImage("image", info));
    // A new sheet starts from its corner; the names may be used again.
    ExpectAt(Place(holder, 8, 8, 103), 0, 0);
    // The set still owns its bitmaps, as storing left them in place, so it can be stored a second
    // time.
    EXPECT_TRUE(holder.AddImageCache("set", set.cache));
    holder.ClearAll();
    // The second call meets an empty holder and must not free anything again.
    holder.ClearAll();
}

TEST(WallpaperBitmapHolder, TheAssetManagersCachesClearTheSheets)
{
    // Both ways of emptying the manager have to reach the holder, so the same steps run once for
    // each.
    for (bool wholeClear : {false, true})
    {
        SCOPED_TRACE(wholeClear ? "Clear" : "ClearCaches");
        AssetManager manager;
        Set set({2, 3}, 110);
        ASSERT_TRUE(manager.GetWallpaperHolder().AddImageCache("skin.sts", set.cache));
        VaskwxBitmapCache cache;
        ASSERT_TRUE(manager.GetWallpaperHolder().GetImageCache("skin.sts", cache));
        cache.Clear(); // its records are about to point to freed sheets
        if (wholeClear)
            manager.Clear();
        else
            manager.ClearCaches();
        // The failed lookup shows that the name was dropped along with the sheets, so no record
        // into released bitmaps can be handed out.
        EXPECT_FALSE(manager.GetWallpaperHolder().GetImageCache("skin.sts", cache));
        // The manager's end frees what is left without a second release.
        manager.GetWallpaperHolder().AddImageCache("again.sts", set.cache);
    }
}

class WallpaperBitmapHolderDeathTest : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WallpaperBitmapHolderDeathTest, ANameIsStoredOnce)
{
    WallpaperBitmapHolder holder;
    Set set({2}, 120);
    holder.AddImageCache("skin.sts", set.cache);
    // Storing a known name stops the program; it is neither ignored nor an overwrite, so callers
    // look a name up first or clear the holder.
    EXPECT_DEATH(holder.AddImageCache("skin.sts", set.cache),
                 "src/WallpaperBitmapHolder.*WallpaperBitmapHolder::AddImageCache");
    Record info;
    const wxBitmap image(PatternImage(3, 3, 121));
    holder.AddImage("image", image, info);
    // Single images follow the same rule in their own list of names, even when the picture is
    // identical.
    EXPECT_DEATH(holder.AddImage("image", image, info), "src/WallpaperBitmapHolder.*WallpaperBitmapHolder::AddImage");
}

} // namespace
