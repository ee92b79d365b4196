// Colour-swatch images: six state bitmaps of a disc in a one-pixel ring,
// read back pixel by pixel (Xvfb).
#include "GraphicsFunctions.h"

#include "ToolkitTestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Rgb = std::array<int, 3>;

// The GUI image filter rounds: 0.5 is 128.
const Color kWhite(1, 1, 1), kGrey(0.5, 0.5, 0.5), kBlue(0, 0, 1), kBlack(0, 0, 0), kRed(1, 0, 0), kGreen(0, 1, 0);
const Rgb kWhiteRgb{255, 255, 255}, kGreyRgb{128, 128, 128}, kBlueRgb{0, 0, 255}, kBlackRgb{0, 0, 0},
    kRedRgb{255, 0, 0}, kGreenRgb{0, 255, 0};

// The whole expected picture of one state: a centre and two radii in pixels, and the colours
// outside the outer disc, between the two radii, and inside the inner disc.
struct Look
{
    int cx, cy, outer, inner;
    Rgb back, ring, disc;
};

// A filled disc is the pixels with dx^2 + dy^2 <= r^2.
Rgb Expected(const Look &look, int x, int y)
{
    // Comparing squared distances keeps the test in whole numbers. With centre (8, 8) and radii 8
    // and 7, pixel (8, 0) gives 64 and is ring, (8, 1) gives 49 and is disc, and (0, 0) gives 128
    // and is background.
    const int d2 = (x - look.cx) * (x - look.cx) + (y - look.cy) * (y - look.cy);
    // The inner disc has to be tested first, because its pixels also lie within the outer radius
    // and would otherwise count as ring.
    if (d2 <= look.inner * look.inner)
        return look.disc;
    if (d2 <= look.outer * look.outer)
        return look.ring;
    return look.back;
}

