// The typed image caches: each answers its images' sizes, a null image stops,
// and the bitmap cache cuts a record's rectangle out of its sheet (Xvfb).
#include "ToolkitTestSupport.h"
#include "WallpaperTestSupport.h"

#include <string>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "Bitmap.h"
#include "VaskImageCache.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The size a cache of each kind reports for one image in a slot, through the
// typed query and through the template's GetSize.
template <class Cache, class Image>
void ExpectSize(Cache &cache, Image *image, int w, int h)
{
    // The typed queries work on the image alone, so they are asked before any slot holds it.
    EXPECT_EQ(cache.GetImageWidth(image), w);
    EXPECT_EQ(cache.GetImageHeight(image), h);
    // From here the cache owns the image, so callers pass a new heap object and never delete it.
    // It is the only occupied slot, which leaves GetSize no other image to answer from.
    cache.AssignImageOwn(VIT_ON_MOUSE_OVER, image);
    int width = 0, height = 0;
    EXPECT_TRUE(cache.GetSize(width, height));
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
}

// Each image has a different width and height, so swapped answers fail. Each block destroys its
// cache, and the image with it, before the next kind starts.
TEST(VaskImageCacheTypes, EachKindAnswersItsImagesSize)
{
    {
        SCOPED_TRACE("BitmapA");
        VaskBitmapACache cache;
        ExpectSize(cache, new BitmapA(5, 3, 3, 0), 5, 3);
    }
    {
        SCOPED_TRACE("grey BitmapA");
        VaskBitmapACache cache;
        ExpectSize(cache, new BitmapA(2, 9, 1, 0), 2, 9);
    }
    {
        SCOPED_TRACE("Bitmap");
        VaskBitmapCache cache;
        ExpectSize(cache, new Bitmap(4, 7, 3, 0), 4, 7);
    }
    {
        SCOPED_TRACE("wxImage");
        VaskwxImageCache cache;
        ExpectSize(cache, new wxImage(6, 2), 6, 2);
    }
    {
        SCOPED_TRACE("wxBitmap");
        VaskwxBitmapCache cache;
        ExpectSize(cache, new wxBitmap(8, 11, wxBITMAP_SCREEN_DEPTH), 8, 11);
    }
}

// An image object without data is not the same as a null pointer: it answers -1, while null stops
// the process. The check has to come before wx's own size calls, which assert on an invalid
// bitmap.
TEST(VaskImageCacheTypes, GuiImagesWithoutDataAnswerMinusOneWithoutWxAssertion)
{
    const wxImage image;
    const wxBitmap bitmap;
    VaskwxImageCache images;
    VaskwxBitmapCache bitmaps;
    EXPECT_EQ(images.GetImageWidth(&image), -1);
    EXPECT_EQ(images.GetImageHeight(&image), -1);
    EXPECT_EQ(bitmaps.GetImageWidth(&bitmap), -1);
    EXPECT_EQ(bitmaps.GetImageHeight(&bitmap), -1);
}

