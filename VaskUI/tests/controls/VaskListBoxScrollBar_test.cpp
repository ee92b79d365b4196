// The open list's scroll bar on its own (no frame): its tab length, the six
// tab pictures and which of them value and hover choose, the drag arithmetic
// and the presses and releases it takes, read through its mouse handlers and
// by drawing it into a memory DC.
#include "ToolkitTestSupport.h"

#include <cmath>

#include <wx/dcmemory.h>

#include "VaskListBox.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const wxColour kLine(240, 240, 0);
const wxColour kBack(20, 20, 90);
const wxColour kHot(230, 30, 30);

wxMouseEvent Mouse(wxEventType type, int x, int y, bool leftDown)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    return event;
}

bool Down(VaskListBoxScrollBar &bar, int x, int y)
{
    wxMouseEvent e = Mouse(wxEVT_LEFT_DOWN, x, y, true);
    return bar.OnLeftDown(e);
}
bool Up(VaskListBoxScrollBar &bar, int x, int y)
{
    wxMouseEvent e = Mouse(wxEVT_LEFT_UP, x, y, false);
    return bar.OnLeftUp(e);
}
bool Move(VaskListBoxScrollBar &bar, int x, int y, bool leftDown)
{
    wxMouseEvent e = Mouse(wxEVT_MOTION, x, y, leftDown);
    return bar.OnMouseMove(e);
}

// Nearer the first colour than the second, by squared distance.
bool Nearer(const wxColour &c, const wxColour &a, const wxColour &b)
{
    auto d = [](const wxColour &p, const wxColour &q) {
        const int r = p.Red() - q.Red(), g = p.Green() - q.Green(), bl = p.Blue() - q.Blue();
        return r * r + g * g + bl * bl;
    };
    return d(c, a) < d(c, b);
}

TEST(VaskListBoxScrollBarTest, TheTabIsAtLeast29PixelsHigh)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 0, 100); // scroll height 76
    EXPECT_EQ(bar.GetScrollStart(), 12);
    EXPECT_EQ(bar.GetScrollHeight(), 76);
    EXPECT_DOUBLE_EQ(bar.GetFractionVal(), 0.2);
    EXPECT_EQ(bar.GetTabHeight(), 29); // 15 becomes 29
    struct Case
    {
        double fraction;
        int tab;
    };
    for (const Case &c : {Case{0.38, 29}, Case{0.39, 29}, Case{0.5, 38}, Case{5.0, 75}, Case{-1.0, 29}})
    {
        bar.SetFractionVal(c.fraction);
        EXPECT_EQ(bar.GetTabHeight(), c.tab) << c.fraction;
        for (int n = 1; n <= 6; ++n)
        {
            ASSERT_NE(bar.GetTabImage(n), nullptr);
            EXPECT_EQ(bar.GetTabImage(n)->GetSize(), wxSize(11, c.tab)) << n;
        }
    }
    EXPECT_DOUBLE_EQ(bar.GetFractionVal(), 0.0001);
}

// An arrow cap has the line colour at (5, 8) of the cap, where a flat cap has
// only the background; a bottom cap is the top one upside down.
TEST(VaskListBoxScrollBarTest, TheSixTabImagesShowArrowsTowardsTheFreeEndsInTheirColour)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 0, 200);
    bar.SetFractionVal(0.3);
    const int h = bar.GetTabHeight();
    struct Case
    {
        int image;
        bool topArrow, bottomArrow;
        wxColour colour;
    };
    const Case cases[] = {{1, true, true, kLine}, {2, true, false, kLine}, {3, false, true, kLine},
                          {4, true, true, kHot},  {5, true, false, kHot},  {6, false, true, kHot}};
    for (const Case &c : cases)
    {
        const wxBitmap &tab = *bar.GetTabImage(c.image);
        const wxColour top = PixelAt(tab, 5, 8);
        const wxColour bottom = PixelAt(tab, 5, h - 1 - 8);
        EXPECT_EQ(top != kBack, c.topArrow) << c.image;
        EXPECT_EQ(bottom != kBack, c.bottomArrow) << c.image;
        if (c.topArrow)
        {
            EXPECT_TRUE(Nearer(top, c.colour, c.colour == kLine ? kHot : kLine)) << c.image;
        }
        // The side lines are drawn with a plain pen: exact.
        EXPECT_EQ(PixelAt(tab, 0, h / 2), c.colour) << c.image;
        EXPECT_EQ(PixelAt(tab, 10, h / 2), c.colour) << c.image;
        EXPECT_EQ(PixelAt(tab, 5, h / 2), kBack) << c.image;
    }
}

TEST(VaskListBoxScrollBarTest, ValueAndHoverChooseTheImageAndTheDrawingShowsIt)
{
    const int x = 4, y = 3;
    VaskListBoxScrollBar bar(kLine, kBack, kHot, x, y, 200);
    bar.SetFractionVal(0.3);
    const int h = bar.GetTabHeight();
    wxBitmap target(40, 220, 24);
    auto draw = [&] {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        bar.OnDraw(&dc);
    };
    struct Case
    {
        double value;
        bool hover;
        int image;
    };
    for (const Case &c : {Case{0, false, 3}, Case{0.5, false, 1}, Case{1, false, 2}, Case{0, true, 6},
                          Case{0.5, true, 4}, Case{1, true, 5}})
    {
        bar.SetSliderVal(c.value);
        const int top = bar.GetTabTop();
        EXPECT_EQ(top, static_cast<int>((bar.GetScrollHeight() - h) * c.value + 12)) << c.value;
        // Hover comes from the pointer over the tab's rows, and goes when it leaves them.
        Move(bar, x + 5, c.hover ? y + top + h / 2 : y + top - 3, false);
        EXPECT_EQ(bar.IsHovered(), c.hover);
        EXPECT_EQ(bar.GetTabImageNumber(), c.image);
        draw();
        const wxColour set = c.hover ? kHot : kLine;
        EXPECT_EQ(PixelAt(target, x + 10, y + top + h / 2), set) << c.image;
        // The track line in column 0 stays in the line colour beside the tab.
        EXPECT_EQ(PixelAt(target, x, y + top + h / 2), kLine) << c.image;
        EXPECT_EQ(PixelAt(target, x + 5, y + top + 8) != kBack, c.image != 3 && c.image != 6) << c.image;
        EXPECT_EQ(PixelAt(target, x + 5, y + top + h - 1 - 8) != kBack, c.image != 2 && c.image != 5) << c.image;
        // Outside the bar nothing is drawn.
        EXPECT_EQ(PixelAt(target, x + 12, y + 100), *wxBLACK);
    }
}

