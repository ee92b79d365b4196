#pragma once
// The simulated atmosphere: a one-time simulation fills a grid of altitude
// rows and time-of-day columns around the planet with the sunlight its air
// scatters, and each ray walks the cells it crosses (the onion-ring march).
// The grid's frame is planet-centred with the sun along +x.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Atmosphere.h"
#include "Color.h"
#include "Vectors.h"

// A colour sample passed between the atmosphere, the march and the simulation.
struct colsamp {
  double r = 0, g = 0, b = 0;
};

// Grid sizes of the simulation: fixed, not parameters.
constexpr int TODBuckets = 500;
constexpr int altBuckets = 50;
constexpr int elevationBuckets = 0;
constexpr int phaseBuckets = 0;

class APlanetAtm;

// Light arriving at a voxel.
struct Illumination {
  double cosine = 0;
  double cosine2 = 0;
  Color color;
};

// One cell.
struct AtmVoxel {
  std::vector<Color> buckets = std::vector<Color>(elevationBuckets * phaseBuckets);
  Color scatter;   // light the cell's air scatters
  Color sunlight;  // sunlight arriving at the cell

  void CopyVoxel(AtmVoxel *to) const;
  void AddVoxel(const AtmVoxel &from);
};

// One altitude ring.
struct AtmVoxelRow {
  double density = 0;
  Color extinction;
  double lowAlt = 0;
  double highAlt = 0;

  void InitVoxelRow(int row, const APlanetAtm *atm);
};

// One time-of-day cone.
struct AtmVoxelColumn {
  double angle = 0;
  double cosine = 0;
  std::vector<double> bucketAngles = std::vector<double>(phaseBuckets);
  double lowFraction = 0;
  double highFraction = 0;
  double slope = 0;  // tangent of the column's upper boundary angle

  void InitVoxelColumn(int column);
  double FluxBucketAngle(int bucket) const;
};

// TODBuckets + 1 columns of altBuckets + 1 voxels, indexed [column][row].
class AtmVoxelArray {
 public:
  AtmVoxelArray();
  AtmVoxel *operator[](int column) { return &voxels_[static_cast<size_t>(column) * kRows]; }
  const AtmVoxel *operator[](int column) const { return &voxels_[static_cast<size_t>(column) * kRows]; }

  void GatherFlux(Illumination *il);
  void ScatterIntoBuckets(Illumination &il, AtmVoxel &v);
  Color PhaseScatter(Illumination &il);

 private:
  static constexpr int kRows = altBuckets + 1;
  std::vector<AtmVoxel> voxels_;
};

class APlanetAtm {
 public:
  std::vector<AtmVoxelColumn> columns;  // TODBuckets + 1
  std::vector<AtmVoxelRow> rows;        // altBuckets + 1
  std::vector<double> columnCrossings;  // scratch of VoxelMarchToSun
  std::vector<double> shellCrossings;
  double density = 0;  // at altitude 0
  Color colorPerspective;
  double height = 0;  // fall-off over the whole thickness
  double zeroOffset = 0;
  double innerRadius = 0;
  double outerRadius = 0;
  int scatterCount = 0;
  std::unique_ptr<AtmVoxelArray> singleVoxels;
  std::unique_ptr<AtmVoxelArray> totalVoxels;
  std::unique_ptr<AtmVoxelArray> gatherVoxels;  // only while MultipleScattering runs
  std::unique_ptr<AtmVoxelArray> scatterVoxels;

  APlanetAtm();
  ~APlanetAtm();
  APlanetAtm(const APlanetAtm &) = delete;
  APlanetAtm &operator=(const APlanetAtm &) = delete;

  // Builds the simulation from the inputs set before.
  void MultipleScattering();
  void SingleScatter();
  void Scatter();
  void InitDirectSunlight(double cosine, Illumination *il);
  void GetIllumination(int column, int row, Illumination *il);
  void VoxelMarchToSun(int column, int row, colsamp *s);
  int Illuminated(int column, int row) const;
  void CopyVoxels(AtmVoxelArray *from, AtmVoxelArray *to);
  void AddVoxels(AtmVoxelArray *from, AtmVoxelArray *to);

