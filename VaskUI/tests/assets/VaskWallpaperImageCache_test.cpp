// The wallpaper image cache: slots and sheet records, images cut on first
// use, over GUI bitmaps (Xvfb) and over an image type that counts deletions.
#include "ToolkitTestSupport.h"
#include "WallpaperTestSupport.h"

#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "VaskImageCache.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Record = WallpaperImageInfo<wxBitmap>;

// Only the sheet's address is stored, so the bitmap has to outlive the record and any cache the
// record is given to.
Record At(int x, int y, int w, int h, const wxBitmap *sheet)
{
    Record r;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.wallpaper = sheet;
    return r;
}

// Ten records on one sheet, each its own 10 x 8 rectangle; indexes listed in
// `empty` get a null wallpaper.
std::vector<Record> TenRecords(const wxBitmap *sheet, std::vector<int> empty = {})
{
    std::vector<Record> records;
    // Five rectangles a row, two rows: index 7 lies at x = 20, y = 8, and index 9 ends at 50 x 16,
    // which is exactly the sheet size most callers use.
    for (int i = 0; i < VIT_COUNT; ++i)
        records.push_back(At((i % 5) * 10, (i / 5) * 8, 10, 8, sheet));
    // The indexes are used unchecked and must lie below VIT_COUNT.
    for (int i : empty)
        records[i].wallpaper = nullptr;
    return records;
}

// Records for one slot only; the others hold no image.
std::vector<Record> OneRecord(int index, const Record &record)
{
    // The vector has the full ten entries even for one image, because a cache stops on a list of
    // another length. The rest rely on a default record having a null wallpaper.
    std::vector<Record> records(VIT_COUNT);
    records[index] = record;
    return records;
}

TEST(VaskWallpaperImageCache, ANewCacheHasNoImageAndNoRecord)
{
    VaskwxBitmapCache cache;
    EXPECT_TRUE(cache.ImageInfoList.empty());
    std::vector<VASKIMAGETYPE> states;
    // Having nothing to list still counts as success, so callers must look at the vector and not
    // at the return value.
    EXPECT_TRUE(cache.GetStates(states));
    EXPECT_TRUE(states.empty());
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        // The pointer starts out non-null so that the check below shows a failed call writing null
        // instead of leaving the old value.
        const wxBitmap *image = &wxNullBitmap;
        EXPECT_FALSE(cache.GetImage(static_cast<VASKIMAGETYPE>(i), image));
        EXPECT_EQ(image, nullptr);
        // Filled in for the same reason: on failure the wallpaper has to be reset, whatever the
        // record held before.
        Record info = At(1, 2, 3, 4, &wxNullBitmap);
        EXPECT_FALSE(cache.GetImageFromWallpaper(static_cast<VASKIMAGETYPE>(i), info));
        EXPECT_EQ(info.wallpaper, nullptr);
    }
}

TEST(VaskWallpaperImageCache, StatesOfRecordsSkipNullWallpapers)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 1);
    VaskwxBitmapCache cache;
    cache.SetWallpaperInfo(TenRecords(&sheet, {1, 4}));
    std::vector<VASKIMAGETYPE> states;
    EXPECT_TRUE(cache.GetStates(states));
    // Indexes 1 and 4 are missing from the expected list, which leaves eight of the ten states in
    // index order.
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_IMAGE, VIT_OFF, VIT_ON, VIT_OFF_MOUSE_OVER, VIT_DISABLED_ON,
                                                  VIT_DISABLED_OFF, VIT_ON_DOWN, VIT_OFF_DOWN}));
}

TEST(VaskWallpaperImageCache, StatesOfSlotsAndRecordsAreSortedOnceEach)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 1);
    const wxBitmap own = PatternBitmap(4, 4, 2);
    VaskwxBitmapCache cache;
    // Three sources overlap here: records give 6, 8, 9, slots give 8 and 1, and the caller's
    // vector already holds 9 and 2. The merged result is 1, 2, 6, 8, 9, with 8 and 9 listed once.
    cache.SetWallpaperInfo(TenRecords(&sheet, {0, 1, 2, 3, 4, 5, 7})); // records 6, 8, 9
    cache.AssignImage(VIT_ON_DOWN, &own);                              // slot 8 again
    cache.AssignImage(VIT_UNUSED, &own);                               // slot 1, no record
    // The list is appended to, then sorted and made unique as a whole.
    std::vector<VASKIMAGETYPE> states{VIT_OFF_DOWN, VIT_OFF};
    EXPECT_TRUE(cache.GetStates(states));
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_UNUSED, VIT_OFF, VIT_DISABLED_ON, VIT_ON_DOWN, VIT_OFF_DOWN}));
}

