// The knob-and-track slider on a shown frame: the control takes the track's
// size, the travel from its start to the end margin, the picture read back
// from OnDraw, and a track too short for any travel.
#include "ValueWidgetTestSupport.h"

#include "VaskSliderC.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kKnob(240, 120, 20), kTrack(20, 60, 90);

class VaskSliderCTest : public ::testing::Test
{
protected:
    ValueFrame frame;
    ValueLogGroup group;
    // The knob is 12 x 10 and the track 200 x 14: with no margin the knob's left edge can go up to
    // 200 - 12 = 188.
    wxBitmap knob = SolidBitmap(kKnob, 12, 10);
    wxBitmap track = SolidBitmap(kTrack, 200, 14);
};

TEST_F(VaskSliderCTest, TheKnobTravelsFromTheStartToTheEndMargin)
{
    VaskSliderC s(&knob, &track, 18, 0, 3, 3, frame, 5, &group, 0);
    EXPECT_EQ(s.GetWidth(), 200);
    EXPECT_EQ(s.GetHeight(), 14);
    EXPECT_EQ(s.GetCurPosition(), 18);
    EXPECT_EQ(s.GetValue(), 0.0);
    s.SetValue(1.0, false);
    EXPECT_EQ(s.GetCurPosition(), 188);
    EXPECT_EQ(s.GetValue(), 1.0);
    // The end margin of 20 comes off the travel's end: 200 - 12 - 20 = 168. The start stays at 18.
    VaskSliderC margin(&knob, &track, 18, 20, 3, 30, frame, 6, &group, 0);
    margin.SetValue(1.0, false);
    EXPECT_EQ(margin.GetCurPosition(), 168);
}

TEST_F(VaskSliderCTest, TheKnobIsDrawnOnePixelFromTheTopOverTheTrack)
{
    VaskSliderC s(&knob, &track, 18, 0, 3, 3, frame, 5, &group, 0);
    s.SetValue(0.5, false);
    const int x = s.GetCurPosition();
    // The travel is 188 - 18 = 170 pixels, so half of it puts the knob at 103.
    EXPECT_EQ(x, 18 + 85);
    const wxImage drawn = DrawnBitmap(s, 200, 14).ConvertToImage();
    EXPECT_EQ(ImagePixel(drawn, x, 0), kTrack);
    EXPECT_EQ(ImagePixel(drawn, x, 1), kKnob);
    // The knob's last column and last row: starting at row 1, its 10 rows end at row 10. The reads
    // that follow step just outside it.
    EXPECT_EQ(ImagePixel(drawn, x + 11, 10), kKnob);
    EXPECT_EQ(ImagePixel(drawn, x + 12, 5), kTrack);
    EXPECT_EQ(ImagePixel(drawn, x, 11), kTrack);
    EXPECT_EQ(ImagePixel(drawn, x - 1, 5), kTrack);
}

TEST_F(VaskSliderCTest, ATrackTooShortHasNoTravelAndValueZero)
{
    // 20 - 12 = 8 lies before the start at 18, so the travel's end would come before its start.
    wxBitmap shortTrack = SolidBitmap(kTrack, 20, 14);
    VaskSliderC s(&knob, &shortTrack, 18, 0, 3, 3, frame, 5, &group, 0);
    s.SetValue(1.0, true);
    EXPECT_EQ(s.GetCurPosition(), 18);
    EXPECT_EQ(s.GetValue(), 0.0);
    // The group is still told, but with the value the slider really has, not the 1.0 that was
    // asked for.
    EXPECT_EQ(group.values, (std::vector<double>{0.0}));
}

} // namespace
