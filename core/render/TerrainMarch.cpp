#include "TerrainMarch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Core.h"
#include "ValueBound.h"

bool SphereCrossings(const Vec3d &o, const Vec3d &d, double r, double &t0, double &t1) {
  if (!(r > 0.0) || !std::isfinite(r)) return false;
  const double b = o.Dot(d);
  const double c = o.Dot(o) - r * r;
  const double disc = b * b - c;
  if (!(disc >= 0.0)) return false;
  const double sq = std::sqrt(disc);
  // The form that keeps the smaller root exact far from the sphere.
  const double q = b > 0.0 ? -b - sq : -b + sq;
  if (q == 0.0) {
    t0 = t1 = 0.0;
    return true;
  }
  const double a = q, e = c / q;
  t0 = std::min(a, e);
  t1 = std::max(a, e);
  return std::isfinite(t0) && std::isfinite(t1);
}

double NearestApproach(const Vec3d &o, const Vec3d &d, double t0, double t1) {
  // |o + t d| is convex in t: least at the line's nearest point, or an end.
  const double t = std::clamp(-o.Dot(d) / d.Dot(d), t0, std::max(t0, t1));
  return (o + d * t).Length();
}

// The grid: t_0 = 0, t_(k+1) = t_k + Spacing(t_k). Spacing(t) = max(a + b t,
// f): steps of f up to the first point past (f - a) / b, then t + a / b
// grows by 1 + b a step.
const TerrainMarch::Grid &TerrainMarch::GridOf() const {
  const double a = fixedSpacing, b = footprint / diceScale;
  if (grid_.a == a && grid_.b == b) return grid_;
  Grid &g = grid_;
  g.a = a;
  g.b = b;
  g.uniform = !(b > 0.0) || !std::isfinite(b);
  if (g.uniform) {
    g.step = std::max(a, kFinestSpacing);
    return g;
  }
  const double f = kFinestSpacing;
  g.joinIndex = std::max(0.0, std::ceil((f - a) / b / f));
  g.join = g.joinIndex * f;  // the last point of the steps of f
  g.shift = a / b;
  g.u0 = g.join + g.shift;
  g.growth = std::log1p(b);
  return g;
}

double TerrainMarch::Grid::Point(double k) const {
  if (uniform) return k * step;
  if (k <= joinIndex) return k * kFinestSpacing;
  return u0 * std::exp((k - joinIndex) * growth) - shift;
}

double TerrainMarch::Grid::Index(double t, bool &near) const {
  const double x = uniform ? t / step : t < join ? t / kFinestSpacing : joinIndex + std::log((t + shift) / u0) / growth;
  const double m = std::round(x);
  near = std::fabs(x - m) <= 1e-9;
  return near ? m : std::floor(x);
}

double TerrainMarch::GridAfter(double t) const {
  const Grid &g = GridOf();
  if (!(t >= 0.0)) return 0.0;
  bool near;
  const double k = g.Index(t, near);
  if (!near) return g.Point(k + 1.0);
  // t is about point k, which rounding may put on either side of it; the
  // points beside it are a spacing away.
  const double p = g.Point(k);
  return p > t ? p : g.Point(k + 1.0);
}

double TerrainMarch::GridAtMost(double t) const {
  const Grid &g = GridOf();
  if (!(t > 0.0)) return 0.0;
  if (!std::isfinite(t)) return t;
  bool near;
  const double k = g.Index(t, near);
  if (!near) return g.Point(k);
  const double p = g.Point(k);
  return p <= t || k < 1.0 ? p : g.Point(k - 1.0);
}