TEST(VaskWallpaperImageCache, GetImageCutsTheRecordOnceAndClearForgetsIt)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 3);
    // The pixels are read before any cutting, as the reference for what the cut image must
    // contain.
    const wxImage sheetPixels = sheet.ConvertToImage();
    VaskwxBitmapCache cache;
    const std::vector<Record> records = TenRecords(&sheet, {4});
    cache.SetWallpaperInfo(records);

    const wxBitmap *cut = nullptr;
    ASSERT_TRUE(cache.GetImage(VIT_OFF_DOWN, cut));
    ASSERT_NE(cut, nullptr);
    // A cut is a new bitmap of the record's size, never the sheet itself handed back.
    EXPECT_NE(cut, &sheet);
    EXPECT_EQ(cut->GetWidth(), 10);
    EXPECT_EQ(cut->GetHeight(), 8);
    EXPECT_TRUE(RectangleHolds(sheetPixels, records[VIT_OFF_DOWN].x, records[VIT_OFF_DOWN].y, cut->ConvertToImage()));
    // The slot now holds the cut image, owned, and answers for the slot.
    EXPECT_TRUE(cache.m_images[VIT_OFF_DOWN].bOwn);
    EXPECT_EQ(cache.m_images[VIT_OFF_DOWN].pVal, cut);
    Record info;
    // Before the cut this query would have given the record at 40, 8 on the sheet. Now it gives 0,
    // 0 on the cut image, so the position and the wallpaper must be used together and fetched
    // again after a cut.
    ASSERT_TRUE(cache.GetImageFromWallpaper(VIT_OFF_DOWN, info));
    EXPECT_EQ(info.wallpaper, cut);
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.y, 0);

    const wxBitmap *again = nullptr;
    ASSERT_TRUE(cache.GetImage(VIT_OFF_DOWN, again));
    // The same address shows that the second call reads the slot and does not cut again, so
    // pointers handed out earlier stay usable until the cache is cleared.
    EXPECT_EQ(again, cut);

    // No record at 4: nothing is cut and nothing changes.
    const wxBitmap *none = &sheet;
    // The sheet address put in beforehand has to be replaced by null, although the slot itself
    // stays untouched.
    EXPECT_FALSE(cache.GetImage(VIT_ON_MOUSE_OVER, none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(cache.m_images[VIT_ON_MOUSE_OVER].pVal, nullptr);

    // Clear drops both the slot images and the records. With the records gone, the next GetImage
    // has nothing to cut from and fails. The pointer in cut must not be used from here on.
    EXPECT_TRUE(cache.Clear());
    EXPECT_TRUE(cache.ImageInfoList.empty());
    EXPECT_EQ(cache.m_images[VIT_OFF_DOWN].pVal, nullptr);
    EXPECT_FALSE(cache.m_images[VIT_OFF_DOWN].bOwn);
    const wxBitmap *after = &sheet;
    EXPECT_FALSE(cache.GetImage(VIT_OFF_DOWN, after));
    EXPECT_EQ(after, nullptr);
    EXPECT_FALSE(cache.GetImageFromWallpaper(VIT_IMAGE, info));
    // Emptied, the cache takes a new set of records.
    cache.SetWallpaperInfo(records);
    // This works only because Clear emptied the list; a second set of records on a filled cache
    // stops the program.
    EXPECT_EQ(cache.ImageInfoList.size(), 10u);
}

TEST(VaskWallpaperImageCache, EveryRecordIsCutFromItsOwnRectangle)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 4);
    const wxImage sheetPixels = sheet.ConvertToImage();
    VaskwxBitmapCache cache;
    const std::vector<Record> records = TenRecords(&sheet);
    cache.SetWallpaperInfo(records);
    // Running through both rows of the sheet catches an x or y offset that happens to be right for
    // one record only.
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        const wxBitmap *cut = nullptr;
        ASSERT_TRUE(cache.GetImage(static_cast<VASKIMAGETYPE>(i), cut));
        EXPECT_TRUE(RectangleHolds(sheetPixels, records[i].x, records[i].y, cut->ConvertToImage()));
    }
}

