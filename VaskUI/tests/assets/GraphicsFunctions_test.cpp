/*
 * Checks the conversions between the engine's Bitmap, BitmapA and colour types and their wxWidgets
 * counterparts, the grey-mask functions, mirrors and scaling, the filter over a wxImage, and the
 * preview filter with undo. Most tests compute small images by hand and compare exact bytes. Two
 * rounding rules run through them: colour conversions truncate, while writes through a filter
 * round, and both saturate. Programming errors such as a wrong format are expected to stop the
 * program and are tested in child processes. The preview tests compare three views of one picture:
 * the target, the device context and its bitmap.
 */
#include "GraphicsFunctions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <wx/dcmemory.h>

#include "Bitmap.h"
#include "Drawing.h"
#include "Filter.h"
#include "ToolkitTestSupport.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

using Rgb = std::array<int, 3>;

Rgb PixelOf(const wxImage &image, int x, int y)
{
    // Rows follow each other without padding, three bytes to a pixel: in an image 5 wide, pixel
    // (1, 2) starts at byte 3 * (2 * 5 + 1) = 33. Nothing is checked, so the image must be valid
    // and the pixel inside it.
    const unsigned char *p = image.GetData() + 3 * (y * image.GetWidth() + x);
    return {p[0], p[1], p[2]};
}

Rgb RgbOf(const wxColour &c)
{
    return {c.Red(), c.Green(), c.Blue()};
}

std::vector<int> BytesOf(const Bitmap &b)
{
    // The bytes are widened to int, so a failed comparison prints numbers instead of characters.
    return std::vector<int>(b.data, b.data + b.ByteCount());
}

// A w x h GUI image whose pixel (x, y) is (x * 10 + y, 100 + x, 200 - y).
wxImage Pattern(int w, int h)
{
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, x * 10 + y, 100 + x, 200 - y);
    return image;
}

