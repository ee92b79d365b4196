/*
 * Checks the still render window, its callbacks, the resampling function and the zoom window with
 * its callbacks, mostly by reading back pixels. Bitmaps are filled so that a colour tells its
 * position, drawn into a memory bitmap or a window, and compared with the colour expected there;
 * bitmap rows count from the bottom, image rows from the top, hence the many H - 1 - y terms. The
 * fixture supplies a shown frame that records status texts and percentages. Closing during a
 * render is imitated by queuing a call that a callback's yield then runs. The death tests at the
 * end cover broken preconditions.
 */
#include "ShellTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "Bitmap.h"
#include "RenderImageWindow.h"

namespace {

// Channels are ints, so codes computed with ints and bytes read from an image compare without
// wrapping or sign trouble.
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Rgb; the report then shows three numbers instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// No coded pixel can equal this or kBlack: a code's green is at least 20 and its red at least 10,
// and a grey pixel has three equal channels of at least 10. A pixel left undrawn is therefore
// never taken for a drawn one.
const Rgb kBackground{255, 0, 255};
const Rgb kBlack{0, 0, 0};

// The colour of bitmap pixel (x, y), y in the bitmap's own bottom-up rows:
// every pixel of the small test bitmaps differs.
Rgb Code(int x, int y)
{
    // The values must fit a byte, which holds for x up to 81 (red 253) and y up to 47 (green 255).
    // The largest coded bitmap here is 40 x 30, whose last pixel (39, 29) gives (127, 165, 132). A
    // larger one would wrap in the bitmap but not in the expected value.
    return {10 + 3 * x, 20 + 5 * y, 200 - x - y};
}

// A bitmap whose pixel (x, y) is Code(x, y); one-channel bitmaps hold its red.
std::unique_ptr<Bitmap> CodedBitmap(int w, int h, int format = 3)
{
    auto bm = std::make_unique<Bitmap>(w, h, format, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgb c = Code(x, y);
            unsigned char *p = bm->Pixel(x, y);
            p[0] = static_cast<unsigned char>(c.r);
            // A one-channel pixel has a single byte; writing the other two would spill into the
            // next pixels and, at the last one, past the buffer.
            if (format == 3)
            {
                p[1] = static_cast<unsigned char>(c.g);
                p[2] = static_cast<unsigned char>(c.b);
            }
        }
    return bm;
}

// What a coded bitmap of that format shows for pixel (x, y).
Rgb Shown(int x, int y, int format)
{
    const Rgb c = Code(x, y);
    // A grey value is expected in all three channels: pixel (2, 1) has red 16 and so shows as (16,
    // 16, 16).
    return format == 1 ? Rgb{c.r, c.r, c.r} : c;
}

Rgb At(const wxImage &image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Draws into a w x h memory bitmap cleared to kBackground and reads it back.
wxImage Capture(int w, int h, const std::function<void(wxDC &)> &draw)
{
    wxBitmap target(w, h, 24);
    {
        // The inner block ends the DC before the conversion, since a bitmap should not be read
        // while it is still selected into a memory DC.
        wxMemoryDC dc(target);
        dc.SetBackground(wxBrush(wxColour(kBackground.r, kBackground.g, kBackground.b)));
        dc.Clear();
        draw(dc);
    }
    return target.ConvertToImage();
}

wxImage ImageOf(const wxBitmap &bitmap)
{
    return bitmap.ConvertToImage();
}

// What the window shows on the screen.
wxImage Shot(wxWindow *w, int width, int height)
{
    wxBitmap shot(width, height, 24);
    {
        // Both DCs end with this block, so the copied pixels are complete and the bitmap is
        // deselected before it is converted.
        wxClientDC screen(w);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, width, height, &screen, 0, 0);
    }
    return shot.ConvertToImage();
}

// Pumps events until the condition holds or about two seconds have passed.
bool PumpUntil(const std::function<bool()> &done)
{
    // 200 rounds of 10 ms make the two seconds; the time spent handling events comes on top. The
    // condition is tested before the first wait, so one that already holds costs nothing.
    for (int i = 0; i < 200; ++i)
    {
        if (done())
            return true;
        Pump(1);
        wxMilliSleep(10);
    }
    // The last round pumped and slept after its test, so the condition gets one more look.
    return done();
}

// A shown frame holding the windows under test; its status line records
// what the application object is told.
class RenderWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame is made first because the scope takes it, and it is shown and pumped here so
        // that child windows made by a test can appear on the screen.
        frame = new RecordingFrame(false);
        scope = std::make_unique<ScopedMainFrame>(frame);
        frame->Show();
        frame->Raise();
        Pump();
    }
    void TearDown() override { scope.reset(); }

    // A still window of the bitmap's size at (x, y) over the frame, owning the bitmap.
    RenderImageWindow *MakeStill(std::unique_ptr<Bitmap> bm, int x = 10, int y = 10)
    {
        // The window starts in its rendering state, which the tests of closing during a render
        // rely on. Tests that need the finished state set m_bRendering to 0 themselves.
        auto *w = new RenderImageWindow(frame, wxPoint(x, y), wxSize(bm->width, bm->height));
        // The window holds a raw pointer, so the unique_ptr must let go here; otherwise the bitmap
        // would be freed on return while the window still draws from it.
        w->m_pBitmap = bm.release();
        w->Show();
        w->Raise();
        return w;
    }

    RecordingFrame *frame = nullptr;
    std::unique_ptr<ScopedMainFrame> scope;
};

// --- the still window's drawing -------------------------------------------

struct BlockCase
{
    // Both corners belong to the block, and y counts bitmap rows from the bottom.
    int x1, y1, x2, y2;     // as the renderer gives it
    // An empty result is written as 1, 1, 0, 0: no column is both >= 1 and <= 0, so the inside
    // test fails for every pixel.
    int cx1, cy1, cx2, cy2; // the part inside the 8 x 6 bitmap
    int format;
};

// RenderWindowTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StillBlocks : public RenderWindowTest, public ::testing::WithParamInterface<BlockCase>
{};

