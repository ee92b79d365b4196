/*
 * Compares the sparse convolution noise with sums built independently from reference seeds, where
 * a seed adds the kernel's Splat of its squared distance when that lies below the squared radius.
 * Settings reach the noise through Set followed by Update, which Choose bundles, while stored
 * objects arrive as hand-built byte streams loaded by the fixture. The replaced operator new
 * raises one shared counter, and the last test reads it before and after its evaluations, so
 * whatever allocates must be built before the first reading.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "CellReference.h"
#include "HandStream.h"
#include "NoisePlugs.h"

// Counts every allocation of this test program, so evaluation can be shown to
// make none. The compiler cannot see that both halves below use malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Raised by operator new and read as a difference, so allocations made by the test framework or by
// earlier tests do not matter.
std::atomic<long> allocations{0};
}
void *operator new(std::size_t n) {
  ++allocations;
  // malloc(0) may return null without having failed, and that would be taken for exhausted memory,
  // so a request for zero bytes asks for one.
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
// The sized form has to be replaced as well, because the compiler may call either one for memory
// that came from malloc above.
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

using handstream::Body;
using handstream::Object;
using handstream::Record;
using handstream::Stream;

FunContext *Ctx() { return &globalCore->defaultContext; }

// Sets the parameters and then applies them with Update(-1). A null kernel or table leaves that
// choice as it was, while the radius is set on each call. Choices are given by their plain text,
// without the index and the list that GetString returns.
void Choose(NSparseConvolution &s, const char *kernel, double radius, const char *table) {
  if (kernel) s.params[0]->Set(std::string(kernel), Ctx());
  s.params[1]->Set(radius, Ctx());
  if (table) s.params[2]->Set(std::string(table), Ctx());
  s.Update(-1, Ctx());
}

TEST(NSparseConvolution, IdentityAndParameters) {
  NSparseConvolution s;
  EXPECT_EQ(s.name, "Sparse Convolution");
  EXPECT_EQ(s.UniqueID(), 0x6000Au);
  EXPECT_EQ(s.ParamVersion(), 3);
  ASSERT_EQ(s.numParams, 3);
  EXPECT_EQ(s.params[0]->name, "Splat Kernel");
  // The leading number is the index of the current choice, counted from 0, so 5 is "Soft Cone",
  // the last of the six.
  EXPECT_EQ(s.params[0]->GetString(Ctx()), "5|Disk|Sharp Dish|Cone|Dish|Hemisphere|Soft Cone");
  EXPECT_EQ(s.params[0]->aux6, 11);
  EXPECT_EQ(s.params[1]->name, "Kernel Radius");
  EXPECT_EQ(s.params[1]->Type(), PTYPE_DOUBLE);
  EXPECT_EQ(s.params[1]->GetDouble(Ctx()), 0.5);
  EXPECT_EQ(s.params[1]->aux6, 0);
  double mn, mx;
  s.params[1]->GetRangeDouble(mn, mx);
  EXPECT_EQ(mn, 0.0);
  EXPECT_EQ(mx, 1.0);
  EXPECT_EQ(s.params[2]->name, "Seed Table");
  EXPECT_EQ(s.params[2]->GetString(Ctx()).substr(0, 18), "0|1 Seed per Cell|");
  EXPECT_EQ(s.params[2]->aux6, 11);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.params[i]->aux9, 0);
  EXPECT_EQ(s.kernelIndex, 5);
  EXPECT_EQ(s.table, SeedTable::seedTable1);
  // The kernel keeps values derived from the radius: for 0.5 the inverse is 2 and the square 0.25.
  // They must change together, or Splat and the radius test would disagree.
  EXPECT_EQ(s.kernel->radius, 0.5f);
  EXPECT_EQ(s.kernel->inverseRadius, 2.0f);
  EXPECT_EQ(s.kernel->squaredRadius, 0.25f);
}

TEST(NSparseConvolution, KernelProfiles) {
  // Expected profile values at distance 0 and at half the radius. With t as distance over radius,
  // t = 0.5 gives t = 0.5 for "Sharp Dish", 1 - t = 0.5 for "Cone", t * t = 0.25 for "Dish" and 1
  // - t * t = 0.75 for "Hemisphere".
  const struct {
    int index;
    float atSeed, atHalfRadius;
  } cases[] = {{0, 1, 1}, {1, 0, 0.5f}, {2, 1, 0.5f}, {3, 0, 0.25f}, {4, 1, 0.75f}, {5, 1, 0.5f}};
  Kernel k;
  for (const auto &c : cases) {
    ASSERT_TRUE(k.SetKernel(0.8, c.index));
    EXPECT_EQ(k.radius, 0.8f);
    // The radius is given as a double but kept as a float, so the expected values are computed in
    // float too; 1.0 / 0.8 in double would not compare equal.
    EXPECT_EQ(k.inverseRadius, 1.0f / 0.8f);
    EXPECT_EQ(k.squaredRadius, 0.8f * 0.8f);
    EXPECT_EQ(k.Splat(0.0f), c.atSeed) << c.index;
    EXPECT_NEAR(k.Splat(0.16f), c.atHalfRadius, 1e-6) << c.index;  // distance 0.4
  }
  // The soft cone follows the cosine; the cone and the dish their lines.
  k.SetKernel(1.0, 5);
  // Splat takes the squared distance: 0.25 means distance 0.5, where the cosine of a quarter turn
  // is about 0 and the result is (0 + 1) * 0.5 = 0.5.
  EXPECT_EQ(k.Splat(0.25f), static_cast<float>((std::cos(0.5 * 3.141592653589793) + 1) * 0.5));
  k.SetKernel(1.0, 2);
  EXPECT_EQ(k.Splat(0.09f), static_cast<float>(1.0 - std::sqrt(double(0.09f))));
  // An index outside the profiles changes nothing.
  for (int bad : {-1, 6, 1000}) {
    EXPECT_FALSE(k.SetKernel(0.3, bad));
    // The last accepted call set radius 1.0 and the cone, and both must survive a refused index
    // even though a new radius of 0.3 came with it.
    EXPECT_EQ(k.radius, 1.0f);
    EXPECT_EQ(k.Splat(0.09f), static_cast<float>(1.0 - std::sqrt(double(0.09f))));
  }
}

// Fifty fixed positions, the same in each run. Multiplying k and reducing it modulo a different
// prime per axis scatters them; x and z take both signs, so the folding of negative coordinates is
// exercised as well.
std::vector<Vec4d> Positions() {
  std::vector<Vec4d> out;
  for (int k = 0; k < 50; ++k)
    out.emplace_back((k * 37 % 101) * 0.173 - 7.3, (k * 53 % 97) * 0.291 + 0.05, (k * 29 % 89) * 0.417 - 11.1,
                     (k * 17 % 83) * 0.0733 + 3.2);
  return out;
}

// The sum from the reference seeds; false when a seed lies too near the radius to tell.
template <int D>
bool Expected(const Kernel &k, const double (&p)[D], const SeedCell *table, double &sum) {
  sum = 0;
  // Squares the stored float radius in double precision, so that the reference adds no rounding of
  // its own to that of the kernel.
  const double r2 = double(k.radius) * k.radius;
  for (const cellref::Seed &s : cellref::SeedsAround<D>(p, table)) {
    // Within this margin, rounding in the noise could put the seed on the other side of the
    // radius. For "Disk" that would change the sum by a full 1, so the position is given up
    // instead of being compared.
    if (std::fabs(s.q - r2) < 1e-5) return false;
    if (s.q < r2) sum += k.Splat(static_cast<float>(s.q));
  }
  return true;
}

TEST(NSparseConvolution, SumsTheSplatsOfTheSeedsWithinTheRadius) {
  const struct {
    const char *kernel, *table;
    double radius;
  } cases[] = {{"Disk", "4 Seeds per Cell", 0.7},       {"Disk", "0-3 Seeds, Gaussian", 1.0},
               {"Soft Cone", "2 Seeds per Cell", 0.5},  {"Hemisphere", "0-4 Seeds, Uniform", 0.9},
               {"Sharp Dish", "1 Seed per Cell", 0.35}, {"Dish", "3 Seeds per Cell", 0.6},
               {"Cone", "1-3 Seeds, Gaussian", 0.8}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.kernel) + " / " + c.table);
    NSparseConvolution s;
    // The text chosen here also decides s.table, which is passed on to Expected, so both sums draw
    // on the same seeds.
    Choose(s, c.kernel, c.radius, c.table);
    int checked = 0;
    for (const Vec4d &p : Positions()) {
      double e;
      // The lower dimensions use the leading coordinates of the same position. Each dimension is
      // decided separately, since a seed may be too near the radius in one and not in another.
      const double p2[2] = {p.x, p.y}, p3[3] = {p.x, p.y, p.z}, p4[4] = {p.x, p.y, p.z, p.w};
      if (Expected<2>(*s.kernel, p2, s.table, e)) {
        EXPECT_NEAR(s.Eval(Vec2d(p.x, p.y)), e, 1e-4);
        ++checked;
      }
      if (Expected<3>(*s.kernel, p3, s.table, e)) {
        EXPECT_NEAR(s.Eval(Vec3d(p.x, p.y, p.z)), e, 1e-4);
        ++checked;
      }
      if (Expected<4>(*s.kernel, p4, s.table, e)) {
        EXPECT_NEAR(s.Eval(p), e, 1e-4);
        ++checked;
      }
    }
    // Fifty positions in three dimensions give at most 150 comparisons. Requiring more than 120
    // keeps the skipping in Expected from emptying the test unnoticed.
    EXPECT_GT(checked, 120);
  }
}

TEST(NSparseConvolution, DiskCountsSeedsAndRadiusZeroGivesZero) {
  NSparseConvolution s;
  Choose(s, "Disk", 1.0, "4 Seeds per Cell");
  for (const Vec4d &p : Positions()) {
    const double v = s.Eval(Vec3d(p.x, p.y, p.z));
    // Each seed within the radius adds exactly 1 with this kernel, so the sum has no fractional
    // part.
    EXPECT_EQ(v, std::floor(v));  // a count
    EXPECT_GT(v, 0.0);
  }
  // The null table keeps "4 Seeds per Cell", so seeds are still present; with a squared radius of
  // 0 no squared distance is strictly below it.
  Choose(s, "Disk", 0.0, nullptr);
  for (const Vec4d &p : Positions()) {
    EXPECT_EQ(s.Eval(Vec2d(p.x, p.y)), 0.0);
    EXPECT_EQ(s.Eval(p), 0.0);
  }
}

TEST(NSparseConvolution, ASeedAtThePositionAddsTheProfileAtZero) {
  // The seed of record h in cell (10, 20), placed exactly: 100 is added before the split.
  const uint32_t h = SeedTable::hashTable[SeedTable::hashTable[10] + 20];
  NSparseConvolution s;
  // Widening the seed to double before adding the cell number keeps its fraction. After the noise
  // adds 100, x is 10 plus the seed's first value: cell 10, with the seed's own fraction.
  const Vec2d at(10 + double(SeedTable::seedTable1[h].values[0]) - 100.0,
                 20 + double(SeedTable::seedTable1[h].values[1]) - 100.0);
  const struct {
    const char *kernel;
    double value;
  } cases[] = {{"Disk", 1}, {"Sharp Dish", 0}, {"Cone", 1}, {"Dish", 0}, {"Hemisphere", 1}, {"Soft Cone", 1}};
  for (const auto &c : cases) {
    // The tiny radius shuts out the other seeds, leaving just the profile at squared distance 0.
    // Kernels that start at 0 therefore give 0 although the seed is hit.
    Choose(s, c.kernel, 0.001, "1 Seed per Cell");
    EXPECT_EQ(s.Eval(at), c.value) << c.kernel;
  }
}

TEST(NSparseConvolution, ASeedExactlyAtTheRadiusAddsNothing) {
  NSparseConvolution s;
  int tested = 0;
  for (uint32_t cx = 1; cx < 500 && tested < 3; ++cx) {
    // Hashes cell (cx, 7) the way the noise does: permute the first index, add the second, permute
    // again.
    const uint32_t h = SeedTable::hashTable[SeedTable::hashTable[cx] + 7];
    const float *seed = SeedTable::seedTable1[h].values;
    if (seed[0] < 0.25f) continue;  // then seed - 0.25 is exact
    // A quarter to the left of the seed: squared distance 0.0625, the squared radius.
    const Vec2d at(cx + double(seed[0] - 0.25f) - 100.0, 7 + double(seed[1]) - 100.0);
    const double p[2] = {at.x, at.y};
    int others = 0;
    // The limit 0.07 lies a little above 0.0625 and above 0.2501 squared, about 0.06255. The
    // chosen seed counts itself, so a count of 1 means that no other seed can affect either check
    // below.
    for (const cellref::Seed &q : cellref::SeedsAround<2>(p, SeedTable::seedTable1)) others += q.q < 0.07;
    if (others != 1) continue;  // only that seed near
    ++tested;
    Choose(s, "Disk", 0.25, "1 Seed per Cell");
    EXPECT_EQ(s.Eval(at), 0.0) << cx;
    // Widening the radius by 0.0001 brings the seed inside, which shows that the 0 above came from
    // the strict comparison and not from a missed seed.
    Choose(s, "Disk", 0.2501, "1 Seed per Cell");
    EXPECT_EQ(s.Eval(at), 1.0) << cx;
  }
  EXPECT_EQ(tested, 3);
}

TEST(NSparseConvolution, EmptyWindowsGiveExactlyZero) {
  NSparseConvolution s;
  Choose(s, "Disk", 1.0, "0-1 Seeds, Uniform");
  int empty = 0;
  for (int x = 0; x < 512 && empty < 5; ++x)
    for (int y = 0; y < 64 && empty < 5; ++y) {
      // These offsets are binary fractions: after 100 is added the position is exactly (x + 0.75,
      // y + 0.375), so the scan visits cell (x, y) without rounding.
      const double p[2] = {x - 99.25, y - 99.625};
      if (!cellref::SeedsAround<2>(p, s.table).empty()) continue;
      ++empty;
      EXPECT_EQ(s.Eval(Vec2d(p[0], p[1])), 0.0);
    }
  EXPECT_EQ(empty, 5);
}

TEST(NSparseConvolution, OneDimensionVectorFormsMirrorAndPeriod) {
  NSparseConvolution s;
  Choose(s, "Soft Cone", 0.9, "3 Seeds per Cell");
  for (double x : {0.3, -5.7, 123.25}) {
    // In one dimension the noise is the two-dimensional one along the line y = 0.5.
    EXPECT_EQ(s.Eval(x), s.Eval(Vec2d(x, 0.5)));
    double o;
    s.VEval(x, o);
    EXPECT_EQ(o, s.Eval(x));
  }
  for (const Vec4d &p : Positions()) {
    // Rounding to 64ths makes -200 - x and x + 512 exact in double, so the results can be compared
    // for equality.
    const double x = std::round(p.x * 64) / 64;
    // With 100 added and the sign dropped, x and -200 - x meet: -3 becomes 97 and -197 becomes
    // -97, the same cell and fraction. Along an axis the noise also repeats after 512 cells, as
    // the next check shows.
    EXPECT_EQ(s.Eval(Vec2d(x, p.y)), s.Eval(Vec2d(-200 - x, p.y)));
    EXPECT_EQ(s.Eval(Vec3d(p.z, x, 1.5)), s.Eval(Vec3d(p.z, x + 512, 1.5)));
    EXPECT_EQ(s.Eval(Vec4d(1.25, 2.5, 3.75, x)), s.Eval(Vec4d(1.25, 2.5, 3.75, -200 - x)));
  }
  Vec4d p(1, 2, 3, 4), out;
  s.VEval(p, out);
  EXPECT_EQ(p, Vec4d(1, 2, 3, 4));
  EXPECT_EQ(out.x, s.Eval(Vec4d(1, 2, 3, 4)));
  EXPECT_EQ(out.y, s.Eval(Vec4d(1 + 3.3333, 2, 3, 4)));
  EXPECT_EQ(out.z, s.Eval(Vec4d(1 + 3.3333, 2 + 6.66667, 3, 4)));
  EXPECT_EQ(out.w, s.Eval(Vec4d(1 + 3.3333, 2 + 6.66667, 3 + 7.77778, 4)));
  Vec2d o2;
  s.VEval(Vec2d(1, 2), o2);
  EXPECT_EQ(o2.y, s.Eval(Vec2d(1 + 3.3333, 2)));
  float f;
  // The kernel routine writes a float through the pointer, and Eval returns that value widened, so
  // equality is exact.
  s.SparseConvo3(Vec3d(1, 2, 3), &f);
  EXPECT_EQ(f, s.Eval(Vec3d(1, 2, 3)));
}

// A position that is not finite gives 0 with every kernel: no distance to it
// is below the radius.
TEST(NSparseConvolution, PositionsThatAreNotFiniteStayInTheTables) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const char *kernel : Kernel::kChoices) {
    SCOPED_TRACE(kernel);
    NSparseConvolution s;
    Choose(s, kernel, 1.0, "4 Seeds per Cell");
    for (double bad : {nan, inf, -inf}) {
      EXPECT_EQ(s.Eval(Vec2d(bad, 0.5)), 0.0);
      EXPECT_EQ(s.Eval(Vec3d(0.5, 1.5, bad)), 0.0);
      EXPECT_EQ(s.Eval(Vec4d(1, bad, 2, bad)), 0.0);
    }
    // Huge but finite coordinates have no usable fraction left and do not fit an integer cell
    // number; the test asks for a finite result, not for a particular one.
    EXPECT_TRUE(std::isfinite(s.Eval(Vec3d(1e300, -1e300, 3))));
  }
}

TEST(NSparseConvolution, DamagedOptionsAndRadiiStayHarmless) {
  NSparseConvolution s;
  Choose(s, "Cone", 0.4, "2 Seeds per Cell");
  for (const char *bad : {"", "zzz", "99|a|b", "-1|Disk", "|||"}) {
    s.params[0]->Set(std::string(bad), Ctx());
    s.params[2]->Set(std::string(bad), Ctx());
    s.Update(-1, Ctx());
    // Text that names no valid entry leaves the earlier choice in force: 2 is "Cone" and 1 is "2
    // Seeds per Cell", as set above.
    EXPECT_EQ(s.kernelIndex, 2) << bad;
    EXPECT_EQ(s.seedTableIndex, 1) << bad;
  }
  for (double r : {std::numeric_limits<double>::quiet_NaN(), -1.0, 1e9, std::numeric_limits<double>::infinity()}) {
    s.params[1]->Set(r, Ctx());
    // Index 1 is the radius parameter, so this call applies the radius that was just set.
    s.Update(1, Ctx());
    const double v = s.Eval(Vec3d(1.5, 2.5, 3.5));
    EXPECT_FALSE(std::isinf(v)) << r;
  }
}

TEST(NSparseConvolution, OldVersionLoaderLeavesTheKernelUntilUpdate) {
  NSparseConvolution s;
  Choose(s, "Hemisphere", 0.7, "4 Seeds per Cell");
  const double before = s.Eval(Vec2d(3.3, 4.4));
  // Filler bytes that a version 1 load must leave alone; the stream position is still 0 afterwards
  // because that version stored no parameters.
  std::istringstream bytes(std::string(8, '\x7f'));
  VaskInputStream in(bytes);
  // A nonzero mark makes it visible that the loader resets aux1 on the parameters.
  for (int i = 0; i < 3; ++i) s.params[i]->aux1 = 3;
  ASSERT_EQ(s.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(in.tellg(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.params[i]->aux1, 0u);
  EXPECT_EQ(s.kernelIndex, 0);
  // The loader has changed the index to 0, but the kernel in use is still "Hemisphere" with radius
  // 0.7, so callers must run Update before evaluating.
  EXPECT_EQ(s.Eval(Vec2d(3.3, 4.4)), before);
  s.Update(-1, Ctx());
  // At squared distance 0.1 a hemisphere of radius 0.5 would give 1 - 0.1 / 0.25 = 0.6, so the 1
  // proves that the disk is active.
  EXPECT_EQ(s.kernel->Splat(0.1f), 1.0f);  // "Disk"
  EXPECT_EQ(s.kernel->radius, 0.5f);
  EXPECT_EQ(s.table, SeedTable::seedTable1);
  EXPECT_EQ(s.OldVersionNumParams(1), 0);
  EXPECT_EQ(s.OldVersionNumParams(2), 3);
  // The version 2 layout has a known parameter count, but the loader refuses these numbers,
  // including the current version 3, with 0 and a negative count.
  for (int bad : {0, 3, 9, -1}) {
    EXPECT_EQ(s.OldVersionParamLoad(bad, in), 0);
    EXPECT_LT(s.OldVersionNumParams(bad), 0);
  }
}

// Loads byte streams through a registry that knows two noises. Messages left from earlier tests
// are drained first, so a later count covers the test's own loads.
class NSparseConvolutionLoad : public ::testing::Test {
 protected:
  Electrician registry;
  void SetUp() override {
    registry.Register(new NSparseConvoPlug);
    registry.Register(new NValuePlug);
    handstream::DrainMessages();
  }
  ObjectStream::Result Load(const std::string &bytes) { return handstream::Load(bytes, registry); }
  // Body of a version 2 object: kernel index, radius, table index, in this order and with these
  // types.
  static std::string V2(int kernel, double radius, int table) {
    return Body(Record<int>(kernel) + Record<double>(radius) + Record<int>(table));
  }
};

TEST_F(NSparseConvolutionLoad, VersionOneAndTwo) {
  // The first object has no records and must get the version 1 defaults; the second carries kernel
  // 3, radius 0.3 and table 9.
  ObjectStream::Result r = Load(Stream({Object{0x6000A, 1, Body("")}, Object{0x6000A, 2, V2(3, 0.3, 9)}}));
  ASSERT_EQ(r.objects.size(), 2u);
  auto *a = dynamic_cast<NSparseConvolution *>(r.objects[0]);
  auto *b = dynamic_cast<NSparseConvolution *>(r.objects[1]);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->kernelIndex, 0);
  EXPECT_EQ(a->params[0]->GetString(Ctx()), "0|Disk|Sharp Dish|Cone|Dish|Hemisphere|Soft Cone");
  EXPECT_EQ(a->kernelRadius, 0.5f);
  EXPECT_EQ(a->seedTableIndex, 0);
  EXPECT_EQ(a->kernel->Splat(0.2f), 1.0f);
  EXPECT_EQ(b->kernelIndex, 3);
  EXPECT_EQ(b->params[0]->GetString(Ctx()), "3|Disk|Sharp Dish|Cone|Dish|Hemisphere|Soft Cone");
  EXPECT_EQ(b->params[1]->GetDouble(Ctx()), 0.3);
  EXPECT_EQ(b->kernelRadius, 0.3f);
  EXPECT_EQ(b->kernel->radius, 0.3f);
  EXPECT_EQ(b->seedTableIndex, 9);
  EXPECT_EQ(b->table, SeedTable::seedTable3G);
  NSparseConvolution expected;
  Choose(expected, "Dish", 0.3, "1-3 Seeds, Gaussian");
  EXPECT_EQ(b->Eval(Vec3d(1.1, 2.2, 3.3)), expected.Eval(Vec3d(1.1, 2.2, 3.3)));
  // The loaded objects belong to the test, which deletes them through their base class.
  for (Plugged *p : r.objects) delete p;
}

TEST_F(NSparseConvolutionLoad, DamagedVersionTwoValues) {
  // Dropping the last three bytes of a complete record set cuts into the final record, while the
  // body around it stays well formed.
  const std::string full = Record<int>(1) + Record<double>(0.5) + Record<int>(2);
  ObjectStream::Result r =
      Load(Stream({Object{0x6000A, 2, V2(17, 0.3, -2)}, Object{0x6000A, 2, Body(full.substr(0, full.size() - 3))},
                   Object{0x6000A, 5, Body("")}, Object{0x60005, 1, Body("", true, 0)}}));
  ASSERT_EQ(r.objects.size(), 4u);
  auto *a = dynamic_cast<NSparseConvolution *>(r.objects[0]);
  ASSERT_NE(a, nullptr);
  // Indices out of range go to the nearest end: kernel 17 becomes 5 and table -2 becomes 0, while
  // the valid radius between them is kept.
  EXPECT_EQ(a->kernelIndex, 5);
  EXPECT_EQ(a->seedTableIndex, 0);
  EXPECT_EQ(a->kernelRadius, 0.3f);
  EXPECT_EQ(handstream::DrainMessages(), 2);
  EXPECT_EQ(r.objects[1], nullptr);
  EXPECT_EQ(r.objects[2], nullptr);
  // The last object still loads, so the reader finds the start of the next object after a refused
  // one.
  EXPECT_NE(dynamic_cast<NValue *>(r.objects[3]), nullptr);
  for (Plugged *p : r.objects) delete p;
}

TEST_F(NSparseConvolutionLoad, SavedObjectsComeBack) {
  NSparseConvolution s;
  Choose(s, "Sharp Dish", 0.85, "0-2 Seeds, Gaussian");
  ObjectStream::Result r = Load(handstream::Save(&s));
  ASSERT_EQ(r.objects.size(), 1u);
  auto *b = dynamic_cast<NSparseConvolution *>(r.objects[0]);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kernelIndex, 1);
  EXPECT_EQ(b->seedTableIndex, 8);
  EXPECT_EQ(b->kernelRadius, 0.85f);
  EXPECT_EQ(b->Eval(Vec4d(1, 2, 3, 4)), s.Eval(Vec4d(1, 2, 3, 4)));
  delete b;
}

TEST(CellularBases, EvaluationAllocatesNothing) {
  NSparseConvolution s;
  Choose(s, "Soft Cone", 1.0, "4 Seeds per Cell");
  NVoronoi v;
  v.params[0]->Set(std::string("3rd & 4th Closest"), Ctx());
  v.Update(-1, Ctx());
  NSteeps steeps;
  NChecker checker;
  // Built before the counter is read, because filling the vector allocates; the noises above are
  // set up early for the same reason.
  const std::vector<Vec4d> positions = Positions();
  const long before = allocations.load();
  double sum = 0;
  for (const Vec4d &p : positions) {
    Vec4d o4;
    Vec3d o3;
    sum += s.Eval(Vec2d(p.x, p.y)) + s.Eval(Vec3d(p.x, p.y, p.z)) + s.Eval(p);
    sum += v.Eval(Vec2d(p.x, p.y)) + v.Eval(Vec3d(p.x, p.y, p.z)) + v.Eval(p);
    s.VEval(p, o4);
    v.VEval(Vec3d(p.x, p.y, p.z), o3);
    sum += steeps.Eval(p) + checker.Eval(p) + o4.w + o3.z;
  }
  EXPECT_EQ(allocations.load(), before);
  // Using the sum keeps the evaluations from being dropped as unused work.
  EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
