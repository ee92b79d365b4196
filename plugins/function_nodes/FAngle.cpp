/*
 * Sets up the angle node's two vector inputs and bounds its result over a region. Bound turns the
 * input bounds into a box of x and y differences, then reads the angle's range from the corners
 * and its rate from the box's nearest point to the origin.
 */
#include "FAngle.h"

#include "ParamMaker.h"
#include "ValueBound.h"

FAngle::FAngle() {
  SetParamCount(2);
  MakeParam<Vec3d>(*this, 0, Vec3d(0, 0, 0), "Vector 1", Attr().PerSample());
  MakeParam<Vec3d>(*this, 1, Vec3d(0, 0, 0), "Vector 2", Attr().PerSample());
  name = ClassName();
}

FAngle::~FAngle() {
  TellDependsOn(DEPEND_DELETED, nullptr);
  TellDependedOnBy(DEPEND_DELETED, nullptr);
}

void FAngle::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  ValueBound a, b;
  ParamBound(params[0], region, 3, a);
  ParamBound(params[1], region, 3, b);
  if (!a.Known() || !b.Known()) return;
  const Bounded x = a.Component(0) - b.Component(0), y = a.Component(1) - b.Component(1);
  if (!x.Finite() || !y.Finite()) return;
  const double centre = AngleOf(Vec3d(a.value[0], a.value[1], a.value[2]), Vec3d(b.value[0], b.value[1], b.value[2]));
  Bounded v{-180.0, 180.0, HUGE_VAL, HUGE_VAL};
  // Only a box clear of the jump line and the origin is narrowed: x -1..1 with y 2..3 gives about
  // -26.6..26.6.
  if (!(x.lo <= 0 && x.hi >= 0 && y.lo <= 0)) {
    v.lo = HUGE_VAL;
    v.hi = -HUGE_VAL;
    for (double cx : {x.lo, x.hi}) {
      for (double cy : {y.lo, y.hi}) {
        const double t = AngleOf(Vec3d(cx, cy, 0), Vec3d(0, 0, 0));
        v.lo = std::fmin(v.lo, t);
        v.hi = std::fmax(v.hi, t);
      }
    }
    // The test above keeps gx and gy from both being 0, so the division is finite.
    const double gx = x.lo > 0 ? x.lo : x.hi < 0 ? -x.hi : 0.0, gy = y.lo > 0 ? y.lo : y.hi < 0 ? -y.hi : 0.0;
    const double degrees = 180 / 3.141592653589793 / std::hypot(gx, gy);
    v.rate = ScaledRate(degrees, a.rate + b.rate);
    v.spread = ScaledRate(degrees, a.spread + b.spread);
  }
  out = ValueBound::Scalar(centre, v).As(components);
}
