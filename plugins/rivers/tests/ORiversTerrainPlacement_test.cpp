// Placing the helper with the mouse and mapping points into its square.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Camera.h"
#include "CurveHolder.h"
#include "DummyRivers.h"
#include "Planet.h"
#include "RiversTestSupport.h"
#include "Scene.h"

namespace {

// SetUp asserts that the core reports this same radius, so the expected values can be built from
// it.
constexpr double kR = Planet::kDefaultRadius;

// The object for hit tests: answers a known position, or misses.
class KnownHitPlanet : public Planet {
 public:
  bool hits = true;
  Vec3d at;
  int asked = 0;
  // Counts misses as well as hits, and leaves the hit record untouched on a miss.
  int HitTest(Camera *, Vec2d, HitInfo &hit) override {
    ++asked;
    if (!hits) return 0;
    hit.position = at;
    return 1;
  }
};

// A camera whose view ray can be set outright, for the placements that
// divide by zero.
class ScriptedCamera : public Camera {
 public:
  bool scripted = false;
  Vec3d origin, direction;
  void ViewRay(const Vec2d &view, Vec3d &o, Vec3d &d) const override {
    // Unless scripted, the real camera computes the ray, so ordinary placements run through the
    // true view geometry.
    if (!scripted) return Camera::ViewRay(view, o, d);
    o = origin;
    d = direction;
  }
};

bool Finite(const Vec3d &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool FiniteMatrix(const Matrix &m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m(i, j))) return false;
  return true;
}

// Exact comparison, for frames that must not have been touched. A NaN element makes it false, even
// against itself.
bool SameMatrix(const Matrix &a, const Matrix &b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (a(i, j) != b(i, j)) return false;
  return true;
}

