/*
 * Checks a camera's pose, view plane, ray mapping and geographic angles, then its storage and its
 * place in the core. The camera keeps its state twice: parameters that are saved, and a cached
 * pose and view plane that the getters and mappings answer from. The pose setters write both sides
 * at once, while a bare parameter Set reaches the cache when Update is called with an index. Tests
 * therefore follow either route and compare cache and parameters afterwards. Small tables of
 * inputs drive most of the edge cases, and the later tests send cameras through the object stream,
 * Clone and Core::Initialize.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "Camera.h"
#include "Core.h"
#include "ObjectStream.h"
#include "PlanetFrame.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRadius = 6.4e6;

// With eps 0 this asks for equal components, -0 counting as 0. A NaN component fails at whatever
// eps, because no comparison with it holds.
void ExpectNear(const Vec3d &a, const Vec3d &b, double eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

bool Finite(const Vec3d &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Headings are turns: 0.9999999999 and 0 are neighbours.
double TurnDistance(double a, double b) {
  // The absolute value comes first since fmod keeps the sign of its argument. For 0.95 and 0.05, d
  // is 0.9 and the shorter way round is 0.1 turns.
  double d = std::fmod(std::fabs(a - b), 1.0);
  return std::min(d, 1.0 - d);
}

// The pose as a camera holds it, for comparing before and after.
struct Pose {
  Vec3d p, d, u, r;
  Quaternion q;
  // What the parameters hold, read apart from the cached members above. A Set without an Update
  // changes these two and leaves the cached ones as they were.
  Vec3d storedP;
  Quaternion storedQ;
  explicit Pose(const Camera &c)
      : p(c.GetPosition()),
        d(c.GetDirection()),
        u(c.GetUpVector()),
        r(c.GetRightVector()),
        q(c.GetOrientation()),
        storedP(c.params[Camera::kPosition]->GetBaseVec3d()),
        storedQ(c.params[Camera::kOrientation]->GetBaseQuaternion()) {}
  // Exact on purpose of the refusal tests: a refused setter may not even rewrite the pose with a
  // renormalised copy that differs in the last bit.
  bool operator==(const Pose &o) const {
    return p == o.p && d == o.d && u == o.u && r == o.r && q == o.q && storedP == o.storedP && storedQ == o.storedQ;
  }
};

// A camera with a pose that has no special axis.
void SetGeneralPose(Camera &c) {
  // An ASSERT that fails in here returns from this helper alone; the calling test goes on with
  // whatever pose the camera then has.
  ASSERT_TRUE(c.SetPosition(Vec3d(1.5e6, -2e6, 6.1e6)));
  ASSERT_TRUE(c.SetOrientation(Vec3d(0.3, 0.8, -0.52), Vec3d(0.1, 0.2, 0.9)));
}

// Counts Update calls and passes them on, so the camera behaves as usual. Calls made while the
// Camera base is still being constructed do not reach this override, so the count starts at 0 for
// a finished object.
class CountingCamera : public Camera {
 public:
  void Update(int index, FunContext *ctx) override {
    ++updates;
    Camera::Update(index, ctx);
  }
  int updates = 0;
};

// --- pose ---

TEST(Camera, NewCameraLooksDownMinusZWithTheDefaultView) {
  Camera c;
  EXPECT_EQ(c.ObjectType(), OTYPE_CAMERA);
  EXPECT_EQ(c.UniqueID(), 0x20002u);
  ASSERT_EQ(c.numParams, 3);
  EXPECT_EQ(c.params[0]->name, "Position");
  EXPECT_EQ(c.params[1]->name, "Orientation");
  EXPECT_EQ(c.params[1]->Type(), PTYPE_QUATERNION);
  EXPECT_EQ(c.params[2]->name, "Field of View");
  double mn, mx;
  c.params[2]->GetRangeDouble(mn, mx);
  EXPECT_EQ(mn, 0.001);
  EXPECT_EQ(mx, 3.1);
  EXPECT_EQ(c.imageWidth, 1024);
  EXPECT_EQ(c.imageHeight, 466);
  ExpectNear(c.GetRightVector(), {1, 0, 0}, 0);
  ExpectNear(c.GetUpVector(), {0, 1, 0}, 0);
  ExpectNear(c.GetDirection(), {0, 0, -1}, 0);
  EXPECT_NEAR(c.GetFOV(), kPi / 3, 1e-15);
  // The view plane stands at distance 1 from the eye, so its width is 2 tan(fov / 2): 60 degrees
  // give about 1.1547. The height follows from the image's shape, 1.1547 * 466 / 1024, about
  // 0.5255.
  EXPECT_NEAR(c.viewWidth, 2 * std::tan(kPi / 6), 1e-15);
  EXPECT_NEAR(c.viewHeight, c.viewWidth * 466 / 1024, 1e-15);
  EXPECT_DOUBLE_EQ(c.GetAspect(), 1024.0 / 466.0);
}

TEST(Camera, SetOrientationOrthonormalisesAndWritesThePoseWithoutUpdate) {
  CountingCamera c;
  // Neither unit nor perpendicular, as the navigation passes them.
  ASSERT_TRUE(c.SetOrientation(Vec3d(0, 3, 0), Vec3d(0, 1, 2)));
  // The direction only loses its length. Up (0, 1, 2) loses its part along the direction, leaving
  // (0, 0, 2), and is then normalised; right is direction x up, (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
  ExpectNear(c.GetDirection(), {0, 1, 0}, 1e-15);
  ExpectNear(c.GetUpVector(), {0, 0, 1}, 1e-15);
  ExpectNear(c.GetRightVector(), {1, 0, 0}, 1e-15);

  SetGeneralPose(c);
  Vec3d d = c.GetDirection(), u = c.GetUpVector(), r = c.GetRightVector();
  ExpectNear(d, Vec3d(0.3, 0.8, -0.52).Normalized(), 1e-15);
  EXPECT_NEAR(d.Dot(u), 0, 1e-15);
  EXPECT_NEAR(u.Length(), 1, 1e-15);
  EXPECT_GT(u.Dot(Vec3d(0.1, 0.2, 0.9)), 0);  // up stays on the given side
  ExpectNear(u.Cross(r), d, 1e-15);           // view direction = up x right
  // The orientation answers the same vectors.
  Quaternion q = c.GetOrientation();
  ExpectNear(q.Rotate({1, 0, 0}), r, 1e-15);
  ExpectNear(q.Rotate({0, 1, 0}), u, 1e-15);
  ExpectNear(q.Rotate({0, 0, -1}), d, 1e-15);
  // The parameters hold the pose; no Update was called for it.
  EXPECT_EQ(c.params[Camera::kOrientation]->GetBaseQuaternion(), q);
  EXPECT_EQ(c.params[Camera::kPosition]->GetBaseVec3d(), Vec3d(1.5e6, -2e6, 6.1e6));
  EXPECT_EQ(c.EyePosition(&globalCore->defaultContext), Vec3d(1.5e6, -2e6, 6.1e6));
  // Two SetOrientation calls and one SetPosition have run by now. Had one of them refreshed the
  // cache through the virtual Update, it would be counted here.
  EXPECT_EQ(c.updates, 0);
}

TEST(Camera, RotateTurnsInWorldSpace) {
  Camera c;
  ASSERT_TRUE(c.SetOrientation(Vec3d(1, 0, 0), Vec3d(0, 0, 1)));  // looking along +x, up +z
  Quaternion yaw = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
  Quaternion tilt = Quaternion::FromAxisAngle({0, 1, 0}, 0.4);
  Quaternion before = c.GetOrientation();
  ASSERT_TRUE(c.Rotate(yaw));
  // The quarter turn about world z carries +x to +y and leaves up alone. The tilt that follows is
  // about world +y, by now the view direction, so it rolls the camera.
  ExpectNear(c.GetDirection(), {0, 1, 0}, 1e-15);
  ExpectNear(c.GetUpVector(), {0, 0, 1}, 1e-15);
  ASSERT_TRUE(c.Rotate(tilt));
  // Turns in world space multiply from the left, the latest outermost. In the camera's own axes
  // the order would be reversed and the result another pose.
  Quaternion expected = tilt * yaw * before;
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is what must be 1.
  EXPECT_NEAR(std::fabs(c.GetOrientation().Dot(expected)), 1.0, 1e-15);
  EXPECT_EQ(c.params[Camera::kOrientation]->GetBaseQuaternion(), c.GetOrientation());
}

TEST(Camera, SetOrientationByQuaternionNormalises) {
  Camera c;
  Quaternion q = Quaternion::FromAxisAngle({1, -2, 0.5}, 1.1);
  ASSERT_TRUE(c.SetOrientation(q * 3.0));
  // No absolute value here: dividing out the factor 3 keeps the sign, so q itself must come back
  // and not its negative.
  EXPECT_NEAR(c.GetOrientation().Dot(q), 1.0, 1e-15);
  ExpectNear(c.GetDirection(), q.Rotate({0, 0, -1}), 1e-15);
}

TEST(Camera, UpdateRereadsThePoseAndOnlyIndexTwoTheViewPlane) {
  Camera c;
  FunContext *ctx = &globalCore->defaultContext;
  // Extents that the default field of view would not give (its width is about 1.15), so an Update
  // that recomputed the view plane would show.
  c.viewWidth = 0.8;
  c.viewHeight = 0.4;
  Quaternion q = Quaternion::FromAxisAngle({0, 1, 1}, 0.7);
  c.params[Camera::kPosition]->Set(Vec3d(1, 2, 3), ctx);
  c.params[Camera::kOrientation]->Set(q * 2.0, ctx);
  EXPECT_EQ(c.GetPosition(), Vec3d(0, 0, 2e7));  // Set alone changes nothing cached
  c.Update(0, ctx);
  EXPECT_EQ(c.GetPosition(), Vec3d(1, 2, 3));
  // Index 0 rereads the position alone. The doubled quaternion already waits in its parameter, yet
  // the cached orientation is still the identity until index 1 is updated.
  EXPECT_EQ(c.GetOrientation(), Quaternion());
  c.Update(1, ctx);
  EXPECT_NEAR(c.GetOrientation().Dot(q), 1.0, 1e-15);
  EXPECT_EQ(c.viewWidth, 0.8);
  EXPECT_EQ(c.viewHeight, 0.4);
  c.params[Camera::kPosition]->Set(Vec3d(4, 5, 6), ctx);
  // Index -1 rereads the pose without naming a parameter, and must leave the hand-set view plane
  // as it is.
  c.Update(-1, ctx);
  EXPECT_EQ(c.GetPosition(), Vec3d(4, 5, 6));
  EXPECT_EQ(c.viewWidth, 0.8);
  c.params[Camera::kFieldOfView]->Set(kPi / 2, ctx);
  c.Update(2, ctx);
  EXPECT_NEAR(c.viewWidth, 2.0, 1e-15);
  EXPECT_NEAR(c.viewHeight, 2.0 / c.aspect, 1e-15);
}

TEST(Camera, RedrawIsRaisedByPoseChangesAndInvalidate) {
  Camera c;
  c.redraw = 0;
  // The new aspect differs from the default of about 2.2, so the view plane really changes here,
  // and still the flag stays down.
  c.SetAspect(2.0, nullptr);
  EXPECT_EQ(c.redraw, 0);
  c.Invalidate();
  EXPECT_EQ(c.redraw, 1);
  // Lowered again before each step, or a step that raised nothing would pass on the flag left by
  // the one before.
  c.redraw = 0;
  c.SetPosition(Vec3d(1, 1, 1));
  EXPECT_EQ(c.redraw, 1);
  c.redraw = 0;
  c.Rotate(Quaternion::FromAxisAngle({1, 0, 0}, 0.1));
  EXPECT_EQ(c.redraw, 1);
  c.redraw = 0;
  c.SetHeading(0.3);
  EXPECT_EQ(c.redraw, 1);
}

// --- degenerate input ---

struct DegenerateCase {
  // One bad input and the call that applies it. The lambdas in the table capture nothing, which is
  // what lets them convert to this plain function pointer.
  const char *name;
  bool (*apply)(Camera &);
};

// Puts a quaternion into the parameter past the setter's checks, then rereads it by its own index
// and by -1, so both ways into the cache meet the bad value.
bool QuatParam(Camera &c, const Quaternion &q) {
  c.params[Camera::kOrientation]->Set(q, nullptr);
  c.Update(1, nullptr);
  c.Update(-1, nullptr);
  // Neither Set nor Update is asked for a verdict here; false merely satisfies the EXPECT_FALSE
  // that the table's loop puts on each case.
  return false;
}
bool PosParam(Camera &c, const Vec3d &p) {
  c.params[Camera::kPosition]->Set(p, nullptr);
  c.Update(0, nullptr);
  c.Update(-1, nullptr);
  return false;
}

TEST(Camera, DegenerateInputKeepsThePose) {
  // Parallel vectors are degenerate because up is made perpendicular to the direction: (0, 0, 5)
  // less its part along (0, 0, 2) is zero, and a zero vector cannot be normalised. A zero position
  // lies at the planet's centre, where longitude, latitude and a local up have no meaning.
  const DegenerateCase cases[] = {
      {"direction along up", [](Camera &c) { return c.SetOrientation(Vec3d(0, 0, 2), Vec3d(0, 0, 5)); }},
      {"direction against up", [](Camera &c) { return c.SetOrientation(Vec3d(1, 1, 0), Vec3d(-2, -2, 0)); }},
      {"zero direction", [](Camera &c) { return c.SetOrientation(Vec3d(), Vec3d(0, 0, 1)); }},
      {"zero up", [](Camera &c) { return c.SetOrientation(Vec3d(1, 0, 0), Vec3d()); }},
      {"NaN direction", [](Camera &c) { return c.SetOrientation(Vec3d(kNaN, 0, 1), Vec3d(0, 1, 0)); }},
      {"infinite up", [](Camera &c) { return c.SetOrientation(Vec3d(1, 0, 0), Vec3d(0, kInf, 0)); }},
      {"zero quaternion", [](Camera &c) { return c.SetOrientation(Quaternion(0, 0, 0, 0)); }},
      {"NaN quaternion", [](Camera &c) { return c.SetOrientation(Quaternion(0, kNaN, 0, 1)); }},
      {"rotate by zero", [](Camera &c) { return c.Rotate(Quaternion(0, 0, 0, 0)); }},
      {"rotate by infinity", [](Camera &c) { return c.Rotate(Quaternion(kInf, 0, 0, 1)); }},
      {"zero position", [](Camera &c) { return c.SetPosition(Vec3d()); }},
      {"NaN position", [](Camera &c) { return c.SetPosition(Vec3d(1, kNaN, 1)); }},
      {"infinite position", [](Camera &c) { return c.SetPosition(Vec3d(0, 0, -kInf)); }},
      {"NaN longitude", [](Camera &c) { return c.SetLongLat(kNaN, 0.2); }},
      {"infinite latitude", [](Camera &c) { return c.SetLongLat(0.2, kInf); }},
      {"NaN heading", [](Camera &c) { return c.SetHeading(kNaN); }},
      {"NaN pitch", [](Camera &c) { return c.SetPitchRoll(kNaN, 0); }},
      {"infinite roll", [](Camera &c) { return c.SetPitchRoll(0.1, -kInf); }},
      {"stored zero quaternion", [](Camera &c) { return QuatParam(c, Quaternion(0, 0, 0, 0)); }},
      {"stored NaN quaternion", [](Camera &c) { return QuatParam(c, Quaternion(kNaN, kNaN, 0, 0)); }},
      {"stored zero position", [](Camera &c) { return PosParam(c, Vec3d()); }},
      {"stored infinite position", [](Camera &c) { return PosParam(c, Vec3d(kInf, 0, 0)); }},
  };
  for (const DegenerateCase &dc : cases) {
    SCOPED_TRACE(dc.name);
    Camera c;
    SetGeneralPose(c);
    Pose before(c);
    EXPECT_FALSE(dc.apply(c));
    Pose after(c);
    EXPECT_TRUE(after.p == before.p && after.q == before.q && after.d == before.d && after.u == before.u &&
                after.r == before.r);
    // The setters leave the parameters alone too; the stored cases wrote them on purpose.
    if (std::string(dc.name).rfind("stored", 0) != 0) {
      // rfind with start 0 can match at the beginning of the name alone, so this runs for the
      // cases not named "stored...".
      EXPECT_TRUE(after == before);
    }
    // The angles are worked out from the pose, so a bad value that had slipped into it would
    // surface here as NaN or infinity.
    double lon, lat;
    c.GetLongLat(lon, lat);
    EXPECT_TRUE(std::isfinite(lon) && std::isfinite(lat) && std::isfinite(c.GetHeading()) &&
                std::isfinite(c.GetPitch()) && std::isfinite(c.GetRoll()));
  }
}

TEST(Camera, SetAspectRefusesWhatIsNotPositiveAndFinite) {
  for (double bad : {0.0, -1.5, kNaN, kInf, -kInf}) {
    Camera c;
    c.SetAspect(1.25, nullptr);
    double w = c.viewWidth, h = c.viewHeight;
    EXPECT_FALSE(c.SetAspect(bad, nullptr)) << bad;
    EXPECT_EQ(c.GetAspect(), 1.25);
    EXPECT_EQ(c.viewWidth, w);
    EXPECT_EQ(c.viewHeight, h);
  }
  Camera c;
  ASSERT_TRUE(c.SetAspect(4.0, nullptr));
  EXPECT_EQ(c.viewHeight, c.viewWidth / 4.0);
}

TEST(Camera, SetFOVRefusesNonFiniteAndClampsToItsRange) {
  struct Case {
    double in, fov;
  };
  // The limits keep the tangent usable. At 3.1 the half angle is 1.55, just under pi / 2, and the
  // width about 96; at 0.001 the width is about 0.001, still above zero.
  const Case cases[] = {{0.5, 0.5}, {10.0, 3.1}, {3.1, 3.1}, {0.0, 0.001}, {-2.0, 0.001}, {1e-9, 0.001}};
  for (const Case &k : cases) {
    Camera c;
    c.SetAspect(2.0, nullptr);
    ASSERT_TRUE(c.SetFOV(k.in, nullptr)) << k.in;
    // The getter works back from the view plane's width through the arc tangent, hence a
    // tolerance; the parameter, checked below, holds the clamped number exactly.
    EXPECT_NEAR(c.GetFOV(), k.fov, 1e-12) << k.in;
    EXPECT_NEAR(c.viewWidth, 2 * std::tan(k.fov / 2), 1e-12);
    EXPECT_EQ(c.viewHeight, c.viewWidth / 2.0);
    EXPECT_EQ(c.params[Camera::kFieldOfView]->GetBaseDouble(), k.fov);
  }
  for (double bad : {kNaN, kInf, -kInf}) {
    Camera c;
    c.SetFOV(0.7, nullptr);
    EXPECT_FALSE(c.SetFOV(bad, nullptr));
    EXPECT_NEAR(c.GetFOV(), 0.7, 1e-15);
    EXPECT_EQ(c.params[Camera::kFieldOfView]->GetBaseDouble(), 0.7);
  }
  // A stored value out of range is clamped when read, a non-finite one ignored.
  Camera c;
  c.params[Camera::kFieldOfView]->Set(50.0, nullptr);
  c.Update(2, nullptr);
  EXPECT_NEAR(c.GetFOV(), 3.1, 1e-12);
  c.params[Camera::kFieldOfView]->Set(kNaN, nullptr);
  c.Update(2, nullptr);
  // Still the 3.1 of the step before: ignoring the NaN means leaving the view plane alone, not
  // going back to a default angle.
  EXPECT_NEAR(c.GetFOV(), 3.1, 1e-12);
}

// --- view plane ---

TEST(Camera, PutBackViewPlaneSurvivesAspectUpdateAndInvalidate) {
  Camera c;
  FunContext *ctx = &globalCore->defaultContext;
  c.SetFOV(1.0, ctx);
  c.SetAspect(1.5, ctx);
  // As a reload keeps the view's geometry: extents, image size and aspect.
  double w = 2.0 * std::tan(0.45), h = w / 1.5;
  // This Update must come before the extents are put back, since index 2 recomputes them from the
  // parameter and would overwrite them.
  c.params[Camera::kFieldOfView]->Set(0.3, ctx);  // what the loaded planet stored
  c.Update(2, ctx);
  c.viewWidth = w;
  c.viewHeight = h;
  c.imageWidth = 600;
  c.imageHeight = 400;
  // A height worked out from the width put back is w / 1.5 again, which is h. Worked out from the
  // parameter's 0.3 it would be 2 tan(0.15) / 1.5, and the checks below would fail.
  c.SetAspect(1.5, ctx);
  c.Update(-1, ctx);
  c.Invalidate();
  EXPECT_EQ(c.viewWidth, w);
  EXPECT_EQ(c.viewHeight, h);
  // The width is 2 tan(0.45), so the view's angle is 0.9 although the parameter says 0.3. The two
  // may differ until index 2 is updated.
  EXPECT_NEAR(c.GetFOV(), 0.9, 1e-15);
  c.Update(2, ctx);
  EXPECT_NEAR(c.viewWidth, 2.0 * std::tan(0.15), 1e-15);
  EXPECT_NEAR(c.viewHeight, c.viewWidth / 1.5, 1e-15);
}

// --- mapping ---

TEST(Camera, RaysThroughCentreAndCornersMeetTheViewPlaneCorners) {
  Camera c;
  SetGeneralPose(c);
  // Aspect 1 and a right angle make the view plane 2 by 2, so its corners are one unit along right
  // and up from the direction's tip.
  c.SetAspect(1.0, nullptr);
  c.SetFOV(kPi / 2, nullptr);
  Vec3d d = c.GetDirection(), u = c.GetUpVector(), r = c.GetRightVector();
  Ray centre = c.GetRay(0.5, 0.5);
  EXPECT_EQ(centre.origin, c.GetPosition());
  ExpectNear(centre.dir, d, 1e-15);
  struct Corner {
    double x, y, sr, su;
  };
  // View coordinates run from 0 to 1 with (0, 0) at the lower left: y grows along the up vector,
  // unlike image rows counted from the top.
  const Corner corners[] = {{0, 0, -1, -1}, {1, 0, 1, -1}, {0, 1, -1, 1}, {1, 1, 1, 1}};
  for (const Corner &k : corners) {
    Ray ray = c.GetRay(k.x, k.y);
    ExpectNear(ray.dir, (d + r * k.sr + u * k.su).Normalized(), 1e-15);
    EXPECT_NEAR(std::acos(ray.dir.Dot(d)), std::atan(std::sqrt(2.0)), 1e-12);
  }
  // Other shapes: the corner lies at half the view plane along right and up.
  c.SetAspect(2.5, nullptr);
  // The width is still 2, so at aspect 2.5 the height is 0.8 and the top right corner lies at d +
  // 1 r + 0.4 u.
  Ray top = c.GetRay(1, 1);
  ExpectNear(top.dir, (d + r * (c.viewWidth / 2) + u * (c.viewHeight / 2)).Normalized(), 1e-15);
  Ray left = c.GetRay(0, 0.5);
  ExpectNear(left.dir, (d - r * (c.viewWidth / 2)).Normalized(), 1e-15);
}

TEST(Camera, ViewPositionUndoesViewRay) {
  Camera c;
  SetGeneralPose(c);
  c.SetAspect(1.7, nullptr);
  c.SetFOV(1.1, nullptr);
  // Pixel centres of a small target, and points off the picture.
  const Vec2d views[] = {{0.5, 0.5}, {0.5 / 8, 0.5 / 6}, {7.5 / 8, 5.5 / 6}, {0.0, 1.0}, {-0.3, 1.7}, {2.0, -1.5}};
  for (const Vec2d &v : views) {
    Vec3d o, dir;
    c.ViewRay(v, o, dir);
    EXPECT_EQ(o, c.GetPosition());
    EXPECT_NEAR(dir.Length(), 1.0, 1e-15);
    for (double t : {1.0, 350.0, 2e7}) {
      // The point may lie at any distance along the ray. Coordinates near 6.1e6 are about 9.3e-10
      // apart as doubles, which at t = 1 weighs fully on the result; hence 1e-9 and not the 1e-15
      // used for directions.
      Vec2d back = c.ViewPosition(o + dir * t);
      EXPECT_NEAR(back.x, v.x, 1e-9) << v.x << " " << t;
      EXPECT_NEAR(back.y, v.y, 1e-9) << v.y << " " << t;
    }
  }
}

TEST(Camera, ViewPositionAtOrBehindTheEyesPlaneIsMinusOne) {
  Camera c;
  SetGeneralPose(c);
  Vec3d e = c.GetPosition();
  // The eye itself has depth 0, where the division would fail; the others lie slightly or well
  // behind it, and the NaN point has no depth to compare. A negative coordinate alone does not
  // mean this case: points off the picture gave (-0.3, 1.7) above.
  const Vec3d points[] = {e, e - c.GetDirection() * 10, e + c.GetRightVector() * 5 - c.GetDirection() * 1e-6,
                          e + c.GetUpVector() * 3 - c.GetDirection() * 1e-3, Vec3d(kNaN, 0, 0)};
  for (const Vec3d &p : points) {
    Vec2d v = c.ViewPosition(p);
    EXPECT_EQ(v.x, -1);
    EXPECT_EQ(v.y, -1);
  }
}

TEST(Camera, SampleSpacingIsOnePixelAtTheDistance) {
  Camera c;
  SetGeneralPose(c);
  c.SetFOV(kPi / 2, nullptr);  // view plane 2 wide
  c.imageWidth = 1000;
  Vec3d e = c.GetPosition();
  struct Case {
    Vec3d offset;
    double spacing;
  };
  // Spacing is distance * view width / image width: 500 * 2 / 1000 = 1, and (0, -3e3, 4e3) is 5000
  // long, giving 10. The length of the offset counts, not its angle to the view direction.
  const Case cases[] = {{{0, 0, 0}, 0}, {{500, 0, 0}, 1}, {{0, -3e3, 4e3}, 10}, {{1e6, 0, 0}, 2e3}};
  for (const Case &k : cases) EXPECT_NEAR(c.SampleSpacing(e + k.offset), k.spacing, 1e-12 * (1 + k.spacing));
  // A pixel at 500 is the step between neighbouring pixel rays there.
  c.imageHeight = 1000;
  c.SetAspect(1.0, nullptr);
  Vec3d a = c.GetRay(0.5, 0.5).dir, b = c.GetRay(0.501, 0.5).dir;
  // One pixel is 0.002 on the view plane, 1 at distance 500. The rays are normalised, so their
  // tips lie on a sphere and the chord is about 3e-9 shorter, 1.5e-6 at 500; the tolerance leaves
  // room for that.
  EXPECT_NEAR((a - b).Length() * 500, c.SampleSpacing(e + a * 500), 1e-5);
}

TEST(Camera, MappingsNeverDivideByZero) {
  Camera c;
  SetGeneralPose(c);
  c.SetFOV(kPi / 2, nullptr);
  c.SetAspect(1.0, nullptr);
  Vec3d e = c.GetPosition();
  // An image narrower than a pixel counts as one pixel.
  for (int w : {0, -7}) {
    c.imageWidth = w;
    // The offset is 5 long and the view plane 2 wide, so one pixel across the whole width covers 5
    // * 2 / 1 = 10.
    EXPECT_NEAR(c.SampleSpacing(e + Vec3d(3, 4, 0)), 10.0, 1e-12) << w;
  }
  c.imageWidth = 100;
  c.imageHeight = 0;
  // A view plane that is not positive and finite is the field of view's.
  Vec3d corner = (c.GetDirection() + c.GetRightVector() + c.GetUpVector()).Normalized();
  for (double bad : {0.0, -1.0, kNaN, kInf}) {
    c.viewWidth = bad;
    c.viewHeight = bad;
    // With the width taken from the right-angled field of view, 50 * 2 / 100 = 1. The image height
    // of 0 does no harm, as the aspect of 1 gives the plane's height.
    EXPECT_NEAR(c.SampleSpacing(e + Vec3d(50, 0, 0)), 1.0, 1e-12) << bad;
    ExpectNear(c.GetRay(1, 1).dir, corner, 1e-15);
    Vec2d v = c.ViewPosition(e + corner * 7e4);
    EXPECT_NEAR(v.x, 1.0, 1e-12);
    EXPECT_NEAR(v.y, 1.0, 1e-12);
  }
  // Without a usable aspect either, the height follows the image's shape.
  c.aspect = 0;
  c.imageWidth = 100;
  c.imageHeight = 50;
  Vec3d top = (c.GetDirection() + c.GetUpVector() * 0.5).Normalized();
  ExpectNear(c.GetRay(0.5, 1).dir, top, 1e-15);
  c.imageHeight = -3;
  // No usable shape is left to derive a height from, so just a finite direction is asked, even for
  // view coordinates that are not numbers.
  EXPECT_TRUE(Finite(c.GetRay(0.2, 0.9).dir));
  EXPECT_TRUE(Finite(c.GetRay(kNaN, kInf).dir));
}

// --- geography ---

struct Place {
  const char *name;
  // In radians, unlike the headings, pitches and rolls below.
  double lon, lat;
};
// At 1e-9 from a pole the camera is about 6.4 mm off the axis at kRadius, and its longitude must
// still come back from that. The poles themselves are left out, having no longitude.
const Place kPlaces[] = {
    {"equator", 0.3, 0.0},
    {"equator at longitude 0", 0.0, 0.0},
    {"northern mid-latitude", -2.0, 0.8},
    {"southern mid-latitude", 2.9, -0.65},
    {"1e-9 from the north pole", 1.0, kPi / 2 - 1e-9},
    {"1e-9 from the south pole", -0.4, -kPi / 2 + 1e-9},
};

struct Attitude {
  const char *name;
  // Each has its own unit: heading in whole turns (0.25 is east), pitch in quarter turns (0.5 is
  // 45 degrees, 1 straight up), roll in half turns (0.5 is 90 degrees to the right, 0.95 is 171).
  double heading, pitch, roll;
};
const Attitude kAttitudes[] = {
    {"level north", 0.0, 0.0, 0.0},          {"up, rolled right", 0.1, 0.2, 0.3},
    {"down, rolled left", 0.75, -0.4, -0.6}, {"steep, nearly upside down", 0.55, 0.9, 0.95},
    {"straight down", 0.3, -1.0, 0.0},       {"straight up", 0.6, 1.0, 0.0},
};

void ExpectAttitude(const Camera &c, const Attitude &a) {
  EXPECT_LT(TurnDistance(c.GetHeading(), a.heading), 1e-9) << c.GetHeading();
  EXPECT_NEAR(c.GetPitch(), a.pitch, 1e-9);
  EXPECT_NEAR(c.GetRoll(), a.roll, 1e-9);
  // Heading 1.0 would pass the distance check above as a neighbour of 0, so the half-open range is
  // asked separately.
  EXPECT_GE(c.GetHeading(), 0.0);
  EXPECT_LT(c.GetHeading(), 1.0);
}

TEST(Camera, GeographyRoundTripsOverPlacesAndAttitudes) {
  for (const Place &pl : kPlaces) {
    for (const Attitude &at : kAttitudes) {
      SCOPED_TRACE(std::string(pl.name) + ", " + at.name);
      Camera c;
      // The distance has to be set first, because SetLongLat moves the camera around the centre
      // and keeps the distance it finds.
      ASSERT_TRUE(c.SetPosition(Vec3d(kRadius, 0, 0)));
      ASSERT_TRUE(c.SetLongLat(pl.lon, pl.lat));
      double lon, lat;
      c.GetLongLat(lon, lat);
      EXPECT_NEAR(lon, pl.lon, 1e-9);
      EXPECT_NEAR(lat, pl.lat, 1e-9);
      EXPECT_NEAR(c.GetPosition().Length() / kRadius, 1.0, 1e-9);

      ASSERT_TRUE(c.SetPitchRoll(at.pitch, at.roll));
      ASSERT_TRUE(c.SetHeading(at.heading));
      ExpectAttitude(c, at);
      ASSERT_TRUE(c.SetHeading(at.heading + 0.125));
      EXPECT_LT(TurnDistance(c.GetHeading(), at.heading + 0.125), 1e-9);
      EXPECT_NEAR(c.GetPitch(), at.pitch, 1e-9);
      EXPECT_NEAR(c.GetRoll(), at.roll, 1e-9);
      // Put back, since the moves below compare with the attitude of the table.
      ASSERT_TRUE(c.SetHeading(at.heading));

      // Moving keeps the distance, the heading, the pitch and the roll.
      for (const Place &to : kPlaces) {
        // The camera is not reset between moves, so it also goes from one pole to the other, and
        // an error in carrying the attitude along would add up.
        ASSERT_TRUE(c.SetLongLat(to.lon, to.lat));
        c.GetLongLat(lon, lat);
        EXPECT_NEAR(lon, to.lon, 1e-9) << to.name;
        EXPECT_NEAR(lat, to.lat, 1e-9) << to.name;
        EXPECT_NEAR(c.GetPosition().Length() / kRadius, 1.0, 1e-9);
        ExpectAttitude(c, at);
      }
    }
  }
}

TEST(Camera, AttitudeMeansTheLocalFrame) {
  Camera c;
  c.SetPosition(Vec3d(kRadius, 0, 0));  // equator, longitude 0: up +x, east +y, north +z
  c.SetPitchRoll(0, 0);
  c.SetHeading(0);
  ExpectNear(c.GetDirection(), {0, 0, 1}, 1e-15);
  ExpectNear(c.GetUpVector(), {1, 0, 0}, 1e-15);
  ExpectNear(c.GetRightVector(), {0, 1, 0}, 1e-15);
  c.SetHeading(0.25);  // east
  ExpectNear(c.GetDirection(), {0, 1, 0}, 1e-15);
  c.SetPitchRoll(0.5, 0);  // 45 degrees up
  ExpectNear(c.GetDirection(), Vec3d(1, 1, 0).Normalized(), 1e-15);
  c.SetPitchRoll(0, 0.5);  // a quarter turn to the right: the right vector points down
  ExpectNear(c.GetDirection(), {0, 1, 0}, 1e-15);
  ExpectNear(c.GetRightVector(), {-1, 0, 0}, 1e-15);
  ExpectNear(c.GetUpVector(), {0, 0, -1}, 1e-15);
  // Straight down, the heading is where the top of the picture points.
  c.SetPitchRoll(-1, 0);
  c.SetHeading(0.25);
  ExpectNear(c.GetDirection(), {-1, 0, 0}, 1e-15);
  ExpectNear(c.GetUpVector(), {0, 1, 0}, 1e-15);
  // Straight up, where its bottom points.
  c.SetPitchRoll(1, 0);
  // No SetHeading follows the swing from straight down to straight up: the 0.25 set before must be
  // carried across by SetPitchRoll itself.
  ExpectNear(c.GetDirection(), {1, 0, 0}, 1e-15);
  ExpectNear(c.GetUpVector(), {0, -1, 0}, 1e-15);
  EXPECT_NEAR(c.GetHeading(), 0.25, 1e-15);
}

TEST(Camera, NearlyVerticalViewsShareTheVerticalHeading) {
  for (const Place &pl : kPlaces) {
    for (double pitch : {-1.0, 1.0}) {
      SCOPED_TRACE(std::string(pl.name) + (pitch < 0 ? ", down" : ", up"));
      Camera c;
      c.SetPosition(Vec3d(kRadius, 0, 0));
      c.SetLongLat(pl.lon, pl.lat);
      c.SetPitchRoll(pitch, 0);
      c.SetHeading(0.4);
      Quaternion vertical = c.GetOrientation();
      // Tilted a hair towards and away from the heading.
      for (double tilt : {1e-12, -1e-12, 3e-10, -3e-10}) {
        // Starts from the exact vertical each time, so the tilts do not add up.
        c.SetOrientation(vertical);
        c.Rotate(Quaternion::FromAxisAngle(c.GetRightVector(), tilt));
        // So near the vertical, the direction's horizontal part is as short as the tilt and points
        // backwards for one of its signs. A heading read from it would jump from 0.4 to 0.9.
        EXPECT_LT(TurnDistance(c.GetHeading(), 0.4), 1e-9) << tilt;
        // Exact, not near: within this margin the pitch reads as the vertical itself and the roll
        // as zero, the whole turn being counted as heading.
        EXPECT_EQ(c.GetPitch(), pitch);
        EXPECT_EQ(c.GetRoll(), 0.0);
      }
    }
  }
}

TEST(Camera, PitchBeyondAQuarterTurnIsHeldAtTheVertical) {
  Camera c;
  c.SetPosition(Vec3d(0, kRadius, 0));
  c.SetHeading(0.2);
  // Held, not folded over: -1.7 is -153 degrees, which taken as a rotation would mean pitch -0.3
  // with the heading turned round to 0.7. The call still succeeds, where a NaN is refused.
  ASSERT_TRUE(c.SetPitchRoll(-1.7, 0));
  EXPECT_EQ(c.GetPitch(), -1.0);
  EXPECT_LT(TurnDistance(c.GetHeading(), 0.2), 1e-12);
}

// --- storage and the core ---

TEST(Camera, SavedAndLoadedKeepsPoseAndFieldOfView) {
  Camera c;
  SetGeneralPose(c);
  c.SetAspect(1.5, nullptr);
  c.SetFOV(0.5, nullptr);
  // The view plane the camera holds wins over the parameter when it is saved.
  c.viewWidth = 2.0 * std::tan(0.6);
  std::stringstream ss;
  VaskOutputStream out(ss);
  ASSERT_TRUE(ObjectStream::Save(out, {&c}));
  VaskInputStream in(ss);
  ObjectStream::Result r = ObjectStream::Load(in, globalCore->GetElectrician(), &globalCore->defaultContext);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.objects.size(), 1u);
  std::unique_ptr<Plugged> owner(r.objects[0]);
  Camera *l = dynamic_cast<Camera *>(owner.get());
  ASSERT_NE(l, nullptr);
  // The pose passes through storage without any rounding. The view plane goes through an angle and
  // back, hence its tolerance below.
  EXPECT_EQ(l->GetPosition(), c.GetPosition());
  EXPECT_EQ(l->GetOrientation(), c.GetOrientation());
  EXPECT_EQ(l->GetDirection(), c.GetDirection());
  EXPECT_NEAR(l->GetFOV(), 1.2, 1e-15);
  EXPECT_NEAR(l->viewWidth, c.viewWidth, 1e-15);
}

TEST(Camera, LoadedDamagedOrientationKeepsAValidPose) {
  Camera c;
  c.SetPosition(Vec3d(0, 7e6, 0));
  // Without an Update the zero stays in the parameter and the camera's own cached pose remains
  // valid.
  c.params[Camera::kOrientation]->Set(Quaternion(0, 0, 0, 0), nullptr);
  std::stringstream ss;
  VaskOutputStream out(ss);
  ASSERT_TRUE(ObjectStream::Save(out, {&c}));
  VaskInputStream in(ss);
  ObjectStream::Result r = ObjectStream::Load(in, globalCore->GetElectrician(), &globalCore->defaultContext);
  ASSERT_EQ(r.objects.size(), 1u);
  std::unique_ptr<Plugged> owner(r.objects[0]);
  Camera *l = dynamic_cast<Camera *>(owner.get());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetPosition(), Vec3d(0, 7e6, 0));
  // The unusable value is passed over, leaving the identity a new camera starts with, while the
  // position from the same stream is still taken.
  EXPECT_EQ(l->GetOrientation(), Quaternion());
  EXPECT_TRUE(Finite(l->GetDirection()));
}

TEST(Camera, TruncatedOrDamagedStreamsGiveNoCameraOrAValidOne) {
  Camera damaged;
  damaged.params[Camera::kPosition]->Set(Vec3d(kNaN, 1, 2), nullptr);
  damaged.params[Camera::kOrientation]->Set(Quaternion(kInf, 0, 0, 1), nullptr);
  damaged.viewWidth = kNaN;  // saved as the field of view's own value
  damaged.params[Camera::kFieldOfView]->Set(kInf, nullptr);
  Camera good;
  SetGeneralPose(good);
  for (Camera *c : {&good, &damaged}) {
    std::stringstream ss;
    VaskOutputStream out(ss);
    ASSERT_TRUE(ObjectStream::Save(out, {c}));
    const std::string whole = ss.str();
    // Every length from nothing to the whole stream, both ends included, so a cut falls inside
    // each stored value as well as between them.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
      std::stringstream in(whole.substr(0, cut));
      VaskInputStream vin(in);
      ObjectStream::Result r = ObjectStream::Load(vin, globalCore->GetElectrician(), &globalCore->defaultContext);
      for (Plugged *o : r.objects) {
        // Taken over before the cast, so an object that turns out not to be a camera is freed too;
        // an empty slot makes an empty owner.
        std::unique_ptr<Plugged> owner(o);
        Camera *l = dynamic_cast<Camera *>(o);
        if (!l) continue;  // an object that could not be read leaves its slot empty
        EXPECT_TRUE(Finite(l->GetPosition()) && Finite(l->GetDirection()) && Finite(l->GetUpVector()));
        EXPECT_TRUE(std::isfinite(l->viewWidth) && l->viewWidth > 0 && std::isfinite(l->viewHeight)) << cut;
        EXPECT_TRUE(std::isfinite(l->GetFOV()));
      }
      if (cut == whole.size()) {
        // Uncut, even the damaged camera must load as an object: bad values cost it those values,
        // not its existence.
        ASSERT_EQ(r.objects.size(), 1u);
        EXPECT_NE(r.objects[0], nullptr);
      }
    }
  }
}

TEST(Camera, CloneKeepsFieldsAndPose) {
  Camera c;
  SetGeneralPose(c);
  c.SetFOV(0.8, nullptr);
  c.imageWidth = 320;
  c.imageHeight = 200;
  c.SetAspect(1.6, nullptr);
  // Set last, so width and height no longer match the aspect: the height stays about 0.528 where
  // 0.9 / 1.6 would be 0.5625. A clone that recomputed its view plane would differ.
  c.viewWidth = 0.9;
  c.nearClip = 3;
  c.farClip = 4e5;
  std::unique_ptr<ParamObj> copy(c.Clone());
  Camera *k = dynamic_cast<Camera *>(copy.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->imageWidth, 320);
  EXPECT_EQ(k->imageHeight, 200);
  EXPECT_EQ(k->GetAspect(), 1.6);
  EXPECT_EQ(k->viewWidth, 0.9);
  EXPECT_EQ(k->viewHeight, c.viewHeight);
  EXPECT_EQ(k->nearClip, 3);
  EXPECT_EQ(k->farClip, 4e5);
  EXPECT_EQ(k->GetPosition(), c.GetPosition());
  EXPECT_EQ(k->GetOrientation(), c.GetOrientation());
}

TEST(Camera, CoreRegistersTheCameraAndInitializeMakesOne) {
  Core core;
  Plugin *p = core.GetElectrician().GetByID(Camera::kUniqueID);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Type(), OTYPE_CAMERA);
  std::unique_ptr<Plugged> made(core.Create(Camera::kUniqueID));
  EXPECT_NE(dynamic_cast<Camera *>(made.get()), nullptr);
  // A new core's bare scene has a camera; Initialize makes one for a scene without.
  ASSERT_NE(core.camera, nullptr);
  // Clear takes the camera away, so the planet is set up first and Initialize then has a scene
  // without one to complete.
  core.Clear();
  EXPECT_EQ(core.camera, nullptr);
  core.SetSimplePlanet(1000.0, 0.0);
  core.Initialize(nullptr);
  ASSERT_NE(core.camera, nullptr);
  // The default context carries its own camera pointer, which must follow the core's.
  EXPECT_EQ(core.defaultContext.camera, core.camera);
  // Outside the planet, looking at its centre.
  Camera *cam = core.camera;
  EXPECT_GT(cam->GetPosition().Length(), 1000.0);
  EXPECT_NEAR(cam->GetDirection().Dot(cam->GetPosition().Normalized() * -1.0), 1.0, 1e-15);
  // A second start keeps the camera the core has.
  core.Initialize(nullptr);
  EXPECT_EQ(core.camera, cam);
}

}  // namespace
