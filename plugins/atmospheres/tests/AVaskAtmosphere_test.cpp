#include "AVaskAtmosphere.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "AtmosGL.h"
#include "AtmosPlugs.h"
#include "AtmosTestSupport.h"
#include "WxTestApp.h"

namespace {

constexpr int T = TODBuckets;
constexpr int N = altBuckets;
constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 6000000.0;
constexpr double kB = 6005000.0;
const Color kPerspective(1.0, 3.0, 30.0);

bool Finite(const colsamp &s) { return std::isfinite(s.r) && std::isfinite(s.g) && std::isfinite(s.b); }
bool Finite(const Color &c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }

// One simulation of the default values, built once for the suite.
class Simulation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim = OnionRingVoxelMarch::BuildSimulation(kA, kB, 1.5e-05, 6.0, 0.0, kPerspective); }
  static void TearDownTestSuite() { sim.reset(); }
  static double Shell(int i) { return kA + i * (kB - kA) / N; }
  static std::shared_ptr<APlanetAtm> sim;
};
std::shared_ptr<APlanetAtm> Simulation::sim;

TEST_F(Simulation, RowsThinOutToNothingAtTheTopAndKeepTheirExtinction) {
  double top = 1.5e-05 * std::exp(-6.0);
  EXPECT_EQ(sim->rows[N].density, 0.0);
  for (int j : {0, 1, 25, N - 1, N}) {
    SCOPED_TRACE(j);
    double before = 1.5e-05 * std::exp(-(j * 100.0) * 6.0 / 5000.0);
    EXPECT_NEAR(sim->rows[j].density, before - top, 1e-20);
    EXPECT_GE(sim->rows[j].density, 0.0);
    ExpectColour(sim->rows[j].extinction, before * 1.0, before * 3.0, before * 30.0, 1e-18);
    EXPECT_NEAR(sim->rows[j].lowAlt, j * 100.0, 1e-9);
    EXPECT_NEAR(sim->rows[j].highAlt, (j + 1) * 100.0, 1e-9);
  }
}

TEST_F(Simulation, ColumnsSpanTheirAnglesAndSlopes) {
  for (int i : {0, 1, 249, 250, 499, 500}) {
    SCOPED_TRACE(i);
    const AtmVoxelColumn &c = sim->columns[i];
    EXPECT_NEAR(c.angle, i * kPi / T, 1e-12);
    EXPECT_EQ(c.lowFraction, static_cast<double>(i) / T);
    EXPECT_EQ(c.highFraction, static_cast<double>(i + 1) / T);
    if (i < T) EXPECT_NEAR(std::atan(c.slope), std::atan(std::tan((i + 1) * kPi / T)), 1e-9);
    EXPECT_TRUE(c.bucketAngles.empty());
  }
  EXPECT_GT(sim->columns[249].slope, 1e15);   // the upper boundary of 249 is the plane x = 0
  EXPECT_EQ(sim->columns[T - 1].slope, 0.0);  // and that of T - 1 the -x axis
}

// Sun overhead: the line climbs straight through the rows, so the light
// that reaches a voxel is the sunlight dimmed row by row on the way up.
TEST_F(Simulation, ColumnZeroMarchesUpThroughTheRowsOnly) {
  for (int j = 0; j <= N; ++j) {
    SCOPED_TRACE(j);
    double x = Shell(j), tau = 0, rho = sim->rows[j].density;
    for (int row = j; row < N;) {
      ++row;
      double next = Shell(row + 1);
      tau += (next - x) * (rho + sim->rows[row].density) / 2;
      rho = sim->rows[row].density;
      x = next;
    }
    const AtmVoxel &v = (*sim->singleVoxels)[0][j];
    ExpectColour(v.sunlight, 4e6 * std::exp(-tau), 4e6 * std::exp(-3 * tau), 4e6 * std::exp(-30 * tau), 1e-6 * 4e6);
    double rj = sim->rows[j].density;
    ExpectColour(v.scatter, (1 - std::exp(-rj)) * v.sunlight.r, (1 - std::exp(-3 * rj)) * v.sunlight.g,
                 (1 - std::exp(-30 * rj)) * v.sunlight.b, 1e-9);
  }
  // Just under the top: one piece through air of half the row's density.
  double tau = 100.0 * sim->rows[N - 1].density;
  EXPECT_NEAR((*sim->singleVoxels)[0][N - 1].sunlight.b, 4e6 * std::exp(-30 * tau), 1e-3);
}

