// The globe under a display: presses, drags and hovering by mouse events sent
// to the control, its picture drawn into a memory DC, the idle bracket
// counted by the recording main window.
#include "ShellTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "VaskGPS.h"

namespace {

// Stands in for the globe's owner and keeps its notifications as text in order of arrival, such as
// "selected 106", so that tests can check both what was reported and how often.
class RecordingValueGroup : public VaskControlGroupValue
{
public:
    using VaskControlGroup::ControlSelected;
    using VaskControlGroup::ControlUnSelected;
    // Declaring these names here would hide the base's other overloads; the using lines above keep
    // them visible.
    void ControlSelected(unsigned int id, VaskControl *) override { log.push_back("selected " + std::to_string(id)); }
    void ControlUnSelected(unsigned int id, VaskControl *) override
    {
        log.push_back("unselected " + std::to_string(id));
    }
    void ControlDrag(unsigned int id, VaskControl *) override { log.push_back("drag " + std::to_string(id)); }
    // Whole entries are compared, so "selected 106" does not also count "unselected 106".
    int Count(const std::string &entry) const
    {
        int n = 0;
        for (const std::string &e : log)
            n += e == entry;
        return n;
    }

    std::vector<std::string> log;
};

// The globe as the navigation panel makes it: 6 meridians, 5 parallels, the
// square at (15, 15), radius 60, so the centre is (75, 75).
class GlobeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new RecordingFrame(false);
        scoped = std::make_unique<ScopedMainFrame>(frame);
        frame->Show();
        // Create clears the pixels to black, so the colours the tests look for must come from the
        // globe's own drawing.
        map.Create(150, 150);
        globe = new VaskGPS;
        // The 106 is the control's id and turns up again in the group's log entries.
        ASSERT_TRUE(globe->Create(&map, 6, 5, 15, 15, 60, 10, 40, frame, 106, &group));
        Pump();
    }
    void TearDown() override
    {
        // A test that stopped at a failed assertion may still hold the mouse, and a window must
        // not be destroyed while it has the capture. The qualified call picks wxWindow's own
        // version.
        if (globe->HasCapture())
            globe->wxWindow::ReleaseMouse();
        scoped.reset();
    }

    void Mouse(wxEventType type, int x, int y, bool shift = false)
    {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(globe);
        e.SetId(globe->GetId());
        e.SetShiftDown(shift);
        // A move carries the left button only while the globe itself holds it as pressed, so the
        // same helper serves for drags and for hovering.
        e.SetLeftDown(type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && globe->GetMouseDownLeft()));
        // The event is handled before this returns, so the tests can check the result on the next
        // line.
        globe->GetEventHandler()->ProcessEvent(e);
    }
    // The marker's place in the control's pixels; front is 1 on the near side and -1 on the far
    // side.
    void Screen(float &sx, float &sy, float &front) { globe->GetScreenVals(sx, sy, front); }
    wxImage Picture()
    {
        wxBitmap bitmap(150, 150);
        {
            // The inner scope ends the DC before the conversion, because a bitmap should not be
            // read while it is still selected into one.
            wxMemoryDC dc(bitmap);
            globe->OnDraw(&dc);
        }
        return bitmap.ConvertToImage();
    }

    RecordingValueGroup group;
    RecordingFrame *frame = nullptr;
    std::unique_ptr<ScopedMainFrame> scoped;
    wxImage map;
    VaskGPS *globe = nullptr;
};

// Each channel may be off by up to 3.
void ExpectColour(const wxImage &image, int x, int y, int r, int g, int b, const std::string &what)
{
    EXPECT_NEAR(image.GetRed(x, y), r, 3) << what << " at " << x << "," << y;
    EXPECT_NEAR(image.GetGreen(x, y), g, 3) << what << " at " << x << "," << y;
    EXPECT_NEAR(image.GetBlue(x, y), b, 3) << what << " at " << x << "," << y;
}

TEST_F(GlobeTest, ANewGlobeHasItsDefaults)
{
    VaskGPS bare;
    EXPECT_FLOAT_EQ(bare.GetRotation(), 0.5f);
    EXPECT_EQ(bare.GetRadius(), 100);
    EXPECT_EQ(bare.GetLong(), 0.0f);
    EXPECT_EQ(bare.GetLat(), 0.0f);
    EXPECT_FALSE(bare.CurrentlyDragging());
    EXPECT_EQ(globe->GetSize(), wxSize(150, 150)) << "the control takes the map's size";
}