void ExpectNear(const Vec3d &a, const Vec3d &b, double tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Points are row vectors multiplied from the left, so rows 0 to 2 are the frame's axes in the
// world and row 3 is its origin.
Vec3d Row(const Matrix &m, int i) { return Vec3d(m(i, 0), m(i, 1), m(i, 2)); }

class Placement : public ::testing::Test {
 protected:
  // The planet has to be in the scene's roles before the scope makes that scene current, because
  // MouseDown finds its hit-test object through the core.
  void SetUp() override {
    planet = new KnownHitPlanet;
    planet->at = anchor;
    ASSERT_TRUE(scene.AddToRoles(planet));
    scope = std::make_unique<Core::SceneScope>(&scene, globalCore);
    ASSERT_EQ(globalCore->GetMainPreviewObject(), planet);
    ASSERT_EQ(globalCore->PlanetRadius(), kR);
    // Above the anchor, looking down at it.
    Vec3d n = anchor.Normalized();
    ASSERT_TRUE(camera.SetPosition(anchor + n * 3000.0));
    ASSERT_TRUE(camera.SetOrientation(n * -1.0, Vec3d(0, 0, 1)));
    ctx = *Dc();
    ctx.camera = &camera;
    // In the anchor plane, a little east and north of the anchor.
    Vec3d east = Vec3d(0, 0, 1).Cross(n).Normalized(), north = n.Cross(east);
    // Both offsets are at right angles to the anchor's direction, so the point stays in the plane
    // a drag intersects. It lies sqrt(120 * 120 + 45 * 45), about 128.16, from the anchor, which
    // makes a square of side about 256.3.
    onPlane = anchor + east * 120.0 + north * -45.0;
  }
  // Ends the scope while the scene and the planet it refers to still exist.
  void TearDown() override { scope.reset(); }

  // Size and Height read the parameters, not the members helperSize and helperHeight. The tests
  // compare the two to see when a value has been copied.
  double Size() { return t.params[ORiversTerrain::kHelperSize]->GetDouble(Dc()); }
  double Height() { return t.params[ORiversTerrain::kHelperHeight]->GetDouble(Dc()); }

  // As 0.64 + 0.36 = 1, the x and y part has length kR, and z brings the anchor slightly further
  // out than the radius.
  const Vec3d anchor{kR * 0.8, kR * 0.6, 1500.0};
  Scene scene;
  KnownHitPlanet *planet = nullptr;
  std::unique_ptr<Core::SceneScope> scope;
  ScriptedCamera camera;
  FunContext ctx;
  Vec3d onPlane;
  ORiversTerrain t;
};

TEST_F(Placement, DownThenDragSpansTheSquareFromTheAnchor) {
  // The mouse point is deliberately 7 units off on each axis, so that using it instead of the
  // planet's hit would show in AnchorPoint.
  ASSERT_EQ(t.MouseDown(anchor + Vec3d(7, 7, 7), &ctx, Matrix()), 1);
  EXPECT_EQ(planet->asked, 1);
  EXPECT_EQ(t.AnchorPoint(), anchor);  // the hit, not the mouse point
  EXPECT_EQ(Size(), 0.0);
  // The local origin lies kR beyond the world origin, on the side away from the anchor. Going kR +
  // |anchor| along local z from there therefore ends at the anchor.
  EXPECT_EQ(Height(), kR + anchor.Length());
  EXPECT_EQ(t.helperHeight, kR + anchor.Length());
  EXPECT_TRUE(SameMatrix(t.M, Matrix()));  // the frame comes with the first drag
  ASSERT_EQ(t.MouseDrag(onPlane, &ctx), 1);
  // The tolerance grows with the coordinates: subtracting two points a planet's radius from the
  // origin loses the digits they share.
  const double scale = anchor.Length() * 1e-12;
  // The cursor marks the middle of a side, half a side from the centre, hence the factor 2.
  EXPECT_NEAR(Size(), 2 * (anchor - onPlane).Length(), 1e3 * scale);
  // The x axis runs from the cursor to the anchor, z points outwards through the anchor, and y = z
  // cross x makes the frame right-handed.
  Vec3d x = (anchor - onPlane).Normalized(), z = anchor.Normalized();
  ExpectNear(Row(t.M, 0), x, 1e-6);
  ExpectNear(Row(t.M, 2), z, 1e-12);
  ExpectNear(Row(t.M, 1), z.Cross(x), 1e-6);
  ExpectNear(Row(t.M, 3), z * -kR, 1e-3);
  Vec3d centre;
  t.LocalToWorld(Vec2d(0, 0), centre);
  ExpectNear(centre, anchor, 1e-3);
  EXPECT_EQ(t.FindTransformCentre(), Vec3d(0, 0, kR + anchor.Length()));
}

TEST_F(Placement, ReleaseKeepsTheFrameAndRefreshesEveryCopy) {
  ASSERT_EQ(t.MouseDown(anchor, &ctx, Matrix()), 1);
  ASSERT_EQ(t.MouseDrag(onPlane, &ctx), 1);
  const Matrix dragged = t.M;
  const double size = Size();
  // A parameter the mouse never touches: its copy changing at the release shows that MouseUp
  // refreshes everything, not just the size.
  t.params[ORiversTerrain::kValleyWidth]->Set(0.3, Dc());
  EXPECT_EQ(t.helperSize, 1.0);  // the copy follows at the release
  ASSERT_EQ(t.MouseUp(onPlane, &ctx), 1);
  EXPECT_TRUE(SameMatrix(t.M, dragged));
  EXPECT_EQ(Size(), size);
  EXPECT_EQ(t.helperSize, size);
  EXPECT_EQ(t.helperHeight, kR + anchor.Length());
  EXPECT_EQ(t.twiceValleyWidth, 0.6);
}

TEST_F(Placement, MappingAfterAPlacement) {
  t.MouseDown(anchor, &ctx, Matrix());
  // No drag comes between: the release itself has to span the square from its own point, or the
  // size would still be 0 and nothing would map.
  t.MouseUp(onPlane, &ctx);
  Vec2d uv(9, 9);
  double blend = -1;
  EXPECT_EQ(t.WorldToLocal(anchor, uv, &blend), 1);
  EXPECT_NEAR(uv.x, 0.0, 1e-9);
  EXPECT_NEAR(uv.y, 0.0, 1e-9);
  const double atCentre = t.ResponseCurve()->EvalGrey(1.0);
  EXPECT_NEAR(blend, std::fmin(1.0, std::fmax(0.0, atCentre)), 1e-9);
  const double s = t.helperSize, h = t.helperHeight;
  for (const Vec2d &in : {Vec2d(0, 0), Vec2d(0.5, -0.25), Vec2d(-0.9, 0.9), Vec2d(1, 1)}) {
    SCOPED_TRACE(testing::Message() << in.x << ", " << in.y);
    Vec3d w;
    t.LocalToWorld(in, w);
    // LocalToWorld aims at the flat point (su/2, sv/2, h), whose length is p; WorldToLocal
    // rescales to length h and divides by s/2. The round trip therefore returns u * h / p, not u.
    // With s = 6, h = 5 and u = 1, v = 0, p is about 5.831 and u comes back as about 0.857.
    const double p = Vec3d(s * in.x / 2, s * in.y / 2, h).Length();
    Vec2d out;
    EXPECT_EQ(t.WorldToLocal(w, out, nullptr), 1);
    EXPECT_NEAR(out.x, in.x * h / p, 1e-7);
    EXPECT_NEAR(out.y, in.y * h / p, 1e-7);
  }
}

TEST_F(Placement, AMissMakesTheMousePointTheAnchor) {
  planet->hits = false;
  const Vec3d mouse = anchor + Vec3d(0, 0, 250.0);
  ASSERT_EQ(t.MouseDown(mouse, &ctx, Matrix()), 1);
  EXPECT_EQ(t.AnchorPoint(), mouse);
  EXPECT_EQ(Height(), kR + mouse.Length());
}

TEST_F(Placement, WithoutAHitTestObjectOnlyTheSizeChanges) {
  Scene empty;
  // Overrides the fixture's scope with an empty scene. As a local declared after that scene, it
  // ends before the scene does.
  Core::SceneScope none(&empty, globalCore);
  ASSERT_EQ(globalCore->GetMainPreviewObject(), nullptr);
  t.M = Matrix::Translation(Vec3d(1, 2, 3));
  const Matrix before = t.M;
  // The press fails, yet it has already set the size to 0; the height and its copy keep their
  // default of 1.
  ASSERT_EQ(t.MouseDown(anchor, &ctx, Matrix()), 0);
  EXPECT_EQ(Size(), 0.0);
  EXPECT_EQ(Height(), 1.0);
  EXPECT_EQ(t.helperHeight, 1.0);
  EXPECT_FALSE(t.HasAnchor());
  EXPECT_TRUE(SameMatrix(t.M, before));
  EXPECT_EQ(t.MouseDrag(onPlane, &ctx), 1);  // still nothing to span from
  EXPECT_TRUE(SameMatrix(t.M, before));
}

// Each placement that would divide by zero keeps the frame and the size, and
// still answers 1; the release still refreshes the copies.
TEST_F(Placement, DegeneratePlacementsKeepFiniteValues) {
  struct Case {
    const char *what;
    Vec3d hit;      // the anchor
    bool down;      // MouseDown first
    bool scripted;  // the view ray below instead of the camera's
    Vec3d origin, direction;
  };
  const Vec3d a(kR, 0, 0);
  // With the anchor at (kR, 0, 0) the drag plane is x = kR. The first ray hits it at the anchor,
  // leaving no length to make an x axis from; the second never meets it, so the division has a
  // zero denominator. An anchor at the world origin gives no outward direction at all.
  const Case cases[] = {
      {"ray meets the plane at the anchor", a, true, true, Vec3d(kR + 100.0, 0, 0), Vec3d(-1, 0, 0)},
      {"ray parallel to the plane", a, true, true, Vec3d(kR + 100.0, 0, 0), Vec3d(0, 1, 0)},
      {"anchor at the world origin", Vec3d(0, 0, 0), true, false, Vec3d(), Vec3d()},
      {"drag before any press", a, false, false, Vec3d(), Vec3d()},
      {"ray not finite", a, true, true, Vec3d(kR + 100.0, 0, 0), Vec3d(NAN, -1, 0)},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    // A new helper per case, so that an anchor from the previous case can't turn the drag before
    // any press into a valid one.
    ORiversTerrain h;
    planet->at = k.hit;
    camera.scripted = k.scripted;
    camera.origin = k.origin;
    camera.direction = k.direction;
    // A frame that no placement would produce, to make any overwriting visible.
    h.M = Matrix::Translation(Vec3d(5, 6, 7));
    const Matrix before = h.M;
    if (k.down) ASSERT_EQ(h.MouseDown(k.hit, &ctx, Matrix()), 1);
    // Read after the press: 0 where there was one, the default 1 in the case without. The drag has
    // to keep whichever it is.
    const double size = h.params[ORiversTerrain::kHelperSize]->GetDouble(Dc());
    EXPECT_EQ(h.MouseDrag(Vec3d(kR, 300.0, 200.0), &ctx), 1);
    EXPECT_TRUE(SameMatrix(h.M, before));
    EXPECT_EQ(h.params[ORiversTerrain::kHelperSize]->GetDouble(Dc()), size);
    h.params[ORiversTerrain::kValleyWidth]->Set(0.3, Dc());
    EXPECT_EQ(h.MouseUp(Vec3d(kR, 300.0, 200.0), &ctx), 1);
    EXPECT_TRUE(SameMatrix(h.M, before));
    EXPECT_EQ(h.twiceValleyWidth, 0.6);
    EXPECT_TRUE(FiniteMatrix(h.M));
    EXPECT_TRUE(std::isfinite(h.helperSize));
    EXPECT_TRUE(std::isfinite(h.helperHeight));
    // Mapping must cope with what is left behind, a size of 0 after a press included.
    Vec3d w;
    h.LocalToWorld(Vec2d(0.5, 0.5), w);
    EXPECT_TRUE(Finite(w));
    Vec2d uv;
    double blend = -1;
    h.WorldToLocal(Vec3d(kR, 1, 1), uv, &blend);
    EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y) && std::isfinite(blend));
  }
  camera.scripted = false;
}