// An image filled with one colour.
wxImage Filled(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

// Stands for a component that is no number at all. The tests expect it to end up as 0, since
// converting it straight to an integer would be undefined behaviour.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class GraphicsDeathTest : public ::testing::Test
{
protected:
    // In this style the child process starts the test program again and runs the one test from its
    // beginning, instead of carrying on from a fork. That matters once a GUI toolkit may have
    // started threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// ---------------------------------------------------------------- colours

TEST(ColourConversion, EngineColourToBytesTruncatesAndSaturates)
{
    // Each component is multiplied by 255 and cut off: 0.5 gives 127.5 and so 127, 0.999 gives
    // 254.745 and so 254, 0.25 gives 63.75 and so 63. Values beyond the range stop at 0 or 255,
    // infinities included.
    struct Case
    {
        double r, g, b;
        Rgb expected;
    } cases[] = {
        {1.0, 0.5, 0.0, {255, 127, 0}},
        // Out of range saturates instead of wrapping (wrapped: 50, 231).
        {1.2, -0.1, 0.0, {255, 0, 0}},
        {0.999, 1.0 / 255, 254.5 / 255, {254, 1, 254}},
        {1e300, -1e300, kNaN, {255, 0, 0}},
        {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0.25, {255, 0, 63}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.r << " " << c.g << " " << c.b);
        EXPECT_EQ(RgbOf(CtoWxC(Color(c.r, c.g, c.b))), c.expected);
        const wxColour withAlpha = CAtoWxC(ColorA(c.r, c.g, c.b, 0.2));
        EXPECT_EQ(RgbOf(withAlpha), c.expected);
        EXPECT_EQ(withAlpha.Alpha(), wxALPHA_OPAQUE) << "the engine alpha is ignored";
    }
}

TEST(ColourConversion, BytesToEngineColour)
{
    const Color c = WxCtoC(wxColour(255, 128, 0));
    EXPECT_EQ(c.r, 1.0);
    EXPECT_EQ(c.g, 128 / 255.0);
    EXPECT_EQ(c.b, 0.0);
    const ColorA a = WxCtoCA(wxColour(255, 128, 0, 7));
    // The GUI alpha of 7 is dropped as well: the engine colour is always opaque here.
    EXPECT_EQ(a, ColorA(1.0, 128 / 255.0, 0.0, 1.0));
    // Every byte comes back unchanged through the truncating rule.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(CtoWxC(WxCtoC(wxColour(v, v, v))).Red(), v);
}

TEST(ColourConversion, InvalidGuiColourReadsAsBlackWithoutWxAssertion)
{
    // Asking an invalid wxColour for its components can raise a wx assertion, so the conversion
    // has to test for validity first and answer with black, opaque where there is an alpha.
    EXPECT_EQ(WxCtoC(wxNullColour), Color(0, 0, 0));
    EXPECT_EQ(WxCtoCA(wxColour()), ColorA(0, 0, 0, 1));
}

// ---------------------------------------------------------------- images

TEST(ImageConversion, GuiImageToBitmapCopiesBytes)
{
    const wxImage in = Pattern(3, 2);
    // Starts with another size, another format and a fill of 5, so a conversion that kept anything
    // of the old image would be noticed.
    Bitmap out(7, 7, 1, 5);
    ASSERT_TRUE(ConvertTo(out, in));
    ASSERT_EQ(out.width, 3);
    ASSERT_EQ(out.height, 2);
    EXPECT_EQ(out.format, 3);
    EXPECT_EQ(out.PixelSize(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const Rgb p = PixelOf(in, x, y);
            EXPECT_EQ((Rgb{out.Pixel(x, y)[0], out.Pixel(x, y)[1], out.Pixel(x, y)[2]}), p);
        }
}

TEST(ImageConversion, GuiImageToBitmapAIsOpaqueWhateverOutHeld)
{
    const wxImage in = Pattern(4, 3);
    // The old alpha of 0 would make the result invisible if it were kept. The conversion has to
    // write 255 itself, as the GUI image has no alpha to copy.
    BitmapA out(2, 9, 1, 0); // another size and format, alpha 0
    ASSERT_TRUE(ConvertTo(out, in));
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 3);
    EXPECT_EQ(out.format, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const unsigned char *p = out.Pixel(x, y);
            EXPECT_EQ((Rgb{p[0], p[1], p[2]}), PixelOf(in, x, y));
            EXPECT_EQ(p[3], 255);
        }
    // Back again: the alpha is dropped, the colours are as they were.
    wxImage back;
    ASSERT_TRUE(ConvertTo(back, out));
    ASSERT_TRUE(back.IsOk());
    EXPECT_FALSE(back.HasAlpha());
    ASSERT_EQ(back.GetWidth(), 4);
    ASSERT_EQ(back.GetHeight(), 3);
    // 4 x 3 pixels of three bytes each, so the whole image is compared.
    EXPECT_EQ(0, memcmp(back.GetData(), in.GetData(), 4 * 3 * 3));
}

TEST(ImageConversion, EngineImagesToGuiImage)
{
    struct Case
    {
        const char *what;
        Bitmap *image;
        std::vector<unsigned char> pixels; // two pixels in the image's layout
        std::vector<Rgb> expected;
    };
    Bitmap rgb(2, 1, 3, 0), grey(2, 1, 1, 0);
    BitmapA rgba(2, 1, 3, 0), greyAlpha(2, 1, 1, 0);
    // Format counts the colour bytes, and alpha adds one more: a pixel takes 3, 1, 4 and 2 bytes
    // in these four rows. A grey level is repeated in all three GUI channels and alpha is left
    // out.
    const Case cases[] = {
        {"rgb", &rgb, {1, 2, 3, 4, 5, 6}, {{1, 2, 3}, {4, 5, 6}}},
        {"grey", &grey, {7, 250}, {{7, 7, 7}, {250, 250, 250}}},
        {"rgba", &rgba, {1, 2, 3, 9, 4, 5, 6, 0}, {{1, 2, 3}, {4, 5, 6}}},
        {"grey and alpha", &greyAlpha, {200, 10, 30, 255}, {{200, 200, 200}, {30, 30, 30}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::copy(c.pixels.begin(), c.pixels.end(), c.image->data);
        wxImage out = Pattern(5, 5);
        // Overloads are chosen by the static type, and the table holds plain Bitmap pointers. The
        // cast brings back the real type, so that the BitmapA overload runs for images with alpha.
        const bool ok =
            c.image->HasAlpha() ? ConvertTo(out, *static_cast<BitmapA *>(c.image)) : ConvertTo(out, *c.image);
        ASSERT_TRUE(ok);
        ASSERT_EQ(out.GetWidth(), 2);
        ASSERT_EQ(out.GetHeight(), 1);
        EXPECT_EQ(PixelOf(out, 0, 0), c.expected[0]);
        EXPECT_EQ(PixelOf(out, 1, 0), c.expected[1]);
    }
}

TEST(ImageConversion, EmptyImagesBothWaysWithoutWxAssertion)
{
    // Engine to GUI: the image is destroyed, not created at 0 x 0.
    wxImage gui = Pattern(2, 2);
    // An empty engine image is a valid input, so the call reports success. The caller has to test
    // IsOk before using the result.
    EXPECT_TRUE(ConvertTo(gui, Bitmap()));
    EXPECT_FALSE(gui.IsOk());
    gui = Pattern(2, 2);
    EXPECT_TRUE(ConvertTo(gui, BitmapA()));
    EXPECT_FALSE(gui.IsOk());

    // GUI to engine: the engine image becomes empty.
    Bitmap b(3, 3, 3, 0);
    EXPECT_TRUE(ConvertTo(b, wxImage()));
    EXPECT_TRUE(b.Empty());
    BitmapA a(3, 3, 3, 0);
    EXPECT_TRUE(ConvertTo(a, wxImage()));
    EXPECT_TRUE(a.Empty());

    // Into a GUI bitmap: the null bitmap, also over one that was set.
    Bitmap small(1, 1, 3, 0);
    wxBitmap bitmap;
    // A real 1 x 1 bitmap is put in first each time, otherwise the null result could simply be the
    // starting state.
    ASSERT_TRUE(ConvertTo(bitmap, small));
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_TRUE(ConvertTo(bitmap, Bitmap()));
    EXPECT_FALSE(bitmap.IsOk());
    ASSERT_TRUE(ConvertTo(bitmap, small));
    EXPECT_TRUE(ConvertTo(bitmap, BitmapA()));
    EXPECT_FALSE(bitmap.IsOk());
}

TEST(ImageConversion, EngineImageThatCannotBeMadeWritesNothing)
{
    // Wider than any engine image may be.
    const wxImage wide(Bitmap::kMaxSide + 1, 1);
    ASSERT_TRUE(wide.IsOk());
    Bitmap b(2, 2, 3, 0);
    // On failure the old 2 x 2 picture is gone too: the output is left empty, so a caller who
    // ignores the result does not go on with stale pixels.
    EXPECT_FALSE(ConvertTo(b, wide));
    EXPECT_TRUE(b.Empty());
    BitmapA a(2, 2, 3, 0);
    EXPECT_FALSE(ConvertTo(a, wide));
    EXPECT_TRUE(a.Empty());
}

TEST(ImageConversion, EngineImagesToGuiBitmapsReadBack)
{
    Bitmap rgb(3, 2, 3, 0);
    BitmapA grey(3, 2, 1, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            unsigned char *p = rgb.Pixel(x, y);
            p[0] = static_cast<unsigned char>(40 * x);
            p[1] = static_cast<unsigned char>(100 + 50 * y);
            p[2] = 7;
            unsigned char *q = grey.Pixel(x, y);
            // Stays between 30 and 151 and differs for each pixel, so swapped rows or columns
            // would be noticed. The red values 0, 40, 80 and green values 100, 150 do the same for
            // the colour image.
            q[0] = static_cast<unsigned char>(30 + 60 * x + y);
            q[1] = 3; // alpha, dropped
        }
    wxBitmap fromRgb, fromGrey;
    ASSERT_TRUE(ConvertTo(fromRgb, rgb));
    ASSERT_TRUE(ConvertTo(fromGrey, grey));
    ASSERT_EQ(fromRgb.GetSize(), wxSize(3, 2));
    ASSERT_EQ(fromGrey.GetSize(), wxSize(3, 2));
    const wxImage a = fromRgb.ConvertToImage(), b = fromGrey.ConvertToImage();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            EXPECT_EQ(PixelOf(a, x, y), (Rgb{40 * x, 100 + 50 * y, 7}));
            const int g = 30 + 60 * x + y;
            EXPECT_EQ(PixelOf(b, x, y), (Rgb{g, g, g}));
        }
}

TEST(ImageConversion, CopySharesDataAndSelfCopyChangesNothing)
{
    wxImage a = Pattern(2, 2);
    const wxImage b = Pattern(5, 3);
    ASSERT_TRUE(Copy(a, b));
    EXPECT_EQ(a.GetWidth(), 5);
    EXPECT_EQ(a.GetHeight(), 3);
    // wxImage counts references, so a copy means that both objects point to the same bytes. That
    // makes Copy cheap, and it is why functions that write into an image must first give it bytes
    // of its own.
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_TRUE(a.IsSameAs(b));

    unsigned char *const data = a.GetData();
    // Dropping the old data before taking the new would lose the picture when both are the same
    // object. The address must also stay the same, so no hidden duplicate is made.
    ASSERT_TRUE(Copy(a, a));
    ASSERT_TRUE(Copy(a, b)); // already shared
    EXPECT_EQ(a.GetData(), data);
    EXPECT_EQ(PixelOf(a, 4, 2), PixelOf(Pattern(5, 3), 4, 2));

    wxImage empty;
    ASSERT_TRUE(Copy(a, empty));
    EXPECT_FALSE(a.IsOk());
}

// Writing into an image that shares its data by Copy must not change the other.
TEST(ImageConversion, WritesIntoSharedDataLeaveTheOtherImage)
{
    const wxImage original = Pattern(3, 3);
    wxImage shared;
    Copy(shared, original);
    Color red(1, 0, 0);
    // Writing straight through GetData would recolour the original as well, because wxImage does
    // not separate shared data on that call.
    ASSERT_TRUE(ClearwxImage(shared, red));
    EXPECT_EQ(PixelOf(shared, 1, 1), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(original, 1, 1), PixelOf(Pattern(3, 3), 1, 1));

    wxImage blended;
    Copy(blended, original);
    BasicwxImageFilter filter(blended);
    ColorA white(1, 1, 1, 1);
    // The same rule holds for writes through a filter, where only one pixel changes but all of the
    // data has to be separated beforehand.
    ASSERT_TRUE(filter.WritePixelI(2, 2, white, 0.5));
    EXPECT_NE(PixelOf(blended, 2, 2), PixelOf(original, 2, 2));
    EXPECT_EQ(PixelOf(original, 2, 2), PixelOf(Pattern(3, 3), 2, 2));
}

TEST(ImageConversion, BlitDrawsOverlayIntoCopyOfBase)
{
    BitmapA base(3, 3, 3, 0), overlay(2, 1, 3, 0);
    const unsigned char blue[4] = {0, 0, 255, 255}, red[4] = {255, 0, 0, 255};
    // The first argument is the number of bytes in one pixel: 4 with alpha, 3 in the plain case
    // further down.
    base.Set(4, blue);
    overlay.Set(4, red);
    const std::vector<int> baseBytes = BytesOf(base), overlayBytes = BytesOf(overlay);
    wxImage out;
    // The overlay is 2 wide and 1 high, so placed at (1, 2) it covers (1, 2) and (2, 2) and ends
    // exactly at the border of the 3 x 3 base. The drawing happens in a copy, hence the later
    // checks that both inputs kept their bytes.
    ASSERT_TRUE(BlitwxImage(out, base, overlay, 1, 2));
    ASSERT_EQ(out.GetSize(), wxSize(3, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const bool covered = y == 2 && x >= 1;
            EXPECT_EQ(PixelOf(out, x, y), covered ? (Rgb{255, 0, 0}) : (Rgb{0, 0, 255})) << x << "," << y;
        }
    EXPECT_EQ(BytesOf(base), baseBytes);
    EXPECT_EQ(BytesOf(overlay), overlayBytes);

    Bitmap plainBase(2, 2, 3, 0), plainOverlay(1, 1, 3, 0);
    const unsigned char grey[3] = {90, 90, 90}, green[3] = {0, 200, 0};
    plainBase.Set(3, grey);
    plainOverlay.Set(3, green);
    ASSERT_TRUE(BlitwxImage(out, plainBase, plainOverlay, 0, 1));
    ASSERT_EQ(out.GetSize(), wxSize(2, 2));
    EXPECT_EQ(PixelOf(out, 0, 1), (Rgb{0, 200, 0}));
    EXPECT_EQ(PixelOf(out, 1, 1), (Rgb{90, 90, 90}));
    EXPECT_EQ(PixelOf(out, 0, 0), (Rgb{90, 90, 90}));
    // Four pixels of three bytes, all still 90: the green overlay went into the output only.
    EXPECT_EQ(BytesOf(plainBase), std::vector<int>(12, 90));
}

TEST(ImageConversion, ClearFillsEveryPixelTruncatedAndSaturated)
{
    wxImage image = Pattern(4, 2);
    Color c(1.0, 0.5, 0.0);
    ASSERT_TRUE(ClearwxImage(image, c));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelOf(image, x, y), (Rgb{255, 127, 0}));
    // Clearing follows the rule of the colour conversions and not the rounding of the filters: 0.5
    // above became 127, and values outside the range, as well as NaN, stop at the ends.
    Color over(1.2, -0.1, kNaN);
    ASSERT_TRUE(ClearwxImage(image, over));
    EXPECT_EQ(PixelOf(image, 3, 1), (Rgb{255, 0, 0}));
}

TEST_F(GraphicsDeathTest, ConversionProgrammingErrorsStop)
{
    Bitmap two(1, 1, 3, 0);
    // Only 1 and 3 colour bytes are handled. The field is overwritten by hand to get a value that
    // neither branch accepts.
    two.format = 2;
    wxImage out;
    // Compilers print a function's signature with or without a space before the "&", and the
    // pattern accepts both. It also tells the Bitmap overload from the BitmapA one.
    EXPECT_DEATH(ConvertTo(out, two), "src/GraphicsFunctions.*ConvertTo\\(wxImage ?&, const Bitmap ?&\\)");
    BitmapA twoA(1, 1, 3, 0);
    twoA.format = 2;
    EXPECT_DEATH(ConvertTo(out, twoA), "src/GraphicsFunctions.*ConvertTo\\(wxImage ?&, const BitmapA ?&\\)");
    wxBitmap bitmap;
    EXPECT_DEATH(ConvertTo(bitmap, two), "src/GraphicsFunctions.*ConvertTo");
    two.format = 3;
    twoA.format = 3;

    wxImage empty;
    Color c(1, 1, 1);
    EXPECT_DEATH(ClearwxImage(empty, c), "src/GraphicsFunctions.*ClearwxImage");
}

// ---------------------------------------------------------------- grey masks

struct GreyCase
{
    const char *what;
    // One signature for all six functions, so a single loop can run the table. The two that work
    // on alpha alone take no colour and go through the small adapters below.
    bool (*run)(BitmapA &, const wxImage &, const Color &);
    Rgb mask;
    Color colour;
    // Red, green, blue and alpha of the tested pixel. Channels that a function does not touch must
    // have the same value in both arrays.
    std::array<int, 4> before, after;
};

// Fits MapAlphaFromGrey to the table's signature and ignores the colour.
bool RunMapAlpha(BitmapA &o, const wxImage &g, const Color &)
{
    return MapAlphaFromGrey(o, g);
}
bool RunSetAlpha(BitmapA &o, const wxImage &g, const Color &)
{
    return SetAlphaFromGrey(o, g);
}

TEST(GreyFunctions, EdgeCases)
{
    const Color none(0.3, 0.6, 0.9);
    // The level is the mean of the mask's three bytes in whole numbers: {1, 1, 0} gives 2 / 3 = 0
    // and {10, 20, 31} gives 61 / 3 = 20. Mapping alpha knows only two results, 0 for level 0 and
    // 255 otherwise, while setting alpha stores the level. Mapping colours mixes: level 128 with
    // black turns 200 into 200 * 127 / 255 = 99.6, cut to 99. Setting colours scales the colour by
    // the level and ignores the old one: 200 * 0.5 = 100.
    const GreyCase cases[] = {
        {"map alpha, level 1", RunMapAlpha, {1, 1, 1}, none, {10, 20, 30, 40}, {10, 20, 30, 255}},
        {"map alpha, level 2/3 is 0", RunMapAlpha, {1, 1, 0}, none, {10, 20, 30, 40}, {10, 20, 30, 0}},
        {"set alpha", RunSetAlpha, {10, 20, 31}, none, {10, 20, 30, 40}, {10, 20, 30, 20}},
        {"map colours, level 0 keeps",
         MapColoursFromGrey,
         {0, 0, 0},
         Color(1, 1, 1),
         {10, 20, 30, 40},
         {10, 20, 30, 40}},
        {"map colours, level 255 gives colour",
         MapColoursFromGrey,
         {255, 255, 255},
         Color(1, 0, 0),
         {10, 20, 30, 40},
         {255, 0, 0, 40}},
        {"map colours, mixing",
         MapColoursFromGrey,
         {128, 128, 128},
         Color(0, 0, 0),
         {200, 200, 200, 40},
         {99, 99, 99, 40}},
        // Saturated where wrapping gave 197 and 109.
        {"map colours, out of range",
         MapColoursFromGrey,
         {200, 200, 200},
         Color(2.0, -1.0, 0.0),
         {250, 250, 250, 40},
         {255, 53, 53, 40}},
        {"map all", MapAllFromGrey, {128, 128, 128}, Color(0, 0, 0), {200, 200, 200, 40}, {99, 99, 99, 255}},
        {"map all, level 0", MapAllFromGrey, {0, 0, 2}, Color(1, 1, 1), {200, 200, 200, 40}, {200, 200, 200, 0}},
        {"set colours", SetColoursFromGrey, {200, 200, 200}, Color(1.0, 0.5, 0.0), {1, 2, 3, 40}, {200, 100, 0, 40}},
        {"set colours, out of range",
         SetColoursFromGrey,
         {200, 200, 200},
         Color(1.5, -0.5, kNaN),
         {1, 2, 3, 40},
         {255, 0, 0, 40}},
        {"set all", SetAllFromGrey, {200, 200, 200}, Color(1.0, 0.5, 0.0), {1, 2, 3, 40}, {200, 100, 0, 200}},
    };
    for (const GreyCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Two pixels: the case's, and a neighbour with mask level 255 that shows
        // the pixels are not mixed up.
        BitmapA out(2, 1, 3, 0);
        // Fills pixel 0 with the case's starting values, alpha included, since the constructor
        // left zeros there.
        std::copy(c.before.begin(), c.before.end(), out.Pixel(0, 0));
        wxImage mask(2, 1);
        mask.SetRGB(0, 0, c.mask[0], c.mask[1], c.mask[2]);
        mask.SetRGB(1, 0, 255, 255, 255);
        ASSERT_TRUE(c.run(out, mask, c.colour));
        const unsigned char *p = out.Pixel(0, 0);
        EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), c.after);
    }
}

TEST(GreyFunctions, EmptyOutAndMaskOfFormatThreeDoNothing)
{
    BitmapA out(1, 1, 3, 0);
    out.Clear(); // keeps format 3, no pixels
    // An image without data has size 0 x 0, which agrees with the emptied output. The size check
    // passes and there is no pixel to visit.
    wxImage mask;
    EXPECT_TRUE(SetAllFromGrey(out, mask, Color(1, 1, 1)));
    EXPECT_TRUE(out.Empty());
}

TEST_F(GraphicsDeathTest, GreyFunctionsStopOnMismatchBeforeWriting)
{
    struct Named
    {
        const char *name;
        bool (*run)(BitmapA &, const wxImage &, const Color &);
    } functions[] = {
        {"MapAlphaFromGrey", RunMapAlpha},          {"MapColoursFromGrey", MapColoursFromGrey},
        {"MapAllFromGrey", MapAllFromGrey},         {"SetAlphaFromGrey", RunSetAlpha},
        {"SetColoursFromGrey", SetColoursFromGrey}, {"SetAllFromGrey", SetAllFromGrey},
    };
    wxImage mask = Filled(2, 2, 255, 255, 255);
    // Wider by one column but equal in height, so the check on the width is the one that has to
    // stop each function.
    BitmapA wider(3, 2, 3, 0);
    for (const Named &f : functions)
    {
        EXPECT_DEATH(f.run(wider, mask, Color(1, 1, 1)), std::string("src/GraphicsFunctions.*") + f.name + ".*width");
    }
    // The height is tested first; then the format.
    BitmapA tallAndWide(3, 3, 3, 0);
    EXPECT_DEATH(MapAllFromGrey(tallAndWide, mask, Color(1, 1, 1)), "src/GraphicsFunctions.*MapAllFromGrey.*height");
    // The size agrees with the mask, which leaves the format as the only reason to stop.
    BitmapA grey(2, 2, 1, 0);
    EXPECT_DEATH(SetAlphaFromGrey(grey, mask), "src/GraphicsFunctions.*SetAlphaFromGrey.*format == 3");
}

// ---------------------------------------------------------------- mirrors and scaling

TEST(Mirrors, FlipOneRowAndOneColumn)
{
    wxImage in(3, 1);
    in.SetRGB(0, 0, 10, 0, 0);
    in.SetRGB(1, 0, 20, 0, 0);
    in.SetRGB(2, 0, 30, 0, 0);
    BasicwxImageFilter source(in);

    wxImage hoz; // empty: FlipHoz creates it at in's size
    BasicwxImageFilter hozFilter(hoz);
    // The output filter must be able to create its image, since the flip sets the size itself. The
    // result appears in hoz because the filter refers to that variable.
    ASSERT_TRUE(FlipHoz(hozFilter, source));
    ASSERT_TRUE(hoz.IsOk());
    ASSERT_EQ(hoz.GetSize(), wxSize(3, 1));
    EXPECT_EQ(PixelOf(hoz, 0, 0)[0], 30);
    EXPECT_EQ(PixelOf(hoz, 1, 0)[0], 20);
    EXPECT_EQ(PixelOf(hoz, 2, 0)[0], 10);

    // An image of the wrong size is replaced by one of the source's size, so nothing of the 5 x 5
    // pattern may remain.
    wxImage vert = Pattern(5, 5);
    BasicwxImageFilter vertFilter(vert);
    ASSERT_TRUE(FlipVert(vertFilter, source));
    ASSERT_EQ(vert.GetSize(), wxSize(3, 1));
    EXPECT_EQ(0, memcmp(vert.GetData(), in.GetData(), 9)) << "one row stays as it is";

    // Engine filters: a column of two greys turned upside down.
    Bitmap column(1, 2, 1, 0), flipped;
    column.data[0] = 5;
    column.data[1] = 250;
    // Set before the filter is made, so that the picture created by the flip has one byte per
    // pixel, as the checks on data[0] and data[1] expect.
    flipped.format = 1; // an empty grey image
    std::unique_ptr<Filter> from = CreateFilter(column), to = CreateFilter(flipped);
    ASSERT_TRUE(FlipVert(*to, *from));
    ASSERT_EQ(flipped.width, 1);
    ASSERT_EQ(flipped.height, 2);
    EXPECT_EQ(flipped.data[0], 250);
    EXPECT_EQ(flipped.data[1], 5);
}

TEST(Scale, TwiceAsWideSamplesAtHalfPixelSteps)
{
    // u = 0, 0.5, 1, 1.5: the edge, the first pixel's centre, between the two, the second's centre.
    Bitmap in(2, 1, 3, 0);
    const unsigned char left[3] = {10, 100, 0}, right[3] = {30, 200, 255};
    std::copy(left, left + 3, in.Pixel(0, 0));
    std::copy(right, right + 3, in.Pixel(1, 0));
    // The size of the output decides the scale, so it has to exist before the call. Here each step
    // in the output is half a pixel in the input.
    Bitmap out(4, 1, 3, 0);
    ASSERT_TRUE(Scale(out, in));
    // Between the two, the bilinear sample is their mean, rounded.
    EXPECT_EQ(BytesOf(out), (std::vector<int>{10, 100, 0, 10, 100, 0, 20, 150, 128, 30, 200, 255}));

    // The same steps downwards, with grey and alpha as the two bytes of a pixel. The third row
    // lies between the two inputs: grey (40 + 80) / 2 = 60 and alpha (0 + 200) / 2 = 100.
    BitmapA inA(1, 2, 1, 0), outA(1, 4, 1, 0);
    inA.data[0] = 40;
    inA.data[1] = 0;
    inA.data[2] = 80;
    inA.data[3] = 200;
    ASSERT_TRUE(Scale(outA, inA));
    EXPECT_EQ(BytesOf(outA), (std::vector<int>{40, 0, 40, 0, 60, 100, 80, 200}));
    EXPECT_EQ(outA.width, 1);
    EXPECT_EQ(outA.height, 4);
}

TEST(Scale, IntoEmptyOutWritesNothing)
{
    // An output without pixels asks for nothing, which counts as success. It does not mean "use
    // the input's size", unlike the flips above.
    Bitmap in(2, 2, 3, 0), out;
    const std::vector<int> before = BytesOf(in);
    EXPECT_TRUE(Scale(out, in));
    EXPECT_TRUE(out.Empty());
    EXPECT_EQ(BytesOf(in), before);
    BitmapA inA(2, 2, 3, 0), outA;
    EXPECT_TRUE(Scale(outA, inA));
    EXPECT_TRUE(outA.Empty());
}

TEST_F(GraphicsDeathTest, ScaleFromEmptyOrOtherFormatStops)
{
    // The output is valid in these checks, so it is the input that stops the call: one has no
    // pixels, the other a format that differs from the output's.
    Bitmap out(2, 2, 3, 0), empty, grey(2, 2, 1, 0);
    EXPECT_DEATH(Scale(out, empty), "src/GraphicsFunctions.*Scale\\(Bitmap ?&, Bitmap ?&\\).*HasPixels");
    EXPECT_DEATH(Scale(out, grey), "src/GraphicsFunctions.*Scale\\(Bitmap ?&, Bitmap ?&\\).*format");
    BitmapA outA(2, 2, 3, 0), emptyA, greyA(2, 2, 1, 0);
    EXPECT_DEATH(Scale(outA, emptyA), "src/GraphicsFunctions.*Scale\\(BitmapA ?&, BitmapA ?&\\).*HasPixels");
    EXPECT_DEATH(Scale(outA, greyA), "src/GraphicsFunctions.*Scale\\(BitmapA ?&, BitmapA ?&\\).*format");
    // An RGBA image seen as a plain one has another layout.
    EXPECT_DEATH(Scale(out, static_cast<Bitmap &>(outA)), "src/GraphicsFunctions.*Scale.*HasAlpha");
}

// ---------------------------------------------------------------- the image filter

TEST(ImageFilter, BoundsRefuseAndChangeNothing)
{
    wxImage image = Pattern(3, 2);
    std::unique_ptr<Filter> f = CreateFilter(image);
    EXPECT_EQ(f->GetWidth(), 3);
    EXPECT_EQ(f->GetHeight(), 2);
    ColorA white(1, 1, 1, 1);
    // One step beyond each side, two corners, and one far away. The point (3, 0) matters most:
    // without a check on x its offset would be that of (0, 1), a real pixel, and the write would
    // land there unnoticed.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {-1, -1}, {3, 2}, {1000000, 1}};
    for (const auto &p : outside)
    {
        SCOPED_TRACE(::testing::Message() << p[0] << "," << p[1]);
        EXPECT_FALSE(f->WritePixel(p[0], p[1], white));
        EXPECT_FALSE(f->WritePixelI(p[0], p[1], white, 0.5));
        // Odd values that no pixel of the pattern would give, so a read that wrote something
        // before refusing would show.
        ColorA keep(0.25, 0.5, 0.75, 0.125);
        EXPECT_FALSE(f->ReadPixel(keep, p[0], p[1]));
        EXPECT_EQ(keep, ColorA(0.25, 0.5, 0.75, 0.125));
    }
    // 3 x 2 pixels of three bytes. The refused writes must not have touched any of them.
    EXPECT_EQ(0, memcmp(image.GetData(), Pattern(3, 2).GetData(), 18));
    EXPECT_TRUE(f->WritePixel(2, 1, white));
    EXPECT_EQ(PixelOf(image, 2, 1), (Rgb{255, 255, 255}));
}

TEST(ImageFilter, WritesRoundAndSaturate)
{
    wxImage image(1, 1);
    BasicwxImageFilter f(image);
    // 0.5 * 255 = 127.5 is rounded to 128 here, while the colour conversion cuts it to 127. The
    // two rules must not be merged, as each is tested with exact bytes.
    ColorA c(0.5, 1.0, 0.0, 0.0);
    ASSERT_TRUE(f.WritePixel(0, 0, c));
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{128, 255, 0}));
    // Starts out as a default colour and gets its alpha from the read: the image stores none, so
    // 1.0 comes back although 0.0 was written.
    ColorA back;
    ASSERT_TRUE(f.ReadPixel(back, 0, 0));
    EXPECT_EQ(back.r, 128 / 255.0);
    EXPECT_EQ(back.g, 1.0);
    EXPECT_EQ(back.a, 1.0);
    EXPECT_EQ(c, ColorA(0.5, 1.0, 0.0, 0.0)) << "the colour is not changed";

    // Saturated where wrapping gave 50 and 231.
    ColorA over(1.2, -0.1, kNaN, 1);
    ASSERT_TRUE(f.WritePixel(0, 0, over));
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{255, 0, 0}));
    // 254.4 is below the half and gives 254. The huge values have to be limited before they are
    // turned into integers, where they would not fit.
    ColorA huge(1e300, -1e300, 254.4 / 255, 1);
    ASSERT_TRUE(f.WritePixel(0, 0, huge));
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{255, 0, 254}));
}

