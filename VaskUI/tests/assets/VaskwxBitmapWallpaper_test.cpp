// One wallpaper sheet: shelf packing and the pixels it copies (Xvfb).
#include "ToolkitTestSupport.h"
#include "WallpaperTestSupport.h"

#include <vector>

#include "VaskwxBitmapWallpaper.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// One row of a packing table. For a refused image x and y are ignored, and the tests write 0
// there.
struct Place
{
    int w, h;  // image size
    bool fits; // the sheet takes it
    int x, y;  // where, when it fits
};

// Offers patterned images in order and checks each answer and place, then
// every placed image's pixels on the sheet.
void Pack(const std::vector<Place> &places)
{
    VaskwxBitmapWallpaper sheet;
    std::vector<wxImage> placedImages;
    std::vector<WallpaperImageInfo<wxBitmap>> placedInfos;
    // Taken from the first placed image and compared with each later one: the sheet must keep one
    // bitmap, or records handed out earlier would point to the wrong one.
    const wxBitmap *sheetBitmap = nullptr;
    int seed = 0;
    for (const Place &p : places)
    {
        SCOPED_TRACE(::testing::Message() << "image " << seed << ": " << p.w << " x " << p.h);
        // A new seed for every image gives each its own pattern, so an image drawn at another's
        // place is noticed. The trace above prints the number before it is raised: image 0 has
        // seed 1.
        const wxImage pixels = PatternImage(p.w, p.h, ++seed);
        const wxBitmap image(pixels);
        WallpaperImageInfo<wxBitmap> info;
        const int before = sheet.NumImages();
        // A failure here leaves Pack only, and the calling test goes on. It also guards the lines
        // below, which read info as a filled record.
        ASSERT_EQ(sheet.AddImage(&image, info), p.fits);
        if (!p.fits)
        {
            EXPECT_EQ(sheet.NumImages(), before);
            continue;
        }
        EXPECT_EQ(sheet.NumImages(), before + 1);
        EXPECT_EQ(info.x, p.x);
        EXPECT_EQ(info.y, p.y);
        EXPECT_EQ(info.width, p.w);
        EXPECT_EQ(info.height, p.h);
        ASSERT_NE(info.wallpaper, nullptr);
        if (sheetBitmap == nullptr)
            sheetBitmap = info.wallpaper;
        EXPECT_EQ(info.wallpaper, sheetBitmap);
        placedImages.push_back(pixels);
        placedInfos.push_back(info);
    }
    if (sheetBitmap == nullptr)
        return;
    EXPECT_EQ(sheetBitmap->GetWidth(), 1000);
    EXPECT_EQ(sheetBitmap->GetHeight(), 1000);
    EXPECT_EQ(sheetBitmap->GetDepth(), wxBitmap(1, 1, wxBITMAP_SCREEN_DEPTH).GetDepth());
    // Read back after the last image was placed, so an image that overwrote an earlier one is
    // found as well.
    const wxImage onSheet = sheetBitmap->ConvertToImage();
    for (size_t i = 0; i < placedImages.size(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << "placed image " << i);
        EXPECT_TRUE(RectangleHolds(onSheet, placedInfos[i].x, placedInfos[i].y, placedImages[i]));
    }
}

TEST(VaskwxBitmapWallpaper, RowsFillLeftToRightBelowTheTallestImage)
{
    // The third image would end at 400 + 400 + 400 = 1200, beyond 1000, so it opens a row at y =
    // 100, the height of the tallest image so far. The fourth ends at 500 and stays beside it.
    Pack({{400, 100, true, 0, 0}, {400, 50, true, 400, 0}, {400, 80, true, 0, 100}, {100, 30, true, 400, 100}});
}

TEST(VaskwxBitmapWallpaper, AnImageEndingAtTheRightEdgeStaysInTheRow)
{
    // 600 + 400 is exactly 1000 and still fits. The next image would end at 1001 and goes below
    // the taller one, to y = 20.
    Pack({{600, 10, true, 0, 0}, {400, 20, true, 600, 0}, {1, 1, true, 0, 20}});
}

TEST(VaskwxBitmapWallpaper, ANewRowStartsBelowTheTallestOfAllImages)
{
    // 900 + 101 = 1001 forces a new row. It starts at 80, from the second image, and not at 20,
    // from the last.
    Pack({{300, 50, true, 0, 0}, {300, 80, true, 300, 0}, {300, 20, true, 600, 0}, {101, 5, true, 0, 80}});
}

TEST(VaskwxBitmapWallpaper, ImagesLargerThanTheSheetAreRefused)
{
    // The two refusals leave the sheet empty, so a full-size image still fits at the corner. After
    // it even one pixel would need the row at y = 1000, which is outside.
    Pack({{1001, 1, false, 0, 0}, {1, 1001, false, 0, 0}, {1000, 1000, true, 0, 0}, {1, 1, false, 0, 0}});
}

// The limits are met exactly at the end: 900 + 101 = 1001 is refused, while 900 + 100 = 1000 and
// 600 + 400 = 1000 fit.
TEST(VaskwxBitmapWallpaper, AnImageReachingBelowTheSheetIsRefusedAndChangesNothing)
{
    // 100 x 150 would go right of the second image, down to y = 1050; the
    // sheet stays as it was, so a lower image still fits there.
    Pack({{1000, 900, true, 0, 0},
          {500, 50, true, 0, 900},
          {100, 150, false, 0, 0},
          {100, 100, true, 500, 900},
          {400, 101, false, 0, 0},
          {400, 100, true, 600, 900}});
}

TEST(VaskwxBitmapWallpaper, TheRefusedImageIsNotDrawn)
{
    VaskwxBitmapWallpaper sheet;
    WallpaperImageInfo<wxBitmap> info;
    const wxBitmap first(PatternImage(1000, 990, 1));
    ASSERT_TRUE(sheet.AddImage(&first, info));
    const wxBitmap *sheetBitmap = info.wallpaper;
    // Keeps the ten free rows as they are before the refused call, so the test needs no assumption
    // about the colour of an unused sheet.
    const wxImage band = sheetBitmap->ConvertToImage().GetSubImage(wxRect(0, 990, 1000, 10));

    const wxImage tall = PatternImage(20, 20, 2);
    const wxBitmap tallBitmap(tall);
    WallpaperImageInfo<wxBitmap> refused;
    // The row below starts at 990 and 990 + 20 = 1010 exceeds the sheet, although the first ten
    // lines of the image would have had room.
    ASSERT_FALSE(sheet.AddImage(&tallBitmap, refused));
    EXPECT_TRUE(RectangleHolds(sheetBitmap->ConvertToImage(), 0, 990, band));
}

TEST(VaskwxBitmapWallpaper, AnImagesMaskIsNotApplied)
{
    wxImage pixels = PatternImage(30, 20, 3);
    pixels.SetRGB(wxRect(5, 5, 10, 10), 255, 0, 255);
    wxBitmap image(pixels);
    // The bitmap takes ownership of the mask, so it is not deleted here.
    image.SetMask(new wxMask(image, wxColour(255, 0, 255)));
    VaskwxBitmapWallpaper sheet;
    WallpaperImageInfo<wxBitmap> info;
    ASSERT_TRUE(sheet.AddImage(&image, info));
    const wxImage onSheet = info.wallpaper->ConvertToImage();
    EXPECT_FALSE(onSheet.HasMask());
    // The comparison includes the square in the mask colour; drawn with the mask, those pixels
    // would not have reached the sheet.
    EXPECT_TRUE(RectangleHolds(onSheet, 0, 0, pixels));
}

} // namespace
