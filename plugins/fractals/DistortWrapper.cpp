/*
 * Prepares and bounds the distorted fractals for every kernel and position type. Prepare reads the
 * parameters, maps the position, derives the feature size and octave count, fetches the bases and
 * lets SortBands order the crossovers; Run in the header then sums the octaves from those members.
 * Bound calls Prepare on a copy of the context, collects the bounds of the inputs, and lets the
 * kernel's SumBound combine them. The members are working state that the octave loop may
 * overwrite, so they hold good for one evaluation after Prepare.
 */
#include "DistortWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FractalSumBound.h"
#include "ParamMaker.h"
#include "ParamRead.h"
#include "VectorParts.h"

namespace {
// min(a, b) is a when a < b, else b: equal or unordered values give b.
double Min(double a, double b) { return a < b ? a : b; }

// One overload for each position type lets the templates below be written once.
void Fill(double v, double &o) { o = v; }
void Fill(double v, Vec2d &o) { o = Vec2d(v, v); }
void Fill(double v, Vec3d &o) { o = Vec3d(v, v, v); }
void Fill(double v, Vec4d &o) { o = Vec4d(v, v, v, v); }

template <class V>
void Read(Param *p, FunContext *ctx, V &v) {
  v = ReadParam<V>(p, ctx);
}

// Each component is scaled and then shifted, so the translation is not itself scaled.
double Mapped(double e, double s, double t) { return e * s + t; }
Vec2d Mapped(const Vec2d &e, const Vec2d &s, const Vec2d &t) { return Vec2d(e.x * s.x + t.x, e.y * s.y + t.y); }
Vec3d Mapped(const Vec3d &e, const Vec3d &s, const Vec3d &t) {
  return Vec3d(e.x * s.x + t.x, e.y * s.y + t.y, e.z * s.z + t.z);
}
Vec4d Mapped(const Vec4d &e, const Vec4d &s, const Vec4d &t) {
  return Vec4d(e.x * s.x + t.x, e.y * s.y + t.y, e.z * s.z + t.z, e.w * s.w + t.w);
}

double Smallest(double s, ScaleRule) { return s; }
double Smallest(const Vec2d &s, ScaleRule) { return Min(s.x, s.y); }
double Smallest(const Vec3d &s, ScaleRule) { return Min(s.x, Min(s.y, s.z)); }
double Smallest(const Vec4d &s, ScaleRule rule) {
  return rule == ScaleRule::kFirstThree ? Min(s.x, Min(s.y, s.z)) : Min(s.x, Min(s.y, Min(s.z, s.w)));
}

// Equal edges give 1 instead of a division by zero. The sign is kept: (0.75, 0.25) gives 2 and
// (0.25, 0.75) gives -2.
double InverseWidth(const Vec2d &band) {
  const double width = band.x - band.y;
  return width == 0 ? 1.0 : 1.0 / width;
}

using vectorparts::Dimensions;
using vectorparts::Largest;
using vectorparts::ToArray;

const char *const kPositionNames[3] = {"evaluation point", "scale", "translation"};
}  // namespace

template <class K, class V, ScaleRule R>
DistortWrapper<K, V, R>::DistortWrapper() {
  // The members are filled first because MakeParam takes them below as the parameters' initial
  // values.
  Fill(0.0, evalPoint);
  Fill(0.0, translation);
  Fill(1.0, scale);
  V &displacement = this->DisplacementOf(evalPoint);
  Fill(0.0, displacement);
  const V *initial[3] = {&evalPoint, &scale, &translation};
  // The loop index is the parameter slot, so this order must match the reads of slots 0, 1 and 2
  // in Prepare.
  for (int i = 0; i < 3; ++i) MakeParam(*this, i, *initial[i], kPositionNames[i], Attr().PerSample());
  MakeParam(*this, K::kDistortionIndex, displacement, "domain distortion", Attr().PerSample());
}

