// The code-drawn angle dial on a shown frame, its picture read back from
// OnDraw and from its own image: the ring, the leader line, the needle and
// the centre dot, the geometry of even and odd heights, a drag that draws at
// once, paints that always redraw, and a value that is not finite.
#include "ValueWidgetTestSupport.h"

#include <limits>

#include "GraphicsFunctions.h"
#include "VaskAngleControlB.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Components in fifths: exact as bytes whether truncated or rounded.
const ColorA kBackC(0.2, 0.2, 0.4, 1.0), kLineC(1.0, 0.8, 0.2, 1.0);
const wxColour kBack = CAtoWxC(kBackC), kLine = CAtoWxC(kLineC);

class VaskAngleControlBTest : public ::testing::Test
{
protected:
    std::unique_ptr<VaskAngleControlB> Dial(int w = 100, int h = 40)
    {
        return std::make_unique<VaskAngleControlB>(kBackC, kLineC, 0, 0, w, h, frame, 31, &group, 0);
    }

    ValueFrame frame;
    ValueLogGroup group;
};

TEST_F(VaskAngleControlBTest, TheGeometryComesFromTheHeight)
{
    struct Case
    {
        int w, h, r, cx, cy;
    };
    for (const Case &c : {Case{100, 40, 20, 80, 20}, Case{100, 41, 20, 80, 20}, Case{60, 30, 15, 45, 15}})
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        auto d = Dial(c.w, c.h);
        EXPECT_EQ(d->GetRadius(), c.r);
        int cx = 0, cy = 0, hx = 0, hy = 0;
        d->GetCentre(cx, cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
        d->GetCurPosition(hx, hy);
        EXPECT_EQ(hx, c.cx + c.r); // the handle on the circle of the full radius
        EXPECT_EQ(hy, c.cy);
        EXPECT_EQ(d->GetImage()->GetWidth(), c.w);
        EXPECT_EQ(d->GetImage()->GetHeight(), c.h);
        EXPECT_TRUE(group.log.empty());
    }
}

TEST_F(VaskAngleControlBTest, RingLeaderNeedleAndCentreDotAtValueZero)
{
    auto d = Dial();
    const wxImage drawn = DrawnBitmap(*d, 100, 40).ConvertToImage();
    // The leader line from the left edge to the ring (radius 16 about (80, 20)).
    for (int x = 0; x <= 64; ++x)
        EXPECT_EQ(ImagePixel(drawn, x, 20), kLine) << x;
    EXPECT_EQ(ImagePixel(drawn, 0, 19), kBack);
    EXPECT_EQ(ImagePixel(drawn, 30, 21), kBack);
    // Between the ring and the centre dot, left of the centre: nothing.
    for (int x = 66; x <= 76; ++x)
        EXPECT_EQ(ImagePixel(drawn, x, 20), kBack) << x;
    // The ring.
    EXPECT_EQ(ImagePixel(drawn, 80, 4), kLine);
    EXPECT_EQ(ImagePixel(drawn, 80, 36), kLine);
    EXPECT_EQ(ImagePixel(drawn, 64, 20), kLine);
    EXPECT_EQ(ImagePixel(drawn, 80, 8), kBack);
    EXPECT_EQ(ImagePixel(drawn, 80, 2), kBack);
    // The centre dot of radius 2.
    EXPECT_EQ(ImagePixel(drawn, 80, 22), kLine);
    EXPECT_EQ(ImagePixel(drawn, 78, 20), kLine);
    EXPECT_EQ(ImagePixel(drawn, 80, 24), kBack);
    // The needle straight right to the handle, past the ring.
    for (int x = 80; x < 100; ++x)
        EXPECT_EQ(ImagePixel(drawn, x, 20), kLine) << x;
    // OnDraw copies the image as it is.
    EXPECT_EQ(CountNot(drawn, kBack), CountNot(*d->GetImage(), kBack));
}

TEST_F(VaskAngleControlBTest, TheNeedleFollowsTheValue)
{
    auto d = Dial();
    d->SetValue(0.25f, false); // straight up to (80, 0)
    const wxImage up = DrawnBitmap(*d, 100, 40).ConvertToImage();
    for (int y = 1; y <= 18; ++y)
        EXPECT_EQ(ImagePixel(up, 80, y), kLine) << y;
    EXPECT_EQ(ImagePixel(up, 90, 20), kBack);
    d->SetValue(0.5f, false); // left, to (60, 20): over the leader line
    const wxImage left = DrawnBitmap(*d, 100, 40).ConvertToImage();
    EXPECT_EQ(ImagePixel(left, 90, 20), kBack);
    EXPECT_EQ(ImagePixel(left, 72, 20), kLine);
}

TEST_F(VaskAngleControlBTest, ADragDrawsAtOnceAndEveryPaintRedraws)
{
    auto d = Dial();
    DrawnBitmap(*d, 100, 40);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 80, 5);
    SendMouse(d.get(), wxEVT_MOTION, 80, 5); // straight above the centre
    EXPECT_EQ(group.log, (Log{"Selected", "Drag", "Changing"}));
    // The motion drew the new needle into the image without a paint.
    EXPECT_EQ(ImagePixel(*d->GetImage(), 80, 10), kLine);
    EXPECT_EQ(ImagePixel(*d->GetImage(), 90, 20), kBack);
    SendMouse(d.get(), wxEVT_LEFT_UP, 80, 5);
    // A paint without any change draws the whole image again.
    wxImage *image = const_cast<wxImage *>(d->GetImage());
    image->SetRGB(wxRect(0, 0, 100, 40), 255, 0, 255);
    const wxImage again = DrawnBitmap(*d, 100, 40).ConvertToImage();
    EXPECT_EQ(CountNot(again, wxColour(255, 0, 255)), 100 * 40);
    EXPECT_EQ(ImagePixel(again, 5, 5), kBack);
    EXPECT_EQ(ImagePixel(again, 80, 10), kLine);
}

TEST_F(VaskAngleControlBTest, AValueThatIsNotFiniteDrawsAsZero)
{
    auto d = Dial();
    d->SetValue(0.25f, false);
    d->SetValue(std::numeric_limits<float>::quiet_NaN(), false);
    const wxImage drawn = DrawnBitmap(*d, 100, 40).ConvertToImage();
    EXPECT_EQ(ImagePixel(drawn, 90, 20), kLine);
    EXPECT_EQ(ImagePixel(drawn, 80, 10), kBack);
}

TEST_F(VaskAngleControlBTest, CreateOnADefaultDial)
{
    VaskAngleControlB d;
    EXPECT_EQ(d.GetImage(), nullptr);
    EXPECT_TRUE(d.Create(kBackC, kLineC, 0, 0, 50, 20, frame, 32, &group, 0));
    EXPECT_EQ(d.GetRadius(), 10);
    EXPECT_EQ(ImagePixel(DrawnBitmap(d, 50, 20).ConvertToImage(), 45, 10), kLine);
}

} // namespace
