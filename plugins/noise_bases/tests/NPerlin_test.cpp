/*
 * Checks what the lattice bases have in common: the tables built once by the first construction,
 * the folding of a coordinate into a cell and fraction, the hashing of cell corners, and the
 * behaviour of every basis in LatticeBases. A global environment records the first construction
 * before any test runs, because the tests build bases themselves and the tables stay filled
 * afterwards. Expected tables come from replaying the generator with its seed, so the order and
 * number of draws matter as much as the values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "LatticeReference.h"
#include "NoisePlugs.h"
#include "VaskRandom.h"

namespace {

// What the very first construction of a basis did, seen before any test runs.
struct FirstBuild {
  bool flagsWereClear = false;
  bool tableWasZero = false;
  double drawAfterBuild = 0;
};
FirstBuild first;

class FirstConstruction : public ::testing::Environment {
 public:
  void SetUp() override {
    // The flags and the table must be read before the NValue below is built, since that
    // construction fills them. Building a basis during static initialisation would spoil this
    // check, as environments are set up only once the tests are started.
    first.flagsWereClear = NPerlin::rTableInited == 0 && NValueGradient::gvTablesInited == 0;
    first.tableWasZero = true;
    for (int v : NPerlin::r) first.tableWasZero = first.tableWasZero && v == 0;
    NValue v;
    // This draw marks where the construction left the generator; a later test replays the draws
    // and expects the same number.
    first.drawAfterBuild = vaskdrand48();
  }
};
::testing::Environment *const firstConstruction = ::testing::AddGlobalTestEnvironment(new FirstConstruction);

// The permutation, shuffled once more from the generator.
std::vector<int> ExpectedPermutation() {
  std::vector<int> r(512);
  for (int i = 0; i < 512; ++i) r[i] = i;
  vasksrand48(12345);
  for (int i = 0; i < 512; ++i) {
    // j ranges over the whole table, not just the part from i on: a draw of 0.5 gives 256 at every
    // i. A shuffle over a shrinking range would yield another permutation.
    int j = static_cast<int>(vaskdrand48() * 512.0);
    std::swap(r[i], r[j]);
  }
  return r;
}

TEST(NPerlin, FirstConstructionBuildsBothTablesAndLeavesTheGeneratorAfterThem) {
  EXPECT_TRUE(first.flagsWereClear);
  EXPECT_TRUE(first.tableWasZero);
  EXPECT_EQ(NPerlin::rTableInited, 1);
  EXPECT_EQ(NValueGradient::gvTablesInited, 1);
  // 512 draws for the shuffle; then the value/gradient table reseeds and draws
  // groups of five until 512 groups are accepted.
  vasksrand48(12345);
  for (int k = 0; k < 512; ++k) {
    for (;;) {
      double g[5];
      // The fifth number takes no part in the length test below but has to be drawn, and a
      // rejected group costs its five draws as well.
      for (double &x : g) x = 2 * vaskdrand48() - 1;
      if (std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2] + g[3] * g[3]) <= 1.0) break;
    }
  }
  EXPECT_EQ(first.drawAfterBuild, vaskdrand48());
}

TEST(NPerlin, PermutationTableIsTheGeneratorsShuffleRepeatedOnce) {
  NChecker c;  // any lattice basis
  std::vector<int> expected = ExpectedPermutation();
  std::vector<int> seen(512, 0);
  for (int i = 0; i < 512; ++i) {
    ASSERT_EQ(NPerlin::r[i], expected[i]) << i;
    // The range checks have to come first and stop the test, since the value then indexes seen.
    ASSERT_GE(NPerlin::r[i], 0);
    ASSERT_LT(NPerlin::r[i], 512);
    ++seen[NPerlin::r[i]];
    // With the second copy a sum such as 511 + 511 = 1022 can index the table without a mask.
    ASSERT_EQ(NPerlin::r[512 + i], NPerlin::r[i]) << i;
  }
  for (int i = 0; i < 512; ++i) EXPECT_EQ(seen[i], 1) << i;
  EXPECT_EQ(NPerlin::r[1024], 0);
  EXPECT_EQ(NPerlin::r[1025], 0);
}

TEST(NPerlin, LaterConstructionsDrawNothingAndChangeNoTable) {
  std::vector<int> r(NPerlin::r, NPerlin::r + 1026);
  std::vector<double> gv(&NValueGradient::gv[0][0], &NValueGradient::gv[0][0] + 1026 * 5);
  vasksrand48(999);
  // The first draw after seed 999 is noted, then the seed is set again: a single draw by a
  // constructor would make the later draw differ.
  double expected = vaskdrand48();
  vasksrand48(999);
  for (auto &b : latref::LatticeBases()) delete b.make();
  delete new NChecker;
  delete new NSteeps;
  EXPECT_EQ(vaskdrand48(), expected);
  EXPECT_EQ(r, std::vector<int>(NPerlin::r, NPerlin::r + 1026));
  EXPECT_EQ(gv, std::vector<double>(&NValueGradient::gv[0][0], &NValueGradient::gv[0][0] + 1026 * 5));
}

TEST(NPerlin, FoldAndCell) {
  struct Case {
    double v;
    double folded;  // after the 16.0 offset
    int i0, i1;
    double f;
  };
  // Folding takes the absolute value, reduces it by 4294967294 and reflects what exceeds
  // 2147483647. So 2147483647.5 becomes 4294967294 - 2147483647.5 = 2147483646.5, whose low nine
  // bits give cell 510, and 495.5 + 16 = 511.5 has cell 0 as its upper neighbour.
  const Case cases[] = {
      {0.0, 16.0, 16, 17, 0.0},
      {-16.0, 0.0, 0, 1, 0.0},
      {-17.25, 1.25, 1, 2, 0.25},
      {495.5, 511.5, 511, 0, 0.5},
      {2147483647.0 - 16.0, 2147483647.0, 511, 0, 0.0},
      {2147483647.5 - 16.0, 2147483646.5, 510, 511, 0.5},
      {4294967294.0 + 3.75 - 16.0, 3.75, 3, 4, 0.75},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(NPerlin::Fold(c.v + 16.0), c.folded);
    NPerlin::Cell cell = NPerlin::Locate(c.v);
    EXPECT_EQ(cell.i0, c.i0);
    EXPECT_EQ(cell.i1, c.i1);
    EXPECT_EQ(cell.f, c.f);
  }
  // Just above the bound: reflected to just below it.
  double above = std::nextafter(2147483647.0, 3e9);
  EXPECT_EQ(NPerlin::Fold(above), 4294967294.0 - above);
  EXPECT_LT(NPerlin::Fold(above), 2147483647.0);
}

TEST(NPerlin, CoordinatesThatAreNotFiniteOrHugeStayInsideTheTables) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {nan, -nan, inf, -inf}) {
    // Converting NaN or an infinity to int is undefined in C++, so these inputs must end in a
    // fixed cell, with only the fraction carrying the NaN.
    NPerlin::Cell c = NPerlin::Locate(v);
    EXPECT_EQ(c.i0, 0);
    EXPECT_EQ(c.i1, 1);
    EXPECT_TRUE(std::isnan(c.f));
    EXPECT_EQ(NPerlin::WholePart(v), 0);
  }
  for (double v : {1e300, -1e300, DBL_MAX, -DBL_MAX, 9.3e18, -9.3e18, 4294967294.0 * 1e9 + 1, DBL_MIN, -DBL_MIN}) {
    SCOPED_TRACE(v);
    double folded = NPerlin::Fold(v + 16.0);
    EXPECT_GE(folded, 0.0);
    EXPECT_LE(folded, 2147483647.0);
    NPerlin::Cell c = NPerlin::Locate(v);
    EXPECT_GE(c.i0, 0);
    EXPECT_LT(c.i0, 512);
    EXPECT_EQ(c.i1, (c.i0 + 1) & 511);
    EXPECT_GE(c.f, 0.0);
    EXPECT_LT(c.f, 1.0);
  }
}

TEST(NPerlin, CornerIndicesFollowTheHashes) {
  NChecker c;
  using latref::Nested2;
  const int picks[][4] = {{0, 0, 0, 0}, {511, 511, 511, 511}, {16, 17, 300, 5}, {200, 511, 0, 77}};
  for (const auto &pick : picks) {
    NPerlin::Cell cell[4];
    for (int a = 0; a < 4; ++a) cell[a] = {pick[a], (pick[a] + 1) & 511, 0.0};
    int h2[4], h3[8], o3[8], h4[16];
    NPerlin::CornerIndices<2, NPerlin::Hash::Nested>({cell[0], cell[1]}, h2);
    NPerlin::CornerIndices<3, NPerlin::Hash::Nested>({cell[0], cell[1], cell[2]}, h3);
    NPerlin::CornerIndices<3, NPerlin::Hash::Offset>({cell[0], cell[1], cell[2]}, o3);
    NPerlin::CornerIndices<4, NPerlin::Hash::Nested>(cell, h4);
    // Bit a of the corner number selects the upper side on axis a: corner 5, binary 101, takes i1
    // on axes 0 and 2 and i0 on axis 1.
    auto side = [&](int a, int c) { return (c >> a) & 1 ? cell[a].i1 : cell[a].i0; };
    for (int c = 0; c < 16; ++c) {
      if (c < 4) {
        EXPECT_EQ(h2[c], Nested2(side(0, c), side(1, c)));
      }
      if (c < 8) {
        EXPECT_EQ(h3[c], latref::Nested3(side(0, c), side(1, c), side(2, c)));
        EXPECT_EQ(o3[c], latref::Offset3(side(0, c), side(1, c), side(2, c)));
        EXPECT_LE(o3[c], 1022);
      }
      EXPECT_EQ(h4[c], latref::Nested4(side(0, c), side(1, c), side(2, c), side(3, c)));
    }
  }
}

// Properties every lattice basis shares, run over all of them.
class EveryLatticeBasis : public ::testing::TestWithParam<latref::Basis> {
 protected:
  std::unique_ptr<Noise> n{GetParam().make()};
};

TEST_P(EveryLatticeBasis, OneDimensionIsTheLineAtHalf) {
  for (double x : {-40.3, -16.0, 0.0, 2.0, 0.37, 511.9, 1e6 + 0.1}) {
    double v = 0;
    n->VEval(x, v);
    EXPECT_EQ(n->Eval(x), n->Eval(Vec2d(x, 0.5))) << x;
    EXPECT_EQ(v, n->Eval(Vec2d(x, 0.5))) << x;
  }
}

TEST_P(EveryLatticeBasis, VectorEvaluationSamplesTheShiftedPoints) {
  // The 3D Eval of this basis returns the plain square while its VEval returns the rescaled one,
  // so the two are not compared here.
  const bool squareIn3D = GetParam().name == "RidgeVarValGrad";
  for (const Vec4d &p : latref::SamplePositions()) {
    Vec2d p2(p.x, p.y), o2;
    n->VEval(p2, o2);
    EXPECT_EQ(o2.x, n->Eval(p2));
    EXPECT_EQ(o2.y, n->Eval(Vec2d(p.x + 3.3333, p.y)));

    Vec3d p3(p.x, p.y, p.z), o3;
    const Vec3d kept = p3;
    n->VEval(p3, o3);
    EXPECT_EQ(p3.x, kept.x);
    EXPECT_EQ(p3.y, kept.y);
    EXPECT_EQ(p3.z, kept.z);
    if (!squareIn3D) {
      EXPECT_EQ(o3.x, n->Eval(p3));
      EXPECT_EQ(o3.y, n->Eval(Vec3d(p.x + 3.3333, p.y, p.z)));
      EXPECT_EQ(o3.z, n->Eval(Vec3d(p.x + 3.3333, p.y + 6.66667, p.z)));
    }

    Vec4d o4;
    n->VEval(p, o4);
    EXPECT_EQ(o4.x, n->Eval(p));
    EXPECT_EQ(o4.y, n->Eval(Vec4d(p.x + 3.3333, p.y, p.z, p.w)));
    EXPECT_EQ(o4.z, n->Eval(Vec4d(p.x + 3.3333, p.y + 6.66667, p.z, p.w)));
    EXPECT_EQ(o4.w, n->Eval(Vec4d(p.x + 3.3333, p.y + 6.66667, p.z + 7.77778, p.w)));
  }
}

TEST_P(EveryLatticeBasis, MirroredAboutMinus16AndPeriodic512) {
  for (const Vec4d &p : latref::SamplePositions()) {
    // -32 - x puts the offset coordinate at -(x + 16), so both fold to the same place. The period
    // of 512 holds for the samples because they all lie above -16; going from -17 to 495 would
    // change the folded cell from 1 to 511.
    const double m = -32.0;
    EXPECT_EQ(n->Eval(Vec2d(p.x, p.y)), n->Eval(Vec2d(m - p.x, p.y)));
    EXPECT_EQ(n->Eval(Vec2d(p.x, p.y)), n->Eval(Vec2d(p.x, m - p.y)));
    EXPECT_EQ(n->Eval(Vec3d(p.x, p.y, p.z)), n->Eval(Vec3d(p.x, p.y, m - p.z)));
    EXPECT_EQ(n->Eval(p), n->Eval(Vec4d(p.x, p.y, p.z, m - p.w)));
    EXPECT_EQ(n->Eval(Vec2d(p.x, p.y)), n->Eval(Vec2d(p.x + 512, p.y)));
    EXPECT_EQ(n->Eval(Vec3d(p.x, p.y, p.z)), n->Eval(Vec3d(p.x, p.y + 512, p.z)));
    EXPECT_EQ(n->Eval(Vec3d(p.x, p.y, p.z)), n->Eval(Vec3d(p.x, p.y, p.z + 1024)));
    EXPECT_EQ(n->Eval(p), n->Eval(Vec4d(p.x, p.y, p.z, p.w + 512)));
  }
}

TEST_P(EveryLatticeBasis, ReflectsAtTheFoldBound) {
  const double top = 2147483647.0 - 16.0;
  for (double a : {0.5, 0.25, 1000.75}) {
    // With a = 0.5 the left side reaches 2147483647.5 after the offset and folds to 2147483646.5,
    // the right side's place.
    EXPECT_EQ(n->Eval(Vec2d(top + a, 3.25)), n->Eval(Vec2d(top - a, 3.25))) << a;
    EXPECT_EQ(n->Eval(Vec3d(1.5, top + a, 3.25)), n->Eval(Vec3d(1.5, top - a, 3.25))) << a;
  }
}

TEST_P(EveryLatticeBasis, ContinuousAcrossTheWrapOfCell511) {
  // x + 16 = 512 is the edge from cell 511 to cell 0.
  const double edge = 496.0, eps = 1e-9;
  for (double y : {0.3, 7.7}) {
    // Cell 511 must blend towards the corner entries that cell 0 starts from, or a jump would show
    // here.
    EXPECT_NEAR(n->Eval(Vec2d(edge - eps, y)), n->Eval(Vec2d(edge + eps, y)), 1e-6);
    EXPECT_NEAR(n->Eval(Vec3d(edge - eps, y, 2.2)), n->Eval(Vec3d(edge + eps, y, 2.2)), 1e-6);
    EXPECT_NEAR(n->Eval(Vec4d(y, edge - eps, 2.2, 9.1)), n->Eval(Vec4d(y, edge + eps, 2.2, 9.1)), 1e-6);
  }
}

TEST_P(EveryLatticeBasis, NonFiniteAndHugePositionsEndWithoutAFault) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {nan, inf, -inf}) {
    for (int axis = 0; axis < 4; ++axis) {
      double c[4] = {1.25, 2.5, 3.75, 4.125};
      c[axis] = bad;
      // The fraction of that axis is NaN, and so is the result where it weighs in.
      if (axis == 0) {
        EXPECT_TRUE(std::isnan(n->Eval(bad)));
      }
      if (axis < 2) {
        EXPECT_TRUE(std::isnan(n->Eval(Vec2d(c[0], c[1]))));
      }
      if (axis < 3) {
        EXPECT_TRUE(std::isnan(n->Eval(Vec3d(c[0], c[1], c[2]))));
      }
      EXPECT_TRUE(std::isnan(n->Eval(Vec4d(c[0], c[1], c[2], c[3]))));
      Vec4d out;
      n->VEval(Vec4d(c[0], c[1], c[2], c[3]), out);
      EXPECT_TRUE(std::isnan(out.x));
    }
  }
  for (double big : {1e300, -1e300, DBL_MAX, -DBL_MAX, 9.3e18, 4294967294.0 * 3e8 + 0.5}) {
    SCOPED_TRACE(big);
    EXPECT_TRUE(std::isfinite(n->Eval(big)));
    EXPECT_TRUE(std::isfinite(n->Eval(Vec2d(big, -big))));
    EXPECT_TRUE(std::isfinite(n->Eval(Vec3d(big, 1.5, big))));
    EXPECT_TRUE(std::isfinite(n->Eval(Vec4d(big, big, -big, big))));
  }
}

// The list holds factories, so registering the suite builds no basis ahead of the environment. The
// names must be unique and free of spaces, as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(NPerlin, EveryLatticeBasis, ::testing::ValuesIn(latref::LatticeBases()),
                         [](const ::testing::TestParamInfo<latref::Basis> &i) { return i.param.name; });

}  // namespace
