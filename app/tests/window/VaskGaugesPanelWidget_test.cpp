// The navigation panel under a display, on the shipped skins: its texts and
// instruments set directly and from the camera by idle hints through the
// application's group, its instruments driven by mouse events, the camera's
// pose read back.
#include "ShellTestSupport.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <wx/dcmemory.h>

#include "Bitmap.h"
#include "Camera.h"
#include "GaugesTestSupport.h"
#include "IdleHint.h"
#include "VaskGPS.h"
#include "VaskGaugesPanelWidget.h"
#include "VaskNumbers.h"
#include "VaskStrings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// These are the two UTF-8 bytes of the degree sign, as the boxes return their text in that
// encoding.
const std::string kDegree = "\xC2\xB0";

std::string Text(VaskEdit &box)
{
    std::string text;
    box.GetText(text);
    return text;
}

// Hands the event straight to the control's handler, so it is processed before the call returns
// and works on a panel that is still hidden. A drag needs its press sent first, because a motion
// event takes its button state from the control.
void Mouse(VaskControl &control, wxEventType type, int x, int y, bool shift = false)
{
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetEventObject(&control);
    e.SetId(control.GetId());
    e.SetShiftDown(shift);
    // The left button counts as held in a press, in a motion only while the control has registered
    // the press, and never in a release.
    e.SetLeftDown(type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && control.GetMouseDownLeft()));
    control.GetEventHandler()->ProcessEvent(e);
}

// Unlike a test on the program's own panel, each test here builds a frame and a panel of its own.
// They are made by Make and not by SetUp, since a test has to choose whether the frame has a view.
class GaugesTest : public ::testing::Test
{
protected:
    // The frame is installed as the main frame before the panel is made, so the panel finds it
    // there from its constructor on. The panel is left hidden; tests that need idle refreshes show
    // it themselves.
    void Make(bool withView)
    {
        frame = new RecordingFrame(withView);
        frame->SetSize(720, 300);
        scoped = std::make_unique<ScopedMainFrame>(frame);
        frame->Show();
        panel = new VaskGaugesPanelWidget(frame, 206, "GAUGES_COLOR", "darkgrey", "WHITE_COLOR", wxPoint(0, 0),
                                          wxSize(689, 260), 0);
        Pump();
    }
    void SetUp() override
    {
        camera = globalCore->camera;
        ASSERT_NE(camera, nullptr);
        // The camera belongs to the program and keeps its pose from one test to the next. Setting
        // all of it here gives every test the same start, whatever the one before did.
        camera->SetLongLat(0.3, 0.2);
        camera->SetHeading(0.1);
        camera->SetPitchRoll(0.0, 0.0);
    }
    void TearDown() override
    {
        // The panel goes before the main frame it was made under. A test that destroys the panel
        // itself must set the pointer to null, or it would be destroyed twice.
        if (panel != nullptr)
            panel->Destroy();
        scoped.reset();
    }

    Camera *camera = nullptr;
    RecordingFrame *frame = nullptr;
    std::unique_ptr<ScopedMainFrame> scoped;
    VaskGaugesPanelWidget *panel = nullptr;
};

