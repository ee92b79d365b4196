// Loading images by asset name in four kinds and two kinds of state sets,
// and the caches that keep them (Xvfb: GUI images and wallpaper sheets).
#include "AssetManager.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "ImageTestSupport.h"
#include "VaskImageCache.h"
#include "WallpaperBitmapHolder.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Red differs from green and blue, so a channel mix-up that moves red shows in the pixel checks.
const Rgba kTeal{0, 128, 128, 255};

class AssetManagerImagesTest : public ImageManagerTest
{};

// The extension of the name picks the reader and the type of the output picks the kind, so one
// asset serves four overloads. Width and height differ, and (2, 1) is the last pixel, so swapped
// axes would be noticed.
TEST_F(AssetManagerImagesTest, PngInEveryKindByExtension)
{
    Add("tile.png", SolidPng(3, 2, kTeal));
    wxImage image;
    ASSERT_TRUE(manager.LoadImage("tile.png", image));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetRed(2, 1), 0);
    EXPECT_EQ(image.GetGreen(2, 1), 128);
    wxBitmap bitmap;
    ASSERT_TRUE(manager.LoadImage("tile.png", bitmap));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), wxColour(0, 128, 128));
    Bitmap rgb;
    ASSERT_TRUE(manager.LoadImage("tile.png", rgb));
    ASSERT_EQ(rgb.format, 3);
    EXPECT_EQ(rgb.Pixel(2, 1)[1], 128);
    BitmapA rgba;
    ASSERT_TRUE(manager.LoadImage("tile.png", rgba));
    EXPECT_TRUE(AllPixels(rgba, kTeal));

    // Upper-case PNG is a GUI image's extension only; the look-up ignores case.
    ASSERT_TRUE(manager.LoadImage("TILE.PNG", image));
    ASSERT_TRUE(manager.LoadImage("TILE.PNG", bitmap));
    // The engine kinds accept only the lower-case extension, and the process ends on another
    // spelling although the asset exists.
    EXPECT_DEATH(manager.LoadImage("TILE.PNG", rgb), "src/AssetManager.*LoadImage");
    EXPECT_DEATH(manager.LoadImage("TILE.PNG", rgba), "src/AssetManager.*LoadImage");
    EXPECT_TRUE(ui.messages.empty()) << Shown();
}

TEST_F(AssetManagerImagesTest, NameLengthAndUnknownExtensions)
{
    Add("a.png", SolidPng(1, 1, kTeal));
    wxImage image;
    EXPECT_TRUE(manager.LoadImage("a.png", image));
    // The name needs at least one character before the extension. A merely absent PNG would return
    // false for this kind, so the stop comes from the check of the name.
    EXPECT_DEATH(manager.LoadImage(".png", image), "src/AssetManager.*LoadImage");
    EXPECT_DEATH(manager.LoadImage("picture.jpg", image), "src/AssetManager.*LoadImage.*known extension");
    BitmapA rgba;
    // Mixed case is refused even though "a.png" is in the store and look-ups ignore case.
    EXPECT_DEATH(manager.LoadImage("a.Png", rgba), "src/AssetManager.*LoadImage");
}

