#include "TerrainMarch.h"

#include <algorithm>
#include <cmath>

#include "Core.h"

double TerrainMarch::RiseBound(double x) { return kRiseScale * std::pow(std::max(x, kRiseShortest), -kRiseExponent); }

double TerrainMarch::ConeStep(const Vec3d &p, const Vec3d &d, double room, double spread, double across,
                              double spacing, double radius) const {
  const double len = p.Length();
  if (!(room > 0.0) || !(len > across)) return 0.0;
  const double onSphere = radius / (len - across);  // metres on the sphere per metre here
  const double fall = -p.Dot(d) / len + spread;      // the fastest any of the rays comes down
  const double widen = spread * RiseBound(across * onSphere) * onSphere;  // more terrain within the cone
  // A rise over a longer distance is less steep: each step found is safe,
  // and lets the bound over it be taken for the next.
  double step = 0.0, over = std::max(spacing, kRiseShortest);
  for (int k = 0; k < 3; ++k) {
    const double rate = RiseBound(std::max(over, spacing)) * onSphere + fall + widen;
    if (!(rate > 0.0)) break;
    step = room / rate;
    over = step;
  }
  return step;
}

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
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (size_t i = 0; i < points.size(); ++i) {
    const double h = core->PlanetHeight(points[i], i < spacings.size() ? spacings[i] : 0.0);
    if (!std::isfinite(h)) continue;
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  TerrainShell s;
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
  // After a point above the terrain at s.t with height f above it.
  auto advance = [&](RayState &s, double f) {
    if (++s.steps >= kMaxSteps) {  // grazing: give up as a miss
      s.phase = kDone;
      return;
    }
    s.lo = s.t;
    s.fLo = f;
    const double next = s.t + std::max(0.5 * f, Spacing(s.t));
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
            advance(s, f);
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
            advance(s, f);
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

void TerrainMarch::MarchCones(int n, const Vec3d &origin, const Vec3d *axis, const double *spread, const double *from,
                              const double *end, double *clear) {
  if (n <= 0) return;
  Grow(static_cast<size_t>(n));
  const double radius = core->PlanetRadius();
  for (int i = 0; i < n; ++i) {
    RayState &s = rays_[i];
    clear[i] = from[i];
    s.t = s.lo = from[i];
    s.tEnd = end[i];
    s.steps = 0;
    s.phase = from[i] <= end[i] && spread[i] >= 0.0 ? kStep : kDone;
  }
  for (;;) {
    int live = 0;
    for (int i = 0; i < n; ++i) {
      const RayState &s = rays_[i];
      active_[i] = s.phase != kDone;
      points_[i] = active_[i] ? origin + axis[i] * s.t : origin;
      spacing_[i] = active_[i] ? Spacing(s.t) : 0.0;
      live += active_[i];
    }
    if (!live) break;
    Heights(n, 1, points_.data(), spacing_.data(), active_.data(), heights_.data());
    for (int i = 0; i < n; ++i) {
      if (!active_[i]) continue;
      RayState &s = rays_[i];
      const double len = points_[i].Length();
      const double across = spread[i] * s.t;
      const double low = len - across;  // the cone's nearest approach to the centre here
      // The terrain is a function of the direction: its rise across the
      // cone is measured on the sphere of the radius, nearer the centre
      // wider than the cone.
      const double wide = low > 0.0 ? across * radius / low : 0.0;
      const double room = low > 0.0 ? low - heights_[i] - RiseBound(wide) * wide : -1.0;
      s.phase = kDone;
      if (!(room > 0.0)) continue;  // clear[i] stays the last point shown above
      clear[i] = s.t;
      const double step = ConeStep(points_[i], axis[i], room, spread[i], across, spacing_[i], radius);
      if (s.t >= s.tEnd || step < Spacing(s.t) || ++s.steps >= kMaxSteps) continue;
      s.t = std::min(s.t + step, s.tEnd);
      s.phase = kStep;
    }
  }
}

namespace {
// The tiles' sides in rays, largest first; each tile's cone starts where
// its larger tile's stopped.
constexpr int kTileSides[] = {16, 4};
}  // namespace

void TerrainMarch::MarchTiled(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit,
                              double *tHit, double *height) {
  const int n = nx * ny;
  if (n <= 0) return;
  const size_t un = static_cast<size_t>(n);
  rayFrom_.resize(un);
  rayEnd_.resize(un);
  rayHas_.resize(un);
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
    for (auto *v : {&coneSpread_, &coneFrom_, &coneEnd_, &coneClear_}) v->resize(tiles);
    coneAxis_.resize(tiles);
    for (int b = 0; b < ty; ++b)
      for (int a = 0; a < tx; ++a) {
        const size_t c = static_cast<size_t>(b) * tx + a;
        const int i0 = a * side, i1 = std::min(nx, i0 + side), j0 = b * side, j1 = std::min(ny, j0 + side);
        Vec3d sum(0, 0, 0);
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int j = j0; j < j1; ++j)
          for (int i = i0; i < i1; ++i) {
            const size_t k = static_cast<size_t>(j) * nx + i;
            if (!rayHas_[k]) continue;
            sum = sum + dir[k];
            lo = std::min(lo, rayFrom_[k]);
            hi = std::max(hi, rayEnd_[k]);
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
      }
    MarchCones(static_cast<int>(tiles), origin, coneAxis_.data(), coneSpread_.data(), coneFrom_.data(),
               coneEnd_.data(), coneClear_.data());
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const size_t k = static_cast<size_t>(j) * nx + i;
        const size_t c = static_cast<size_t>(j / side) * tx + i / side;
        if (rayHas_[k] && coneSpread_[c] >= 0.0) rayFrom_[k] = std::max(rayFrom_[k], coneClear_[c]);
      }
  }
  March(nx, ny, origin, dir, limit, tHit, height, rayFrom_.data());
}
