#include "Vectors.h"

#include <algorithm>

namespace {

// Rotation of v by the angle about the unit axis k (Rodrigues), right-handed.
Vec3d RotateAbout(const Vec3d &k, double c, double s, const Vec3d &v) {
  return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0 - c));
}

}  // namespace

bool UnitVector(const Vec3d &v, Vec3d &out) {
  double m = std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
  if (!(m > 0) || !std::isfinite(m) || !std::isfinite(v.x + v.y + v.z)) return false;
  Vec3d w = v * (1.0 / m);
  out = w * (1.0 / w.Length());
  return true;
}

// --- Quaternion ---

Quaternion Quaternion::FromAxisAngle(const Vec3d &axis, double radians) {
  Vec3d k = axis.Normalized();
  if (k.Length() == 0) return Quaternion();
  double h = radians * 0.5;
  double s = std::sin(h);
  return {k.x * s, k.y * s, k.z * s, std::cos(h)};
}

Quaternion Quaternion::operator*(const Quaternion &b) const {
  return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
          w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

Quaternion Quaternion::Normalized() const {
  double l = Length();
  if (!(l > 0) || !std::isfinite(l)) return Quaternion();
  return *this * (1.0 / l);
}

Quaternion Quaternion::Inverse() const {
  double n = Dot(*this);
  // The zero quaternion has no inverse; the identity keeps callers finite.
  if (!(n > 0) || !std::isfinite(n)) return Quaternion();
  return Conjugate() * (1.0 / n);
}

Quaternion Quaternion::Log() const {
  double r = Length();
  if (!(r > 0)) return {0, 0, 0, -HUGE_VAL};
  double vl = std::sqrt(x * x + y * y + z * z);
  double lnr = std::log(r);
  if (vl == 0) return {0, 0, 0, lnr};
  // atan2 stays accurate near w = +-r, where acos(w / r) loses digits.
  double theta = std::atan2(vl, w);
  double f = theta / vl;
  return {x * f, y * f, z * f, lnr};
}

Quaternion Quaternion::Exp() const {
  double vl = std::sqrt(x * x + y * y + z * z);
  double ew = std::exp(w);
  // sin(t)/t by its series where the division would lose accuracy.
  double f = vl < 1e-8 ? 1.0 - vl * vl / 6.0 : std::sin(vl) / vl;
  return {x * f * ew, y * f * ew, z * f * ew, std::cos(vl) * ew};
}

Vec3d Quaternion::Rotate(const Vec3d &v) const {
  // q v q* expanded: v + 2w (u x v) + 2 u x (u x v), u the vector part.
  Vec3d u(x, y, z);
  Vec3d t = u.Cross(v) * 2.0;
  return v + t * w + u.Cross(t);
}

Quaternion Quaternion::Slerp(const Quaternion &a, const Quaternion &b, double t) {
  Quaternion bb = b;
  double d = a.Dot(b);
  if (d < 0) {  // q and -q are one rotation: take the shorter arc
    bb = -b;
    d = -d;
  }
  if (d > 0.9995) {
    // Nearly equal: sin(theta) is too small to divide by; interpolate linearly.
    return (a * (1.0 - t) + bb * t).Normalized();
  }
  double theta = std::acos(std::min(d, 1.0));
  double s = std::sin(theta);
  double wa = std::sin((1.0 - t) * theta) / s;
  double wb = std::sin(t * theta) / s;
  return a * wa + bb * wb;
}

// --- Matrix ---

void Matrix::SetIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

Matrix Matrix::AxisAngle(const Vec3d &axis, double radians) {
  Matrix out;
  Vec3d k;
  if (!UnitVector(axis, k)) return out;
  double c = std::cos(radians), s = std::sin(radians);
  // For row vectors, row i is the image of basis vector i.
  const Vec3d e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    Vec3d r = RotateAbout(k, c, s, e[i]);
    out.m[i][0] = r.x;
    out.m[i][1] = r.y;
    out.m[i][2] = r.z;
  }
  return out;
}

Matrix Matrix::Scale(double sx, double sy, double sz) {
  Matrix out;
  out.m[0][0] = sx;
  out.m[1][1] = sy;
  out.m[2][2] = sz;
  return out;
}

Matrix Matrix::Translation(const Vec3d &t) {
  Matrix out;
  out.m[3][0] = t.x;
  out.m[3][1] = t.y;
  out.m[3][2] = t.z;
  return out;
}

Matrix Matrix::FromQuaternion(const Quaternion &q) {
  Matrix out;
  Quaternion u = q.Normalized();
  const Vec3d e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    Vec3d r = u.Rotate(e[i]);
    out.m[i][0] = r.x;
    out.m[i][1] = r.y;
    out.m[i][2] = r.z;
  }
  return out;
}

Matrix Matrix::operator*(const Matrix &b) const {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += m[r][k] * b.m[k][c];
      out.m[r][c] = s;
    }
  return out;
}

Matrix Matrix::operator+(const Matrix &b) const {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m[r][c] + b.m[r][c];
  return out;
}

Matrix Matrix::operator*(double s) const {
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m[r][c] * s;
  return out;
}

Matrix Matrix::Inverse(bool *ok) const {
  double a[4][8];
  double scale = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
      scale = std::max(scale, std::fabs(m[r][c]));
    }
  bool good = scale > 0 && std::isfinite(scale);
  // A pivot this small against the largest entry means the matrix is singular
  // to working precision.
  const double tiny = scale * 1e-14;
  for (int col = 0; good && col < 4; ++col) {
    int piv = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
    if (!(std::fabs(a[piv][col]) > tiny)) {
      good = false;
      break;
    }
    if (piv != col)
      for (int c = 0; c < 8; ++c) std::swap(a[piv][c], a[col][c]);
    double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      double f = a[r][col];
      if (f == 0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  if (ok) *ok = good;
  Matrix out;
  if (!good) return out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = a[r][c + 4];
  return out;
}

Vec3d Matrix::TransformDirection(const Vec3d &v) const {
  return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
          v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

// Affine: column 3 is taken as (0, 0, 0, 1).
Vec3d operator*(const Vec3d &v, const Matrix &mat) {
  return mat.TransformDirection(v) + Vec3d(mat.m[3][0], mat.m[3][1], mat.m[3][2]);
}

Vec3d Matrix::operator*(const Vec3d &v) const { return v * *this; }

Vec3d &Vec3d::operator*=(const Matrix &mat) {
  *this = *this * mat;
  return *this;
}