TEST_F(GaugesTest, IsMadeHiddenWithItsInstrumentsInPlaceAndRegisteredForIdleHints)
{
    Make(false);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_TRUE(wxGetApp().GetControlGroup().CurrentlyRegistered(static_cast<MessageReceiver *>(panel)));
    EXPECT_EQ(panel->GetCloseButton().GetPosition(), wxPoint(580, 3));
    EXPECT_EQ(panel->GetCompassBackButton().GetPosition(), wxPoint(20, 35));
    EXPECT_EQ(panel->GetCompassForwardButton().GetPosition(), wxPoint(151, 35));
    EXPECT_EQ(panel->GetCompass().GetPosition(), wxPoint(49, 30));
    EXPECT_EQ(panel->GetCompass().GetSize(), wxSize(102, 33));
    EXPECT_EQ(panel->GetHorizon().GetPosition(), wxPoint(23, 65));
    EXPECT_EQ(panel->GetHorizon().GetSize(), wxSize(149, 153));
    EXPECT_EQ(panel->GetGlobe()->GetPosition(), wxPoint(514, 66));
    EXPECT_EQ(panel->GetGlobe()->GetRadius(), 60);
    EXPECT_EQ(panel->GetAltitudeWheel().GetPosition(), wxPoint(302, 92));
    EXPECT_EQ(panel->GetAltitudeBox().GetPosition(), wxPoint(313, 133));
    EXPECT_EQ(panel->GetUnitBox().GetPosition(), wxPoint(403, 133));
    EXPECT_EQ(panel->GetLatitudeBox().GetPosition(), wxPoint(459, 57));
    EXPECT_EQ(panel->GetLongitudeBox().GetPosition(), wxPoint(459, 77));
    EXPECT_EQ(panel->GetPitchBox().GetPosition(), wxPoint(206, 55));
    EXPECT_EQ(panel->GetRollBox().GetPosition(), wxPoint(206, 77));
    EXPECT_FALSE(panel->GetAltitudeBox().IsEditable());
    EXPECT_FALSE(panel->GetLatitudeBox().IsEditable());
    EXPECT_FLOAT_EQ(panel->GetAltitudeWheel().GetCurrentValue(), 1000.0f);
    EXPECT_DOUBLE_EQ(panel->GetAltitudeWheel().GetMinValue(), 1.0);
    EXPECT_TRUE(panel->GetAltitudeWheel().IsVertical());
    EXPECT_EQ(panel->GetAltitudeWheel().GetWrapLength(), 3000);
    EXPECT_EQ(panel->GetRollBox().GetId() > 0 || panel->GetRollBox().GetId() < 0, true);
    // Every box has a width its skin gave it, left of the globe where it must be.
    EXPECT_LE(panel->GetLatitudeBox().GetPosition().x + panel->GetLatitudeBox().GetSize().x, 514);
    // The picture: the background colour under the frames' transparent parts is the asset's.
    wxBitmap bitmap(689, 260);
    {
        // The drawing context lives in a block of its own so that it lets go of the bitmap before
        // the bitmap is converted to an image.
        wxMemoryDC dc(bitmap);
        panel->Draw(dc);
    }
    const wxImage picture = bitmap.ConvertToImage();
    wxColour grey;
    g_VaskAsset->GetColour("darkgrey", grey);
    // The expected colour is looked up in the same asset under the name the panel was made with,
    // so a changed skin does not break the test.
    EXPECT_EQ(picture.GetRed(300, 200), grey.Red());
    EXPECT_EQ(picture.GetGreen(300, 200), grey.Green());
}

// Both instruments scroll a window over a picture that ends with a copy of its beginning. When the
// window reaches the end it can go back to the start unseen, provided the copy is exact; that is
// what is compared here, pixel by pixel. No panel is needed, as the pictures come from the asset's
// cache.
TEST(GaugesSkinTest, TheCompassStripAndTheGearRepeatTheirFirstWindowExactly)
{
    const BitmapA *strip = nullptr;
    const BitmapA *gear = nullptr;
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("bui_nav_comp_words.sts", strip));
    ASSERT_TRUE(g_VaskAsset->LoadImageCached("nav_alt_gear.sts", gear));
    const int px = strip->PixelSize();
    // One turn takes 321 columns, and the 102 columns of the window follow once more, 423 in all.
    ASSERT_EQ(strip->width, 321 + 102);
    ASSERT_EQ(strip->height, 33);
    int differing = 0;
    // Each pixel of the first window is compared with the one 321 columns on in the same row. In
    // row 1 the first pair are pixels 423 and 744 of the data.
    for (int y = 0; y < strip->height; ++y)
        for (int x = 0; x < 102; ++x)
            differing += std::memcmp(&strip->data[(y * strip->width + x) * px],
                                     &strip->data[(y * strip->width + x + 321) * px], px) != 0;
    EXPECT_EQ(differing, 0) << "compass seam";
    const int gx = gear->PixelSize();
    // The gear turns vertically, so here it is rows that repeat: 300 for the full wrap and 40 more
    // for the window.
    ASSERT_EQ(gear->height, 300 + 40);
    // Whole rows are compared at once, row 0 with row 300 up to row 39 with row 339.
    for (int y = 0; y < 40; ++y)
        differing += std::memcmp(&gear->data[y * gear->width * gx], &gear->data[(y + 300) * gear->width * gx],
                                 gear->width * gx) != 0;
    EXPECT_EQ(differing, 0) << "gear seam";
    // The strip is not blank: its window shows marks.
    int marked = 0;
    // Row 25 is compared with its own leftmost pixel, by the first byte of each. An evenly
    // coloured row would give no difference and fail the check.
    for (int x = 0; x < 102; ++x)
        marked += strip->data[(25 * strip->width + x) * px] != strip->data[(25 * strip->width + 0) * px];
    EXPECT_GT(marked, 0);
}

