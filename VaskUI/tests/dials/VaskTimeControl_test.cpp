// The time dial on a shown frame with a background and an asymmetric sprite
// made in code: the first paint composes and a repeat only copies (shown by
// changing the background after the first paint), the sprite's turn for
// value changes read back as pixels, the state images and their fall-backs,
// an empty cache, both creation forms' sizes, a value that is not finite, and
// the assertions.
#include "ValueWidgetTestSupport.h"

#include <cstdlib>
#include <limits>

#include "Bitmap.h"
#include "VaskTimeControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr unsigned int kId = 41;
// Each quadrant of the sprite is 6 x 6, so the offsets of 3 from the handle used below fall in the
// middle of a quadrant, away from its blurred edges.
constexpr int kBgW = 70, kBgH = 60, kS = 12; // sprite kS x kS

// Opaque pixels; the sprite's top-left quadrant in `corner`, the rest green.
BitmapA Sprite(const ColorA &corner)
{
    BitmapA s(kS, kS, 3, 0);
    for (int y = 0; y < kS; ++y)
        for (int x = 0; x < kS; ++x)
        {
            // One quadrant differs from the other three, so each quarter turn gives a picture of
            // its own.
            const ColorA c = x < kS / 2 && y < kS / 2 ? corner : ColorA(0.0, 1.0, 0.0, 1.0);
            unsigned char *p = s.Pixel(x, y);
            p[0] = ComponentToByte(c.r);
            p[1] = ComponentToByte(c.g);
            p[2] = ComponentToByte(c.b);
            p[3] = 255;
        }
    return s;
}

// One colour all over, so a point outside the sprite shows the same face wherever it lies.
BitmapA Face(const ColorA &c)
{
    BitmapA b(kBgW, kBgH, 3, 0);
    ClearBitmap(b, c);
    return b;
}

// The bound is included in each channel: with 12, (243, 12, 0) still passes for red and (242, 0,
// 0) does not. The channels are widened to int before the subtraction, so a negative difference
// does not wrap.
bool Near(const wxColour &a, const wxColour &b, int tolerance = 12)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

const wxColour kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);

class VaskTimeControlTest : public ::testing::Test
{
protected:
    VaskTimeControlTest()
    {
        // The corner colour names the image that was drawn: red for off, blue for hovered, yellow
        // for pressed. offOnly has the off image alone, and empty is left without one.
        offOnly.AssignImageOwn(VIT_OFF, new BitmapA(Sprite(ColorA(1, 0, 0, 1))));
        states.AssignImageOwn(VIT_OFF, new BitmapA(Sprite(ColorA(1, 0, 0, 1))));
        states.AssignImageOwn(VIT_OFF_MOUSE_OVER, new BitmapA(Sprite(ColorA(0, 0, 1, 1))));
        states.AssignImageOwn(VIT_OFF_DOWN, new BitmapA(Sprite(ColorA(1, 1, 0, 1))));
    }
    std::unique_ptr<VaskTimeControl> Dial(const VaskBitmapACache *cache)
    {
        // The dial turns about (30, 30) with a radius of 20, so its handle is at (50, 30) for 0
        // and opposite, at x 10, for 0.5. It reads the face through the pointer when it composes,
        // so the fixture's face must outlive it, and a later change to the face can show.
        return std::make_unique<VaskTimeControl>(cache, &face, 30, 30, 20, 0, 0, frame, kId, &group, 0);
    }
    // The drawn pixel at (dx, dy) from the handle.
    static wxColour AtHandle(VaskTimeControl &d, int dx, int dy)
    {
        int hx = 0, hy = 0;
        d.GetCurPosition(hx, hy);
        // This draws the dial, so each call is also the paint that takes up a new value, a hover
        // or the dirty flag.
        return PixelAt(DrawnBitmap(d, kBgW, kBgH), hx + dx, hy + dy);
    }

