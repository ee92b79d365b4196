/*
 * Drives a real view window with wx events and drawn frames, then checks the camera, the
 * navigation velocities and the pixels. The tests hang their own atmosphere, satellites, previews
 * and lights on globalCore, and DrawFrame makes the view draw them. The test objects add a record
 * of the OpenGL state to the shared log as they are drawn, so a test that draws again clears the
 * log first. Mouse and key tests send events to the view and read the result from its navigation
 * driver, or from reposted for keys handed on.
 */
#include "ShellTestSupport.h"
#include "ViewTestSupport.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <set>

#include "Bitmap.h"
#include "VaskEdit.h"

namespace {

using ViewBasics = SceneViewTest;

TEST_F(ViewBasics, ANewViewIsNotFrozenRecordsUntilItsFirstPaintAndSetsTheCameraUp)
{
    // The frame is never shown, so its canvas gets no paint and stays in the state the constructor
    // left. The canvas is a child of the frame and goes with it; wx puts off deleting a destroyed
    // frame, which is why the events are pumped after Destroy.
    wxFrame *hidden = new wxFrame(nullptr, wxID_ANY, "hidden", wxPoint(0, 0), wxSize(300, 200), wxNO_BORDER);
    auto *fresh = new VaskGLCanvas(hidden, wxID_ANY, wxPoint(0, 0), wxSize(300, 150), 0, "BUIGLCanvas");
    EXPECT_FALSE(fresh->IsFrozen());
    EXPECT_TRUE(fresh->IsRecording()) << "until the first paint";
    EXPECT_NE(fresh->GetNavigationThing(), nullptr);
    // The size is that of the canvas, 300 by 150, and not that of the frame around it, which gives
    // the aspect of 2.0. A new view writes it into the camera of globalCore at once, before any
    // paint.
    EXPECT_EQ(globalCore->camera->imageWidth, 300);
    EXPECT_EQ(globalCore->camera->imageHeight, 150);
    EXPECT_DOUBLE_EQ(globalCore->camera->GetAspect(), 2.0);
    fresh->SetFrozen(true);
    EXPECT_TRUE(fresh->IsFrozen());
    hidden->Destroy();
    Pump(2);

    // The shown view has had its first paint, which ends the record mark.
    EXPECT_FALSE(view->IsRecording());
    EXPECT_FALSE(view->IsFrozen());
    EXPECT_EQ(view->GetRecordImage().GetWidth(), 64);
    EXPECT_GT(view->GetRecordImage().GetImage(), 0u);
}

TEST_F(ViewBasics, PauseFreezesTheViewAndTheNavigationClock)
{
    // A pause has to stop both. If the navigation clock ran on while the picture stood still, the
    // paused time would count as one long step when the view resumes.
    view->SetPaused(true);
    EXPECT_TRUE(view->IsFrozen());
    EXPECT_TRUE(view->GetNavigationThing()->IsPaused());
    view->SetPaused(false);
    EXPECT_FALSE(view->IsFrozen());
    EXPECT_FALSE(view->GetNavigationThing()->IsPaused());
}

TEST_F(ViewBasics, ResizingGivesTheCameraTheNewShape)
{
    ResizeView(wxSize(600, 300));
    EXPECT_EQ(globalCore->camera->imageWidth, 600);
    EXPECT_EQ(globalCore->camera->imageHeight, 300);
    EXPECT_DOUBLE_EQ(globalCore->camera->GetAspect(), 2.0);
    GLint viewport[4] = {0, 0, 0, 0};
    // glGetIntegerv answers for the current context, so the view's own has to be made current
    // before its viewport is read.
    ASSERT_TRUE(view->MakeCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 600);
    EXPECT_EQ(viewport[3], 300);
}

// ---- the sky

class ViewSky : public SceneViewTest
{};

TEST_F(ViewSky, WithoutAnAtmosphereTheSkyIsBlackAndThereIsNoFog)
{
    TestPreview preview(log, "p");
    globalCore->previewObjects.Append(&preview);
    DrawFrame();
    // The four corners and the middle of a view of 1024 by 466 pixels, with y counted from the
    // top.
    for (auto xy : {std::pair<int, int>{0, 0}, {1023, 0}, {0, 465}, {1023, 465}, {512, 233}})
        EXPECT_EQ(Pixel(xy.first, xy.second), (std::array<int, 3>{0, 0, 0})) << xy.first << "," << xy.second;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].fog);
}

TEST_F(ViewSky, AnAtmosphereWithoutBackgroundLeavesTheSkyBlackButSetsFogUp)
{
    TestAtmosphere sky;
    sky.answer = 0;
    globalCore->atmosphere = &sky;
    TestPreview preview(log, "p");
    globalCore->previewObjects.Append(&preview);
    DrawFrame();
    EXPECT_EQ(sky.skies, 1);
    // All 256 sky colours are asked for even though the atmosphere then answers that it has no
    // background. Fog does not depend on that answer: it is set up once and is on while the
    // preview draws.
    EXPECT_EQ(sky.asked, 256);
    EXPECT_EQ(sky.setups, 1);
    EXPECT_EQ(Pixel(10, 10), (std::array<int, 3>{0, 0, 0}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].fog);
}

