// The navigation panel in its place in the main window the real start-up
// made, over the default planet: shown by the container, refreshed by idle
// hints through the application's group, closed by its button; the wheel
// and the globe move the camera through the view. Each test restores the
// camera's pose and the container's panel.
#include "MainFrameTestSupport.h"

#include <cmath>
#include <string>

#include "BUIInterfaceFrame.h"
#include "Camera.h"
#include "GaugesTestSupport.h"
#include "IdleHint.h"
#include "MenuPanel.h"
#include "VaskDefaultPanel.h"
#include "VaskGLCanvas.h"
#include "VaskGPS.h"
#include "VaskGaugesPanelWidget.h"
#include "VaskNumbers.h"
#include "VaskStrings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Text(VaskEdit &box)
{
    std::string text;
    box.GetText(text);
    return text;
}

// The panel tested is the container's own, in the window shared by these tests; nothing is made or
// deleted here. Whatever a test changes must therefore be put back in TearDown, or the next test's
// starting expectations, such as the hidden panel, no longer hold.
class NavPanelInMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(MainFrame(), nullptr);
        container = MainFrame()->GetInterfaceFrame()->GetEditPanel();
        ASSERT_NE(container, nullptr);
        panel = container->GetGaugesPanel();
        ASSERT_NE(panel, nullptr);
        camera = globalCore->camera;
        ASSERT_NE(camera, nullptr);
        // The pose is kept by value, as position, direction and up vector, because the camera
        // object itself is moved by the tests.
        position = camera->GetPosition();
        direction = camera->GetDirection();
        up = camera->GetUpVector();
    }
    void TearDown() override
    {
        // Showing the default panel also hides the navigation panel, which the first test expects
        // to find hidden.
        container->ShowDefPanel(true);
        camera->SetPosition(position);
        camera->SetOrientation(direction, up);
        // This comes after the pose is back, so the altitude handed to the view is that of the
        // restored camera and not the one a test left.
        if (VaskGLCanvas *view = wxGetApp().GetGLCanvas())
            view->SetHeight(globalCore, CameraAltitude(), false);
    }

    MenuPanel *container = nullptr;
    VaskGaugesPanelWidget *panel = nullptr;
    Camera *camera = nullptr;
    Vec3d position, direction, up;
};

TEST_F(NavPanelInMainWindow, LiesHiddenInPlace206AndFollowsTheCameraOnlyWhileShown)
{
    EXPECT_EQ(panel->GetId(), 206);
    EXPECT_EQ(container->GetPanelWindow(206), panel);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->GetSize(), wxSize(689, 260));
    // The panel is flush with the container's right edge: its left side is the container's width
    // less its own 689 pixels.
    EXPECT_EQ(panel->GetPosition(), wxPoint(container->GetWidth() - 689, 0));
    // The group is asked for the panel by its MessageReceiver base, the pointer type it registers.
    EXPECT_TRUE(wxGetApp().GetControlGroup().CurrentlyRegistered(static_cast<MessageReceiver *>(panel)));

    camera->SetLongLat(0.7, -0.4);
    // The text is taken after the camera has moved but before the idle pass, so a hidden panel
    // that refreshed would show a different latitude.
    const std::string hidden = Text(panel->GetLatitudeBox());
    Idle();
    EXPECT_EQ(Text(panel->GetLatitudeBox()), hidden);

    container->ShowNavPanel(true);
    ASSERT_TRUE(panel->IsVisible());
    Idle();
    // The expected texts are made from what the camera reports, not from 0.7 and -0.4, so rounding
    // in the camera's own conversion cannot fail the test.
    double lon = 0, lat = 0;
    camera->GetLongLat(lon, lat);
    EXPECT_EQ(Text(panel->GetLatitudeBox()), MakeLat(lat));
    EXPECT_EQ(Text(panel->GetLongitudeBox()), MakeLong(lon));
    EXPECT_FLOAT_EQ(panel->GetAltitudeWheel().GetCurrentValue(), static_cast<float>(CameraAltitude()));
}

// The read-only readings take no keys when clicked, so they go on following
// the camera.
TEST_F(NavPanelInMainWindow, ClickedReadingsGoOnFollowingTheCamera)
{
    container->ShowNavPanel(true);
    ASSERT_TRUE(panel->IsVisible());
    MainFrame()->Raise();
    for (VaskEdit *box : {&panel->GetAltitudeBox(), &panel->GetUnitBox(), &panel->GetLatitudeBox(),
                          &panel->GetLongitudeBox(), &panel->GetPitchBox(), &panel->GetRollBox()})
    {
        ASSERT_FALSE(box->IsEditable());
        Click(box, wxPoint(5, 5));
        Settle();
        EXPECT_NE(wxWindow::FindFocus(), box);
        // The toolkit's focus and the box's own idea of it are checked separately, as the two can
        // disagree.
        EXPECT_FALSE(box->IThinkIHaveFocus());
    }
    // The camera moves only after all six boxes were clicked, so one that held on to its text
    // would show up below.
    camera->SetLongLat(0.3, 0.2);
    Idle();
    double lon = 0, lat = 0;
    camera->GetLongLat(lon, lat);
    EXPECT_EQ(Text(panel->GetLatitudeBox()), MakeLat(lat));
    EXPECT_EQ(Text(panel->GetLongitudeBox()), MakeLong(lon));
}