// The unit changes only above a thousand, not at it: 1000.0 is still shown in metres and 1000.5 is
// already 1.00 km. The size is judged without the sign, so -1500.0 becomes -1.50 km. Pm is the
// largest unit in the table, where 4.5e16 shows as 45.00.
TEST_F(GaugesTest, AltitudeUnitsGoByMagnitudeAndKeepTheSign)
{
    Make(false);
    // The row for -0.25 expects -0.20, so the number is not simply the metres printed with two
    // decimals. Keep such rows when the formatting is changed.
    const struct
    {
        double metres;
        const char *number, *unit;
    } cases[] = {
        {1000.0, "1000.00", "m"}, {1000.5, "1.00", "km"},  {1234.5, "1.23", "km"},  {-1500.0, "-1.50", "km"},
        {-999.0, "-999.00", "m"}, {-0.25, "-0.20", "m"},   {0.0, "0.00", "m"},      {2.5e6, "2.50", "Mm"},
        {-7.5e9, "-7.50", "Gm"},  {3.25e12, "3.25", "Tm"}, {4.5e16, "45.00", "Pm"},
    };
    // Also under a comma-decimal locale: the texts keep the point.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char *locale : {"C", "de_DE.UTF-8"})
    {
        // A null result means the locale is not installed. The test is then marked failed, but
        // goes on with the other locale so that its results are still seen.
        if (std::setlocale(LC_NUMERIC, locale) == nullptr)
        {
            ADD_FAILURE() << "locale " << locale << " missing (scripts/setup.sh generates it)";
            continue;
        }
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.metres));
            panel->SetAltitude(c.metres);
            EXPECT_EQ(Text(panel->GetAltitudeBox()), c.number);
            EXPECT_EQ(Text(panel->GetUnitBox()), c.unit);
            // The wheel keeps the altitude in plain metres whatever unit the boxes show.
            EXPECT_FLOAT_EQ(panel->GetAltitudeWheel().GetCurrentValue(), static_cast<float>(c.metres));
        }
        // Roll is printed apart from the altitude, so it is tried under each locale too.
        panel->SetRoll(-0.5);
        EXPECT_EQ(Text(panel->GetRollBox()), "-90.00" + kDegree);
    }
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    // The name was copied into a string, because later setlocale calls may overwrite the text the
    // first one pointed to.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// Roll and pitch run from -1 to 1, where 1 is 180 degrees of roll but 90 degrees of pitch. The
