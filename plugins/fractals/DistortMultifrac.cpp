/*
 * Sums octaves whose weight depends on the octave before. OctaveLoop hands a MultiStep to the
 * shared LeadingOctaveLoop, and SumBound runs the same recurrence on bounds instead of numbers,
 * starting from the members Prepare left. A change to the recurrence in one has to be made in the
 * other, or the bound no longer covers the sum.
 */
#include "DistortMultifrac.h"

namespace {
// Slots 0 to 2 hold the position and 10 to 13 the distortion, damping and crossovers, so this
// table fills 3 to 9.
const KernelDouble<DistortMultifrac> kDoubles[] = {
    {3, "amplitude", &DistortMultifrac::amplitude, 1},
    {4, "roughness", &DistortMultifrac::roughness, 1},
    {5, "detail", &DistortMultifrac::detail, 1},
    {6, "\"sea level\"", &DistortMultifrac::seaLevel, 1},
    {7, "gain", &DistortMultifrac::gain, 1},
    {8, "leakage", &DistortMultifrac::leakage, 1},
    {DistortMultifrac::kLacunarityIndex, "frequency change per octave", &DistortMultifrac::lacunarity, 0},
};

// Every later octave adds its weighted value times the running weight, which
// then follows the gain and that value; the kernel keeps the last weight and
// value.
struct MultiStep {
  DistortMultifrac &kernel;
  const double g;
  const double leak;
  double value = 0.0;
  double weight = 0.0;
  double signal = 0.0;
  void Start(double first) {
    value = first;
    // With gain 0.5 and leakage 0.05, a first value of 0.6 gives the next octave the weight 0.35.
    weight = DistortMultifrac::LimitWeight(g * value + leak);
  }
  void Octave(double x, double w) {
    const double s = x * w;
    // The sum needs the weight the previous octave left, so it comes before the weight is
    // replaced. The new weight follows s alone, without the old weight.
    value = value + weight * s;
    weight = DistortMultifrac::LimitWeight(g * s + leak);
    signal = s;
  }
  void Finish() {
    kernel.signal = signal;
    kernel.runningWeight = weight;
  }
  // The fractional last octave adds only its share and leaves the weight as it is.
  void Rest(double x, double rest, double w) { value += x * rest * weight * w; }
};
}  // namespace

DistortMultifrac::DistortMultifrac() { MakeKernelParams(*this, kDoubles); }

DistortMultifrac::~DistortMultifrac() = default;

void DistortMultifrac::Update(int index, FunContext *ctx) { UpdateKernel(*this, index, ctx); }

void DistortMultifrac::ReadKernelParams(FunContext *ctx) { ReadKernelDoubles(kDoubles, ctx); }

template <class V>
void DistortMultifrac::OctaveLoop(V p, double &result) {
  MultiStep step{*this, gain, leakage};
  LeadingOctaveLoop(*this, p, step, result);
}

template void DistortMultifrac::OctaveLoop<double>(double, double &);
template void DistortMultifrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortMultifrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortMultifrac::OctaveLoop<Vec4d>(Vec4d, double &);

Bounded DistortMultifrac::SumBound(const OctaveRegion &r, const fractalbounds::CountRange &counts) const {
  // MultiStep on bounds, with one shape for every octave as the loop takes it.
  const Shape shape = ShapeAt(featureSize, distortionActive != 0);
  const Bounded sea = Bounded::Exactly(seaLevel), leak = Bounded::Exactly(leakage);
  Bounded value = Bounded::Exactly(0.0), weight;
  auto octave = [&](int k, const double *p, double scale) {
    const Bounded x = OctaveBound(shape, r, p, scale) - sea;
    // The first octave takes no table weight. Its count share scales the value but not the weight
    // that follows from it.
    if (k == 0) {
      value = counts.First() * x;
      weight = Clamped(gain * x + leak, -1.0, 1.0);
      return;
    }
    const Bounded s = expArray[k] * x;
    value = value + counts.Later(k) * (weight * s);
    weight = Clamped(gain * s + leak, -1.0, 1.0);
  };
  fractalbounds::ForOctaves(r.dimensions, r.p, lacunarity, counts.Last(), octave);
  return value;
}