TEST_F(NavPanelInMainWindow, TheCloseButtonShowsTheDefaultPanel)
{
    container->ShowNavPanel(true);
    ASSERT_EQ(container->GetCurrentPanel(), panel);
    Click(&panel->GetCloseButton(), wxPoint(5, 5));
    EXPECT_EQ(container->GetCurrentPanel(), container->GetDefaultPanel());
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(NavPanelInMainWindow, TurningTheWheelPutsTheCameraThatManyMetresAboveTheDefaultPlanet)
{
    container->ShowNavPanel(true);
    Idle();
    VaskThumbWheelControl &wheel = panel->GetAltitudeWheel();
    const float before = wheel.GetCurrentValue();
    SendMouse(&wheel, wxEVT_LEFT_DOWN, wxPoint(14, 25), true);
    SendMouse(&wheel, wxEVT_MOTION, wxPoint(14, 12), true);
    SendMouse(&wheel, wxEVT_MOTION, wxPoint(14, 3), true);
    SendMouse(&wheel, wxEVT_LEFT_UP, wxPoint(14, 3));
    // The value is read after the release and before the next idle pass, so it is the wheel's own
    // and not one refreshed from the camera.
    const float shown = wheel.GetCurrentValue();
    ASSERT_NE(shown, before) << "the wheel turned";
    // The tolerance is a thousandth of the altitude but at least a thousandth of a metre: 2.5 for
    // 2500, and 0.001 for 0.4.
    EXPECT_NEAR(CameraAltitude(), shown, 1e-3 * std::max(1.0f, std::fabs(shown)));
    // The idle pass sets the wheel from the camera again. It must come out where the user left it,
    // or the wheel would jump after each turn.
    Idle();
    EXPECT_NEAR(wheel.GetCurrentValue(), shown, 1e-3 * std::max(1.0f, std::fabs(shown)));
}

TEST_F(NavPanelInMainWindow, TheGlobesMarkerMovesTheCameraOnlyWhenLetGoElsewhere)
{
    camera->SetLongLat(0.5 * kPi, 0.1);
    container->ShowNavPanel(true);
    Idle();
    VaskGPS *globe = panel->GetGlobe();
    float sx = 0, sy = 0, front = 0;
    globe->GetScreenVals(sx, sy, front);
    // The marker has to be on the near side of the globe for the press below to pick it up.
    ASSERT_EQ(front, 1.0f);
    const wxPoint at(static_cast<int>(sx), static_cast<int>(sy));
    const Vec3d start = camera->GetPosition();
    SendMouse(globe, wxEVT_LEFT_DOWN, at, true);
    ASSERT_TRUE(globe->CurrentlyDragging());
    EXPECT_GT(wxGetApp().GetIdlePauseCount(), 0) << "idle processing stops for the drag";
    SendMouse(globe, wxEVT_LEFT_UP, at);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    const Vec3d same = camera->GetPosition();
    // The comparison is exact on purpose: setting the camera again from the marker's float
    // position would change the last digits.
    EXPECT_EQ(same.x, start.x);
    EXPECT_EQ(same.y, start.y);
    EXPECT_EQ(same.z, start.z);

    SendMouse(globe, wxEVT_LEFT_DOWN, at, true);
    SendMouse(globe, wxEVT_MOTION, wxPoint(at.x - 15, at.y - 20), true);
    const float lon = globe->GetLong(), lat = globe->GetLat();
    // While the marker is held the box shows the marker's latitude, not the camera's, which has
    // not moved yet.
    EXPECT_EQ(Text(panel->GetLatitudeBox()), MakeLat(lat * (kPi / 2)));
    SendMouse(globe, wxEVT_LEFT_UP, wxPoint(at.x - 15, at.y - 20));
    double clon = 0, clat = 0;
    camera->GetLongLat(clon, clat);
    EXPECT_NEAR(clat, lat * (kPi / 2), 1e-6);
    // The remainder takes whole turns out of the difference, so -3.0 and 3.2832 radians count as
    // the same longitude.
    EXPECT_NEAR(std::remainder(clon - lon * kPi, 2 * kPi), 0.0, 1e-6);
}

} // namespace