TEST(VaskWallpaperImageCache, ASlotsOwnImageWinsOverItsRecord)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 5);
    // Its 7 x 3 size differs from the 10 x 8 of the records, so the sizes below tell which of the
    // two answered.
    const wxBitmap own = PatternBitmap(7, 3, 6);
    VaskwxBitmapCache cache;
    cache.SetWallpaperInfo(TenRecords(&sheet));
    cache.AssignImage(VIT_ON, &own);

    // The nines are there to be overwritten: x and y must become 0 and the size 7 x 3, even though
    // a record for this slot exists.
    Record info = At(9, 9, 9, 9, &sheet);
    ASSERT_TRUE(cache.GetImageFromWallpaper(VIT_ON, info));
    EXPECT_EQ(info.x, 0);
    EXPECT_EQ(info.y, 0);
    EXPECT_EQ(info.width, 7);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.wallpaper, &own);
    const wxBitmap *image = nullptr;
    // GetImage has to hand back the assigned bitmap itself and must not cut the record in its
    // place.
    ASSERT_TRUE(cache.GetImage(VIT_ON, image));
    EXPECT_EQ(image, &own);

    // A record is copied as it is.
    ASSERT_TRUE(cache.GetImageFromWallpaper(VIT_OFF_DOWN, info));
    // Index 9 gives (9 % 5) * 10 = 40 and (9 / 5) * 8 = 8. Nothing was cut for this slot yet, so
    // the answer still refers to the sheet.
    EXPECT_EQ(info.x, 40);
    EXPECT_EQ(info.y, 8);
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.height, 8);
    EXPECT_EQ(info.wallpaper, &sheet);
}

TEST(VaskWallpaperImageCache, SizeOfTheOnlyImageOrRecordAtSlotSeven)
{
    const wxBitmap sheet = PatternBitmap(60, 60, 7);
    // Width and height differ, so an exchange of the two would be noticed.
    const wxBitmap own = PatternBitmap(13, 21, 8);
    {
        VaskwxBitmapCache cache;
        // With the only image at index 7, the search has to pass seven empty slots and may not
        // give up at the first one.
        cache.AssignImage(VIT_DISABLED_OFF, &own);
        EXPECT_EQ(cache.GetWidth(), 13);
        EXPECT_EQ(cache.GetHeight(), 21);
    }
    {
        VaskwxBitmapCache cache;
        // The size is that of the record's rectangle, 17 x 25, and not that of the 60 x 60 sheet
        // it lies on.
        cache.SetWallpaperInfo(OneRecord(VIT_DISABLED_OFF, At(30, 20, 17, 25, &sheet)));
        EXPECT_EQ(cache.GetWidth(), 17);
        EXPECT_EQ(cache.GetHeight(), 25);
        int w = 0, h = 0;
        EXPECT_TRUE(cache.GetSize(w, h));
        EXPECT_EQ(w, 17);
        EXPECT_EQ(h, 25);
    }
}

TEST(VaskWallpaperImageCache, SlotImagesComeBeforeRecordsForTheSize)
{
    const wxBitmap sheet = PatternBitmap(60, 60, 9);
    const wxBitmap own = PatternBitmap(9, 10, 10);
    VaskwxBitmapCache cache;
    // The record sits at index 2 and the image at index 8. The expected 9 x 10 shows that all
    // slots are searched before the first record is looked at, not index by index.
    cache.SetWallpaperInfo(OneRecord(VIT_OFF, At(0, 0, 5, 6, &sheet)));
    cache.AssignImage(VIT_ON_DOWN, &own);
    EXPECT_EQ(cache.GetWidth(), 9);
    EXPECT_EQ(cache.GetHeight(), 10);
}

TEST(VaskWallpaperImageCache, AnImageWithoutSizeLeavesTheSizeToTheRecords)
{
    // A bitmap that is not IsOk() answers -1 (without a wx assertion): the record decides.
    const wxBitmap sheet = PatternBitmap(60, 60, 11);
    const wxBitmap invalid;
    VaskwxBitmapCache cache;
    // The slot is occupied, but its size of -1 is not accepted. The search goes on to the record
    // at index 3 and returns its 11 x 12.
    cache.AssignImage(VIT_IMAGE, &invalid);
    cache.SetWallpaperInfo(OneRecord(VIT_ON, At(3, 4, 11, 12, &sheet)));
    EXPECT_EQ(cache.GetWidth(), 11);
    EXPECT_EQ(cache.GetHeight(), 12);
}