// ---------------------------------------------------------------- mapping in a plain frame

// A response curve that counts its evaluations.
class CountingCurve : public CurveHolder {
 public:
  CountingCurve() : CurveHolder(1, "Response Curve") {}
  mutable int evaluated = 0;
  // Forwards to the real curve, so blends keep their values while being counted.
  double EvalGrey(double x) const override {
    ++evaluated;
    return CurveHolder::EvalGrey(x);
  }
};

// Identity frame, side 6, height 5: the local point (3, 0, 4) lies on the
// sphere of radius 5 and maps exactly onto the side u = 1.
class Mapping : public ::testing::Test {
 protected:
  // Writes the copies directly and leaves the parameters at their defaults, so an Update in these
  // tests would undo the setup.
  void SetUp() override {
    t.helperSize = 6.0;
    t.helperHeight = 5.0;
  }
  ORiversTerrain t;
};

TEST_F(Mapping, PointsOnASideJustOutsideAndAtTheCentre) {
  struct Case {
    Vec3d world;
    int inside;
    Vec2d uv;
    double tol;
  };
  // The first two points have length 5, so they need no rescaling and land on the side exactly,
  // with no tolerance; the side counts as inside. The points on the z axis show that distance
  // doesn't matter. The last has length about 5.0006 and u about 1.0002, just outside.
  const Case cases[] = {
      {Vec3d(3, 0, 4), 1, Vec2d(1, 0), 0},
      {Vec3d(0, -3, 4), 1, Vec2d(0, -1), 0},
      {Vec3d(0, 0, 7), 1, Vec2d(0, 0), 0},
      {Vec3d(0, 0, 0.001), 1, Vec2d(0, 0), 0},
      {Vec3d(3.001, 0, 4), 0, Vec2d(5 * 3.001 / Vec3d(3.001, 0, 4).Length() / 3, 0), 1e-12},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.world.x << " " << k.world.y << " " << k.world.z);
    // Starting values that no mapping of these points gives, so an output left unwritten shows up.
    Vec2d uv(9, 9);
    double blend = -1;
    EXPECT_EQ(t.WorldToLocal(k.world, uv, &blend), k.inside);
    EXPECT_NEAR(uv.x, k.uv.x, k.tol);
    EXPECT_NEAR(uv.y, k.uv.y, k.tol);
    // Outside the square the coordinates are still written, unclamped; it is the blend that drops
    // to 0.
    if (!k.inside) {
      EXPECT_GT(std::fabs(uv.x), 1.0);
      EXPECT_EQ(blend, 0.0);
    } else {
      // The curve's input is 1 at the centre and falls linearly to 0 at the sides, multiplied over
      // both axes: u = 0.5, v = 0 would give 0.5.
      const double b = std::fmax(0.0, 1 - std::fabs(uv.x)) * std::fmax(0.0, 1 - std::fabs(uv.y));
      EXPECT_EQ(blend, std::fmin(1.0, std::fmax(0.0, t.ResponseCurve()->EvalGrey(b))));
    }
  }
  // On the side the blend is the curve at 0; at the centre at 1.
  double blend = -1;
  Vec2d uv;
  t.WorldToLocal(Vec3d(3, 0, 4), uv, &blend);
  EXPECT_EQ(blend, t.ResponseCurve()->EvalGrey(0.0));
  t.WorldToLocal(Vec3d(0, 0, 7), uv, &blend);
  EXPECT_EQ(blend, 1.0);
}

