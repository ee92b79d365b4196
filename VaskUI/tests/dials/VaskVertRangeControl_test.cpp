// The vertical range bar on a shown frame: what differs from the horizontal
// twin (the axis, the handles right of the bar's ends and their own press
// columns, the handle images all in the bar colour, the drawing) and the
// handle steps with their stops along y.
#include "RangeBarTestSupport.h"

#include <limits>

#include "GraphicsFunctions.h"
#include "VaskVertRangeControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Components in fifths: exact as bytes whether truncated or rounded.
const Color kBarC(0.2, 0.8, 0.4), kGroundC(0.4, 0.2, 0.2);
const wxColour kBar = CtoWxC(kBarC), kGround = CtoWxC(kGroundC);
// Track x 10..20, y 10..210 (S = 200); handles 6 x 8 right of it.
constexpr int kX1 = 10, kY1 = 10, kX2 = 20, kY2 = 210, kA = 6, kB = 8, kW = 40, kH = 220;

using Bar = HookLogOf<VaskVertRangeControl>;

class VaskVertRangeControlTest : public ::testing::Test
{
protected:
    std::unique_ptr<Bar> Make()
    {
        auto bar = std::make_unique<Bar>(kBarC, kGroundC, kA, kB, kX1, kY1, kX2, kY2, nullptr, true);
        EXPECT_TRUE(bar->VaskControl::Create(0, 0, kW, kH, frame, 13, nullptr, 0));
        Place(*bar, 0.5, 0.5); // bar 60..160, centre 110
        return bar;
    }
    static void Place(Bar &bar, double zoom, double slider)
    {
        bar.SetZoomValue(zoom, false);
        bar.SetSliderValue(slider, false);
        bar.hooks.clear();
    }

    ValueFrame frame;
};

TEST_F(VaskVertRangeControlTest, TheBarRunsDownTheTrackWithItsHandlesBesideItsEnds)
{
    auto bar = Make();
    EXPECT_EQ(bar->GetBarStart(), 60);
    EXPECT_EQ(bar->GetBarEnd(), 160);
    const wxImage drawn = DrawnBitmap(*bar, kW, kH).ConvertToImage();
    EXPECT_EQ(ImagePixel(drawn, 15, 100), kBar);
    EXPECT_EQ(ImagePixel(drawn, 15, 55), kGround);
    EXPECT_EQ(ImagePixel(drawn, 15, 59), kBar);  // the line above the bar
    EXPECT_EQ(ImagePixel(drawn, 15, 160), kBar); // and below it
    EXPECT_EQ(ImagePixel(drawn, 15, 165), kGround);
    const wxImage first = bar->GetHandleImage(0)->ConvertToImage();
    const wxImage second = bar->GetHandleImage(1)->ConvertToImage();
    for (int y = 0; y < kB; ++y)
        for (int x = 0; x < kA; ++x)
        {
            EXPECT_EQ(ImagePixel(drawn, kX2 + x, 60 - kB + y), ImagePixel(first, x, y));
            EXPECT_EQ(ImagePixel(drawn, kX2 + x, 160 + y), ImagePixel(second, x, y));
        }
    // The first handle's arc runs from its bottom-left to its top-right
    // corner, the second's from its top-left to its bottom-right.
    EXPECT_NE(ImagePixel(first, 0, kB - 1), kGround);
    EXPECT_EQ(ImagePixel(first, 0, 0), kGround);
    EXPECT_NE(ImagePixel(second, 0, 0), kGround);
    EXPECT_EQ(ImagePixel(second, 0, kB - 1), kGround);
    // All three pairs are in the bar colour.
    for (int i = 2; i < 6; ++i)
    {
        const wxImage same = bar->GetHandleImage(i)->ConvertToImage();
        const wxImage &of = i % 2 == 0 ? first : second;
        for (int y = 0; y < kB; ++y)
            for (int x = 0; x < kA; ++x)
                EXPECT_EQ(ImagePixel(same, x, y), ImagePixel(of, x, y));
    }
}

