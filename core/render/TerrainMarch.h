#pragma once
// The march of rays against the planet's terrain: the shell the terrain lies
// in, steps as long as the terrain's bound (ValueBound.h) over the stretch
// they cross proves clear, at least one sample spacing, bisection of a
// bracket that changes sign, the hit where the height above the terrain
// runs out straight between the bracket's ends (one sample more, for the
// terrain there). The rays of a block march together, every step one block
// evaluation of the terrain graph over the rays still marching. A block's
// rays may first be marched as cones around tiles of them, each cone as far
// as the terrain's bound shows it below all its rays, so that the rays step
// only near the surface.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "FunContext.h"
#include "Vectors.h"

class Core;

// The distances from the centre between which the terrain lies.
struct TerrainShell {
  double inner = 0;
  double outer = 0;
};

class TerrainMarch {
 public:
  // Steps a ray may take besides two for each sample spacing of its length:
  // the bisection of its bracket and the sample at the hit.
  static constexpr int64_t kRefineSteps = 128;
  // A stretch a ray asks a bound for is at least this many sample spacings
  // long (a shorter one would cost a query for every few steps); a cone's
  // stretch, at least kLeastConeSpan.
  static constexpr double kLeastSpan = 8.0;
  static constexpr double kLeastConeSpan = 2.0;

  // Set before marching.
  Core *core = nullptr;
  TerrainShell shell;
  double footprint = 0;   // one pixel's size per metre of distance
  double fixedSpacing = 0;  // added to the spacing the footprint gives
  double diceScale = 0.1;
  double threshold = 1.5;
  FunContext base;        // what every sample's context starts from
  uint64_t evaluations = 0;
  uint64_t boundQueries = 0;  // terrain bounds asked (Core::TerrainBound)
  uint64_t stepLimited = 0;   // rays that ran out of their steps (taken as missing)
  // No ray takes more steps than this, whatever its length asks (StepLimit).
  int64_t stepCeiling = int64_t(1) << 22;

  // No sample is finer than this (metres): at the eye a pixel's footprint
  // is nothing, and a fractal sampled that finely adds octaves without end.
  static constexpr double kFinestSpacing = 1e-3;
  // The terrain's sample spacing and the smallest step at distance t.
  double Spacing(double t) const { return SpacingAt(t, fixedSpacing, footprint, diceScale); }
  static double SpacingAt(double t, double fixed, double footprint, double dice) {
    return std::max(fixed + footprint * t / dice, kFinestSpacing);
  }
  // The grid every step of a ray ends on (but its first, its last and the
  // bisection's): from 0 by a spacing at a time, the next point Spacing(t)
  // past the last. Whichever way a march comes near the terrain, its steps
  // there fall on the same distances, and so does its bracket. The first
  // grid point past t (at most Spacing(t) past it), the last one at or
  // before t.
  double GridAfter(double t) const;
  double GridAtMost(double t) const;
  // The steps of a ray from t0 to t1: twice the integral of dt / Spacing(t),
  // and kRefineSteps, at most stepCeiling.
  int64_t StepLimit(double t0, double t1) const;

  // What the terrain's bound over a stretch of rays proves. The rays are
  // those within `spread` metres per metre of distance of an axis d (unit)
  // from the origin, between the distances t0 and t1; their points x lie in
  // the sample space at q = R x / |x| (R the planet's radius), and
  // |q(x) - q(y)| <= R |x - y| / min(|x|, |y|) (the nearest point of the
  // ball of radius |x| to y is no farther from x than y is). So the ball
  // of R (spread t1 + max(tc - t0, t1 - tc)) / lowest around q of the axis
  // point at tc holds all of them, lowest the least |x| of any of the rays
  // there, and at a distance along a ray the terrain changes by at most its
  // rate per metre of sample space times R / lowest per metre of the ray.
  struct Region {
    double t0 = 0, t1 = 0;
    double lowest = 0;        // no ray of the stretch comes nearer the centre
    double top = HUGE_VAL;    // the terrain's greatest distance from the centre there
    double centre = 0;        // its distance from the centre at the axis point tc
    double rate = HUGE_VAL;   // how fast that changes per metre along a ray
    double drift = HUGE_VAL;  // how far the stretch's spacings alone move it
    bool known = false;       // false: the bound says nothing (top, rate HUGE_VAL)
  };
  // One bound query (counted in boundQueries); false without a region (a
  // ray through the centre).
  bool Bound(const Vec3d &origin, const Vec3d &d, double spread, double t0, double t1, double tc, Region &r);
  // How far past r.t0 every ray of a region's stretch is proven above the
  // terrain, from its bound alone (room: the axis point's height above the
  // terrain at r.t0 is |x| - r.centre, the region then centred there) or,
  // for one ray (spread 0), from room, its height above the terrain at t0
  // as sampled: the terrain's top lies below the rays' lowest point, or
  // their heights above it, falling at most at the rays' radial speed
  // (|x| is convex along a line) and the spread, outrun what the rate lets
  // the terrain rise. 0 where nothing is proven.
  double Reach(const Region &r, const Vec3d &origin, const Vec3d &d, double spread, double t0, double room) const;

