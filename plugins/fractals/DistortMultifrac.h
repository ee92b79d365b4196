#pragma once
// The distorted multifractal: every octave after the first is weighted by a
// running weight that follows the gain and the last octave's contribution,
// limited to [-1, 1]. All octaves use the first octave's feature size.
#include "DistortFrac.h"

class DistortMultifrac : public DistortFrac {
 public:
  static constexpr int kNumParams = 14;
  static constexpr int kLacunarityIndex = 9;
  static constexpr int kDistortionIndex = 10;

  double seaLevel = 0.5;
  double remainder = 0.0;
  double gain = 0.5;
  double runningWeight = 0.0;
  double signal = 0.0;
  double leakage = 0.05;

  DistortMultifrac();
  ~DistortMultifrac() override;

  void Update(int index, FunContext *ctx) override;
  void InitExpArray() { FillWeights(0.8); }
  void ReadKernelParams(FunContext *ctx);

  template <class V>
  void OctaveLoop(V p, double &result);
  // The octave loop's bound over a region at the members Prepare left,
  // before the amplitude.
  Bounded SumBound(const OctaveRegion &r, const fractalbounds::CountRange &counts) const;
  void DistortMultifrac1D(double p, double &result) { OctaveLoop(p, result); }
  void DistortMultifrac2D(Vec2d p, double &result) { OctaveLoop(p, result); }
  void DistortMultifrac3D(Vec3d p, double &result) { OctaveLoop(p, result); }
  void DistortMultifrac4D(Vec4d p, double &result) { OctaveLoop(p, result); }

  // Values above 1 become 1, below -1 become -1.
  static double LimitWeight(double w) { return w > 1.0 ? 1.0 : (w < -1.0 ? -1.0 : w); }
};
