/*
 * Answers each evaluation with zero without reading the position, in the scalar, vector and block
 * forms alike.
 */
#include "ZeroNoise.h"

#include <algorithm>

double ZeroNoise::Eval(double) { return 0.0; }
double ZeroNoise::Eval(const Vec2d &) { return 0.0; }
double ZeroNoise::Eval(const Vec3d &) { return 0.0; }
double ZeroNoise::Eval(const Vec4d &) { return 0.0; }
void ZeroNoise::VEval(double, double &out) { out = 0.0; }
void ZeroNoise::VEval(const Vec2d &, Vec2d &out) { out = Vec2d(0, 0); }
void ZeroNoise::VEval(const Vec3d &, Vec3d &out) { out = Vec3d(0, 0, 0); }
void ZeroNoise::VEval(const Vec4d &, Vec4d &out) { out = Vec4d(0, 0, 0, 0); }
// A negative n is taken as 0, which leaves out untouched.
void ZeroNoise::EvalBlock(const Vec3d *, int n, double *out) { std::fill(out, out + std::max(n, 0), 0.0); }