TEST_F(GlobeTest, AtRotationHalfLongitudeZeroLiesOnThePrimeMeridianInFront)
{
    globe->SetLongLat(0.0f, 0.0f, false);
    float sx = 0, sy = 0, front = 0;
    // The right-hand rim is the centre plus the radius: 75 + 60 = 135.
    Screen(sx, sy, front);
    // The prime meridian's angle is a whole turn at rotation 0.5: the right-hand rim.
    EXPECT_NEAR(sx, 135.0f, 1e-3);
    EXPECT_NEAR(sy, 75.0f, 1e-3);
    EXPECT_EQ(front, 1.0f);

    // Half a turn away it is behind, lifted by the ellipse's half-axis.
    globe->SetLongLat(-0.5f, 0.0f, false);
    // The marker has moved from the rim to the globe's axis, so x is back at the centre's 75, and
    // y is 75 - 6 = 69, with 6 as the ellipse's half-axis.
    Screen(sx, sy, front);
    EXPECT_EQ(front, -1.0f);
    EXPECT_NEAR(sx, 75.0f, 1e-3);
    EXPECT_NEAR(sy, 69.0f, 1e-3);
}

TEST_F(GlobeTest, ThePrimeMeridianAndTheMarkerRingAreDrawnInTheirColours)
{
    // At rotation 0.25 the prime meridian runs straight down the middle.
    globe->SetRotation(0.25f);
    // The marker is turned well away from the prime meridian, so its ring does not cover the
    // column sampled below.
    globe->SetLongLat(0.5f, 0.5f, false);
    float sx = 0, sy = 0, front = 0;
    Screen(sx, sy, front);
    ASSERT_EQ(front, 1.0f);
    const wxImage picture = Picture();
    for (int y = 45; y <= 110; y += 5)
        if (y != 75 && y != 80)
            ExpectColour(picture, 75, y, 255, 204, 0, "prime meridian");
    // The marker ring: radius 4 about the marker, the front colour.
    ExpectColour(picture, static_cast<int>(sx), static_cast<int>(sy) - 4, 0, 255, 0, "marker ring");
    ExpectColour(picture, static_cast<int>(sx) + 4, static_cast<int>(sy), 0, 255, 0, "marker ring");
}

TEST_F(GlobeTest, MeridiansMoreThanATurnRoundAreDrawnWhereTheyLie)
{
    // At rotation 0.6 the prime meridian is 1.1 turns round: 36 degrees, behind,
    // bulging right by 48 and ending its upper arc at (123, 75); no front
    // meridian lies there.
    globe->SetRotation(0.6f);
    globe->SetLongLat(0.5f, 0.5f, false);
    const wxImage picture = Picture();
    // The arc's tip is expected at 75 + 60 * cos(36 degrees), about 123.5. The reddest pixel of
    // columns 120 to 126 is taken, so that rounding by a pixel does not matter; among equals the
    // leftmost wins.
    int at = 120;
    for (int x = 120; x <= 126; ++x)
        if (picture.GetRed(x, 75) > picture.GetRed(at, 75))
            at = x;
    // Lines behind the globe have half the front colour: 255, 204, 0 becomes 128, 102, 0.
    ExpectColour(picture, at, 75, 128, 102, 0, "prime meridian behind");
}

// One press and what it must start. At most one of picked and rotating is true, and outside the
// square neither is.
struct PressCase
{
    const char *what;
    float longitude;
    int x, y;
    bool picked, rotating;
};