TEST(ImageFilter, BlendingWrites)
{
    struct Case
    {
        int old;
        double component, intensity;
        // The result is old * (1 - intensity) + component * 255 * intensity, rounded. For 100, 1.0
        // and 0.25 that is 75 + 63.75 = 138.75 and so 139. For 200, 1.5 and 0.5 it is 100 + 191.25
        // = 291.25, which stops at 255.
        int expected;
    } cases[] = {
        {77, 1.0, 0.0, 77},    {77, 0.5, 1.0, 128},  {200, 0.0, 0.5, 100},
        {100, 1.0, 0.25, 139}, {200, 1.5, 0.5, 255}, // saturated, not 35
        {100, 0.0, 2.0, 0},                          // saturated, not 157
        {100, 0.5, kNaN, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.old << " " << c.component << " " << c.intensity);
        // Two pixels, of which only the second is written, so that a wrong offset would change the
        // neighbour.
        wxImage image = Filled(2, 1, static_cast<unsigned char>(c.old), 9, 9);
        BasicwxImageFilter f(image);
        ColorA colour(c.component, 0, 0, 1);
        ASSERT_TRUE(f.WritePixelI(1, 0, colour, c.intensity));
        EXPECT_EQ(PixelOf(image, 1, 0)[0], c.expected);
        EXPECT_EQ(PixelOf(image, 0, 0)[0], c.old) << "the neighbour is untouched";
    }
}