::testing::AssertionResult Shows(const VaskwxBitmapCache *cache, VASKIMAGETYPE slot, int w, int h, const Look &look)
{
    const wxBitmap *bitmap = nullptr;
    if (!cache->GetImage(slot, bitmap) || bitmap == nullptr)
        return ::testing::AssertionFailure() << "slot " << slot << " is empty";
    // The size is settled before any pixel is read, so the loops below stay inside the image.
    if (bitmap->GetWidth() != w || bitmap->GetHeight() != h)
        return ::testing::AssertionFailure()
               << "slot " << slot << " is " << bitmap->GetWidth() << " x " << bitmap->GetHeight();
    const wxImage image = bitmap->ConvertToImage();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgb got{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
            const Rgb want = Expected(look, x, y);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "slot " << slot << " pixel (" << x << ", " << y << "): (" << got[0] << ", " << got[1] << ", "
                       << got[2] << ") instead of (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    return ::testing::AssertionSuccess();
}

// Only the ring colour depends on the state; background and disc are the same in all six images,
// so the callers pass the disc colour separately.
struct StateRing
{
    VASKIMAGETYPE slot;
    Rgb ring;
};

// Grey for off and on, blue while over, black while down.
const StateRing kStates[] = {
    {VIT_OFF, kGreyRgb}, {VIT_OFF_MOUSE_OVER, kBlueRgb}, {VIT_OFF_DOWN, kBlackRgb},
    {VIT_ON, kGreyRgb},  {VIT_ON_MOUSE_OVER, kBlueRgb},  {VIT_ON_DOWN, kBlackRgb},
};

void ExpectAllStates(const VaskColImageHolder &holder, int w, int h, int cx, int cy, int outer, int inner,
                     const Rgb &disc)
{
    for (const StateRing &state : kStates)
    {
        // Adds the slot number to any failure below. EXPECT rather than ASSERT lets the remaining
        // states be checked after one has failed.
        SCOPED_TRACE(static_cast<int>(state.slot));
        EXPECT_TRUE(
            Shows(holder.GetImageCache(), state.slot, w, h, {cx, cy, outer, inner, kWhiteRgb, state.ring, disc}));
    }
}

TEST(VaskColImageHolder, TheTreesSwatchDrawsSixStates)
{
    const VaskColImageHolder holder(17, 17, kWhite, kGrey, kBlue, kBlack, kRed);
    // For a width of 17 the centre and the outer radius are both 17 / 2 = 8, and the inner radius
    // is one less, which leaves the one-pixel ring.
    ExpectAllStates(holder, 17, 17, 8, 8, 8, 7, kRedRgb);
    EXPECT_EQ(holder.GetImageCache()->GetWidth(), 17);
    EXPECT_EQ(holder.GetImageCache()->GetHeight(), 17);
}

TEST(VaskColImageHolder, OnlyTheSixStateSlotsAreFilledAndOwned)
{
    const VaskColImageHolder holder(17, 17, kWhite, kGrey, kBlue, kBlack, kRed);
    const VaskwxBitmapCache *cache = holder.GetImageCache();
    std::vector<VASKIMAGETYPE> states;
    cache->GetStates(states);
    // The order of the slots is compared too, and it differs from the order of kStates.
    EXPECT_EQ(states, (std::vector<VASKIMAGETYPE>{VIT_OFF, VIT_ON, VIT_ON_MOUSE_OVER, VIT_OFF_MOUSE_OVER, VIT_ON_DOWN,
                                                  VIT_OFF_DOWN}));
    EXPECT_TRUE(cache->ImageInfoList.empty());
    for (VASKIMAGETYPE empty : {VIT_IMAGE, VIT_UNUSED, VIT_DISABLED_ON, VIT_DISABLED_OFF})
    {
        // Starts as a non-null pointer, so the nullptr expected below can only come from GetImage
        // clearing it for an empty slot.
        const wxBitmap *bitmap = &wxNullBitmap;
        EXPECT_FALSE(cache->GetImage(empty, bitmap));
        EXPECT_EQ(bitmap, nullptr);
    }
    for (const StateRing &state : kStates)
    {
        EXPECT_TRUE(cache->m_images[state.slot].bOwn);
    }
}

TEST(VaskColImageHolder, ChangeColourRedrawsEveryImageInTheSameCache)
{
    VaskColImageHolder holder(17, 17, kWhite, kGrey, kBlue, kBlack, kRed);
    // Taken before the change, to show that the holder refills this cache instead of replacing it;
    // a pointer a caller kept still leads to the new images.
    const VaskwxBitmapCache *cache = holder.GetImageCache();
    holder.ChangeColour(kGreen);
    EXPECT_EQ(holder.GetImageCache(), cache);
    const Color now = holder.GetCurrentColour();
    EXPECT_EQ(now.r, 0.0);
    EXPECT_EQ(now.g, 1.0);
    EXPECT_EQ(now.b, 0.0);
    ExpectAllStates(holder, 17, 17, 8, 8, 8, 7, kGreenRgb);
    // The same colour again still gives six complete images.
    holder.ChangeColour(kGreen);
    ExpectAllStates(holder, 17, 17, 8, 8, 8, 7, kGreenRgb);
    std::vector<VASKIMAGETYPE> states;
    cache->GetStates(states);
    // Redrawing twice must replace the slots' images, not add further states to the list.
    EXPECT_EQ(states.size(), 6u);
}

TEST(VaskColImageHolder, TheRadiiFollowTheWidth)
{
    // 20 x 10: discs of 10 and 9 about (10, 5), cut off at the top and bottom.
    const VaskColImageHolder wide(20, 10, kWhite, kGrey, kBlue, kBlack, kRed);
    // Pixel (0, 5) is 10 away from the centre and is ring, the corner (0, 0) has a squared
    // distance of 125 and is background, and (10, 0) lies in the disc, so no ring shows at the top
    // there.
    ExpectAllStates(wide, 20, 10, 10, 5, 10, 9, kRedRgb);
    // 10 x 20: discs of 5 and 4 about (5, 10), white above and below.
    const VaskColImageHolder tall(10, 20, kWhite, kGrey, kBlue, kBlack, kRed);
    ExpectAllStates(tall, 10, 20, 5, 10, 5, 4, kRedRgb);
}

TEST(VaskColImageHolder, AOnePixelSwatchIsItsColour)
{
    const VaskColImageHolder holder(1, 1, kWhite, kGrey, kBlue, kBlack, kRed);
    // Both radii are 0 and the only pixel is the centre, so the disc test matches first and no
    // ring is visible.
    ExpectAllStates(holder, 1, 1, 0, 0, 0, 0, kRedRgb);
}

class VaskColImageHolderDeathTest : public ::testing::Test
{
protected:
    // In this style the child process runs the test program afresh up to the death statement
    // instead of continuing from a bare fork, which matters when a GUI toolkit may have started
    // threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VaskColImageHolderDeathTest, ASizeOfZeroStops)
{
    // A regular expression for the start of the message: source file, then the constructor's
    // signature, with its parentheses escaped so that they match literally. Each case appends the
    // condition that failed, which tells the width check from the height check.
    const std::string where = "src/GraphicsFunctions.*VaskColImageHolder::VaskColImageHolder\\(int, int, Color, "
                              "Color, Color, Color, Color\\).*";
    EXPECT_DEATH(VaskColImageHolder(0, 17, kWhite, kGrey, kBlue, kBlack, kRed), where + "xsize > 0");
    EXPECT_DEATH(VaskColImageHolder(17, 0, kWhite, kGrey, kBlue, kBlack, kRed), where + "ysize > 0");
    EXPECT_DEATH(VaskColImageHolder(-3, 17, kWhite, kGrey, kBlue, kBlack, kRed), where + "xsize > 0");
    // The width is tested first.
    EXPECT_DEATH(VaskColImageHolder(0, 0, kWhite, kGrey, kBlue, kBlack, kRed), where + "xsize > 0");
}

} // namespace
