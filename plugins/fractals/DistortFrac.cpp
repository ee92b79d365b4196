/*
 * Sets up what the distorted fractal kernels share: the three noise slots, the weight table, the
 * ordering of the crossover edges and a bound on one octave. ReadWeightParams refreshes lacunarity
 * and roughness and tells the kernel to refill expArray; FillWeights computes from those members,
 * so they must be read first. OctaveBound follows the same damping and band choices as Sample, so
 * a change to either must be made in both.
 */
#include "DistortFrac.h"

#include <cmath>

#include "OctaveBasisBound.h"
#include "ParamMaker.h"

DistortFrac::DistortFrac() {
  lacunarity = std::exp(1.0) - 0.5;
  invLacunarity = 1.0 / lacunarity;
  invDampingWidth = 1.0 / (damping.x - damping.y);
  numSubPlugs = 3;
  subPlugs = new ParamObj *[3] { nullptr, nullptr, nullptr };
  subPlugNames = new std::string[3]{"large scale basis", "mid scale basis", "small scale basis"};
  name = ClassName();
}

DistortFrac::~DistortFrac() = default;

void DistortFrac::SubPlugType(int, TList<OTYPE> &types) { types.Add(OTYPE_NOISE); }

void DistortFrac::Insert(double value, double *list) {
  for (int i = 0; i < 4; ++i) {
    if (value > list[i]) {
      for (int j = 3; j > i; --j) list[j] = list[j - 1];
      list[i] = value;
      return;
    }
  }
}

void DistortFrac::Sort(Vec2d &first, Vec2d &second) {
  double *edges[4] = {&first.x, &first.y, &second.x, &second.y};
  for (double *e : edges)
    if (*e < 0) *e = 0;
  // Zeros start the list, so a NaN edge (never greater) ends up as 0.
  double list[4] = {0, 0, 0, 0};
  for (double *e : edges) Insert(*e, list);
  for (int i = 0; i < 4; ++i) *edges[i] = list[i];
  // The gaps are opened from the lowest edge upwards, since each edge is measured against the one
  // just settled below it: four zeros become 30000, 20000, 10000 and 0.
  constexpr double kMinGap = 10000.0;
  if (second.x - second.y < kMinGap) second.x = second.y + kMinGap;
  if (first.y - second.x < kMinGap) first.y = second.x + kMinGap;
  if (first.x - first.y < kMinGap) first.x = first.y + kMinGap;
}

void DistortFrac::FillWeights(double spectralFactor) {
  logLacunarity = std::log(lacunarity);
  expArray[0] = 1.0;
  // With lacunarity 2, spectralFactor 1.5 and roughness 0.5 the exponent is -i, which gives 1,
  // 0.5, 0.25 and so on.
  for (int i = 1; i < OctaveCount::kWeights; ++i) expArray[i] = std::pow(lacunarity, -i * (spectralFactor - roughness));
}

bool DistortFrac::ReadWeightParams(int index, int lacunarityIndex, FunContext *ctx) {
  if (index != 4 && index != lacunarityIndex) return false;
  Param *lac = GetParam(lacunarityIndex);
  Param *rough = GetParam(4);
  // Tested before either value is read, so a missing parameter leaves both members as they were
  // and the table is not refilled.
  if (!lac || !rough) return false;
  lacunarity = lac->GetDouble(ctx);
  invLacunarity = 1.0 / lacunarity;
  roughness = rough->GetDouble(ctx);
  return true;
}

void DistortFrac::AddBands(int first) {
  const Vec2d *values[3] = {&damping, &crossover1, &crossover2};
  const char *names[3] = {"viscous damping begin/end", "first crossover begin/end", "second crossover begin/end"};
  for (int i = 0; i < 3; ++i) MakeParam(*this, first + i, *values[i], names[i], Attr().PerSample());
}

Bounded DistortFrac::OctaveBound(const Shape &s, const OctaveRegion &r, const double *p, double scale) const {
  const Damping &k = s.damping;
  const double factor = k.kind == 1 ? 1.0 : k.kind == 0 ? 0.0 : k.factor;
  // The displaced point at the centre as Displaced makes it.
  double centre[4] = {0, 0, 0, 0};
  for (int c = 0; c < r.dimensions; ++c) {
    const double d = r.d[c] * scale;
    centre[c] = k.kind == 1 ? p[c] + d : k.kind == 0 ? p[c] : p[c] + d * factor;
  }
  const double f = std::fabs(factor);
  const double rate = r.rate + ScaledRate(f, r.displacementRate);
  const double spread = r.spread + ScaledRate(f, r.displacementSpread);
  Noise *const bases[3] = {largeBasis, midBasis, smallBasis};
  // Finds the slot a basis came from to pick that slot's range; a null basis, or one with no known
  // range, gives a default Bounded.
  auto one = [&](Noise *basis) {
    for (int i = 0; i < 3; ++i)
      if (basis && basis == bases[i] && r.known[i])
        return OctaveBasisBound(basis, r.bases[i], r.dimensions, centre, scale, rate, spread, r.radius);
    return Bounded();
  };
  const Bounded a = one(s.band.first);
  if (!s.band.second) return a;
  return s.band.firstShare * a + s.band.secondShare * one(s.band.second);
}