// ---- ownership, with an image type that counts its deletions

struct CountedImage
{
    // Inside the initializer the name "from" means the parameter, so the member of that name
    // receives the sheet's address. The counter pointer is passed along for the destructor.
    CountedImage(const WallpaperImageInfo<CountedImage> &from, int *deletions)
        : w(from.width), h(from.height), from(from.wallpaper), deletions(deletions)
    {}
    CountedImage(int w, int h, int *deletions) : w(w), h(h), deletions(deletions) {}
    // The count is written through a pointer, so the counter must outlive the image; the tests
    // declare their counters first for this reason.
    ~CountedImage() { ++*deletions; }
    int w, h;
    // Stays null for images built from a plain size, so a non-null value marks an image that was
    // cut from a record.
    const CountedImage *from = nullptr;
    int *deletions;
};

// Replaces the bitmap operations of the cache by ones that can be counted. Slot handling,
// ownership and the moment of cutting remain those of the base template, which is what the tests
// below examine.
class CountedWallpaperCache : public VaskWallpaperImageCache<CountedImage>
{
public:
    explicit CountedWallpaperCache(int *deletions) : deletions(deletions) {}
    int GetImageWidth(const CountedImage *image) const override { return image->w; }
    int GetImageHeight(const CountedImage *image) const override { return image->h; }
    // Allocates the image and leaves it to the base class, which keeps it in the slot as owned and
    // deletes it.
    CountedImage *MakeImageFromWallpaper(WallpaperImageInfo<CountedImage> info) const override
    {
        ++made;
        return new CountedImage(info, deletions);
    }
    int *deletions;
    // Mutable because cutting happens in a const method that still has to count its calls.
    mutable int made = 0;
};

std::vector<WallpaperImageInfo<CountedImage>> CountedRecords(const CountedImage *sheet)
{
    std::vector<WallpaperImageInfo<CountedImage>> records(VIT_COUNT);
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        // Sizes depend on the index, so a cut image reveals its record: index 2 gives 3 x 5. The
        // position is left alone, as no pixels are copied here.
        records[i].width = i + 1;
        records[i].height = 2 * i + 1;
        records[i].wallpaper = sheet;
    }
    return records;
}

TEST(VaskWallpaperImageCache, CutImagesAreDeletedOnceByClearOrDestruction)
{
    // Separate counters keep the sheet's deletion apart from those of the images cut from it.
    int sheetDeletions = 0, deletions = 0;
    const CountedImage sheet(100, 100, &sheetDeletions);
    {
        CountedWallpaperCache cache(&deletions);
        cache.SetWallpaperInfo(CountedRecords(&sheet));
        const CountedImage *image = nullptr;
        ASSERT_TRUE(cache.GetImage(VIT_ON, image));
        // The repeated request must find the image already in its slot.
        ASSERT_TRUE(cache.GetImage(VIT_ON, image));
        ASSERT_TRUE(cache.GetImage(VIT_OFF, image));
        // Three requests, two images made: one for VIT_ON and one for VIT_OFF.
        EXPECT_EQ(cache.made, 2);
        EXPECT_EQ(image->w, 3);
        EXPECT_EQ(image->h, 5);
        EXPECT_EQ(image->from, &sheet);
        cache.Clear();
        // Both cut images are gone at once, and the variable image dangles until the next GetImage
        // sets it.
        EXPECT_EQ(deletions, 2);

        cache.SetWallpaperInfo(CountedRecords(&sheet));
        // Leaves one owned image in the cache, so that the destructor, and not Clear, has to
        // delete it.
        ASSERT_TRUE(cache.GetImage(VIT_OFF_DOWN, image));
        EXPECT_EQ(deletions, 2);
    }
    // Two from Clear and one from the destructor. A higher count would mean that Clear left a
    // pointer behind which was deleted again.
    EXPECT_EQ(deletions, 3);
    // Records never own their wallpaper.
    EXPECT_EQ(sheetDeletions, 0);
}