TEST_P(StillBlocks, ABlockLandsUprightAtItsRowsAndNothingElseIsDrawn)
{
    const BlockCase c = GetParam();
    const int W = 8, H = 6;
    RenderImageWindow *w = MakeStill(CodedBitmap(W, H, c.format));
    // The segment is drawn into a memory DC, so the result does not depend on whether the window
    // is mapped or covered.
    const wxImage image = Capture(W, H, [&](wxDC &dc) { w->RenderBitmapSegment(&dc, c.x1, c.y1, c.x2, c.y2); });
    for (int wy = 0; wy < H; ++wy)
        for (int wx = 0; wx < W; ++wx)
        {
            const int by = H - 1 - wy; // window row wy shows bitmap row H - 1 - wy
            // For the block (2, 0)-(4, 1), bitmap rows 0 and 1 are window rows 5 and 4, so six
            // pixels show the code and the other 42 must keep the background. Checking the whole
            // area catches a block that is shifted, flipped or too large.
            const bool inside = wx >= c.cx1 && wx <= c.cx2 && by >= c.cy1 && by <= c.cy2;
            EXPECT_EQ(At(image, wx, wy), inside ? Shown(wx, by, c.format) : kBackground) << wx << "," << wy;
        }
}

// The clipped case (-3, -2)-(20, 3) becomes columns 0 to 7 and rows 0 to 3, which are window rows
// 2 to 5.
INSTANTIATE_TEST_SUITE_P(Blocks, StillBlocks,
                         ::testing::Values(BlockCase{2, 0, 4, 1, 2, 0, 4, 1, 3},     // row 0 at the bottom edge
                                           BlockCase{0, 5, 7, 5, 0, 5, 7, 5, 3},     // the top row at y = 0
                                           BlockCase{3, 2, 3, 2, 3, 2, 3, 2, 3},     // one pixel
                                           BlockCase{-3, -2, 20, 3, 0, 0, 7, 3, 3},  // clipped to the bitmap
                                           BlockCase{6, 4, 9, 9, 6, 4, 7, 5, 3},     // past the top right corner
                                           BlockCase{10, 10, 12, 12, 1, 1, 0, 0, 3}, // wholly outside: nothing
                                           BlockCase{1, 1, 5, 4, 1, 1, 5, 4, 1}));   // a grey bitmap

TEST_F(RenderWindowTest, TheWholeImageIsDrawnUprightWhateverItsChannels)
{
    const int W = 7, H = 5;
    for (int format : {3, 1})
    {
        RenderImageWindow *w = MakeStill(CodedBitmap(W, H, format));
        const wxImage image = Capture(W, H, [&](wxDC &dc) { w->RenderBitmap(&dc); });
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(At(image, x, y), Shown(x, H - 1 - y, format)) << "format " << format << " " << x << "," << y;
        w->m_bRendering = 0;
        w->Destroy();
    }
    // Colour with alpha goes pixel by pixel: its first three bytes.
    auto *withAlpha = new BitmapA(W, H, 3, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const Rgb c = Code(x, y);
            unsigned char *p = withAlpha->Pixel(x, y);
            // The alpha of 9 is almost transparent on purpose: drawing that blended with it would
            // give nearly the background, while the full colour is expected.
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 9;
        }
    auto *w = new RenderImageWindow(frame, wxPoint(0, 0), wxSize(W, H));
    w->m_pBitmap = withAlpha;
    const wxImage image = Capture(W, H, [&](wxDC &dc) { w->RenderBitmap(&dc); });
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(At(image, x, y), Code(x, H - 1 - y)) << x << "," << y;
    // Without a bitmap nothing is drawn.
    delete w->m_pBitmap;
    // The pointer has to be cleared after the delete, because the draws below test it and would
    // otherwise read freed memory.
    w->m_pBitmap = nullptr;
    const wxImage none = Capture(W, H, [&](wxDC &dc) {
        w->RenderBitmap(&dc);
        w->RenderBitmapSegment(&dc, 0, 0, 3, 3);
    });
    // Window pixel (3, 3) is bitmap row 5 - 1 - 3 = 1, which lies inside both the whole image and
    // the segment (0, 0)-(3, 3), so one look covers both calls.
    EXPECT_EQ(At(none, 3, 3), kBackground);
}

// Counts whole-image draws; can leave the drawing out, so the erase path shows alone.
class CountingWindow : public RenderImageWindow
{
public:
    using RenderImageWindow::RenderImageWindow;
    // This works because the window's paint calls RenderBitmap virtually; the tests read the count
    // to learn which path a paint took.
    void RenderBitmap(wxDC *pDC) override
    {
        // The count comes before the flag is looked at, so a draw that is left out still counts:
        // the case {0, 1, false} expects an image from the erase path and a count of 1.
        ++wholeDraws;
        if (drawWhole)
            RenderImageWindow::RenderBitmap(pDC);
    }
    int wholeDraws = 0;
    bool drawWhole = true;
};

struct PaintCase
{
    // Both values are copied into the window's flags of the same meaning before the paint.
    int rendering, erasePending;
    bool drawWhole;
    // True when the target must hold the complete coded image afterwards, false when it must still
    // be all background.
    bool imageShown;
    int wholeDraws;
};

class StillPaints : public RenderWindowTest, public ::testing::WithParamInterface<PaintCase>
{};

TEST_P(StillPaints, APaintDrawsTheImageOnlyAfterAnEraseOrTheRender)
{
    const PaintCase c = GetParam();
    const int W = 6, H = 4;
    auto *w = new CountingWindow(frame, wxPoint(0, 0), wxSize(W, H));
    w->m_pBitmap = CodedBitmap(W, H).release();
    w->m_bRendering = c.rendering;
    w->m_bErasePending = c.erasePending;
    w->drawWhole = c.drawWhole;
    // Draw is called directly, so no event of the window system can change the flags between
    // setting them and painting.
    const wxImage image = Capture(W, H, [&](wxDC &dc) { w->Draw(dc); });
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(At(image, x, y), c.imageShown ? Code(x, H - 1 - y) : kBackground) << x << "," << y;
    // The erase path does not go through RenderBitmap: with rendering and erase both 1 the image
    // is shown and yet the count stays 0.
    EXPECT_EQ(w->wholeDraws, c.wholeDraws);
    // A paint uses up a pending erase, so the next paint during a render does not draw the whole
    // image again.
    EXPECT_EQ(w->m_bErasePending, 0);
    w->m_bRendering = 0;
    w->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Paints, StillPaints,
                         ::testing::Values(PaintCase{1, 0, true, false, 0}, // while rendering: blocks only
                                           PaintCase{1, 1, true, true, 0},  // erase: the image so far
                                           PaintCase{0, 0, true, true, 1},  // after: the whole image
                                           PaintCase{0, 1, false, true, 1}, // erase path and then the whole image
                                           PaintCase{0, 1, true, true, 1}));

