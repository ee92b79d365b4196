// The saturation preview at the picker's size: clicks and drags on its scale
// and handle with the stop watch on a test clock, scrolling, hints, and the
// swatches, scale rows and handle drawn into a memory bitmap.
#include "ColourTestSupport.h"

#include <cmath>

#include "GraphicsFunctions.h"
#include "SaturationPreview.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const int kW = 110, kH = 120;

// Hints from other set the colours, mouse events go through the window's handlers, and spy
// collects the HSV reports sent to the group. The scale has 110 rows between saturation 1 at row 5
// and 0 at row 115, so a row is worth 1/110 and row y stands for (115 - y) / 110.
class SaturationPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.Register(&spy);
        preview = new SaturationPreview;
        ASSERT_TRUE(preview->Create(10, 10, kW, kH, frame, 102, &owner, 0));
        preview->SetFgColour(wxColour(200, 200, 200));
        preview->SetBgColour(wxColour(64, 64, 64));
        // The stop watch reads the fixture's now, so a test decides how much time passes between a
        // press and a motion.
        preview->GetStopWatch().SetClock([this] { return now; });
        Prev(Color(0, 0, 1));
        HSV(Color(0.0, 1.0, 1.0));
        Pump();
    }
    // The preview must go before the fixture does: its clock refers to the fixture, and its group
    // is a member.
    void TearDown() override
    {
        delete preview;
        owner.DeRegister(&spy);
    }

    void HSV(Color c)
    {
        ColourHintCurrentHSV hint(c);
        preview->OnUpdate(0, &other, &hint);
    }
    void Prev(Color c)
    {
        ColourHintPrev hint(c);
        preview->OnUpdate(0, &other, &hint);
    }
    // A motion with the left button held, sent straight to the preview.
    void Move(int x, int y, bool alt = false)
    {
        wxMouseEvent e(wxEVT_MOTION);
        e.m_x = x;
        e.m_y = y;
        e.m_altDown = alt;
        e.m_leftDown = true;
        preview->ProcessWindowEvent(e);
    }

    // Keeps the current-HSV reports and passes over other hints.
    struct Spy : public VaskControl
    {
        void OnUpdate(unsigned int, VaskControl *sender, VaskControlHint *hint) override
        {
            if (auto *h = dynamic_cast<ColourHintCurrentHSV *>(hint))
            {
                senders.push_back(sender);
                colours.push_back(h->colour);
            }
        }
        std::vector<VaskControl *> senders;
        std::vector<Color> colours;
    };

    long now = 0;
    ShownFrame frame;
    VaskControlGroup owner;
    Spy spy;
    VaskControl other;
    SaturationPreview *preview = nullptr;
};

TEST_F(SaturationPreviewTest, RowsAndSaturationsMapBothWays)
{
    EXPECT_EQ(preview->PosToSat(0), 1.0);
    // Rows above 5 and below 115 are clamped: row 4 would give 111 / 110 but counts as 1, and row
    // 116 counts as 0.
    EXPECT_EQ(preview->PosToSat(4), 1.0);
    EXPECT_EQ(preview->PosToSat(60), 0.5);
    EXPECT_EQ(preview->PosToSat(116), 0.0);
    // The handle's position is one less than the row of its saturation: 0.5 is row 60 and gives
    // 59. The two ends are exceptions and lie further out, at 3 and 117.
    EXPECT_EQ(preview->SatToPos(1.0), 3);
    EXPECT_EQ(preview->SatToPos(0.5), 59);
    EXPECT_EQ(preview->SatToPos(0.0), 117);
    EXPECT_EQ(preview->SatToPos(2.0), 3);
    EXPECT_EQ(preview->SatToPos(-1.0), 117);
    // NaN fails every comparison, so it needs a defined result: the position of saturation 0.
    EXPECT_EQ(preview->SatToPos(NAN), 117);
}

TEST_F(SaturationPreviewTest, AClickOnTheScaleSetsTheSaturationAndArmsADrag)
{
    // Row 71 is (115 - 71) / 110 = 0.4, and the handle goes to 70. The press reports at once but
    // starts no drag yet; it merely leaves one pending.
    SendMouse(preview, wxEVT_LEFT_DOWN, 90, 71);
    EXPECT_DOUBLE_EQ(preview->GetHSV().g, 0.4);
    EXPECT_EQ(preview->GetSliderPos(), 70);
    EXPECT_TRUE(preview->IsPending());
    ASSERT_EQ(spy.colours.size(), 1u);
    EXPECT_EQ(spy.senders[0], preview);
    EXPECT_DOUBLE_EQ(spy.colours[0].g, 0.4);
    Color rgb = preview->GetHSV();
    rgb.HSVtoRGB();
    EXPECT_EQ(preview->GetRGB(), rgb);
    SendMouse(preview, wxEVT_LEFT_UP, 90, 71);

    // The row of the current saturation: nothing, no drag armed.
    HSV(Color(0.0, 0.5, 1.0));
    spy.colours.clear();
    // Row 60 is again 0.5, the saturation already set, so there is nothing to report.
    SendMouse(preview, wxEVT_LEFT_DOWN, 90, 60);
    EXPECT_FALSE(preview->IsPending());
    EXPECT_TRUE(spy.colours.empty());
    SendMouse(preview, wxEVT_LEFT_UP, 90, 60);
    // Outside the scale: nothing.
    SendMouse(preview, wxEVT_LEFT_DOWN, 40, 60);
    EXPECT_FALSE(preview->IsPending());
    EXPECT_TRUE(spy.colours.empty());
    SendMouse(preview, wxEVT_LEFT_UP, 40, 60);
}

