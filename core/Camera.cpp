#include "Camera.h"

#include <algorithm>
#include <cmath>

#include "Core.h"
#include "ParamMaker.h"
#include "PlanetFrame.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A view direction this close to the vertical (the sine of its tilt) counts
// as straight down or up: its heading is taken from the up vector instead.
constexpr double kVertical = 1e-9;
// Direction and up closer than this (the sine of their angle) are parallel.
constexpr double kParallel = 1e-12;

bool Finite(const Vec3d &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Usable(double v) { return v > 0 && std::isfinite(v); }

// The unit quaternion of a usable rotation; false for a zero or non-finite one.
bool UnitQuaternion(const Quaternion &q, Quaternion &out) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
  // Already unit: renormalising would only move the last bits.
  if (std::fabs(q.Dot(q) - 1.0) <= 4e-16) {
    out = q;
    return true;
  }
  double m = std::max(std::max(std::fabs(q.x), std::fabs(q.y)), std::max(std::fabs(q.z), std::fabs(q.w)));
  if (!(m > 0)) return false;
  Quaternion s = q * (1.0 / m);
  out = s * (1.0 / s.Length());
  return true;
}

// The rotation taking x, y and z to the orthonormal right-handed r, u and b.
Quaternion FromBasis(const Vec3d &r, const Vec3d &u, const Vec3d &b) {
  // Rotation matrix with r, u, b as columns.
  const double m00 = r.x, m01 = u.x, m02 = b.x;
  const double m10 = r.y, m11 = u.y, m12 = b.y;
  const double m20 = r.z, m21 = u.z, m22 = b.z;
  Quaternion q;
  double tr = m00 + m11 + m22;
  // Divide by the largest of the four, so no component loses its digits.
  if (tr > 0) {
    double s = std::sqrt(tr + 1.0) * 2.0;
    q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s);
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = Quaternion(0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = Quaternion((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s);
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s);
  }
  return q.Normalized();
}

// Turns in 0 <= t < 1 of an angle from atan2.
double Turns(double radians) {
  double t = radians / (2.0 * kPi);
  if (t < 0) t += 1.0;
  return t < 1.0 ? t : 0.0;
}

}  // namespace

Camera::Camera() {
  SetParamCount(3);
  MakeParam(*this, kPosition, Vec3d(0, 0, 2e7), "Position");
  MakeParamAs<QuaternionParam>(*this, kOrientation, Vec4d(0, 0, 0, 1), "Orientation");
  MakeParam(*this, kFieldOfView, kDefaultFOV, "Field of View", Attr().Range(kMinFOV, kMaxFOV));
  name = ClassName();
  CachePose(Vec3d(0, 0, 2e7), Quaternion());
  aspect = static_cast<double>(imageWidth) / imageHeight;
  fovWidth_ = viewWidth = 2.0 * std::tan(kDefaultFOV / 2.0);
  viewHeight = viewWidth / aspect;
}

// --- parameters and fields ---

int Camera::Save(VaskOutputStream &out) {
  params[kFieldOfView]->Set(std::min(std::max(GetFOV(), kMinFOV), kMaxFOV), nullptr);
  return ParamObj::Save(out);
}

ParamObj *Camera::Clone() {
  Camera *c = dynamic_cast<Camera *>(ParamObj::Clone());
  if (!c) return c;
  c->imageWidth = imageWidth;
  c->imageHeight = imageHeight;
  c->aspect = aspect;
  c->viewWidth = viewWidth;
  c->viewHeight = viewHeight;
  c->nearClip = nearClip;
  c->farClip = farClip;
  c->redraw = redraw;
  c->fovWidth_ = fovWidth_;
  // The pose this camera holds, which may have been read at another time
  // than the default context's.
  c->CachePose(position_, orientation_);
  return c;
}

void Camera::Update(int index, FunContext *ctx) {
  if (index == kPosition || index == -1) {
    Vec3d p = params[kPosition]->GetVec3d(ctx);
    if (Finite(p) && p != Vec3d() && p != position_) {
      CachePose(p, orientation_);
      redraw = 1;
    }
  }
  if (index == kOrientation || index == -1) {
    Quaternion q;
    if (UnitQuaternion(params[kOrientation]->GetQuaternion(ctx), q) && q != orientation_) {
      CachePose(position_, q);
      redraw = 1;
    }
  }
  if (index == kFieldOfView) {
    double f = params[kFieldOfView]->GetDouble(ctx);
    if (std::isfinite(f)) {
      f = std::min(std::max(f, kMinFOV), kMaxFOV);
      fovWidth_ = viewWidth = 2.0 * std::tan(f / 2.0);
      viewHeight = viewWidth / EffectiveAspect();
    }
  }
  ParamObj::Update(index, ctx);
}

