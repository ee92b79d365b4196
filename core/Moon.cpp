#include "Moon.h"

#include <cmath>

#include "Core.h"
#include "ParamMaker.h"
#include "Sun.h"

namespace {
enum Slot { kRadius = 0, kDistance = 1, kColor = 2, kPhase = 3 };
constexpr double kPi = 3.14159265358979323846;
}  // namespace

Moon::Moon() {
  SetParamCount(4);
  MakeParam<double>(*this, kRadius, 1737000.0, "Radius");
  MakeParam<double>(*this, kDistance, 384400000.0, "Distance");
  MakeParam<Color>(*this, kColor, Color(0.8, 0.8, 0.75), "Color");
  MakeParam<double>(*this, kPhase, 0.0, "Phase");
  name = ClassName();
  Update(-1, nullptr);
}

ParamObj *Moon::Clone() {
  ParamObj *c = Satellite::Clone();
  if (auto *m = dynamic_cast<Moon *>(c)) m->SetTime(timeOfDay_, 0.0);
  return c;
}

void Moon::Update(int index, FunContext *ctx) {
  FunContext *c = ctx ? ctx : globalCore ? &globalCore->defaultContext : nullptr;
  radius_ = params[kRadius]->GetDouble(c);
  distance_ = params[kDistance]->GetDouble(c);
  // A fraction of a turn like the times, so it wraps and never goes NaN.
  phase_ = Sun::TimeFraction(params[kPhase]->GetDouble(c));
  Place();
  Satellite::Update(index, ctx);
}

Color Moon::GetColor(FunContext *ctx) { return params[kColor]->GetColor(ctx); }

void Moon::SetTime(double timeOfDay, double) {
  timeOfDay_ = timeOfDay;
  Place();
}

void Moon::Place() {
  double lon = Sun::SubsolarLongitude(timeOfDay_) + 2.0 * kPi * phase_;
  centre_ = Vec3d(distance_ * std::cos(lon), distance_ * std::sin(lon), 0.0);
  // The object's origin is the centre; its axes stay as they are.
  M(3, 0) = centre_.x;
  M(3, 1) = centre_.y;
  M(3, 2) = centre_.z;
}
