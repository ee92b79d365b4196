// The six-image slider on a shown frame, its pictures read back from OnDraw:
// the left piece of each slider type, the bar filling from the travel's start
// to the knob, the knob, and the travel the images give.
#include "ValueWidgetTestSupport.h"

#include <limits>

#include "VaskSliderA.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Each image gets its own flat colour, so one pixel read back from a drawing tells which piece was
// painted there; kBack shows where no image was painted.
const wxColour kStart(200, 30, 30), kEnd(30, 200, 30), kTop(30, 30, 200), kMiddle(200, 200, 30), kBottom(30, 200, 200),
    kBar(200, 30, 200), kBack(90, 90, 90);
// As in a stack of weight rows: the width is start + bar + end.
constexpr int kStartW = 20, kBarW = 100, kEndW = 8, kH = 16, kBarH = 10;
// 20 + 100 + 8 = 128. The knob's left edge can thus move from 20 to 128 - 8 = 120, exactly the
// bar's 100 pixels.
constexpr int kW = kStartW + kBarW + kEndW;

class VaskSliderATest : public ::testing::Test
{
protected:
    // Height goes in before width (kH, kW); both are ints, so a swap would still compile. The
    // bitmaps are passed by address and belong to the fixture, so they outlive a slider made in a
    // test body.
    std::unique_ptr<VaskSliderA> Slider(VaskSliderA::SliderType type)
    {
        return std::make_unique<VaskSliderA>(type, &start, &end, &top, &middle, &bottom, &bar, 5, 5, kH, kW, kBack,
                                             frame, 3, &group, 0);
    }
    static wxImage Drawn(VaskSliderA &s) { return DrawnBitmap(s, kW, kH).ConvertToImage(); }

    ValueFrame frame;
    ValueLogGroup group;
    wxBitmap start = SolidBitmap(kStart, kStartW, kH), end = SolidBitmap(kEnd, kEndW, kH),
             top = SolidBitmap(kTop, kStartW, kH), middle = SolidBitmap(kMiddle, kStartW, kH),
             bottom = SolidBitmap(kBottom, kStartW, kH), bar = SolidBitmap(kBar, kBarW, kBarH);
};

TEST_F(VaskSliderATest, TheImagesGiveTheTravel)
{
    auto s = Slider(VaskSliderA::SliderAlone);
    EXPECT_EQ(s->GetWidth(), kW);
    EXPECT_EQ(s->GetHeight(), kH);
    EXPECT_EQ(s->GetTravelStart(), kStartW);
    EXPECT_EQ(s->GetTravelEnd(), kW - kEndW);
    EXPECT_EQ(s->GetKnobWidth(), kEndW);
    EXPECT_EQ(s->GetKnobHeight(), kH);
    EXPECT_EQ(s->GetCurPosition(), kStartW);
    s->SetValue(1.0, false);
    EXPECT_EQ(s->GetCurPosition(), kStartW + kBarW);
}

TEST_F(VaskSliderATest, TheSliderTypeChoosesTheLeftPiece)
{
    struct Case
    {
        int type;
        wxColour piece;
    };
    // The casts of 7 and -1 give types without a piece of their own: the middle piece stands in,
    // while GetSliderType still answers the number that was set.
    const Case cases[] = {{0, kTop}, {1, kMiddle}, {2, kBottom}, {3, kStart}, {7, kMiddle}, {-1, kMiddle}};
    auto s = Slider(VaskSliderA::SliderAlone);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        s->SetSliderType(static_cast<VaskSliderA::SliderType>(c.type));
        EXPECT_EQ(s->GetSliderType(), c.type);
        const wxImage drawn = Drawn(*s);
        EXPECT_EQ(ImagePixel(drawn, 0, 0), c.piece);
        EXPECT_EQ(ImagePixel(drawn, kStartW - 1, kH - 1), c.piece);
    }
}

TEST_F(VaskSliderATest, TheBarFillsFromTheTravelsStartToTheKnob)
{
    auto s = Slider(VaskSliderA::SliderBottom);
    const int row = kBarH / 2; // the knob is as high as the slider: the gap is 0
    for (double v : {0.0, 0.25, 0.5, 1.0})
    {
        SCOPED_TRACE(v);
        s->SetValue(v, false);
        const int knob = s->GetCurPosition();
        // The fractions are exact in binary, so the cast cuts nothing off: 0.25 gives 20 + 25 =
        // 45.
        EXPECT_EQ(knob, kStartW + static_cast<int>(v * kBarW));
        const wxImage drawn = Drawn(*s);
        int filled = 0;
        // The scan runs on past the knob to the right edge, so bar pixels drawn beyond it would be
        // counted too. At 0.25 the bar fills 20 to 44, the knob 45 to 52.
        for (int x = kStartW; x < kW; ++x)
            if (ImagePixel(drawn, x, row) == kBar)
                ++filled;
        EXPECT_EQ(filled, knob - kStartW); // none at the start
        EXPECT_EQ(ImagePixel(drawn, knob, row), kEnd);
        EXPECT_EQ(ImagePixel(drawn, knob + kEndW - 1, kH - 1), kEnd);
        // At 1.0 the knob ends at 120 + 8 = 128, the image's width, and there is no pixel beside
        // it to read.
        if (knob + kEndW < kW)
        {
            EXPECT_EQ(ImagePixel(drawn, knob + kEndW, row), kBack);
        }
        // Below the bar image, beside the knob: the background.
        if (knob > kStartW)
        {
            // Row 10 is the first below the 10-pixel bar. At value 0 the knob itself covers this
            // column, hence the condition.
            EXPECT_EQ(ImagePixel(drawn, kStartW, kBarH), kBack);
        }
    }
}

TEST_F(VaskSliderATest, AValueThatIsNotFiniteDrawsTheKnobAtTheStart)
{
    auto s = Slider(VaskSliderA::SliderAlone);
    // Moves the knob to 80 first; otherwise a NaN that was merely ignored would pass as well.
    s->SetValue(0.6, false);
    s->SetValue(std::numeric_limits<double>::quiet_NaN(), false);
    const wxImage drawn = Drawn(*s);
    EXPECT_EQ(ImagePixel(drawn, kStartW, 2), kEnd);
    // Pixel 33 lies right of a knob at 20 to 27, but would show the bar if 0.6 were still in
    // force.
    EXPECT_EQ(ImagePixel(drawn, kStartW + kEndW + 5, 2), kBack);
}

TEST_F(VaskSliderATest, CreateOnADefaultSliderDoesTheSame)
{
    VaskSliderA s;
    EXPECT_TRUE(s.Create(VaskSliderA::SliderTop, &start, &end, &top, &middle, &bottom, &bar, 5, 5, kH, kW, kBack, frame,
                         4, &group, 0));
    EXPECT_EQ(s.GetTravelStart(), kStartW);
    EXPECT_EQ(ImagePixel(Drawn(s), 1, 1), kTop);
    s.SetValue(0.5, true);
    EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
}

} // namespace
