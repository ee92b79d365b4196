#include "CurveHolder.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kMaxCurvePoints = 1 << 16;
}

CurveHolder::CurveHolder(int k, const std::string &n) : kind(k), name(n) {
  // A new curve passes its input through.
  curve_.AddPoint(0.0, 0.0);
  curve_.AddPoint(1.0, 1.0);
}

void Curve::AddPoint(double x, double y) {
  CurvePoint p;
  p.x = x;
  p.y = y;
  p.left = p.right = Vec2d(x, y);
  AddPoint(p);
}

void Curve::AddPoint(const CurvePoint &p) {
  for (double v : {p.x, p.y, p.left.x, p.left.y, p.right.x, p.right.y})
    if (!std::isfinite(v)) return;
  auto it = std::lower_bound(points.begin(), points.end(), p.x,
                             [](const CurvePoint &q, double v) { return q.x < v; });
  if (it != points.end() && it->x == p.x) {
    *it = p;  // one point per x
    return;
  }
  points.insert(it, p);
}

double Curve::Eval(double x) const {
  const size_t n = points.size();
  if (n == 0) return x;
  if (!(x == x)) return x;
  if (n == 1 || x <= points[0].x) return points[0].y;
  if (x >= points[n - 1].x) return points[n - 1].y;
  size_t k = static_cast<size_t>(
                 std::upper_bound(points.begin(), points.end(), x,
                                  [](double v, const CurvePoint &p) { return v < p.x; }) -
                 points.begin()) - 1;
  // Tangents by the monotone rule: zero at a local extreme, harmonic mean otherwise.
  auto slope = [&](size_t i) { return (points[i + 1].y - points[i].y) / (points[i + 1].x - points[i].x); };
  auto tangent = [&](size_t i) {
    if (i == 0) return slope(0);
    if (i == n - 1) return slope(n - 2);
    double a = slope(i - 1), b = slope(i);
    if (a * b <= 0) return 0.0;
    return 2.0 / (1.0 / a + 1.0 / b);
  };
  double h = points[k + 1].x - points[k].x;
  double t = (x - points[k].x) / h;
  double m0 = tangent(k) * h, m1 = tangent(k + 1) * h;
  double d = slope(k) * h;
  // Keep the end tangents within the monotone bound as well.
  if (d == 0) {
    m0 = m1 = 0;
  } else {
    m0 = std::max(0.0, std::min(m0 / d, 3.0)) * d;
    m1 = std::max(0.0, std::min(m1 / d, 3.0)) * d;
  }
  double t2 = t * t, t3 = t2 * t;
  double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * points[k].y + h10 * m0 + h01 * points[k + 1].y + h11 * m1;
}

bool Curve::Load(VaskInputStream &in) {
  int32_t n = 0;
  in >> n;
  const bool handles = n == kHandleForm;
  if (handles) in >> n;
  // A count the frame cannot hold is a lie.
  const uint64_t pointSize = handles ? 6 * 8 + 4 : 2 * 8;
  if (!in.good() || n < 0 || n > kMaxCurvePoints || static_cast<uint64_t>(n) * pointSize > in.Remaining())
    return false;
  std::vector<CurvePoint> read;
  read.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    CurvePoint p;
    in >> p.x >> p.y;
    if (handles) {
      in >> p.left.x >> p.left.y >> p.right.x >> p.right.y >> p.flag;
    } else {
      p.left = p.right = Vec2d(p.x, p.y);
    }
    if (!in.good()) return false;
    read.push_back(p);
  }
  Curve c;
  for (const CurvePoint &p : read) c.AddPoint(p);
  points.swap(c.points);
  return true;
}

void Curve::Save(VaskOutputStream &out) const {
  out << kHandleForm << static_cast<int32_t>(points.size());
  for (const CurvePoint &p : points)
    out << p.x << p.y << p.left.x << p.left.y << p.right.x << p.right.y << p.flag;
}
