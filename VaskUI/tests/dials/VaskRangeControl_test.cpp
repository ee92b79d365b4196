// The horizontal range bar on a shown frame: the setters, the drags of the
// bar and of both handles with the 5-pixel stop about the centre and the
// track's ends, the press zones, the hooks in order, the handle images and
// the picture read back from OnDraw, values that are not finite.
#include "RangeBarTestSupport.h"

#include <limits>

#include "GraphicsFunctions.h"
#include "VaskRangeControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Components in fifths: exact as bytes whether truncated or rounded.
const Color kBarC(0.8, 0.6, 0.2), kGroundC(0.2, 0.2, 0.4);
const wxColour kBar = CtoWxC(kBarC), kGround = CtoWxC(kGroundC);
// Track x 10..210 (S = 200), y 20..30; handles 6 x 8 above it.
constexpr int kX1 = 10, kY1 = 20, kX2 = 210, kY2 = 30, kA = 6, kB = 8, kW = 220, kH = 40;

using Bar = HookLogOf<VaskRangeControl>;

class VaskRangeControlTest : public ::testing::Test
{
protected:
    std::unique_ptr<Bar> Make(const wxBitmap *background = nullptr)
    {
        auto bar = std::make_unique<Bar>(kBarC, kGroundC, kA, kB, kX1, kY1, kX2, kY2, background);
        EXPECT_TRUE(bar->VaskControl::Create(0, 0, kW, kH, frame, 12, &group, 0));
        return bar;
    }
    // zoom, then slider, without hooks.
    static void Place(Bar &bar, double zoom, double slider)
    {
        bar.SetZoomValue(zoom, false);
        bar.SetSliderValue(slider, false);
        bar.hooks.clear();
    }
    // A press or a release calls no hook (the control base asks for repaints).
    static void Press(Bar &bar, int x, int y) { Quietly(bar, wxEVT_LEFT_DOWN, x, y); }
    static void Release(Bar &bar) { Quietly(bar, wxEVT_LEFT_UP, 0, 0); }
    static void Quietly(Bar &bar, wxEventType type, int x, int y)
    {
        bar.hooks.clear();
        SendMouse(&bar, type, x, y);
        for (const std::string &h : bar.hooks)
            EXPECT_EQ(h, "Refresh");
        bar.hooks.clear();
    }
    static void Move(Bar &bar, int x) { SendMouse(&bar, wxEVT_MOTION, x, 25); }

    ValueFrame frame;
    ValueLogGroup group;
};

TEST_F(VaskRangeControlTest, ANewBarCoversTheWholeTrack)
{
    auto bar = Make();
    EXPECT_EQ(bar->GetZoomValue(), 1.0);
    EXPECT_EQ(bar->GetSliderValue(), 1.0);
    EXPECT_EQ(bar->GetBarStart(), kX1);
    EXPECT_EQ(bar->GetBarEnd(), kX2);
    const wxImage drawn = DrawnBitmap(*bar, kW, kH).ConvertToImage();
    for (int x = kX1; x < kX2; x += 7)
        EXPECT_EQ(ImagePixel(drawn, x, 25), kBar) << x;
    EXPECT_EQ(ImagePixel(drawn, kX1 - 2, 25), kGround);
    EXPECT_EQ(ImagePixel(drawn, 100, kY1 - 1), kGround); // above the bar, between the handles
    EXPECT_EQ(ImagePixel(drawn, 100, kY2 + 2), kGround);
    // The made background takes the window's size.
    ASSERT_NE(bar->GetBackground(), nullptr);
    EXPECT_EQ(bar->GetBackground()->GetWidth(), kW);
    EXPECT_EQ(bar->GetBackground()->GetHeight(), kH);
}

TEST_F(VaskRangeControlTest, SetZoomValueKeepsTheCentreOrStaysAgainstTheNearerEnd)
{
    struct Case
    {
        double zoom, slider, z, slider2;
        Log hooks;
        bool notify;
    };
    const Case cases[] = {
        {1.0, 1.0, 0.5, 0.5, {"Refresh"}, false},
        {0.2, 0.0, 0.5, 0.0, {"Refresh"}, false}, // would reach before the start
        {0.2, 1.0, 0.5, 1.0, {"Refresh"}, false}, // would pass the end
        {0.5, 0.5, 1.0, 0.0, {"Zoom", "Any", "Refresh"}, true},
        {0.4, 0.25, 0.2, 0.3125, {"Zoom", "Any", "Refresh"}, true}, // centre 0.35 kept
    };
    auto bar = Make();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.slider) + " -> " + std::to_string(c.z));
        Place(*bar, c.zoom, c.slider);
        bar->SetZoomValue(c.z, c.notify);
        EXPECT_DOUBLE_EQ(bar->GetZoomValue(), c.z);
        EXPECT_NEAR(bar->GetSliderValue(), c.slider2, 1e-12);
        EXPECT_EQ(bar->hooks, c.hooks);
    }
}

