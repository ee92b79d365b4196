// The artificial horizon on a shown frame: the handles' geometry for the
// owner's values, drags of A, B and the pitch handle synthesised through the
// control's own handlers with what reaches its value group, the press zones,
// values that are not finite, the composed picture read back as pixels, and
// GetZeroToOne.
#include "ControlTestSupport.h"
#include "EngineImageTestSupport.h"

#include <cmath>
#include <limits>

#include "VaskAHorizonControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr int kW = 152, kH = 154;
constexpr int kCX = 76, kCY = 77, kR = 58;
const Px kFace{10, 20, 40, 255};

using Point = std::pair<int, int>;
using RecordingHorizon = RecordingControlOf<VaskAHorizonControl>;

std::vector<std::string> Whats(const RecordingGroup &group)
{
    std::vector<std::string> out;
    for (const GroupCall &c : group.calls)
        out.push_back(c.what + " " + std::to_string(c.id));
    return out;
}

bool IsWhite(const wxColour &c)
{
    return c.Red() >= 240 && c.Green() >= 240 && c.Blue() >= 240;
}
bool IsGrey(const wxColour &c)
{
    return std::abs(c.Red() - 100) <= 6 && std::abs(c.Green() - 100) <= 6 && std::abs(c.Blue() - 100) <= 6;
}

class VaskAHorizonControlTest : public ::testing::Test
{
protected:
    VaskAHorizonControlTest()
    {
        face = MakeImage(kW, kH, [](int, int) { return kFace; });
        new wxWindow(frame, wxID_ANY, wxPoint(300, 0), wxSize(10, 10));
        horizon = new RecordingHorizon(&face, kCX, kCY, kR, 0, 0, kW, kH, frame, 60, &group, 0);
    }
    ~VaskAHorizonControlTest() override { delete horizon; }

    Point A() const
    {
        Point p;
        horizon->GetCurPosition(p.first, p.second);
        return p;
    }
    Point B() const
    {
        Point p;
        horizon->GetBPosition(p.first, p.second);
        return p;
    }
    Point Pitch() const
    {
        Point p;
        horizon->GetPitchPosition(p.first, p.second);
        return p;
    }
    Point P1() const
    {
        Point p;
        horizon->GetP1(p.first, p.second);
        return p;
    }
    Point P2() const
    {
        Point p;
        horizon->GetP2(p.first, p.second);
        return p;
    }

    void Press(Point at) { SendMouse(horizon, wxEVT_LEFT_DOWN, at.first, at.second); }
    void Move(int x, int y) { SendMouse(horizon, wxEVT_MOTION, x, y); }
    void Release() { SendMouse(horizon, wxEVT_LEFT_UP, 0, 0); }

    wxBitmap Drawn() { return DrawnBitmap(*horizon, kW, kH); }

    ShownFrame frame{wxSize(400, 300)};
    BitmapA face;
    RecordingGroup group;
    RecordingHorizon *horizon = nullptr;
};

TEST_F(VaskAHorizonControlTest, ANewHorizonIsLevelWithThePitchHandleAtP2)
{
    EXPECT_EQ(A(), Point(134, 77));
    EXPECT_EQ(B(), Point(18, 77));
    EXPECT_EQ(P2(), Point(76, 19));
    EXPECT_EQ(P1(), Point(76, 135));
    EXPECT_EQ(Pitch(), P2());
    EXPECT_EQ(horizon->GetValue(), 0.0f);
    EXPECT_EQ(horizon->GetPitchValue(), 0.0f);
    EXPECT_FALSE(horizon->WeCurrentlyDragging());
    EXPECT_EQ(horizon->GetGroup(), &group);
}

