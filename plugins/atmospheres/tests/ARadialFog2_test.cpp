#include "ARadialFog2.h"

#include <cmath>
#include <functional>

#include "AtmosGL.h"
#include "AtmosPlugs.h"
#include "AtmosTestSupport.h"

namespace {

constexpr double kFloor = 6000000.0, kScale = 7994.0, kTop = kFloor + kScale;
const Color kColour(0.3, 0.2, 0.2);

// Records every piece (its level below the first piece, whether it was
// split, the accumulator before and after) and lets the tests read what the
// last Fog call took from the parameters.
class RecordingFog2 : public ARadialFog2 {
 public:
  struct Call {
    Vec3d a, b;
    double ts, te, tol, w;
    int level;
    bool split;
    double accBefore, accAfter;
  };
  std::vector<Call> calls;
  int level = 0;
  void CalcFog(const Vec3d &a, const Vec3d &b, const Vec3d &dir, double ts, double te, double tol, double w,
               double &acc) override {
    const size_t me = calls.size();
    calls.push_back({a, b, ts, te, tol, w, level, false, acc, 0.0});
    ++level;
    ARadialFog2::CalcFog(a, b, dir, ts, te, tol, w, acc);
    --level;
    calls[me].split = calls.size() > me + 1;
    calls[me].accAfter = acc;
  }
  std::vector<Call> FirstPieces() const {
    std::vector<Call> out;
    for (const Call &c : calls)
      if (c.level == 0) out.push_back(c);
    return out;
  }
  // The pieces taken as they stand below the first piece of index i.
  int Leaves(int first) const {
    int seen = -1, leaves = 0;
    for (const Call &c : calls) {
      if (c.level == 0) ++seen;
      if (seen == first && !c.split && c.level > 0) ++leaves;
    }
    return leaves;
  }
  Color Perspective() const { return colourPerspective_; }
  double MaxError() const { return maxError_; }
};

struct Fog2Scene {
  TestCamera camera;
  FunContext ctx;
  Fog2Scene() { ctx.camera = &camera; }
  void Ray(const Vec3d &eye, const Vec3d &dir, double d) {
    camera.eye = eye;
    ctx.dir = dir;
    ctx.point = eye + dir.Normalized() * d;
  }
  ColorA Fog(ARadialFog2 &f, ColorA c = ColorA(0.9, 0.8, 0.7, 0.25)) {
    f.Fog(&ctx, c);
    return c;
  }
};

TEST(ARadialFog2, IdentityParameterTableAndTheNameLeftEmpty) {
  ARadialFog2 f;
  EXPECT_EQ(f.UniqueID(), 0x5000Eu);
  EXPECT_EQ(f.ObjectType(), OTYPE_ATMOSPHERE);
  EXPECT_EQ(f.ClassName(), "_Radial Fog 2");
  EXPECT_EQ(f.ParamVersion(), 1);  // one version: the base's
  CheckParamTable(f, "",
                  {{"Atmosphere Floor", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Atmosphere Scale", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Atmosphere Color", PTYPE_COLOR, 0, 14, 0, false, 0, 0},
                   {"Color Perspective", PTYPE_COLOR, 0, 14, 0, false, 0, 0},
                   {"Fog Scale", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Max error", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0}});
  EXPECT_NE(f.name, "_Radial Fog 2");
  FunContext *dc = Dc();
  EXPECT_EQ(f.params[0]->GetDouble(dc), 6000000.0);
  EXPECT_EQ(f.params[1]->GetDouble(dc), 7994.0);
  EXPECT_EQ(f.params[2]->GetColor(dc), kColour);
  EXPECT_EQ(f.params[3]->GetColor(dc), Color(3.0, 7.5, 60.0));
  EXPECT_EQ(f.params[4]->GetDouble(dc), 0.35);
  EXPECT_EQ(f.params[5]->GetDouble(dc), 0.01);
  Vec3d dirs[1] = {Vec3d(0, 1, 0)};
  Color out[1] = {Color(7, 7, 7)};
  Fog2Scene s;
  EXPECT_EQ(f.BackgroundColor(&s.ctx, dirs, 1, out), 0);
  EXPECT_EQ(out[0], Color(7, 7, 7));
}

TEST(ARadialFog2, FactoryIsHiddenAndAgreesWithItsObject) {
  CheckFactory<ARadialFog2Plug>(0x5000E, OTYPE_ATMOSPHERE, "_Radial Fog 2", 1);
}

TEST(ARadialFog2, DensityAtADistance) {
  ARadialFog2 f;
  Fog2Scene s;
  s.Ray(Vec3d(1e7, 0, 0), Vec3d(0, 1, 0), 1.0);  // a miss: only the parameters are read
  s.Fog(f);
  struct Case {
    double r, density;
  } cases[] = {
      {0.0, 1.0},         {5e6, 1.0}, {kFloor, 1.0}, {kFloor + 0.5 * kScale, std::exp(-0.5)}, {kTop, std::exp(-1.0)},
      {kTop + 1e-3, 0.0}, {1e50, 0.0}};
  for (const Case &c : cases) EXPECT_EQ(f.Fog(c.r), c.density) << c.r;
  // A scale of 0: 1 up to the floor, nothing above it.
  SetParam(f, ARadialFog2::kAtmosphereScale, 0.0);
  s.Fog(f);
  EXPECT_EQ(f.Fog(kFloor), 1.0);
  EXPECT_EQ(f.Fog(kFloor + 1e-6), 0.0);
}

// The parts of a ray through the shell (the line 1000 above the floor):
// on one side of the nearest point one piece of weight 1; across it the
// distances covered on both sides with weight 2, then the rest with 1; the
// pieces are taken about the mirror point B = -N.
TEST(ARadialFog2, PiecesOnOneSideAndAcrossTheNearestPoint) {
  const double x = kFloor + 1000, L = std::sqrt(kTop * kTop - x * x);
  struct Piece {
    double lo, hi, w;
  };
  struct Case {
    const char *what;
    double eyeY, pointY;
    std::vector<Piece> pieces;
  } cases[] = {
      {"eye beyond the nearest point", 50000, 150000, {{50000, 150000, 1}}},
      {"point before it", -200000, -50000, {{50000, 200000, 1}}},
      {"across it", -100000, 250000, {{0, 100000, 2}, {100000, 250000, 1}}},
      {"across it, the point beyond the sphere", -100000, 900000, {{0, 100000, 2}, {100000, L, 1}}},
      {"the eye outside the sphere", -900000, 30000, {{0, 30000, 2}, {30000, L, 1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingFog2 f;
    Fog2Scene s;
    s.Ray(Vec3d(x, c.eyeY, 0), Vec3d(0, 1, 0), c.pointY - c.eyeY);
    const ColorA col = s.Fog(f);
    EXPECT_TRUE(std::isfinite(col.r) && std::isfinite(col.a));
    const std::vector<RecordingFog2::Call> first = f.FirstPieces();
    ASSERT_EQ(first.size(), c.pieces.size());
    for (size_t i = 0; i < first.size(); ++i) {
      SCOPED_TRACE(i);
      const Piece &p = c.pieces[i];
      EXPECT_NEAR(first[i].ts, p.lo, 1e-6);
      EXPECT_NEAR(first[i].te, p.hi, 1e-6);
      EXPECT_EQ(first[i].w, p.w);
      EXPECT_EQ(first[i].tol, 0.001953125 / (c.pointY - c.eyeY));
      EXPECT_EQ(first[i].a.x, -x);
      EXPECT_NEAR(first[i].a.y, p.lo, 1e-6);
      EXPECT_NEAR(first[i].b.y, p.hi, 1e-6);
    }
  }
}

// Below the floor both ends of every piece have the density 1: nothing is
// split, and the fog is the Part's sum: w (Ea + Eb) / 2 x length per piece.
TEST(ARadialFog2, EqualDensitiesAreNeverSplitAndGiveThePartsValue) {
  RecordingFog2 f;
  Fog2Scene s;
  s.Ray(Vec3d(5000000.0, -1.0, 0), Vec3d(0, 1, 0), 2.5);
  const ColorA in(0.9, 0.8, 0.7, 0.25);
  const ColorA col = s.Fog(f, in);
  for (const RecordingFog2::Call &c : f.calls) EXPECT_FALSE(c.split);
  ASSERT_EQ(f.calls.size(), 2u);
  const double fs = 0.35;
  const double total = 2.0 * std::exp(-(fs * 1.0) * (fs * 1.0)) * 1.0 + std::exp(-(fs * 0.5) * (fs * 0.5)) * 0.5;
  const double E = std::exp(-total);
  ExpectColour(col, kColour.r * (1 - E) + in.r * E, kColour.g * (1 - E) + in.g * E, kColour.b * (1 - E) + in.b * E,
               (1 - E) + in.a * E, 1e-15);
}

// The Part's halving, without any bound, for comparison.
void PartPiece(ARadialFog2 &f, const Vec3d &a, const Vec3d &b, const Vec3d &dir, double ts, double te, double tol,
               double w, double &acc) {
  const double d = te - ts, fs = f.params[ARadialFog2::kFogScale]->GetDouble(Dc());
  const double xa = f.Fog(a.Length()) * fs * d, xb = f.Fog(b.Length()) * fs * d;
  const double Ea = std::exp(-(xa * xa)), Eb = std::exp(-(xb * xb));
  if (std::fabs(Ea - Eb) * d * w > tol * d) {
    const Vec3d m = a + dir * (d / 2);
    PartPiece(f, a, m, dir, 0.0, d / 2, tol, w, acc);
    PartPiece(f, m, b, dir, 0.0, d / 2, tol, w, acc);
    return;
  }
  acc += w * (Ea + Eb) / 2 * d;
}

// Rays that need fewer than 16 levels get exactly the Part's values.
TEST(ARadialFog2, ShallowHalvingGivesExactlyThePartsValue) {
  RecordingFog2 f;
  SetParam(f, ARadialFog2::kFogScale, 1e-3);
  Fog2Scene s;
  s.Ray(Vec3d(kFloor + 3000, 0, 0), Vec3d(1, 0, 0), 1000.0);  // straight up through the shell
  const ColorA in(0.9, 0.8, 0.7, 0.25);
  const ColorA col = s.Fog(f, in);
  int deepest = 0;
  for (const RecordingFog2::Call &c : f.calls) deepest = std::max(deepest, c.level);
  EXPECT_GT(deepest, 2);
  EXPECT_LT(deepest, ARadialFog2::kMaxDepth);
  const std::vector<RecordingFog2::Call> first = f.FirstPieces();
  ASSERT_EQ(first.size(), 1u);
  double total = 0.0;
  PartPiece(f, first[0].a, first[0].b, Vec3d(1, 0, 0), first[0].ts, first[0].te, first[0].tol, first[0].w, total);
  EXPECT_EQ(first[0].accAfter, total);
  const double E = std::exp(-total);
  EXPECT_EQ(col.r, kColour.r * (1 - E) + in.r * E);
  EXPECT_EQ(col.a, (1 - E) + in.a * E);
}

// A ray that meets nothing, from inside the shell: its tolerance (1/512 over
// a distance near 1e50) asks for pieces far shorter than 16 halvings give;
// the halving stops there and takes those pieces as they stand.
TEST(ARadialFog2, DeepHalvingStopsAtSixteenLevels) {
  RecordingFog2 f;
  SetParam(f, ARadialFog2::kFogScale, 1e-3);  // ends that differ all the way down
  Fog2Scene s;
  s.camera.eye = Vec3d(kFloor + 100, 0, 0);
  s.ctx.dir = Vec3d(1, 0, 0);
  s.ctx.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
  const ColorA col = s.Fog(f);
  EXPECT_TRUE(std::isfinite(col.r) && std::isfinite(col.g) && std::isfinite(col.b) && std::isfinite(col.a));
  const std::vector<RecordingFog2::Call> first = f.FirstPieces();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(f.Leaves(0), 65536);
  const double fs = 1e-3;
  for (const RecordingFog2::Call &c : f.calls) {
    ASSERT_LE(c.level, ARadialFog2::kMaxDepth);
    if (c.level < ARadialFog2::kMaxDepth) continue;
    // Without the bound this piece would have been halved again.
    const double d = c.te - c.ts;
    const double xa = f.Fog(c.a.Length()) * fs * d, xb = f.Fog(c.b.Length()) * fs * d;
    EXPECT_GT(std::fabs(std::exp(-(xa * xa)) - std::exp(-(xb * xb))), c.tol);
    EXPECT_FALSE(c.split);
  }
}

// Rays that meet nothing, straight up from 2 km above the floor at 2,000
// places spread over the planet: the far end of each chord lies on the outer
// sphere however its distance rounds, so every ray gives the same sky. With
// the default fog that sky is the one behind: the whole chord is one piece
// whose two ends both give exp(-(f fs length)^2) = 0, so it adds nothing.
TEST(ARadialFog2, MissRaysUpwardAllGiveTheSameSky) {
  ARadialFog2 f;
  Fog2Scene s;
  const ColorA in(0.9, 0.8, 0.7, 0.25);
  const int kRays = 2000;
  int full = 0, none = 0;
  for (int i = 0; i < kRays; ++i) {
    // A spiral over the sphere: heights evenly spaced, longitudes by the golden angle.
    const double z = 1.0 - (2.0 * i + 1.0) / kRays, rho = std::sqrt(1.0 - z * z), lon = 2.399963229728653 * i;
    const Vec3d up(rho * std::cos(lon), rho * std::sin(lon), z);
    s.camera.eye = up * (kFloor + 2000.0);
    s.ctx.dir = up;
    s.ctx.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
    const ColorA col = s.Fog(f, in);
    SCOPED_TRACE(i);
    ExpectColour(col, in.r, in.g, in.b, in.a, 0.0);
    full += col.r == kColour.r && col.g == kColour.g && col.b == kColour.b;
    none += col == in;
  }
  EXPECT_FALSE(full > 0 && none > 0) << full << " rays with the whole fog colour, " << none << " with none";
  EXPECT_EQ(none, kRays);
}

// What the program must survive: each leaves a finite colour, unchanged
// where there is no fog to give.
TEST(ARadialFog2, RaysWithoutFog) {
  const double x = kFloor + 1000;
  struct Case {
    const char *what;
    Vec3d eye, dir;
    double dist;
  } cases[] = {
      {"the line misses the outer sphere", Vec3d(kTop + 10, -5000, 0), Vec3d(0, 1, 0), 10000.0},
      {"the sphere behind the eye", Vec3d(x, -400000, 0), Vec3d(0, -1, 0), 50000.0},
      {"the point before the sphere", Vec3d(x, -800000, 0), Vec3d(0, 1, 0), 100000.0},
      {"the eye at the point", Vec3d(x, 5.0, 0), Vec3d(0, 1, 0), 0.0},
      {"no direction", Vec3d(x, 5.0, 0), Vec3d(0, 0, 0), 10.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RecordingFog2 f;
    Fog2Scene s;
    s.Ray(c.eye, c.dir, c.dist);
    if (c.dir == Vec3d()) s.ctx.point = c.eye + Vec3d(0, 10, 0);
    const ColorA in(0.9, 0.8, 0.7, 0.25);
    EXPECT_EQ(s.Fog(f, in), in);
    for (const RecordingFog2::Call &call : f.calls) EXPECT_EQ(call.accAfter, call.accBefore);
  }
}

// A ray symmetric about its nearest point: the second piece has length 0; it
// adds nothing and is not split.
TEST(ARadialFog2, AZeroLengthPieceAddsNothing) {
  RecordingFog2 f;
  Fog2Scene s;
  s.Ray(Vec3d(kFloor + 1000, -2.0, 0), Vec3d(0, 1, 0), 4.0);
  const ColorA col = s.Fog(f);
  EXPECT_TRUE(std::isfinite(col.r));
  const std::vector<RecordingFog2::Call> first = f.FirstPieces();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].te - first[1].ts, 0.0);
  EXPECT_FALSE(first[1].split);
  EXPECT_EQ(first[1].accAfter, first[1].accBefore);
  EXPECT_GT(first[0].accAfter, 0.0);
  // Pieces of 1e-9 or less add nothing either, even called directly.
  double acc = 0.0;
  f.calls.clear();
  f.CalcFog(Vec3d(kFloor, 0, 0), Vec3d(kFloor, 1e-9, 0), Vec3d(0, 1, 0), 0.0, 1e-9, 1e-30, 1.0, acc);
  EXPECT_EQ(acc, 0.0);
  EXPECT_EQ(f.calls.size(), 1u);
}

// Every Fog reads all six parameters; "Color Perspective" and "Max error"
// are kept but change nothing.
TEST(ARadialFog2, PerspectiveAndMaxErrorAreReadButChangeNothing) {
  Fog2Scene s;
  s.Ray(Vec3d(kFloor + 2000, -3.0, 0), Vec3d(0, 1, 0), 9.0);
  RecordingFog2 f;
  const ColorA plain = s.Fog(f);
  SetParam(f, ARadialFog2::kColorPerspective, Color(0.1, 0.2, 0.3));
  SetParam(f, ARadialFog2::kMaxError, 1e-12);
  EXPECT_EQ(s.Fog(f), plain);
  EXPECT_EQ(f.Perspective(), Color(0.1, 0.2, 0.3));
  EXPECT_EQ(f.MaxError(), 1e-12);
  SetParam(f, ARadialFog2::kAtmosphereColor, Color(1, 0, 1));
  EXPECT_NE(s.Fog(f), plain);
}

// ------------------------------------------------------------------ OpenGL

using ARadialFog2GL = AtmosGLTest;

TEST_F(ARadialFog2GL, FixedExponentialFogInTheAtmosphereColour) {
  ARadialFog2 f;
  ScrambleFog();
  f.GLSetup(Dc());
  const float defaults[4] = {0.3f, 0.2f, 0.2f, 1.0f};
  ExpectFog(GL_EXP, 1.3862944e-9f, defaults);
  ExpectFixedFog(f, ARadialFog2::kAtmosphereColor, Color(0.7, 0.6, 0.5));
}

}  // namespace