TEST_F(VaskRangeControlTest, SetSliderValueIsNotClampedAndCallsTheHooksBeforeTheRepaint)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5);
    bar->SetSliderValue(1.5, false);
    EXPECT_EQ(bar->GetSliderValue(), 1.5);
    EXPECT_EQ(bar->hooks, (Log{"Refresh"}));
    bar->hooks.clear();
    bar->SetSliderValue(-0.25, true);
    EXPECT_EQ(bar->GetSliderValue(), -0.25);
    EXPECT_EQ(bar->hooks, (Log{"Slider", "Any", "Refresh"}));
}

TEST_F(VaskRangeControlTest, DraggingTheBarStopsAtTheTracksEndsAndCallsTheHooksEveryStep)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5); // bar 60..160
    Press(*bar, 100, 25);
    EXPECT_TRUE(bar->IsDraggingBar());
    struct Step
    {
        int x;
        double slider;
    };
    const Step steps[] = {{110, 0.6}, {0, 0.0}, {-50, 0.0}, {500, 1.0}, {600, 1.0}, {50, 0.0}};
    for (const Step &s : steps)
    {
        SCOPED_TRACE(s.x);
        bar->hooks.clear();
        Move(*bar, s.x);
        EXPECT_NEAR(bar->GetSliderValue(), s.slider, 1e-12);
        EXPECT_EQ(bar->GetZoomValue(), 0.5);
        EXPECT_EQ(bar->hooks, (Log{"Refresh", "Slider", "Any"}));
    }
    Release(*bar);
    EXPECT_FALSE(bar->IsDraggingBar());
    // No drag after the release.
    Move(*bar, 120);
    EXPECT_EQ(bar->GetSliderValue(), 0.0);
    // Nothing reaches the group beyond the registration.
    EXPECT_TRUE(group.log.empty());
}

TEST_F(VaskRangeControlTest, TheFirstHandleStretchesTheBarAboutItsCentreAndStopsFivePixelsFromIt)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5); // bar 60..160 (50..150 past the track's start), centre 110
    Press(*bar, 57, 15);   // the handle at 54..60, 3 pixels into it
    EXPECT_TRUE(bar->IsDraggingFirstHandle());
    Move(*bar, 37); // 20 to the left
    EXPECT_NEAR(bar->GetZoomValue(), 0.7, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 0.5, 1e-12);
    EXPECT_EQ(bar->GetBarStart(), 40);
    EXPECT_EQ(bar->GetBarEnd(), 180);
    EXPECT_EQ(bar->hooks, (Log{"Refresh", "Zoom", "Slider", "Any"}));
    Move(*bar, 300); // far to the right: the left edge stops 5 left of the centre
    EXPECT_NEAR(bar->GetZoomValue(), 10.0 / 200.0, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 0.5, 1e-12);
    EXPECT_EQ(bar->GetBarStart(), 105);
    EXPECT_EQ(bar->GetBarEnd(), 115);
    Release(*bar);
}

TEST_F(VaskRangeControlTest, TheSecondHandleStretchesTheBarAboutItsCentre)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5);
    Press(*bar, 162, 15); // the handle at 160..166, 2 pixels into it
    EXPECT_TRUE(bar->IsDraggingSecondHandle());
    Move(*bar, 182); // the right end to 180
    EXPECT_NEAR(bar->GetZoomValue(), 0.7, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 0.5, 1e-12);
    bar->hooks.clear();
    Move(*bar, -100); // 5 right of the centre
    EXPECT_EQ(bar->GetBarStart(), 105);
    EXPECT_EQ(bar->GetBarEnd(), 115);
    EXPECT_EQ(bar->hooks, (Log{"Refresh", "Zoom", "Slider", "Any"}));
    Release(*bar);
}