TEST_F(VaskAHorizonControlTest, TheOwnersValuesPlaceTheHandlesWithoutReports)
{
    horizon->SetValue(0.25f);
    EXPECT_EQ(A(), Point(76, 19));
    EXPECT_EQ(B(), Point(76, 135));
    // The pitch axis is horizontal now and the handle went onto it.
    EXPECT_EQ(P1(), Point(134, 77));
    EXPECT_EQ(P2(), Point(18, 77));
    EXPECT_EQ(Pitch(), Point(18, 77));
    horizon->SetPitchValue(0.5f);
    EXPECT_EQ(Pitch(), Point(kCX, kCY));
    EXPECT_EQ(horizon->GetPitchValue(), 0.5f);
    // The pitch handle follows a new roll.
    horizon->SetValue(0.0f);
    EXPECT_EQ(A(), Point(134, 77));
    EXPECT_EQ(Pitch(), Point(kCX, kCY));
    horizon->SetPitchValue(1.0f);
    EXPECT_EQ(Pitch(), P1());
    // Unchanged values neither recompute nor refresh.
    const int refreshes = horizon->refreshes;
    horizon->SetValue(0.0f);
    horizon->SetPitchValue(1.0f);
    EXPECT_EQ(horizon->refreshes, refreshes);
    horizon->SetPitchValue(0.5f);
    EXPECT_EQ(horizon->refreshes, refreshes + 1);
    EXPECT_TRUE(group.calls.empty());
}

TEST(GetZeroToOne, IsTheFractionOfOneTurn)
{
    const struct
    {
        float f, want;
    } cases[] = {{-0.25f, 0.75f}, {-1.0f, 1.0f}, {1.0f, 0.0f}, {1.25f, 0.25f},
                 {0.5f, 0.5f},    {0.0f, 0.0f},  {-2.5f, 0.5f}};
    for (const auto &c : cases)
        EXPECT_EQ(GetZeroToOne(c.f), c.want) << c.f;
}

TEST_F(VaskAHorizonControlTest, DraggingBTurnsTheHorizonTheOtherWayRound)
{
    Press(B());
    EXPECT_TRUE(horizon->WeCurrentlyDragging());
    EXPECT_TRUE(horizon->IsMouseCaptive());
    Move(150, 77); // straight right of the centre
    EXPECT_FLOAT_EQ(horizon->GetValue(), 0.5f);
    EXPECT_EQ(B(), Point(134, 77));
    EXPECT_EQ(A(), Point(18, 77));
    Move(0, 77); // straight left
    EXPECT_EQ(horizon->GetValue(), 0.0f);
    EXPECT_EQ(B(), Point(18, 77));
    EXPECT_EQ(A(), Point(134, 77));
    Move(76, 150); // straight below: A above
    EXPECT_FLOAT_EQ(horizon->GetValue(), 0.25f);
    EXPECT_EQ(A(), Point(76, 19));
    Release();
    EXPECT_FALSE(horizon->WeCurrentlyDragging());
    EXPECT_FALSE(horizon->IsMouseCaptive());
    EXPECT_EQ(Whats(group), std::vector<std::string>(3, "ControlDrag 60"));
}

TEST_F(VaskAHorizonControlTest, DraggingAFollowsThePointersDirection)
{
    horizon->SetPitchValue(0.25f);
    Press(A());
    Move(76, 0); // straight up
    EXPECT_FLOAT_EQ(horizon->GetValue(), 0.25f);
    EXPECT_EQ(A(), Point(76, 19));
    EXPECT_EQ(B(), Point(76, 135));
    // The pitch handle keeps its pitch on the turned axis.
    EXPECT_EQ(Pitch(), Point(18 + 29, 77));
    Move(76 - 40, 77 + 40); // down left: 5/8 of a turn
    EXPECT_FLOAT_EQ(horizon->GetValue(), 0.625f);
    EXPECT_EQ(A(), Point(static_cast<int>(kCX - kR * std::sqrt(0.5)), static_cast<int>(kCY + kR * std::sqrt(0.5))));
    // On the centre there is no direction: the roll stays, the step still counts.
    Move(kCX, kCY);
    EXPECT_FLOAT_EQ(horizon->GetValue(), 0.625f);
    Release();
    EXPECT_EQ(Whats(group), std::vector<std::string>(3, "ControlDrag 60"));
    EXPECT_EQ(horizon->GetPitchValue(), 0.25f);
}