// horizon wants 0 to 1, so it gets (v + 1) / 2: a roll of -0.5 shows as -90 degrees and sets the
// dial to 0.25, a pitch of 0.5 shows as 45 degrees and sets it to 0.75.
TEST_F(GaugesTest, RollAndPitchShowDegreesAndSetTheHorizon)
{
    Make(false);
    panel->SetRoll(1e-7);
    EXPECT_EQ(Text(panel->GetRollBox()), "0.00" + kDegree);
    EXPECT_FLOAT_EQ(panel->GetHorizon().GetValue(), 0.5f);
    panel->SetRoll(-0.5);
    EXPECT_EQ(Text(panel->GetRollBox()), "-90.00" + kDegree);
    EXPECT_FLOAT_EQ(panel->GetHorizon().GetValue(), 0.25f);
    panel->SetRoll(1.0);
    EXPECT_EQ(Text(panel->GetRollBox()), "180.00" + kDegree);
    panel->SetPitch(0.5);
    EXPECT_EQ(Text(panel->GetPitchBox()), "45.00" + kDegree);
    EXPECT_FLOAT_EQ(panel->GetHorizon().GetPitchValue(), 0.75f);
    // A tiny negative pitch must read 0.00. Printed directly with two decimals it would come out
    // as -0.00.
    panel->SetPitch(-1e-7);
    EXPECT_EQ(Text(panel->GetPitchBox()), "0.00" + kDegree);
    EXPECT_FLOAT_EQ(panel->GetHorizon().GetPitchValue(), 0.5f);
}

// The heading is a fraction of a turn and may be given outside 0 to 1; the strip brings it back
// into one turn by itself. 1.25 must land on the offset of 0.25, and -0.25 on that of 0.75.
TEST_F(GaugesTest, TheHeadingKeepsItsSignAndTheStripWrapsIt)
{
    Make(false);
    VaskCompassControl &strip = panel->GetCompass();
    panel->SetCompass(0.25);
    const int quarter = strip.GetOffset();
    panel->SetCompass(0.75);
    const int threeQuarters = strip.GetOffset();
    // If the two headings shared an offset, the comparisons below would prove nothing.
    ASSERT_NE(quarter, threeQuarters);
    panel->SetCompass(1.25);
    EXPECT_EQ(strip.GetOffset(), quarter) << "a heading beyond a turn";
    // The strip holds a turn in tenths of its 321 pixels.
    EXPECT_NEAR(strip.GetValue(), 0.25f, 1.0 / 3210);
    panel->SetCompass(-0.25);
    // One step of difference is allowed, as wrapping a negative heading may round the other way.
    EXPECT_NEAR(strip.GetOffset(), threeQuarters, 1) << "a negative heading";
}

TEST_F(GaugesTest, AnIdleHintWhileShownRefreshesEveryInstrumentFromTheCamera)
{
    Make(false);
    // These values differ from the pose SetUp gave, so an instrument that was not refreshed keeps
    // a reading that fails below.
    camera->SetLongLat(-1.1, 0.6);
    camera->SetHeading(0.375);
    camera->SetPitchRoll(0.2, -0.25);
    const std::string before = Text(panel->GetLatitudeBox());
    Idle();
    EXPECT_EQ(Text(panel->GetLatitudeBox()), before) << "a hidden panel ignores the hint";

    panel->Show(true);
    // The panel has to tell hints apart by their type. This one derives from the same base as the
    // idle hint and carries nothing.
    struct OtherHint : VaskControlHint
    {
    } other;
    wxGetApp().GetControlGroup().Update(0, nullptr, &other);
    EXPECT_EQ(Text(panel->GetLatitudeBox()), before) << "other hints are ignored";

    Idle();
    double lon = 0, lat = 0;
    camera->GetLongLat(lon, lat);
    EXPECT_EQ(Text(panel->GetLatitudeBox()), MakeLat(lat));
    EXPECT_EQ(Text(panel->GetLongitudeBox()), MakeLong(lon));
    // The globe takes its position as fractions: a longitude of -1.1 becomes about -0.35 and a
    // latitude of 0.6 about 0.38.
    EXPECT_FLOAT_EQ(panel->GetGlobe()->GetLong(), static_cast<float>(lon / kPi));
    EXPECT_FLOAT_EQ(panel->GetGlobe()->GetLat(), static_cast<float>(lat / (kPi / 2)));
    EXPECT_EQ(Text(panel->GetRollBox()), CFormat("%.2f", camera->GetRoll() * 180.0) + kDegree);
    EXPECT_EQ(Text(panel->GetPitchBox()), CFormat("%.2f", camera->GetPitch() * 90.0) + kDegree);
    EXPECT_NEAR(panel->GetHorizon().GetValue(), (camera->GetRoll() + 1.0) * 0.5, 1e-6);
    // The strip holds the heading only to one part in 3210 of a turn, hence the wide tolerance.
    EXPECT_NEAR(panel->GetCompass().GetValue(), std::fmod(camera->GetHeading(), 1.0), 1.0 / 3210);
    const double altitude = CameraAltitude();
    EXPECT_FLOAT_EQ(panel->GetAltitudeWheel().GetCurrentValue(), static_cast<float>(altitude));
    // The same rule as in the altitude table: km strictly above 1000, judged without the sign.
    EXPECT_EQ(Text(panel->GetUnitBox()), std::fabs(altitude) > 1000.0 ? "km" : "m");
}

