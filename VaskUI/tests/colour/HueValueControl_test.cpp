// The hue/value field at the picker's size: its image and caches, picking
// colours with synthesised clicks and drags, the cursor and the previous
// colour's circles drawn into a memory bitmap, and colours outside [0, 1].
#include "ColourTestSupport.h"

#include <cmath>

#include "HueValueControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const int kW = 212, kH = 125;
const wxColour kFg(200, 200, 200), kBg(64, 64, 64);

// The field is 212 by 125 with an image of 200 by 118 placed at (6, 6), so image column i is
// window pixel i + 6. Hints from other set the state, clicks go through the window's own handlers,
// and spy collects what the field reports to the group. Colours in HSV form keep hue, saturation
// and value in r, g and b.
class HueValueControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.Register(&spy);
        field = new HueValueControl;
        ASSERT_TRUE(field->Create(10, 10, kW, kH, frame, 101, &owner, 0));
        field->SetFgColour(kFg);
        field->SetBgColour(kBg);
        Prev(Color(0, 1, 0)); // hue 1/3
        HSV(Color(0.5, 1.0, 0.5));
        Pump();
        // Draws once so that the image and its hue and value caches exist and the dirty flag is
        // clear before a test starts.
        Draw();
    }
    // The field is deleted while the group and the frame, both members, are still alive.
    void TearDown() override
    {
        delete field;
        owner.DeRegister(&spy);
    }

    // Sets the current colour as another control would. The hint goes to the field alone, so spy
    // does not see it.
    void HSV(Color c)
    {
        ColourHintCurrentHSV hint(c);
        field->OnUpdate(0, &other, &hint);
    }
    // Sets the previous colour, which supplies the hue where the current colour is grey and places
    // the two circles.
    void Prev(Color c)
    {
        ColourHintPrev hint(c);
        field->OnUpdate(0, &other, &hint);
    }
    wxBitmap Draw() { return DrawnBitmap(*field, kW, kH); }
    void Click(int x, int y)
    {
        SendMouse(field, wxEVT_LEFT_DOWN, x, y);
        SendMouse(field, wxEVT_LEFT_UP, x, y);
    }

    // Records what the field reports.
    struct Spy : public VaskControl
    {
        void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
        {
            if (auto *h = dynamic_cast<ColourHintCurrentHSV *>(hint))
            {
                ids.push_back(id);
                senders.push_back(sender);
                colours.push_back(h->colour);
            }
        }
        std::vector<unsigned int> ids;
        std::vector<VaskControl *> senders;
        std::vector<Color> colours;
    };

    ShownFrame frame{wxSize(400, 300)};
    VaskControlGroup owner;
    Spy spy;
    VaskControl other;
    HueValueControl *field = nullptr;
};

TEST_F(HueValueControlTest, TheImageFillsTheFrameAndEndsInAGreyRamp)
{
    const Bitmap &image = field->GetFieldImage();
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 118);
    EXPECT_FALSE(field->IsDirty());
    const wxBitmap drawn = Draw();
    const wxImage shown = drawn.ConvertToImage();
    // Rows 97 and 98 lie on either side of the border between the colours and the grey strip.
    // Column 100 in row 50 is window pixel (106, 56), inside the open middle of the cursor, so the
    // image must show through there.
    for (int j : {0, 30, 50, 97, 98, 117})
        for (int i : {0, 5, 100, 194, 199})
        {
            const unsigned char *p = image.Pixel(i, j);
            EXPECT_TRUE(
                IsRgb(wxColour(shown.GetRed(i + 6, j + 6), shown.GetGreen(i + 6, j + 6), shown.GetBlue(i + 6, j + 6)),
                      p[0], p[1], p[2]))
                << i << "," << j;
        }
    // The bottom 20 rows: grey from black at the left to white at the right.
    for (int j = 98; j < 118; ++j)
    {
        // The value -1 marks a row of the grey strip, since real values stay within 0 to 1.
        EXPECT_EQ(field->GetValueCache()[j], -1.0);
        EXPECT_TRUE(IsRgb(PixelAt(drawn, 6, j + 6), 0, 0, 0));
        EXPECT_TRUE(IsRgb(PixelAt(drawn, 205, j + 6), 255, 255, 255));
        // In the strip a column's hue number serves as its grey level, so column 100 with 0.5
        // gives the middle grey.
        const int mid = ByteOf(field->GetHueCache()[100]);
        EXPECT_TRUE(IsRgb(PixelAt(drawn, 106, j + 6), mid, mid, mid));
    }
    EXPECT_EQ(field->GetValueCache()[97], 0.0);
    // The frame.
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 5, 60), kFg.Red(), kFg.Green(), kFg.Blue()));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, kW - 6, 60), kFg.Red(), kFg.Green(), kFg.Blue()));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 100, 5), kFg.Red(), kFg.Green(), kFg.Blue()));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 2, 60), kBg.Red(), kBg.Green(), kBg.Blue()));
}