    // Declared first and so destroyed last; the dials are local to the tests and are gone before
    // their parent frame.
    ValueFrame frame;
    ValueLogGroup group;
    BitmapA face = Face(ColorA(0.2, 0.2, 0.6, 1.0));
    VaskBitmapACache offOnly, states, empty;
};

TEST_F(VaskTimeControlTest, BothCreationFormsGiveTheirSizes)
{
    auto d = Dial(&offOnly);
    EXPECT_EQ(d->GetWidth(), kBgW);
    EXPECT_EQ(d->GetHeight(), kBgH);
    VaskTimeControl sized(&offOnly, &face, 30, 30, 20, 0, 0, 40, 60, frame, kId + 1, &group, 0);
    // The height comes before the width in the sized forms: 40, 60 gives a dial 60 wide and 40
    // high.
    EXPECT_EQ(sized.GetWidth(), 60);
    EXPECT_EQ(sized.GetHeight(), 40);
    VaskTimeControl later;
    EXPECT_TRUE(later.Create(&offOnly, &face, 30, 30, 20, 0, 0, frame, kId + 2, &group, 0));
    EXPECT_EQ(later.GetWidth(), kBgW);
    VaskTimeControl laterSized;
    EXPECT_TRUE(laterSized.Create(&offOnly, &face, 30, 30, 20, 0, 0, 40, 60, frame, kId + 3, &group, 0));
    EXPECT_EQ(laterSized.GetWidth(), 60);
    EXPECT_EQ(laterSized.GetHeight(), 40);
    EXPECT_TRUE(group.log.empty());
}

TEST_F(VaskTimeControlTest, TheSpriteSitsOnTheHandleOverTheFace)
{
    auto d = Dial(&offOnly);
    const wxImage drawn = DrawnBitmap(*d, kBgW, kBgH).ConvertToImage();
    int hx = 0, hy = 0;
    d->GetCurPosition(hx, hy);
    EXPECT_EQ(hx, 50);
    EXPECT_EQ(hy, 30);
    EXPECT_TRUE(Near(ImagePixel(drawn, hx - 3, hy - 3), kRed));
    EXPECT_TRUE(Near(ImagePixel(drawn, hx + 3, hy + 3), kGreen));
    EXPECT_TRUE(Near(ImagePixel(drawn, hx - 3, hy + 3), kGreen));
    // Around it, and far from it, the face.
    const wxColour paper(51, 51, 153);
    // Half the sprite's diagonal is about 8.5 pixels, so a point 10 away from the handle is
    // outside it at any angle.
    EXPECT_TRUE(Near(ImagePixel(drawn, hx - 10, hy), paper));
    EXPECT_TRUE(Near(ImagePixel(drawn, 5, 5), paper));
}

TEST_F(VaskTimeControlTest, TheSpriteTurnsClockwiseTwoTurnsPerUnitOfValue)
{
    auto d = Dial(&offOnly);
    struct Case
    {
        float value;
        int redX, redY; // where the sprite's top-left quadrant has gone
    };
    // Turns are twice the value: 0.125 gives a quarter turn and 0.75 one and a half, which looks
    // like a half. Values half a unit apart therefore show the same sprite at opposite places on
    // the dial.
    const Case cases[] = {
        {0.0f, -3, -3}, {0.125f, 3, -3}, // a quarter turn clockwise on screen
        {0.25f, 3, 3},                   // half a turn
        {0.5f, -3, -3},                  // a full turn
        {0.75f, 3, 3},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.value);
        d->SetValue(c.value, false);
        EXPECT_TRUE(Near(AtHandle(*d, c.redX, c.redY), kRed));
        EXPECT_TRUE(Near(AtHandle(*d, -c.redX, -c.redY), kGreen));
        // With y pointing down, (-y, x) is (x, y) turned a quarter clockwise. For 0.125 red is at
        // (3, -3), and green is checked opposite at (-3, 3) and next to it at (3, 3).
        EXPECT_TRUE(Near(AtHandle(*d, -c.redY, c.redX), kGreen));
    }
}

