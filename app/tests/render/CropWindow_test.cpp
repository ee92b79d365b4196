/*
 * Tests the crop rectangle laid over the planet view: how it moves and resizes, which mouse events
 * it keeps from navigation, and the pixels it draws. Events enter through the view's mouse
 * handler, and the result is read in two ways: Crop() gives the stored rectangle, while L(), T(),
 * R() and B() give the edges of the window as drawn, which is at least 78 x 60. Drawing places
 * that window, so a DrawFrame comes between a drag and the next press aimed at the moved edges.
 * The last test asks a CropWindow directly, without a view.
 */
#include "ShellTestSupport.h"
#include "ViewTestSupport.h"

#include <GL/gl.h>

#include <cstdlib>

#include "CropWindow.h"

namespace {

struct Rect
{
    int x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets gtest print a rectangle in a failure message. It is found by argument-dependent lookup, so
// it must stay in the namespace of Rect.
std::ostream &operator<<(std::ostream &out, const Rect &r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

class CropTest : public SceneViewTest
{
protected:
    explicit CropTest(wxSize size = wxSize(1024, 466)) : SceneViewTest(size) {}

    void SetUp() override
    {
        SceneViewTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked before the view is used.
        if (HasFatalFailure())
            return;
        // Must follow the base SetUp, which saves the core's atmosphere and clears it. The base
        // TearDown puts the saved one back while this member still exists.
        globalCore->atmosphere = &sky; // a sky of (51, 102, 153)
        view->SetNavMode(NM_FLY1);
        view->SetCropVisible(true);
        DrawFrame(); // places the crop window
    }

    Rect Crop()
    {
        // -1 is no valid result, so values left unwritten by a failed query stand out in the
        // comparison.
        Rect r{-1, -1, -1, -1};
        EXPECT_TRUE(view->GetCropPostion(r.x, r.y, r.w, r.h));
        return r;
    }
    const CropWindow &Window() { return view->GetCropWindow(); }
    // Read anew at each call, so a test that needs the edges from before a drag must store them
    // first. R() and B() are the last pixels inside: 307 + 409 - 1 = 715.
    int L() { return Window().GetX(); }
    int T() { return Window().GetY(); }
    int R() { return Window().GetRight(); }
    int B() { return Window().GetBottom(); }

    // A press, moves with the left button held, the release.
    void Drag(int x0, int y0, std::initializer_list<std::pair<int, int>> moves)
    {
        Send(wxEVT_LEFT_DOWN, x0, y0, true);
        for (auto m : moves)
            Send(wxEVT_MOTION, m.first, m.second, true);
        // Without moves the release falls on the press point, otherwise on the last move.
        auto last = moves.size() ? *(moves.end() - 1) : std::pair<int, int>{x0, y0};
        Send(wxEVT_LEFT_UP, last.first, last.second);
    }

    TestAtmosphere sky;
};

TEST_F(CropTest, TheInitialRectangleAndHiding)
{
    // The start rectangle lies 30% in from the left and top and takes 40% of the view, cut to
    // whole pixels: 1024 gives 307 and 409, 466 gives 139 and 186.
    EXPECT_EQ(Crop(), (Rect{307, 139, 409, 186}));
    EXPECT_TRUE(view->IsCropVisible());
    EXPECT_EQ(L(), 307);
    EXPECT_EQ(T(), 139);
    EXPECT_EQ(R(), 307 + 409 - 1);
    EXPECT_EQ(B(), 139 + 186 - 1);
    EXPECT_EQ(Window().GetInsideTop(), 139 + 20);
    EXPECT_EQ(Window().GetInsideBottom(), B() - 20);

    view->SetCropVisible(false);
    // Four distinct marks show that a failed query leaves every output untouched.
    int x = 11, y = 12, w = 13, h = 14;
    EXPECT_FALSE(view->GetCropPostion(x, y, w, h));
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 14);
    // Hidden, the window takes no press.
    Send(wxEVT_LEFT_DOWN, 317, 149, true);
    EXPECT_FALSE(view->IsCropWinInteract());
    Send(wxEVT_LEFT_UP, 317, 149);
    // Shown again, the rectangle is where it was.
    view->SetCropVisible(true);
    EXPECT_EQ(Crop(), (Rect{307, 139, 409, 186}));
}

TEST_F(CropTest, PressesAreTriedOnTheHandlesFirstThenTheBars)
{
    // A press offset from one corner and the state it must lead to: 0 no drag, 1 a bar, 2 the
    // top-left handle, 3 the bottom-right handle.
    struct Case
    {
        int dx, dy;
        bool fromRight, fromBottom;
        int state;
    };
    const Case cases[] = {
        {10, 10, false, false, 2},                             // the top-left handle, although also on the top bar
        {2, 2, false, false, 2},                               // the handle starts 2 pixels in
        {18, 18, false, false, 2},  {1, 1, false, false, 1},   // the top bar
        {19, 5, false, false, 1},   {-10, -10, true, true, 3}, // the bottom-right handle
        {-3, -3, true, true, 3},    {-2, -2, true, true, 1},   // the bottom bar
        {100, -5, false, true, 1},  {100, 19, false, false, 1}, {100, 20, false, false, 0}, // the inside
        {100, -21, false, true, 0},
    };
    for (const Case &c : cases)
    {
        // Offsets from the right and bottom count from one past the last pixel. With R() at 715,
        // -3 is column 713, the outermost of the handle, and -2 is 714, which is already bar.
        const int x = c.fromRight ? R() + 1 + c.dx : L() + c.dx;
        const int y = c.fromBottom ? B() + 1 + c.dy : T() + c.dy;
        Send(wxEVT_LEFT_DOWN, x, y, true);
        EXPECT_EQ(Window().GetState(), c.state) << c.dx << "," << c.dy;
        EXPECT_EQ(view->IsCropWinInteract(), c.state != 0) << c.dx << "," << c.dy;
        EXPECT_EQ(Window().IsCaptured(), c.state != 0);
        Send(wxEVT_LEFT_UP, x, y);
        EXPECT_EQ(Window().GetState(), 0);
        EXPECT_FALSE(view->IsCropWinInteract());
        EXPECT_FALSE(Window().IsCaptured());
    }
}

TEST_F(CropTest, APressInsideAndAReleaseOutsideADragGoToNavigation)
{
    // Make the window 78 x 60: the bottom-right handle dragged far up and left.
    Drag(R() - 8, B() - 8, {{0, 0}});
    ASSERT_EQ(Crop().w, 78);
    ASSERT_EQ(Crop().h, 60);
    DrawFrame();
    // The bars take 20 rows each, which leaves rows 20 to 39 of the 60 as the inside; row 30 lies
    // between them.
    const int x = L() + 30, y = T() + 30;
    Send(wxEVT_LEFT_DOWN, x, y, true);
    EXPECT_FALSE(view->IsCropWinInteract());
    EXPECT_TRUE(view->IsLeftHeld());
    Send(wxEVT_MOTION, x + 11, y, true);
    EXPECT_NEAR(Velocity(FL_ROLL), std::exp(0.005) - 1.0, 1e-12) << "the drag flies";
    const Rect before = Crop();
    Send(wxEVT_LEFT_UP, x + 11, y);
    EXPECT_FALSE(view->IsLeftHeld()) << "the release reached the view's navigation";
    EXPECT_EQ(Crop(), before);
    // Passed straight to the crop handler, over the top-left handle: position alone does not make
    // it take a release. The flag starts true to show that the handler clears it.
    wxMouseEvent release = Mouse(wxEVT_LEFT_UP, L() + 5, T() + 5, false, false);
    bool captured = true;
    EXPECT_FALSE(view->OnCropMouse(release, captured)) << "no drag to end";
    EXPECT_FALSE(captured);
}

TEST_F(CropTest, WhileADragLastsNavigationGetsNothing)
{
    const Rect start = Crop();
    Send(wxEVT_LEFT_DOWN, L() + 100, T() + 5, true);
    ASSERT_TRUE(view->IsCropWinInteract());
    Send(wxEVT_MOTION, L() + 150, T() + 25, true);
    // A motion of 50 pixels would surely roll the view if it got through, since 11 pixels do in
    // the test above.
    EXPECT_EQ(Velocity(FL_ROLL), 0.0);
    EXPECT_EQ(Velocity(FL_PITCH), 0.0);
    EXPECT_EQ(Crop(), (Rect{start.x + 50, start.y + 20, start.w, start.h}));
    Send(wxEVT_LEFT_UP, L() + 150, T() + 25);
    EXPECT_FALSE(view->IsCropWinInteract());
}

TEST_F(CropTest, MovesStopAtTheEdges)
{
    const Rect start = Crop();
    const int x0 = L() + 100, y0 = T() + 5;
    Drag(x0, y0, {{x0 + 2000, y0}});
    // The stop at the right leaves one pixel free: x ends at 614, so the last column covered is
    // 1022 of 0 to 1023. The bottom stop below does the same, with y at 279.
    EXPECT_EQ(Crop(), (Rect{1024 - 409 - 1, start.y, 409, 186}));
    DrawFrame();
    Drag(L() + 100, T() + 5, {{L() + 100 - 3000, T() + 5 + 900}});
    EXPECT_EQ(Crop(), (Rect{0, 466 - 186 - 1, 409, 186}));
    DrawFrame();
    // The bottom bar moves the rectangle just as the top bar does; at the top and left the stop is
    // 0, with no free pixel.
    Drag(L() + 100, B() - 5, {{L() + 100, B() - 5 - 2000}});
    EXPECT_EQ(Crop(), (Rect{0, 0, 409, 186}));
}

TEST_F(CropTest, TheTopLeftResizePushesTheRectangleAtTheMinimumWidth)
{
    const int x0 = L() + 10, y0 = T() + 10;
    Send(wxEVT_LEFT_DOWN, x0, y0, true);
    Send(wxEVT_MOTION, x0 + 100, y0 + 30, true);
    // The left and top edges go with the mouse while the opposite ones stay: 307 + 100 = 407 and
    // 409 - 100 = 309, 139 + 30 = 169 and 186 - 30 = 156.
    EXPECT_EQ(Crop(), (Rect{407, 169, 309, 156}));
    Send(wxEVT_MOTION, x0 + 409 - 70, y0 + 30, true); // the width would be 70
    // The width is held at 78 but the left edge still follows to 646, so the right edge is pushed
    // from 715 to 723.
    EXPECT_EQ(Crop(), (Rect{307 + 339, 169, 78, 156}));
    Send(wxEVT_MOTION, x0 + 359, y0 + 30, true); // the left edge follows the mouse
    EXPECT_EQ(Crop(), (Rect{307 + 359, 169, 78, 156}));
    Send(wxEVT_LEFT_UP, x0 + 359, y0 + 30);
}

TEST_F(CropTest, TheBottomRightResizeStopsAtTheMinimumAndPushesFromTheNextEventOn)
{
    const int x0 = R() - 8, y0 = B() - 8;
    Send(wxEVT_LEFT_DOWN, x0, y0, true);
    Send(wxEVT_MOTION, x0 + 50, y0 + 20, true);
    EXPECT_EQ(Crop(), (Rect{307, 139, 459, 206}));
    Send(wxEVT_MOTION, x0 - 400, y0, true); // the width would be 9
    // Sizes are measured from the press, not from the last event, so the height returns from 206
    // to 186. The width, 409 - 400 = 9, is 69 short of the minimum; x shows that only at the next
    // event.
    EXPECT_EQ(Crop(), (Rect{307, 139, 78, 186}));
    // The start was pushed 69 left by the event before; this one pushes it 20 further.
    Send(wxEVT_MOTION, x0 - 420, y0, true);
    EXPECT_EQ(Crop(), (Rect{307 - 69, 139, 78, 186}));
    Send(wxEVT_MOTION, x0 - 420, y0, true);
    // The mouse has not moved, yet x goes from 238 to 218, because the 20 pixels from the event
    // before take effect only now.
    EXPECT_EQ(Crop(), (Rect{307 - 69 - 20, 139, 78, 186}));
    Send(wxEVT_LEFT_UP, x0 - 420, y0);
}

class NarrowCropTest : public CropTest
{
protected:
    NarrowCropTest() : CropTest(wxSize(60, 200)) {}
};

TEST_F(NarrowCropTest, TheMinimumWidthOfADragIsTheViewsWidth)
{
    // The usual minimum of 78 does not fit a view of 60, so a drag widens the stored 24 to 60 and
    // x can only be 0. The press 30 pixels in lies beyond the stored width but still hits the top
    // bar, since the window is drawn wider. The height of 80 is above its minimum and stays.
    EXPECT_EQ(Crop(), (Rect{18, 60, 24, 80}));
    Drag(L() + 30, T() + 5, {{L() + 31, T() + 5}});
    const Rect r = Crop();
    EXPECT_EQ(r.w, 60);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.h, 80);
}

class SmallCropTest : public CropTest
{
protected:
    SmallCropTest() : CropTest(wxSize(150, 100)) {}
};

TEST_F(SmallCropTest, TheStoredWidthIsReportedWhileTheWindowIsDrawnAtTheMinimum)
{
    EXPECT_EQ(Crop(), (Rect{45, 30, 60, 40}));
    int w = 0, h = 0;
    Window().GetSize(w, h);
    EXPECT_EQ(w, 78);
    EXPECT_EQ(h, 60);
    // The right edge follows the drawn width and is 122; the stored width of 60 would give 104.
    EXPECT_EQ(R(), 45 + 78 - 1);
}

TEST_F(CropTest, AViewShrunkBelowTwoPixelsAndRestoredKeepsTheRectangle)
{
    const Rect before = Crop();
    // Each size has at least one side of a single pixel. The rectangle must neither be fitted to
    // such a view nor be lost in it.
    for (wxSize tiny : {wxSize(1, 1), wxSize(1, 300), wxSize(500, 1)})
    {
        ResizeView(tiny);
        ASSERT_EQ(view->GetClientSize(), tiny);
        // glGetError hands out one recorded error per call, so older ones are drained first and
        // the check below sees only those of this draw.
        while (glGetError() != GL_NO_ERROR)
        {}
        DrawFrame();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(Crop(), before) << tiny.x << " x " << tiny.y;
    }
    ResizeView(wxSize(1024, 466));
    DrawFrame();
    EXPECT_EQ(Crop(), before);
}

// ---- the drawing

std::array<int, 3> Bytes(const ColorA &c)
{
    // Rounds to the nearest byte as an 8-bit colour buffer does: 0.2 becomes 51, 0.5 becomes 128.
    return {int(c.r * 255.0 + 0.5), int(c.g * 255.0 + 0.5), int(c.b * 255.0 + 0.5)};
}

void ExpectNear(const std::array<int, 3> &got, const std::array<int, 3> &want, int tolerance, const std::string &what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], tolerance) << what << " channel " << k;
}