TEST_F(SaturationPreviewTest, DraggingTheHandle)
{
    for (bool alt : {false, true})
    {
        HSV(Color(0.0, 0.5, 1.0)); // handle on row 59
        ASSERT_EQ(preview->GetSliderPos(), 59);
        // A press on the handle itself starts the drag at once and takes the capture, without the
        // pending stage of a click on the scale.
        SendMouse(preview, wxEVT_LEFT_DOWN, 90, 59, alt);
        EXPECT_TRUE(preview->IsDragging());
        EXPECT_TRUE(preview->IsMouseCaptive());
        Move(90, 48, alt);
        Move(90, 37, alt);
        SendMouse(preview, wxEVT_LEFT_UP, 90, 37, alt);
        // 22 rows up are 22 / 110 = 0.2, which gives 0.7. With Alt the drag counts a tenth of
        // that, 0.02, which gives 0.52.
        EXPECT_NEAR(preview->GetHSV().g, alt ? 0.52 : 0.7, 1e-12) << alt;
        EXPECT_FALSE(preview->IsDragging());
        EXPECT_FALSE(preview->IsMouseCaptive());
    }
    // Clamped at 1.
    HSV(Color(0.0, 0.5, 1.0));
    SendMouse(preview, wxEVT_LEFT_DOWN, 90, 59);
    Move(90, -300);
    SendMouse(preview, wxEVT_LEFT_UP, 90, -300);
    // 359 rows up would give more than 3, so the saturation stops at 1 and the handle at its end
    // position.
    EXPECT_EQ(preview->GetHSV().g, 1.0);
    EXPECT_EQ(preview->GetSliderPos(), 3);
}

TEST_F(SaturationPreviewTest, APendingClickWaitsForTheClock)
{
    now = 0;
    SendMouse(preview, wxEVT_LEFT_DOWN, 90, 71);
    ASSERT_TRUE(preview->IsPending());
    // The distance decides first, then the time. Under 3 pixels the press stays pending; from 3
    // pixels on it either becomes a drag, if time has passed, or is dropped.
    Move(90, 73); // 2 pixels: still pending
    EXPECT_TRUE(preview->IsPending());
    // A sideways motion counts as distance too, although it would not change the saturation.
    Move(93, 71); // 3 pixels within 0 ms: ends it
    EXPECT_FALSE(preview->IsPending());
    EXPECT_FALSE(preview->IsDragging());
    SendMouse(preview, wxEVT_LEFT_UP, 93, 71);

    SendMouse(preview, wxEVT_LEFT_DOWN, 90, 60); // saturation 0.5
    ASSERT_TRUE(preview->IsPending());
    // One millisecond on the test clock is enough, so the next motion turns the pending press into
    // a drag.
    now = 1;
    Move(90, 49);
    EXPECT_TRUE(preview->IsDragging());
    EXPECT_TRUE(preview->IsMouseCaptive());
    // 11 rows up from row 60 add 11 / 110 = 0.1 to 0.5.
    EXPECT_NEAR(preview->GetHSV().g, 0.6, 1e-12);
    SendMouse(preview, wxEVT_LEFT_UP, 90, 49);
    EXPECT_FALSE(preview->IsMouseCaptive());
}

TEST_F(SaturationPreviewTest, ScrollingStopsAtTheEnds)
{
    HSV(Color(0.0, 0.0, 1.0));
    ASSERT_EQ(preview->GetSliderPos(), 117);
    preview->ScrollDown();
    EXPECT_EQ(preview->GetSliderPos(), 117);
    preview->ScrollUp();
    // Scrolling moves the handle by one row. Row 116 is still past the end of the scale, so the
    // saturation stays 0.
    EXPECT_EQ(preview->GetSliderPos(), 116);
    EXPECT_EQ(preview->GetHSV().g, 0.0);
    preview->ScrollDown();
    EXPECT_EQ(preview->GetSliderPos(), 117);
    HSV(Color(0.0, 1.0, 1.0));
    ASSERT_EQ(preview->GetSliderPos(), 3);
    spy.colours.clear();
    preview->ScrollUp();
    EXPECT_EQ(preview->GetSliderPos(), 3);
    // A scroll that cannot move the handle sends no report.
    EXPECT_TRUE(spy.colours.empty());
    preview->ScrollDown();
    EXPECT_EQ(preview->GetSliderPos(), 4);
    EXPECT_EQ(preview->GetHSV().g, 1.0);
    // The handle moved from 3 to 4, so a report goes out even though the saturation is still 1.
    ASSERT_EQ(spy.colours.size(), 1u);

    SaturationPreview fresh;
    // Before any colour is set the handle is at -1, above the first row. Scrolling up must not
    // take it further, and scrolling down brings it to row 0, where the saturation becomes 1.
    EXPECT_EQ(fresh.GetSliderPos(), -1);
    fresh.ScrollUp();
    EXPECT_EQ(fresh.GetSliderPos(), -1);
    fresh.ScrollDown();
    EXPECT_EQ(fresh.GetSliderPos(), 0);
    EXPECT_EQ(fresh.GetHSV().g, 1.0);
}