TEST_F(ViewSky, TheAtmospheresColoursAreTheSkyAtTheCornersSaturatedToBytes)
{
    // Entry 0 is the bottom-left corner, 15 the bottom-right, 240 the top-left, 255 the top-right.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TestAtmosphere sky;
    // The colours form a grid of 16 by 16, filled row by row from the bottom, so 240 = 15 x 16
    // starts the top row. The grey of the other entries differs from each corner's colour, so an
    // entry put in the wrong place shows.
    sky.colour = [nan](int n) {
        switch (n)
        {
        case 0:
            return Color(1.0, 0.5, 0.0);
        case 15:
            return Color(1.7, -0.3, 0.25); // above 1 and below 0 saturate
        case 240:
            return Color(nan, 2.0, -5.0); // NaN counts as 0
        case 255:
            return Color(0.2, 0.4, 0.6);
        default:
            return Color(0.5, 0.5, 0.5);
        }
    };
    globalCore->atmosphere = &sky;
    DrawFrame();
    const Camera *camera = globalCore->camera;
    // The rays of the corners: image point (0, 0) first, (1, 1) last.
    const Vec3d first = camera->GetRay(0, 0).dir, last = camera->GetRay(1, 1).dir;
    EXPECT_NEAR((sky.firstDirection - first).Length(), 0.0, 1e-12);
    EXPECT_NEAR((sky.lastDirection - last).Length(), 0.0, 1e-12);

    struct Corner
    {
        int x, y;
        std::array<int, 3> rgb;
    };
    // Channels are limited to 0..1, multiplied by 255 and cut off, not rounded: 0.25 gives 63.75
    // and so 63, while 1.7 gives 255 and -0.3 gives 0.
    const Corner corners[] = {
        {0, 465, {255, 127, 0}}, // bottom-left; 0.5 gives 127
        {1023, 465, {255, 0, 63}},
        {0, 0, {0, 255, 0}},
        {1023, 0, {51, 102, 153}},
    };
    for (const Corner &c : corners)
        EXPECT_EQ(Pixel(c.x, c.y), c.rgb) << c.x << "," << c.y;
}

// ---- the scene

class ViewScene : public SceneViewTest
{};

TEST_F(ViewScene, SatellitesAreDrawnFirstWithTheFarPlaneAtInfinityThenPreviewsWithTheCamerasClips)
{
    TestSatellite moon(log, "moon");
    TestPreview planet(log, "planet"), helper(log, "helper");
    globalCore->satellites.Append(&moon);
    globalCore->previewObjects.Append(&planet);
    globalCore->previewObjects.Append(&helper);
    Camera *camera = globalCore->camera;

    // The first two values are put into the camera before the frame, the last two are what the
    // projection matrix must show. The near distance is at least 1 and the far one at least 10000;
    // the second case lies above both limits and passes unchanged.
    struct Clips
    {
        double nearIn, farIn, nearOut, farOut;
    };
    const Clips cases[] = {
        {0.1, 5000.0, 1.0, 10000.0}, // raised to 1 and 10000
        {50.0, 1e5, 50.0, 1e5},
    };
    view->SetFrozen(true); // no navigation step rewrites the clips
    for (const Clips &c : cases)
    {
        log.clear();
        camera->nearClip = c.nearIn;
        camera->farClip = c.farIn;
        // Set again for each case, so that the 0 checked at the end comes from this frame and not
        // from the one before.
        camera->redraw = 1;
        DrawFrame();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].what, "moon.Texture");
        EXPECT_EQ(log[1].what, "planet.Texture");
        EXPECT_EQ(log[2].what, "helper.Texture");
        // Satellites are drawn before everything else and without the depth test, so whatever
        // follows covers them however near or far they are.
        EXPECT_FALSE(log[0].depthTest);
        EXPECT_TRUE(log[1].depthTest);
        // The satellites' far plane is so far that the matrix cannot tell it from infinity.
        EXPECT_NEAR(log[0].projection[10], -1.0, 1e-6);
        // Element 10 of a perspective matrix is -(far + near) / (far - near). With the first
        // case's own clips of 1 and 10000 it would be -1.0002, outside the tolerance of 1e-6, so
        // the check above does tell the satellites' far plane from the camera's. Only the near
        // distance can still be worked out from such a matrix.
        EXPECT_NEAR(FrustumNear(log[0].projection), c.nearOut, c.nearOut * 1e-5);
        for (int i : {1, 2})
        {
            EXPECT_NEAR(FrustumNear(log[i].projection), c.nearOut, c.nearOut * 1e-4) << c.nearIn;
            EXPECT_NEAR(FrustumFar(log[i].projection), c.farOut, c.farOut * 1e-3) << c.farIn;
            // The element is 2 x near divided by the width of the near plane. A result of 2 /
            // viewWidth means that viewWidth is the width seen at a distance of 1, so raising the
            // near distance leaves the field of view as it was.
            EXPECT_NEAR(log[i].projection[0], 2.0 / camera->viewWidth, 1e-5);
            EXPECT_NEAR(log[i].projection[5], 2.0 / camera->viewHeight, 1e-5);
        }
        EXPECT_EQ(camera->redraw, 0);
    }
    EXPECT_EQ(helper.highlightSeen, 0) << "highlight cleared before each draw";
}