TEST_F(CropTest, BarsInCropGreyAndTheInsideTintedOverTheScene)
{
    ColorA grey, tint;
    ASSERT_TRUE(g_VaskAsset->GetColour("cropgrey", grey));
    ASSERT_TRUE(g_VaskAsset->GetColour("CROP_VIEW_COLOR", tint));
    EXPECT_EQ(Window().GetFrameColour(), grey);
    EXPECT_EQ(Window().GetViewColour(), tint);
    DrawFrame();
    ExpectNear(Pixel(L() + 30, T() + 10), Bytes(grey), 1, "top bar");
    ExpectNear(Pixel(L() + 100, B() - 10), Bytes(grey), 1, "bottom bar");
    // Added: the tint times its alpha over the sky, saturating.
    const std::array<int, 3> scene{51, 102, 153};
    const double add[3] = {tint.r * tint.a, tint.g * tint.a, tint.b * tint.a};
    std::array<int, 3> tinted{};
    for (int k = 0; k < 3; ++k)
        tinted[k] = std::min(255, int(scene[k] + add[k] * 255.0 + 0.5));
    // Blending may round differently from the sum above, hence the tolerance of 2. Outside the
    // rectangle the sky must come through exactly.
    ExpectNear(Pixel(L() + 100, T() + 60), tinted, 2, "inside");
    ExpectNear(Pixel(L() - 5, T() + 60), scene, 0, "outside");
}

