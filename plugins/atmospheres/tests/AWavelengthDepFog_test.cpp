#include "AWavelengthDepFog.h"

#include <cmath>
#include <memory>
#include <string>

#include "AtmosTestSupport.h"

namespace {

using Spectrum = AWavelengthDepFog::PHYSICALLIGHT;

// A spectral fog whose hooks record their calls in order and give known
// answers: each sample kept by a factor, each distant light adding its own
// amount per sample.
class ProbeFog : public AWavelengthDepFog {
 public:
  std::vector<std::string> log;
  std::vector<double> keep{0.5, 0.25, 0.125};
  std::vector<Light *> scattered;
  std::vector<double> ranges;  // the two doubles of each hook, in turn

  uint32_t UniqueID() override { return 0x7E5020; }
  std::string ClassName() override { return "Probe Fog"; }
  void UpdateRayParameters(FunContext *) override { log.push_back("update"); }
  void CalcAttenuation(FunContext *, double s, double e, const PHYSICALLIGHT &light, std::vector<double> &a) override {
    log.push_back("attenuation");
    ranges.push_back(s);
    ranges.push_back(e);
    EXPECT_EQ(a, std::vector<double>(light.numSamples, 1.0));
    for (int i = 0; i < light.numSamples; ++i) a[i] = keep[i];
  }
  void CalcScatterToStart(FunContext *, double s, double e, Light *l, const PHYSICALLIGHT &light,
                          std::vector<double> &out) override {
    log.push_back("scatter");
    ranges.push_back(s);
    ranges.push_back(e);
    scattered.push_back(l);
    EXPECT_EQ(static_cast<int>(out.size()), light.numSamples);
    const double amount = static_cast<TestLight *>(l)->colour.r;
    for (int i = 0; i < light.numSamples; ++i) out[i] = amount * (i + 1);
  }
};

class KindLight : public TestLight {
 public:
  KindLight(int k, double amount) : TestLight(Color(amount, 0, 0), Vec3d(0, 0, -1)), kind(k) {}
  int Kind() override { return kind; }
  int kind;
};

TEST(AWavelengthDepFog, ColourToSpectrumGivesThreeFixedSamples) {
  ProbeFog f;
  Spectrum s;
  s.numSamples = 5;
  s.wavelengths = {1, 2, 3, 4, 5};
  s.intensities = {9, 9, 9, 9, 9};
  f.ConvertSimple(Color(0.1, 0.2, 0.3), s);
  EXPECT_EQ(s.numSamples, 3);
  EXPECT_EQ(s.wavelengths, (std::vector<double>{7e-07, 6.2e-07, 4e-07}));
  EXPECT_EQ(s.intensities, (std::vector<double>{0.1, 0.2, 0.3}));
  s.wavelengths.push_back(8.0);
  f.ConvertSimple(ColorA(0.4, 0.5, 0.6, 0.7), s);
  EXPECT_EQ(s.numSamples, 3);
  EXPECT_EQ(s.wavelengths, (std::vector<double>{7e-07, 6.2e-07, 4e-07}));
  EXPECT_EQ(s.intensities, (std::vector<double>{0.4, 0.5, 0.6}));
}

// There and back keeps r, g and b exactly; a ColorA target keeps its alpha.
TEST(AWavelengthDepFog, SpectrumBackToColourKeepsTheChannelsAndTheTargetsAlpha) {
  ProbeFog f;
  for (const ColorA &c : {ColorA(0.1, 0.7, 0.3, 0.9), ColorA(-2.5, 1e300, 1.0 / 3.0, 0.0)}) {
    Spectrum s;
    f.ConvertSimple(c, s);
    ColorA back(5, 5, 5, 0.125);
    f.ConvertSimple(s, back);
    EXPECT_EQ(back, ColorA(c.r, c.g, c.b, 0.125));
    Color plain;
    f.ConvertSimple(Color(c.r, c.g, c.b), s);
    f.ConvertSimple(s, plain);
    EXPECT_EQ(plain, Color(c.r, c.g, c.b));
  }
}

struct SpectralScene {
  TestCamera camera;
  FunContext ctx;
  TList<Light *> lights;
  std::vector<std::unique_ptr<TestLight>> owned;
  SpectralScene() {
    ctx.camera = &camera;
    ctx.point = Vec3d(100, 200, 300);
  }
  TestLight *Add(int kind, double amount) {
    owned.push_back(std::make_unique<KindLight>(kind, amount));
    lights.Append(owned.back().get());
    ctx.lights = &lights;
    return owned.back().get();
  }
};

// The hooks in order, each light of kind 2 once in list order and no other,
// the in-scatter added before the transmission; alpha 1 on return.
TEST(AWavelengthDepFog, HooksInOrderAndInScatterBeforeTransmission) {
  SpectralScene s;
  TestLight *a = s.Add(2, 0.01);
  s.Add(1, 5.0);  // a point light: never scatters
  TestLight *b = s.Add(2, 0.02);
  s.Add(7, 5.0);
  ProbeFog f;
  ColorA col(0.4, 0.6, 0.8, 0.3);
  f.Fog(&s.ctx, col);
  EXPECT_EQ(f.log, (std::vector<std::string>{"update", "attenuation", "scatter", "scatter"}));
  EXPECT_EQ(f.scattered, (std::vector<Light *>{a, b}));
  EXPECT_EQ(f.ranges, (std::vector<double>{0.0, 1.0, 0.0, 1.0, 0.0, 1.0}));
  // Sample i gets (0.01 + 0.02) x (i + 1) added, then is kept by keep[i].
  ExpectColour(col, (0.4 + 0.03) * 0.5, (0.6 + 0.06) * 0.25, (0.8 + 0.09) * 0.125, 1.0, 1e-15);
}

TEST(AWavelengthDepFog, WithoutLightsOnlyTheAttenuationActs) {
  for (bool emptyList : {false, true}) {
    SCOPED_TRACE(emptyList);
    SpectralScene s;
    if (emptyList) s.ctx.lights = &s.lights;
    ProbeFog f;
    ColorA col(0.4, 0.6, 0.8, 0.3);
    f.Fog(&s.ctx, col);
    EXPECT_EQ(f.log, (std::vector<std::string>{"update", "attenuation"}));
    EXPECT_EQ(col, ColorA(0.4 * 0.5, 0.6 * 0.25, 0.8 * 0.125, 1.0));
  }
}

// A null list entry is a programming error: it stops a debug build; a
// release build skips it and the lights after it still count.
TEST(AWavelengthDepFog, ANullLightStopsADebugBuild) {
  SpectralScene s;
  s.Add(2, 0.01);
  s.lights.Append(nullptr);
  TestLight *last = s.Add(2, 0.02);
  ProbeFog f;
  ColorA col(0.4, 0.6, 0.8, 0.3);
  EXPECT_DEBUG_DEATH(f.Fog(&s.ctx, col), "light");
#ifdef NDEBUG
  ASSERT_EQ(f.scattered.size(), 2u);
  EXPECT_EQ(f.scattered[1], last);
#else
  (void)last;
#endif
}

// The precondition on the point: below 1e+40 or exactly the miss mark. A
// point that breaks it leaves the colour as it came and runs no hook; no
// context stops a debug build and does the same in a release build.
TEST(AWavelengthDepFog, PointsThatBreakThePreconditionLeaveTheColour) {
  struct Case {
    double x;
    bool passes;
  } cases[] = {{0.0, true},   {-1e300, true}, {9.99e39, true},       {1.0e50, true},   {1e+40, false},
               {5e45, false}, {2e50, false},  {std::nan(""), false}, {HUGE_VAL, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    SpectralScene s;
    s.ctx.point.x = c.x;
    ProbeFog f;
    ColorA col(0.4, 0.6, 0.8, 0.3);
    f.Fog(&s.ctx, col);
    if (c.passes) {
      EXPECT_EQ(f.log.size(), 2u);
      EXPECT_EQ(col.a, 1.0);
    } else {
      EXPECT_TRUE(f.log.empty());
      EXPECT_EQ(col, ColorA(0.4, 0.6, 0.8, 0.3));
    }
  }
  ProbeFog f;
  ColorA col(0.4, 0.6, 0.8, 0.3);
  EXPECT_DEBUG_DEATH(f.Fog(nullptr, col), "fc");
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(col, ColorA(0.4, 0.6, 0.8, 0.3));
}

// The base's hooks are neutral: the colour passes with alpha 1, whatever the
// lights.
TEST(AWavelengthDepFog, NeutralHooksPassTheColour) {
  class Plain : public AWavelengthDepFog {
   public:
    uint32_t UniqueID() override { return 0x7E5021; }
    std::string ClassName() override { return "Plain"; }
  } f;
  SpectralScene s;
  s.Add(2, 3.0);
  ColorA col(0.4, 0.6, 0.8, 0.3);
  f.Fog(&s.ctx, col);
  EXPECT_EQ(col, ColorA(0.4, 0.6, 0.8, 1.0));
  Vec3d dirs[1] = {Vec3d(0, 1, 0)};
  Color out[1] = {Color(7, 7, 7)};
  EXPECT_EQ(f.BackgroundColor(&s.ctx, dirs, 1, out), 0);
  EXPECT_EQ(out[0], Color(7, 7, 7));
}

}  // namespace
