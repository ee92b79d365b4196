// The base slider on a shown frame: its geometry and values, the presses on
// and beside the knob, drag steps with and without Shift, the stops at both
// ends and the release, synthesised through the slider's own handlers with
// what reaches its value group in order; a slider without travel and values
// that are not finite.
#include "ValueWidgetTestSupport.h"

#include <limits>

#include "VaskSlider.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr unsigned int kId = 7;

class VaskSliderTest : public ::testing::Test
{
protected:
    // 110 wide, 20 high: a 10 x 10 knob from pixel 0 to 100, its band 5..15.
    std::unique_ptr<VaskSlider> Slider(int width = 110, int height = 20)
    {
        return std::make_unique<VaskSlider>(10, 10, height, width, frame, kId, &group, 0);
    }

    ValueFrame frame;
    ValueLogGroup group;
};

TEST_F(VaskSliderTest, HeightComesBeforeWidthAndTheKnobTravelsTheTrack)
{
    auto s = Slider();
    EXPECT_EQ(s->GetWidth(), 110);
    EXPECT_EQ(s->GetHeight(), 20);
    EXPECT_EQ(s->GetTravelStart(), 0);
    EXPECT_EQ(s->GetTravelEnd(), 100);
    EXPECT_EQ(s->GetGap(), 5);
    EXPECT_EQ(s->GetGroup(), &group);
    EXPECT_EQ(s->GetCurPosition(), 0);
    EXPECT_EQ(s->GetValue(), 0.0);
}

TEST_F(VaskSliderTest, SetValueClampsAndReportsOnlyWhenAsked)
{
    auto s = Slider();
    struct Case
    {
        double value;
        int knob;
        double got;
    };
    const Case cases[] = {{0.5, 50, 0.5}, {1.7, 100, 1.0}, {-0.2, 0, 0.0}, {0.25, 25, 0.25}, {1.0, 100, 1.0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.value);
        group.Forget();
        s->SetValue(c.value, false);
        EXPECT_EQ(s->GetCurPosition(), c.knob);
        EXPECT_DOUBLE_EQ(s->GetValue(), c.got);
        EXPECT_TRUE(group.log.empty());
        s->SetValue(c.value, true);
        EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
        EXPECT_EQ(group.ids, (std::vector<unsigned int>{kId, 0}));
        EXPECT_DOUBLE_EQ(group.values.at(0), c.got);
    }
}

TEST_F(VaskSliderTest, APressBesideTheKnobCentresItOnThePointer)
{
    auto s = Slider();
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 80, 10);
    EXPECT_EQ(s->GetCurPosition(), 75);
    EXPECT_TRUE(s->IsDragging());
    EXPECT_EQ(group.log, (Log{"Selected", "Drag"}));
    EXPECT_TRUE(group.values.empty());
    SendMouse(s.get(), wxEVT_LEFT_UP, 80, 10);
    EXPECT_EQ(group.log, (Log{"Selected", "Drag", "UnSelected", "Changed"}));
    EXPECT_DOUBLE_EQ(group.values.at(0), 0.75);
    EXPECT_EQ(group.programmatic, (std::vector<bool>{false}));
}

TEST_F(VaskSliderTest, APressBesideTheKnobNearAnEndStopsTheKnobThere)
{
    auto s = Slider();
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 108, 10);
    EXPECT_EQ(s->GetCurPosition(), 100);
    SendMouse(s.get(), wxEVT_LEFT_UP, 108, 10);
    s->SetValue(0.5, false);
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 2, 10);
    EXPECT_EQ(s->GetCurPosition(), 0);
    SendMouse(s.get(), wxEVT_LEFT_UP, 2, 10);
}

TEST_F(VaskSliderTest, APressOnTheKnobLeavesItWhereItIs)
{
    auto s = Slider();
    s->SetValue(0.3, false);
    for (int x : {30, 35, 40}) // both edges included
    {
        SCOPED_TRACE(x);
        group.Forget();
        SendMouse(s.get(), wxEVT_LEFT_DOWN, x, 10);
        EXPECT_EQ(s->GetCurPosition(), 30);
        EXPECT_EQ(group.log, (Log{"Selected"}));
        SendMouse(s.get(), wxEVT_LEFT_UP, x, 10);
        EXPECT_DOUBLE_EQ(group.values.at(0), 0.3);
    }
}

TEST_F(VaskSliderTest, DragStepsFollowThePointerATenthAsFastWithShiftAndStopAtTheEnds)
{
    auto s = Slider();
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 5, 10); // on the knob
    group.Forget();
    struct Step
    {
        int x;
        bool shift;
        int knob;
        bool reported;
    };
    const Step steps[] = {
        {25, false, 20, true},   // pixel for pixel
        {35, true, 21, true},    // ten pixels with Shift: one pixel
        {36, true, 21, true},    // a tenth of a pixel: the knob's pixel stays, its position moved
        {45, false, 30, true},   // full speed again from where the knob is
        {400, false, 95, true},  // past the window's right edge: the pointer is held to it
        {500, false, 95, false}, // further: nothing moves, nothing is reported
        {600, true, 100, true},  // with Shift the pointer is not held: the knob stops at the end
        {700, true, 100, false}, {-300, false, 0, true}, // past the left edge: at the start
        {-100, false, 0, false},
    };
    for (const Step &st : steps)
    {
        SCOPED_TRACE(st.x);
        group.Forget();
        SendMouse(s.get(), wxEVT_MOTION, st.x, 10, false, st.shift);
        EXPECT_EQ(s->GetCurPosition(), st.knob);
        if (st.reported)
        {
            EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
            EXPECT_DOUBLE_EQ(group.values.at(0), s->GetValue());
        }
        else
            EXPECT_TRUE(group.log.empty());
    }
    group.Forget();
    SendMouse(s.get(), wxEVT_LEFT_UP, -100, 10);
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(group.log, (Log{"UnSelected", "Changed"}));
    EXPECT_EQ(group.values.at(0), 0.0);
}