TEST_F(VaskAHorizonControlTest, ThePitchHandleOfALevelHorizonGoesToThePointersHeightAndStopsAtTheEnds)
{
    Press(P2());
    Move(90, 48); // level: the handle takes the pointer's height on the vertical axis
    EXPECT_EQ(Pitch(), Point(76, 48));
    EXPECT_FLOAT_EQ(horizon->GetPitchValue(), 29.0f / 116.0f);
    Move(70, 300);
    EXPECT_EQ(Pitch(), P1());
    EXPECT_EQ(horizon->GetPitchValue(), 1.0f);
    Move(70, -300);
    EXPECT_EQ(Pitch(), P2());
    EXPECT_EQ(horizon->GetPitchValue(), 0.0f);
    Release();
    EXPECT_EQ(Whats(group), std::vector<std::string>(3, "ControlDrag 60"));
    EXPECT_EQ(horizon->GetValue(), 0.0f);
}

TEST_F(VaskAHorizonControlTest, ThePitchHandleOfAFlatAxisFollowsThePointersMotionAlongIt)
{
    horizon->SetValue(0.25f); // axis from P2 (18, 77) to P1 (134, 77)
    Press(Point(20, 75));     // 2 pixels beside the handle
    Move(50, 90);             // 30 pixels along: the rise is not used
    EXPECT_EQ(Pitch(), Point(48, 77));
    EXPECT_FLOAT_EQ(horizon->GetPitchValue(), 30.0f / 116.0f);
    Move(45, 90);
    EXPECT_EQ(Pitch(), Point(43, 77));
    Move(500, 90);
    EXPECT_EQ(Pitch(), P1());
    EXPECT_EQ(horizon->GetPitchValue(), 1.0f);
    Release();
}

TEST_F(VaskAHorizonControlTest, ThePitchHandleOfASteepAxisFollowsThePointersHeight)
{
    horizon->SetValue(0.02f); // a little off level: P2 (69, 20), P1 (83, 134)
    ASSERT_EQ(P2(), Point(69, 20));
    ASSERT_EQ(P1(), Point(83, 134));
    Press(P2());
    Move(0, 77); // 57 down of the 114 of the axis; x is not used
    EXPECT_EQ(Pitch().second, 77);
    EXPECT_NEAR(Pitch().first, 76, 1); // on the axis at that height
    EXPECT_FLOAT_EQ(horizon->GetPitchValue(), 0.5f);
    Release();
}

TEST_F(VaskAHorizonControlTest, APressStartsADragOnlyWithin4PixelsOfAHandle)
{
    const struct
    {
        int dx, dy;
        bool drags;
    } cases[] = {{4, 0, true}, {5, 0, false}, {0, 4, true}, {0, -5, false}, {-4, -4, true}, {-5, 3, false}};
    for (const Point &handle : {A(), B(), Pitch()})
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::to_string(handle.first) + "," + std::to_string(handle.second) + " by " +
                         std::to_string(c.dx) + "," + std::to_string(c.dy));
            Press(Point(handle.first + c.dx, handle.second + c.dy));
            EXPECT_EQ(horizon->WeCurrentlyDragging(), c.drags);
            EXPECT_EQ(horizon->IsMouseCaptive(), c.drags);
            Release();
            EXPECT_FALSE(horizon->WeCurrentlyDragging());
        }
    // Motions after a press beside the handles move nothing and report nothing.
    Press(Point(kCX + 20, kCY + 20));
    Move(0, 0);
    EXPECT_EQ(A(), Point(134, 77));
    Release();
    EXPECT_TRUE(group.calls.empty());
}

// The navigation panel sets these from camera values on every idle pass; a
// value that is not a number reached the truncations to pixels.
TEST_F(VaskAHorizonControlTest, ValuesThatAreNotFiniteDrawAsZero)
{
    const wxBitmap level = Drawn();
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad)
    {
        SCOPED_TRACE(v);
        horizon->SetValue(0.3f);
        horizon->SetPitchValue(0.7f);
        horizon->SetValue(v);
        horizon->SetPitchValue(v);
        EXPECT_EQ(horizon->GetValue(), 0.0f);
        EXPECT_EQ(horizon->GetPitchValue(), 0.0f);
        EXPECT_EQ(A(), Point(134, 77));
        EXPECT_EQ(Pitch(), P2());
        const wxImage got = Drawn().ConvertToImage();
        const wxImage want = level.ConvertToImage();
        EXPECT_EQ(0, memcmp(got.GetData(), want.GetData(), kW * kH * 3));
    }
}