TEST_F(GlobeTest, APressPicksUpTheFrontMarkerWithinFivePixelsElseTurnsTheGlobeInItsSquare)
{
    // At longitude 0 the marker is at (135, 75), so x 130 or y 80 is exactly 5 pixels off and
    // still picks it up, while x 129 is 6 off and turns the globe. The square runs from 15 to 135
    // with its far edge included, so (135, 135) still turns it.
    const PressCase cases[] = {
        {"exactly 5 pixels left of a front marker", 0.0f, 130, 75, true, false},
        {"exactly 5 pixels below a front marker", 0.0f, 135, 80, true, false},
        {"6 pixels from a front marker", 0.0f, 129, 75, false, true},
        {"on a marker behind", -0.5f, 75, 69, false, true},
        {"in the square outside the disc", 0.0f, 16, 16, false, true},
        {"on the square's far corner", 0.0f, 135, 135, false, true},
        {"outside the square", 0.0f, 5, 5, false, false},
    };
    for (const PressCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        group.log.clear();
        // The counters add up over the cases; without the reset the second case would see two
        // stops instead of one.
        frame->starts = frame->stops = 0;
        globe->SetLongLat(c.longitude, 0.0f, false);
        Mouse(wxEVT_LEFT_DOWN, c.x, c.y);
        EXPECT_EQ(globe->CurrentlyDragging(), c.picked);
        EXPECT_EQ(globe->IsRotating(), c.rotating);
        // Only a marker drag is reported to the group, while the idle stop and the mouse capture
        // go with a turn as well.
        EXPECT_EQ(group.Count("selected 106"), c.picked ? 1 : 0);
        EXPECT_EQ(frame->stops, c.picked || c.rotating ? 1 : 0);
        EXPECT_EQ(globe->IsMouseCaptive(), c.picked || c.rotating);
        Mouse(wxEVT_LEFT_UP, c.x, c.y);
        EXPECT_FALSE(globe->CurrentlyDragging());
        EXPECT_FALSE(globe->IsRotating());
        EXPECT_FALSE(globe->IsMouseCaptive());
        EXPECT_EQ(group.Count("unselected 106"), c.picked ? 1 : 0);
        EXPECT_EQ(frame->starts, c.picked || c.rotating ? 1 : 0);
        // The stop at the press and the start at the release must balance, or idle work would stay
        // paused.
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
        // Letting go where it was picked up leaves the marker where it was.
        EXPECT_EQ(globe->GetLong(), c.longitude);
        EXPECT_EQ(globe->GetLat(), 0.0f);
    }
}

TEST_F(GlobeTest, TurningFollowsTheDragAndTheMetaKeyMakesItTenTimesFiner)
{
    Mouse(wxEVT_LEFT_DOWN, 16, 16);
    ASSERT_TRUE(globe->IsRotating());
    Mouse(wxEVT_MOTION, 26, 16);
    // The circumference, 2 * pi * 60 or about 377 pixels, makes one whole turn, so a pixel is
    // worth about 0.00265 of rotation.
    const float perPixel = 1.0f / (2.0f * 3.14159265f * 60.0f);
    EXPECT_NEAR(globe->GetRotation(), 0.5f + 10.0f * perPixel, 1e-6);
    // Another ten pixels, now with the key held, count as one, which makes 11 in all and not 20.
    Mouse(wxEVT_MOTION, 36, 16, true);
    EXPECT_NEAR(globe->GetRotation(), 0.5f + 11.0f * perPixel, 1e-6);
    Mouse(wxEVT_LEFT_UP, 36, 16);
    EXPECT_TRUE(group.log.empty()) << "a turn reports nothing";
}

TEST_F(GlobeTest, AMarkerDraggedOutsideTheDiscSitsOnePixelInsideTheRim)
{
    globe->SetLongLat(0.0f, 0.0f, false);
    Mouse(wxEVT_LEFT_DOWN, 135, 75);
    ASSERT_TRUE(globe->CurrentlyDragging());
    // These points lie about 70, 177 and 85 pixels from the centre, all beyond the radius of 60.
    const struct
    {
        int x, y;
    } outside[] = {{145, 75}, {200, 200}, {140, 20}};
    for (const auto &p : outside)
    {
        group.log.clear();
        Mouse(wxEVT_MOTION, p.x, p.y);
        float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
        // ClampToCircle changes its arguments in place. For (145, 75) the distance from the centre
        // falls from 70 to 59, one less than the radius, and the marker's x is then compared with
        // the clamped x.
        ASSERT_TRUE(globe->ClampToCircle(px, py));
        EXPECT_NEAR(std::hypot(px - 75.0f, py - 75.0f), 59.0f, 1e-3);
        float sx = 0, sy = 0, front = 0;
        Screen(sx, sy, front);
        EXPECT_EQ(front, 1.0f);
        EXPECT_NEAR(sx, px, 0.05) << "to " << p.x << "," << p.y;
        EXPECT_LE(std::hypot(sx - 75.0f, sy - 75.0f), 60.0f);
        // One report from SetLongLat, one from the move itself.
        EXPECT_EQ(group.Count("drag 106"), 2);
    }
    Mouse(wxEVT_LEFT_UP, 140, 20);
    EXPECT_EQ(group.Count("unselected 106"), 1);
}