template <class K, class V, ScaleRule R>
bool DistortWrapper<K, V, R>::Prepare(FunContext *ctx) {
  // A damaged stored set may leave a slot empty: answer 0 rather than crash.
  if (this->numParams != K::kNumParams) return false;
  // Later code uses the slots without testing them again.
  for (int i = 0; i < K::kNumParams; ++i)
    if (!this->params[i]) return false;
  Param **params = this->params;
  const int dist = K::kDistortionIndex;
  Read(params[0], ctx, evalPoint);
  Read(params[1], ctx, scale);
  Read(params[2], ctx, translation);
  this->ReadKernelParams(ctx);
  Read(params[dist], ctx, this->DisplacementOf(evalPoint));
  // Damping and the two crossovers sit in the three slots right after the distortion, whichever
  // index the kernel gives it.
  this->damping = ReadParam<Vec2d>(params[dist + 1], ctx);
  this->crossover1 = ReadParam<Vec2d>(params[dist + 2], ctx);
  this->crossover2 = ReadParam<Vec2d>(params[dist + 3], ctx);

  // This overwrites the point as read with the mapped one, so mapping again without a fresh read
  // would apply the scale twice.
  evalPoint = Mapped(evalPoint, scale, translation);
  // A smallest scale of 4 gives a feature size of 0.25.
  const double m = Smallest(scale, R);
  this->featureSize = 1.0 / m;
  // A missing context counts as spacing 0. For the count, with lacunarity 2, smallest scale 1,
  // spacing 1/1024 and detail 1, the log ratio gives 10 and the sum 11 octaves.
  const double dP = ctx ? ctx->dP : 0.0;
  // Unbounded here; the kernels bound it to their weight table.
  this->octaves = -spacingLog_(m * dP) / this->logLacunarity + this->detail;

  this->largeBasis = slots_[0].Get(this->GetSubPlug(0));
  this->midBasis = slots_[1].Get(this->GetSubPlug(1));
  this->smallBasis = slots_[2].Get(this->GetSubPlug(2));

  // Only a driven distortion displaces; a plain value is kept but unused.
  this->distortionActive = params[dist]->GetFunction() ? 1 : 0;
  // Equal damping edges would divide by zero, so they get 1. Without a driven distortion the old
  // inverse width stays in place.
  if (this->distortionActive) {
    const Vec2d &d = this->damping;
    this->invDampingWidth = d.x == d.y ? 1.0 : 1.0 / (d.x - d.y);
  }
  // The crossovers were just read unsorted, so this has to come after those reads and before any
  // octave is sampled.
  SortBands();
  // A NaN count is not <= 0: it goes on and gives a NaN answer.
  return this->largeBasis && !(this->octaves <= 0);
}

