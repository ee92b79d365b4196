#pragma once
// The march of rays against the planet's terrain: the shell the terrain lies
// in, steps of half the height above the terrain, bisection of a bracket
// that changes sign, the hit where the height above the terrain runs out
// straight between the bracket's ends (one sample more, for the terrain
// there). The rays of a block march together, every step one
// block evaluation of the terrain graph over the rays still marching. A
// block's rays may first be marched as cones around tiles of them, each
// cone as far as the terrain is shown to lie below all its rays, so that the
// rays step only near the surface.
#include <algorithm>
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
  static constexpr int kMaxSteps = 4096;
  // How far the terrain may rise over a distance x on the sphere of the
  // radius, per metre: kRiseScale * x^-kRiseExponent (x in metres, at least
  // kRiseShortest), rough terrain being steeper over shorter distances. On
  // the default planet the steepest rises found among 100 000 pairs of
  // points, sampled at a twentieth of their distance, are about 12 per metre
  // over 0.1 m, 5 over 2 m, 2.5 over 50 m and 1.5 over 250 m.
  static constexpr double kRiseScale = 8.0;
  static constexpr double kRiseExponent = 0.27;
  static constexpr double kRiseShortest = 1e-3;
  static double RiseBound(double x);
  // How far a cone of rays, within spread metres of its axis d (unit) per
  // metre of distance and across metres of it at the axis point p, may go
  // while its lowest ray, room metres above the terrain, stays above it:
  // each ray comes down no faster than it does at p (a straight line turns
  // away from the centre), the cone widens, and the terrain rises no more
  // than RiseBound lets it. 0 without room.
  double ConeStep(const Vec3d &p, const Vec3d &d, double room, double spread, double across, double spacing,
                  double radius) const;

  // Set before marching.
  Core *core = nullptr;
  TerrainShell shell;
  double footprint = 0;   // one pixel's size per metre of distance
  double fixedSpacing = 0;  // added to the spacing the footprint gives
  double diceScale = 0.1;
  double threshold = 1.5;
  FunContext base;        // what every sample's context starts from
  uint64_t evaluations = 0;

  // No sample is finer than this (metres): at the eye a pixel's footprint
  // is nothing, and a fractal sampled that finely adds octaves without end.
  static constexpr double kFinestSpacing = 1e-3;
  // The terrain's sample spacing and the smallest step at distance t.
  double Spacing(double t) const { return std::max(fixedSpacing + footprint * t / diceScale, kFinestSpacing); }

  // Marches the rays of an nx x ny grid (unit directions), none beyond
  // limit[i]. tHit[i]: distance of the hit, negative for none; height[i]:
  // the terrain's distance from the centre there. from (may be null): a
  // distance up to which ray i is known to be above the terrain; its march
  // starts there, and again from the shell should that point be under the
  // terrain after all.
  void March(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
             double *height, const double *from = nullptr);
  // March of the same rays after cones around tiles of 16 x 16 and then
  // 4 x 4 of them, each tile's from where its larger tile's cone stopped,
  // have found how far each ray is above the terrain (MarchCones).
  void MarchTiled(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
                  double *height);
  // Marches n cones from the origin: axis[i] (unit), every ray of the cone
  // within spread[i] metres of the axis per metre of distance, from from[i]
  // to end[i]. The height of the axis above the terrain, less how far the
  // cone's rays lie from it and what RiseBound lets the terrain rise within
  // that, is the room of its lowest ray; a cone steps ConeStep of it.
  // clear[i]: the distance up to which every ray of the cone is above the
  // terrain (from[i] when not even there; end[i] when all the way), where
  // the cone's next step would be shorter than a sample spacing.
  void MarchCones(int n, const Vec3d &origin, const Vec3d *axis, const double *spread, const double *from,
                  const double *end, double *clear);
  // PlanetHeight at the points with the spacings, as one block; inactive
  // entries (active[i] == 0) are not evaluated and not counted.
  void Heights(int nx, int ny, const Vec3d *points, const double *spacing, const unsigned char *active,
               double *out);

  // The shell from PlanetHeight at sample points (with their spacings),
  // widened by half the sampled range on each side.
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
    int steps;
    Phase phase;
    bool endsInside;  // tEnd is where the ray passes the inner shell
    bool bounded;     // starts past tShell and is not yet seen above the terrain there
  };
  // The per-ray arrays at least n long.
  void Grow(size_t n);
  std::vector<RayState> rays_;
  std::vector<FunContext> ctx_;
  std::vector<int> index_;      // the block index of each packed sample
  std::vector<double> packed_;  // the packed samples' heights
  std::vector<Vec3d> points_;
  std::vector<double> spacing_, heights_;
  std::vector<unsigned char> active_;
  // The tiles' cones and what they found of each ray.
  std::vector<Vec3d> coneAxis_;
  std::vector<double> coneSpread_, coneFrom_, coneEnd_, coneClear_, rayFrom_, rayEnd_;
  std::vector<unsigned char> rayHas_;
};

// The distances along a ray (origin o, unit d) at which it meets the sphere
// of radius r about the centre; false when it does not.
bool SphereCrossings(const Vec3d &o, const Vec3d &d, double r, double &t0, double &t1);
