// The plain range bar: its drawing in the window's colours between the two
// spaces, read back from OnDraw.
#include "ValueWidgetTestSupport.h"

#include "RangeControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

TEST(RangeControlTest, TheBarFillsTheLowerHalfBetweenTheSpaces)
{
    ValueFrame frame;
    RangeControl bar;
    ASSERT_TRUE(bar.VaskControl::Create(5, 5, 100, 20, frame, 20, nullptr, 0));
    const wxColour fg(230, 40, 40), bg(40, 40, 230);
    bar.SetFgColour(fg);
    bar.SetBgColour(bg);
    bar.SetSpace(10, 30);
    bar.SetBarHeight(3); // kept, not drawn
    EXPECT_EQ(bar.GetBarHeight(), 3);
    const wxImage drawn = DrawnBitmap(bar, 100, 20).ConvertToImage();
    // The device context may smooth a rectangle's corner pixels: those are left out.
    auto corner = [](int x, int y, int x1, int y1, int x2, int y2) {
        return (x == x1 || x == x2) && (y == y1 || y == y2);
    };
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
        {
            if (corner(x, y, 0, 0, 99, 19) || corner(x, y, 10, 10, 69, 19))
                continue;
            const bool inBar = x >= 10 && x < 70 && y >= 10;
            EXPECT_EQ(ImagePixel(drawn, x, y), inBar ? fg : bg) << x << "," << y;
        }
}

} // namespace
