#pragma once
// The distorted heterofractal: every octave after the first adds an
// increment scaled by the value so far plus a leakage, with a sea level
// taken off every basis value. All octaves use the first octave's feature
// size.
#include "DistortFrac.h"

class DistortHeterofrac : public DistortFrac {
 public:
  static constexpr int kNumParams = 13;
  static constexpr int kLacunarityIndex = 8;
  static constexpr int kDistortionIndex = 9;

  double seaLevel = 0.5;
  double remainder = 0.0;
  double leakage = 0.05;

  DistortHeterofrac();
  ~DistortHeterofrac() override;

  void Update(int index, FunContext *ctx) override;
  void InitExpArray() { FillWeights(1.5); }
  void ReadKernelParams(FunContext *ctx);

  template <class V>
  void OctaveLoop(V p, double &result);
  // The octave loop's bound over a region at the members Prepare left,
  // before the amplitude.
  Bounded SumBound(const OctaveRegion &r, const fractalbounds::CountRange &counts) const;
  void DistortHeterofrac1D(double p, double &result) { OctaveLoop(p, result); }
  void DistortHeterofrac2D(Vec2d p, double &result) { OctaveLoop(p, result); }
  void DistortHeterofrac3D(Vec3d p, double &result) { OctaveLoop(p, result); }
  void DistortHeterofrac4D(Vec4d p, double &result) { OctaveLoop(p, result); }
};