TEST_F(HueValueControlTest, ClicksPickHueAndValue)
{
    struct Case
    {
        int x, y;
        // A value of -1 means that the case does not check it. Pixels 11 and 201 are image columns
        // 5 and 195, where the hue is already 0 and 1; the outermost columns 0 and 199, at pixels
        // 6 and 205, must stay at those limits.
        double hue, value;
    } cases[] = {{11, 11, 0.0, 1.0}, {201, 100, 1.0, 0.0}, {6, 30, 0.0, -1}, {205, 30, 1.0, -1}};
    for (const Case &c : cases)
    {
        Click(c.x, c.y);
        EXPECT_EQ(field->GetHSV().r, c.hue) << c.x << "," << c.y;
        if (c.value >= 0)
        {
            EXPECT_EQ(field->GetHSV().b, c.value) << c.x << "," << c.y;
        }
        // A click in the coloured part leaves the saturation at the 1.0 set up before.
        EXPECT_EQ(field->GetHSV().g, 1.0);
    }
    // These eleven rows form a flat band that gives exactly 0.5, centred on row 55, where the
    // cursor for 0.5 is drawn.
    for (int y = 50; y <= 60; ++y)
    {
        Click(100, y);
        EXPECT_EQ(field->GetHSV().b, 0.5) << y;
    }
    // HSVtoRGB converts in place, so it works on a copy.
    Color rgb = field->GetHSV();
    rgb.HSVtoRGB();
    EXPECT_EQ(field->GetRGB(), rgb);
    ASSERT_FALSE(spy.colours.empty());
    EXPECT_EQ(spy.colours.back(), field->GetHSV());
    EXPECT_EQ(spy.ids.back(), 0u);
    EXPECT_EQ(spy.senders.back(), field);
}

TEST_F(HueValueControlTest, ADragFollowsThePointerAndPositionsOutsideAreIgnored)
{
    SendMouse(field, wxEVT_LEFT_DOWN, 11, 11);
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = 201;
    // The motion counts as a drag because the left button is marked as down.
    move.m_y = 100;
    move.m_leftDown = true;
    field->ProcessWindowEvent(move);
    EXPECT_EQ(field->GetHSV().r, 1.0);
    EXPECT_EQ(field->GetHSV().b, 0.0);
    SendMouse(field, wxEVT_LEFT_UP, 201, 100);
    const size_t reports = spy.colours.size();
    // Each position is one pixel outside the image, which covers x 6 to 205 and y 6 to 123. None
    // of them may change the colour or send a report.
    for (auto [x, y] : {std::pair{5, 50}, {206, 50}, {100, 5}, {100, 124}})
        Click(x, y);
    EXPECT_EQ(spy.colours.size(), reports);
    EXPECT_EQ(field->GetHSV().r, 1.0);
}