TEST_F(SaturationPreviewTest, DrawsSwatchesScaleAndHandle)
{
    HSV(Color(0.0, 0.5, 1.0)); // current (1, 0.5, 0.5), previous blue
    const wxBitmap drawn = DrawnBitmap(*preview, kW, kH);
    // The current colour lies above the previous one. A channel of 0.5 is 127.5 as a byte and is
    // cut to 127.
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 40, 50), 255, 127, 127));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 40, 110), 0, 0, 255));
    // Rows well away from the handle on 59, which could cover the scale there.
    for (int row : {1, 5, 30, 115, 118})
    {
        const SATVALUE &s = preview->GetSamples()[row];
        const wxColour want = CtoWxC(s.colour);
        EXPECT_TRUE(IsRgb(PixelAt(drawn, 85, row), want.Red(), want.Green(), want.Blue())) << row;
    }
    // Full saturation at the top, the value's grey at the bottom.
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 85, 5), 255, 0, 0));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 85, 116), 255, 255, 255));
    // The handle on row 59, filled with that row's colour.
    const wxColour handle = CtoWxC(preview->GetSamples()[59].colour);
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 90, 59), handle.Red(), handle.Green(), handle.Blue()));
    // The handle's outline has the foreground colour, two rows above its centre.
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 90, 57), 200, 200, 200));
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 80, 30), 200, 200, 200));
}

TEST_F(SaturationPreviewTest, AHueHintRedrawsTheScaleAndKeepsTheHandle)
{
    HSV(Color(0.0, 0.5, 1.0));
    DrawnBitmap(*preview, kW, kH);
    // Same saturation, new hue: the samples have to be computed again while the handle stays where
    // it is.
    HSV(Color(1.0 / 3.0, 0.5, 1.0));
    EXPECT_EQ(preview->GetSliderPos(), 59);
    const wxBitmap drawn = DrawnBitmap(*preview, kW, kH);
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 85, 5), 0, 255, 0));
    const wxColour handle = CtoWxC(preview->GetSamples()[59].colour);
    EXPECT_EQ(handle.Green(), 255);
    EXPECT_EQ(handle.Red(), handle.Blue());
    // The handle's fill must follow the new samples, or it would still show the old hue.
    EXPECT_TRUE(IsRgb(PixelAt(drawn, 90, 59), handle.Red(), handle.Green(), handle.Blue()));
    // Its own hint is ignored.
    ColourHintCurrentHSV own(Color(0.5, 0.1, 0.1));
    // With the preview as sender the hint is its own report coming back, so hue 0.5 must not be
    // taken over.
    preview->OnUpdate(0, preview, &own);
    EXPECT_NEAR(preview->GetHSV().r, 1.0 / 3.0, 1e-12);
}

TEST_F(SaturationPreviewTest, BeforeAnyColourTheHandleIsMagenta)
{
    SaturationPreview fresh;
    EXPECT_EQ(fresh.GetHSV().g, -1.0);
    EXPECT_TRUE(fresh.IsDirty());
    // The handle of row -1 lies above the window: drawn shifted down to be seen.
    wxBitmap bitmap(110, 40, 24);
    {
        // The inner block ends the DC before the bitmap is read, since a bitmap should not stay
        // selected into a DC while it is used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // Moves the origin down by 10 after the clearing, so row -1 falls on bitmap row 9.
        dc.SetDeviceOrigin(0, 10);
        dc.SetPen(*wxWHITE_PEN);
        fresh.DrawSlider(&dc);
    }
    EXPECT_TRUE(IsRgb(PixelAt(bitmap, 90, 9), 255, 0, 255));
}

TEST_F(SaturationPreviewTest, ALostCaptureEndsTheDrag)
{
    HSV(Color(0.0, 0.5, 1.0));
    preview->Show();
    Pump();
    SendMouse(preview, wxEVT_LEFT_DOWN, 90, 59);
    ASSERT_TRUE(preview->IsMouseCaptive());
    Move(90, 48);
    preview->Hide();
    // Hiding the window ends the grab, and the notice of it comes through the event loop. No
    // button release is sent.
    ASSERT_TRUE(PumpUntil([&] { return !preview->IsDragging(); }, 3000));
    // The 11 rows dragged before the loss are kept: 0.5 + 11 / 110 = 0.6.
    EXPECT_NEAR(preview->GetHSV().g, 0.6, 1e-12);
}

} // namespace