TEST(ImageFilter, PointsRoundHalvesUpward)
{
    wxImage image = Filled(4, 3, 0, 0, 0);
    BasicwxImageFilter f(image);
    ColorA white(1, 1, 1, 1);
    // A point goes to the pixel at floor(v + 0.5): -0.5 becomes 0 and is inside, 2.5 becomes 3.
    // Plain truncation would also pull -0.6 to 0, but here it becomes -1 and is refused.
    EXPECT_TRUE(f.WritePoint(-0.5, -0.5, white));
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_TRUE(f.WritePoint(2.5, 1.49, white));
    EXPECT_EQ(PixelOf(image, 3, 1), (Rgb{255, 255, 255}));
    EXPECT_FALSE(f.WritePoint(-0.6, 0, white));
    EXPECT_FALSE(f.WritePoint(kNaN, 0, white));
    EXPECT_FALSE(f.WritePoint(1e30, 0, white));
    ColorA half(0, 0, 0, 1);
    // Lands on (1, 2). Black is mixed into black, so the pixel check shows that the point was
    // accepted without disturbing the picture.
    EXPECT_TRUE(f.WritePointI(1.4, 2.2, half, 0.5));
    EXPECT_EQ(PixelOf(image, 1, 2), (Rgb{0, 0, 0}));
    ColorA read(0.3, 0.3, 0.3, 0.3);
    // (2.6, 0.6) rounds to (3, 1), the pixel made white by the second point above. In the refused
    // read below, 4.5 becomes 5, outside a width of 4.
    EXPECT_TRUE(f.ReadPoint(read, 2.6, 0.6));
    EXPECT_EQ(read, ColorA(1, 1, 1, 1));
    EXPECT_FALSE(f.ReadPoint(read, 4.5, 0));
}

