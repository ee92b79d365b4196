#pragma once
// A function node of a planet's graph: typed evaluation of one sample or a block.
#include <cstdint>
#include <string>
#include "ParamObj.h"
#include "ValueBound.h"

class Function : public ParamObj {
 public:
  int active = 1;
  uint32_t functionFlags = 0;
  int32_t fixedOctaves = 0;

  Function() = default;
  ~Function() override;

  OTYPE ObjectType() override { return OTYPE_FUNCTION; }

  virtual void SetActive(int a) { active = a; }
  int IsActive() const { return active; }
  virtual std::string Category();
  // A node whose natural value is a double only needs Eval(double &): the
  // other types derive from it (int truncates, vectors repeat it, ...).
  virtual void Eval(int &out, FunContext *ctx);
  virtual void Eval(double &out, FunContext *ctx);
  virtual void Eval(Vec2d &out, FunContext *ctx);
  virtual void Eval(Vec3d &out, FunContext *ctx);
  virtual void Eval(Vec4d &out, FunContext *ctx);
  virtual void Eval(Quaternion &out, FunContext *ctx);
  virtual void Eval(Color &out, FunContext *ctx);
  virtual void Eval(ColorA &out, FunContext *ctx);
  virtual void Eval(std::string &out, FunContext *ctx);
  virtual void SetOverriddenParam(Param *driven);
  // Blocks of nx * ny samples; the base evaluates active samples one by one
  // and gives inactive ones the zero value.
  virtual void SIMDEval(int *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(double *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(Vec2d *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(Vec3d *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(Vec4d *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(Quaternion *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(Color *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(ColorA *out, FunContext *ctx, int nx, int ny);
  virtual void SIMDEval(std::string *out, FunContext *ctx, int nx, int ny);
  virtual int IsValidGenerator() { return 1; }
  virtual int IsValidSpace() { return 1; }
  virtual uint32_t UsageFlags() { return 0; }
  // What the value, asked as `components` numbers (1 to 4: double to
  // Vec4d), can be over a region of the sample space (ValueBound.h). The
  // base knows nothing of it.
  virtual void Bound(const BoundRegion &region, int components, ValueBound &out);

 private:
  template <class T>
  void SampleBySample(T *out, FunContext *ctx, int nx, int ny);
};

// Connects f as the generator of p and lets f make its inputs for p's type;
// false (nothing changed) when Param::SetFunction refuses the link.
bool ConnectGenerator(Param *p, Function *f);