TEST_F(RenderWindowTest, AnEraseIsConsumedAndMarksAPaintOnlyWithABitmap)
{
    auto *w = new RenderImageWindow(frame, wxPoint(0, 0), wxSize(6, 4));
    // The event carries no DC, so the handler has to manage without one and can do no more than
    // note the erase for the next paint.
    wxEraseEvent erase(w->GetId(), nullptr);
    erase.SetEventObject(w);
    // A true result means the event was handled and not skipped, so the default erasing of the
    // background does not follow. That holds even when there is no bitmap to mark a paint for.
    EXPECT_TRUE(w->ProcessWindowEvent(erase));
    EXPECT_EQ(w->m_bErasePending, 0) << "no bitmap yet";
    w->m_pBitmap = CodedBitmap(6, 4).release();
    EXPECT_TRUE(w->ProcessWindowEvent(erase));
    EXPECT_EQ(w->m_bErasePending, 1);
    w->m_bRendering = 0;
    w->Destroy();
}

TEST_F(RenderWindowTest, ARealPaintAfterTheRenderShowsTheImage)
{
    const int W = 40, H = 30;
    RenderImageWindow *w = MakeStill(CodedBitmap(W, H), 20, 30);
    w->m_bRendering = 0;
    // Refresh with true asks for an erase as well as a paint, and Update has the paint done now
    // where the platform allows it.
    w->Refresh(true);
    w->Update();
    wxImage image;
    // The screen may lag behind the paint, so the shot is repeated until two opposite corners are
    // right: the top right must be Code(39, 29) and the bottom left Code(0, 0). The last shot
    // stays in image for the checks below.
    EXPECT_TRUE(PumpUntil([&] {
        image = Shot(w, W, H);
        return At(image, W - 1, 0) == Code(W - 1, H - 1) && At(image, 0, H - 1) == Code(0, 0);
    }));
    // Steps of 5 and 7 give 8 columns by 5 rows, 40 samples spread over the image.
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 5)
            EXPECT_EQ(At(image, x, y), Code(x, H - 1 - y)) << x << "," << y;
    w->Destroy();
}

// --- the still callbacks --------------------------------------------------

TEST_F(RenderWindowTest, TheStillCallbacksReportUntilTheyAreToldToClose)
{
    RenderImageWindow *w = MakeStill(CodedBitmap(8, 6));
    MyRenderCallback image(w);
    ShadowRenderCallback shadow(w);
    w->SetRenderCallBack(&image);
    w->SetShadowRenderCallBack(&shadow);
    EXPECT_EQ(w->GetShadowRenderCallBack(), &shadow);

    // For these callbacks 1 tells the renderer to go on and 0 to stop; the last argument says
    // whether the call may yield to waiting events.
    EXPECT_EQ(image.UpdateStatusLabel("Rendering", 0), 1);
    EXPECT_EQ(image.UpdatePercComplete(12.5f, 1), 1);
    EXPECT_EQ(image.UpdateImageBlock(0, 0, 3, 3, 1), 1);
    EXPECT_EQ(shadow.UpdateStatusLabel("Shadows", 1), 1);
    EXPECT_EQ(shadow.UpdatePercComplete(50.0f, 0), 1);
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 3, 3, 1), 1);
    // Image and shadow callbacks feed the same status line, in the order of the calls, and block
    // updates add nothing to it.
    EXPECT_EQ(frame->messages, (std::vector<std::string>{"Rendering", "Shadows"}));
    EXPECT_EQ(frame->percents, (std::vector<float>{12.5f, 50.0f}));

    image.SetClosing();
    shadow.SetClosing();
    EXPECT_EQ(image.m_bClosing, 1);
    // The casts give the list one element type; both callbacks are then used through the base
    // class.
    for (MyRenderCallback *cb : {static_cast<MyRenderCallback *>(&image), static_cast<MyRenderCallback *>(&shadow)})
    {
        EXPECT_EQ(cb->UpdateStatusLabel("late", 1), 0);
        EXPECT_EQ(cb->UpdatePercComplete(90.0f, 1), 0);
        EXPECT_EQ(cb->UpdateImageBlock(0, 0, 3, 3, 1), 0);
    }
    EXPECT_EQ(frame->messages.size(), 2u) << "nothing reaches the status line once closing";
    EXPECT_EQ(frame->percents.size(), 2u);
    w->m_bRendering = 0;
    w->Destroy();
}

TEST_F(RenderWindowTest, AStillBlockIsShownInTheWindowAtOnce)
{
    const int W = 8, H = 6;
    RenderImageWindow *w = MakeStill(CodedBitmap(W, H));
    Pump();
    MyRenderCallback image(w);
    wxImage face;
    // Drawn again until the screen shows it: the first may precede the window's mapping.
    EXPECT_TRUE(PumpUntil([&] {
        // No yield is asked for, so the call has to draw by itself. Bitmap rows 0 and 1 are the
        // window's two lowest rows, y = 5 and y = 4.
        EXPECT_EQ(image.UpdateImageBlock(0, 0, W - 1, 1, 0), 1);
        face = Shot(w, W, H);
        return At(face, 0, H - 1) == Code(0, 0);
    }));
    // This is the block's opposite corner, window pixel (7, 4), where Code(7, 1) = (31, 25, 192)
    // is due. It makes sure that the block's full width and both of its rows arrived.
    EXPECT_EQ(At(face, W - 1, H - 2), Code(W - 1, 1));
    w->m_bRendering = 0;
    w->Destroy();
}

// When during a yield the callback is told to close: a status or percentage
// call still answers 1, a block call already 0; then everything answers 0.
struct YieldCase
{
    const char *what;
    // The yield flag is left as an argument because the test makes the same call twice, first
    // without and then with a yield.
    std::function<int(MyRenderCallback &, int yield)> call;
    int answerDuringYield;
};

class StillClosingDuringYield : public RenderWindowTest, public ::testing::WithParamInterface<YieldCase>
{};