TEST_F(Mapping, TheLocalOriginMapsNothing) {
  Vec2d uv(9, 9);
  double blend = -1;
  // A point at the local origin has no direction to project along. The outputs are still written,
  // as zeros.
  EXPECT_EQ(t.WorldToLocal(Vec3d(0, 0, 0), uv, &blend), 0);
  EXPECT_EQ(uv, Vec2d(0, 0));
  EXPECT_EQ(blend, 0.0);
  Vec3d w(9, 9, 9);
  t.helperHeight = 0.0;
  t.LocalToWorld(Vec2d(0, 0), w);  // no direction: the local origin
  EXPECT_EQ(w, Vec3d(0, 0, 0));
  t.M = Matrix::Translation(Vec3d(10, 20, 30));
  t.LocalToWorld(Vec2d(0, 0), w);
  EXPECT_EQ(w, Vec3d(10, 20, 30));
}

TEST_F(Mapping, BlendIsClampedToZeroToOne) {
  for (double y : {1.7, -0.4}) {
    SCOPED_TRACE(y);
    // Two points at the same height make a flat curve, so 1.7 or -0.4 comes out whatever the
    // position.
    Curve *c = t.ResponseCurve()->GetCurve(1);
    c->Clear();
    c->AddPoint(0.0, y);
    c->AddPoint(1.0, y);
    double blend = -1;
    Vec2d uv;
    EXPECT_EQ(t.WorldToLocal(Vec3d(0, 0, 7), uv, &blend), 1);
    EXPECT_EQ(blend, y > 1 ? 1.0 : 0.0);
  }
}

