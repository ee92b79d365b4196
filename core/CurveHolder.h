#pragma once
// Editable curves: control points (x, y) through which a smooth curve passes.
// Interpolation is monotone cubic (Fritsch-Carlson), so a curve never
// overshoots between points that rise or fall. Each point also carries the
// editor's left and right handles and a flag word; they are kept and stored
// but do not shape the curve.
#include <string>
#include <vector>
#include "VaskStream.h"
#include "Vectors.h"

struct CurvePoint {
  double x = 0;
  double y = 0;
  Vec2d left;   // handle before the point
  Vec2d right;  // handle after the point
  int32_t flag = 0;
};

class Curve {
 public:
  std::vector<CurvePoint> points;  // kept sorted by x
  // A point with both handles on itself.
  void AddPoint(double x, double y);
  // Sorted in by x; a point at the x of another replaces it whole. A point
  // with any value not finite is ignored.
  void AddPoint(const CurvePoint &p);
  void Clear() { points.clear(); }
  int NumPoints() const { return static_cast<int>(points.size()); }
  // Point i in x order; null outside 0 .. NumPoints() - 1.
  CurvePoint *GetPoint(int i) { return i >= 0 && i < NumPoints() ? &points[i] : nullptr; }
  const CurvePoint *GetPoint(int i) const { return i >= 0 && i < NumPoints() ? &points[i] : nullptr; }
  // The curve at x; beyond the first or last point it stays level. No points give x.
  double Eval(double x) const;
  // Over the inputs lo .. hi (lo <= hi, both finite): the lowest and highest
  // value and the steepest slope |dy/dx| of the curve there.
  void Range(double lo, double hi, double &low, double &high, double &steepest) const;
  // Reads either stored form (see the engine notes); false leaves the curve as it was.
  bool Load(VaskInputStream &in);
  // Always the form with handles.
  void Save(VaskOutputStream &out) const;

  // Leading word of the form with handles: the older form starts with its
  // point count, which is never negative.
  static constexpr int32_t kHandleForm = -2;

 private:
  // The cubic between points k and k + 1.
  struct Segment {
    double x0, h, y0, y1, m0, m1;
    double At(double x) const;
    double Steepest() const;  // the largest |dy/dx| on it
  };
  Segment SegmentAt(size_t k) const;
  // The segment x falls in, for points[0].x < x < the last point's x.
  size_t SegmentOf(double x) const;
};

class CurveHolder {
 public:
  // kind: the editor's curve kind; name: shown in the editor.
  CurveHolder(int kind, const std::string &name);
  virtual ~CurveHolder() = default;
  int kind;
  std::string name;
  Curve *GetCurve() { return &curve_; }
  const Curve *GetCurve() const { return &curve_; }
  // Curve number n: 1 is this holder's one curve; any other number null.
  Curve *GetCurve(int n) { return n == 1 ? &curve_ : nullptr; }
  void AddPoint(double x, double y) { curve_.AddPoint(x, y); }
  // Virtual so that a test can watch who evaluates a curve.
  virtual double EvalGrey(double x) const { return curve_.Eval(x); }
  bool Load(VaskInputStream &in) { return curve_.Load(in); }
  void Save(VaskOutputStream &out) const { curve_.Save(out); }

 private:
  Curve curve_;
};