TEST_P(StillClosingDuringYield, TheCloseTakesEffectAtTheRightCall)
{
    const YieldCase c = GetParam();
    RenderImageWindow *w = MakeStill(CodedBitmap(8, 6));
    Pump();
    MyRenderCallback cb(w);
    w->SetRenderCallBack(&cb);

    // Without a yield the queued close is not run yet.
    wxTheApp->CallAfter([&cb] { cb.SetClosing(); });
    // CallAfter only queues the close, so a call that does not yield must leave it waiting. The
    // lambda refers to the local cb and therefore has to run before the test returns; the yielding
    // call below sees to that.
    EXPECT_EQ(c.call(cb, 0), 1) << c.what;
    EXPECT_EQ(cb.m_bClosing, 0);
    // The close runs inside this call. A block call looks at the flag again after its yield and
    // answers 0, while status and percentage calls still answer 1 and stop at the next call.
    EXPECT_EQ(c.call(cb, 1), c.answerDuringYield) << c.what;
    EXPECT_EQ(cb.m_bClosing, 1);
    EXPECT_EQ(cb.UpdateStatusLabel("next", 0), 0);
    EXPECT_EQ(cb.UpdatePercComplete(1.0f, 0), 0);
    EXPECT_EQ(cb.UpdateImageBlock(0, 0, 1, 1, 0), 0);
    w->m_bRendering = 0;
    w->Destroy();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, StillClosingDuringYield,
    ::testing::Values(
        YieldCase{"status", [](MyRenderCallback &cb, int y) { return cb.UpdateStatusLabel("text", y); }, 1},
        YieldCase{"percentage", [](MyRenderCallback &cb, int y) { return cb.UpdatePercComplete(5.0f, y); }, 1},
        YieldCase{"block", [](MyRenderCallback &cb, int y) { return cb.UpdateImageBlock(0, 0, 2, 2, y); }, 0}));

TEST_F(RenderWindowTest, AShadowCallbackOfAClosedWindowAnswersStop)
{
    RenderImageWindow *w = MakeStill(CodedBitmap(8, 6));
    ShadowRenderCallback shadow(w);
    MyRenderCallback image(w);
    // The flag is set by hand and neither callback was told to close, so the zeros below can come
    // only from the window's state.
    w->m_bClosed = 1;
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 3, 3, 0), 0);
    EXPECT_EQ(image.UpdateImageBlock(0, 0, 3, 3, 0), 0);
    // Status and percentage do not look at the window's state.
    EXPECT_EQ(shadow.UpdateStatusLabel("s", 0), 1);
    w->m_bRendering = 0;
    w->Destroy();
}

TEST_F(RenderWindowTest, ACallbackWithoutAWindowGoesOn)
{
    MyRenderCallback image(nullptr);
    ShadowRenderCallback shadow(nullptr);
    // With no window there is nothing to draw on, but the answer must not be 0, since that would
    // stop the render. Status texts are likewise dropped and answered with 1.
    EXPECT_EQ(image.UpdateImageBlock(0, 0, 3, 3, 1), 1);
    EXPECT_EQ(image.UpdateStatusLabel("x", 1), 1);
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 3, 3, 1), 1);
    EXPECT_TRUE(frame->messages.empty());
}

// A close request during a render's yield stops the render but frees
// nothing: the renderer writes on into the bitmap until it returns, and the
// driver then closes the window as after any stopped render.
TEST_F(RenderWindowTest, ACloseDuringTheRendersYieldFreesNothingUntilTheRenderReturns)
{
    RenderImageWindow *w = MakeStill(CodedBitmap(8, 6));
    Pump();
    int closed = 0;
    w->SetOnClosed([&closed] { ++closed; });
    MyRenderCallback image(w);
    ShadowRenderCallback shadow(w);
    w->SetRenderCallBack(&image);
    w->SetShadowRenderCallBack(&shadow);
    // The raw pointer plays the renderer's part: it was taken before the close and is written
    // through after it.
    Bitmap *target = w->m_pBitmap;

    // The close waits in the queue until the first yield, as a user's close would during a render.
    wxTheApp->CallAfter([w] { w->Close(); });
    EXPECT_EQ(image.UpdateStatusLabel("Rendering", 1), 1) << "a status yield still answers go on";
    // ... so the renderer writes its next block into the target.
    target->Pixel(0, 0)[0] = 1;
    EXPECT_EQ(image.UpdateImageBlock(0, 0, 3, 3, 1), 0);
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 3, 3, 1), 0);
    EXPECT_EQ(w->m_pBitmap, target);
    // The window is marked closed and hidden at once, but it remains a child of the frame, and the
    // on-closed function waits until the window really goes.
    EXPECT_EQ(w->m_bClosed, 1);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(closed, 0);
    // This is an ASSERT because the code below uses w, which would dangle if the window had
    // already been destroyed.
    ASSERT_EQ(frame->GetChildren().size(), 1u);

    // The render has returned: the driver closes the window.
    w->m_bRendering = 0;
    // The rendering flag is cleared before Close, because with the flag set Close would again only
    // mark and hide the window.
    w->SetShadowRenderCallBack(nullptr);
    w->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(frame->GetChildren().empty());
    Pump();
    // Another round of events must not report the close a second time.
    EXPECT_EQ(closed, 1);
}

TEST_F(RenderWindowTest, ACloseAfterTheRenderFreesAndDestroysTheWindowAtOnce)
{
    RenderImageWindow *w = MakeStill(CodedBitmap(8, 6));
    int closed = 0;
    w->SetOnClosed([&closed] { ++closed; });
    w->m_bRendering = 0;
    w->Close();
    EXPECT_EQ(closed, 1);
    // No events are pumped between Close and this check, so the window must be gone when Close
    // returns and not at some later idle time.
    EXPECT_TRUE(frame->GetChildren().empty());
}

TEST_F(RenderWindowTest, DestroyingTheWindowDuringARenderStopsItsCallbacks)
{
    RenderImageWindow *w = MakeStill(CodedBitmap(8, 6));
    int closed = 0;
    w->SetOnClosed([&closed] { ++closed; });
    MyRenderCallback image(w);
    ShadowRenderCallback shadow(w);
    w->SetRenderCallBack(&image);
    w->SetShadowRenderCallBack(&shadow);
    // The window is deleted inside the yield of the next call. From there on w dangles, so the
    // test asks only the two callbacks, which must answer without using the window.
    wxTheApp->CallAfter([w] { w->Destroy(); });
    EXPECT_EQ(image.UpdateImageBlock(0, 0, 1, 1, 1), 0);
    EXPECT_EQ(image.UpdateStatusLabel("x", 0), 0);
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 1, 1, 0), 0);
    // The on-closed function also runs, once, when the window is destroyed without a Close.
    EXPECT_EQ(closed, 1);
}

// --- resampling ------------------------------------------------------------

