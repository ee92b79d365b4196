#pragma once
// Vector combine (four doubles into one value) and vector element (one
// component of a Vec4d).
#include <cstdint>
#include <string>
#include "NaturalFunction.h"
#include "ScratchArray.h"

class FMultiplex : public NaturalFunction<FMultiplex, Vec4d> {
 public:
  static constexpr uint32_t kUniqueID = 0x1001A;
  FMultiplex();
  ~FMultiplex() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Vector combine"; }
  std::string Category() override { return "Utilities"; }

  // All four inputs, whatever the request discards.
  void EvalNatural(Vec4d &out, FunContext *ctx);
  // Each component its input's; the vector of the components asked changes
  // as the root of the sum of their squared rates.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
  void BlockNatural(Vec4d *out, FunContext *ctx, int nx, int ny);
};

class FDeMultiplex : public NaturalFunction<FDeMultiplex, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x1001B;
  FDeMultiplex();
  ~FDeMultiplex() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Vector element"; }
  std::string Category() override { return "Utilities"; }

  // The component the two lowest bits of "Component" name, so every int
  // picks one: 4 is x again, -1 is w.
  static double Element(const Vec4d &v, int k) {
    switch (static_cast<unsigned>(k) & 3u) {
      case 0:
        return v.x;
      case 1:
        return v.y;
      case 2:
        return v.z;
      default:
        return v.w;
    }
  }
  void EvalNatural(double &out, FunContext *ctx);
  void BlockNatural(double *out, FunContext *ctx, int nx, int ny);
  // The component's, which changes no faster than the vector; a driven
  // "Component" may pick any of them, with a jump between.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};