int64_t TerrainMarch::StepLimit(double t0, double t1) const {
  // Spacing(t) = max(a + b t, f): each step at least a spacing long, a ray
  // takes no more than (1 + b) times the integral of dt / Spacing(t) steps.
  const double a = fixedSpacing, b = footprint / diceScale, f = kFinestSpacing;
  double n = 0.0;
  if (t1 > t0) {
    if (!(b > 0.0) || !std::isfinite(b)) {
      n = (t1 - t0) / std::max(a, f);
    } else {
      const double finest = (f - a) / b;  // below it the spacing is f
      if (finest > t0) n += (std::min(t1, finest) - t0) / f;
      const double lo = std::max(t0, finest);
      if (t1 > lo) n += std::log((a + b * t1) / (a + b * lo)) / b;
    }
    n *= 1.0 + (std::isfinite(b) ? b : 0.0);
  }
  const double limit = 2.0 * n + static_cast<double>(kRefineSteps);
  return limit < static_cast<double>(stepCeiling) ? static_cast<int64_t>(std::ceil(limit)) : stepCeiling;
}

bool TerrainMarch::Bound(const Vec3d &origin, const Vec3d &d, double spread, double t0, double t1, double tc,
                         Region &r) {
  r = Region();
  r.t0 = t0;
  r.t1 = t1;
  const double lowest = NearestApproach(origin, d, t0, t1) - spread * t1;
  if (!(lowest > 0.0)) return false;
  r.lowest = lowest;
  const double radius = core->PlanetRadius();
  const double ball = radius * (spread * t1 + std::max(tc - t0, t1 - tc)) / lowest;
  ValueBound b;
  ++boundQueries;
  core->TerrainBound(base, origin + d * tc, ball, Spacing(tc), Spacing(t0), Spacing(t1), b);
  if (!b.Known() || !std::isfinite(b.hi[0]) || !std::isfinite(b.value[0])) return true;
  r.known = true;
  r.top = radius + b.hi[0];
  r.centre = radius + b.value[0];
  r.rate = ScaledRate(radius / lowest, b.rate);
  r.drift = b.spread;
  return true;
}

double TerrainMarch::Reach(const Region &r, const Vec3d &origin, const Vec3d &d, double spread, double t0,
                           double room) const {
  if (!r.known || !(t0 < r.t1)) return 0.0;
  if (NearestApproach(origin, d, t0, r.t1) - spread * r.t1 > r.top) return r.t1 - t0;
  if (!(r.rate < HUGE_VAL) || !(r.drift < HUGE_VAL)) return 0.0;
  // At t0 + x the lowest ray is at least |a| + c x - spread (t0 + x) from
  // the centre (a the axis point at t0, c its radial speed) and the terrain
  // under it at most room below |a|, plus the drift and the rate times how
  // far the ray has come and lies beside the axis: spread (t0 + x) + x.
  const Vec3d a = origin + d * t0;
  const double len = a.Length();
  if (!(len > 0.0)) return 0.0;
  const double c = a.Dot(d) / len;
  const double room0 = room - spread * t0 - r.drift - ScaledRate(r.rate, spread * t0);
  if (!(room0 > 0.0)) return 0.0;
  const double fall = spread + r.rate * (1.0 + spread) - c;
  const double x = fall > 0.0 ? room0 / fall : HUGE_VAL;
  return std::min(x, r.t1 - t0);
}

std::vector<Vec3d> TerrainMarch::SphereDirections(int n) {
  std::vector<Vec3d> out;
  if (n <= 0) return out;
  out.reserve(static_cast<size_t>(n));
  const double golden = 3.883222077450933;  // pi * (3 - sqrt(5))
  for (int i = 0; i < n; ++i) {
    const double z = 1.0 - (2.0 * i + 1.0) / n;
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    const double a = golden * i;
    out.emplace_back(r * std::cos(a), r * std::sin(a), z);
  }
  return out;
}