TEST(ImageFilter, ClearAndCreateActOnTheCallersImage)
{
    wxImage image = Pattern(3, 3);
    BasicwxImageFilter f(image);
    // The filter keeps a reference to the image and no size of its own, so the new size shows both
    // in the variable and in GetWidth.
    f.Create(5, 2);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(5, 2));
    EXPECT_EQ(f.GetWidth(), 5);
    f.Clear();
    EXPECT_FALSE(image.IsOk());
    EXPECT_EQ(f.GetWidth(), 0);
    // Creating a wxImage without area would raise an assertion in wx, so the filter has to leave
    // out the call for sizes of zero or less.
    f.Create(0, 4); // no wx image of size 0: stays empty
    EXPECT_FALSE(image.IsOk());
    f.Create(-3, -3);
    EXPECT_FALSE(image.IsOk());
}

TEST(ImageFilter, EmptyImageIsZeroByZeroAndRefusesEveryPixel)
{
    wxImage empty;
    std::unique_ptr<Filter> f = CreateFilter(empty);
    EXPECT_EQ(f->GetWidth(), 0);
    EXPECT_EQ(f->GetHeight(), 0);
    // None of the refused calls may change the colour, not even the two reads that take it as
    // their output. This is checked once after all of them.
    ColorA c(0.1, 0.2, 0.3, 0.4);
    EXPECT_FALSE(f->WritePixel(0, 0, c));
    EXPECT_FALSE(f->WritePixelI(0, 0, c, 1));
    EXPECT_FALSE(f->ReadPixel(c, 0, 0));
    EXPECT_FALSE(f->WritePoint(0, 0, c));
    EXPECT_FALSE(f->WritePointI(0, 0, c, 1));
    EXPECT_FALSE(f->ReadPoint(c, 0, 0));
    EXPECT_EQ(c, ColorA(0.1, 0.2, 0.3, 0.4));
    // Drawing over it is harmless too.
    DrawLine(*f, -5, -5, 5, 5, c);
    EXPECT_FALSE(empty.IsOk());
}

