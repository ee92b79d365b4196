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
  if (ctx_.size() < static_cast<size_t>(n)) ctx_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    FunContext &c = ctx_[i];
    if (!active[i]) {
      c.active = 0;  // never read: no copy
      continue;
    }
    c = base;
    c.point = points[i];
    c.dP = spacing[i];
    c.active = active[i] ? 1 : 0;
    c.StartSample();
    evaluations += active[i] ? 1 : 0;
  }
  core->PlanetHeights(ctx_.data(), nx, ny, out);
}

void TerrainMarch::March(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
                         double *height, const double *from, double *clearance) {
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
    s.clear = HUGE_VAL;
    double t0, t1;
    if (!SphereCrossings(origin, dir[i], shell.outer, t0, t1) || t1 < 0.0) {
      // The shell's clearance at the ray's nearest approach to the centre.
      const double at = -origin.Dot(dir[i]);
      if (at > 0.0) s.clear = ((origin + dir[i] * at).Length() - shell.outer) / at;
      continue;
    }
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
    s.tEnd = std::max(end, start);
    s.tShell = start;
    s.bounded = from && from[i] > start;
    s.t = s.bounded ? std::min(from[i], s.tEnd) : start;
    s.lo = s.hi = s.t;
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
      if (s.t > 0.0) s.clear = std::min(s.clear, f / s.t);
      switch (s.phase) {
        case kStart:
          if (f <= 0.0 && s.bounded) {
            // The bound was wrong for this ray: march it whole.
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
  if (clearance)
    for (int i = 0; i < n; ++i) clearance[i] = tHit[i] < 0.0 ? rays_[i].clear : 0.0;
}

namespace {
// The coarse grids' steps in samples, coarsest first; the last is every sample.
constexpr int kGridSteps[] = {8, 4, 2, 1};
// The bound keeps this many sample spacings before the nearest corner's hit.
constexpr double kBoundSpacings = 4.0;
// and half the corners' spread, for terrain that changes within the cell.
constexpr double kSpreadShare = 0.5;
// A ray between corners that all passed the terrain misses it too while each
// corner's clearance exceeds this many times the angle between it and the ray
// (room for a slope of 1 under a ray turned down by that angle).
constexpr double kClearanceFactor = 2.0;

// Whether column (or row) i lies on the grid of that step over n samples.
bool OnGrid(int i, int n, int step) { return i % step == 0 || i == n - 1; }
}  // namespace

double TerrainMarch::StartBound(int i, int j, int nx, int ny, int step, const Vec3d *dir, const double *limit,
                                const double *tHit, double &clearance) const {
  const int i0 = i / step * step, j0 = j / step * step;
  const int is[2] = {i0, std::min(i0 + step, nx - 1)}, js[2] = {j0, std::min(j0 + step, ny - 1)};
  const Vec3d &d = dir[static_cast<size_t>(j) * nx + i];
  double lo = HUGE_VAL, hi = 0.0;
  int passed = 0;
  double room = HUGE_VAL;
  for (int b = 0; b < 2; ++b)
    for (int a = 0; a < 2; ++a) {
      const size_t k = static_cast<size_t>(js[b]) * nx + is[a];
      // A corner that met the sea met nothing before it.
      const double t = tHit[k] >= 0.0 ? tHit[k] : limit[k];
      if (!(t < HUGE_VAL)) {
        ++passed;
        room = std::min(room, clear_[k] - kClearanceFactor * (d - dir[k]).Length());
        continue;
      }
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
  if (passed == 4 && room > 0.0) {
    clearance = room;
    return kNoHit;
  }
  if (passed) return 0.0;  // an edge of the planet may pass between
  return lo - kSpreadShare * (hi - lo) - kBoundSpacings * Spacing(lo);
}

void TerrainMarch::MarchGrids(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit,
                              double *tHit, double *height) {
  if (nx <= 0 || ny <= 0) return;
  const size_t count = static_cast<size_t>(nx) * ny;
  clear_.resize(count);
  marched_.assign(count, 0);
  int previous = 0;
  for (const int step : kGridSteps) {
    // This grid's columns and rows.
    int gx = 0, gy = 0;
    for (int i = 0; i < nx; ++i) gx += OnGrid(i, nx, step);
    for (int j = 0; j < ny; ++j) gy += OnGrid(j, ny, step);
    const size_t m = static_cast<size_t>(gx) * gy;
    for (auto *v : {&gridLimit_, &gridFrom_, &gridT_, &gridH_, &gridClear_}) v->resize(m);
    gridDir_.resize(m);
    gridIndex_.resize(m);
    size_t g = 0;
    for (int j = 0; j < ny; ++j) {
      if (!OnGrid(j, ny, step)) continue;
      for (int i = 0; i < nx; ++i) {
        if (!OnGrid(i, nx, step)) continue;
        const size_t k = static_cast<size_t>(j) * nx + i;
        gridIndex_[g] = static_cast<int>(k);
        gridDir_[g] = dir[k];
        double clearance = 0.0;
        const double from = marched_[k] || !previous ? 0.0 : StartBound(i, j, nx, ny, previous, dir, limit, tHit, clearance);
        if (from == kNoHit) {  // a miss without a march
          tHit[k] = -1.0;
          height[k] = 0.0;
          clear_[k] = clearance;
          marched_[k] = 1;
        }
        // A ray already known is skipped.
        gridLimit_[g] = marched_[k] ? -1.0 : limit[k];
        gridFrom_[g] = from;
        ++g;
      }
    }
    March(gx, gy, origin, gridDir_.data(), gridLimit_.data(), gridT_.data(), gridH_.data(),
                 previous ? gridFrom_.data() : nullptr, gridClear_.data());
    for (size_t q = 0; q < m; ++q) {
      const size_t k = static_cast<size_t>(gridIndex_[q]);
      if (marched_[k]) continue;
      tHit[k] = gridT_[q];
      height[k] = gridH_[q];
      clear_[k] = gridClear_[q];
      marched_[k] = 1;
    }
    previous = step;
  }
}