TEST_F(GlobeTest, FineDragsMoveATenthAndTheMetaKeyChangingMidDragMakesNoJump)
{
    // Longitude 0.5 at rotation 0.5 lies on the axis, in front: (75, 81).
    globe->SetLongLat(0.5f, 0.0f, false);
    float sx = 0, sy = 0, front = 0;
    Screen(sx, sy, front);
    ASSERT_NEAR(sx, 75.0f, 1e-3);
    ASSERT_NEAR(sy, 81.0f, 1e-3);
    Mouse(wxEVT_LEFT_DOWN, 75, 81);
    ASSERT_TRUE(globe->CurrentlyDragging());

    // The pointer goes from 75 to 85, ten pixels, but a tenth of that takes the marker only to 76.
    Mouse(wxEVT_MOTION, 85, 81, true);
    Screen(sx, sy, front);
    EXPECT_NEAR(sx, 76.0f, 0.1) << "ten pixels with the meta key move the marker one";

    // Released: full speed again, from where the marker is, not from the pointer.
    Mouse(wxEVT_MOTION, 95, 81, false);
    // Ten pixels at full speed from 76 give 86; jumping to the pointer would give 95.
    Screen(sx, sy, front);
    EXPECT_NEAR(sx, 86.0f, 0.3);

    // Pressed again: a tenth again, still from the marker.
    Mouse(wxEVT_MOTION, 105, 81, true);
    // From 86 a tenth of ten pixels gives 87, although the pointer is at 105 by now.
    Screen(sx, sy, front);
    EXPECT_NEAR(sx, 87.0f, 0.4);
    Mouse(wxEVT_LEFT_UP, 105, 81);
    EXPECT_FALSE(globe->CurrentlyDragging());
}

TEST_F(GlobeTest, HoveringTogglesOnlyTheMarkersColour)
{
    globe->SetLongLat(0.5f, 0.0f, false);
    const wxImage before = Picture();
    // Two pixels right and two below the marker at (75, 81), about 2.8 away. No button is down, so
    // this is hovering and not a drag.
    Mouse(wxEVT_MOTION, 77, 83);
    EXPECT_TRUE(globe->IsHovered());
    const wxImage hovered = Picture();
    Mouse(wxEVT_MOTION, 120, 120);
    EXPECT_FALSE(globe->IsHovered());
    const wxImage after = Picture();

    // The point (75, 77) is the top of the marker's ring, 4 pixels above its centre.
    ExpectColour(before, 75, 77, 0, 255, 0, "front marker");
    ExpectColour(hovered, 75, 77, 255, 0, 0, "hovered marker");
    int changed = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x)
        {
            const bool same = before.GetRed(x, y) == hovered.GetRed(x, y) &&
                              before.GetGreen(x, y) == hovered.GetGreen(x, y) &&
                              before.GetBlue(x, y) == hovered.GetBlue(x, y);
            if (!same)
            {
                ++changed;
                // The ring has a radius of 4, so a limit of 6 leaves room for its line but catches
                // a change elsewhere on the globe.
                EXPECT_LE(std::abs(x - 75), 6) << "changed away from the marker at " << x << "," << y;
                EXPECT_LE(std::abs(y - 81), 6) << "changed away from the marker at " << x << "," << y;
            }
        }
    // The loop would also pass if the two pictures were equal.
    EXPECT_GT(changed, 0);
    // A wxImage keeps three bytes per pixel, red, green and blue, so this compares the whole
    // picture exactly.
    EXPECT_EQ(std::memcmp(before.GetData(), after.GetData(), 150 * 150 * 3), 0) << "moving away restores the picture";
    EXPECT_TRUE(group.log.empty());
}

TEST_F(GlobeTest, ALostCaptureEndsATurnOrADragAsTheReleaseDoes)
{
    for (bool marker : {false, true})
    {
        SCOPED_TRACE(marker ? "marker drag" : "turn");
        group.log.clear();
        frame->starts = frame->stops = 0;
        globe->SetLongLat(0.0f, 0.0f, false);
        // The press at (135, 75) hits the marker, which longitude 0 puts on the rim; the one at
        // (16, 16) is in the square but far from it, so it starts a turn.
        Mouse(wxEVT_LEFT_DOWN, marker ? 135 : 16, marker ? 75 : 16);
        ASSERT_EQ(globe->CurrentlyDragging(), marker);
        ASSERT_EQ(globe->IsRotating(), !marker);
        wxMouseCaptureLostEvent lost(globe->GetId());
        globe->GetEventHandler()->ProcessEvent(lost);
        // The event was made by hand, so wxWidgets may still count the globe as the capture's
        // owner; it is let go here to leave nothing behind for the next round.
        if (globe->HasCapture())
            globe->wxWindow::ReleaseMouse();
        EXPECT_FALSE(globe->CurrentlyDragging());
        EXPECT_FALSE(globe->IsRotating());
        EXPECT_EQ(frame->stops, 1);
        EXPECT_EQ(frame->starts, 1);
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
        EXPECT_EQ(group.Count("unselected 106"), marker ? 1 : 0);
        // The release that follows finds nothing to end.
        Mouse(wxEVT_LEFT_UP, 16, 16);
        // A second start here would resume idle work that nothing had stopped.
        EXPECT_EQ(frame->starts, 1);
    }
}