TEST_F(VaskTimeControlTest, APaintAtTheSameValueOnlyCopiesThePicture)
{
    auto d = Dial(&offOnly);
    const wxColour before(51, 51, 153), after(204, 102, 0);
    const wxImage first = DrawnBitmap(*d, kBgW, kBgH).ConvertToImage();
    EXPECT_EQ(d->GetCompositions(), 1);
    // The face changes: a paint at the same value still shows the old picture.
    ClearBitmap(face, ColorA(0.8, 0.4, 0.0, 1.0));
    // The count of compositions and the unchanged pixels together show that this paint did not
    // read the face again.
    const wxImage second = DrawnBitmap(*d, kBgW, kBgH).ConvertToImage();
    EXPECT_EQ(d->GetCompositions(), 1);
    int differing = 0;
    for (int y = 0; y < kBgH; ++y)
        for (int x = 0; x < kBgW; ++x)
            if (ImagePixel(first, x, y) != ImagePixel(second, x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
    // (40, 30) is 10 pixels left of the handle, next to the sprite, where a new composition would
    // have brought in the new face colour.
    EXPECT_TRUE(Near(ImagePixel(second, 40, 30), before));
    // After a value change the patch around the sprite is taken anew.
    d->SetValue(0.5f, false); // a full turn: the sprite as it was
    const wxImage third = DrawnBitmap(*d, kBgW, kBgH).ConvertToImage();
    EXPECT_EQ(d->GetCompositions(), 2);
    int hx = 0, hy = 0;
    d->GetCurPosition(hx, hy);
    // At 0.5 the handle is near x 10, so this point is at the left edge of the picture, still
    // inside it.
    EXPECT_TRUE(Near(ImagePixel(third, hx - 10, hy), after));
    EXPECT_TRUE(Near(ImagePixel(third, hx - 3, hy - 3), kRed));
}

TEST_F(VaskTimeControlTest, ACacheWithOnlyTheOffImageShowsItHoveredAndPressed)
{
    auto d = Dial(&offOnly);
    DrawnBitmap(*d, kBgW, kBgH);
    // The state is the one asked for, not the one whose image was found: hovered and pressed are
    // reported below although the off image stands in for both.
    EXPECT_EQ(d->GetImageState(), VIT_OFF);
    d->SetMouseOver(true);
    EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kRed));
    EXPECT_EQ(d->GetImageState(), VIT_OFF_MOUSE_OVER);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 50, 30);
    // A press does not mark the dial dirty, so without this the next drawing would copy the
    // hovered picture and the state would stay as it was.
    d->SetDirty();
    EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kRed));
    EXPECT_EQ(d->GetImageState(), VIT_OFF_DOWN);
    SendMouse(d.get(), wxEVT_LEFT_UP, 50, 30);
}

TEST_F(VaskTimeControlTest, ThePressedPictureComesAtTheNextDrawingAfterTheDirtyFlag)
{
    auto d = Dial(&states);
    EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kRed));
    d->SetMouseOver(true);
    EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kBlue));
    // The press is on the handle at 0, so the value does not move and cannot cause a new
    // composition by itself.
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 50, 30);
    EXPECT_FALSE(d->IsDirty());
    EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kBlue));
    d->SetDirty();
    EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kYellow));
    SendMouse(d.get(), wxEVT_LEFT_UP, 50, 30);
    // No motion was sent, so there is no Drag or Changing, and the release reports UnSelected
    // before the final value.
    EXPECT_EQ(group.log, (Log{"Selected", "UnSelected", "Changed"}));
}