TEST(CheckFor2Thingie, PowersOfTwoAndTheirInversesPassAfterTruncation)
{
    // 1.5 truncates to 1, and the inverse of 0.75 is 1.33, which also truncates to 1; both
    // therefore pass although neither is a power of two.
    for (float s : {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 1.5f, 0.75f, 1024.0f})
        EXPECT_TRUE(CheckFor2Thingie(s)) << s;
    // 3 and 6 stay non-powers, and so does 1/3 through its inverse 3. Zero has an infinite
    // inverse, and NaN, infinity and 1e30 do not fit an int, so they need to be refused before any
    // conversion, whose result C++ leaves undefined.
    for (float s : {3.0f, 6.0f, 1.0f / 3.0f, 0.0f, -1.0f, -0.5f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity(), 1e30f})
        EXPECT_FALSE(CheckFor2Thingie(s)) << s;
}

struct ResampleCase
{
    const char *what;
    // The width and height are the requested ones, before clipping to the 10 x 8 source.
    int x1, y1, w, h; // y1 from the picture's top
    float scale;
    // Upper limits for the output size; -1 sets none.
    int maxW, maxH;
    // Output sizes round up: 7 x 5 at 0.5 is 3.5 x 2.5 and gives 4 x 3, and at 0.75 it is 5.25 x
    // 3.75 and gives 6 x 4.
    int outW, outH;
    // The source pixel (bitmap rows) shown at output (c, r); false where
    // the output keeps its initial black.
    std::function<bool(int c, int r, int &sx, int &sy)> source;
    int format;
};

// The test source: 10 x 8, so the rectangle's top row y1 is bitmap row 7 - y1.
class ResampleCases : public ::testing::TestWithParam<ResampleCase>
{};

TEST_P(ResampleCases, GivesTheUprightRectangleAtTheScale)
{
    const ResampleCase c = GetParam();
    std::unique_ptr<Bitmap> src = CodedBitmap(10, 8, c.format);
    wxBitmap out;
    Resample(src.get(), c.x1, c.y1, c.w, c.h, c.scale, out, c.maxW, c.maxH);
    // The validity and size checks are ASSERTs, as the loop below would read outside a missing or
    // smaller image.
    ASSERT_TRUE(out.IsOk()) << c.what;
    ASSERT_EQ(out.GetWidth(), c.outW) << c.what;
    ASSERT_EQ(out.GetHeight(), c.outH) << c.what;
    const wxImage image = ImageOf(out);
    for (int r = 0; r < c.outH; ++r)
        for (int col = 0; col < c.outW; ++col)
        {
            int sx = 0, sy = 0;
            // The condition runs first and fills sx and sy, so Shown reads them only after source
            // has set them.
            const Rgb want = c.source(col, r, sx, sy) ? Shown(sx, sy, c.format) : kBlack;
            EXPECT_EQ(At(image, col, r), want) << c.what << " at " << col << "," << r;
        }
}

// The source has 8 rows, so picture row 2 is bitmap row 5. As a constant at namespace scope it can
// be used in the lambdas below without a capture.
const int kTop = 7 - 2; // bitmap row of picture row 2

