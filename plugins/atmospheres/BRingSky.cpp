/*
 * Solves the ray from the eye against the sky sphere, then against the ring's plane, and adds the
 * ring's colour to the sky's, so the ring never hides the sky. Each colour is read only after the
 * context's point has moved to its own hit, so a colour that varies with position is sampled
 * there.
 */
#include "BRingSky.h"

#include <algorithm>
#include <cmath>

#include "AtmosParam.h"
#include "Camera.h"

BRingSky::BRingSky() {
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kSkyHeight, 6100000.0, "Sky Height");
  MakeParam(*this, kSkyColor, Color(0.0, 0.0, 1.0), "Sky Color", Attr().PerSample());
  MakeParam(*this, kInnerRadius, innerRadius, "Inner Ring Radius");
  MakeParam(*this, kOuterRadius, outerRadius, "Outer Ring Radius");
  MakeParam(*this, kRingColor, Color(0.5, 0.3, 0.05), "Ring Color", Attr().PerSample());
  name = ClassName();
}

BRingSky::~BRingSky() = default;

void BRingSky::Update(int index, FunContext *ctx) {
  if (index == kInnerRadius || index == -1) innerRadius = params[kInnerRadius]->GetDouble(ctx);
  if (index == kOuterRadius || index == -1) outerRadius = params[kOuterRadius]->GetDouble(ctx);
  ParamObj::Update(index, ctx);
}

Color BRingSky::Shade(FunContext *ctx) {
  const Color black(0, 0, 0);
  Vec3d eye = ctx->camera->EyePosition(ctx);
  Vec3d dir = ctx->dir;
  double radius = params[kSkyHeight]->GetDouble(ctx);

  double a = dir.Dot(dir);
  if (std::fabs(a) < 1e-10) return black;
  double b = 2.0 * dir.Dot(eye);
  double c = eye.Dot(eye) - radius * radius;
  double disc = b * b - 4.0 * a * c;
  if (disc < 0) return black;
  double root = std::sqrt(disc);
  // The larger root is the far hit, the one ahead when the eye is inside the sphere. With radius
  // 5, a unit direction and the eye 3 along it, the roots are -8 and 2, so t is 2.
  double t = std::max((-b - root) / (2.0 * a), (root - b) / (2.0 * a));
  if (t < 0) return black;

  ctx->point = eye + dir * t;
  Color sky = params[kSkyColor]->GetColor(ctx);

  // The ring lies in the plane x = 0; a ray parallel to it never meets it.
  if (std::fabs(dir.x) < 1e-10) return sky;
  double s = -eye.x / dir.x;
  if (s < 0) return sky;
  Vec3d q = eye + dir * s;
  double r = q.Length();
  // Both radii count as ring; the negated test also keeps the plain sky when a value is not a
  // number.
  if (!(r >= innerRadius && r <= outerRadius)) return sky;
  ctx->point = q;
  Color ring = params[kRingColor]->GetColor(ctx);
  return Color(sky.r + ring.r, sky.g + ring.g, sky.b + ring.b);
}