TEST_F(ViewScene, TheWireframeFlagChoosesWireDraw)
{
    TestSatellite moon(log, "moon");
    TestPreview planet(log, "planet");
    globalCore->satellites.Append(&moon);
    globalCore->previewObjects.Append(&planet);
    // The flag is read for every frame and not stored in the objects: the same two objects go back
    // to textured drawing once it is cleared.
    app.m_wireframe = 1;
    DrawFrame();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].what, "moon.Wire");
    EXPECT_EQ(log[1].what, "planet.Wire");
    app.m_wireframe = 0;
    log.clear();
    DrawFrame();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].what, "planet.Texture");
}

TEST_F(ViewScene, InvisibleObjectsAreUpdatedButNotDrawn)
{
    TestPreview shown(log, "shown"), hidden(log, "hidden");
    hidden.SetVisible(0);
    // The hidden object comes first in the list, so the one after it also shows that the drawing
    // goes on past an invisible entry.
    globalCore->previewObjects.Append(&hidden);
    globalCore->previewObjects.Append(&shown);
    const int before = hidden.updates;
    DrawFrame();
    EXPECT_EQ(hidden.updates, before + 1);
    EXPECT_EQ(hidden.draws, 0);
    EXPECT_EQ(shown.draws, 1);
}

TEST_F(ViewScene, AFrozenFrameDrawsWithoutUpdatesOrCameraMotion)
{
    TestSatellite moon(log, "moon");
    TestPreview planet(log, "planet");
    globalCore->satellites.Append(&moon);
    globalCore->previewObjects.Append(&planet);
    view->SetNavMode(NM_FLY1);
    VaskCameraNavigation *nav = view->GetNavigationThing();
    Camera *camera = globalCore->camera;

    // Unfrozen, a forward velocity carries the camera along between frames.
    view->Redraw();
    // The Redraw above has already taken a navigation step, so the clock is running when the
    // velocity is set, and the next frame's step covers the time slept.
    nav->SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 500.0);
    const Vec3d start = camera->GetPosition();
    const int moonUpdates = moon.updates, planetUpdates = planet.updates;
    // Navigation runs on real time here. Without the wait the next step could be too short to move
    // the camera measurably.
    wxMilliSleep(60);
    view->Redraw();
    EXPECT_GT((camera->GetPosition() - start).Length(), 0.0);
    EXPECT_EQ(moon.updates, moonUpdates + 1);
    EXPECT_EQ(planet.updates, planetUpdates + 1);

    view->SetPaused(true);
    const Vec3d frozenAt = camera->GetPosition();
    const int draws = planet.draws;
    wxMilliSleep(60);
    // Both ways to a frame are tried while paused, a direct Redraw and a paint event brought on by
    // Refresh and Update. How many paints arrive is up to the window system, so the draws below
    // are only checked for a minimum.
    view->Redraw();
    view->Refresh(false);
    view->Update();
    Pump(2);
    EXPECT_EQ(camera->GetPosition(), frozenAt);
    EXPECT_EQ(moon.updates, moonUpdates + 1);
    EXPECT_EQ(planet.updates, planetUpdates + 1);
    EXPECT_GE(planet.draws, draws + 1);
    view->SetPaused(false);
    // The pause keeps the velocity, so after it the camera would fly on; HaltCamera is what brings
    // it back to 0.
    view->HaltCamera();
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0);
}

