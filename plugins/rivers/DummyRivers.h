#pragma once
// The river and terrain generator helper and the three functions that stand
// for the generator's outputs. The generator itself is not part of the
// program: the helper stores its settings, draws itself and maps points, and
// the functions yield the zero of every type.
#include <cstdint>
#include <string>

#include "EnumStringParser.h"
#include "Function.h"
#include "HelperObject.h"

class CurveHolder;

class ORiversTerrain : public HelperObject {
 public:
  static constexpr uint32_t kUniqueID = 0x72401;
  enum {
    kHelperSize,
    kHelperHeight,
    kDetailLevel,
    kRandomSeed,
    kLargeScaleFractalIndex,
    kRuggedness,
    kReliefBias,
    kFluctuationMode,
    kCrossoverSpringProbability,
    kValleyWidth,
    kRiverWidthScale,
    kNumParams
  };

  ORiversTerrain();
  ~ORiversTerrain() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_HELPEROBJECT; }
  std::string ClassName() override { return "River/Terrain Generator"; }

  // Copies the changed parameter (every one for -1) into the fields below.
  void Update(int which, FunContext *ctx) override;
  int ParamVersion() override { return 1; }
  // Versions 1 and 2 stored eleven and twelve records; 0 for any other.
  int OldVersionNumParams(int version) override;
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  void TransformEnd() override;
  // The centre of the square in the local frame.
  Vec3d FindTransformCentre() override { return Vec3d(0, 0, helperHeight); }

  // Placement: the press fixes the anchor on the surface, each drag spans the
  // square from it to the pointer.
  int MouseDown(Vec3d point, FunContext *ctx, const Matrix &) override;
  int MouseDrag(Vec3d point, FunContext *ctx) override;
  int MouseUp(Vec3d point, FunContext *ctx) override;
  void PreparePreview(Camera *, FunContext *) override {}
  int UpdatePreview(Camera *camera, FunContext *ctx) override;
  // Forty ticks around the square, pointing at the local origin.
  void WireDraw(DrawingContext *dc) override;
  void ShadeDraw(DrawingContext *dc) override { WireDraw(dc); }
  void TextureDraw(DrawingContext *dc) override { WireDraw(dc); }
  int HitTest(Camera *, Vec2d, HitInfo &) override { return 0; }

  int WorldToLocal(const Vec3d &world, Vec2d &uv, double *blend) override;
  void LocalToWorld(const Vec2d &uv, Vec3d &world) override;
  double BlendVal(const Vec3d &) override { return 0.0; }
  double BlendVal(const Vec2d &) override { return 0.0; }

  CurveHolder *ResponseCurve() const { return numCurves > 0 ? curves[0] : nullptr; }
  bool HasAnchor() const { return anchored_; }
  const Vec3d &AnchorPoint() const { return anchor_; }

  // Copies of the parameters; only Update (and WireDraw, for the size) writes them.
  EnumStringParser fluctuationModes;
  double helperSize = 1.0;
  double helperHeight = 1.0;
  int detailLevel = 7;
  double largeScaleFractalIndex = 1.3;
  double ruggedness = 1.0;
  double reliefBias = 4.0;
  double crossoverSpringProbability = 0.2;
  double valleyWidth = 0.5;
  double twiceValleyWidth = 1.0;

 private:
  // Rebuilds M and the size from the anchor and the pointer; false, with both
  // kept, when the pointer gives no direction in the anchor plane.
  bool PlaceFrame(const Vec3d &point, FunContext *ctx);
  // M's inverse, made again whenever M changed (a drag, a load, a transform).
  const Matrix &Inverse();

  bool anchored_ = false;  // the anchor plane exists
  Vec3d anchor_;
  Vec3d planeNormal_;
  double planeOffset_ = 0.0;
  Matrix inverse_;
  Matrix inverseOf_;  // the M inverse_ was made from
};

// The frame of the three functions: one slot for a helper object, zero for
// every type.
class RiverFunction : public Function {
 public:
  using Function::Eval;
  void SubPlugType(int slot, TList<OTYPE> &types) override;
  ParamObj *SubPlugCreate(int) override { return nullptr; }
  std::string Category() override { return "Rivers"; }
  void Eval(double &out, FunContext *) override { out = 0.0; }

  enum { kEvaluatePoint, kBicubicInterpolation, kBinaryTexture };

 protected:
  RiverFunction(const char *className, const char *slotName, bool binaryTexture);
};

class FRivers : public RiverFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x72402;
  // Outside a planet load it brings a new helper in its slot.
  FRivers();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "PX Rivers"; }
};

class FTerrain : public RiverFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x72403;
  FTerrain();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "PX Terrain"; }
};

class FTexture : public RiverFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x72404;
  FTexture();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "PX Texture"; }
};