TEST(VaskImageCacheTypes, CutImageHasTheRecordsSizeAndPixels)
{
    const wxImage pattern = PatternImage(60, 45, 21);
    const wxBitmap sheet(pattern);
    // Cutting works on a const cache because the result goes into no slot. The caller receives the
    // new bitmap and has to delete it.
    const VaskwxBitmapCache cache;
    // The rectangles touch the sheet's edges without crossing them: 59 + 1 = 60 columns, 44 + 1 =
    // 45 rows, and 30 + 15 = 45 for the band.
    const struct
    {
        int x, y, w, h;
    } cases[] = {
        {7, 5, 13, 11},  // inside
        {0, 0, 60, 45},  // the whole sheet
        {59, 44, 1, 1},  // the last pixel
        {0, 30, 60, 15}, // a full-width bottom band
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.w << " x " << c.h);
        WallpaperImageInfo<wxBitmap> info;
        info.x = c.x;
        info.y = c.y;
        info.width = c.w;
        info.height = c.h;
        info.wallpaper = &sheet;
        wxBitmap *cut = cache.MakeImageFromWallpaper(info);
        ASSERT_NE(cut, nullptr);
        ASSERT_TRUE(cut->IsOk());
        EXPECT_EQ(cut->GetWidth(), c.w);
        EXPECT_EQ(cut->GetHeight(), c.h);
        // The depth depends on the display, so it is compared with a fresh screen-depth bitmap
        // rather than a fixed number.
        EXPECT_EQ(cut->GetDepth(), wxBitmap(1, 1, wxBITMAP_SCREEN_DEPTH).GetDepth());
        // For the first case, pixel (0, 0) of the cut has to equal pixel (7, 5) of the pattern.
        EXPECT_TRUE(RectangleHolds(pattern, c.x, c.y, cut->ConvertToImage()));
        delete cut;
    }
    // The sheet is only read.
    EXPECT_TRUE(RectangleHolds(sheet.ConvertToImage(), 0, 0, pattern));
}

TEST(VaskImageCacheTypes, CutFromASheetWithAMaskCopiesEveryPixel)
{
    // A plain copy: the sheet's mask, if any, is not applied.
    wxImage pattern = PatternImage(20, 10, 22);
    // Rows 0 to 4 take the mask colour. The cut covers rows 1 to 8, so it holds both masked and
    // unmasked rows.
    pattern.SetRGB(wxRect(0, 0, 20, 5), 0, 255, 0);
    wxBitmap sheet(pattern);
    // The bitmap takes ownership of the mask.
    sheet.SetMask(new wxMask(sheet, wxColour(0, 255, 0)));
    const VaskwxBitmapCache cache;
    WallpaperImageInfo<wxBitmap> info;
    info.x = 2;
    info.y = 1;
    info.width = 15;
    info.height = 8;
    info.wallpaper = &sheet;
    wxBitmap *cut = cache.MakeImageFromWallpaper(info);
    wxImage pixels = cut->ConvertToImage();
    EXPECT_FALSE(pixels.HasMask());
    EXPECT_TRUE(RectangleHolds(pattern, 2, 1, pixels));
    delete cut;
}

class VaskImageCacheTypesDeathTest : public ::testing::Test
{
protected:
    // The threadsafe style starts the test program afresh for each death statement instead of
    // continuing in a bare fork, which is unreliable once a toolkit has started threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VaskImageCacheTypesDeathTest, ANullImageHasNoSize)
{
    const VaskBitmapACache a;
    const VaskBitmapCache b;
    const VaskwxImageCache i;
    const VaskwxBitmapCache w;
    // The patterns name the source file, the class and the method, so a crash elsewhere does not
    // pass for the expected assertion.
    const std::string where = "src/VaskImageCache.*";
    const std::string what = ".*assertion failed: 0";
    EXPECT_DEATH(a.GetImageWidth(nullptr), where + "VaskBitmapACache::GetImageWidth" + what);
    EXPECT_DEATH(a.GetImageHeight(nullptr), where + "VaskBitmapACache::GetImageHeight" + what);
    EXPECT_DEATH(b.GetImageWidth(nullptr), where + "VaskBitmapCache::GetImageWidth" + what);
    EXPECT_DEATH(b.GetImageHeight(nullptr), where + "VaskBitmapCache::GetImageHeight" + what);
    EXPECT_DEATH(i.GetImageWidth(nullptr), where + "VaskwxImageCache::GetImageWidth" + what);
    EXPECT_DEATH(i.GetImageHeight(nullptr), where + "VaskwxImageCache::GetImageHeight" + what);
    EXPECT_DEATH(w.GetImageWidth(nullptr), where + "VaskwxBitmapCache::GetImageWidth" + what);
    EXPECT_DEATH(w.GetImageHeight(nullptr), where + "VaskwxBitmapCache::GetImageHeight" + what);
}

} // namespace