TEST_F(HueValueControlTest, TheGreyStripKeepsThePreviousHueWithSaturationZero)
{
    const wxBitmap before = Draw();
    // Image column 100, row 108: grey level 0.5 inside the strip. A grey has no hue of its own, so
    // the previous colour's 1/3 is taken.
    Click(106, 114);
    EXPECT_NEAR(field->GetHSV().r, 1.0 / 3.0, 1e-12);
    EXPECT_EQ(field->GetHSV().g, 0.0);
    EXPECT_EQ(field->GetHSV().b, 0.5);
    EXPECT_EQ(field->GetRGB(), Color(0.5, 0.5, 0.5));
    // Not dirty: the image stays at the old saturation until a hint.
    EXPECT_FALSE(field->IsDirty());
    EXPECT_TRUE(SameRgbAt(before, Draw(), 50, 30));
}

TEST_F(HueValueControlTest, TheCursorAndThePreviousColoursCircles)
{
    // With the circles gone, every red pixel counted below belongs to the cursor.
    Prev(Color(NAN, NAN, NAN)); // no circles
    // Saturation 0.5 also keeps pure red out of the image itself: the reddest pixel is (255, 127,
    // 127). At saturation 1 the counts would include image pixels.
    HSV(Color(0.5, 0.5, 0.5));
    int x = 0, y = 0;
    ASSERT_TRUE(field->GetColourPixelPos(0.5, 0.5, x, y));
    EXPECT_EQ(x, 106);
    EXPECT_EQ(y, 55);
    wxBitmap drawn = Draw();
    // The corners and top edge of a square 3 pixels from the centre, then two points a further
    // pixel out on the diagonal.
    for (auto [px, py] : {std::pair{103, 52}, {109, 52}, {109, 58}, {103, 58}, {106, 52}, {102, 51}, {110, 59}})
        EXPECT_TRUE(IsRgb(PixelAt(drawn, px, py), 255, 0, 0)) << px << "," << py;
    EXPECT_FALSE(IsRgb(PixelAt(drawn, 106, 55), 255, 0, 0));
    const int cursorPixels = CountPixels(drawn, *wxRED);

    // A hue outside 0 to 1, or NaN, has no place in the field, so no cursor is drawn.
    for (double hue : {1.2, -0.1, double(NAN)})
    {
        HSV(Color(hue, 0.5, 0.5));
        EXPECT_EQ(CountPixels(Draw(), *wxRED), 0) << hue;
    }
    HSV(Color(0.5, 0.5, NAN));
    EXPECT_EQ(CountPixels(Draw(), *wxRED), 0);

    // A previous colour in range: a circle at its hue and value and one on the grey strip.
    HSV(Color(2.0, 0.5, 0.5));
    Prev(Color(0.0, 0.5, 0.0)); // hue 1/3, value 0.5, grey 1/6
    drawn = Draw();
    ASSERT_TRUE(field->GetColourPixelPos(1.0 / 3.0, 0.5, x, y));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, x, y - 2), 255, 0, 0));
    // The grey level is the mean of the channels, (0 + 0.5 + 0) / 3 = 1/6. The circle sits at y
    // 114, in the middle of the strip's rows 104 to 123.
    ASSERT_TRUE(field->GetGreyPixelPos(0.5 / 3.0, x, y));
    EXPECT_EQ(y, kH - 11);
    EXPECT_TRUE(IsRgb(PixelAt(drawn, x, y - 2), 255, 0, 0));
    EXPECT_GT(CountPixels(drawn, *wxRED), 0);
    EXPECT_LT(CountPixels(drawn, *wxRED), cursorPixels * 2);
}