TEST(VaskWallpaperImageCache, BorrowedImagesStayWithTheirOwner)
{
    int deletions = 0;
    CountedImage borrowed(4, 4, &deletions);
    {
        CountedWallpaperCache cache(&deletions);
        // AssignImage only lends the image, while AssignImageOwn on the next line hands over the
        // allocated one.
        cache.AssignImage(VIT_ON, &borrowed);
        cache.AssignImageOwn(VIT_OFF, new CountedImage(5, 5, &deletions));
        cache.Clear();
        // Only the owned 5 x 5 image was deleted; the borrowed one lives on the stack, where a
        // delete would be undefined behaviour.
        EXPECT_EQ(deletions, 1);
        // Lent once more so that the destructor, too, meets a borrowed image.
        cache.AssignImage(VIT_ON, &borrowed);
    }
    EXPECT_EQ(deletions, 1);
}

// ---- programming errors

class VaskWallpaperImageCacheDeathTest : public ::testing::Test
{
protected:
    // In this style the child process runs the test program anew up to the statement that should
    // die, instead of only forking, which matters once the GUI library has started threads. The
    // setup lines of each test therefore run again in the child.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VaskWallpaperImageCacheDeathTest, ACacheWithoutAnyImageHasNoSize)
{
    VaskwxBitmapCache empty;
    // The pattern requires the file, the method and the template type in the message, so a crash
    // for some other reason does not pass.
    EXPECT_DEATH(empty.GetWidth(), "include/VaskImageCache.*VaskWallpaperImageCache<T>::GetWidth.*T = wxBitmap");
    EXPECT_DEATH(empty.GetHeight(), "include/VaskImageCache.*VaskWallpaperImageCache<T>::GetHeight.*T = wxBitmap");
    int w = 0, h = 0;
    // GetSize is expected to die inside GetWidth, which shows that it asks for the width through
    // that method first.
    EXPECT_DEATH(empty.GetSize(w, h), "include/VaskImageCache.*GetWidth");
    // Ten records without a wallpaper are no image either.
    VaskwxBitmapCache nullRecords;
    // Ten default records pass the length check, so the stop comes later, when the size search
    // finds nothing.
    nullRecords.SetWallpaperInfo(std::vector<Record>(VIT_COUNT));
    EXPECT_DEATH(nullRecords.GetHeight(), "include/VaskImageCache.*GetHeight");
}

TEST_F(VaskWallpaperImageCacheDeathTest, RecordsAreGivenOnceAndForAllTenSlots)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 12);
    VaskwxBitmapCache cache;
    cache.SetWallpaperInfo(TenRecords(&sheet));
    // The parentheses are escaped because the expected text is a regular expression. The message
    // must name the condition that the list was still empty.
    EXPECT_DEATH(cache.SetWallpaperInfo(TenRecords(&sheet)),
                 "include/VaskImageCache.*SetWallpaperInfo.*ImageInfoList.size\\(\\) == 0");
    VaskwxBitmapCache partial;
    // Three records would leave seven slots without an entry, so the list is refused whole.
    EXPECT_DEATH(partial.SetWallpaperInfo(std::vector<Record>(3)), "include/VaskImageCache.*SetWallpaperInfo");
}

TEST_F(VaskWallpaperImageCacheDeathTest, AnIndexOutsideTheTenSlotsStops)
{
    const wxBitmap sheet = PatternBitmap(50, 16, 13);
    VaskwxBitmapCache cache;
    cache.SetWallpaperInfo(TenRecords(&sheet));
    const char *const range = "index >= 0 && index < VIT_COUNT";
    // The two values just outside the range, one at each end. VIT_COUNT is the number of slots and
    // not a slot.
    for (VASKIMAGETYPE index : {static_cast<VASKIMAGETYPE>(-1), VIT_COUNT})
    {
        SCOPED_TRACE(static_cast<int>(index));
        const wxBitmap *image = nullptr;
        Record info;
        EXPECT_DEATH(cache.GetImage(index, image), std::string("include/VaskImageCache.*GetImage.*") + range);
        EXPECT_DEATH(cache.GetImageFromWallpaper(index, info),
                     std::string("include/VaskImageCache.*GetImageFromWallpaper.*") + range);
    }
}

} // namespace