TEST_F(GlobeTest, ASecondButtonDuringATurnOpensNoSecondIdleBracket)
{
    Mouse(wxEVT_LEFT_DOWN, 16, 16);
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint(16, 16));
    right.SetEventObject(globe);
    globe->GetEventHandler()->ProcessEvent(right);
    wxMouseEvent rightUp(wxEVT_RIGHT_UP);
    rightUp.SetPosition(wxPoint(16, 16));
    rightUp.SetEventObject(globe);
    globe->GetEventHandler()->ProcessEvent(rightUp);
    Mouse(wxEVT_LEFT_UP, 16, 16);
    // Two buttons went down and up, yet there is one stop and one start: the right button, pressed
    // inside the turn, adds no pair of its own.
    EXPECT_EQ(frame->stops, 1);
    EXPECT_EQ(frame->starts, 1);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
}

TEST_F(GlobeTest, NoScreenPointGivesAPositionThatIsNotANumber)
{
    // The grid has 83 by 83 points from -5 to 159, so it also covers places outside the square and
    // outside the control.
    std::vector<std::pair<float, float>> points;
    for (int y = -5; y <= 160; y += 2)
        for (int x = -5; x <= 160; x += 2)
            points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    // The rim, where q reaches -1 and 1 by rounding, and the poles.
    for (int i = 0; i < 720; ++i)
    {
        // Half a degree per step, so 720 steps go once round.
        const double a = i * 3.14159265358979 / 360.0;
        points.emplace_back(static_cast<float>(75.0 + 60.0 * std::cos(a)),
                            static_cast<float>(75.0 + 60.0 * std::sin(a)));
        // Just inside the rim, where the rounding falls differently from the points on it.
        points.emplace_back(static_cast<float>(75.0 + 59.999 * std::cos(a)),
                            static_cast<float>(75.0 + 59.999 * std::sin(a)));
    }
    points.insert(points.end(), {{75.0f, 15.0f},
                                 {75.0f, 135.0f},
                                 {75.0001f, 15.0f},
                                 {74.9999f, 135.0f},
                                 {135.0f, 75.0f},
                                 {15.0f, 75.0f},
                                 {134.99f, 75.0f},
                                 {15.01f, 75.0f}});
    // The values include a negative one and one beyond two whole turns, so the result must not
    // depend on the rotation lying between 0 and 1.
    for (float rotation : {0.5f, 0.0f, 0.123f, -0.3f, 2.7f})
    {
        globe->SetRotation(rotation);
        for (const auto &p : points)
        {
            globe->SetFromScreenVals(p.first, p.second);
            // The first bad point ends the test, which keeps one fault from being reported for
            // thousands of points.
            ASSERT_TRUE(std::isfinite(globe->GetLong()) && std::isfinite(globe->GetLat()))
                << "at " << p.first << "," << p.second << " rotation " << rotation;
            // Latitude and longitude both run from -1 to 1, with the ends allowed.
            ASSERT_LE(std::fabs(globe->GetLat()), 1.0f);
            ASSERT_LE(std::fabs(globe->GetLong()), 1.0f);
        }
    }
}

TEST(GlobeDeathTest, MissingMapAndBadMeridianCountsStop)
{
    // Each statement runs in a child process, so the abort does not end the test run; the text
    // after it must appear in what the child writes to standard error.
    EXPECT_DEATH(
        {
            VaskGPS bare;
            bare.Create(nullptr, 6, 5, 15, 15, 60, 0, 0, nullptr, 106, nullptr);
        },
        "BgMap");
    EXPECT_DEATH(
        {
            wxImage map(150, 150);
            VaskGPS bare;
            bare.Create(&map, -2, 5, 15, 15, 60, 0, 0, nullptr, 106, nullptr);
        },
        "m_NumArcs >= 0");
    // Five is not negative but is odd, so only the evenness check can stop it. The pattern is a
    // regular expression, so the parentheses of the assertion's text are escaped.
    EXPECT_DEATH(
        {
            wxFrame *parent = new wxFrame(nullptr, wxID_ANY, "odd");
            wxImage map(150, 150);
            VaskGPS *odd = new VaskGPS;
            odd->Create(&map, 5, 5, 15, 15, 60, 0, 0, parent, 106, nullptr);
            odd->RedrawGlobeImage();
        },
        "\\(this->m_NumArcs % 2\\) == 0");
}

} // namespace