TerrainShell TerrainMarch::Estimate(Core *core, const std::vector<Vec3d> &points,
                                    const std::vector<double> &spacings) {
  const double radius = core->PlanetRadius();
  TerrainShell s;
  {
    // A ball of twice the radius holds the whole sphere; no spacing of a
    // march is finer than kFinestSpacing, none coarser than the planet.
    ValueBound b;
    core->TerrainBound(core->CurrentScene()->defaultContext, Vec3d(radius, 0, 0), 2.0 * radius, kFinestSpacing,
                       kFinestSpacing, 4.0 * radius, b);
    if (b.Known() && std::isfinite(b.lo[0]) && std::isfinite(b.hi[0]) && radius + b.hi[0] > 0.0) {
      s.inner = std::max(0.0, radius + b.lo[0]);
      s.outer = radius + b.hi[0];
      return s;
    }
  }
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (size_t i = 0; i < points.size(); ++i) {
    const double h = core->PlanetHeight(points[i], i < spacings.size() ? spacings[i] : 0.0);
    if (!std::isfinite(h)) continue;
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  if (!(lo <= hi)) {
    s.inner = s.outer = radius;
    return s;
  }
  const double half = 0.5 * (hi - lo);
  s.inner = std::max(0.0, lo - half);
  s.outer = hi + half;
  return s;
}

void TerrainMarch::Heights(int nx, int ny, const Vec3d *points, const double *spacing, const unsigned char *active,
                           double *out) {
  const int n = nx * ny;
  if (n <= 0) return;
  if (ctx_.size() < static_cast<size_t>(n)) {
    ctx_.resize(static_cast<size_t>(n));
    index_.resize(static_cast<size_t>(n));
    packed_.resize(static_cast<size_t>(n));
  }
  // Only the active samples are evaluated, packed into one row: each keeps
  // its own spacing (PlanetHeights marks it so), so no height depends on
  // where in the block its sample lies, and the inactive ones cost nothing.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (!active[i]) continue;
    FunContext &c = ctx_[m];
    c = base;
    c.point = points[i];
    c.dP = spacing[i];
    c.active = 1;
    c.StartSample();
    index_[m++] = i;
  }
  evaluations += static_cast<uint64_t>(m);
  if (m == 0) {
    std::fill(out, out + n, core->PlanetRadius());
    return;
  }
  core->PlanetHeights(ctx_.data(), m, 1, packed_.data());
  if (m < n) std::fill(out, out + n, core->PlanetRadius());  // what an inactive sample is given
  for (int k = 0; k < m; ++k) out[index_[k]] = packed_[k];
}

bool TerrainMarch::Segment(const Vec3d &origin, const Vec3d &d, double limit, double &start, double &end,
                           bool &inside) const {
  double t0, t1;
  if (!SphereCrossings(origin, d, shell.outer, t0, t1) || t1 < 0.0) return false;
  start = std::max(t0, 0.0);
  end = t1;
  inside = false;
  double i0, i1;
  if (SphereCrossings(origin, d, shell.inner, i0, i1) && i1 >= 0.0) {
    const double at = std::max(i0, 0.0);
    if (at <= end) {
      end = at;
      inside = true;
    }
  }
  if (limit < start) return false;  // something else comes first
  if (limit < end) {
    end = limit;
    inside = false;
  }
  end = std::max(end, start);
  return true;
}

void TerrainMarch::Grow(size_t n) {
  if (rays_.size() >= n) return;
  rays_.resize(n);
  points_.resize(n);
  spacing_.resize(n);
  heights_.resize(n);
  active_.resize(n);
}