TEST_F(VaskSliderTest, DraggingPastTheRightEdgeStopsTheKnobAtTheEnd)
{
    auto s = Slider();
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 0, 10); // the knob's left edge
    group.Forget();
    SendMouse(s.get(), wxEVT_MOTION, 300, 10);
    EXPECT_EQ(s->GetCurPosition(), 100);
    EXPECT_EQ(s->GetValue(), 1.0);
    EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
    SendMouse(s.get(), wxEVT_LEFT_UP, 300, 10);
    EXPECT_EQ(group.values.back(), 1.0);
}

TEST_F(VaskSliderTest, AShiftDragIsNotHeldToTheWindow)
{
    auto s = Slider();
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 5, 10);
    SendMouse(s.get(), wxEVT_MOTION, 505, 10, false, true); // 500 pixels: 50 with Shift
    EXPECT_EQ(s->GetCurPosition(), 50);
    SendMouse(s.get(), wxEVT_MOTION, 605, 10, true, false); // Alt does the same
    EXPECT_EQ(s->GetCurPosition(), 60);
    SendMouse(s.get(), wxEVT_LEFT_UP, 605, 10);
}

TEST_F(VaskSliderTest, APressOutsideTheKnobsBandIsIgnoredButItsReleaseIsReported)
{
    auto s = Slider();
    for (int y : {4, 16})
    {
        SCOPED_TRACE(y);
        group.Forget();
        SendMouse(s.get(), wxEVT_LEFT_DOWN, 80, y);
        EXPECT_FALSE(s->IsDragging());
        EXPECT_FALSE(s->IsMouseCaptive());
        EXPECT_EQ(s->GetCurPosition(), 0);
        SendMouse(s.get(), wxEVT_MOTION, 90, y);
        EXPECT_EQ(s->GetCurPosition(), 0);
        SendMouse(s.get(), wxEVT_LEFT_UP, 90, y);
        EXPECT_EQ(group.log, (Log{"UnSelected", "Changed"}));
    }
    // The band's edges belong to it.
    group.Forget();
    SendMouse(s.get(), wxEVT_LEFT_DOWN, 80, 15);
    EXPECT_EQ(group.log, (Log{"Selected", "Drag"}));
    SendMouse(s.get(), wxEVT_LEFT_UP, 80, 15);
}

TEST_F(VaskSliderTest, TheBaseDrawsABlueDiscAtTheKnob)
{
    auto s = Slider();
    s->SetValue(0.5, false);
    const wxImage drawn = DrawnBitmap(*s, 110, 20).ConvertToImage();
    EXPECT_EQ(ImagePixel(drawn, 55, 10), wxColour(0, 0, 255));
    EXPECT_EQ(ImagePixel(drawn, 20, 10), s->GetBackgroundColour());
    EXPECT_EQ(ImagePixel(drawn, 55, 2), s->GetBackgroundColour());
}

// Its value would be 0 / 0: the blender hands it on as a scene-state weight.
TEST_F(VaskSliderTest, ASliderWithoutTravelAnswersZeroAlsoInItsHints)
{
    for (int width : {10, 6})
    {
        SCOPED_TRACE(width);
        group.Forget();
        auto s = Slider(width);
        EXPECT_EQ(s->GetValue(), 0.0);
        s->SetValue(0.7, true);
        EXPECT_EQ(s->GetCurPosition(), 0);
        EXPECT_EQ(s->GetValue(), 0.0);
        SendMouse(s.get(), wxEVT_LEFT_DOWN, 3, 10);
        SendMouse(s.get(), wxEVT_MOTION, 50, 10);
        SendMouse(s.get(), wxEVT_LEFT_UP, 50, 10);
        EXPECT_EQ(s->GetCurPosition(), 0);
        ASSERT_FALSE(group.values.empty());
        for (double v : group.values)
            EXPECT_EQ(v, 0.0);
    }
}

TEST_F(VaskSliderTest, AValueThatIsNotFiniteIsTakenAsZero)
{
    auto s = Slider();
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(v);
        s->SetValue(0.5, false);
        group.Forget();
        s->SetValue(v, true);
        EXPECT_EQ(s->GetValue(), 0.0);
        EXPECT_EQ(s->GetCurPosition(), 0);
        EXPECT_EQ(group.values, (std::vector<double>{0.0}));
        const wxImage drawn = DrawnBitmap(*s, 110, 20).ConvertToImage();
        EXPECT_EQ(ImagePixel(drawn, 5, 10), wxColour(0, 0, 255));
        // The press zones work from the same position.
        SendMouse(s.get(), wxEVT_LEFT_DOWN, 5, 10);
        EXPECT_EQ(group.log.back(), "Selected");
        SendMouse(s.get(), wxEVT_LEFT_UP, 5, 10);
    }
}

} // namespace