TEST_F(Simulation, TopRowOfTheSunwardHalfKeepsTheFullSunlight) {
  for (int t = 0; t < T / 2; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ((*sim->singleVoxels)[t][N].sunlight, Color(4e6, 4e6, 4e6));
    EXPECT_EQ((*sim->singleVoxels)[t][N].scatter, Color(0, 0, 0));  // no air there
  }
}

TEST_F(Simulation, ShadowedVoxelsBeyondTheTerminatorScatterNothing) {
  struct Case {
    int t, j, lit;
  } cases[] = {{0, 0, 1}, {249, 0, 1}, {250, 0, 1}, {251, 0, 0}, {251, N, 1}, {300, N, 0}, {T, 0, 0}, {T, N, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.t << "," << c.j);
    EXPECT_EQ(sim->Illuminated(c.t, c.j), c.lit);
    const AtmVoxel &v = (*sim->singleVoxels)[c.t][c.j];
    if (!c.lit) {
      EXPECT_EQ(v.scatter, Color(0, 0, 0));
      EXPECT_EQ(v.sunlight, Color(0, 0, 0));
    }
  }
  // A lit voxel low in the air scatters some of what reaches it.
  EXPECT_GT((*sim->singleVoxels)[100][3].scatter.b, 0.0);
  EXPECT_LT((*sim->singleVoxels)[100][3].sunlight.b, 4e6);
  for (int t = 0; t <= T; ++t)
    for (int j = 0; j <= N; ++j) ASSERT_TRUE(Finite((*sim->singleVoxels)[t][j].scatter)) << t << "," << j;
}

TEST_F(Simulation, NoPassesLeaveTheTotalsZeroAndTheWorkingGridsFreed) {
  EXPECT_EQ(sim->scatterCount, 0);
  for (int t = 0; t <= T; ++t)
    for (int j = 0; j <= N; ++j) {
      const AtmVoxel &v = (*sim->totalVoxels)[t][j];
      ASSERT_EQ(v.scatter, Color(0, 0, 0));
      ASSERT_EQ(v.sunlight, Color(0, 0, 0));
      ASSERT_TRUE(v.buckets.empty());
    }
  EXPECT_EQ(sim->gatherVoxels, nullptr);
  EXPECT_EQ(sim->scatterVoxels, nullptr);
}

TEST(AtmVoxels, EmptyBucketTablesChangeNothing) {
  APlanetAtm atm;
  atm.gatherVoxels = std::make_unique<AtmVoxelArray>();
  atm.scatterVoxels = std::make_unique<AtmVoxelArray>();
  AtmVoxel &v = (*atm.scatterVoxels)[3][4];
  v.scatter = Color(1, 2, 3);
  v.sunlight = Color(4, 5, 6);
  atm.Scatter();
  atm.AddVoxels(atm.scatterVoxels.get(), atm.totalVoxels.get());
  EXPECT_EQ(v.scatter, Color(1, 2, 3));
  EXPECT_EQ(v.sunlight, Color(4, 5, 6));
  EXPECT_TRUE(v.buckets.empty());
  EXPECT_EQ((*atm.totalVoxels)[3][4].scatter, Color(0, 0, 0));
  Illumination il;
  atm.InitDirectSunlight(0.5, &il);
  EXPECT_EQ(il.cosine2, 0.25);
  atm.scatterVoxels->ScatterIntoBuckets(il, v);
  EXPECT_EQ(v.scatter, Color(1, 2, 3));
  // The phase function itself: colour x (cos^2 + 1/2), plus 5 cos^32 forward.
  Color p = atm.scatterVoxels->PhaseScatter(il);
  double f = 0.75 * 4e6 + 5.0 * std::pow(0.5, 32);
  ExpectColour(p, f, f, f, 1e-6);
  il.cosine = -0.5;
  ExpectColour(atm.scatterVoxels->PhaseScatter(il), 0.75 * 4e6, 0.75 * 4e6, 0.75 * 4e6, 1e-6);
  // Copies skip the last column and the top row.
  (*atm.scatterVoxels)[T][0].scatter = Color(9, 9, 9);
  (*atm.scatterVoxels)[0][N].scatter = Color(8, 8, 8);
  atm.CopyVoxels(atm.scatterVoxels.get(), atm.gatherVoxels.get());
  EXPECT_EQ((*atm.gatherVoxels)[3][4].scatter, Color(1, 2, 3));
  EXPECT_EQ((*atm.gatherVoxels)[T][0].scatter, Color(0, 0, 0));
  EXPECT_EQ((*atm.gatherVoxels)[0][N].scatter, Color(0, 0, 0));
}

