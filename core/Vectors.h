#pragma once
// Vector, rotation and transform value types of the engine layer (all doubles).
#include <cmath>

struct Vec2d {
  double x = 0, y = 0;
  Vec2d() = default;
  Vec2d(double x_, double y_) : x(x_), y(y_) {}
  Vec2d operator+(const Vec2d &o) const { return {x + o.x, y + o.y}; }
  Vec2d operator-(const Vec2d &o) const { return {x - o.x, y - o.y}; }
  Vec2d operator*(double s) const { return {x * s, y * s}; }
  bool operator==(const Vec2d &o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2d &o) const { return !(*this == o); }
  double Dot(const Vec2d &o) const { return x * o.x + y * o.y; }
  double Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3d {
  double x = 0, y = 0, z = 0;
  Vec3d() = default;
  Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  Vec3d operator+(const Vec3d &o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3d operator-(const Vec3d &o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3d operator-() const { return {-x, -y, -z}; }
  Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec3d &operator+=(const Vec3d &o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3d &operator*=(const struct Matrix &m);  // row vector times a transform
  bool operator==(const Vec3d &o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Vec3d &o) const { return !(*this == o); }
  double Dot(const Vec3d &o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3d Cross(const Vec3d &o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec3d Normalized() const {
    double l = Length();
    return l > 0 ? *this * (1.0 / l) : *this;
  }
};

// The unit vector of v, scaled first so that huge and tiny vectors keep their
// direction; false (out untouched) for a zero or non-finite v.
bool UnitVector(const Vec3d &v, Vec3d &out);

struct Vec4d {
  double x = 0, y = 0, z = 0, w = 0;
  Vec4d() = default;
  Vec4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  Vec4d operator+(const Vec4d &o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Vec4d operator-(const Vec4d &o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  Vec4d operator*(double s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(const Vec4d &o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  bool operator!=(const Vec4d &o) const { return !(*this == o); }
  double Dot(const Vec4d &o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
  double Length() const { return std::sqrt(Dot(*this)); }
};

// Four doubles in storage order x, y, z, w; w is the scalar part.
struct Quaternion {
  double x = 0, y = 0, z = 0, w = 1;
  Quaternion() = default;
  Quaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  static Quaternion FromAxisAngle(const Vec3d &axis, double radians);
  Quaternion operator*(const Quaternion &b) const;  // Hamilton product, this on the left
  Quaternion operator+(const Quaternion &o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Quaternion operator*(double s) const { return {x * s, y * s, z * s, w * s}; }
  Quaternion operator-() const { return {-x, -y, -z, -w}; }
  bool operator==(const Quaternion &o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  bool operator!=(const Quaternion &o) const { return !(*this == o); }
  double Dot(const Quaternion &o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
  double Length() const { return std::sqrt(Dot(*this)); }
  Quaternion Normalized() const;
  Quaternion Conjugate() const { return {-x, -y, -z, w}; }
  Quaternion Inverse() const;
  Quaternion Log() const;
  Quaternion Exp() const;
  Vec3d Rotate(const Vec3d &v) const;  // this * v * inverse, for a unit quaternion
  static Quaternion Slerp(const Quaternion &a, const Quaternion &b, double t);
};

// 4x4 transform for row vectors: p' = p * M, row 3 holds the translation.
struct Matrix {
  double m[4][4];
  Matrix() { SetIdentity(); }
  void SetIdentity();
  static Matrix Identity() { return Matrix(); }
  // Right-handed turn about the axis (normalised); a zero or non-finite axis
  // gives the identity.
  static Matrix AxisAngle(const Vec3d &axis, double radians);
  Matrix &SetAxisAngle(double radians, const Vec3d &axis) { return *this = AxisAngle(axis, radians); }
  static Matrix Scale(double sx, double sy, double sz);
  static Matrix Translation(const Vec3d &t);
  static Matrix FromQuaternion(const Quaternion &q);
  double &operator()(int row, int col) { return m[row][col]; }
  double operator()(int row, int col) const { return m[row][col]; }
  Matrix operator*(const Matrix &b) const;
  Matrix operator+(const Matrix &b) const;
  Matrix operator*(double s) const;
  Matrix &operator*=(double s) { return *this = *this * s; }
  // Inverse by Gauss-Jordan elimination; a singular matrix gives the identity and ok=false.
  Matrix Inverse(bool *ok = nullptr) const;
  Matrix Invert() const { return Inverse(); }
  // The same transform as v * M, so M.Invert() * (v * M) gives v back.
  Vec3d operator*(const Vec3d &v) const;
  Vec3d TransformDirection(const Vec3d &v) const;  // no translation
};

Vec3d operator*(const Vec3d &v, const Matrix &m);