TEST_F(Mapping, NullBlendWritesNothingAndSkipsTheCurve) {
  auto *counting = new CountingCurve;
  // WorldToLocal evaluates the holder in slot 0, so the counter goes there. The old one has to be
  // deleted by hand, as overwriting the pointer would lose it.
  delete t.curves[0];
  t.curves[0] = counting;
  Vec2d uv;
  EXPECT_EQ(t.WorldToLocal(Vec3d(1, 1, 4), uv, nullptr), 1);
  // Rescaled, this point has u of about 1.65, so both the inside and the outside path run without
  // a blend pointer.
  EXPECT_EQ(t.WorldToLocal(Vec3d(30, 1, 4), uv, nullptr), 0);
  EXPECT_EQ(counting->evaluated, 0);
  double blend = -1;
  t.WorldToLocal(Vec3d(1, 1, 4), uv, &blend);
  EXPECT_EQ(counting->evaluated, 1);
  EXPECT_GT(blend, 0.0);
}

// A size of 0 would mean 0 / 0 for this point, and an infinite one would squeeze every point onto
// the centre and call it inside. Negative zero compares equal to 0, but NaN compares equal to
// nothing and needs its own test.
TEST_F(Mapping, ASquareOfNoSizeMapsNothing) {
  for (double s : {0.0, -0.0, double(NAN), double(INFINITY)}) {
    SCOPED_TRACE(s);
    t.helperSize = s;
    Vec2d uv(9, 9);
    double blend = -1;
    EXPECT_EQ(t.WorldToLocal(Vec3d(0, 0, 7), uv, &blend), 0);
    EXPECT_EQ(uv, Vec2d(0, 0));
    EXPECT_EQ(blend, 0.0);
  }
}

TEST_F(Mapping, TheInverseFollowsTheMatrix) {
  // A turned and moved frame: the local centre (0, 0, h) goes where M puts it.
  t.M = Matrix::FromQuaternion(Quaternion(0.0, 0.6, 0.0, 0.8)) * Matrix::Translation(Vec3d(100, -50, 25));
  Vec3d centre = Vec3d(0, 0, 5) * t.M;
  Vec2d uv(9, 9);
  double blend = -1;
  EXPECT_EQ(t.WorldToLocal(centre, uv, &blend), 1);
  EXPECT_NEAR(uv.x, 0.0, 1e-12);
  EXPECT_NEAR(uv.y, 0.0, 1e-12);
  t.M = Matrix();  // changed again: the next mapping uses the new inverse
  EXPECT_EQ(t.WorldToLocal(Vec3d(3, 0, 4), uv, nullptr), 1);
  EXPECT_EQ(uv, Vec2d(1, 0));
}

}  // namespace