// Radii that the range allows but that make no shell (or a planet of no
// size) build to the end; nothing is read outside the grid.
TEST(AtmSimulationEdges, InnerRadiusZeroAndEmptyShellsBuild) {
  auto zero = OnionRingVoxelMarch::BuildSimulation(0.0, 5000.0, 1.5e-05, 6.0, 0.0, kPerspective);
  EXPECT_EQ((*zero->singleVoxels)[0][N].sunlight, Color(4e6, 4e6, 4e6));
  // Every voxel is lit: there is no planet to cast a shadow.
  for (int t = T / 2; t <= T; ++t) EXPECT_EQ(zero->Illuminated(t, 0), 1) << t;
  // Opposite the sun the line runs along the -x axis through the centre; it
  // stops at row 0. The voxel at the centre sees the sun as column 0 does.
  for (int t = 0; t <= T; ++t)
    for (int j = 0; j <= N; ++j) {
      const Color &s = (*zero->singleVoxels)[t][j].sunlight;
      ASSERT_TRUE(Finite(s)) << t << "," << j;
      ASSERT_GT(s.b, 0.0) << t << "," << j;
    }
  EXPECT_EQ((*zero->singleVoxels)[T][0].sunlight, (*zero->singleVoxels)[0][0].sunlight);
  for (double outer : {kA, kA - 1000.0, 0.0, HUGE_VAL, std::nan("")}) {
    SCOPED_TRACE(outer);
    auto flat = OnionRingVoxelMarch::BuildSimulation(kA, outer, 1.5e-05, 6.0, 0.0, kPerspective);
    OnionRingVoxelMarch m(flat);
    colsamp s{7, 7, 7};
    m.VoxelMarch(Vec3d(0, kA, 0), Vec3d(0, 1, 0), 1000.0, s);
    EXPECT_EQ(s.r, 0.0);
    EXPECT_EQ(s.b, 0.0);
  }
}

// ---------------------------------------------------------------- the march

class March : public Simulation {
 protected:
  void SetUp() override { m = std::make_unique<OnionRingVoxelMarch>(sim); }
  std::unique_ptr<OnionRingVoxelMarch> m;
};

TEST_F(March, ShellsOfTheSimulation) {
  ASSERT_EQ(m->shellRadii.size(), static_cast<size_t>(N + 1));
  EXPECT_EQ(m->shellRadii[0], kA);
  EXPECT_EQ(m->shellRadii[N], kB);
  EXPECT_EQ(m->shellRadii[10], kA + 1000.0);
  EXPECT_EQ(m->voxels, sim->singleVoxels.get());
}

TEST_F(March, RaySphere) {
  struct Case {
    Vec3d o, d;
    double R;
    int hit;
    double t;
  } cases[] = {
      {{-10, 0, 0}, {1, 0, 0}, 5, 1, 5},           // from outside, the near side
      {{0, 0, 0}, {0, 1, 0}, 5, 1, 5},             // from inside, the far side
      {{-10, 6, 0}, {1, 0, 0}, 5, 0, 1e100},       // beside it
      {{-10, 5, 0}, {1, 0, 0}, 5, 0, 1e100},       // grazing: disc 0
      {{10, 0, 0}, {1, 0, 0}, 5, 0, 1e100},        // behind the start
      {{5, 0, 0}, {1, 0, 0}, 5, 0, 1e100},         // on it, heading out: t 0
      {{5 - 1e-6, 0, 0}, {1, 0, 0}, 5, 0, 1e100},  // t below 1e-5
      {{5 - 1e-3, 0, 0}, {1, 0, 0}, 5, 1, 1e-3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.o.x << "," << c.o.y << " R " << c.R);
    double t = -1;
    EXPECT_EQ(m->RaySphere(c.o, c.d, c.R, t), c.hit);
    EXPECT_NEAR(t, c.t, 1e-9);
  }
}