// The box of pixels brighter than the threshold in every channel.
struct Box
{
    // Starts inside out, so the first Add sets all four sides. If nothing is added, x2 stays -1,
    // which the title test uses to detect an empty image.
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    void Add(int x, int y)
    {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
};

TEST_F(CropTest, TheTitleIsCentredTwoPixelsBelowTheTop)
{
    const Bitmap *title = nullptr;
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("bui_crop_title.sts", title));
    // Two pixels of offset plus at most 16 rows keep the title within the 20 rows of the bar
    // scanned below.
    ASSERT_LE(title->height, 16);
    Box inImage;
    for (int y = 0; y < title->height; ++y)
        for (int x = 0; x < title->width; ++x)
            if (title->Pixel(x, y)[0] > 200)
                inImage.Add(x, y);
    ASSERT_GE(inImage.x2, 0);
    DrawFrame();
    const int tx = (L() + R()) / 2 - title->width / 2, ty = T() + 2;
    Box inView;
    // The scan leaves out 20 columns at each end, where the handles lie, so that their bright
    // pixels cannot widen the box.
    for (int y = T(); y < T() + 20; ++y)
        for (int x = L() + 20; x < R() - 20; ++x)
            if (Pixel(x, y)[0] > 200)
                inView.Add(x, y);
    EXPECT_NEAR(inView.x1, tx + inImage.x1, 1);
    EXPECT_NEAR(inView.x2, tx + inImage.x2, 1);
    EXPECT_NEAR(inView.y1, ty + inImage.y1, 1);
    EXPECT_NEAR(inView.y2, ty + inImage.y2, 1);
}