INSTANTIATE_TEST_SUITE_P(
    Scales, ResampleCases,
    ::testing::Values(ResampleCase{"scale 1", 1, 2, 7, 5, 1.0f, -1, -1, 7, 5,
                                   [](int c, int r, int &sx, int &sy) {
                                       sx = 1 + c, sy = kTop - r;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"scale 0.5: every second column and row", 1, 2, 7, 5, 0.5f, -1, -1, 4, 3,
                                   [](int c, int r, int &sx, int &sy) {
                                       // The last output pixel (3, 2) shows column 1 + 6 = 7 and
                                       // row 5 - 4 = 1, the far corner of the rectangle.
                                       sx = 1 + 2 * c, sy = kTop - 2 * r;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"scale 2: squares", 1, 2, 7, 5, 2.0f, -1, -1, 14, 10,
                                   [](int c, int r, int &sx, int &sy) {
                                       // Integer division repeats each source pixel in a 2 x 2
                                       // square: output columns 0 and 1 both show column 1, and
                                       // column 13 shows column 7.
                                       sx = 1 + c / 2, sy = kTop - r / 2;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"scale 2 at most 10 x 10", 1, 2, 7, 5, 2.0f, 10, 10, 10, 10,
                                   [](int c, int r, int &sx, int &sy) {
                                       // The full 14 x 10 is cut to 10 columns, not squeezed, so
                                       // the last one shows column 1 + 9 / 2 = 5.
                                       sx = 1 + c / 2, sy = kTop - r / 2;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"scale 0.75: the top-left pixels unscaled", 1, 2, 7, 5, 0.75f, -1, -1, 6, 4,
                                   [](int c, int r, int &sx, int &sy) {
                                       // The inverse truncates to a step of 1, so no pixel is
                                       // skipped and the 6 x 4 output holds just that corner of
                                       // the 7 x 5 rectangle.
                                       sx = 1 + c, sy = kTop - r;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"scale 1.5: unscaled in the top-left corner", 1, 2, 7, 5, 1.5f, -1, -1, 11, 8,
                                   [](int c, int r, int &sx, int &sy) {
                                       // The factor truncates to 1 while the size still follows
                                       // 1.5: 10.5 x 7.5 becomes 11 x 8, and what lies beyond the
                                       // 7 x 5 copied pixels stays black.
                                       sx = 1 + c, sy = kTop - r;
                                       return c < 7 && r < 5;
                                   },
                                   3},
                      ResampleCase{"clipped at the right and bottom edges", 6, 5, 7, 6, 1.0f, -1, -1, 4, 3,
                                   [](int c, int r, int &sx, int &sy) {
                                       // From column 6 and picture row 5 only 10 - 6 = 4 columns
                                       // and 8 - 5 = 3 rows remain; picture row 5 is bitmap row 2.
                                       sx = 6 + c, sy = 2 - r;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"clipped, then halved", 6, 5, 7, 6, 0.5f, -1, -1, 2, 2,
                                   [](int c, int r, int &sx, int &sy) {
                                       // Clipping comes before scaling: the remaining 4 x 3 gives
                                       // 2 x 1.5, rounded up to 2 x 2, taken from columns 6 and 8
                                       // and rows 2 and 0.
                                       sx = 6 + 2 * c, sy = 2 - 2 * r;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"scale 0.25: every fourth column and row", 1, 2, 7, 5, 0.25f, -1, -1, 2, 2,
                                   [](int c, int r, int &sx, int &sy) {
                                       // 1.75 x 1.25 rounds up to 2 x 2, taken from columns 1 and
                                       // 5 and rows 5 and 1.
                                       sx = 1 + 4 * c, sy = kTop - 4 * r;
                                       return true;
                                   },
                                   3},
                      ResampleCase{"a grey source at 1", 0, 0, 10, 8, 1.0f, -1, -1, 10, 8,
                                   [](int c, int r, int &sx, int &sy) {
                                       sx = c, sy = 7 - r;
                                       return true;
                                   },
                                   1},
                      ResampleCase{"a grey source at 0.5", 0, 0, 10, 8, 0.5f, -1, -1, 5, 4,
                                   [](int c, int r, int &sx, int &sy) {
                                       sx = 2 * c, sy = 7 - 2 * r;
                                       return true;
                                   },
                                   1}));

TEST(Resample, ARectangleWhollyPastTheSourceGivesNothing)
{
    std::unique_ptr<Bitmap> src = CodedBitmap(10, 8);
    // The output starts as a valid bitmap, so the check after the first call shows that Resample
    // itself made it invalid.
    wxBitmap out(3, 3);
    // Columns run from 0 to 9, so 10 is the first one outside; below, picture row 8 is likewise
    // the first past the last row.
    Resample(src.get(), 10, 0, 4, 4, 0.5f, out, -1, -1);
    EXPECT_FALSE(out.IsOk());
    Resample(src.get(), 0, 8, 4, 4, 1.0f, out, -1, -1);
    EXPECT_FALSE(out.IsOk());
}

// --- the zoom window -------------------------------------------------------

struct DisplayCase
{
    int rw, rh;
    float scale;
    // Truncated, unlike the rounding up in Resample: 750 * 0.25 = 187.5 gives 187.
    int dw, dh;
};

class ZoomDisplaySizes : public RenderWindowTest, public ::testing::WithParamInterface<DisplayCase>
{};

TEST_P(ZoomDisplaySizes, TheDisplayIsTheRenderSizeTimesTheScaleTruncated)
{
    const DisplayCase c = GetParam();
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(c.rw, c.rh, c.scale, 5, 6, frame));
    EXPECT_EQ(zoom->GetDisplayWidth(), c.dw);
    EXPECT_EQ(zoom->GetDisplayHeight(), c.dh);
    EXPECT_FLOAT_EQ(zoom->GetCurrentScale(), c.scale);
    ASSERT_NE(zoom->GetBitmap(), nullptr);
    EXPECT_EQ(zoom->GetBitmap()->width, c.rw);
    EXPECT_EQ(zoom->GetBitmap()->height, c.rh);
    EXPECT_EQ(zoom->GetBitmap()->format, 3);
    EXPECT_EQ(zoom->GetSize(), wxSize(c.dw, c.dh));
    EXPECT_EQ(zoom->GetPosition(), wxPoint(5, 6));
    const wxImage display = ImageOf(*zoom->GetDisplayImage());
    EXPECT_EQ(display.GetWidth(), c.dw);
    // Nothing has been drawn yet, so a new display image must already be black and not hold
    // arbitrary memory.
    EXPECT_EQ(At(display, c.dw / 2, c.dh / 2), kBlack);
    zoom->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZoomDisplaySizes,
                         ::testing::Values(DisplayCase{640, 480, 0.5f, 320, 240},
                                           DisplayCase{1000, 750, 0.25f, 250, 187},
                                           DisplayCase{1000, 800, 0.25f, 250, 200},
                                           DisplayCase{300, 200, 1.0f, 300, 200}));

// Paints a square of the render bitmap's colour code and draws it as one block.
void FillAndDraw(ZoomRenderImageWindow &zoom, int x1, int y1, int x2, int y2)
{
    // One colour for the whole block means that a resampled block looks the same whichever source
    // pixels were picked. The corners are inclusive and in bitmap rows.
    Bitmap *bm = zoom.GetBitmap();
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
        {
            unsigned char *p = bm->Pixel(x, y);
            p[0] = 255, p[1] = 128, p[2] = 64;
        }
    EXPECT_TRUE(zoom.UpdateImageBlock(x1, y1, x2, y2));
}

// Has to match the bytes FillAndDraw writes. The three channels differ, so swapped channels would
// show.
const Rgb kFill{255, 128, 64};

struct ResetCase
{
    const char *what;
    int rw1, rh1;
    float s1;
    int rw2, rh2;
    float s2;
    bool reallocated;
};

class ZoomResets : public RenderWindowTest, public ::testing::WithParamInterface<ResetCase>
{};

TEST_P(ZoomResets, TheBitmapsAreMadeAgainOnlyWhenASizeChanged)
{
    const ResetCase c = GetParam();
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(c.rw1, c.rh1, c.s1, 0, 0, frame));
    // The block sits in the bitmap's lower left corner, so it reaches display pixel (0, bottom) at
    // every scale in the table; at 0.25 it is still 4 x 4.
    FillAndDraw(*zoom, 0, 0, 15, 15);
    zoom->Reset(c.rw2, c.rh2, c.s2);
    const wxImage display = ImageOf(*zoom->GetDisplayImage());
    const int bottom = zoom->GetDisplayHeight() - 1;
    EXPECT_EQ(At(display, 0, bottom), c.reallocated ? kBlack : kFill) << c.what;
    // The render bitmap is looked at separately from the display: a change of scale alone, with
    // the same render size, must also leave it empty.
    EXPECT_EQ(zoom->GetBitmap()->Pixel(0, 0)[0], c.reallocated ? 0 : 255) << c.what;
    EXPECT_EQ(zoom->GetBitmap()->width, c.rw2);
    EXPECT_EQ(zoom->GetSize(), wxSize(zoom->GetDisplayWidth(), zoom->GetDisplayHeight())) << c.what;
    zoom->Destroy();
}

// With 1000 x 750 at 0.25 the display height is 187.5, and even an unchanged Reset gives new
// bitmaps. In the third case 640 * 0.5 and 1280 * 0.25 are both 320, so only the render size
// differs.
INSTANTIATE_TEST_SUITE_P(
    Resets, ZoomResets,
    ::testing::Values(ResetCase{"same whole sizes", 1000, 800, 0.25f, 1000, 800, 0.25f, false},
                      ResetCase{"a display size with a fraction", 1000, 750, 0.25f, 1000, 750, 0.25f, true},
                      ResetCase{"another render size, the same display", 640, 480, 0.5f, 1280, 960, 0.25f, true},
                      ResetCase{"another scale", 640, 480, 0.5f, 640, 480, 0.25f, true},
                      ResetCase{"another render size", 640, 480, 0.5f, 320, 240, 0.5f, true}));

struct ZoomBlockCase
{
    int rw, rh;
    float scale;
    int x1, y1, x2, y2;
    // The top edge is (render height - 1 - y2) * scale: for the first case (480 - 1 - 63) * 0.5 =
    // 208. The last case gives (128 - 1 - 63) * 0.25 = 16, with a size of 64 x 32 quartered to 16
    // x 8.
    int px, py, pw, ph; // where it lands on the display, and its size there
};

class ZoomBlocks : public RenderWindowTest, public ::testing::WithParamInterface<ZoomBlockCase>
{};

TEST_P(ZoomBlocks, AResampledBlockLandsAtItsScaledPlace)
{
    const ZoomBlockCase c = GetParam();
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(c.rw, c.rh, c.scale, 0, 0, frame));
    FillAndDraw(*zoom, c.x1, c.y1, c.x2, c.y2);
    const wxImage display = ImageOf(*zoom->GetDisplayImage());
    const int dw = zoom->GetDisplayWidth(), dh = zoom->GetDisplayHeight();
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
        {
            const bool inside = x >= c.px && x < c.px + c.pw && y >= c.py && y < c.py + c.ph;
            // Fails in both directions: a pixel inside without the fill colour, or one outside
            // that has it.
            if (inside != (At(display, x, y) == kFill))
            {
                ADD_FAILURE() << "display pixel " << x << "," << y << " is " << At(display, x, y);
                // Stops at the first wrong pixel, since a shifted block on a 320 x 240 display
                // could otherwise report thousands. The window is destroyed on this way out too.
                zoom->Destroy();
                return;
            }
        }
    // A paint copies the display image.
    const wxImage painted = Capture(dw, dh, [&](wxDC &dc) { zoom->OnDraw(&dc); });
    EXPECT_EQ(At(painted, c.px, c.py), kFill);
    EXPECT_EQ(At(painted, c.px + c.pw - 1, c.py + c.ph - 1), kFill);
    // The pixel diagonally past the block exists only if the block touches neither the right nor
    // the bottom edge, as in the second and fourth cases. It must be the display's black, not the
    // capture's background, because the paint copies the whole display.
    if (c.px + c.pw < dw && c.py + c.ph < dh)
    {
        EXPECT_EQ(At(painted, c.px + c.pw, c.py + c.ph), kBlack);
    }
    zoom->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Blocks, ZoomBlocks,
                         ::testing::Values(ZoomBlockCase{640, 480, 0.5f, 0, 0, 63, 63, 0, 208, 32, 32},
                                           ZoomBlockCase{200, 100, 1.0f, 20, 10, 39, 29, 20, 70, 20, 20},
                                           ZoomBlockCase{200, 100, 1.0f, 0, 99, 199, 99, 0, 0, 200, 1},
                                           ZoomBlockCase{256, 128, 0.25f, 64, 32, 127, 63, 16, 16, 16, 8}));

TEST_F(RenderWindowTest, AZoomBlockIsUprightAndClippedToTheBitmap)
{
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(16, 8, 1.0f, 0, 0, frame));
    Bitmap *bm = zoom->GetBitmap();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const Rgb c = Code(x, y);
            unsigned char *p = bm->Pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    // The block is cut to columns 12 to 15 and rows 0 to 3, which are display rows 4 to 7.
    EXPECT_TRUE(zoom->UpdateImageBlock(12, -4, 40, 3));
    const wxImage display = ImageOf(*zoom->GetDisplayImage());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool inside = x >= 12 && 7 - y <= 3;
            EXPECT_EQ(At(display, x, y), inside ? Code(x, 7 - y) : kBlack) << x << "," << y;
        }
    // Having nothing to draw still answers true, as it is no reason to stop the render.
    EXPECT_TRUE(zoom->UpdateImageBlock(20, 20, 30, 30)) << "wholly outside: nothing drawn";
    zoom->Destroy();
}

TEST_F(RenderWindowTest, MouseEventsOverTheZoomWindowChangeNothing)
{
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(64, 32, 0.5f, 0, 0, frame));
    zoom->Show();
    FillAndDraw(*zoom, 0, 0, 31, 15);
    const wxImage before = ImageOf(*zoom->GetDisplayImage());
    // The order imitates a pointer that enters, presses, drags and releases, then uses the right
    // button and leaves.
    for (wxEventType type : {wxEVT_ENTER_WINDOW, wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_LEFT_UP,
                             wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_LEAVE_WINDOW})
    {
        wxMouseEvent e(type);
        e.SetEventObject(zoom);
        e.SetPosition(wxPoint(10, 5));
        e.m_leftDown = type == wxEVT_LEFT_DOWN;
        // The result is ignored: whether the window handles an event does not matter here, only
        // that its images and the mouse capture stay as they were.
        zoom->ProcessWindowEvent(e);
    }
    const wxImage after = ImageOf(*zoom->GetDisplayImage());
    // wxImage keeps three bytes per pixel; the cast makes the whole product a size_t.
    EXPECT_EQ(memcmp(before.GetData(), after.GetData(), size_t(before.GetWidth()) * before.GetHeight() * 3), 0);
    EXPECT_FALSE(zoom->IsMouseCaptive());
    // The fill covered columns 0 to 31 and rows 0 to 15, so (40, 20) must still be empty while (0,
    // 0) keeps its colour.
    EXPECT_EQ(zoom->GetBitmap()->Pixel(40, 20)[0], 0);
    EXPECT_EQ(zoom->GetBitmap()->Pixel(0, 0)[0], 255);
    zoom->Destroy();
}

// --- the zoom callbacks ------------------------------------------------------

TEST_F(RenderWindowTest, TheZoomCallbackStopsOnlyItsBlocksWhenClosing)
{
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(64, 32, 1.0f, 0, 0, frame));
    ZoomRenderCallBack cb(zoom);
    // The shadow callback wraps the image callback and not the window. Both are locals, so the
    // window, which holds a pointer to cb, is destroyed before they go out of scope.
    ZoomShadowRenderCallBack shadow(&cb);
    zoom->SetRenderCallBack(&cb);
    EXPECT_EQ(zoom->GetRenderCallBack(), &cb);
    EXPECT_FALSE(cb.GetClosing());

    // Bitmap row 31 is the top row, so at scale 1 this pixel is display pixel (0, 0). The same
    // block is then sent through both callbacks to show that only the image callback draws it.
    zoom->GetBitmap()->Pixel(0, 31)[0] = 255;
    EXPECT_EQ(shadow.UpdateImageBlock(0, 31, 0, 31, 1), 1);
    EXPECT_EQ(At(ImageOf(*zoom->GetDisplayImage()), 0, 0), kBlack) << "the shadow pass draws nothing";
    EXPECT_EQ(cb.UpdateImageBlock(0, 31, 0, 31, 1), 1);
    EXPECT_EQ(At(ImageOf(*zoom->GetDisplayImage()), 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(cb.UpdateStatusLabel("x", 1), 1);
    EXPECT_EQ(shadow.UpdatePercComplete(3.0f, 1), 1);

    wxTheApp->CallAfter([&cb] { cb.SetClosing(); });
    // Unlike the still window's callback, this one does not look at the flag again after its
    // yield, so the close takes effect with the next block.
    EXPECT_EQ(cb.UpdateImageBlock(0, 0, 1, 1, 1), 1) << "the block was drawn before the yield";
    EXPECT_TRUE(cb.GetClosing());
    EXPECT_EQ(cb.UpdateImageBlock(0, 0, 1, 1, 1), 0);
    // Only cb was told to close; the shadow callback follows the flag of the callback it wraps.
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 1, 1, 1), 0);
    EXPECT_EQ(cb.UpdateStatusLabel("x", 1), 1);
    EXPECT_EQ(cb.UpdatePercComplete(50.0f, 1), 1);
    EXPECT_EQ(shadow.UpdateStatusLabel("x", 0), 1);
    EXPECT_TRUE(frame->messages.empty()) << "the plain callback shows nothing";
    zoom->Destroy();
}