TEST_F(March, RayCone) {
  double t = -1;
  // Cone 250 is the plane x = 0.
  EXPECT_EQ(m->RayCone(Vec3d(-5, 1, 0), Vec3d(1, 0, 0), 250, t), 1);
  EXPECT_EQ(t, 5.0);
  EXPECT_EQ(m->RayCone(Vec3d(5, 1, 0), Vec3d(1, 0, 0), 250, t), 0);
  EXPECT_EQ(t, 1e100);
  // Parallel to the plane: no crossing, and still a hit.
  EXPECT_EQ(m->RayCone(Vec3d(5, 1, 0), Vec3d(0, 1, 0), 250, t), 1);
  EXPECT_EQ(t, 1e100);
  EXPECT_EQ(m->RayCone(Vec3d(5, 1, 0), Vec3d(5e-11, 1, 0), 250, t), 1);
  EXPECT_EQ(t, 1e100);
  // Cone 125 is at 45 degrees.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(m->RayCone(Vec3d(1, 0, 0), Vec3d(0, 1, 0), 125, t), 1);
  EXPECT_NEAR(t, 1.0, 1e-12);
  EXPECT_EQ(m->RayCone(Vec3d(1, 2, 0), Vec3d(0, 1, 0), 125, t), 0);  // outside, heading away
  EXPECT_EQ(t, 1e100);
  EXPECT_EQ(m->RayCone(Vec3d(1, 0, 0), Vec3d(0, 0, -1), 100, t), 1);
  EXPECT_NEAR(t, std::tan(100 * kPi / T), 1e-12);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // Along the cone's surface: the one line on standard output, and the
  // crossing is still computed.
  ::testing::internal::CaptureStdout();
  Vec3d along(1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0);
  int hit = m->RayCone(Vec3d(1, 0, 0), along, 125, t);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dude, you're hosed.\n");
  EXPECT_EQ(hit, t < 1e100 ? 1 : 0);
}

TEST_F(March, NextAltAndNextTOD) {
  EXPECT_EQ(m->NextAlt(5, 0.0), 6);
  EXPECT_EQ(m->NextAlt(5, -0.0009), 6);
  EXPECT_EQ(m->NextAlt(5, -0.001), 4);
  EXPECT_EQ(m->NextAlt(0, -1.0), 0);
  EXPECT_EQ(m->NextAlt(N, 1.0), N + 1);
  struct Case {
    int k;
    double v;
    int next;
  } cases[] = {{5, 0.0, 6}, {5, 0.3, 6},       {5, -0.3, 4},      {1, -1, 1},    {0, -1, 1},
               {0, 1, 1},   {T - 2, 1, T - 1}, {T - 1, 1, T - 1}, {T, 1, T - 1}, {T, -1, T - 1}};
  for (const Case &c : cases) EXPECT_EQ(m->NextTOD(c.k, c.v), c.next) << c.k << " " << c.v;
}

TEST_F(March, FractionalColumnOnBothSidesOfTheAxis) {
  struct Case {
    Vec3d p;
    double f;
  } cases[] = {{{5, 0, 0}, 0},   {{-5, 0, 0}, 0},   {{-5, 1e-11, 0}, 0}, {{0, 5, 0}, 250},       {{0, 0, -5}, 250},
               {{1, 1, 0}, 125}, {{-1, 1, 0}, 375}, {{-1, 0, -1}, 375},  {{-6e6, 1.5e-10, 0}, T}};
  for (const Case &c : cases) {
    double f = -1;
    m->GetFractionalTOD(c.p, f);
    EXPECT_NEAR(f, c.f, 1e-9) << c.p.x << "," << c.p.y << "," << c.p.z;
  }
  m->radius = kA + 250.0;
  double fa;
  m->GetFractionalAlt(fa);
  EXPECT_NEAR(fa, 2.5, 1e-9);
  double slope;
  m->UpdateAltDerivative(Vec3d(10, 0, 0), Vec3d(0.001, 0, 0), 10, slope);
  EXPECT_NEAR(slope, 1.0, 1e-9);
  int i = -3;
  EXPECT_EQ(m->ExceededBounds(i), 0);
  EXPECT_EQ(i, 0);
  i = N;
  EXPECT_EQ(m->ExceededBounds(i), 1);
}

// Starts on shell 10 and on cone 250 (the plane x = 0), both exactly.
TEST_F(March, StartOnAShellOrACone) {
  Vec3d o(0, kA + 1000.0, 0);
  Vec3d z(0, 0, 1);
  struct Case {
    const char *what;
    Vec3d d;
    int alt, tod;
  } cases[] = {
      {"shell, heading down", Vec3d(0.1, -1, 1).Normalized(), 9, 250},
      {"shell, heading up", Vec3d(0.1, 1, 1).Normalized(), 10, 250},
      {"cone, heading to -x", Vec3d(-1, 0, 0.2).Normalized(), 10, 251},
      {"cone, heading to +x", Vec3d(1, 0, 0.2).Normalized(), 10, 250},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m->StartMarch(o, c.d);
    EXPECT_EQ(m->fracAlt, 10.0);
    EXPECT_EQ(m->fracTOD, 250.0);
    EXPECT_EQ(m->altIndex, c.alt);
    EXPECT_EQ(m->todIndex, c.tod);
    EXPECT_GE(m->nextTOD, 1);
    EXPECT_LE(m->nextTOD, T - 1);
  }
}

