#pragma once
// Image texture: looks an image up at a position, placed once or tiled, with
// filtering that follows the sample spacing of a block.
#include <cstdint>
#include <string>
#include "Bitmap.h"
#include "Function.h"

class BitmapMipmap;

class FBitmap : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1000C;
  FBitmap();
  ~FBitmap() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Bitmap Node"; }
  std::string Category() override { return "Utilities"; }
  int IsValidGenerator() override { return 1; }

  int ParamVersion() override { return 3; }
  int OldVersionNumParams(int version) override;
  int OldVersionParamLoad(int version, VaskInputStream &in) override;

  void Update(int index, FunContext *ctx) override;
  // Reads `name` into the image and rebuilds the mip-map. With singleAttempt
  // a failure is only reported; otherwise the bare file name is tried and
  // then the user is asked. `name` becomes the path that was read.
  void LoadBitmap(std::string &name, bool singleAttempt);

  void Eval(int &o, FunContext *c) override;
  void Eval(double &o, FunContext *c) override;
  void Eval(Vec2d &o, FunContext *c) override;
  void Eval(Vec3d &o, FunContext *c) override;
  void Eval(Vec4d &o, FunContext *c) override;
  void Eval(Quaternion &o, FunContext *c) override;
  void Eval(Color &o, FunContext *c) override;
  void Eval(ColorA &o, FunContext *c) override;
  void Eval(std::string &o, FunContext *c) override;

  void SIMDEval(int *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(double *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(Color *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(ColorA *o, FunContext *c, int nx, int ny) override;
  void SIMDEval(std::string *o, FunContext *c, int nx, int ny) override;

  // As a number: the grey without an image, the mean of the colour's
  // channels (0 to 1) with one; nothing bounds how steep an image is
  // between its texels.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  bool HasImage() const { return mipmap != nullptr; }

 private:
  Bitmap image;
  BitmapMipmap *mipmap = nullptr;

  // The colour of one sample (grey without an image, black outside it).
  Color SampleColor(FunContext *ctx);
  // Looks every active sample of a block up and hands its bytes to put(k, rgb);
  // samples that are inactive, outside or without an image get miss(k).
  template <class Put, class Miss>
  void BlockLookup(FunContext *ctx, int nx, int ny, Put put, Miss miss);
  // The block colour evaluation, then each colour converted.
  template <class T>
  void FromColorBlock(T *out, FunContext *ctx, int nx, int ny);
};