void TerrainMarch::March(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
                         double *height, const double *from) {
  const int n = nx * ny;
  if (n <= 0) return;
  Grow(static_cast<size_t>(n));
  // Below this a bracket cannot shrink in doubles.
  const double floorTol = 1e-12 * std::max(1.0, std::max(shell.outer, origin.Length()));

  for (int i = 0; i < n; ++i) {
    RayState &s = rays_[i];
    tHit[i] = -1.0;
    height[i] = 0.0;
    s.phase = kDone;
    double start, end;
    bool inside;
    if (!Segment(origin, dir[i], limit[i], start, end, inside)) continue;
    s.tShell = start;
    s.tEnd = end;
    s.endsInside = inside;
    s.hHi = 0.0;
    s.steps = 0;
    s.maxSteps = StepLimit(start, end);
    s.region = Region();
    s.span = 0.0;
    s.tile = sharing_.side > 0 ? (i / nx / sharing_.side) * sharing_.tilesAcross + (i % nx) / sharing_.side : -1;
    s.bounded = from && from[i] > start;
    if (s.bounded && from[i] >= end) {
      if (!inside) continue;  // above the terrain all the way
      s.t = end;  // only where it passes the inner shell is left
      s.phase = kEnd;
    } else {
      s.t = s.bounded ? from[i] : start;
      s.phase = kStart;
    }
    s.lo = s.hi = s.t;
    s.fLo = s.fHi = 0.0;
  }

  auto finishHit = [&](int i, double t, double h) {
    tHit[i] = t;
    height[i] = h;
    rays_[i].phase = kDone;
  };
  auto tolerance = [&](double t) { return std::max(Spacing(t) / threshold, floorTol); };
  // After a point of ray i above the terrain at s.t with height f above it.
  auto advance = [&](int i, double f) {
    RayState &s = rays_[i];
    if (++s.steps >= s.maxSteps) {  // taken as a miss, and counted
      ++stepLimited;
      s.phase = kDone;
      return;
    }
    s.lo = s.t;
    s.fLo = f;
    // On the grid of steps, as far as the bound proves and at least to the
    // next grid point.
    const double proven = s.t + ProvenStep(s, origin, dir[i], f);
    const double after = GridAfter(s.t);
    const double next = proven > after ? std::max(after, GridAtMost(proven)) : after;
    if (next >= s.tEnd) {
      s.t = s.tEnd;
      s.phase = kEnd;
    } else {
      s.t = next;
      s.phase = kStep;
    }
  };
  auto refineOrHit = [&](int i) {
    RayState &s = rays_[i];
    if (s.hi - s.lo < tolerance(s.lo)) {
      // Where the height above the terrain, straight between the ends,
      // comes to nothing: the hit then hardly depends on where the steps
      // happened to fall.
      const double gap = s.fLo - s.fHi;
      if (gap > 0.0 && std::isfinite(gap)) {
        s.t = s.lo + (s.hi - s.lo) * (s.fLo / gap);
        s.phase = kLast;  // the terrain there is the hit's
      } else {
        finishHit(i, s.hi, s.hHi);
      }
      return;
    }
    s.t = 0.5 * (s.lo + s.hi);
    s.phase = kRefine;
  };

  for (;;) {
    int live = 0;
    for (int i = 0; i < n; ++i) {
      const RayState &s = rays_[i];
      if (s.phase == kDone) {
        active_[i] = 0;
        points_[i] = origin;
        spacing_[i] = 0.0;
        continue;
      }
      ++live;
      active_[i] = 1;
      points_[i] = origin + dir[i] * s.t;
      spacing_[i] = Spacing(s.t);
    }
    if (!live) break;
    Heights(nx, ny, points_.data(), spacing_.data(), active_.data(), heights_.data());
    for (int i = 0; i < n; ++i) {
      if (!active_[i]) continue;
      RayState &s = rays_[i];
      const double h = heights_[i];
      const double f = points_[i].Length() - h;
      switch (s.phase) {
        case kStart:
          if (f <= 0.0 && s.bounded) {
            // The bound was wrong for this ray: march it from the shell.
            s.bounded = false;
            s.t = s.lo = s.hi = s.tShell;
          } else if (f <= 0.0) {
            finishHit(i, s.t, h);  // the eye or the entry is under the terrain
          } else {
            s.bounded = false;
            advance(i, f);
          }
          break;
        case kStep:
        case kEnd:
          if (f <= 0.0) {
            s.hi = s.t;
            s.hHi = h;
            s.fHi = f;
            refineOrHit(i);
          } else if (s.phase == kEnd) {
            // Below the inner shell the terrain is taken to be the shell.
            if (s.endsInside)
              finishHit(i, s.t, points_[i].Length());
            else
              s.phase = kDone;
          } else {
            advance(i, f);
          }
          break;
        case kRefine:
          if (f <= 0.0) {
            s.hi = s.t;
            s.hHi = h;
            s.fHi = f;
          } else {
            s.lo = s.t;
            s.fLo = f;
          }
          refineOrHit(i);
          break;
        case kLast:
          finishHit(i, s.t, h);
          break;
        case kDone:
          break;
      }
    }
  }
}

