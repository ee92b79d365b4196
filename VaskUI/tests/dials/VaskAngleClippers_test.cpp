// The caliper dial on a shown frame: clamping with and without report, drag
// steps with and without Shift synthesised through the dial's own handlers,
// the stops at both ends with the release still reporting, horizontal motion,
// the arcs at 0 and at 1 read back as pixels, and a value that is not finite.
#include "ValueWidgetTestSupport.h"

#include <limits>

#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VaskAngleClippers.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr unsigned int kId = 51;
const ColorA kBackC(0.0, 0.0, 0.2, 1.0), kArmC(1.0, 1.0, 1.0, 1.0), kOutlineC(1.0, 0.0, 0.0, 1.0);
const wxColour kBack = CAtoWxC(kBackC);
// 120 x 60: radius 30, pivot (85, 30), arcs of radius 25.
constexpr int kW = 120, kH = 60, kPX = 85, kPY = 30, kArc = 25;

class VaskAngleClippersTest : public ::testing::Test
{
protected:
    std::unique_ptr<VaskAngleClippers> Dial(int resolution = 100)
    {
        return std::make_unique<VaskAngleClippers>(kBackC, kArmC, kOutlineC, resolution, 0, 0, kW, kH, frame, kId,
                                                   &group, 0);
    }
    // The strongest colour of the few pixels nearest the arc at `degrees`:
    // the arcs are smoothed, so no single pixel need be full.
    static wxColour OnArc(const wxImage &image, double degrees)
    {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const int x = static_cast<int>(std::lround(kPX + kArc * std::cos(a)));
        const int y = static_cast<int>(std::lround(kPY - kArc * std::sin(a)));
        wxColour best = ImagePixel(image, x, y);
        int bestSum = -1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const wxColour c = ImagePixel(image, x + dx, y + dy);
                const int sum = std::abs(c.Red() - kBack.Red()) + std::abs(c.Green() - kBack.Green()) +
                                std::abs(c.Blue() - kBack.Blue());
                if (sum > bestSum)
                {
                    bestSum = sum;
                    best = c;
                }
            }
        return best;
    }
    // Arm colour is white, outline red: tell them apart by green.
    static bool IsArm(const wxColour &c) { return c.Green() > 120 && c.Red() > 120; }
    static bool IsOutline(const wxColour &c) { return c.Red() > 120 && c.Green() < 60; }

    ValueFrame frame;
    ValueLogGroup group;
};

TEST_F(VaskAngleClippersTest, TheGeometryComesFromTheSize)
{
    auto d = Dial();
    int px = 0, py = 0, ex = 0, ey = 0;
    d->GetPivot(px, py);
    d->GetArmEnd(ex, ey);
    EXPECT_EQ(px, kPX);
    EXPECT_EQ(py, kPY);
    EXPECT_EQ(d->GetRadius(), 30);
    EXPECT_EQ(d->GetArcRadius(), kArc);
    EXPECT_EQ(d->GetSteps(), 1000);
    EXPECT_EQ(ex, kPX + 30);
    EXPECT_EQ(ey, kPY);
    EXPECT_EQ(d->GetValue(), 0.0);
    EXPECT_TRUE(group.log.empty());
    d->SetValue(1.0, false);
    d->GetArmEnd(ex, ey);
    EXPECT_EQ(ex, kPX);
    EXPECT_EQ(ey, 0);
}

TEST_F(VaskAngleClippersTest, SetValueClampsAndReportsAChangeOfStepOnlyWhenAsked)
{
    auto d = Dial();
    struct Case
    {
        double value, stored;
        bool notify;
        Log log;
    };
    const Case cases[] = {
        {1.7, 1.0, true, {"Drag", "Changing"}},
        {1.2, 1.0, true, {}}, // the step number stays 1000
        {0.5, 0.5, false, {}},
        {-0.3, 0.0, true, {"Drag", "Changing"}},
        {0.00005, 0.00005, true, {}}, // within the first step
        {0.25, 0.25, true, {"Drag", "Changing"}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.value);
        group.Forget();
        d->SetValue(c.value, c.notify);
        EXPECT_DOUBLE_EQ(d->GetValue(), c.stored);
        EXPECT_EQ(group.log, c.log);
        if (!c.log.empty())
        {
            EXPECT_DOUBLE_EQ(group.values.at(0), c.stored);
        }
    }
}

TEST_F(VaskAngleClippersTest, DraggingDownOpensInStepsAndStopsAtTheEnds)
{
    auto d = Dial();
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 40, 20);
    EXPECT_EQ(group.log, (Log{"Selected"}));
    EXPECT_EQ(d->GetValue(), 0.0);
    struct Step
    {
        int x, y;
        bool shift;
        double value;
        bool reported;
    };
    const Step steps[] = {
        {40, 25, false, 0.05, true},                                 // 5 pixels: 50 steps of 1000
        {40, 30, true, 0.055, true},                                 // 5 pixels with Shift: 5 steps
        {90, 30, false, 0.055, false},                               // horizontal motion changes nothing
        {10, 30, true, 0.055, false},  {40, 10, false, 0.0, true},   // up past the start
        {40, 0, false, 0.0, false},                                  // further: nothing
        {40, 200, false, 1.0, true},                                 // down past the end
        {40, 300, false, 1.0, false},  {40, 299, true, 0.999, true}, // back at once
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        group.Forget();
        SendMouse(d.get(), wxEVT_MOTION, s.x, s.y, false, s.shift);
        EXPECT_NEAR(d->GetValue(), s.value, 1e-12);
        if (s.reported)
        {
            EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
            EXPECT_NEAR(group.values.at(0), s.value, 1e-12);
        }
        else
            EXPECT_TRUE(group.log.empty());
    }
    group.Forget();
    SendMouse(d.get(), wxEVT_LEFT_UP, 40, 299);
    EXPECT_EQ(group.log, (Log{"UnSelected", "Changed"}));
    EXPECT_NEAR(group.values.at(0), 0.999, 1e-12);
    EXPECT_EQ(group.programmatic, (std::vector<bool>{false}));
}

