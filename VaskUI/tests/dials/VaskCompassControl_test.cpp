// The heading strip on a shown frame: offsets and values of the steps and of
// SetValue (also many turns away and not finite), drags with and without a
// modifier key synthesised through the control's own handlers with what
// reaches its group, and the composed picture read back as pixels: the
// strip's window at the offset through the overlay's open window under the
// frame, and a second paint at the same place that only copies.
#include "ControlTestSupport.h"
#include "EngineImageTestSupport.h"

#include <cmath>
#include <limits>

#include "VaskCompassControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The frame is 50 x 20 and open over the strip's window (40 x 16) at the
// top left; the overlay covers the window but for its inside, 2 pixels in.
constexpr int kFrameW = 50, kFrameH = 20;
constexpr int kWindowW = 40, kWindowH = 16;
constexpr int kTurn = 321;
const Px kFrameColour{200, 30, 30, 255};
const Px kOverlayColour{30, 200, 30, 255};

// One colour per strip pixel of a turn; the first window width repeats
// from pixel 321 on.
Px StripPixel(int x)
{
    const int t = x % kTurn;
    return Px{static_cast<unsigned char>(t & 255), static_cast<unsigned char>(100 + (t >> 8) * 50), 7, 255};
}

// The strip pixel the window starts at for an offset, in single precision.
int FirstPixel(int offset)
{
    return static_cast<int>(static_cast<float>(offset) / 3210.0f * 321.0f);
}

bool InOverlayWindow(int x, int y)
{
    return x >= 2 && x < kWindowW - 2 && y >= 2 && y < kWindowH - 2;
}

std::vector<std::string> Whats(const RecordingGroup &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

class VaskCompassControlTest : public ::testing::Test
{
protected:
    VaskCompassControlTest()
    {
        frameImage = MakeImage(kFrameW, kFrameH, [](int x, int y) {
            return x < kWindowW && y < kWindowH ? Px{0, 0, 0, 0} : kFrameColour;
        });
        strip = MakeImage(kTurn + kWindowW, kWindowH, [](int x, int) { return StripPixel(x); });
        overlay = MakeImage(kWindowW, kWindowH, [](int x, int y) {
            return InOverlayWindow(x, y) ? Px{0, 0, 0, 0} : kOverlayColour;
        });
        // The frame sizes a sole child to its client area: the compass gets a sibling.
        new wxWindow(frame, wxID_ANY, wxPoint(200, 0), wxSize(10, 10));
        compass = new VaskCompassControl(&frameImage, &strip, &overlay, 10, 10, kFrameW, kFrameH, frame, 77, &group, 0);
    }
    ~VaskCompassControlTest() override { delete compass; }

    // Brings the offset to `offset` by a fine drag, then forgets the reports.
    void DragTo(int offset)
    {
        SendMouse(compass, wxEVT_LEFT_DOWN, 1000, 5);
        SendMouse(compass, wxEVT_MOTION, 1000 - (offset - compass->GetOffset()), 5, false, true);
        SendMouse(compass, wxEVT_LEFT_UP, 0, 5);
        ASSERT_EQ(compass->GetOffset(), offset);
        group.calls.clear();
    }

    wxBitmap Drawn() { return DrawnBitmap(*compass, kFrameW, kFrameH); }

    // Every pixel of the picture for the strip's window starting at `first`.
    void ExpectPicture(const wxBitmap &drawn, int first)
    {
        const wxImage image = drawn.ConvertToImage();
        int wrong = 0;
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x)
            {
                wxColour want;
                if (x >= kWindowW || y >= kWindowH)
                    want = Opaque(kFrameColour);
                else if (!InOverlayWindow(x, y))
                    want = Opaque(kOverlayColour);
                else
                    want = Opaque(StripPixel(first + x));
                const wxColour got(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                if (got != want && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " first " << first;
            }
        EXPECT_EQ(wrong, 0);
    }

    ShownFrame frame;
    BitmapA frameImage, strip, overlay;
    RecordingGroup group;
    VaskCompassControl *compass = nullptr;
};

TEST_F(VaskCompassControlTest, ANewCompassStandsAtZero)
{
    EXPECT_EQ(compass->GetOffset(), 0);
    EXPECT_EQ(compass->GetValue(), 0.0f);
    EXPECT_EQ(compass->GetStripWidth(), 3210);
    EXPECT_EQ(compass->GetGroup(), &group);
    ExpectPicture(Drawn(), 0);
}

TEST_F(VaskCompassControlTest, StepsMoveOneStripPixelAndWrapRound)
{
    struct Case
    {
        int from;
        bool left;
        int offset;
    };
    const Case cases[] = {
        {3205, true, 5},  {3200, true, 3210}, // a whole turn stays (value 1)
        {0, false, 3200}, {1000, true, 1010}, {1000, false, 990}, {3210, true, 10}, {5, false, 3205},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + (c.left ? " left" : " right"));
        DragTo(c.from);
        if (c.left)
            compass->MoveLeft();
        else
            compass->MoveRight();
        EXPECT_EQ(compass->GetOffset(), c.offset);
        EXPECT_EQ(compass->GetValue(), static_cast<float>(c.offset) / 3210.0f);
        EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 77"}));
    }
}

TEST_F(VaskCompassControlTest, SetValueTruncatesToTheOffsetAndReportsNothing)
{
    struct Case
    {
        float value;
        int offset;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.25f, 802},   // not exactly 0.25 after
        {-0.25f, 2408}, // -802 raised by one turn
        {1.2f, 642},
        {2.0f, 3210},
        {-1.0f, 0},
        {0.0f, 0},
        {1.0f, 3210},
        // Not finite: as 0.
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.value);
        DragTo(1500);
        compass->SetValue(c.value);
        EXPECT_EQ(compass->GetOffset(), c.offset);
        EXPECT_EQ(compass->GetValue(), static_cast<float>(c.offset) / 3210.0f);
        EXPECT_TRUE(group.calls.empty());
    }
    compass->SetValue(1.2f);
    EXPECT_FLOAT_EQ(compass->GetValue(), 0.2f);
    // Not a number draws as 0.
    compass->SetValue(std::numeric_limits<float>::quiet_NaN());
    ExpectPicture(Drawn(), 0);
}