TEST(ImageFilter, GoesIntoTheEnginesWrappersAndDrawing)
{
    wxImage image = Filled(5, 4, 0, 0, 0);
    ColorA white(1, 1, 1, 1);
    {
        // The crop takes over the inner filter and moves the origin: (0, 0) is (1, 1) in the
        // image. (2, 0) would be (3, 1), which exists in the image but lies outside the 2 x 2
        // window, so the window's own limit has to refuse it.
        std::unique_ptr<Filter> cropped = Crop(1, 1, 2, 2, CreateFilter(image));
        EXPECT_EQ(cropped->GetWidth(), 2);
        EXPECT_TRUE(cropped->WritePixel(0, 0, white));
        EXPECT_FALSE(cropped->WritePixel(2, 0, white));
    }
    EXPECT_EQ(PixelOf(image, 1, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{0, 0, 0}));
    {
        std::unique_ptr<Filter> smooth = AntiAlias(CreateFilter(image));
        // Each of the two pixels gets half of the white: 0.5 * 255 = 127.5, rounded to 128.
        EXPECT_TRUE(smooth->WritePoint(2.5, 3, white)); // halfway between (2, 3) and (3, 3)
    }
    EXPECT_EQ(PixelOf(image, 2, 3), (Rgb{128, 128, 128}));
    EXPECT_EQ(PixelOf(image, 3, 3), (Rgb{128, 128, 128}));

    wxImage line = Filled(4, 4, 0, 0, 0);
    std::unique_ptr<Filter> f = CreateFilter(line);
    // A diagonal passes exactly through (0, 0) to (3, 3), so each of these pixels is fully green
    // and those beside it, such as (1, 0), stay black.
    DrawLine(*f, 0, 0, 3, 3, ColorA(0, 1, 0, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PixelOf(line, i, i), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelOf(line, 1, 0), (Rgb{0, 0, 0}));
}

// ---------------------------------------------------------------- the undo preview

// An engine image filled with one colour, seen through a filter.
struct Target
{
    // The default colour gives the bytes 51, 102 and 153, which the tests know as kStart.
    explicit Target(int w, int h, ColorA colour = ColorA(0.2, 0.4, 0.6, 1)) : image(w, h, 3, 0)
    {
        ClearBitmap(image, colour);
        filter = CreateFilter(image);
    }
    Rgb At(int x, int y) const
    {
        // Reads the image's bytes directly and not through a filter, so a fault in the filter's
        // reading cannot hide one in its writing.
        const unsigned char *p = image.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // Must come before the filter, which refers to it: members are destroyed in reverse order, so
    // the filter goes first.
    Bitmap image;
    std::unique_ptr<Filter> filter;
};

// Reads what the preview shows through its device context, without taking the bitmap out of it.
Rgb DCPixel(wxDC *dc, int x, int y)
{
    wxColour c;
    EXPECT_TRUE(dc->GetPixel(x, y, &c));
    return RgbOf(c);
}

// The preview's bitmap, read after its DC has let go of it; selected again afterwards.
wxImage PreviewImage(wxBitmapUnDoFilter &f)
{
    wxMemoryDC *dc = f.GetwxDC();
    wxBitmap bitmap = dc->GetSelectedBitmap();
    // A bitmap should not be read while it is selected into a DC, as drawing may not have reached
    // it yet and some platforms forbid it. It has to be selected again before returning, or later
    // drawing by the preview would go nowhere.
    dc->SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    dc->SelectObject(bitmap);
    return image;
}

// The default colour of Target in bytes: 0.2, 0.4 and 0.6 times 255.
const Rgb kStart = {51, 102, 153};

TEST(UnDoPreview, MirrorsTheTargetAndUndoesRepeatedWrites)
{
    Target target(4, 3);
    // Works on the target's filter by reference. Being declared after the target, the preview is
    // destroyed before it.
    wxBitmapUnDoFilter f(*target.filter);
    EXPECT_EQ(f.GetWidth(), 4);
    EXPECT_EQ(f.GetHeight(), 3);
    wxMemoryDC *dc = f.GetwxDC();
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(dc->IsOk());
    EXPECT_EQ(dc->GetSize(), wxSize(4, 3));
    EXPECT_EQ(DCPixel(dc, 3, 2), kStart);

    ColorA red(1, 0, 0, 1), green(0, 1, 0, 1);
    EXPECT_TRUE(f.WritePixel(1, 1, red));
    // The second write to one pixel matters for the undo: what it overwrites is red, not the start
    // colour. Undoing has to end with the value from before the first write, for instance by going
    // back from the newest write to the oldest.
    EXPECT_TRUE(f.WritePixel(1, 1, green));
    EXPECT_TRUE(f.WritePoint(2.6, 0.4, red)); // pixel (3, 0)
    EXPECT_EQ(target.At(1, 1), (Rgb{0, 255, 0}));
    EXPECT_EQ(DCPixel(dc, 1, 1), (Rgb{0, 255, 0}));
    EXPECT_EQ(DCPixel(dc, 3, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(DCPixel(dc, 0, 0), kStart);
    ColorA read;
    EXPECT_TRUE(f.ReadPixel(read, 3, 0));
    EXPECT_EQ(read, ColorA(1, 0, 0, 1));

    // Both the target and the picture on screen have to go back, so each is checked, and at the
    // end the whole bitmap as well.
    f.UnDo();
    EXPECT_EQ(target.At(1, 1), kStart);
    EXPECT_EQ(target.At(3, 0), kStart);
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 1), kStart);
    EXPECT_EQ(DCPixel(f.GetwxDC(), 3, 0), kStart);
    const wxImage shown = PreviewImage(f);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelOf(shown, x, y), kStart) << x << "," << y;
}

TEST(UnDoPreview, BlendedWritesShowWhatTheTargetHolds)
{
    Target target(2, 2, ColorA(0, 0, 0, 1));
    wxBitmapUnDoFilter f(*target.filter);
    ColorA white(1, 1, 1, 1);
    // Half white over black is 128 in the target. The preview has to show that result and not the
    // white passed in, so it must take the colour from the target after the write.
    EXPECT_TRUE(f.WritePixelI(0, 1, white, 0.5));
    EXPECT_TRUE(f.WritePointI(0.7, 1.2, white, 0.5)); // pixel (1, 1)
    EXPECT_EQ(target.At(0, 1), (Rgb{128, 128, 128}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 0, 1), target.At(0, 1));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 1), target.At(1, 1));
    const wxImage shown = PreviewImage(f);
    EXPECT_EQ(PixelOf(shown, 0, 1), (Rgb{128, 128, 128}));
    EXPECT_EQ(PixelOf(shown, 0, 0), (Rgb{0, 0, 0}));
    f.UnDo();
    EXPECT_EQ(target.At(0, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 0, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 1), (Rgb{0, 0, 0}));
}

