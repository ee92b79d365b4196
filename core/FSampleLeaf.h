#pragma once
// The engine's leaf functions for where a sample lies, beside the sample's
// position: its altitude above the sea, its latitude, the slope of the
// surface there and the surface normal. They read the position the sample
// position answers (the basis point while it is set) and the context's
// normal, which the drivers that know the surface fill in (zero otherwise).
#include "Function.h"
#include "Plugin.h"

class FSampleLeaf : public Function {
 public:
  std::string Category() override { return "Leaf Nodes"; }
  // The position in force for this context.
  static Vec3d Position(const FunContext *ctx) {
    if (!ctx) return Vec3d();
    return ctx->basisPointSet ? ctx->basisPoint : ctx->point;
  }

 protected:
  // A number within `rate` x the region's radius of its value at the centre.
  static void Around(double value, double rate, const BoundRegion &region, int components, ValueBound &out);
};

// A leaf whose value is a vector: every type is that vector converted as a
// Vec3d parameter would be.
class FVectorLeaf : public FSampleLeaf {
 public:
  virtual Vec3d Vector(const FunContext *ctx) = 0;
  void Eval(int &out, FunContext *ctx) override;
  void Eval(double &out, FunContext *ctx) override;
  void Eval(Vec2d &out, FunContext *ctx) override;
  void Eval(Vec3d &out, FunContext *ctx) override;
  void Eval(Vec4d &out, FunContext *ctx) override;
  void Eval(Quaternion &out, FunContext *ctx) override;
  void Eval(Color &out, FunContext *ctx) override;
  void Eval(ColorA &out, FunContext *ctx) override;
  void Eval(std::string &out, FunContext *ctx) override;
};

// |p| - planet radius - sea level of the current scene.
class FAltitude : public FSampleLeaf {
 public:
  static constexpr uint32_t kUniqueID = 0x20031;
  static constexpr const char *kName = "Altitude";
  FAltitude() { name = kName; }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kName; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override;
  // |p| changes no faster than p.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};

// Radians, north (+z) positive; 0 at the centre.
class FLatitude : public FSampleLeaf {
 public:
  static constexpr uint32_t kUniqueID = 0x20032;
  static constexpr const char *kName = "Latitude";
  FLatitude() { name = kName; }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kName; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override;
  // 1 / |p| per metre, |p| at least the centre's less the radius.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};

// 1 - normal . up: 0 flat, 1 vertical; 0 while the normal (or the up, at the
// centre) is unknown.
class FSlope : public FSampleLeaf {
 public:
  static constexpr uint32_t kUniqueID = 0x20033;
  static constexpr const char *kName = "Slope";
  FSlope() { name = kName; }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kName; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override;
  // Between 0 and 2; the normals of a region's samples are their drivers'.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};

// The unit normal, or the unit up while no normal is known (zero at the centre).
class FSurfaceNormal : public FVectorLeaf {
 public:
  static constexpr uint32_t kUniqueID = 0x20034;
  static constexpr const char *kName = "Surface Normal";
  FSurfaceNormal() { name = kName; }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kName; }
  Vec3d Vector(const FunContext *ctx) override;
  // Unit components, however the normals of the region's samples lie.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};

template <class Leaf>
class FSampleLeafPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return Leaf::kUniqueID; }
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override { return new Leaf; }
  std::string Description() override { return Leaf::kName; }
};