TEST_F(RenderWindowTest, TheQueueCallbackShowsItsTextsUntilClosing)
{
    auto *zoom = new ZoomRenderImageWindow;
    ASSERT_TRUE(zoom->Create(64, 32, 0.5f, 0, 0, frame));
    UplinkQueRenderCB cb(zoom);
    ZoomShadowRenderCallBack shadow(&cb);
    zoom->SetRenderCallBack(&cb);

    EXPECT_EQ(cb.UpdateStatusLabel("Rendering frame 1", 0), 1);
    EXPECT_EQ(cb.UpdatePercComplete(25.0f, 1), 1);
    // The shadow callback passes texts and percentages on to the callback it wraps, so with this
    // one they reach the status line.
    EXPECT_EQ(shadow.UpdateStatusLabel("Computing shadows", 1), 1);
    EXPECT_EQ(shadow.UpdatePercComplete(75.0f, 0), 1);
    EXPECT_EQ(cb.UpdateImageBlock(0, 0, 7, 7, 0), 1);
    EXPECT_EQ(frame->messages, (std::vector<std::string>{"Rendering frame 1", "Computing shadows"}));
    EXPECT_EQ(frame->percents, (std::vector<float>{25.0f, 75.0f}));

    // The close goes through the pointer held by the window. From here on status and percentage
    // calls answer 0 as well, which the plain zoom callback does not do.
    zoom->GetRenderCallBack()->SetClosing();
    EXPECT_EQ(cb.UpdateStatusLabel("late", 0), 0);
    EXPECT_EQ(cb.UpdatePercComplete(80.0f, 0), 0);
    EXPECT_EQ(cb.UpdateImageBlock(0, 0, 7, 7, 0), 0);
    EXPECT_EQ(shadow.UpdateStatusLabel("late", 0), 0);
    EXPECT_EQ(shadow.UpdatePercComplete(90.0f, 0), 0);
    EXPECT_EQ(shadow.UpdateImageBlock(0, 0, 7, 7, 0), 0);
    EXPECT_EQ(frame->messages.size(), 2u) << "the status line no longer changes";
    EXPECT_EQ(frame->percents.size(), 2u);
    zoom->Destroy();
}