TEST(UnDoPreview, WritesOutsideDrawNothing)
{
    Target target(2, 2);
    wxBitmapUnDoFilter f(*target.filter);
    ColorA red(1, 0, 0, 1);
    EXPECT_FALSE(f.WritePixel(-1, 0, red));
    EXPECT_FALSE(f.WritePixel(2, 1, red));
    EXPECT_FALSE(f.WritePixelI(0, 2, red, 1));
    EXPECT_FALSE(f.WritePoint(-0.6, 0, red));
    // Engine drawing through the preview, partly outside.
    DrawLine(f, -3, 0, 5, 0, red);
    EXPECT_EQ(target.At(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(target.At(1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(target.At(0, 1), kStart);
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 1), kStart);
    f.UnDo();
    EXPECT_EQ(target.At(1, 0), kStart);
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 0), kStart);
}

TEST(UnDoPreview, InitializeBeginsANewStepAndRebuilds)
{
    Target target(3, 1);
    wxBitmapUnDoFilter f(*target.filter);
    ColorA red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // Becomes permanent with the Initialize that follows, which forgets the writes recorded so
    // far.
    f.WritePixel(0, 0, red);
    f.Initialize();
    // Written behind the preview's back: the rebuild shows it.
    target.image.Pixel(2, 0)[1] = 77;
    f.Initialize();
    EXPECT_EQ(DCPixel(f.GetwxDC(), 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 2, 0), (Rgb{51, 77, 153}));
    f.WritePixel(0, 0, blue);
    f.WritePixel(1, 0, blue);
    // Goes back to the last Initialize and no further: (0, 0) returns to red, the colour it had
    // then, and (1, 0) to the start colour.
    f.UnDo();
    EXPECT_EQ(target.At(0, 0), (Rgb{255, 0, 0})) << "the write before Initialize stays";
    EXPECT_EQ(target.At(1, 0), kStart);
    EXPECT_EQ(DCPixel(f.GetwxDC(), 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 1, 0), kStart);
    // A second UnDo has nothing left to revert.
    f.UnDo();
    EXPECT_EQ(target.At(0, 0), (Rgb{255, 0, 0}));
}

