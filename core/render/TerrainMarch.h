#pragma once
// The march of rays against the planet's terrain: the shell the terrain lies
// in, steps of half the height above the terrain, bisection of a bracket
// that changes sign. The rays of a block march together, every step one
// block evaluation of the terrain graph over the rays still marching.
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

  // Set before marching.
  Core *core = nullptr;
  TerrainShell shell;
  double footprint = 0;   // one pixel's size per metre of distance
  double fixedSpacing = 0;  // added to the spacing the footprint gives
  double diceScale = 0.1;
  double threshold = 1.5;
  FunContext base;        // what every sample's context starts from
  uint64_t evaluations = 0;

  // The terrain's sample spacing and the smallest step at distance t.
  double Spacing(double t) const { return fixedSpacing + footprint * t / diceScale; }

  // Marches the rays of an nx x ny grid (unit directions), none beyond
  // limit[i]. tHit[i]: distance of the hit, negative for none; height[i]:
  // the terrain's distance from the centre there.
  void March(int nx, int ny, const Vec3d &origin, const Vec3d *dir, const double *limit, double *tHit,
             double *height);
  // PlanetHeight at the points with the spacings, as one block; inactive
  // entries (active[i] == 0) are not evaluated and not counted.
  void Heights(int nx, int ny, const Vec3d *points, const double *spacing, const unsigned char *active,
               double *out);

  // The shell from PlanetHeight at sample points (with their spacings),
  // widened by half the sampled range on each side.
  static TerrainShell Estimate(Core *core, const std::vector<Vec3d> &points, const std::vector<double> &spacings);
  // n directions spread evenly over the unit sphere.
  static std::vector<Vec3d> SphereDirections(int n);

 private:
  enum Phase : unsigned char { kDone, kStart, kStep, kEnd, kRefine };
  struct RayState {
    double t;       // where the pending evaluation lies
    double lo, hi;  // the bracket while refining (f(lo) > 0 >= f(hi))
    double tEnd;
    double hHi;     // the terrain at hi
    int steps;
    Phase phase;
    bool endsInside;  // tEnd is where the ray passes the inner shell
  };
  std::vector<RayState> rays_;
  std::vector<FunContext> ctx_;
  std::vector<int> index_;      // the block index of each packed sample
  std::vector<double> packed_;  // the packed samples' heights
  std::vector<Vec3d> points_;
  std::vector<double> spacing_, heights_;
  std::vector<unsigned char> active_;
};

// The distances along a ray (origin o, unit d) at which it meets the sphere
// of radius r about the centre; false when it does not.
bool SphereCrossings(const Vec3d &o, const Vec3d &d, double r, double &t0, double &t1);
