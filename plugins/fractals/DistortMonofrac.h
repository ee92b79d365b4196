#pragma once
// The distorted monofractal: a plain sum of weighted octaves of the banded
// basis. Its feature size shrinks with every octave, so the octaves walk
// down through the bands and the damping of the distortion.
#include "DistortFrac.h"

class DistortMonofrac : public DistortFrac {
 public:
  static constexpr int kNumParams = 11;
  static constexpr int kLacunarityIndex = 6;
  static constexpr int kDistortionIndex = 7;

  DistortMonofrac();
  ~DistortMonofrac() override;

  void Update(int index, FunContext *ctx) override;
  void InitExpArray() { FillWeights(1.5); }
  // Reads the kernel's double parameters into their members.
  void ReadKernelParams(FunContext *ctx);

  // The octave loop at p, for any dimension; result is not yet scaled by
  // the amplitude.
  template <class V>
  void OctaveLoop(V p, double &result);
  // The octave loop's bound over a region at the members Prepare left,
  // before the amplitude.
  Bounded SumBound(const OctaveRegion &r, const fractalbounds::CountRange &counts) const;
  void DistortMonofrac1D(double p, double &result) { OctaveLoop(p, result); }
  void DistortMonofrac2D(Vec2d p, double &result) { OctaveLoop(p, result); }
  void DistortMonofrac3D(Vec3d p, double &result) { OctaveLoop(p, result); }
  void DistortMonofrac4D(Vec4d p, double &result) { OctaveLoop(p, result); }
};