TEST(VaskListBoxScrollBarTest, DraggingFollowsThePointerWithinZeroAndOne)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 0, 200);
    bar.SetFractionVal(0.25); // scroll height 176, tab 44, range 132
    ASSERT_EQ(bar.GetTabHeight(), 44);
    ASSERT_TRUE(Down(bar, 5, 20));
    ASSERT_TRUE(bar.IsDragging());
    struct Case
    {
        int y;
        double value;
    };
    for (const Case &c : {Case{20 + 66, 0.5}, Case{20 + 33, 0.25}, Case{20 + 5000, 1.0}, Case{20 + 132, 1.0},
                          Case{-4000, 0.0}, Case{20 + 99, 0.75}})
    {
        Move(bar, 50, c.y, true); // the pointer's x does not matter while dragging
        EXPECT_DOUBLE_EQ(bar.GetSliderVal(), c.value) << c.y;
        EXPECT_TRUE(bar.IsHovered());
    }
    EXPECT_TRUE(Up(bar, 5, 150));
    EXPECT_FALSE(bar.IsDragging());
    Move(bar, 5, 10, true);
    EXPECT_DOUBLE_EQ(bar.GetSliderVal(), 0.75);
}

TEST(VaskListBoxScrollBarTest, ATrackNoLongerThanTheTabKeepsTheValueAtZero)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 0, 40); // scroll height 16, tab 29
    ASSERT_TRUE(Down(bar, 5, 15));
    ASSERT_TRUE(bar.IsDragging());
    for (int y : {30, 100, -50})
    {
        Move(bar, 5, y, true);
        EXPECT_DOUBLE_EQ(bar.GetSliderVal(), 0.0) << y;
    }
}

TEST(VaskListBoxScrollBarTest, AReleaseOutsideTheBarEndsTheDragButIsNotTaken)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 0, 200);
    bar.SetFractionVal(0.25);
    ASSERT_TRUE(Down(bar, 5, 20));
    Move(bar, 5, 86, true);
    ASSERT_DOUBLE_EQ(bar.GetSliderVal(), 0.5);
    EXPECT_FALSE(Up(bar, 60, 300));
    EXPECT_FALSE(bar.IsDragging());
    Move(bar, 60, 20, true);
    EXPECT_DOUBLE_EQ(bar.GetSliderVal(), 0.5);

    // A drag whose release never came ends at the first motion without the button.
    ASSERT_TRUE(Down(bar, 5, bar.GetTabTop() + 2));
    ASSERT_TRUE(bar.IsDragging());
    Move(bar, 5, 10, false);
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_DOUBLE_EQ(bar.GetSliderVal(), 0.5);
}

TEST(VaskListBoxScrollBarTest, APressOnTheTrackBesideTheTabIsTakenAndMovesNothing)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 10, 10, 200);
    bar.SetFractionVal(0.25);
    const int top = bar.GetTabTop(); // 12 at value 0
    const int h = bar.GetTabHeight();
    for (int ry : {0, top - 1, top + h, 199, 200})
    {
        EXPECT_TRUE(Down(bar, 15, 10 + ry)) << ry;
        EXPECT_FALSE(bar.IsDragging()) << ry;
        EXPECT_DOUBLE_EQ(bar.GetSliderVal(), 0.0);
    }
    // Edges of the rectangle are inside; one beyond is not.
    EXPECT_TRUE(Down(bar, 21, 50));
    EXPECT_FALSE(Down(bar, 22, 50));
    EXPECT_FALSE(Down(bar, 9, 50));
    EXPECT_FALSE(Down(bar, 15, 211));
    EXPECT_TRUE(Down(bar, 15, 10 + top + h - 1));
    EXPECT_TRUE(bar.IsDragging());
}

TEST(VaskListBoxScrollBarTest, AHiddenBarTakesNothingAndDrawsNothing)
{
    VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 0, 100);
    bar.Show(false);
    EXPECT_FALSE(Down(bar, 5, 20));
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_FALSE(Up(bar, 5, 20));
    EXPECT_FALSE(Move(bar, 5, 20, false));
    wxBitmap target(20, 100, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        bar.OnDraw(&dc);
    }
    EXPECT_EQ(PixelAt(target, 0, 50), *wxBLACK);
}

TEST(VaskListBoxScrollBarTest, ABarOfNoHeightDrawsWithoutAWxAssertion)
{
    for (int height : {0, -2, -5})
    {
        VaskListBoxScrollBar bar(kLine, kBack, kHot, 0, 2, height);
        wxBitmap target(20, 20, 24);
        wxMemoryDC dc(target);
        bar.OnDraw(&dc);
        Move(bar, 5, 2, false);
        EXPECT_EQ(bar.GetTabHeight(), 29);
    }
}

} // namespace
