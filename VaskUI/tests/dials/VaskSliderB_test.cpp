// The code-drawn slider on a shown frame: its geometry (width before height)
// and its picture read back from OnDraw: the line from the left edge to the
// knob and the knob's arc in the line colour on the ground colour.
#include "ValueWidgetTestSupport.h"

#include <limits>

#include "VaskSliderB.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kGround(10, 20, 120), kLine(250, 250, 40);

class VaskSliderBTest : public ::testing::Test
{
protected:
    std::unique_ptr<VaskSliderB> Slider(int w = 120, int h = 12)
    {
        return std::make_unique<VaskSliderB>(kGround, kLine, 5, 5, w, h, frame, 9, &group, 0);
    }

    ValueFrame frame;
    ValueLogGroup group;
};

TEST_F(VaskSliderBTest, A12PixelKnobTravelsTheWholeWidth)
{
    auto s = Slider(120, 12);
    EXPECT_EQ(s->GetWidth(), 120);
    EXPECT_EQ(s->GetHeight(), 12);
    EXPECT_EQ(s->GetKnobWidth(), 12);
    EXPECT_EQ(s->GetKnobHeight(), 12);
    EXPECT_EQ(s->GetTravelStart(), 0);
    EXPECT_EQ(s->GetTravelEnd(), 108);
    EXPECT_EQ(s->GetGap(), 0);
    s->SetValue(1.0, false);
    EXPECT_EQ(s->GetCurPosition(), 108);
}

TEST_F(VaskSliderBTest, TheLineRunsToTheKnobAndTheArcSpansIt)
{
    for (int h : {12, 20})
    {
        auto s = Slider(120, h);
        const int g = (h - 12) >> 1;
        for (double v : {0.0, 0.5, 1.0})
        {
            SCOPED_TRACE(std::to_string(h) + " " + std::to_string(v));
            s->SetValue(v, false);
            const int p = s->GetCurPosition();
            const wxImage drawn = DrawnBitmap(*s, 120, h).ConvertToImage();
            ASSERT_TRUE(s->GetImage() != nullptr);
            for (int x = 0; x <= p; ++x)
                EXPECT_EQ(ImagePixel(drawn, x, g), kLine) << x;
            // Everything else that is drawn lies in the knob's 12 x 12 box.
            int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 120; ++x)
                    if (ImagePixel(drawn, x, y) != kGround && !(y == g && x <= p))
                    {
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                        minY = std::min(minY, y);
                        maxY = std::max(maxY, y);
                    }
            EXPECT_GE(minX, p);
            EXPECT_LE(maxX, p + 12);
            EXPECT_GE(minY, g);
            EXPECT_LE(maxY, g + 12);
            // The arc reaches its far corner.
            EXPECT_GT(maxX, p + 8);
            EXPECT_GT(maxY, g + 8);
        }
    }
}

TEST_F(VaskSliderBTest, AValueThatIsNotFiniteDrawsTheKnobAtTheStart)
{
    auto s = Slider();
    s->SetValue(std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(s->GetCurPosition(), 0);
    const wxImage drawn = DrawnBitmap(*s, 120, 12).ConvertToImage();
    EXPECT_EQ(ImagePixel(drawn, 60, 0), kGround);
}

TEST_F(VaskSliderBTest, CreateAgainMakesANewImage)
{
    VaskSliderB s;
    EXPECT_EQ(s.GetImage(), nullptr);
    EXPECT_TRUE(s.Create(kGround, kLine, 0, 0, 60, 12, frame, 10, nullptr, 0));
    EXPECT_EQ(s.GetImage()->GetWidth(), 60);
    EXPECT_EQ(s.GetTravelEnd(), 48);
}

} // namespace