void Camera::Invalidate() {
  // Every query reads the fields as they are, so only the view needs telling.
  redraw = 1;
}

bool Camera::SetAspect(double a, FunContext *) {
  if (!Usable(a)) return false;
  aspect = a;
  viewHeight = PlaneWidth() / a;
  return true;
}

double Camera::GetFOV() const { return 2.0 * std::atan(PlaneWidth() / 2.0); }

bool Camera::SetFOV(double fov, FunContext *ctx) {
  if (!std::isfinite(fov)) return false;
  fov = std::min(std::max(fov, kMinFOV), kMaxFOV);
  params[kFieldOfView]->Set(fov, ctx);
  fovWidth_ = viewWidth = 2.0 * std::tan(fov / 2.0);
  viewHeight = viewWidth / EffectiveAspect();
  return true;
}

double Camera::PlaneWidth() const { return Usable(viewWidth) ? viewWidth : fovWidth_; }

double Camera::PlaneHeight() const { return Usable(viewHeight) ? viewHeight : PlaneWidth() / EffectiveAspect(); }

double Camera::EffectiveAspect() const {
  if (Usable(aspect)) return aspect;
  return static_cast<double>(std::max(imageWidth, 1)) / std::max(imageHeight, 1);
}

// --- pose ---

void Camera::CachePose(const Vec3d &position, const Quaternion &unit) {
  position_ = position;
  orientation_ = unit;
  right_ = unit.Rotate(Vec3d(1, 0, 0));
  up_ = unit.Rotate(Vec3d(0, 1, 0));
  direction_ = unit.Rotate(Vec3d(0, 0, -1));
}

void Camera::WritePose(const Vec3d &position, const Quaternion &unit, FunContext *ctx) {
  if (position != position_) params[kPosition]->Set(position, ctx);
  params[kOrientation]->Set(unit, ctx);
  CachePose(position, unit);
  redraw = 1;
}

Vec3d Camera::GetPosition(FunContext *) const { return position_; }
Vec3d Camera::GetDirection(FunContext *) const { return direction_; }
Vec3d Camera::GetUpVector(FunContext *) const { return up_; }
Vec3d Camera::GetRightVector(FunContext *) const { return right_; }
Vec3d Camera::EyePosition(FunContext *) const { return position_; }
Quaternion Camera::GetOrientation(FunContext *) const { return orientation_; }

bool Camera::SetPosition(const Vec3d &p, FunContext *ctx) {
  if (!Finite(p) || p == Vec3d()) return false;
  params[kPosition]->Set(p, ctx);
  CachePose(p, orientation_);
  redraw = 1;
  return true;
}

bool Camera::SetOrientation(const Vec3d &direction, const Vec3d &up, FunContext *ctx) {
  Vec3d d, u, r;
  if (!UnitVector(direction, d) || !UnitVector(up, u)) return false;
  Vec3d side = d.Cross(u);
  if (!(side.Length() >= kParallel) || !UnitVector(side, r)) return false;
  Vec3d trueUp = r.Cross(d);
  WritePose(position_, FromBasis(r, trueUp, -d), ctx);
  return true;
}

bool Camera::SetOrientation(const Quaternion &q, FunContext *ctx) {
  Quaternion u;
  if (!UnitQuaternion(q, u)) return false;
  WritePose(position_, u, ctx);
  return true;
}

bool Camera::Rotate(const Quaternion &q, FunContext *ctx) {
  Quaternion u, turned;
  if (!UnitQuaternion(q, u) || !UnitQuaternion(u * orientation_, turned)) return false;
  WritePose(position_, turned, ctx);
  return true;
}

// --- mapping ---

Ray Camera::GetRay(double x, double y) const {
  Vec3d d = direction_ + right_ * ((x - 0.5) * PlaneWidth()) + up_ * ((y - 0.5) * PlaneHeight());
  Ray ray;
  ray.origin = position_;
  // A non-finite image point gives the view direction rather than no ray.
  if (!UnitVector(d, ray.dir)) ray.dir = direction_;
  return ray;
}

