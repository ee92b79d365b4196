/*
 * Adds one to a single running count for each single evaluation, or the block's length for
 * EvalBlock, then forwards the call to the wrapped basis.
 */
#include "CountingNoise.h"

#include <algorithm>

double CountingNoise::Eval(double x) {
  ++count_;
  return inner_->Eval(x);
}
double CountingNoise::Eval(const Vec2d &p) {
  ++count_;
  return inner_->Eval(p);
}
double CountingNoise::Eval(const Vec3d &p) {
  ++count_;
  return inner_->Eval(p);
}
double CountingNoise::Eval(const Vec4d &p) {
  ++count_;
  return inner_->Eval(p);
}
void CountingNoise::VEval(double x, double &out) {
  ++count_;
  inner_->VEval(x, out);
}
void CountingNoise::VEval(const Vec2d &p, Vec2d &out) {
  ++count_;
  inner_->VEval(p, out);
}
void CountingNoise::VEval(const Vec3d &p, Vec3d &out) {
  ++count_;
  inner_->VEval(p, out);
}
void CountingNoise::VEval(const Vec4d &p, Vec4d &out) {
  ++count_;
  inner_->VEval(p, out);
}
void CountingNoise::EvalBlock(const Vec3d *p, int n, double *out) {
  // A negative n adds nothing; a block of 64 positions adds 64, as 64 single calls would.
  count_ += std::max(n, 0);
  inner_->EvalBlock(p, n, out);
}