TEST_F(March, LengthZeroGathersNothing) {
  colsamp s{5, 5, 5};
  m->VoxelMarch(Vec3d(0, kA + 10.0, 0), Vec3d(0.6, 0.8, 0), 0.0, s);
  EXPECT_EQ(s.r, 0.0);
  EXPECT_EQ(s.g, 0.0);
  EXPECT_EQ(s.b, 0.0);
  EXPECT_EQ(m->travelled, 0.0);
  EXPECT_EQ(m->interval, 0.0);
  // A negative length marches nothing.
  for (double L : {-100.0, -1e-9, std::nan("")}) {
    colsamp n{5, 5, 5};
    m->VoxelMarch(Vec3d(0, kA + 10.0, 0), Vec3d(0.6, 0.8, 0), L, n);
    EXPECT_EQ(n.r, 0.0) << L;
    EXPECT_EQ(n.b, 0.0) << L;
    EXPECT_EQ(m->pieces, 0) << L;
  }
}

// A ray along the ground toward the horizon, in daylight: light gathers,
// more in blue than in red, and each longer ray gathers at least as much.
TEST_F(March, DaylightRayGathersBlueMoreThanRed) {
  Vec3d o(kA + 2.0, 0, 1000.0);
  Vec3d d = Vec3d(0.05, 0, 1).Normalized();
  double last = 0;
  for (double L : {1000.0, 20000.0, 100000.0}) {
    SCOPED_TRACE(L);
    colsamp s;
    m->VoxelMarch(o, d, L, s);
    EXPECT_TRUE(Finite(s));
    EXPECT_GT(s.b, s.r);
    EXPECT_GT(s.r, 0.0);
    EXPECT_GE(s.b, last);
    last = s.b;
  }
}

// Out of the grid: a start above the outer sphere heading out aims at a
// shell that does not exist and takes one piece; a start opposite the sun
// belongs to the last column and reads no column beyond it.
TEST_F(March, OutOfTheGridStartsReadNothingOutside) {
  colsamp s{9, 9, 9};
  m->VoxelMarch(Vec3d(0, kB + 500.0, 0), Vec3d(0, 1, 0.01).Normalized(), 1e6, s);
  EXPECT_TRUE(Finite(s));
  EXPECT_EQ(m->pieces, 1);

  Vec3d far(-(kA + 2500.0), 1.5e-10, 0);
  Vec3d away = Vec3d(-1, 0.3, 0.1).Normalized();
  m->StartMarch(far, away);
  EXPECT_EQ(m->fracTOD, static_cast<double>(T));
  EXPECT_EQ(m->todIndex, T);
  m->VoxelMarch(far, away, 1e6, s);
  EXPECT_TRUE(Finite(s));
  // The top row's upper neighbours: none.
  m->VoxelMarch(Vec3d(0, kB - 20.0, 0), Vec3d(0.1, 1, 0).Normalized(), 1e6, s);
  EXPECT_EQ(m->altIndex, N);
  EXPECT_TRUE(Finite(s));
}

// Level toward the anti-sun axis, the ray crosses the last cone the march
// aims at and then aims at it again, meeting it at distance 0 over and
// over: the bound on the pieces ends the march.
TEST_F(March, EveryMarchEnds) {
  double angle = (T - 1.5) * kPi / T;
  Vec3d o = Vec3d(std::cos(angle), std::sin(angle), 0) * (kA + 2500.0);
  Vec3d d(-std::sin(angle), std::cos(angle), 0);
  colsamp s;
  m->VoxelMarch(o, d, 1e7, s);
  EXPECT_TRUE(Finite(s));
  EXPECT_EQ(m->pieces, 2 * (T + N + 2));
  EXPECT_LT(m->travelled, 1e6);
  EXPECT_EQ(m->todIndex, T - 1);
  EXPECT_EQ(m->nextTOD, T - 1);
  // Many rays through every part of the grid, inward and outward.
  for (int i = 0; i < 200; ++i) {
    double a = i * kPi / 199;
    Vec3d p = Vec3d(std::cos(a), std::sin(a) * 0.6, std::sin(a) * 0.8) * (kA + 25.0 * i);
    Vec3d dir = Vec3d(std::sin(i * 1.7), std::cos(i * 2.3), std::sin(i * 0.9)).Normalized();
    m->VoxelMarch(p, dir, 3e6, s);
    ASSERT_TRUE(Finite(s)) << i;
    ASSERT_LE(m->pieces, 2 * (T + N + 2)) << i;
  }
}

// ---------------------------------------------------------------- the atmosphere

