#pragma once
// Editable curves: control points (x, y) through which a smooth curve passes.
// Interpolation is monotone cubic (Fritsch-Carlson), so a curve never
// overshoots between points that rise or fall.
#include <string>
#include <vector>
#include "VaskStream.h"

struct CurvePoint {
  double x = 0;
  double y = 0;
};

class Curve {
 public:
  std::vector<CurvePoint> points;  // kept sorted by x
  void AddPoint(double x, double y);
  void Clear() { points.clear(); }
  int NumPoints() const { return static_cast<int>(points.size()); }
  // The curve at x; beyond the first or last point it stays level. No points give x.
  double Eval(double x) const;
  bool Load(VaskInputStream &in);
  void Save(VaskOutputStream &out) const;
};

class CurveHolder {
 public:
  // kind: the editor's curve kind; name: shown in the editor.
  CurveHolder(int kind, const std::string &name);
  int kind;
  std::string name;
  Curve *GetCurve() { return &curve_; }
  const Curve *GetCurve() const { return &curve_; }
  void AddPoint(double x, double y) { curve_.AddPoint(x, y); }
  double EvalGrey(double x) const { return curve_.Eval(x); }
  bool Load(VaskInputStream &in) { return curve_.Load(in); }
  void Save(VaskOutputStream &out) const { curve_.Save(out); }

 private:
  Curve curve_;
};