// The dial and the boxes have different sources. The dial moves the camera, the boxes are filled
// from the camera, and while a handle is held the idle pass leaves the dial alone but still
// refreshes the boxes.
TEST_F(GaugesTest, DraggingAHorizonHandleSetsPitchThenRollAndTheBoxesStillFollowTheCamera)
{
    Make(false);
    panel->Show(true);
    Idle();
    VaskAHorizonControl &horizon = panel->GetHorizon();
    int ax = 0, ay = 0;
    // The handle's place is asked for and not assumed, since it depends on the roll and pitch the
    // idle pass has just set.
    horizon.GetCurPosition(ax, ay);
    Mouse(horizon, wxEVT_LEFT_DOWN, ax, ay);
    ASSERT_TRUE(horizon.WeCurrentlyDragging());
    // Handle A straight up from the centre (76, 77): a quarter turn, roll 0.5.
    Mouse(horizon, wxEVT_MOTION, 76, 20);
    EXPECT_NEAR(horizon.GetValue(), 0.25f, 1e-3);
    // This undoes the dial's scale: 0.25 gives 2 * 0.25 - 1 = -0.5, which the box shows as -90
    // degrees.
    const double roll = 2.0 * horizon.GetValue() - 1.0;
    const double pitch = 2.0 * horizon.GetPitchValue() - 1.0;
    // Roll and pitch must be well apart, or passing them to the camera in the wrong order would
    // stay within the tolerances below.
    ASSERT_GT(std::fabs(roll - pitch), 0.2) << "the order must show";
    EXPECT_NEAR(camera->GetRoll(), roll, 1e-3);
    EXPECT_NEAR(camera->GetPitch(), pitch, 1e-3);
    EXPECT_EQ(Text(panel->GetRollBox()), CFormat("%.2f", roll * 180.0) + kDegree);

    // While the handle is held the dial keeps the user's roll; the boxes follow the camera.
    camera->SetPitchRoll(0.0, 0.1);
    Idle();
    // Taking the camera's new roll of about 0.1 would have put the dial near 0.55 under the user's
    // hand.
    EXPECT_NEAR(horizon.GetValue(), 0.25f, 1e-3);
    EXPECT_EQ(Text(panel->GetRollBox()), CFormat("%.2f", camera->GetRoll() * 180.0) + kDegree);
    Mouse(horizon, wxEVT_LEFT_UP, 76, 20);
    Idle();
    // Once the handle is let go, the next idle pass brings the dial back to the camera.
    EXPECT_NEAR(horizon.GetValue(), (camera->GetRoll() + 1.0) * 0.5, 1e-6);
}