TEST_F(VaskRangeControlTest, ABarAgainstATrackEndGrowsOnItsOtherSideOnly)
{
    auto bar = Make();
    Place(*bar, 0.5, 1.0); // bar 110..210, centre 160
    Press(*bar, 107, 15);
    Move(*bar, 87); // the left edge 20 to the left
    EXPECT_NEAR(bar->GetZoomValue(), 0.6, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 1.0, 1e-12);
    EXPECT_EQ(bar->GetBarStart(), 90);
    EXPECT_EQ(bar->GetBarEnd(), kX2);
    Release(*bar);
    Place(*bar, 0.5, 0.0); // bar 10..110, centre 60
    Press(*bar, 111, 15);
    Move(*bar, 131); // the right end 20 to the right
    EXPECT_NEAR(bar->GetZoomValue(), 0.6, 1e-12);
    EXPECT_NEAR(bar->GetSliderValue(), 0.0, 1e-12);
    EXPECT_EQ(bar->GetBarStart(), kX1);
    EXPECT_EQ(bar->GetBarEnd(), 130);
    Release(*bar);
}

// The clamp's bounds cross there: the bar still stays on the track.
TEST_F(VaskRangeControlTest, ABarWhoseCentreIsThreePixelsFromTheStartStaysOnTheTrack)
{
    auto bar = Make();
    Place(*bar, 6.0 / 200.0, 0.0); // bar 10..16, centre 13
    Press(*bar, 7, 15);
    ASSERT_TRUE(bar->IsDraggingFirstHandle());
    for (int x : {2, -40, 5})
    {
        SCOPED_TRACE(x);
        Move(*bar, x);
        EXPECT_GE(bar->GetSliderValue(), 0.0);
        EXPECT_LE(bar->GetSliderValue(), 1.0);
        EXPECT_GE(bar->GetBarStart(), kX1);
        EXPECT_LE(bar->GetBarEnd(), kX2);
    }
    Release(*bar);
    Place(*bar, 6.0 / 200.0, 1.0); // centre 3 from the end: the second handle
    Press(*bar, kX2 + 1, 15);
    ASSERT_TRUE(bar->IsDraggingSecondHandle());
    Move(*bar, kX2 + 50);
    EXPECT_GE(bar->GetBarStart(), kX1);
    EXPECT_LE(bar->GetBarEnd(), kX2);
    EXPECT_LE(bar->GetSliderValue(), 1.0);
    Release(*bar);
}

TEST_F(VaskRangeControlTest, ThePressZones)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5); // bar 60..160, handles 54..60 and 160..166 from y 12
    struct Case
    {
        int x, y;
        int part; // 0 none, 1 bar, 2 first handle, 3 second handle
        int grab;
    };
    const Case cases[] = {
        {60, 20, 1, 0},  {159, 29, 1, 99}, {160, 25, 3, 0}, // barEnd takes the second handle
        {54, 12, 2, 0},  {59, 29, 2, 5},                    // beside the bar's left end, below its handle
        {165, 12, 3, 5}, {166, 25, 0, 0},  {53, 25, 0, 0},  {100, 30, 0, 0},
        {100, 19, 0, 0}, {57, 11, 0, 0},   {57, 30, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Press(*bar, c.x, c.y);
        EXPECT_EQ(bar->IsDraggingBar(), c.part == 1);
        EXPECT_EQ(bar->IsDraggingFirstHandle(), c.part == 2);
        EXPECT_EQ(bar->IsDraggingSecondHandle(), c.part == 3);
        EXPECT_EQ(bar->IsMouseCaptive(), c.part != 0);
        if (c.part == 1)
        {
            // The grab offset shows in the first step: the bar's start lands grab left of the pointer.
            Move(*bar, c.x + 10);
            EXPECT_EQ(bar->GetBarStart(), c.x + 10 - c.grab);
        }
        Release(*bar);
        EXPECT_FALSE(bar->IsMouseCaptive());
        Place(*bar, 0.5, 0.5);
    }
}

TEST_F(VaskRangeControlTest, PressesReleasesAndQuietSettersCallNoHook)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5);
    Press(*bar, 100, 25);
    Release(*bar);
    Press(*bar, 5, 5);
    Release(*bar);
    bar->SetSliderValue(0.3, false);
    EXPECT_EQ(bar->hooks, (Log{"Refresh"}));
    bar->SetZoomValue(0.3, false);
    EXPECT_EQ(bar->hooks, (Log{"Refresh", "Refresh"}));
}