struct AtmScene {
  TestCamera camera;
  FunContext ctx;
  AtmScene() { ctx.camera = &camera; }
  void Ray(Vec3d eye, Vec3d dir, double length) {
    camera.eye = eye;
    ctx.dir = dir;
    ctx.point = eye + dir.Normalized() * length;
  }
};

// Each test uses its own density so the shared simulations it counts are its own.
void Distinct(AVaskAtmosphere &a, double density) { SetAndUpdate(a, AVaskAtmosphere::kDensity, density); }

TEST(AVaskAtmosphere, IdentityParametersAndFactory) {
  AVaskAtmosphere a;
  EXPECT_EQ(a.UniqueID(), 0x50011u);
  EXPECT_EQ(a.ObjectType(), OTYPE_ATMOSPHERE);
  CheckParamTable(a, "Simulated Atmosphere",
                  {{"Inner Radius", PTYPE_DOUBLE, 0, 14, 0, true, 0.0, 1e50},
                   {"Outer Radius", PTYPE_DOUBLE, 0, 14, 0, true, 0.0, 1e50},
                   {"Density", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Height", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Zero offset", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Color Perspective", PTYPE_COLOR, 0, 14, 0, false, 0, 0}});
  EXPECT_EQ(a.params[0]->GetDouble(Dc()), 6000000.0);
  EXPECT_EQ(a.params[1]->GetDouble(Dc()), 6005000.0);
  EXPECT_EQ(a.params[2]->GetDouble(Dc()), 1.5e-05);
  EXPECT_EQ(a.params[3]->GetDouble(Dc()), 6.0);
  EXPECT_EQ(a.params[4]->GetDouble(Dc()), 0.0);
  EXPECT_EQ(a.params[5]->GetColor(Dc()), Color(1.0, 3.0, 30.0));
  EXPECT_EQ(a.march, nullptr);
  CheckFactory<AVaskAtmospherePlug>(0x50011, OTYPE_ATMOSPHERE, "Simulated Atmosphere", 1);
}

TEST(AVaskAtmosphere, MembersKeepTheirInitialValues) {
  AVaskAtmosphere a;
  SetAndUpdate(a, AVaskAtmosphere::kInnerRadius, 1000.0);
  SetAndUpdate(a, AVaskAtmosphere::kColorPerspective, Color(2, 2, 2));
  EXPECT_EQ(a.innerRadius, 6000000.0);
  EXPECT_EQ(a.outerRadius, 6005000.0);
  EXPECT_EQ(a.density, 1.5e-05);
  EXPECT_EQ(a.height, 6.0);
  EXPECT_EQ(a.zeroOffset, 0.0);
  EXPECT_EQ(a.colorPerspective, Color(1.0, 3.0, 30.0));
}

TEST(AVaskAtmosphere, RayBesideTheAtmosphereFromOutsideIsUnchanged) {
  AVaskAtmosphere a;
  Distinct(a, 1.51e-05);
  AtmScene s;
  s.Ray(Vec3d(-2e7, kB + 10.0, 0), Vec3d(1, 0, 0), 4e7);
  ColorA c(0.2, 0.4, 0.6, 0.3);
  a.Fog(&s.ctx, c);
  EXPECT_EQ(c, ColorA(0.2, 0.4, 0.6, 0.3));
  // Aimed at the planet but ending before the outer sphere: no air crossed.
  s.Ray(Vec3d(0, 2e7, 0), Vec3d(0, -1, 0), 2e7 - kB - 100.0);
  a.Fog(&s.ctx, c);
  EXPECT_EQ(c, ColorA(0.2, 0.4, 0.6, 0.3));
  s.Ray(Vec3d(0, 2e7, 0), Vec3d(0, -1, 0), 2e7 - kB);
  a.Fog(&s.ctx, c);
  EXPECT_EQ(c, ColorA(0.2, 0.4, 0.6, 0.3));
}

// What Fog lays over the colour is what the march gathers along the ray
// from where it enters the air; alpha never changes.
TEST(AVaskAtmosphere, FogBlendsTheMarchSampleAndKeepsAlpha) {
  AVaskAtmosphere a;
  Distinct(a, 1.52e-05);
  AtmScene s;
  Vec3d eye(kA + 2e5, 0, 2e5);  // outside, looking down at the day side
  Vec3d ground(kA + 500.0, 2e4, 3e4);
  Vec3d dir = ground - eye;
  double length = dir.Length();
  s.Ray(eye, dir, length);
  FunContext before = s.ctx;
  ColorA c(0.25, 0.5, 0.75, 0.125);
  a.Fog(&s.ctx, c);
  OnionRingVoxelMarch *m = a.CurrentMarch();
  ASSERT_NE(m, nullptr);
  // The start on the sphere decides the first shell aimed at, so the entry
  // is computed exactly as Fog does.
  Vec3d d;
  ASSERT_TRUE(UnitVector(dir, d));
  double t;
  ASSERT_EQ(m->RaySphere(eye, d, kB, t), 1);
  EXPECT_GT(t, 0.0);
  colsamp x;
  m->VoxelMarch(eye + d * t, d, (eye - s.ctx.point).Length() - t, x);
  ASSERT_GT(x.b, 0.0);
  ExpectColour(c, 0.25 * (1 - x.r) + x.r, 0.5 * (1 - x.g) + x.g, 0.75 * (1 - x.b) + x.b, 0.125, 1e-12);
  EXPECT_EQ(s.ctx.point, before.point);
  EXPECT_EQ(s.ctx.dir, before.dir);
  // From inside the air the march starts at the eye.
  s.Ray(Vec3d(0, kA + 50.0, 0), Vec3d(0.2, 0.1, 1), 50000.0);
  ColorA inside(0.1, 0.1, 0.1, 0.9);
  a.Fog(&s.ctx, inside);
  m->VoxelMarch(Vec3d(0, kA + 50.0, 0), Vec3d(0.2, 0.1, 1).Normalized(), 50000.0, x);
  ExpectColour(inside, 0.1 * (1 - x.r) + x.r, 0.1 * (1 - x.g) + x.g, 0.1 * (1 - x.b) + x.b, 0.9, 1e-12);
}

// A small planet of thick blue-scattering air: one piece of ray saturates the
// blue sample to 1, and the colour's blue with it, whatever it was; red,
// which this air does not scatter, keeps its colour.
TEST(AVaskAtmosphere, AChannelWhoseSampleIsOneBecomesOne) {
  AVaskAtmosphere a;
  SetAndUpdate(a, AVaskAtmosphere::kInnerRadius, 100.0);
  SetAndUpdate(a, AVaskAtmosphere::kOuterRadius, 200.0);
  SetAndUpdate(a, AVaskAtmosphere::kColorPerspective, Color(0.0, 3.0, 1000.0));
  Distinct(a, 1e-2);
  AtmScene s;
  s.Ray(Vec3d(197.0, 10.0, 0), Vec3d(0, 1, 0), 1.0);
  colsamp x;
  a.CurrentMarch()->VoxelMarch(s.camera.eye, Vec3d(0, 1, 0), 1.0, x);
  ASSERT_EQ(x.b, 1.0);
  EXPECT_EQ(x.r, 0.0);
  for (double blue : {0.0, 0.3, 1.0}) {
    ColorA c(0.5, 0.5, blue, 0.7);
    a.Fog(&s.ctx, c);
    EXPECT_EQ(c.b, 1.0);
    EXPECT_EQ(c.r, 0.5);
    EXPECT_EQ(c.a, 0.7);
  }
}

TEST(AVaskAtmosphere, MarchBuiltOnceAndAgainAfterAChange) {
  AVaskAtmosphere a;
  Distinct(a, 1.53e-05);
  EXPECT_TRUE(a.MarchStale());
  int built = AVaskAtmosphere::SimulationsBuilt();
  AtmScene s;
  s.Ray(Vec3d(0, kA + 100.0, 0), Vec3d(1, 0.5, 0), 10000.0);
  for (int i = 0; i < 20; ++i) {
    ColorA c(0, 0, 0, 1);
    a.Fog(&s.ctx, c);
  }
  EXPECT_EQ(AVaskAtmosphere::SimulationsBuilt(), built + 1);
  OnionRingVoxelMarch *first = a.march.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(a.CurrentMarch(), first);
  // GLSetup, BackgroundColor and other updates build nothing.
  Vec3d dirs[1] = {Vec3d(1, 0, 0)};
  Color out[1] = {Color(7, 7, 7)};
  EXPECT_EQ(a.BackgroundColor(&s.ctx, dirs, 1, out), 0);
  EXPECT_EQ(out[0], Color(7, 7, 7));
  a.Update(6, Dc());
  EXPECT_FALSE(a.MarchStale());
  SetAndUpdate(a, AVaskAtmosphere::kHeight, 5.0);
  EXPECT_TRUE(a.MarchStale());
  EXPECT_EQ(AVaskAtmosphere::SimulationsBuilt(), built + 1);  // only marked
  ColorA c(0, 0, 0, 1);
  a.Fog(&s.ctx, c);
  EXPECT_EQ(AVaskAtmosphere::SimulationsBuilt(), built + 2);
  EXPECT_EQ(a.CurrentMarch()->Planet().height, 5.0);
  a.Update(-1, Dc());
  a.Fog(&s.ctx, c);  // the same values: the simulation in use is kept
  EXPECT_EQ(AVaskAtmosphere::SimulationsBuilt(), built + 2);
}

TEST(AVaskAtmosphere, CopiesShareOneSimulationBuiltOnce) {
  int built = AVaskAtmosphere::SimulationsBuilt();
  std::vector<std::unique_ptr<AVaskAtmosphere>> copies;
  for (int i = 0; i < 4; ++i) {
    copies.push_back(std::make_unique<AVaskAtmosphere>());
    Distinct(*copies.back(), 1.54e-05);
  }
  std::vector<ColorA> results(4);
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&, i] {
      AtmScene s;
      s.Ray(Vec3d(0, kA + 100.0, 0), Vec3d(1, 0.5, 0), 10000.0);
      ColorA c(0.1, 0.2, 0.3, 1);
      copies[i]->Fog(&s.ctx, c);
      results[i] = c;
    });
  for (std::thread &w : workers) w.join();
  EXPECT_EQ(AVaskAtmosphere::SimulationsBuilt(), built + 1);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(&copies[i]->CurrentMarch()->Planet(), &copies[0]->CurrentMarch()->Planet());
    EXPECT_NE(copies[i]->CurrentMarch(), copies[0]->CurrentMarch());  // own march fields
    EXPECT_EQ(results[i], results[0]);
  }
  EXPECT_NE(results[0], ColorA(0.1, 0.2, 0.3, 1));
}