TEST_F(VaskAngleClippersTest, AtTheEndsTheReleaseStillReports)
{
    auto d = Dial();
    d->SetValue(1.0, false);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 40, 20);
    SendMouse(d.get(), wxEVT_MOTION, 40, 60);
    SendMouse(d.get(), wxEVT_LEFT_UP, 40, 60);
    EXPECT_EQ(group.log, (Log{"Selected", "UnSelected", "Changed"}));
    EXPECT_EQ(group.values, (std::vector<double>{1.0}));
}

TEST_F(VaskAngleClippersTest, AtZeroOnlyTheOutlineArcsAreDrawn)
{
    auto d = Dial();
    const wxImage drawn = DrawnBitmap(*d, kW, kH).ConvertToImage();
    for (double deg : {15.0, 45.0, 75.0, 285.0, 315.0, 345.0})
        EXPECT_TRUE(IsOutline(OnArc(drawn, deg))) << deg;
    // The arms lie on the shaft, which runs from the left edge to the pivot and beyond.
    for (int x : {0, 40, 84, 100, 114})
        EXPECT_TRUE(IsArm(ImagePixel(drawn, x, kPY))) << x;
    // The vertical line through the pivot.
    EXPECT_TRUE(IsOutline(ImagePixel(drawn, kPX, 2)));
    EXPECT_TRUE(IsOutline(ImagePixel(drawn, kPX, kH - 3)));
    EXPECT_EQ(ImagePixel(drawn, 20, 10), kBack);
}

TEST_F(VaskAngleClippersTest, AtOneTheArmArcsCoverBothQuarterCircles)
{
    auto d = Dial();
    d->SetValue(1.0, false);
    const wxImage drawn = DrawnBitmap(*d, kW, kH).ConvertToImage();
    for (double deg : {15.0, 45.0, 75.0, 285.0, 315.0, 345.0})
        EXPECT_TRUE(IsArm(OnArc(drawn, deg))) << deg;
    // The arms stand straight up and down, along the outline line.
    EXPECT_TRUE(IsArm(ImagePixel(drawn, kPX, 5)));
    EXPECT_TRUE(IsArm(ImagePixel(drawn, kPX, kH - 6)));
    EXPECT_TRUE(IsArm(ImagePixel(drawn, 40, kPY)));
}

TEST_F(VaskAngleClippersTest, HalfOpenSplitsEachArcAtTheArm)
{
    auto d = Dial();
    d->SetValue(0.5, false); // 45 degrees
    const wxImage drawn = DrawnBitmap(*d, kW, kH).ConvertToImage();
    EXPECT_TRUE(IsArm(OnArc(drawn, 20.0)));
    EXPECT_TRUE(IsOutline(OnArc(drawn, 70.0)));
    EXPECT_TRUE(IsArm(OnArc(drawn, 340.0)));
    EXPECT_TRUE(IsOutline(OnArc(drawn, 290.0)));
    // Every paint draws the picture afresh.
    const_cast<wxImage *>(d->GetImage())->SetRGB(wxRect(0, 0, kW, kH), 0, 255, 255);
    EXPECT_EQ(CountNot(DrawnBitmap(*d, kW, kH).ConvertToImage(), wxColour(0, 255, 255)), kW * kH);
}

TEST_F(VaskAngleClippersTest, AValueThatIsNotFiniteIsTakenAsZero)
{
    auto d = Dial();
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(v);
        d->SetValue(0.5, false);
        group.Forget();
        d->SetValue(v, true);
        EXPECT_EQ(d->GetValue(), 0.0);
        EXPECT_EQ(d->GetStepNumber(), 0);
        EXPECT_EQ(group.values, (std::vector<double>{0.0}));
        const wxImage drawn = DrawnBitmap(*d, kW, kH).ConvertToImage();
        EXPECT_TRUE(IsOutline(OnArc(drawn, 45.0)));
    }
}

TEST_F(VaskAngleClippersTest, CreateOnADefaultDial)
{
    VaskAngleClippers d;
    EXPECT_EQ(d.GetImage(), nullptr);
    EXPECT_TRUE(d.Create(kBackC, kArmC, kOutlineC, 20, 0, 0, kW, kH, frame, kId + 1, &group, 0));
    EXPECT_EQ(d.GetSteps(), 200);
    EXPECT_EQ(d.GetGroup(), &group);
    EXPECT_EQ(d.GetImage()->GetWidth(), kW);
}

} // namespace
