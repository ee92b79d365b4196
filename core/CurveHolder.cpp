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
  auto it = std::lower_bound(points.begin(), points.end(), p.x, [](const CurvePoint &q, double v) { return q.x < v; });
  if (it != points.end() && it->x == p.x) {
    *it = p;  // one point per x
    return;
  }
  points.insert(it, p);
}

// Segment k's cubic, with its tangents by the monotone rule: zero at a local
// extreme, the harmonic mean of the slopes beside a point otherwise, and
// held to 0 .. 3 times the segment's own slope, so that the segment rises or
// falls between its ends without overshooting them.
Curve::Segment Curve::SegmentAt(size_t k) const {
  const size_t n = points.size();
  auto slope = [&](size_t i) { return (points[i + 1].y - points[i].y) / (points[i + 1].x - points[i].x); };
  auto tangent = [&](size_t i) {
    if (i == 0) return slope(0);
    if (i == n - 1) return slope(n - 2);
    double a = slope(i - 1), b = slope(i);
    if (a * b <= 0) return 0.0;
    return 2.0 / (1.0 / a + 1.0 / b);
  };
  Segment s;
  s.x0 = points[k].x;
  s.h = points[k + 1].x - points[k].x;
  s.y0 = points[k].y;
  s.y1 = points[k + 1].y;
  s.m0 = tangent(k) * s.h;
  s.m1 = tangent(k + 1) * s.h;
  const double d = slope(k) * s.h;
  if (d == 0) {
    s.m0 = s.m1 = 0;
  } else {
    s.m0 = std::max(0.0, std::min(s.m0 / d, 3.0)) * d;
    s.m1 = std::max(0.0, std::min(s.m1 / d, 3.0)) * d;
  }
  return s;
}

double Curve::Segment::At(double x) const {
  double t = (x - x0) / h;
  double t2 = t * t, t3 = t2 * t;
  double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * y0 + h10 * m0 + h01 * y1 + h11 * m1;
}

// The derivative in t is the quadratic 6t(1 - t)(y1 - y0) + m0 (3t^2 - 4t + 1)
// + m1 (3t^2 - 2t): its largest size lies at an end or at its vertex.
double Curve::Segment::Steepest() const {
  const double a = 3 * (m0 + m1) - 6 * (y1 - y0), b = 6 * (y1 - y0) - 4 * m0 - 2 * m1, c = m0;
  auto at = [&](double t) { return std::fabs((a * t + b) * t + c); };
  double m = std::fmax(at(0), at(1));
  if (a != 0) {
    const double t = -b / (2 * a);
    if (t > 0 && t < 1) m = std::fmax(m, at(t));
  }
  return m / h;
}

size_t Curve::SegmentOf(double x) const {
  return static_cast<size_t>(
             std::upper_bound(points.begin(), points.end(), x, [](double v, const CurvePoint &p) { return v < p.x; }) -
             points.begin()) -
         1;
}

double Curve::Eval(double x) const {
  const size_t n = points.size();
  if (n == 0) return x;
  if (!(x == x)) return x;
  if (n == 1 || x <= points[0].x) return points[0].y;
  if (x >= points[n - 1].x) return points[n - 1].y;
  return SegmentAt(SegmentOf(x)).At(x);
}

void Curve::Range(double lo, double hi, double &low, double &high, double &steepest) const {
  const size_t n = points.size();
  if (n == 0) {
    low = lo, high = hi, steepest = 1;
    return;
  }
  low = std::fmin(Eval(lo), Eval(hi));
  high = std::fmax(Eval(lo), Eval(hi));
  steepest = 0;
  if (n == 1 || !(lo < points[n - 1].x) || !(hi > points[0].x)) return;
  // Every segment the inputs reach; each lies between its ends' values.
  const size_t first = lo <= points[0].x ? 0 : SegmentOf(lo);
  const size_t last = hi >= points[n - 1].x ? n - 2 : SegmentOf(hi);
  for (size_t k = first; k <= last; ++k) {
    if (k > first) {
      low = std::fmin(low, points[k].y);
      high = std::fmax(high, points[k].y);
    }
    steepest = std::fmax(steepest, SegmentAt(k).Steepest());
  }
}

bool Curve::Load(VaskInputStream &in) {
  int32_t n = 0;
  in >> n;
  const bool handles = n == kHandleForm;
  if (handles) in >> n;
  // A count the frame cannot hold is a lie.
  const uint64_t pointSize = handles ? 6 * 8 + 4 : 2 * 8;
  if (!in.good() || n < 0 || n > kMaxCurvePoints || static_cast<uint64_t>(n) * pointSize > in.Remaining()) return false;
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
  for (const CurvePoint &p : points) out << p.x << p.y << p.left.x << p.left.y << p.right.x << p.right.y << p.flag;
}