TEST_F(AssetManagerImagesTest, MissingPngAnswersPerKind)
{
    // The kinds treat a missing PNG differently: wxImage is emptied, wxBitmap keeps its old
    // content, Bitmap just answers false, and BitmapA ends the process. Code that switches kinds
    // has to handle the other outcome.
    wxImage image(2, 2);
    EXPECT_FALSE(manager.LoadImage("gone.png", image));
    EXPECT_FALSE(image.IsOk()); // destroyed
    wxBitmap bitmap(4, 5);
    EXPECT_FALSE(manager.LoadImage("gone.png", bitmap));
    EXPECT_EQ(bitmap.GetWidth(), 4); // left as it was
    Bitmap rgb;
    EXPECT_FALSE(manager.LoadImage("gone.png", rgb));
    EXPECT_TRUE(ui.messages.empty()) << Shown();
    BitmapA rgba;
    EXPECT_DEATH(manager.LoadImage("gone.png", rgba), "src/AssetManager.*LoadImageDirect");
    const wxImage *cachedImage = nullptr;
    const wxBitmap *cachedBitmap = nullptr;
    const Bitmap *cachedRgb = nullptr;
    const BitmapA *cachedRgba = nullptr;
    // The cached forms end the process in all four kinds, including those whose direct form
    // returns false.
    EXPECT_DEATH(manager.LoadImageCached("gone.png", cachedImage), "src/AssetManager.*LoadImageCached");
    EXPECT_DEATH(manager.LoadImageCached("gone.png", cachedBitmap), "src/AssetManager.*LoadImageCached");
    EXPECT_DEATH(manager.LoadImageCached("gone.png", cachedRgb), "src/AssetManager.*LoadImageCached");
    EXPECT_DEATH(manager.LoadImageCached("gone.png", cachedRgba), "src/AssetManager.*LoadImage");
}

TEST_F(AssetManagerImagesTest, CorruptPngShowsOneWarningNamedAsSpelled)
{
    // The signature is valid but no chunk follows, so the data looks like a PNG and fails in
    // decoding. The asset is stored as "broken.png" and requested as "Broken.png", which shows
    // that the warning repeats the caller's spelling.
    Add("broken.png", "\x89PNG\r\n\x1a\n but nothing after the signature");
    const std::string expected = "Failed because the file was corrupt [Broken.png]";
    wxImage image;
    wxBitmap bitmap;
    Bitmap rgb;
    const std::function<bool()> loads[] = {
        [&] { return manager.LoadImage("Broken.png", image); },
        [&] { return manager.LoadImage("Broken.png", bitmap); },
        [&] { return manager.LoadImage("Broken.png", rgb); },
    };
    for (const auto &load : loads)
    {
        // Cleared before each load, so the count below proves that every kind shows its own single
        // warning.
        ui.messages.clear();
        ui.captions.clear();
        EXPECT_FALSE(load());
        ASSERT_EQ(ui.messages.size(), 1u) << Shown();
        EXPECT_EQ(ui.messages[0], expected);
        EXPECT_EQ(ui.captions[0], expected);
    }
    BitmapA rgba;
    // BitmapA gives no false answer here either; a corrupt file ends the process just as a missing
    // one does.
    EXPECT_DEATH(manager.LoadImage("Broken.png", rgba), "src/AssetManager.*LoadImageDirect");
}

TEST_F(AssetManagerImagesTest, MissingScriptStopsInEveryKind)
{
    wxImage image;
    wxBitmap bitmap;
    Bitmap rgb;
    BitmapA rgba;
    VaskBitmapACache set;
    VaskwxBitmapCache wxSet;
    // A missing script ends the process for all kinds, also for the two where a missing PNG only
    // returns false.
    EXPECT_DEATH(manager.LoadImage("gone.sts", image), "src/AssetManager.*LoadImageFromScript");
    EXPECT_DEATH(manager.LoadImage("gone.sts", bitmap), "src/AssetManager.*LoadImageFromScript");
    EXPECT_DEATH(manager.LoadImage("gone.sts", rgb), "src/AssetManager.*LoadImageFromScript");
    EXPECT_DEATH(manager.LoadImage("gone.sts", rgba), "src/AssetManager.*LoadImageFromScript");
    EXPECT_DEATH(manager.LoadImages("gone.sts", set), "src/AssetManager.*LoadImages");
    EXPECT_DEATH(manager.LoadImages("gone.sts", wxSet), "src/AssetManager.*LoadImages");
}

