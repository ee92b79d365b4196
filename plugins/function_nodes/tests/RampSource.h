#pragma once
// A generator for the node tests: its value at a sample is made from the
// sample's point and a seed, with distinct components in every type, so a
// node that mixes up inputs, samples or components shows it. It counts its
// evaluations and notes the scratch stack's depth at its block evaluations.
#include <string>
#include "Core.h"
#include "Function.h"
#include "ParamConvert.h"

class RampSource : public Function {
 public:
  explicit RampSource(double seed = 0.0) : seed(seed) { name = ClassName(); }
  uint32_t UniqueID() override { return 0x7E0001; }
  std::string ClassName() override { return "Ramp Source"; }

  double seed;
  int evals = 0;
  int blockEvals = 0;
  int depthInBlock = -1;

  void Eval(int &o, FunContext *c) override {
    ++evals;
    o = paramconv::Trunc(c->point.x * 3 + seed);
  }
  void Eval(double &o, FunContext *c) override {
    ++evals;
    o = c->point.x + seed;
  }
  void Eval(Vec2d &o, FunContext *c) override {
    ++evals;
    o = Vec2d(c->point.x + seed, c->point.y - seed);
  }
  void Eval(Vec3d &o, FunContext *c) override {
    ++evals;
    o = Vec3d(c->point.x + seed, c->point.y - seed, c->point.z * seed);
  }
  void Eval(Vec4d &o, FunContext *c) override {
    ++evals;
    o = Vec4d(c->point.x + seed, c->point.y - seed, c->point.z * seed, c->point.x - c->point.y);
  }
  void Eval(Quaternion &o, FunContext *c) override {
    ++evals;
    o = Quaternion(c->point.x + seed, c->point.y, c->point.z - seed, 1 + c->point.x * c->point.y);
  }
  void Eval(Color &o, FunContext *c) override {
    ++evals;
    o = Color(c->point.x + seed, c->point.y - seed, c->point.z * seed);
  }
  void Eval(ColorA &o, FunContext *c) override {
    ++evals;
    o = ColorA(c->point.x + seed, c->point.y - seed, c->point.z * seed, seed);
  }
  // Long enough to live on the heap, so a text that was never constructed shows.
  void Eval(std::string &o, FunContext *c) override {
    ++evals;
    o = "source " + std::to_string(static_cast<int>(seed)) + " at sample " +
        std::to_string(static_cast<int>(c->point.x));
  }

  template <class T>
  void Block(T *o, FunContext *c, int nx, int ny) {
    ++blockEvals;
    depthInBlock = globalCore->memStack.Depth();
    for (int i = 0; i < nx * ny; ++i) Eval(o[i], c + i);
  }
  void SIMDEval(int *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(double *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(Color *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(ColorA *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
  void SIMDEval(std::string *o, FunContext *c, int nx, int ny) override { Block(o, c, nx, ny); }
};