TEST_F(VaskAHorizonControlTest, TheHorizonLineAndTheWhiteArcsPassThroughThePitchHandle)
{
    horizon->SetPitchValue(0.25f); // the handle at (76, 48)
    ASSERT_EQ(Pitch(), Point(76, 48));
    wxBitmap drawn = Drawn();
    EXPECT_TRUE(IsWhite(PixelAt(drawn, 76, 48)));         // the arcs' apex
    EXPECT_TRUE(IsGrey(PixelAt(drawn, 76, 2 * 77 - 48))); // its mirror point
    for (int x : {30, 50, 100, 120})
        EXPECT_TRUE(IsWhite(PixelAt(drawn, x, 77))) << x; // the horizon line
    EXPECT_TRUE(IsGrey(PixelAt(drawn, 76, 30)));          // the pitch axis
    EXPECT_TRUE(IsWhite(PixelAt(drawn, 134 + 3, 77)));    // the ring about A
    EXPECT_TRUE(IsWhite(PixelAt(drawn, 76, 48 - 3)));     // the ring about the handle
    EXPECT_EQ(PixelAt(drawn, 5, 5), Opaque(kFace));
    EXPECT_EQ(PixelAt(drawn, 100, 60), Opaque(kFace)); // inside, off the lines
    // Turned a quarter: the handle lies left of the centre, and so do the
    // apex of the white arcs and the grey mirror on the right.
    horizon->SetValue(0.25f);
    ASSERT_EQ(Pitch(), Point(47, 77));
    drawn = Drawn();
    EXPECT_TRUE(IsWhite(PixelAt(drawn, 47, 77)));
    EXPECT_TRUE(IsGrey(PixelAt(drawn, 2 * 76 - 47, 77)));
    for (int y : {30, 50, 100, 120})
        EXPECT_TRUE(IsWhite(PixelAt(drawn, 76, y))) << y;
}

TEST_F(VaskAHorizonControlTest, TheFaceIsConvertedOnceAndAPaintAtTheSameValuesOnlyCopies)
{
    Drawn();
    SetPixel(face, 5, 5, Px{250, 0, 0, 255});
    EXPECT_EQ(PixelAt(Drawn(), 5, 5), Opaque(kFace));
    horizon->SetValue(0.1f);
    EXPECT_EQ(PixelAt(Drawn(), 5, 5), Opaque(kFace));
}

TEST_F(VaskAHorizonControlTest, AHorizonWithoutAGroupDragsAndReportsNothing)
{
    VaskAHorizonControl lone;
    ASSERT_TRUE(lone.Create(&face, kCX, kCY, kR, 0, 0, kW, kH, frame, 61, nullptr, 0));
    int x = 0, y = 0;
    lone.GetCurPosition(x, y);
    EXPECT_EQ(Point(x, y), Point(134, 77));
    SendMouse(&lone, wxEVT_LEFT_DOWN, 134, 77);
    SendMouse(&lone, wxEVT_MOTION, 76, 0);
    SendMouse(&lone, wxEVT_LEFT_UP, 76, 0);
    EXPECT_FLOAT_EQ(lone.GetValue(), 0.25f);
    EXPECT_EQ(lone.GetGroup(), nullptr);
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskAHorizonControlTest, ALostCaptureEndsTheDrag)
{
    Press(A());
    ASSERT_TRUE(horizon->WeCurrentlyDragging());
    wxMouseCaptureLostEvent lost(horizon->GetId());
    lost.SetEventObject(horizon);
    horizon->ProcessWindowEvent(lost);
    EXPECT_FALSE(horizon->WeCurrentlyDragging());
    EXPECT_FALSE(horizon->IsMouseCaptive());
    if (horizon->HasCapture())
        horizon->wxWindow::ReleaseMouse();
    Move(76, 0);
    EXPECT_EQ(horizon->GetValue(), 0.0f);
    EXPECT_TRUE(group.calls.empty());
}

} // namespace