TEST_F(VaskRangeControlTest, TheHandleImagesAreMadeOnceAndDrawnAboveTheBarsEnds)
{
    auto bar = Make();
    Place(*bar, 0.5, 0.5);
    const wxImage drawn = DrawnBitmap(*bar, kW, kH).ConvertToImage();
    const wxBitmap *made[6];
    for (int i = 0; i < 6; ++i)
    {
        made[i] = bar->GetHandleImage(i);
        ASSERT_NE(made[i], nullptr) << i;
        EXPECT_EQ(made[i]->GetWidth(), kA);
        EXPECT_EQ(made[i]->GetHeight(), kB);
    }
    // The first handle's arc runs from its top-left to its bottom-right
    // corner, the second's from its top-right to its bottom-left.
    const wxImage first = made[0]->ConvertToImage(), second = made[1]->ConvertToImage();
    EXPECT_NE(ImagePixel(first, 0, 0), kGround);
    EXPECT_EQ(ImagePixel(first, kA - 1, 0), kGround);
    EXPECT_NE(ImagePixel(second, kA - 1, 0), kGround);
    EXPECT_EQ(ImagePixel(second, 0, 0), kGround);
    // Drawn at (barX - a, scrollY1 - b) and (barEnd, scrollY1 - b).
    for (int y = 0; y < kB; ++y)
        for (int x = 0; x < kA; ++x)
        {
            EXPECT_EQ(ImagePixel(drawn, 60 - kA + x, kY1 - kB + y), ImagePixel(first, x, y));
            EXPECT_EQ(ImagePixel(drawn, 160 + x, kY1 - kB + y), ImagePixel(second, x, y));
        }
    // The further pairs are in their own colours.
    EXPECT_NE(ImagePixel(made[2]->ConvertToImage(), 0, 0), ImagePixel(first, 0, 0));
    EXPECT_NE(ImagePixel(made[4]->ConvertToImage(), 0, 0), ImagePixel(first, 0, 0));
    // The lines at the bar's ends.
    EXPECT_EQ(ImagePixel(drawn, 59, 25), kBar);
    EXPECT_EQ(ImagePixel(drawn, 160, 25), kBar);
    EXPECT_EQ(ImagePixel(drawn, 161, 25), kGround);
    DrawnBitmap(*bar, kW, kH);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar->GetHandleImage(i), made[i]);
}

TEST_F(VaskRangeControlTest, ABorrowedBackgroundIsDrawnAndNotFreed)
{
    const wxColour paper(200, 100, 50);
    wxBitmap background = SolidBitmap(paper, kW, kH);
    {
        auto bar = Make(&background);
        Place(*bar, 0.5, 0.5);
        const wxImage drawn = DrawnBitmap(*bar, kW, kH).ConvertToImage();
        EXPECT_EQ(bar->GetBackground(), &background);
        EXPECT_EQ(ImagePixel(drawn, 30, 25), paper);
        EXPECT_EQ(ImagePixel(drawn, 100, 25), kBar);
    }
    EXPECT_TRUE(background.IsOk());
    EXPECT_EQ(PixelAt(background, 3, 3), paper);
}

TEST_F(VaskRangeControlTest, AValueThatIsNotFiniteIsTakenAsZero)
{
    auto bar = Make();
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad)
    {
        SCOPED_TRACE(v);
        Place(*bar, 0.5, 0.5);
        bar->SetSliderValue(v, true);
        EXPECT_EQ(bar->GetSliderValue(), 0.0);
        EXPECT_EQ(bar->GetBarStart(), kX1);
        DrawnBitmap(*bar, kW, kH);
        Place(*bar, 0.5, 0.5);
        bar->SetZoomValue(v, true);
        EXPECT_EQ(bar->GetZoomValue(), 0.0);
        EXPECT_EQ(bar->GetBarEnd() - bar->GetBarStart(), 0);
        DrawnBitmap(*bar, kW, kH);
    }
}

using VaskRangeControlDeathTest = VaskRangeControlTest;

TEST_F(VaskRangeControlDeathTest, ATrackThatIsNoRectangleStopsTheProgram)
{
    EXPECT_DEATH(VaskRangeControl(kBarC, kGroundC, kA, kB, 50, kY1, 50, kY2, nullptr), "scrollX1 < scrollX2");
    EXPECT_DEATH(VaskRangeControl(kBarC, kGroundC, kA, kB, kX1, 30, kX2, 20, nullptr), "scrollY1 < scrollY2");
}

} // namespace