TEST_F(GaugesTest, TheArrowButtonsStepTheStripAndTurnTheCamera)
{
    Make(false);
    // Strip and camera start at the same heading, so that they can be compared after each step.
    panel->SetCompass(0.5);
    camera->SetHeading(0.5);
    VaskCompassControl &strip = panel->GetCompass();
    for (bool back : {true, false})
    {
        SCOPED_TRACE(back ? "back" : "forward");
        VaskMomentBtn &button = back ? panel->GetCompassBackButton() : panel->GetCompassForwardButton();
        // The offset is read anew for each button, so the forward step is measured from where the
        // back step ended.
        const int offset = strip.GetOffset();
        // The pointer enters the button before it presses, as it would in real use.
        Mouse(button, wxEVT_ENTER_WINDOW, 5, 5);
        Mouse(button, wxEVT_LEFT_DOWN, 5, 5);
        Mouse(button, wxEVT_LEFT_UP, 5, 5);
        EXPECT_NE(strip.GetOffset(), offset);
        // Back moves the strip's content right (the offset down), forward left.
        EXPECT_EQ(strip.GetOffset(), offset + (back ? -10 : 10));
        // A turn is added before the remainder is taken so that a slightly negative heading
        // compares properly: -0.02 becomes 0.98.
        EXPECT_NEAR(std::fmod(camera->GetHeading() + 1.0, 1.0), std::fmod(strip.GetValue() + 1.0, 1.0), 1e-6);
    }
}

// This needs a frame with a view, because the wheel moves the camera through it. The following
// test shows what remains without one.
TEST_F(GaugesTest, TurningTheWheelPutsTheCameraThatManyMetresAboveTheGround)
{
    Make(true);
    VaskThumbWheelControl &wheel = panel->GetAltitudeWheel();
    Mouse(wheel, wxEVT_LEFT_DOWN, 14, 20);
    Mouse(wheel, wxEVT_MOTION, 14, 10);
    Mouse(wheel, wxEVT_MOTION, 14, 2);
    Mouse(wheel, wxEVT_LEFT_UP, 14, 2);
    const float shown = wheel.GetCurrentValue();
    // 1000 is the wheel's value when the panel is made. Had it not turned, the checks below would
    // say nothing about turning.
    ASSERT_NE(shown, 1000.0f) << "the wheel turned";
    EXPECT_NEAR(CameraAltitude(), shown, 1e-3 * std::max(1.0f, std::fabs(shown)));
    // The expected text follows the altitude rule for metres and kilometres only, which is as far
    // as this short drag is expected to go.
    EXPECT_EQ(Text(panel->GetAltitudeBox()), CFormat("%.2f", static_cast<float>(shown > 1000 ? shown / 1000 : shown)));
}

TEST_F(GaugesTest, WithoutAViewTheWheelChangesOnlyTheShownAltitude)
{
    Make(false);
    const Vec3d before = camera->GetPosition();
    VaskThumbWheelControl &wheel = panel->GetAltitudeWheel();
    Mouse(wheel, wxEVT_LEFT_DOWN, 14, 20);
    Mouse(wheel, wxEVT_MOTION, 14, 5);
    Mouse(wheel, wxEVT_LEFT_UP, 14, 5);
    const float shown = wheel.GetCurrentValue();
    ASSERT_NE(shown, 1000.0f);
    const Vec3d after = camera->GetPosition();
    // Exact equality shows that the camera was not touched, rather than put back close to where it
    // was.
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    EXPECT_EQ(before.z, after.z);
    EXPECT_EQ(Text(panel->GetAltitudeBox()), CFormat("%.2f", static_cast<float>(shown > 1000 ? shown / 1000 : shown)));
}