// --- programming errors ------------------------------------------------------

using RenderWindowDeathTest = RenderWindowTest;

// The suite name ends in DeathTest because GoogleTest runs such suites before the others.
TEST_F(RenderWindowDeathTest, ProgrammingErrorsStopTheProgram)
{
    // The statement runs in a child process, so its windows and its abort do not touch this one.
    // The pattern is looked for in the child's error output, where it must find the name of the
    // argument that failed the check.
    EXPECT_DEATH(
        {
            RenderImageWindow *w = MakeStill(CodedBitmap(4, 4));
            w->RenderBitmap(nullptr);
        },
        "pDC");
    EXPECT_DEATH(
        {
            RenderImageWindow *w = MakeStill(CodedBitmap(4, 4));
            w->RenderBitmapSegment(nullptr, 0, 0, 1, 1);
        },
        "pDC");
    EXPECT_DEATH(ZoomRenderCallBack(nullptr), "riw");
    EXPECT_DEATH(ZoomShadowRenderCallBack(nullptr), "zoomcb");
    // Without Create the window has no bitmap, so drawing a block and, below, painting must both
    // stop on that check.
    EXPECT_DEATH(
        {
            ZoomRenderImageWindow zoom;
            zoom.UpdateImageBlock(0, 0, 1, 1);
        },
        "bm");
    EXPECT_DEATH(
        {
            ZoomRenderImageWindow zoom;
            wxMemoryDC dc;
            zoom.OnDraw(&dc);
        },
        "bm");
}

// Each request breaks one rule and keeps the other arguments valid, so the pattern can name the
// very condition that failed.
TEST(ResampleDeathTest, RequestsOutsideTheRulesStopTheProgram)
{
    std::unique_ptr<Bitmap> src = CodedBitmap(10, 8);
    wxBitmap out;
    EXPECT_DEATH(Resample(src.get(), 0, 0, 0, 4, 1.0f, out, -1, -1), "width > 0");
    EXPECT_DEATH(Resample(src.get(), 0, 0, 4, 0, 1.0f, out, -1, -1), "height > 0");
    EXPECT_DEATH(Resample(src.get(), -1, 0, 4, 4, 1.0f, out, -1, -1), "x1 >= 0");
    EXPECT_DEATH(Resample(src.get(), 0, -1, 4, 4, 1.0f, out, -1, -1), "y1 >= 0");
    // 3 truncates to 3, which is no power of two. The parentheses are escaped because the pattern
    // is a regular expression.
    EXPECT_DEATH(Resample(src.get(), 0, 0, 4, 4, 3.0f, out, -1, -1), "CheckFor2Thingie\\(ScaleFactor\\)");
    // A limit of 0 is not the same as -1: it counts as a real limit and leaves an output without
    // columns.
    EXPECT_DEATH(Resample(src.get(), 0, 0, 4, 4, 2.0f, out, 0, -1),
                 "\\(resample_xsize > 0\\) && \\(resample_ysize > 0\\)");
}

} // namespace