TEST_F(CropTest, TheBottomRightHandleIsTheTopLeftOneTurnedAndAPressedHandleShowsItsDownImage)
{
    const VaskBitmapACache *states = nullptr;
    ASSERT_TRUE(g_VaskAsset->LoadImagesCached("bui_crop_resizer_states.sts", states));
    const BitmapA *off = nullptr, *down = nullptr;
    ASSERT_TRUE(states->GetImage(VIT_OFF, off));
    ASSERT_TRUE(states->GetImage(VIT_OFF_DOWN, down));
    ASSERT_EQ(off->width, 17);
    ASSERT_EQ(off->height, 17);
    auto rgb = [](const BitmapA *image, int x, int y) {
        const unsigned char *p = image->Pixel(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Points well inside the triangle and well outside it.
    const std::pair<int, int> points[] = {{3, 3}, {4, 8}, {13, 13}, {12, 9}};
    // Draws anew and compares both handles each time, so a press must change its own handle and
    // leave the other as it was. Image point (3, 3) is looked up at (13, 13) of the bottom-right
    // square.
    auto check = [&](const BitmapA *topLeft, const BitmapA *bottomRight) {
        DrawFrame();
        for (auto p : points)
        {
            ExpectNear(Pixel(L() + 2 + p.first, T() + 2 + p.second), rgb(topLeft, p.first, p.second), 2,
                       "top-left handle at " + std::to_string(p.first) + "," + std::to_string(p.second));
            // Half a turn: image point (x, y) lies at (16 - x, 16 - y) of the square.
            ExpectNear(Pixel(R() - 2 - 17 + (16 - p.first), B() - 2 - 17 + (16 - p.second)),
                       rgb(bottomRight, p.first, p.second), 2,
                       "bottom-right handle at " + std::to_string(p.first) + "," + std::to_string(p.second));
        }
    };
    check(off, off);
    EXPECT_NE(rgb(off, 3, 3), rgb(down, 3, 3)) << "the two states must be told apart";

    Send(wxEVT_LEFT_DOWN, L() + 10, T() + 10, true);
    check(down, off);
    Send(wxEVT_LEFT_UP, L() + 10, T() + 10);
    Send(wxEVT_LEFT_DOWN, R() - 8, B() - 8, true);
    check(off, down);
    Send(wxEVT_LEFT_UP, R() - 8, B() - 8);
}

TEST_F(CropTest, ALostCaptureEndsACropDrag)
{
    Send(wxEVT_LEFT_DOWN, L() + 100, T() + 5, true);
    ASSERT_TRUE(view->IsCropWinInteract());
    // Sent through the event handler, as wx reports a lost capture. No button release follows, so
    // this event alone has to end the drag.
    wxMouseCaptureLostEvent lost(view->GetId());
    view->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(view->IsCropWinInteract());
    EXPECT_EQ(Window().GetState(), 0);
    EXPECT_FALSE(Window().IsCaptured());
}

TEST_F(CropTest, AMissingHandleImageStops)
{
    // The block runs in a child process, which must die with this text in its error output. The
    // size is set first, so that the images are all the window lacks.
    EXPECT_DEATH(
        {
            CropWindow bare; // no images loaded
            bare.SetSize(100, 100);
            bare.Draw(10, 10);
        },
        "CropWindow::OnDraw");
}

// The window's own hit tests, without a view.
TEST(CropWindowRegions, RegionsResolveFromBothEdges)
{
    CropWindow w;
    int minW = 0, minH = 0;
    w.GetMinSize(minW, minH);
    EXPECT_EQ(minW, 78);
    EXPECT_EQ(minH, 60);
    // Both sides are below the minimum and are raised to it separately.
    w.SetSize(10, 10);
    int width = 0, height = 0;
    w.GetSize(width, height);
    EXPECT_EQ(width, 78);
    EXPECT_EQ(height, 60);
    // Placed without drawing.
    struct Placed : CropWindow
    {
        // Sets the position by hand in place of a draw, then has the bounds worked out again, on
        // which the hit tests below depend.
        void Place(int x, int y)
        {
            m_x = x;
            m_y = y;
            CalcBounds();
        }
    };
    Placed p;
    p.SetSize(200, 100);
    p.Place(50, 40);
    // At (50, 40) with 200 x 100 the window covers columns 50 to 249 and rows 40 to 139, both ends
    // included. The bars are rows 40 to 59 and 120 to 139.
    EXPECT_TRUE(p.IsCropWindow(50, 40));
    EXPECT_TRUE(p.IsCropWindow(249, 139));
    EXPECT_FALSE(p.IsCropWindow(250, 139));
    EXPECT_FALSE(p.IsCropWindow(49, 40));
    EXPECT_TRUE(p.IsRegionTopBar(249, 59));
    EXPECT_FALSE(p.IsRegionTopBar(249, 60));
    EXPECT_TRUE(p.IsRegionBottomBar(50, 120));
    EXPECT_FALSE(p.IsRegionBottomBar(50, 119));
    // A handle is 17 pixels wide and lies 2 pixels in from its corner: columns 52 to 68 here, and
    // 231 to 247 at the bottom right.
    EXPECT_TRUE(p.IsRegionResizeTopLeft(52, 42));
    EXPECT_TRUE(p.IsRegionResizeTopLeft(68, 58));
    EXPECT_FALSE(p.IsRegionResizeTopLeft(69, 58));
    EXPECT_TRUE(p.IsRegionResizeBottomRight(247, 137));
    EXPECT_TRUE(p.IsRegionResizeBottomRight(231, 121));
    EXPECT_FALSE(p.IsRegionResizeBottomRight(248, 137));
    EXPECT_EQ(p.GetInsideTop(), 60);
    EXPECT_EQ(p.GetInsideBottom(), 119);
    // A motion with no press before it is not taken, which leaves it to the caller.
    wxMouseEvent motion(wxEVT_MOTION);
    EXPECT_FALSE(p.OnMouse(motion));
}

} // namespace
