#pragma once
// One worker's rendering of a bucket: the rays of its pixels and sub-pixel
// samples as one grid, the terrain march, normals, surface, sea, satellites,
// sky and the atmosphere, averaged into bytes. Scratch space is kept from
// bucket to bucket.
#include <cstdint>
#include <vector>
#include "Color.h"
#include "FunContext.h"
#include "TerrainMarch.h"
#include "Vectors.h"

class Camera;
class Core;

struct RenderStatistics {
  uint64_t primaryRays = 0;         // every sub-pixel sample is one
  uint64_t terrainEvaluations = 0;  // march, refinement and normals
  uint64_t hits = 0;                // rays that met the planet (terrain or sea)
  uint64_t misses = 0;
  uint64_t terrainBounds = 0;  // bounds of the terrain asked by the march and the cones
  uint64_t stepLimited = 0;    // primary rays that ran out of steps (drawn as missing the terrain)
  RenderStatistics &operator+=(const RenderStatistics &o) {
    primaryRays += o.primaryRays;
    terrainEvaluations += o.terrainEvaluations;
    hits += o.hits;
    misses += o.misses;
    terrainBounds += o.terrainBounds;
    stepLimited += o.stepLimited;
    return *this;
  }
};

// What every bucket of one render shares; only read while workers run.
struct RenderSetup {
  Camera *camera = nullptr;
  Vec3d eye;
  int fullWidth = 1;
  int fullHeight = 1;
  int subPixel = 1;
  double diceScale = 0.1;
  double threshold = 1.5;
  double footprint = 0;  // one pixel's size per metre of distance
  bool planet = false;   // the planet is drawn (a radius above 0)
  double radius = 0;
  bool hasSea = false;
  double seaRadius = 0;
  TerrainShell shell;
  int shadowSwitch = 0;
  // The rays start where the cones around tiles of them stop
  // (TerrainMarch::MarchTiled); false marches every ray from the shell.
  bool tiles = true;
};

// Full-image pixels, rows counted from the top; x1 and y1 excluded.
struct Bucket {
  int x0, y0, x1, y1;
};

class BucketShader {
 public:
  static constexpr double kAmbient = 0.05;
  static constexpr double kSeaShininess = 64.0;

  // For a render: the core whose current scene (on this thread) is drawn
  // and the worker's default context.
  void Begin(const RenderSetup &setup, Core *core, const FunContext &context);
  // rgb gets the bucket's (x1 - x0) x (y1 - y0) pixels, rows from the top;
  // distance (may be null) as many: the terrain hit's distance along each
  // pixel's first sample's ray, HUGE_VAL where it has none.
  void Render(const Bucket &b, unsigned char *rgb, float *distance = nullptr);
  RenderStatistics stats;

  // Position in the pixel of sample (a, b) of an n x n pixel, from a hash
  // of the full-image pixel and the sample index; the centre for n = 1.
  static Vec2d SampleOffset(int x, int y, int a, int b, int n);
  // The terrain's normal (unit) at a hit of the ray (unit dir) as shaded:
  // as it is when it faces the eye, else with its part along the ray taken
  // away (the surface seen edge-on, still facing upwards); -dir when nothing
  // is left.
  static Vec3d FacingEye(const Vec3d &normal, const Vec3d &dir);

 private:
  enum Kind : unsigned char { kSky, kTerrain, kSea, kSatellite };
  // The sea colour of every sea sample of the bucket, in one block.
  void SeaColours(int nx, int ny);
  // The sea's normal at p, towards the eye.
  static Vec3d SeaNormal(const Vec3d &p, const Vec3d &dir);
  void ShadeSample(int i, Color &out);
  Color Lit(const Color &c, const Vec3d &normal, FunContext &ctx, bool highlight);

  RenderSetup setup_;
  Core *core_ = nullptr;
  FunContext base_;
  TerrainMarch march_;
  std::vector<Vec3d> dir_, points_, pointsE_, pointsN_, normal_;
  std::vector<double> limit_, t_, h_, hE_, hN_, spacing_;
  std::vector<unsigned char> kind_, active_;
  std::vector<int> satellite_;
  std::vector<FunContext> ctx_;
  std::vector<Color> colour_, seaColour_, sum_;
};