// Values many turns away were wrapped once only and left the strip's window
// off the strip image; a huge one overflowed the truncation.
TEST_F(VaskCompassControlTest, ValuesManyTurnsAwayKeepTheirFractionOfATurn)
{
    struct Case
    {
        float value;
        double fraction;
    };
    const Case cases[] = {{7.3f, 0.3}, {-5.6f, 0.4}, {2.5f, 0.5}, {-1.75f, 0.25}, {1e30f, 0.0}, {-3e9f, 0.0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.value);
        compass->SetValue(c.value);
        EXPECT_GE(compass->GetOffset(), 0);
        EXPECT_LE(compass->GetOffset(), 3210);
        EXPECT_NEAR(compass->GetValue(), c.fraction, 1.0 / 3210.0);
        EXPECT_EQ(compass->GetValue(), static_cast<float>(compass->GetOffset()) / 3210.0f);
        // The picture is a window of the strip.
        ExpectPicture(Drawn(), FirstPixel(compass->GetOffset()));
    }
}

TEST_F(VaskCompassControlTest, DragsMoveTheStripWithThePointerAndReportEveryStep)
{
    DragTo(1500);
    SendMouse(compass, wxEVT_LEFT_DOWN, 20, 5);
    EXPECT_TRUE(compass->IsMouseCaptive());
    EXPECT_TRUE(group.calls.empty()); // the press reports nothing
    SendMouse(compass, wxEVT_MOTION, 23, 5);
    EXPECT_EQ(compass->GetOffset(), 1470); // 3 pixels right: 30 lower
    SendMouse(compass, wxEVT_MOTION, 26, 5, false, true);
    EXPECT_EQ(compass->GetOffset(), 1467); // with Shift: 3
    SendMouse(compass, wxEVT_MOTION, 29, 5, true, false);
    EXPECT_EQ(compass->GetOffset(), 1464); // with Alt too
    SendMouse(compass, wxEVT_MOTION, 29, 9);
    EXPECT_EQ(compass->GetOffset(), 1464); // unchanged, still reported
    SendMouse(compass, wxEVT_MOTION, 19, 9);
    EXPECT_EQ(compass->GetOffset(), 1564);
    EXPECT_FLOAT_EQ(compass->GetValue(), 1564.0f / 3210.0f);
    SendMouse(compass, wxEVT_LEFT_UP, 19, 9);
    EXPECT_FALSE(compass->IsMouseCaptive());
    EXPECT_EQ(Whats(group), std::vector<std::string>(5, "ControlSelected 77"));
    // Motions without a button move nothing.
    SendMouse(compass, wxEVT_MOTION, 0, 9);
    EXPECT_EQ(compass->GetOffset(), 1564);
    EXPECT_EQ(group.calls.size(), 5u);
}

