/*
 * Supplies the heterofractal's parameter table and the step that the shared octave loop applies to
 * each basis value. The constructor makes the parameters from kDoubles and ReadKernelParams reads
 * them back through the same rows, so indices and members stay paired. SumBound covers the same
 * sum for a whole region, with the loop's shape, weights, sea level and leakage.
 */
#include "DistortHeterofrac.h"

namespace {
const KernelDouble<DistortHeterofrac> kDoubles[] = {
    {3, "amplitude", &DistortHeterofrac::amplitude, 1},
    {4, "roughness", &DistortHeterofrac::roughness, 1},
    {5, "detail", &DistortHeterofrac::detail, 1},
    {6, "\"sea level\"", &DistortHeterofrac::seaLevel, 1},
    {7, "leakage", &DistortHeterofrac::leakage, 1},
    {DistortHeterofrac::kLacunarityIndex, "frequency change per octave", &DistortHeterofrac::lacunarity, 0},
};

// Every later octave adds its value scaled by the value so far plus the leakage.
struct HeteroStep {
  const double leak;
  double value = 0.0;
  void Start(double first) { value = first; }
  // From a value of 0.5 with leak 0.05, an x of 0.4 and w of 0.5 add 0.4 * 0.5 * 0.55 = 0.11,
  // giving 0.61.
  void Octave(double x, double w) { value = value + x * w * (value + leak); }
  void Finish() {}
  void Rest(double x, double rest, double w) { value += x * rest * w * (value + leak); }
};
}  // namespace

DistortHeterofrac::DistortHeterofrac() { MakeKernelParams(*this, kDoubles); }

DistortHeterofrac::~DistortHeterofrac() = default;

void DistortHeterofrac::Update(int index, FunContext *ctx) { UpdateKernel(*this, index, ctx); }

void DistortHeterofrac::ReadKernelParams(FunContext *ctx) { ReadKernelDoubles(kDoubles, ctx); }

template <class V>
void DistortHeterofrac::OctaveLoop(V p, double &result) {
  HeteroStep step{leakage};
  LeadingOctaveLoop(*this, p, step, result);
}

// The template's body is in this source, so the four position types used by the header's wrappers
// are instantiated here for other sources to link against.
template void DistortHeterofrac::OctaveLoop<double>(double, double &);
template void DistortHeterofrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortHeterofrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortHeterofrac::OctaveLoop<Vec4d>(Vec4d, double &);

Bounded DistortHeterofrac::SumBound(const OctaveRegion &r, const fractalbounds::CountRange &counts) const {
  // One shape for every octave, as the loop takes it.
  const Shape shape = ShapeAt(featureSize, distortionActive != 0);
  auto octave = [&](int, const double *p, double scale) { return OctaveBound(shape, r, p, scale); };
  return fractalbounds::HeteroSum(octave, r.dimensions, r.p, lacunarity, expArray, counts, -seaLevel, leakage);
}