template <class K, class V, ScaleRule R>
void DistortWrapper<K, V, R>::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  // A vector's later components start from the feature size and the
  // displacement the run before left, which the octave count decides, and
  // over a region the count varies: only the number is bounded.
  FunContext *ctx = region.ctx;
  // Every early return from here on leaves the answer at Unknown.
  if (!ctx || components != 1 || this->numParams != K::kNumParams) return;
  const int dist = K::kDistortionIndex;
  Param **params = this->params;
  for (int i = 0; i < K::kNumParams; ++i) {
    if (!params[i]) return;
    // The others are read as constants here; one driven by the graph
    // leaves the fractal unbounded.
    if (i != 0 && i != 3 && i != dist && params[i]->GetFunction()) return;
  }
  // The null pointer only selects the overload by its type.
  constexpr int d = Dimensions(static_cast<V *>(nullptr));
  ValueBound pos, amplitude, displacement;
  ParamBound(params[0], region, d, pos);
  ParamBound(params[3], region, 1, amplitude);
  if (!pos.Known() || !amplitude.Known()) return;
  double value = 0.0;
  // On a copy: the bound leaves the context as it found it.
  FunContext at = *ctx;
  // Prepare is also false when the count at this one spot is not positive. Elsewhere in the region
  // it may be positive, so only a missing large basis settles the value at 0.
  if (!Prepare(&at) && !this->largeBasis) {  // every sample is 0
    out = ValueBound::Constant(&value, 1);
    return;
  }
  typename K::OctaveRegion r;
  r.dimensions = d;
  Noise *const bases[3] = {this->largeBasis, this->midBasis, this->smallBasis};
  // A basis that is absent or cannot give bounds is marked as not known, and SumBound has to deal
  // with it.
  for (int i = 0; i < 3; ++i) r.known[i] = bases[i] && bases[i]->Bounds(d, r.bases[i]);
  fractalbounds::CountRange counts;
  if (!fractalbounds::CountsOver(region.spacingLo, region.spacingHi, Smallest(scale, R), this->lacunarity,
                                 this->logLacunarity, this->detail, counts))
    return;
  // |s o dp| <= max_c |s_c| |dp|.
  const double k = Largest(scale);
  // The translation plays no part here: it moves the position but does not change how fast it
  // varies.
  r.rate = ScaledRate(k, pos.rate);
  r.spread = ScaledRate(k, pos.spread);
  r.radius = region.radius;
  ToArray(evalPoint, r.p);
  // An undriven distortion displaces nothing, so its bound is not asked for.
  if (this->distortionActive) {
    ParamBound(params[dist], region, d, displacement);
    if (!displacement.Known()) return;
    ToArray(this->DisplacementOf(evalPoint), r.d);
    r.displacementRate = displacement.rate;
    r.displacementSpread = displacement.spread;
  }
  FractalSumBound raw(1);
  // SumBound comes before Eval because the octave loop may leave a changed feature size and
  // displacement, and the bound has to start from the ones Prepare set.
  raw.Set(0, this->SumBound(r, counts));
  this->Eval(value, &at);
  // The raw bound lacks the amplitude, which is brought in here with its own bound, next to the
  // value at the region's context.
  out = raw.Scaled(amplitude, &value);
}

template <class K, class V, ScaleRule R>
void DistortWrapper<K, V, R>::SortBands() {
  const Vec2d read[2] = {this->crossover1, this->crossover2};
  // The comparison is by bytes, so a NaN edge with the same bits still matches, while 0 and -0
  // merely cause another sort.
  if (!bandsKnown_ || std::memcmp(read, bandsRead_, sizeof read) != 0) {
    // The key is the unsorted copy, since that is what the next read is compared with; Sort works
    // on the members.
    std::memcpy(bandsRead_, read, sizeof read);
    DistortFrac::Sort(this->crossover1, this->crossover2);
    bandsSorted_[0] = this->crossover1;
    bandsSorted_[1] = this->crossover2;
    bandWidths_[0] = InverseWidth(this->crossover1);
    bandWidths_[1] = InverseWidth(this->crossover2);
    bandsKnown_ = true;
  }
  // Prepare has overwritten the members with unsorted edges, so they are set from the stored
  // answer even when nothing was sorted.
  this->crossover1 = bandsSorted_[0];
  this->crossover2 = bandsSorted_[1];
  this->invCrossover1Width = bandWidths_[0];
  this->invCrossover2Width = bandWidths_[1];
}

// The template bodies are in this file and the header declares these instances extern, so a new
// combination needs a line in both places.
template class DistortWrapper<DistortMonofrac, double>;
template class DistortWrapper<DistortMonofrac, Vec2d>;
template class DistortWrapper<DistortMonofrac, Vec3d>;
template class DistortWrapper<DistortMonofrac, Vec4d, ScaleRule::kFirstThree>;
template class DistortWrapper<DistortHeterofrac, double>;
template class DistortWrapper<DistortHeterofrac, Vec2d>;
template class DistortWrapper<DistortHeterofrac, Vec3d>;
template class DistortWrapper<DistortHeterofrac, Vec4d>;
template class DistortWrapper<DistortMultifrac, double>;
template class DistortWrapper<DistortMultifrac, Vec2d>;
template class DistortWrapper<DistortMultifrac, Vec3d>;
template class DistortWrapper<DistortMultifrac, Vec4d>;