TEST_F(VaskTimeControlTest, AnEmptyCacheDrawsNothingAndStillReports)
{
    const VaskBitmapACache *caches[] = {&empty, nullptr};
    for (const VaskBitmapACache *cache : caches)
    {
        // The group is shared by both rounds, so the log of the first must go before the second is
        // compared.
        group.Forget();
        auto d = Dial(cache);
        EXPECT_EQ(d->GetImage(), nullptr);
        const wxImage drawn = DrawnBitmap(*d, kBgW, kBgH, *wxRED).ConvertToImage();
        // Not even the face is drawn: the red the bitmap was filled with stays in all its pixels.
        EXPECT_EQ(CountNot(drawn, *wxRED), 0);
        // (10, 30) is opposite the handle's place for 0, hence the value 0.5. The motion to the
        // same point still reports Drag and Changing.
        SendMouse(d.get(), wxEVT_LEFT_DOWN, 10, 30);
        SendMouse(d.get(), wxEVT_MOTION, 10, 30);
        SendMouse(d.get(), wxEVT_LEFT_UP, 10, 30);
        EXPECT_EQ(group.log, (Log{"Selected", "Drag", "Changing", "UnSelected", "Changed"}));
        EXPECT_NEAR(group.values.back(), 0.5, 1e-6);
    }
}

TEST_F(VaskTimeControlTest, TheStateImagesFallBack)
{
    auto d = Dial(&offOnly);
    struct Case
    {
        VASKIMAGETYPE state;
        bool found;
    };
    // The off states fall back to the off image, while the on states and VIT_IMAGE find nothing,
    // since this cache has no image for them.
    const Case cases[] = {
        {VIT_IMAGE, false},         {VIT_OFF, true},          {VIT_ON, false},          {VIT_ON_MOUSE_OVER, false},
        {VIT_OFF_MOUSE_OVER, true}, {VIT_DISABLED_ON, false}, {VIT_DISABLED_OFF, true}, {VIT_ON_DOWN, false},
        {VIT_OFF_DOWN, true}};
    const BitmapA *off = nullptr;
    offOnly.GetImage(VIT_OFF, off);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Starts out as a pointer that is neither expected result, so a failed lookup has to write
        // null and cannot just leave it alone.
        const BitmapA *image = &face;
        EXPECT_EQ(d->GetImage(c.state, offOnly, image), c.found);
        EXPECT_EQ(image, c.found ? off : nullptr);
    }
}

TEST_F(VaskTimeControlTest, AValueThatIsNotFiniteDrawsAsZero)
{
    auto d = Dial(&offOnly);
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // The dial is first moved and drawn away from 0; otherwise a value that was simply ignored
        // would pass as one replaced by 0.
        d->SetValue(0.3f, false);
        DrawnBitmap(*d, kBgW, kBgH);
        d->SetValue(v, false);
        EXPECT_EQ(d->GetValue(), 0.0f);
        int hx = 0, hy = 0;
        d->GetCurPosition(hx, hy);
        EXPECT_EQ(hx, 50);
        EXPECT_EQ(hy, 30);
        EXPECT_TRUE(Near(AtHandle(*d, -3, -3), kRed));
    }
}

using VaskTimeControlDeathTest = VaskTimeControlTest;

TEST_F(VaskTimeControlDeathTest, DrawingWithoutABackgroundOrAnUnknownStateStopsTheProgram)
{
    // The statement runs in a child process, so the fixture here is untouched by the abort. The
    // sized form is used because without a background there is no picture to take a size from.
    EXPECT_DEATH(
        {
            VaskTimeControl d(&offOnly, nullptr, 30, 30, 20, 0, 0, 40, 60, frame, kId + 5, nullptr, 0);
            DrawnBitmap(d, 60, 40);
        },
        "m_BgMap");
    auto d = Dial(&offOnly);
    const BitmapA *image = nullptr;
    EXPECT_DEATH(d->GetImage(VIT_UNUSED, offOnly, image), "VaskTimeControl.*0");
    EXPECT_DEATH(d->GetImage(static_cast<VASKIMAGETYPE>(12), offOnly, image), "VaskTimeControl.*0");
}

} // namespace