TEST(UnDoPreview, CreateAndClearGiveANewDCOfTheNewSize)
{
    Target target(2, 2);
    wxBitmapUnDoFilter f(*target.filter);
    ColorA red(1, 0, 0, 1);
    f.WritePixel(0, 0, red);

    // Passes through to the target, whose picture is replaced as well. The red pixel written
    // before belongs to the old picture and must not be restored into the new one.
    f.Create(5, 3);
    EXPECT_EQ(target.image.width, 5);
    EXPECT_EQ(target.image.height, 3);
    // Fetched again, because Create gives the preview a new device context. A pointer kept from
    // before the call must not be used.
    wxMemoryDC *dc = f.GetwxDC();
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(dc->IsOk());
    EXPECT_EQ(dc->GetSize(), wxSize(5, 3));
    EXPECT_EQ(dc->GetSelectedBitmap().GetSize(), wxSize(5, 3));
    EXPECT_EQ(DCPixel(dc, 4, 2), (Rgb{0, 0, 0})) << "the new target is black";
    EXPECT_TRUE(f.WritePixel(4, 2, red));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 4, 2), (Rgb{255, 0, 0}));
    f.UnDo(); // the step began again with Create
    EXPECT_EQ(target.At(4, 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 4, 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(target.At(0, 0), (Rgb{0, 0, 0}));

    f.Clear();
    EXPECT_TRUE(target.image.Empty());
    EXPECT_EQ(f.GetWidth(), 0);
    // Without a picture there is still a device context, so callers need no test for null, but no
    // bitmap is selected into it and its size is 0 x 0.
    dc = f.GetwxDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(dc->GetSelectedBitmap().IsOk());
    EXPECT_EQ(dc->GetSize(), wxSize(0, 0));
    EXPECT_FALSE(f.WritePixel(0, 0, red)); // nothing to draw into, and no wx assertion
    f.UnDo();

    // Shows that the filter can be used again after Clear: the new bitmap is selected and a write
    // reaches it.
    f.Create(1, 2);
    EXPECT_EQ(f.GetwxDC()->GetSelectedBitmap().GetSize(), wxSize(1, 2));
    EXPECT_TRUE(f.WritePixel(0, 1, red));
    EXPECT_EQ(PixelOf(PreviewImage(f), 0, 1), (Rgb{255, 0, 0}));
}

TEST(UnDoPreview, OverAnEmptyTargetAndOverAGuiImage)
{
    Bitmap none;
    // The picture has a valid format but no pixels, so the preview starts without a bitmap.
    // Writing, undoing and rebuilding must all cope with that.
    none.format = 3;
    std::unique_ptr<Filter> noneFilter = CreateFilter(none);
    {
        wxBitmapUnDoFilter f(*noneFilter);
        EXPECT_EQ(f.GetWidth(), 0);
        ColorA c(1, 1, 1, 1);
        EXPECT_FALSE(f.WritePixel(0, 0, c));
        f.UnDo();
        f.Initialize();
    }

    wxImage image = Filled(3, 2, 10, 20, 30);
    // The preview needs nothing but the Filter interface, so its target may also be a wxImage. The
    // write and the undo then act on the caller's image.
    BasicwxImageFilter gui(image);
    wxBitmapUnDoFilter f(gui);
    EXPECT_EQ(DCPixel(f.GetwxDC(), 2, 1), (Rgb{10, 20, 30}));
    ColorA c(0.5, 0.5, 0.5, 1);
    f.WritePixel(2, 1, c);
    EXPECT_EQ(PixelOf(image, 2, 1), (Rgb{128, 128, 128}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 2, 1), (Rgb{128, 128, 128}));
    f.UnDo();
    EXPECT_EQ(PixelOf(image, 2, 1), (Rgb{10, 20, 30}));
    EXPECT_EQ(DCPixel(f.GetwxDC(), 2, 1), (Rgb{10, 20, 30}));
}

TEST(UnDoPreview, DrawsWithTheFiltersOwnPenBrushAndBackground)
{
    Target target(2, 2);
    wxBitmapUnDoFilter f(*target.filter);
    wxMemoryDC *dc = f.GetwxDC();
    // Pen, brush and background share this colour, so something drawn on the DC without choosing a
    // colour first appears in it.
    const Rgb teal = {25, 102, 102};
    EXPECT_EQ(RgbOf(dc->GetBrush().GetColour()), teal);
    EXPECT_EQ(RgbOf(dc->GetBackground().GetColour()), teal);
    EXPECT_EQ(dc->GetBrush().GetStyle(), wxBRUSHSTYLE_SOLID);
    EXPECT_EQ(dc->GetPen().GetWidth(), 1);
    EXPECT_EQ(RgbOf(dc->GetPen().GetColour()), teal);
    // wxDC::Clear paints with the background brush, which shows that the brush is really in effect
    // and not merely reported by the getter.
    dc->Clear();
    EXPECT_EQ(DCPixel(dc, 1, 1), teal);
}

} // namespace
