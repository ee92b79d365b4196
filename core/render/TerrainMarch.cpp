#include "TerrainMarch.h"

#include <algorithm>
#include <cmath>

#include "Core.h"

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

void TerrainMarch::March(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
                         double *height) {
  const int n = nx * ny;
  if (n <= 0) return;
  const size_t un = static_cast<size_t>(n);
  if (rays_.size() < un) {
    rays_.resize(un);
    points_.resize(un);
    spacing_.resize(un);
    heights_.resize(un);
    active_.resize(un);
  }
  // Below this a bracket cannot shrink in doubles.
  const double floorTol = 1e-12 * std::max(1.0, std::max(shell.outer, origin.Length()));

  for (int i = 0; i < n; ++i) {
    RayState &s = rays_[i];
    tHit[i] = -1.0;
    height[i] = 0.0;
    s.phase = kDone;
    double t0, t1;
    if (!SphereCrossings(origin, dir[i], shell.outer, t0, t1) || t1 < 0.0) continue;
    const double start = std::max(t0, 0.0);
    double end = t1;
    bool inside = false;
    double i0, i1;
    if (SphereCrossings(origin, dir[i], shell.inner, i0, i1) && i1 >= 0.0) {
      const double at = std::max(i0, 0.0);
      if (at <= end) {
        end = at;
        inside = true;
      }
    }
    if (limit[i] < start) continue;  // something else comes first
    if (limit[i] < end) {
      end = limit[i];
      inside = false;
    }
    s.t = start;
    s.lo = s.hi = start;
    s.tEnd = std::max(end, start);
    s.hHi = 0.0;
    s.steps = 0;
    s.phase = kStart;
    s.endsInside = inside;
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
      finishHit(i, s.hi, s.hHi);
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
          if (f <= 0.0)
            finishHit(i, s.t, h);  // the eye or the entry is under the terrain
          else
            advance(s, f);
          break;
        case kStep:
        case kEnd:
          if (f <= 0.0) {
            s.hi = s.t;
            s.hHi = h;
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
          } else {
            s.lo = s.t;
          }
          refineOrHit(i);
          break;
        case kDone:
          break;
      }
    }
  }
}