TEST(AVaskAtmosphere, RadiiThatMakeNoAirLeaveTheColour) {
  struct Case {
    double inner, outer;
  } cases[] = {{kA, kA}, {kA, kA - 1.0}, {0.0, 0.0}};
  int built = AVaskAtmosphere::SimulationsBuilt();
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.inner << " " << c.outer);
    AVaskAtmosphere a;
    SetAndUpdate(a, AVaskAtmosphere::kInnerRadius, c.inner);
    SetAndUpdate(a, AVaskAtmosphere::kOuterRadius, c.outer);
    AtmScene s;
    s.Ray(Vec3d(0, kA - 10.0, 0), Vec3d(0, 1, 0.2), 1e5);
    ColorA col(0.3, 0.3, 0.3, 0.3);
    a.Fog(&s.ctx, col);
    EXPECT_EQ(col, ColorA(0.3, 0.3, 0.3, 0.3));
    EXPECT_EQ(a.CurrentMarch(), nullptr);
  }
  EXPECT_EQ(AVaskAtmosphere::SimulationsBuilt(), built);
}

TEST(AVaskAtmosphere, DegenerateRaysLeaveTheColour) {
  AVaskAtmosphere a;
  Distinct(a, 1.55e-05);
  AtmScene s;
  s.camera.eye = Vec3d(0, kA + 100.0, 0);
  s.ctx.point = s.camera.eye;
  s.ctx.dir = Vec3d(0, 0, 0);
  ColorA c(0.3, 0.6, 0.9, 1);
  a.Fog(&s.ctx, c);
  EXPECT_EQ(c, ColorA(0.3, 0.6, 0.9, 1));
  // A ray that meets nothing is marched to the outer sphere and stays finite.
  s.ctx.dir = Vec3d(0.1, 1, 0);
  s.ctx.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
  a.Fog(&s.ctx, c);
  EXPECT_TRUE(std::isfinite(c.r) && std::isfinite(c.b));
  EXPECT_GT(c.b, 0.9);
}

// A real Mesa context (Xvfb): the fog state is read back after GLSetup.
class AVaskAtmosphereGL : public AtmosGLTest {};

TEST_F(AVaskAtmosphereGL, ExponentialFogColouredByTheDensity) {
  glFogi(GL_FOG_MODE, GL_LINEAR);
  for (double v : {1.5e-05, 0.25}) {
    SCOPED_TRACE(v);
    AVaskAtmosphere a;
    SetParam(a, AVaskAtmosphere::kDensity, v);
    AtmScene s;
    a.GLSetup(&s.ctx);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_EXP);
    GLfloat d = 0;
    glGetFloatv(GL_FOG_DENSITY, &d);
    EXPECT_EQ(d, 1.3862944e-9f);
    GLfloat c[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_FOG_COLOR, c);
    float f = static_cast<float>(v);
    EXPECT_EQ(c[0], f);
    EXPECT_EQ(c[1], f);
    EXPECT_EQ(c[2], f);
    EXPECT_EQ(c[3], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(a.march, nullptr);  // the view's fog builds no simulation
  }
}

}  // namespace