TEST_F(AssetManagerImagesTest, ScriptImageInEveryKindAndTheNameAfterwards)
{
    // The script sets up a canvas 2 wide and 3 high, fills it with a named colour and assigns the
    // result to "image", the state the single-image loads take.
    Add("half.sts", "size rgb 2 3\nclear glass\nassign image\nfinish\n");
    BitmapA rgba;
    ASSERT_TRUE(manager.LoadImage("half.sts", rgba));
    EXPECT_TRUE(AllPixels(rgba, Rgba{10, 20, 30, 128})); // "rgb" keeps the colour's alpha
    // The script name is empty again once the load is over, so later messages cannot refer to a
    // finished script.
    EXPECT_EQ(manager.GetCurrentScriptName(), "");
    Bitmap rgb;
    ASSERT_TRUE(manager.LoadImage("half.sts", rgb));
    ASSERT_EQ(rgb.width, 2);
    EXPECT_EQ(rgb.Pixel(1, 2)[2], 30);
    wxImage image;
    ASSERT_TRUE(manager.LoadImage("HALF.STS", image));
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.GetBlue(0, 0), 30);
    EXPECT_FALSE(image.HasAlpha()); // alpha dropped
    EXPECT_EQ(manager.GetCurrentScriptName(), "");
    EXPECT_TRUE(ui.messages.empty()) << Shown();
}

TEST_F(AssetManagerImagesTest, CachedImagesAreReadOncePerNameAndKind)
{
    // The asset counts how often it is opened, which tells a cached answer from a second read.
    MemoryTextAsset *asset = Add("tile.png", SolidPng(2, 2, kTeal));
    const wxBitmap *first = nullptr, *second = nullptr;
    ASSERT_TRUE(manager.LoadImageCached("tile.png", first));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", second));
    // The same address, not an equal copy: callers share the cached bitmap, so they get it as
    // const.
    EXPECT_EQ(first, second);
    EXPECT_EQ(asset->opens, 1);

    const wxImage *image = nullptr;
    // The cache is separate for each kind, so the same name is read again for wxImage.
    ASSERT_TRUE(manager.LoadImageCached("tile.png", image));
    EXPECT_NE(static_cast<const void *>(image), static_cast<const void *>(first));
    EXPECT_EQ(asset->opens, 2);

    // Case counts in the keys: a second entry and a second read.
    const wxBitmap *upper = nullptr;
    ASSERT_TRUE(manager.LoadImageCached("Tile.png", upper));
    EXPECT_NE(upper, first);
    EXPECT_EQ(asset->opens, 3);
    EXPECT_EQ(PixelAt(*upper, 1, 1), wxColour(0, 128, 128));
}

TEST_F(AssetManagerImagesTest, StateSetsFromAScript)
{
    // Assigning has to copy the canvas: "off" must still be red after the canvas is cleared to
    // blue for "on".
    Add("button.sts", "size rgb 4 2\nclear red\nassign off\nclear blue\nassign on\nfinish\n");
    VaskwxBitmapCache set;
    ASSERT_TRUE(manager.LoadImages("button.sts", set));
    for (int i = 0; i < VIT_COUNT; ++i)
    {
        // Only the assigned states hold a bitmap and own it; the others stay null and unowned, so
        // freeing the set has nothing to do for them.
        const bool filled = i == VIT_ON || i == VIT_OFF;
        EXPECT_EQ(set.m_images[i].pVal != nullptr, filled) << i;
        EXPECT_EQ(set.m_images[i].bOwn, filled) << i;
    }
    EXPECT_EQ(PixelAt(*set.m_images[VIT_OFF].pVal, 3, 1), wxColour(220, 30, 30));
    EXPECT_EQ(PixelAt(*set.m_images[VIT_ON].pVal, 0, 0), wxColour(40, 60, 220));

    const VaskBitmapACache *engineSet = nullptr;
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", engineSet));
    const BitmapA *on = nullptr;
    ASSERT_TRUE(engineSet->GetImage(VIT_ON, on));
    EXPECT_TRUE(AllPixels(*on, Rgba{40, 60, 220, 255}));
    const VaskBitmapACache *again = nullptr;
    // Returns the address of the set already built; the script is not turned into a second one.
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", again));
    EXPECT_EQ(again, engineSet);
}