double TerrainMarch::ProvenStep(RayState &s, const Vec3d &origin, const Vec3d &d, double f) {
  // Regions one after the other while each is proven clear whole; the
  // sampled height counts only in the first, the one s.t lies in.
  constexpr int kRegionsPerStep = 8;
  double reach = 0.0, room = f;
  for (int k = 0; k < kRegionsPerStep; ++k) {
    const double t = s.t + reach;
    if (!(t < s.tEnd)) break;
    if (!(t >= s.region.t0 && t < s.region.t1)) {
      const double t1 = std::min(t + std::max(s.span, kLeastSpan * Spacing(t)), s.tEnd);
      if (s.tile >= 0)
        s.region = TileRegion(s.tile, t, t1, origin);
      else
        Bound(origin, d, 0.0, t, t1, 0.5 * (t + t1), s.region);
    }
    const double more = Reach(s.region, origin, d, 0.0, t, room);
    if (!(more > 0.0)) break;
    reach += more;
    if (t + more < s.region.t1) {
      s.span = 4.0 * more;  // the next region about as long as the steps go
      break;
    }
    s.span = 2.0 * (s.region.t1 - s.region.t0);
    room = NAN;  // the next region is not sampled where it starts
  }
  return reach;
}

const TerrainMarch::Region &TerrainMarch::TileRegion(int tile, double t, double t1, const Vec3d &origin) {
  Region *slots = tileRegions_.data() + static_cast<size_t>(tile) * kTileRegions;
  for (int k = kTileRegions - 1; k >= 0; --k)
    if (t >= slots[k].t0 && t < slots[k].t1) return slots[k];
  std::rotate(slots, slots + 1, slots + kTileRegions);
  Region &r = slots[kTileRegions - 1];
  Bound(origin, sharing_.axis[tile], sharing_.spread[tile], t, t1, 0.5 * (t + t1), r);
  return r;
}

void TerrainMarch::MarchCones(int n, const Vec3d &origin, const Vec3d *axis, const double *spread, const double *from,
                              const double *end, double *clear, double *spans) {
  for (int i = 0; i < n; ++i) {
    clear[i] = from[i];
    if (!(from[i] <= end[i]) || !(spread[i] >= 0.0)) continue;
    double t = from[i];
    // The whole stretch first (above all the terrain, it is proven in one),
    // unless a stretch as long as the one given is likelier to be.
    double span = end[i] - t;
    if (spans && spans[i] > 0.0) span = std::min(span, spans[i]);
    double proven = 0.0;  // the last stretch proven
    const int64_t limit = StepLimit(t, end[i]);
    for (int64_t k = 0; k < limit && t < end[i]; ++k) {
      const double least = kLeastConeSpan * Spacing(t);
      span = std::max(span, least);
      const double t1 = std::min(t + span, end[i]);
      Region r;
      if (!Bound(origin, axis[i], spread[i], t, t1, t, r) || !r.known) break;
      const double room = (origin + axis[i] * t).Length() - r.centre;
      const double reach = Reach(r, origin, axis[i], spread[i], t, room);
      if (reach >= Spacing(t)) {
        proven = std::min(reach, t1 - t);
        span = reach >= t1 - t ? 2.0 * span : 2.0 * reach;
        t = reach >= t1 - t ? t1 : t + reach;
        clear[i] = t;
      } else if (span > least) {
        span = std::max(least, 0.25 * span);  // a shorter stretch is bounded closer
      } else {
        break;
      }
    }
    if (spans) spans[i] = 2.0 * proven;
  }
}

namespace {
// The tiles' sides in rays, largest first; each tile's cone starts where
// its larger tile's stopped.
constexpr int kTileSides[] = {32, 8};
}  // namespace