TEST_F(HueValueControlTest, ItsOwnHintChangesNothingAndNoGroupMeansNoReport)
{
    const Color before = field->GetHSV();
    field->ClearDirty();
    ColourHintCurrentHSV own(Color(0.9, 0.9, 0.9));
    // This one does go through the group, which hands the field its own hint back. Acting on it
    // would let the field's reports overwrite its state.
    owner.Update(0, field, &own);
    EXPECT_EQ(field->GetHSV(), before);
    EXPECT_FALSE(field->IsDirty());

    // On the stack, so it is destroyed before the fixture's frame, which would otherwise delete it
    // as a child.
    HueValueControl alone;
    ASSERT_TRUE(alone.Create(10, 150, kW, kH, frame, 5, nullptr, 0));
    Pump();
    // Drawing first builds the caches that turn the click into a hue and a value.
    DrawnBitmap(alone, kW, kH);
    SendMouse(&alone, wxEVT_LEFT_DOWN, 106, 55);
    EXPECT_EQ(alone.GetHSV().r, 0.5);
    EXPECT_EQ(alone.GetHSV().b, 0.5);
}

TEST_F(HueValueControlTest, GreyHintsKeepThePreviousHue)
{
    ColourHintCurrentRGB grey(Color(0.4, 0.4, 0.4));
    field->OnUpdate(0, &other, &grey);
    EXPECT_NEAR(field->GetHSV().r, 1.0 / 3.0, 1e-12);
    EXPECT_EQ(field->GetHSV().g, 0.0);
    EXPECT_EQ(field->GetHSV().b, 0.4);
    // Unlike a click on the strip, a hint that takes the saturation from 1 to 0 makes the image
    // out of date.
    EXPECT_TRUE(field->IsDirty());
}

TEST_F(HueValueControlTest, HugeAndNaNSaturationsGiveSaturatedBytes)
{
    // A channel computed from these saturations can lie far outside 0 to 1 or be NaN. The image
    // must hold the same bytes as converting each colour singly with HSVtoRGB and ByteOf.
    for (double s : {1e30, -1e30, double(NAN)})
    {
        HSV(Color(0.3, s, 0.5));
        Draw();
        const Bitmap &image = field->GetFieldImage();
        // Stops before row 98, because the strip's rows have the value -1 and do not follow the
        // HSV formula.
        for (int j = 0; j < 98; j += 7)
            for (int i = 0; i < 200; i += 13)
            {
                Color c(field->GetHueCache()[i], s, field->GetValueCache()[j]);
                c.HSVtoRGB();
                const unsigned char *p = image.Pixel(i, j);
                EXPECT_EQ(p[0], ByteOf(c.r)) << s << " " << i << "," << j;
                EXPECT_EQ(p[1], ByteOf(c.g)) << s << " " << i << "," << j;
                EXPECT_EQ(p[2], ByteOf(c.b)) << s << " " << i << "," << j;
            }
    }
}

TEST_F(HueValueControlTest, ValuesAndCachesOfOddSizes)
{
    // Hue 0 was found at column 5 and hue 1 five columns before the right edge. At a width of 10
    // both are column 5, so a plain ratio would be 0 / 0; the cache must hold 0 there and no NaN.
    field->Recalc(10, 50);
    ASSERT_EQ(field->GetHueCache().size(), 10u);
    EXPECT_EQ(field->GetHueCache()[5], 0.0);
    for (double h : field->GetHueCache())
        EXPECT_FALSE(std::isnan(h));
    // Sizes too small for an image are raised to 2 by 2.
    field->Recalc(0, 1);
    EXPECT_EQ(field->GetFieldImage().width, 2);
    EXPECT_EQ(field->GetFieldImage().height, 2);

    // Values outside 0 to 1 are clamped, here to 1 and 0.
    field->SetHueValue(2.0, -1.0);
    double h = -1, v = -1;
    field->GetHueValue(h, v);
    EXPECT_EQ(h, 1.0);
    EXPECT_EQ(v, 0.0);
    HueValueControl fresh;
    // h still holds 1.0 from the call above, so reading 0 shows that it was written.
    fresh.GetHueValue(h, v);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(fresh.GetHSV(), Color(0, 0, 0));
    EXPECT_EQ(fresh.GetRGB(), Color(0, 0, 0));
    EXPECT_EQ(fresh.GetPrevRGB(), Color(0, 0, 0));
}

} // namespace