TEST_F(ViewScene, OnlyTheListsLightsLightTheViewAndTooManyLeaveNoError)
{
    TestPreview planet(log, "planet");
    globalCore->previewObjects.Append(&planet);
    TestLight red(Color(1, 0, 0)), green(Color(0, 1, 0));
    globalCore->lights.Append(&red);
    globalCore->lights.Append(&green);
    DrawFrame();
    ASSERT_EQ(log.size(), 1u);
    // OpenGL guarantees at least eight lights, so the log must hold at least that many states.
    ASSERT_GE(log[0].lightsOn.size(), 8u);
    EXPECT_TRUE(log[0].lightsOn[0]);
    EXPECT_TRUE(log[0].lightsOn[1]);
    EXPECT_FALSE(log[0].lightsOn[2]);
    EXPECT_EQ(log[0].diffuse[0], (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(log[0].diffuse[1], (std::array<float, 4>{0, 1, 0, 1}));

    // A light taken from the planet goes dark in the next frame.
    globalCore->lights.Remove(&red);
    log.clear();
    DrawFrame();
    EXPECT_TRUE(log[0].lightsOn[0]);
    EXPECT_EQ(log[0].diffuse[0], (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_FALSE(log[0].lightsOn[1]);

    // More lights than OpenGL has: the first ones are used, no error is left.
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    std::vector<std::unique_ptr<TestLight>> many;
    // Together with the green light still in the list this makes four more than OpenGL can take.
    // Naming a light beyond the limit would raise an OpenGL error, which is what the check after
    // the frame looks for.
    for (int i = 0; i < maxLights + 3; ++i)
    {
        many.push_back(std::make_unique<TestLight>(Color(0, 0, 1)));
        globalCore->lights.Append(many.back().get());
    }
    // glGetError hands back one recorded error at a time, so it is called until none is left;
    // otherwise an older error would be blamed on the frame below.
    while (glGetError() != GL_NO_ERROR)
    {}
    log.clear();
    DrawFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (bool on : log[0].lightsOn)
        EXPECT_TRUE(on);
    // The lights are destroyed with the vector at the end of the test, so they have to leave the
    // planet's list before that.
    for (auto &light : many)
        globalCore->lights.Remove(light.get());
}

TEST_F(ViewScene, TheRecordMarkIsDrawnWhileRecording)
{
    TestAtmosphere sky;
    globalCore->atmosphere = &sky;              // a sky of (51, 102, 153)
    const int x = 1024 - 120 + 12, y = 20 + 12; // the dot's centre
    DrawFrame();
    EXPECT_EQ(Pixel(x, y), (std::array<int, 3>{51, 102, 153}));
    view->Record(true);
    EXPECT_TRUE(view->IsRecording());
    DrawFrame();
    ColorA red;
    ASSERT_TRUE(g_VaskAsset->GetColour("recordred", red));
    // The expected colour comes from the same named entry the test looks up in the assets, so a
    // changed shade needs no new numbers here. It is cut to bytes as the sky colours are, and 2 of
    // 255 are allowed either way.
    const std::array<int, 3> mark{int(red.r * 255), int(red.g * 255), int(red.b * 255)};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Pixel(x, y)[k], mark[k], 2) << k;
    // Left of the mark the sky shows.
    EXPECT_EQ(Pixel(1024 - 124, y), (std::array<int, 3>{51, 102, 153}));
    view->Record(false);
}

// ---- thumbnails

class ViewSample : public SceneViewTest
{};

TEST_F(ViewSample, AThumbnailOfAWideViewIsLetterboxed)
{
    TestAtmosphere sky;
    // Red along the bottom row of the sky, blue along the top one.
    sky.colour = [](int n) { return n / 16 == 0 ? Color(1, 0, 0) : n / 16 == 15 ? Color(0, 0, 1) : Color(0, 1, 0); };
    globalCore->atmosphere = &sky;
    // A view of 1024 by 466 scaled to a width of 100 is about 45.5 high and takes 46 rows. That
    // leaves 54, or 27 above and 27 below, so the picture fills rows 27 to 72.
    Bitmap thumb(100, 100, 3, 0);
    for (int i = 0; i < 100 * 100 * 3; ++i)
        thumb.data[i] = 0xAB;
    // The answer is false here although the thumbnail gets filled, and it is false in the tests
    // below where the thumbnail is left alone. The result therefore does not tell the two apart;
    // only the bytes do.
    EXPECT_FALSE(view->Sample(thumb));
    for (int ty = 0; ty < 100; ++ty)
    {
        const bool band = ty >= 27 && ty <= 72;
        // Steps of 11 run from 0 to 99 and so include both edge columns.
        for (int tx = 0; tx < 100; tx += 11)
        {
            // The filler 0xAB in all three channels can't come from this sky: it blends red with
            // green or green with blue, so one channel of each drawn pixel is 0.
            const unsigned char *p = thumb.Pixel(tx, ty);
            if (!band)
                EXPECT_TRUE(p[0] == 0xAB && p[1] == 0xAB && p[2] == 0xAB) << tx << "," << ty;
            else
                EXPECT_FALSE(p[0] == 0xAB && p[1] == 0xAB && p[2] == 0xAB) << tx << "," << ty;
        }
    }
    // The band's first row is the top of the view, its last the bottom.
    EXPECT_EQ(thumb.Pixel(0, 27)[2], 255);
    EXPECT_EQ(thumb.Pixel(0, 27)[0], 0);
    EXPECT_EQ(thumb.Pixel(0, 72)[0], 255);
    EXPECT_EQ(thumb.Pixel(0, 72)[2], 0);
}

TEST_F(ViewSample, AnEmptyViewLeavesTheThumbnail)
{
    // A view without width or height has no shape to fit into the thumbnail. The size is read back
    // and asserted because the window system need not grant the one asked for.
    ResizeView(wxSize(0, 0));
    int w = -1, h = -1;
    view->GetClientSize(&w, &h);
    ASSERT_TRUE(w <= 0 || h <= 0) << w << " x " << h;
    Bitmap thumb(10, 10, 3, 0);
    for (int i = 0; i < 300; ++i)
        thumb.data[i] = 7;
    EXPECT_FALSE(view->Sample(thumb));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(thumb.data[i], 7) << i;
}

TEST_F(ViewSample, BeforeTheFirstPaintTheThumbnailIsLeft)
{
    wxFrame *hidden = new wxFrame(nullptr, wxID_ANY, "hidden", wxPoint(0, 0), wxSize(300, 200), wxNO_BORDER);
    auto *fresh = new VaskGLCanvas(hidden, wxID_ANY, wxPoint(0, 0), wxSize(300, 150), 0, "BUIGLCanvas");
    // The hidden frame keeps the first paint from coming, so this holds for the whole test.
    ASSERT_TRUE(fresh->IsFirstPaintPending());
    Bitmap thumb(10, 10, 3, 0);
    for (int i = 0; i < 300; ++i)
        thumb.data[i] = 9;
    EXPECT_FALSE(fresh->Sample(thumb));
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(thumb.data[i], 9) << i;
    fresh->Redraw(); // nothing before the first paint
    hidden->Destroy();
    Pump(2);
}

TEST_F(ViewSample, AThumbnailWithoutThreeChannelsStops)
{
    // The statement runs in a child process, and the pattern is matched against what that process
    // writes to its error output as it dies. A grey bitmap of 10 by 10 has 100 bytes where three
    // channels need 300, so Sample has to stop before it writes.
    EXPECT_DEATH(
        {
            Bitmap grey(10, 10, 1, 0);
            view->Sample(grey);
        },
        "tchannels == 3");
}

// ---- mouse navigation

class ViewMouse : public SceneViewTest
{};

TEST_F(ViewMouse, FlightLeftDragAddsTheRollOfItsPresentOffset)
{
    view->SetNavMode(NM_FLY);
    // One unit of drag after scaling, about 0.005. The first 5 pixels are the dead zone, so 11
    // pixels leave 6, and those make one unit.
    const double unit = std::exp(0.005) - 1.0;
    Send(wxEVT_LEFT_DOWN, 100, 100, true);
    EXPECT_TRUE(view->IsLeftHeld());
    EXPECT_TRUE(view->GetNavigationThing()->GetMouseControlDown());
    struct Step
    {
        int x;
        double roll;
    };
    const Step steps[] = {
        {104, 0.0},  // dead zone
        {111, unit}, // offset 6, 1 after scaling
        {103, 0.0},  // back: the increment taken out again
        {89, -unit},
    };
    for (const Step &s : steps)
    {
        // The roll follows the present offset and doesn't add up over the moves. Going from 111 to
        // 103 takes the first unit out again, so the last move, 11 pixels to the left, gives one
        // unit the other way and not a sum of all three.
        Send(wxEVT_MOTION, s.x, 100, true);
        EXPECT_NEAR(Velocity(FL_ROLL), s.roll, 1e-12) << s.x;
        EXPECT_NEAR(Velocity(FL_PITCH), 0.0, 1e-12) << s.x;
    }
    Send(wxEVT_LEFT_UP, 89, 100);
    EXPECT_FALSE(view->IsLeftHeld());
    EXPECT_FALSE(view->GetNavigationThing()->GetMouseControlDown());
    // A new press starts from zero: the velocity already added stays.
    Send(wxEVT_LEFT_DOWN, 300, 300, true);
    // The drag goes 11 pixels up, which is one unit of pitch against the sign. The x position is
    // unchanged, so the roll is still the one left over from the first drag.
    Send(wxEVT_MOTION, 300, 289, true);
    EXPECT_NEAR(Velocity(FL_ROLL), -unit, 1e-12);
    EXPECT_NEAR(Velocity(FL_PITCH), -unit, 1e-12);
    Send(wxEVT_LEFT_UP, 300, 289);
}

TEST_F(ViewMouse, RightDragUpwardsSpeedsUpWithTheHandlersFactor)
{
    struct Case
    {
        NAVIGATION_MODEL model;
        int dy;
        double speed;
    };
    // The speed is exp(0.1 x units) - 1, with the units being the pixels beyond the dead zone of
    // 5, scaled for the model and cut towards zero. Eight units therefore give exp(0.8) - 1, about
    // 1.23.
    const Case cases[] = {
        {NM_FLY2, -40, std::exp(0.8) - 1.0},   // -35 x 0.25 = -8.75, truncated to -8
        {NM_UFO3, -40, std::exp(1.7) - 1.0},   // -35 x 0.5 = -17.5 -> -17
        {NM_UFO1, 40, -(std::exp(0.5) - 1.0)}, // 35 / 6 = 5.8 -> 5; downwards slows
    };
    for (const Case &c : cases)
    {
        // Each case leaves a velocity behind, yet the next one expects only its own. The expected
        // speeds hold only if the velocity is back at 0 when the new drag begins.
        view->SetNavMode(c.model);
        Send(wxEVT_RIGHT_DOWN, 200, 200, false, true);
        EXPECT_TRUE(view->IsRightHeld());
        Send(wxEVT_MOTION, 200, 200 + c.dy, false, true);
        EXPECT_NEAR(Velocity(FL_VELOCITY), c.speed, 1e-9) << c.model;
        EXPECT_NEAR(Velocity(FL_YAW), 0.0, 1e-12);
        Send(wxEVT_MOTION, 230, 200 + c.dy, false, true); // 25 right: yaw against it
        EXPECT_LT(Velocity(FL_YAW), 0.0);
        Send(wxEVT_RIGHT_UP, 230, 200 + c.dy);
        EXPECT_FALSE(view->IsRightHeld());
    }
}

// v turned by angle about the unit axis k, right-handed.
Vec3d Turned(const Vec3d &v, const Vec3d &k, double angle)
{
    // Rodrigues' formula: the part of v along k stays and the rest turns about it. It needs k to
    // have length 1; for example x turned by a quarter about z gives y.
    return v * std::cos(angle) + k.Cross(v) * std::sin(angle) + k * (k.Dot(v) * (1.0 - std::cos(angle)));
}

TEST_F(ViewMouse, WalkDragTurnsAboutTheRightAxisAndTheLocalVertical)
{
    view->SetNavMode(NM_WALK);
    Camera *camera = globalCore->camera;
    const Vec3d d0 = camera->GetDirection(), r0 = camera->GetRightVector(), p0 = camera->GetPosition();
    Send(wxEVT_LEFT_DOWN, 300, 200, true);
    Send(wxEVT_MOTION, 300, 250, true); // 50 down: a turn of 2 x -0.01 about the right axis
    const Vec3d d1 = camera->GetDirection();
    const Vec3d e1 = Turned(d0, r0, -0.02);
    EXPECT_NEAR((d1 - e1).Length(), 0.0, 1e-9);
    EXPECT_LT(d1.Dot(p0.Normalized()), d0.Dot(p0.Normalized())) << "dragging down looks down";

    Send(wxEVT_MOTION, 340, 250, true); // 40 right: about the vertical through the centre
    // This starts from the measured d1, so an error left by the first turn is not carried over.
    // The axis points outwards from the planet and the angle is positive, so dragging right turns
    // the view to the left.
    const Vec3d e2 = Turned(d1, p0.Normalized(), 0.016);
    EXPECT_NEAR((camera->GetDirection() - e2).Length(), 0.0, 1e-9);
    Send(wxEVT_LEFT_UP, 340, 250);
    Send(wxEVT_MOTION, 400, 400); // no button held: nothing turns
    EXPECT_NEAR((camera->GetDirection() - e2).Length(), 0.0, 1e-12);
}

TEST_F(ViewMouse, ALostCaptureEndsBothDrags)
{
    view->SetNavMode(NM_FLY1);
    Send(wxEVT_LEFT_DOWN, 100, 100, true);
    Send(wxEVT_RIGHT_DOWN, 100, 100, true, true);
    EXPECT_TRUE(view->HasCapture());
    ASSERT_TRUE(view->IsLeftHeld() && view->IsRightHeld());
    // wx sends this event when something else takes the mouse away, and the button releases may
    // then never reach the view. The handler has to end both drags itself and clear the driver's
    // mouse control.
    wxMouseCaptureLostEvent lost(view->GetId());
    lost.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(view->IsLeftHeld());
    EXPECT_FALSE(view->IsRightHeld());
    EXPECT_FALSE(view->GetNavigationThing()->GetMouseControlDown());
    // The pointer is now 100 right of and 100 above the presses, far outside the dead zone, so a
    // drag still held would show as roll or forward velocity.
    Send(wxEVT_MOTION, 200, 0);
    EXPECT_EQ(Velocity(FL_ROLL), 0.0);
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0);
}

TEST_F(ViewMouse, EnteringAndLeavingTouchNoNavigation)
{
    view->SetNavMode(NM_FLY1);
    Send(wxEVT_LEFT_DOWN, 100, 100, true);
    // The pointer is 100 pixels from the press here, but leaving and entering don't count as a
    // move. They don't end the drag either: the left button still counts as held.
    Send(wxEVT_LEAVE_WINDOW, 200, 100, true);
    Send(wxEVT_ENTER_WINDOW, 200, 100, true);
    EXPECT_EQ(Velocity(FL_ROLL), 0.0);
    EXPECT_TRUE(view->IsLeftHeld());
    Send(wxEVT_LEFT_UP, 100, 100);
}

// A text box keeps the keys after Return; a left press on the view takes them
// back for navigation, a right press leaves them.
TEST_F(ViewMouse, ALeftPressTakesTheKeysBackFromATextBox)
{
    VaskEditInfo info;
    info.width = 200;
    info.height = 20;
    info.textColour = *wxBLACK;
    info.backColour = *wxWHITE;
    info.selectColour = *wxBLUE;
    auto *box = new VaskEdit(nullptr, info, 0, size_.GetHeight(), frame, wxID_ANY, true, VaskEdit::kText, nullptr, 0);
    frame->Raise();
    box->SetFocus();
    // Until wx has the focus where it was asked and the box has heard of it.
    auto focusIs = [&](wxWindow *w) {
        // Both sides have to agree: wx names the window as focused, and the box believes it has
        // the focus exactly when the box is the one waited for.
        auto there = [&] { return wxWindow::FindFocus() == w && box->IThinkIHaveFocus() == (w == box); };
        // A focus change reaches the program through the window system some time after it is asked
        // for. The wait is at most 400 rounds of 5 ms, about two seconds plus the event handling,
        // and it ends as soon as the focus is there.
        for (int i = 0; i < 400 && !there(); ++i)
        {
            Pump(1);
            wxMilliSleep(5);
        }
        return there();
    };
    ASSERT_TRUE(focusIs(box));
    auto press = [&](wxEventType type, bool left, bool right) {
        wxMouseEvent e = Mouse(type, 300, 200, left, right);
        view->GetEventHandler()->ProcessEvent(e);
    };
    for (const char *key : {"Coast from orbit", "\r"})
        for (const char *c = key; *c; ++c)
        {
            // The characters go straight to the box's handler, so typing doesn't depend on the
            // keyboard. The Return at the end must neither enter the text nor give up the focus.
            wxKeyEvent ch(wxEVT_CHAR);
            ch.m_keyCode = *c;
            ch.m_uniChar = *c;
            box->GetEventHandler()->ProcessEvent(ch);
        }
    ASSERT_TRUE(box->IThinkIHaveFocus());
    std::string text;
    box->GetText(text);
    EXPECT_EQ(text, "Coast from orbit");

    press(wxEVT_RIGHT_DOWN, false, true);
    press(wxEVT_RIGHT_UP, false, false);
    // Gives a focus change time to arrive. Without it the next check could pass even if the right
    // press had asked for the focus.
    Pump();
    EXPECT_EQ(wxWindow::FindFocus(), box);

    press(wxEVT_LEFT_DOWN, true, false);
    press(wxEVT_LEFT_UP, false, false);
    EXPECT_TRUE(focusIs(view));
}

// ---- keys

class ViewKeys : public SceneViewTest
{};

using KeyMember = void (VaskCameraNavigation::*)();

// The key navigations a driver holds, by axis.
std::set<int> HeldAxes(VaskCameraNavigation *nav)
{
    // The set names the axes and not the direction: forward and back both give FL_VELOCITY.
    std::set<int> axes;
    for (const auto &k : nav->KeyNavs())
        axes.insert(int(k.first));
    return axes;
}

TEST_F(ViewKeys, MovementKeysStartAndEndTheDriversKeyMotions)
{
    VaskCameraNavigation *nav = view->GetNavigationThing();
    struct Case
    {
        std::vector<int> codes;
        KeyMember down;
    };
    const Case cases[] = {
        {{'W', 'w', WXK_UP}, &VaskCameraNavigation::KeyDownForward},
        {{'S', 's', WXK_DOWN}, &VaskCameraNavigation::KeyDownBack},
        {{'A', 'a', WXK_LEFT}, &VaskCameraNavigation::KeyDownStepLeft},
        {{'D', 'd', WXK_RIGHT}, &VaskCameraNavigation::KeyDownStepRight},
        {{'Q', 'q'}, &VaskCameraNavigation::KeyDownRollLeft},
        {{'E', 'e'}, &VaskCameraNavigation::KeyDownRollRight},
        {{'M', 'm'}, &VaskCameraNavigation::KeyDownStepUp},
        {{'N', 'n'}, &VaskCameraNavigation::KeyDownStepDown},
    };
    for (const Case &c : cases)
    {
        nav->RemoveAllKeyNavs();
        (nav->*c.down)();
        // What a key should start is taken from the driver's own method, so this test needs no
        // second table of axes. The roll keys start something only in NM_WALK and NM_EDIT, so the
        // set is filled for them only while the view is in one of these models.
        const std::set<int> expected = HeldAxes(nav);
        ASSERT_FALSE(expected.empty());
        nav->RemoveAllKeyNavs();
        for (int code : c.codes)
        {
            Key(true, code);
            EXPECT_EQ(HeldAxes(nav), expected) << code;
            Key(false, code);
            EXPECT_TRUE(nav->KeyNavs().empty()) << code;
        }
    }
    EXPECT_TRUE(reposted.empty());
}

TEST_F(ViewKeys, PlusAndMinusScaleTheForwardVelocityAndTheirReleasesAreConsumed)
{
    VaskCameraNavigation *nav = view->GetNavigationThing();
    view->SetNavMode(NM_FLY1);
    nav->SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 3.0);
    struct Case
    {
        int code;
        bool shift;
        double factor;
    };
    const Case cases[] = {
        {'+', false, 2.0},
        {'=', true, 2.0},
        {WXK_NUMPAD_ADD, false, 2.0},
        {'-', false, 0.5},
        {WXK_NUMPAD_SUBTRACT, false, 0.5},
    };
    // Runs through 6, 12, 24, 12 and 6. The cases build on each other, so the velocity must also
    // survive each release unchanged.
    double expected = 3.0;
    for (const Case &c : cases)
    {
        Key(true, c.code, c.shift);
        expected *= c.factor;
        EXPECT_DOUBLE_EQ(Velocity(FL_VELOCITY), expected) << c.code;
        Key(false, c.code, c.shift);
    }
    EXPECT_TRUE(reposted.empty());
    // '=' without Shift is no plus: passed on, the velocity kept.
    Key(true, '=');
    EXPECT_DOUBLE_EQ(Velocity(FL_VELOCITY), expected);
    ASSERT_EQ(reposted.size(), 1u);
    EXPECT_EQ(reposted[0].second.m_keyCode, '=');
}

TEST_F(ViewKeys, KeysTheViewDoesNotUseGoToTheParentWithTheFlag)
{
    struct Case
    {
        int code;
        bool downPassed;
        bool upPassed;
    };
    // Three groups: keys the view ignores pass on both press and release, those it acts on once
    // keep the press and pass the release, and the movement key W keeps both, as its release ends
    // the motion.
    const Case cases[] = {
        {WXK_ESCAPE, false, true}, {'R', true, true},  {'r', true, true},   {' ', true, true},
        {'T', true, true},         {'L', false, true}, {'l', false, true},  {'G', false, true},
        {'g', false, true},        {'B', false, true}, {'W', false, false},
    };
    for (const Case &c : cases)
    {
        reposted.clear();
        Key(true, c.code);
        ASSERT_EQ(reposted.size(), c.downPassed ? 1u : 0u) << c.code;
        Key(false, c.code);
        ASSERT_EQ(reposted.size(), (c.downPassed ? 1u : 0u) + (c.upPassed ? 1u : 0u)) << c.code;
        for (size_t i = 0; i < reposted.size(); ++i)
        {
            const VaskWindowKeyEvent &e = reposted[i].second;
            // The first entry is the press, 22000, only if the press was passed on. For Escape the
            // single entry is already the release, 22001.
            EXPECT_EQ(reposted[i].first, (c.downPassed && i == 0) ? 22000 : 22001);
            EXPECT_EQ(e.GetEventType(), reposted[i].first);
            EXPECT_EQ(e.m_keyCode, c.code);
            EXPECT_TRUE(e.m_bFromView);
            EXPECT_EQ(e.GetId(), 0);
        }
    }
    // Modifiers travel with the key.
    reposted.clear();
    // Built by hand to set Ctrl together with Shift. Alt stays unset, so a flag copied from the
    // wrong field would show below.
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = 'T';
    e.m_controlDown = true;
    e.m_shiftDown = true;
    view->OnKeyDown(e);
    ASSERT_EQ(reposted.size(), 1u);
    EXPECT_TRUE(reposted[0].second.m_controlDown);
    EXPECT_TRUE(reposted[0].second.m_shiftDown);
    EXPECT_FALSE(reposted[0].second.m_altDown);
    EXPECT_EQ(reposted[0].second.m_x, e.GetX());
    EXPECT_EQ(reposted[0].second.m_y, e.GetY());
}

TEST_F(ViewKeys, RecoverStopsTheCamera)
{
    VaskCameraNavigation *nav = view->GetNavigationThing();
    view->SetNavMode(NM_FLY1);
    nav->SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 40.0);
    // A second axis is moving too, so the key has to stop more than the forward flight.
    nav->SetControlVector(FL_ROLL, VT_SET_VELOCITY, 0.3);
    Key(true, 'b');
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0);
    EXPECT_EQ(Velocity(FL_ROLL), 0.0);
}

} // namespace