void TerrainMarch::MarchTiled(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit,
                              double *tHit, double *height) {
  const int n = nx * ny;
  if (n <= 0) return;
  const size_t un = static_cast<size_t>(n);
  rayFrom_.resize(un);
  rayEnd_.resize(un);
  rayHas_.resize(un);
  raySpan_.assign(un, 0.0);
  if (origin.Length() < shell.outer) {
    // Every ray starts at the eye: one sample there tells whether all of
    // them meet the terrain at once.
    const double spacing = Spacing(0.0);
    const unsigned char one = 1;
    double h;
    Heights(1, 1, &origin, &spacing, &one, &h);
    if (origin.Length() <= h) {
      std::fill(tHit, tHit + n, 0.0);
      std::fill(height, height + n, h);
      return;
    }
  }
  for (int i = 0; i < n; ++i) {
    double start, end;
    bool inside;
    rayHas_[i] = Segment(origin, dir[i], limit[i], start, end, inside);
    rayFrom_[i] = rayHas_[i] ? start : 0.0;
    rayEnd_[i] = rayHas_[i] ? end : 0.0;
  }
  for (const int side : kTileSides) {
    const int tx = (nx + side - 1) / side, ty = (ny + side - 1) / side;
    const size_t tiles = static_cast<size_t>(tx) * ty;
    for (auto *v : {&coneSpread_, &coneFrom_, &coneEnd_, &coneClear_, &coneSpan_}) v->resize(tiles);
    coneAxis_.resize(tiles);
    for (int b = 0; b < ty; ++b)
      for (int a = 0; a < tx; ++a) {
        const size_t c = static_cast<size_t>(b) * tx + a;
        const int i0 = a * side, i1 = std::min(nx, i0 + side), j0 = b * side, j1 = std::min(ny, j0 + side);
        Vec3d sum(0, 0, 0);
        double lo = HUGE_VAL, hi = -HUGE_VAL, span = 0.0;
        for (int j = j0; j < j1; ++j)
          for (int i = i0; i < i1; ++i) {
            const size_t k = static_cast<size_t>(j) * nx + i;
            if (!rayHas_[k]) continue;
            sum = sum + dir[k];
            lo = std::min(lo, rayFrom_[k]);
            hi = std::max(hi, rayEnd_[k]);
            span = std::max(span, raySpan_[k]);
          }
        Vec3d ax;
        double spread = -1.0;  // no cone
        if (lo <= hi && UnitVector(sum, ax)) {
          spread = 0.0;
          for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) {
              const size_t k = static_cast<size_t>(j) * nx + i;
              if (rayHas_[k]) spread = std::max(spread, (dir[k] - ax).Length());
            }
        }
        coneAxis_[c] = ax;
        coneSpread_[c] = spread;
        coneFrom_[c] = lo;
        coneEnd_[c] = hi;
        coneSpan_[c] = span;
      }
    MarchCones(static_cast<int>(tiles), origin, coneAxis_.data(), coneSpread_.data(), coneFrom_.data(), coneEnd_.data(),
               coneClear_.data(), coneSpan_.data());
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const size_t k = static_cast<size_t>(j) * nx + i;
        const size_t c = static_cast<size_t>(j / side) * tx + i / side;
        if (!rayHas_[k] || !(coneSpread_[c] >= 0.0)) continue;
        rayFrom_[k] = std::max(rayFrom_[k], coneClear_[c]);
        raySpan_[k] = coneSpan_[c];  // where the smaller tiles' cones begin
      }
  }
  // The rays share the smallest tiles' cones for their regions.
  const int side = kTileSides[std::size(kTileSides) - 1];
  sharing_.side = side;
  sharing_.tilesAcross = (nx + side - 1) / side;
  sharing_.axis = coneAxis_.data();
  sharing_.spread = coneSpread_.data();
  tileRegions_.assign(static_cast<size_t>(sharing_.tilesAcross) * ((ny + side - 1) / side) * kTileRegions, Region());
  March(nx, ny, origin, dir, limit, tHit, height, rayFrom_.data());
  sharing_ = Sharing();
}
