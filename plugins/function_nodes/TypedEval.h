#pragma once
// Forwards the nine single-sample and nine block evaluations of a node to one
// pair of member templates of Derived, EvalAs<T> and SIMDEvalAs<T>, so a
// node's evaluation is written once for every value type.
#include <string>
#include "Function.h"

// Samples in an nx by ny block; none when either count is not positive.
inline int BlockSize(int nx, int ny) { return nx > 0 && ny > 0 ? nx * ny : 0; }

template <class Derived, class Base>
class TypedEval : public Base {
 public:
  using Base::Base;

  void Eval(int &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(double &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(Vec2d &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(Vec3d &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(Vec4d &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(Quaternion &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(Color &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(ColorA &o, FunContext *c) override { Self()->EvalAs(o, c); }
  void Eval(std::string &o, FunContext *c) override { Self()->EvalAs(o, c); }

  void SIMDEval(int *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(double *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(Color *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(ColorA *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }
  void SIMDEval(std::string *o, FunContext *c, int nx, int ny) override { Self()->SIMDEvalAs(o, c, nx, ny); }

 private:
  Derived *Self() { return static_cast<Derived *>(this); }
};