  // The density the rows lose so that the top row's is 0.
  double ReferenceDensity() const { return rows[altBuckets].density; }
};

class OnionRingVoxelMarch {
 public:
  static constexpr double kNoCrossing = 1e100;

  // Builds a simulation of its own (expensive).
  OnionRingVoxelMarch(double innerRadius, double outerRadius, double density, double height, double zeroOffset,
                      Color colorPerspective);
  // Marches through a simulation already built, which it only reads.
  explicit OnionRingVoxelMarch(std::shared_ptr<const APlanetAtm> built);
  ~OnionRingVoxelMarch();

  // A built simulation; the inputs in the constructor's order.
  static std::shared_ptr<APlanetAtm> BuildSimulation(double innerRadius, double outerRadius, double density,
                                                     double height, double zeroOffset, Color colorPerspective);

  void VoxelMarch(Vec3d origin, Vec3d direction, const double &length, colsamp &sample);
  // The march's state before its first piece: the start cell and the first
  // shell and cone aimed at, with their distances.
  void StartMarch(const Vec3d &origin, const Vec3d &direction);
  int RaySphere(Vec3d origin, Vec3d direction, double radius, double &t);
  int RayCone(Vec3d origin, Vec3d direction, int cone, double &t);
  int NextAlt(int index, double slope);
  int NextTOD(int index, double v);
  void GetFractionalTOD(Vec3d p, double &f);
  void GetFractionalAlt(double &f);
  void UpdateAltDerivative(Vec3d p, Vec3d s, double r, double &out);
  int ExceededBounds(int &index);
  void CalcAtmInterval(colsamp &sample);

  const APlanetAtm &Planet() const { return *planet; }

  // Fields of the march in progress.
  Vec3d position;
  Vec3d step;
  double radius = 0;
  double fracAlt = 0;
  double altSlope = 0;
  double fracTOD = 0;
  double altDistance = 0;
  double todDistance = 0;
  double interval = 0;
  double travelled = 0;
  int altIndex = 0, todIndex = 0;
  int nextAlt = 0, nextTOD = 0;
  int crossedShell = 0;
  int pieces = 0;                  // pieces the last march took
  std::vector<double> shellRadii;  // altBuckets + 1
  const AtmVoxelArray *voxels = nullptr;

 private:
  std::shared_ptr<const APlanetAtm> planet;
  void FillShells();
  // Distance to shell nextAlt from p, moving outward on a miss (three tries).
  void AimAtShell(const Vec3d &p, const Vec3d &d, const char *trace);
};

class AVaskAtmosphere : public Atmosphere {
 public:
  static constexpr uint32_t kUniqueID = 0x50011;
  enum { kInnerRadius = 0, kOuterRadius, kDensity, kHeight, kZeroOffset, kColorPerspective, kNumParams };

  AVaskAtmosphere();
  ~AVaskAtmosphere() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Simulated Atmosphere"; }
  // Marks the march stale when one of the six values changes.
  void Update(int index, FunContext *ctx) override;
  void Fog(FunContext *fc, ColorA &color) override;
  void GLSetup(FunContext *fc) override;
  int BackgroundColor(FunContext *, Vec3d *, int, Color *) override { return 0; }

  // The march of the values last read, built at need; null when they make
  // no atmosphere (outer radius not above the inner, or not finite).
  OnionRingVoxelMarch *CurrentMarch();
  // Whether the next Fog builds or looks up the march anew.
  bool MarchStale() const { return stale_; }

  Color colorPerspective{1.0, 3.0, 30.0};
  double innerRadius = 6000000.0;
  double outerRadius = 6005000.0;
  double density = 1.5e-05;
  double height = 6.0;
  double zeroOffset = 0.0;
  std::unique_ptr<OnionRingVoxelMarch> march;

  // How many simulations this process has built (each distinct set of values
  // built once while some atmosphere still uses it).
  static int SimulationsBuilt();

 private:
  bool stale_ = true;
};