TEST_F(GaugesTest, TheGlobesMarkerShowsItsPositionWhileDraggedAndMovesTheCameraAtTheRelease)
{
    Make(false);
    camera->SetLongLat(0.5 * kPi, 0.0);
    panel->Show(true);
    Idle();
    VaskGPS *globe = panel->GetGlobe();
    float sx = 0, sy = 0, front = 0;
    globe->GetScreenVals(sx, sy, front);
    // A marker on the far side could not be picked up by the press below.
    ASSERT_EQ(front, 1.0f);
    const Vec3d start = camera->GetPosition();

    // Picked up and let go where it was: the camera stays exactly.
    Mouse(*globe, wxEVT_LEFT_DOWN, static_cast<int>(sx), static_cast<int>(sy));
    ASSERT_TRUE(globe->CurrentlyDragging());
    Mouse(*globe, wxEVT_LEFT_UP, static_cast<int>(sx), static_cast<int>(sy));
    const Vec3d same = camera->GetPosition();
    EXPECT_EQ(same.x, start.x);
    EXPECT_EQ(same.y, start.y);
    EXPECT_EQ(same.z, start.z);

    // Dragged: the boxes show the marker, idle passes leave it, the release moves the camera.
    Mouse(*globe, wxEVT_LEFT_DOWN, static_cast<int>(sx), static_cast<int>(sy));
    Mouse(*globe, wxEVT_MOTION, static_cast<int>(sx) + 20, static_cast<int>(sy) - 25);
    // The position is read while the marker is held; it is what the boxes must show now and where
    // the camera must go later.
    const float lon = globe->GetLong(), lat = globe->GetLat();
    EXPECT_EQ(Text(panel->GetLatitudeBox()), MakeLat(lat * (kPi / 2)));
    EXPECT_EQ(Text(panel->GetLongitudeBox()), MakeLong(lon * kPi));
    Idle();
    // An idle pass would otherwise pull the marker back to the camera in the middle of the drag.
    EXPECT_EQ(globe->GetLong(), lon);
    EXPECT_EQ(Text(panel->GetLatitudeBox()), MakeLat(lat * (kPi / 2)));
    const Vec3d held = camera->GetPosition();
    EXPECT_EQ(held.x, start.x) << "the camera moves only at the release";
    Mouse(*globe, wxEVT_LEFT_UP, static_cast<int>(sx) + 20, static_cast<int>(sy) - 25);
    double clon = 0, clat = 0;
    camera->GetLongLat(clon, clat);
    EXPECT_NEAR(clat, lat * (kPi / 2), 1e-6);
    // Differences of whole turns are removed, as the camera may report the same longitude a turn
    // away from the globe's.
    EXPECT_NEAR(std::remainder(clon - lon * kPi, 2 * kPi), 0.0, 1e-6);
}

// Drags that end on or beyond the globe's rim are the risky ones, since turning a screen point
// into a longitude and latitude has its limits there. A position that is not a number would spread
// into everything later computed from the camera.
TEST_F(GaugesTest, NoMarkerDragMovesTheCameraToAPositionThatIsNotANumber)
{
    Make(false);
    panel->Show(true);
    VaskGPS *globe = panel->GetGlobe();
    // The first four points lie exactly 60 pixels, the globe's radius, from (75, 75), one on each
    // side. (134, 75) is one pixel inside, and the last three lie outside, (75, 200) by 65 pixels.
    const struct
    {
        int x, y;
    } targets[] = {{75, 15}, {75, 135}, {135, 75}, {15, 75}, {134, 75}, {140, 10}, {0, 75}, {75, 200}};
    for (const auto &t : targets)
    {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        // The camera is put back before each target, so the marker can be picked up again and one
        // bad target does not spoil the next.
        camera->SetLongLat(0.5 * kPi, 0.0);
        Idle();
        float sx = 0, sy = 0, front = 0;
        globe->GetScreenVals(sx, sy, front);
        Mouse(*globe, wxEVT_LEFT_DOWN, static_cast<int>(sx), static_cast<int>(sy));
        ASSERT_TRUE(globe->CurrentlyDragging());
        Mouse(*globe, wxEVT_MOTION, t.x, t.y);
        Mouse(*globe, wxEVT_LEFT_UP, t.x, t.y);
        const Vec3d p = camera->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        double clon = 0, clat = 0;
        camera->GetLongLat(clon, clat);
        // The position and the angles are both checked, as angles can fail to be numbers even when
        // the position is finite.
        EXPECT_TRUE(std::isfinite(clon) && std::isfinite(clat));
    }
}

TEST_F(GaugesTest, DestroyLeavesTheApplicationsGroup)
{
    Make(false);
    // The pointer is converted while the panel still exists. Afterwards it serves only as a value
    // to look up and must not be followed.
    MessageReceiver *receiver = panel;
    panel->Destroy();
    // TearDown would otherwise destroy the panel a second time.
    panel = nullptr;
    EXPECT_FALSE(wxGetApp().GetControlGroup().CurrentlyRegistered(receiver));
    Idle(); // reaches no freed panel
}

} // namespace
