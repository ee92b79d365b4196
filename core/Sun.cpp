/*
 * Keeps a unit vector toward the sun, which SetTime derives from the time of day, the time of year
 * and the tilt, and answers the light queries from it. The colour is read from its parameter at
 * each query.
 */
#include "Sun.h"

#include <cmath>

#include "Core.h"
#include "ParamMaker.h"

namespace {
enum Slot { kColor = 0 };
constexpr double kPi = 3.14159265358979323846;

// Parameter reads outside an evaluation use the core's default context.
FunContext *ContextOr(FunContext *ctx) { return ctx ? ctx : globalCore ? &globalCore->defaultContext : nullptr; }
}  // namespace

Sun::Sun() {
  SetParamCount(1);
  MakeParam(*this, kColor, Color(1, 1, 1), "Sun Color");
  name = ClassName();
  SetTime(0.5, 0.25, 0.0);
}

ParamObj *Sun::Clone() {
  ParamObj *c = Light::Clone();
  if (auto *s = dynamic_cast<Sun *>(c)) s->towardSun_ = towardSun_;
  return c;
}

double Sun::TimeFraction(double v) {
  if (!std::isfinite(v)) return 0.0;
  double f = v - std::floor(v);
  // A tiny negative value rounds up to a whole turn.
  return f < 1.0 ? f : 0.0;
}

// Noon (0.5) gives 0, 0.25 gives +pi/2 and 0.75 gives -pi/2: the point under the sun moves
// westward.
double Sun::SubsolarLongitude(double timeOfDay) { return kPi * (1.0 - 2.0 * TimeFraction(timeOfDay)); }

void Sun::SetTime(double timeOfDay, double yearTime, double tiltDegrees) {
  double tilt = std::isfinite(tiltDegrees) ? tiltDegrees : 0.0;
  double lon = SubsolarLongitude(timeOfDay);
  // The declination is 0 at year time 0.25, +tilt at 0.5 and -tilt at 0.
  double decl = tilt * (kPi / 180.0) * std::sin(2.0 * kPi * (TimeFraction(yearTime) - 0.25));
  double c = std::cos(decl);
  towardSun_ = Vec3d(c * std::cos(lon), c * std::sin(lon), std::sin(decl));
}

Color Sun::UnshadowedIllumination(FunContext *ctx, Vec3d &dir) {
  // Light travels away from the sun, hence the sign.
  dir = -towardSun_;
  return params[kColor]->GetColor(ContextOr(ctx));
}

void Sun::GetGLPosition(double position[4]) {
  position[0] = towardSun_.x;
  position[1] = towardSun_.y;
  position[2] = towardSun_.z;
  // A fourth coordinate of 0 tells OpenGL this is a direction.
  position[3] = 0.0;
}

void Sun::GetGLDiffuse(double diffuse[4]) {
  Color c = params[kColor]->GetColor(ContextOr(nullptr));
  diffuse[0] = c.r;
  diffuse[1] = c.g;
  diffuse[2] = c.b;
  diffuse[3] = 1.0;
}