TEST_F(AssetManagerImagesTest, CachedBitmapSetsLiveOnTheSheets)
{
    MemoryTextAsset *asset = Add("button.sts", "size rgb 4 2\nclear red\nassign off\nclear blue\nassign on\nfinish\n");
    const VaskwxBitmapCache *set = nullptr;
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", set));
    for (int i = 0; i < VIT_COUNT; ++i)
        EXPECT_EQ(set->m_images[i].pVal, nullptr) << i; // owns no bitmap
    WallpaperImageInfo<wxBitmap> where;
    ASSERT_TRUE(set->GetImageFromWallpaper(VIT_ON, where));
    EXPECT_EQ(where.width, 4);
    EXPECT_EQ(where.height, 2);
    const wxBitmap *on = nullptr;
    ASSERT_TRUE(set->GetImage(VIT_ON, on));
    EXPECT_EQ(PixelAt(*on, 2, 1), wxColour(40, 60, 220));
    // The rectangle gives the place on the sheet: pixel (1, 0) of the image is at (where.x + 1,
    // where.y).
    EXPECT_EQ(PixelAt(*where.wallpaper, where.x + 1, where.y), wxColour(40, 60, 220));
    // A state the script did not assign has no place on a sheet, and the answer is false.
    EXPECT_FALSE(set->GetImageFromWallpaper(VIT_IMAGE, where));

    const VaskwxBitmapCache *same = nullptr, *upper = nullptr;
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", same));
    EXPECT_EQ(same, set);
    EXPECT_EQ(asset->opens, 1);
    // Case counts in the set cache as well, so this spelling runs the script again and gets its
    // own entry.
    ASSERT_TRUE(manager.LoadImagesCached("Button.sts", upper));
    EXPECT_NE(upper, set);
    EXPECT_EQ(asset->opens, 2);
    VaskwxBitmapCache probe;
    EXPECT_TRUE(manager.GetWallpaperHolder().GetImageCache("button.sts", probe));
    // Emptied before it is filled a second time, so the next answer cannot rest on what the first
    // one left.
    probe.Clear();
    EXPECT_TRUE(manager.GetWallpaperHolder().GetImageCache("Button.sts", probe));
}

TEST_F(AssetManagerImagesTest, ClearFreesTheCachesAfterTheSheets)
{
    Add("button.sts", "size rgb 4 2\nclear red\nassign off\nfinish\n");
    Add("tile.png", SolidPng(2, 2, kTeal));
    const VaskwxBitmapCache *set = nullptr;
    const wxBitmap *bitmap = nullptr;
    const BitmapA *rgba = nullptr;
    ASSERT_TRUE(manager.LoadImagesCached("button.sts", set));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", bitmap));
    ASSERT_TRUE(manager.LoadImageCached("tile.png", rgba));
    // After this the three pointers above must not be used, since what they point to is freed. The
    // colours are emptied too, which is why they are set again before anything else is loaded.
    manager.Clear();
    manager.Clear(); // an emptied manager may be cleared again
    // Everything is gone: the same names load anew from new assets.
    for (const PlaceholderColour &c : kPlaceholders)
        manager.SetColour(c.name, c.rgba.r, c.rgba.g, c.rgba.b, c.rgba.a);
    MemoryTextAsset *fresh = Add("tile.png", SolidPng(1, 1, kTeal));
    // The new image is 1 pixel wide and the old one was 2, so the width shows that no old cache
    // entry survived.
    ASSERT_TRUE(manager.LoadImageCached("tile.png", rgba));
    EXPECT_EQ(fresh->opens, 1);
    EXPECT_EQ(rgba->width, 1);
    VaskwxBitmapCache probe;
    // The holder of the sheets has forgotten the set too; a leftover entry would describe places
    // on sheets that are gone.
    EXPECT_FALSE(manager.GetWallpaperHolder().GetImageCache("button.sts", probe));
}

} // namespace