TEST_F(VaskVertRangeControlTest, ThePressZonesAreTheBarAndTheHandlesOwnColumns)
{
    auto bar = Make();
    struct Case
    {
        int x, y;
        int part;
    };
    const Case cases[] = {
        {10, 60, 1},  {19, 159, 1}, {22, 55, 2}, {25, 52, 2},  {20, 59, 2},
        {22, 160, 3}, {25, 167, 3}, {15, 55, 0}, // above the bar, left of scrollX2
        {15, 165, 0}, {26, 55, 0},  {22, 51, 0}, {22, 168, 0}, {20, 100, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        SendMouse(bar.get(), wxEVT_LEFT_DOWN, c.x, c.y);
        EXPECT_EQ(bar->IsDraggingBar(), c.part == 1);
        EXPECT_EQ(bar->IsDraggingFirstHandle(), c.part == 2);
        EXPECT_EQ(bar->IsDraggingSecondHandle(), c.part == 3);
        SendMouse(bar.get(), wxEVT_LEFT_UP, c.x, c.y);
        EXPECT_FALSE(bar->IsMouseCaptive());
    }
}

TEST_F(VaskVertRangeControlTest, TheHandleStepsWorkAlongY)
{
    auto bar = Make();
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 22, 55); // the first handle at 52..60, 3 into it
    bar->hooks.clear();
    SendMouse(bar.get(), wxEVT_MOTION, 500, 35); // 20 up; x plays no part
    EXPECT_NEAR(bar->GetZoomValue(), 0.7, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 0.5, 1e-12);
    EXPECT_EQ(bar->hooks, (Log{"Refresh", "Zoom", "Slider", "Any"}));
    SendMouse(bar.get(), wxEVT_MOTION, 22, 300); // stops 5 above the centre
    EXPECT_EQ(bar->GetBarStart(), 105);
    EXPECT_EQ(bar->GetBarEnd(), 115);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 22, 300);

    Place(*bar, 0.5, 1.0); // against the track's bottom, centre 160
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 22, 107);
    ASSERT_TRUE(bar->IsDraggingFirstHandle());
    SendMouse(bar.get(), wxEVT_MOTION, 22, 87);
    EXPECT_EQ(bar->GetBarStart(), 90);
    EXPECT_EQ(bar->GetBarEnd(), kY2);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 22, 87);

    Place(*bar, 0.5, 0.5);
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 22, 162); // the second handle, 2 into it
    SendMouse(bar.get(), wxEVT_MOTION, 22, 182);
    EXPECT_NEAR(bar->GetZoomValue(), 0.7, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 0.5, 1e-12);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 22, 182);

    Place(*bar, 0.5, 0.5);
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 15, 100); // the bar, 40 into it
    bar->hooks.clear();
    SendMouse(bar.get(), wxEVT_MOTION, 15, 110);
    EXPECT_NEAR(bar->GetSliderValue(), 0.6, 1e-12);
    EXPECT_EQ(bar->hooks, (Log{"Refresh", "Slider", "Any"}));
    SendMouse(bar.get(), wxEVT_MOTION, 15, -500);
    EXPECT_EQ(bar->GetSliderValue(), 0.0);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 15, -500);
}

TEST_F(VaskVertRangeControlTest, ABarWhoseCentreIsThreePixelsFromTheTopStaysOnTheTrack)
{
    auto bar = Make();
    Place(*bar, 6.0 / 200.0, 0.0); // bar 10..16, centre 13
    SendMouse(bar.get(), wxEVT_LEFT_DOWN, 22, 5);
    ASSERT_TRUE(bar->IsDraggingFirstHandle());
    SendMouse(bar.get(), wxEVT_MOTION, 22, 0);
    EXPECT_GE(bar->GetSliderValue(), 0.0);
    EXPECT_GE(bar->GetBarStart(), kY1);
    SendMouse(bar.get(), wxEVT_LEFT_UP, 22, 0);
}

TEST_F(VaskVertRangeControlTest, AValueThatIsNotFiniteIsTakenAsZero)
{
    auto bar = Make();
    bar->SetSliderValue(std::numeric_limits<double>::quiet_NaN(), true);
    EXPECT_EQ(bar->GetSliderValue(), 0.0);
    bar->SetZoomValue(std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(bar->GetZoomValue(), 0.0);
    EXPECT_EQ(bar->hooks, (Log{"Slider", "Any", "Refresh", "Zoom", "Any", "Refresh"}));
    DrawnBitmap(*bar, kW, kH);
}

using VaskVertRangeControlDeathTest = VaskVertRangeControlTest;

TEST_F(VaskVertRangeControlDeathTest, ATrackThatIsNoRectangleStopsTheProgram)
{
    EXPECT_DEATH(VaskVertRangeControl(kBarC, kGroundC, kA, kB, 20, kY1, 10, kY2, nullptr, false),
                 "scrollX1 < scrollX2");
    EXPECT_DEATH(VaskVertRangeControl(kBarC, kGroundC, kA, kB, kX1, 50, kX2, 50, nullptr, false),
                 "scrollY1 < scrollY2");
}

} // namespace