  // Marches the rays of an nx x ny grid (unit directions), none beyond
  // limit[i]. tHit[i]: distance of the hit, negative for none; height[i]:
  // the terrain's distance from the centre there. from (may be null): a
  // distance up to which ray i is known to be above the terrain; its march
  // starts there, and again from the shell should that point be under the
  // terrain after all. Each ray asks the terrain's bound for stretches of
  // itself, kLeastSpan spacings and more, and steps Reach of each, at least
  // a spacing.
  void March(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
             double *height, const double *from = nullptr);
  // March of the same rays after cones around tiles of 32 x 32 and then
  // 8 x 8 of them, each tile's from where its larger tile's cone stopped
  // and with a first stretch twice the last it proved, have found how far
  // each ray is above the terrain (MarchCones).
  void MarchTiled(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
                  double *height);
  // Marches n cones from the origin: axis[i] (unit), every ray of the cone
  // within spread[i] metres of the axis per metre of distance, from from[i]
  // to end[i], on the terrain's bound alone: each step asks it for a
  // stretch from the cone's point on (a region centred there) and goes
  // Reach of it; a stretch that proves less than a spacing is asked again
  // shorter, down to kLeastConeSpan spacings. clear[i]: the distance up to
  // which every ray of the cone is proven above the terrain (from[i] when
  // not even there; end[i] when all the way). spans (may be null): the
  // first stretch's length, when positive (else the whole way), and on
  // return twice the last one proven (0 for none).
  void MarchCones(int n, const Vec3d &origin, const Vec3d *axis, const double *spread, const double *from,
                  const double *end, double *clear, double *spans = nullptr);
  // PlanetHeight at the points with the spacings, as one block; inactive
  // entries (active[i] == 0) are not evaluated and not counted.
  void Heights(int nx, int ny, const Vec3d *points, const double *spacing, const unsigned char *active,
               double *out);

  // The shell: the terrain's bound over the whole planet at every spacing
  // from kFinestSpacing up, when it has one; else PlanetHeight at sample
  // points (with their spacings), widened by half the sampled range on each
  // side, which a terrain without bounds may still pass.
  static TerrainShell Estimate(Core *core, const std::vector<Vec3d> &points, const std::vector<double> &spacings);
  // n directions spread evenly over the unit sphere.
  static std::vector<Vec3d> SphereDirections(int n);

  // The part of the ray (unit d) from the origin that lies in the shell and
  // before limit: false when there is none; inside: end is where the ray
  // passes the inner shell.
  bool Segment(const Vec3d &origin, const Vec3d &d, double limit, double &start, double &end, bool &inside) const;

 private:
  enum Phase : unsigned char { kDone, kStart, kStep, kEnd, kRefine, kLast };
  struct RayState {
    double t;       // where the pending evaluation lies
    double lo, hi;  // the bracket while refining (f(lo) > 0 >= f(hi))
    double tEnd;
    double tShell;  // where the ray enters the shell
    double hHi;     // the terrain at hi
    double fLo, fHi;  // the heights above the terrain at lo (0 unless sampled) and hi
    int64_t steps, maxSteps;
    Region region;  // the stretch of the ray last bounded
    double span;    // how long a stretch the next region asks
    int tile;       // the tile whose regions it shares (Sharing), or -1
    Phase phase;
    bool endsInside;  // tEnd is where the ray passes the inner shell
    bool bounded;     // starts past tShell and is not yet seen above the terrain there
  };
  // The per-ray arrays at least n long.
  void Grow(size_t n);
  // How far past s.t the ray is proven above the terrain, f above it there
  // (NaN: not sampled), asking for new regions as it passes them.
  double ProvenStep(RayState &s, const Vec3d &origin, const Vec3d &d, double f);
  // The region covering distance t of a ray that shares its tile's: one of
  // the last kTileRegions asked for the tile's cone, or a new one.
  const Region &TileRegion(int tile, double t, double t1, const Vec3d &origin);
  // While MarchTiled marches its rays: the tiles of side rays whose cones
  // (axis, spread) bound stretches for all their rays at once.
  struct Sharing {
    int side = 0, tilesAcross = 0;
    const Vec3d *axis = nullptr;
    const double *spread = nullptr;
  } sharing_;
  static constexpr int kTileRegions = 2;
  std::vector<Region> tileRegions_;  // kTileRegions per tile, the older first

  // The grid of steps for the spacings of fixedSpacing a and footprint /
  // diceScale b: points k kFinestSpacing up to `join` (k = joinIndex),
  // then u0 (1 + b)^(k - joinIndex) - a / b. Kept for the a and b it was
  // made for.
  struct Grid {
    double a = NAN, b = NAN;
    bool uniform = false;  // b is no growth: steps of `step`
    double step = 0, joinIndex = 0, join = 0, shift = 0, u0 = 0, growth = 0;
    double Point(double k) const;
    // The whole k with Point(k) <= t < Point(k + 1); near:
    // t lies so close to Point(k) that rounding may put it either side.
    double Index(double t, bool &near) const;
  };
  mutable Grid grid_;
  const Grid &GridOf() const;

  std::vector<RayState> rays_;
  std::vector<FunContext> ctx_;
  std::vector<int> index_;      // the block index of each packed sample
  std::vector<double> packed_;  // the packed samples' heights
  std::vector<Vec3d> points_;
  std::vector<double> spacing_, heights_;
  std::vector<unsigned char> active_;
  // The tiles' cones and what they found of each ray.
  std::vector<Vec3d> coneAxis_;
  std::vector<double> coneSpread_, coneFrom_, coneEnd_, coneClear_, coneSpan_, rayFrom_, rayEnd_, raySpan_;
  std::vector<unsigned char> rayHas_;
};

// The distances along a ray (origin o, unit d) at which it meets the sphere
// of radius r about the centre; false when it does not.
bool SphereCrossings(const Vec3d &o, const Vec3d &d, double r, double &t0, double &t1);
// The least distance from the centre of the ray's points from t0 to t1.
double NearestApproach(const Vec3d &o, const Vec3d &d, double t0, double t1);