// One step of a drag could move the offset by more than a turn, and a single
// wrap left it outside the strip.
TEST_F(VaskCompassControlTest, ADragOfSeveralTurnsInOneStepWrapsAsOftenAsNeeded)
{
    const struct
    {
        int start;
        int dx;
        int offset;
    } cases[] = {
        {1500, -1000, 1500 + 10000 - 3 * 3210},
        {1500, 1000, 1500 - 10000 + 3 * 3210},
        {0, -642, 3210}, // two turns exactly: a whole turn stays
        {0, 642, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.dx);
        DragTo(c.start);
        SendMouse(compass, wxEVT_LEFT_DOWN, 2000, 5);
        SendMouse(compass, wxEVT_MOTION, 2000 + c.dx, 5);
        SendMouse(compass, wxEVT_LEFT_UP, 2000 + c.dx, 5);
        EXPECT_EQ(compass->GetOffset(), c.offset);
        EXPECT_EQ(compass->GetValue(), static_cast<float>(c.offset) / 3210.0f);
    }
}

TEST_F(VaskCompassControlTest, TheStripShowsThroughTheOverlayAtTheOffset)
{
    for (int offset : {10, 802, 1605, 3000, 3205, 3210})
    {
        SCOPED_TRACE(offset);
        DragTo(offset);
        ExpectPicture(Drawn(), FirstPixel(offset));
    }
    // The end of a turn shows the strip's pixels from 321 on, which repeat its start.
    DragTo(3210);
    const wxBitmap end = Drawn();
    DragTo(0);
    const wxBitmap start = Drawn();
    EXPECT_EQ(PixelAt(end, 10, 8), PixelAt(start, 10, 8));
}

TEST_F(VaskCompassControlTest, ASecondPaintAtTheSamePlaceOnlyCopies)
{
    DragTo(1000);
    const int first = FirstPixel(1000);
    ExpectPicture(Drawn(), first);
    // A changed strip does not show while the place stays.
    const Px marked{1, 2, 250, 255};
    for (int y = 0; y < kWindowH; ++y)
        SetPixel(strip, first + 10, y, marked);
    EXPECT_EQ(PixelAt(Drawn(), 10, 8), Opaque(StripPixel(first + 10)));
    EXPECT_EQ(PixelAt(Drawn(), 10, 8), Opaque(StripPixel(first + 10)));
    // A new place composes anew.
    DragTo(1010);
    EXPECT_EQ(PixelAt(Drawn(), first + 10 - FirstPixel(1010), 8), Opaque(marked));
}

TEST_F(VaskCompassControlTest, ACompassWithoutAGroupWorks)
{
    VaskCompassControl lone(&frameImage, &strip, &overlay, 0, 40, kFrameW, kFrameH, frame, 78, nullptr, 0);
    lone.MoveLeft();
    SendMouse(&lone, wxEVT_LEFT_DOWN, 10, 5);
    SendMouse(&lone, wxEVT_MOTION, 8, 5);
    SendMouse(&lone, wxEVT_LEFT_UP, 8, 5);
    EXPECT_EQ(lone.GetOffset(), 30);
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskCompassControlTest, ADefaultConstructedCompassIsCreatedLater)
{
    VaskCompassControl later;
    ASSERT_TRUE(later.Create(&frameImage, &strip, &overlay, 0, 40, kFrameW, kFrameH, frame, 79, &group, 0));
    EXPECT_EQ(later.GetWidth(), kFrameW);
    EXPECT_EQ(later.GetOffset(), 0);
    later.MoveRight();
    EXPECT_EQ(later.GetOffset(), 3200);
    EXPECT_EQ(Whats(group), (std::vector<std::string>{"ControlSelected 79"}));
    ExpectPicture(DrawnBitmap(later, kFrameW, kFrameH), FirstPixel(3200));
}

class VaskCompassControlDeathTest : public VaskCompassControlTest
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Never pumped while it exists: a paint would stop the test program itself.
TEST_F(VaskCompassControlDeathTest, DrawingWithoutAFrameStops)
{
    VaskCompassControl bare(nullptr, &strip, &overlay, 0, 40, kFrameW, kFrameH, frame, 80, nullptr, 0);
    EXPECT_DEATH(DrawnBitmap(bare, kFrameW, kFrameH),
                 "src/VaskCompassControl: .*VaskCompassControl::OnDraw.*: assertion failed: m_BgMap");
}

} // namespace