Vec2d Camera::ViewPosition(const Vec3d &world) const {
  const Vec2d none(-1, -1);
  Vec3d v = world - position_;
  double depth = v.Dot(direction_);
  if (!(depth > 0)) return none;
  Vec2d view(v.Dot(right_) / (depth * PlaneWidth()) + 0.5, v.Dot(up_) / (depth * PlaneHeight()) + 0.5);
  if (!std::isfinite(view.x) || !std::isfinite(view.y)) return none;
  return view;
}

void Camera::ViewRay(const Vec2d &view, Vec3d &origin, Vec3d &dir) const {
  Ray r = GetRay(view.x, view.y);
  origin = r.origin;
  dir = r.dir;
}

double Camera::SampleSpacing(const Vec3d &point) const {
  return (point - position_).Length() * PlaneWidth() / std::max(imageWidth, 1);
}

// --- geography ---

void Camera::GetLongLat(double &lon, double &lat) const {
  lon = std::atan2(position_.y, position_.x);
  lat = std::atan2(position_.z, std::hypot(position_.x, position_.y));
}

bool Camera::SetLongLat(double lon, double lat, FunContext *ctx) {
  if (!std::isfinite(lon) || !std::isfinite(lat)) return false;
  double r = position_.Length();
  double c = std::cos(lat);
  Vec3d p(r * c * std::cos(lon), r * c * std::sin(lon), r * std::sin(lat));
  if (!Finite(p) || p == Vec3d()) return false;
  return SetAttitude(p, GetAttitude(), ctx);
}

Camera::Attitude Camera::GetAttitude() const {
  PlanetFrame f = PlanetFrame::At(position_);
  Vec3d d = f.ToLocal(direction_);
  double level = std::hypot(d.x, d.y);
  Attitude a;
  if (level < kVertical) {
    // Straight down the heading is where the top of the picture points,
    // straight up where its bottom points; the roll is folded into it.
    Vec3d top = f.ToLocal(up_) * (d.z < 0 ? 1.0 : -1.0);
    a.heading = Turns(std::atan2(top.x, top.y));
    a.pitch = d.z < 0 ? -1.0 : 1.0;
    a.roll = 0.0;
    return a;
  }
  a.heading = Turns(std::atan2(d.x, d.y));
  // atan2 of the two sides keeps its digits near the vertical, where asin does not.
  a.pitch = std::atan2(d.z, level) / (kPi / 2.0);
  a.roll = std::atan2(-right_.Dot(f.up), up_.Dot(f.up)) / kPi;
  return a;
}

bool Camera::SetAttitude(const Vec3d &position, const Attitude &a, FunContext *ctx) {
  PlanetFrame f = PlanetFrame::At(position);
  double h = 2.0 * kPi * a.heading;
  double p = (kPi / 2.0) * std::min(std::max(a.pitch, -1.0), 1.0);
  double r = kPi * a.roll;
  Vec3d ahead = f.north * std::cos(h) + f.east * std::sin(h);
  Vec3d levelRight = ahead.Cross(f.up);
  Vec3d dir = ahead * std::cos(p) + f.up * std::sin(p);
  Vec3d up = f.up * std::cos(p) - ahead * std::sin(p);
  Vec3d right = levelRight * std::cos(r) - up * std::sin(r);
  up = up * std::cos(r) + levelRight * std::sin(r);
  Quaternion q;
  if (!UnitQuaternion(FromBasis(right, up, -dir), q)) return false;
  WritePose(position, q, ctx);
  return true;
}

double Camera::GetHeading() const { return GetAttitude().heading; }
double Camera::GetPitch() const { return GetAttitude().pitch; }
double Camera::GetRoll() const { return GetAttitude().roll; }

bool Camera::SetHeading(double heading, FunContext *ctx) {
  if (!std::isfinite(heading)) return false;
  Attitude a = GetAttitude();
  a.heading = heading;
  return SetAttitude(position_, a, ctx);
}

bool Camera::SetPitchRoll(double pitch, double roll, FunContext *ctx) {
  if (!std::isfinite(pitch) || !std::isfinite(roll)) return false;
  Attitude a = GetAttitude();
  a.pitch = pitch;
  a.roll = roll;
  return SetAttitude(position_, a, ctx);
}
