#pragma once
// What the twelve distorted fractal classes share: the position parameters
// of their dimension and the preparation of every evaluation, from which
// ComponentResults makes the nine typed results. K is the kernel
// (monofractal, heterofractal or multifractal), V the position type
// (double, Vec2d, Vec3d, Vec4d).
//
// The position is the "evaluation point" parameter, never the context's:
// a fractal that varies over space has that parameter driven.
#include <string>
#include "BasisSlot.h"
#include "CachedLog.h"
#include "ComponentResults.h"
#include "DistortHeterofrac.h"
#include "DistortMonofrac.h"
#include "DistortMultifrac.h"

// Which components of "scale" give the feature size and the octave count.
enum class ScaleRule {
  kAllComponents,
  kFirstThree,  // the 4D monofractal: w scales the position only
};

template <class K, class V, ScaleRule R = ScaleRule::kAllComponents>
class DistortWrapper : public ComponentResults<DistortWrapper<K, V, R>, K> {
 public:
  V evalPoint;
  V scale;
  V translation;

  std::string Category() override { return "Distortion Fractals"; }

  // The kernel's octave loop over the bases' bounds and the distorting
  // input's (FractalBounds.h), as a number; only the position, the
  // amplitude and the distortion may be driven.
  void Bound(const BoundRegion &region, int components, ValueBound &out) final;

 protected:
  DistortWrapper();

 private:
  friend class ComponentResults<DistortWrapper, K>;

  // Fills the members for this evaluation; false when the answer is 0.
  bool Prepare(FunContext *ctx);
  // Orders the crossovers just read and sets their widths; the same edges
  // as the last time give the last answer without sorting again.
  void SortBands();
  // The later runs start from the feature size and displacement the run
  // before left.
  double Run() {
    double r;
    this->OctaveLoop(evalPoint, r);
    return r * this->amplitude;
  }
  V &Position() { return evalPoint; }

  BasisSlot slots_[3];
  CachedLog spacingLog_;  // of the smallest scale times the sample spacing
  bool bandsKnown_ = false;
  Vec2d bandsRead_[2];  // the crossovers as read, before sorting
  Vec2d bandsSorted_[2];
  double bandWidths_[2] = {1.0, 1.0};
};

extern template class DistortWrapper<DistortMonofrac, double>;
extern template class DistortWrapper<DistortMonofrac, Vec2d>;
extern template class DistortWrapper<DistortMonofrac, Vec3d>;
extern template class DistortWrapper<DistortMonofrac, Vec4d, ScaleRule::kFirstThree>;
extern template class DistortWrapper<DistortHeterofrac, double>;
extern template class DistortWrapper<DistortHeterofrac, Vec2d>;
extern template class DistortWrapper<DistortHeterofrac, Vec3d>;
extern template class DistortWrapper<DistortHeterofrac, Vec4d>;
extern template class DistortWrapper<DistortMultifrac, double>;
extern template class DistortWrapper<DistortMultifrac, Vec2d>;
extern template class DistortWrapper<DistortMultifrac, Vec3d>;
extern template class DistortWrapper<DistortMultifrac, Vec4d>;
