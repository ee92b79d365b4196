#define GL_GLEXT_PROTOTYPES 1
#include "preview/PlanetPreview.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "GLTestContext.h"
#include "Moon.h"
#include "Planet.h"
#include "SceneTestObjects.h"
#include "preview/CloudShell.h"
#include "preview/TextureEngine.h"

namespace {

constexpr double kR = 6.4e6;
constexpr double kPi = 3.14159265358979323846;

// A colour node that answers NaN.
class NanColour : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E2001; }
  std::string ClassName() override { return "NaN Colour"; }
  void Eval(double &out, FunContext *) override { out = std::numeric_limits<double>::quiet_NaN(); }
};

// Grey stripes along z, finer than the coarse patches' vertices.
class Stripes : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E2002; }
  std::string ClassName() override { return "Stripes"; }
  void Eval(double &out, FunContext *ctx) override { out = 0.5 + 0.5 * std::sin(ctx->point.z / 20000.0); }
};

// Grey changing slowly over the planet, finely sampled by every texture.
class SlowShade : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E2005; }
  std::string ClassName() override { return "Slow Shade"; }
  void Eval(double &out, FunContext *ctx) override { out = 0.5 + 0.3 * std::sin(2.0 * ctx->point.z / kR); }
};

// A height that also follows the sample spacing, as a fractal's octaves do.
class SpacingHeight : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E2003; }
  std::string ClassName() override { return "Spacing Height"; }
  void Eval(double &out, FunContext *ctx) override { out = 1000.0 * std::sin(ctx->point.y / 50000.0) + 0.01 * ctx->dP; }
};

// Hills and valleys 20 km high a few hundred km across: neighbours of
// different levels and strides all over the disc.
constexpr double kBump = 20000.0;
double Bumps(const Vec3d &p, double) {
  const Vec3d d = p.Normalized();
  return kR + kBump * std::sin(40.0 * d.x) * std::sin(40.0 * d.y) * std::sin(40.0 * d.z);
}

// The hills with ripples 12 km long on them, which the coarser of two
// neighbours cuts through.
double RippledBumps(const Vec3d &p, double spacing) {
  return Bumps(p, spacing) + 500.0 * std::sin(p.y / 2000.0) * std::sin(p.z / 2000.0);
}

// An atmosphere whose fog is a known affine map per channel; it turns
// OpenGL's fog on in GLSetup when told to, as an atmosphere that hazes the
// view itself does. Counts its Fog calls.
class AffineFog : public Atmosphere {
 public:
  explicit AffineFog(bool glFog) : glFog_(glFog) {}
  uint32_t UniqueID() override { return 0x7E2004; }
  std::string ClassName() override { return "Affine Fog"; }
  void Fog(FunContext *, ColorA &c) override {
    ++calls;
    c.r = 0.5 * c.r;
    c.g = 0.5 * c.g + 0.2;
    c.b = 0.25 * c.b + 0.6;
  }
  void GLSetup(FunContext *) override {
    if (!glFog_) return;
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.0f);  // on, but fogging nothing
  }
  int calls = 0;

 private:
  bool glFog_;
};

class PlanetPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VaskInitialize();
    scene = std::make_unique<Scene>();
    planet = new Planet;
    camera = new Camera;
    scene->AddToRoles(planet);
    scene->AddToRoles(camera);
    scope = std::make_unique<Core::SceneScope>(scene.get(), globalCore);
    globalCore->SetSimplePlanet(kR, 0.0, 0);
    planet->params[Planet::kSurfaceColor]->Set(Color(1, 0, 0), Ctx());
    camera->imageWidth = camera->imageHeight = kSide;
    camera->viewWidth = camera->viewHeight = 1.0;
    camera->nearClip = 1.0;
    camera->farClip = 1e4;
    dc.camera = camera;
    dc.context = Ctx();
    globalCore->EnableTextureUpdate(1);
  }
  void TearDown() override {
    scope.reset();
    scene.reset();
    globalCore->EnableTextureUpdate(1);
  }
  FunContext *Ctx() { return &scene->defaultContext; }
  PlanetPreview *Mesh() { return planet->Preview(); }

  void Place(const Vec3d &eye, const Vec3d &dir, const Vec3d &up) {
    ASSERT_TRUE(camera->SetPosition(eye, Ctx()));
    ASSERT_TRUE(camera->SetOrientation(dir, up, Ctx()));
  }
  // Updates until the geometry is complete; false when it never is.
  bool Complete(int calls = 4000) {
    for (int i = 0; i < calls; ++i)
      if (planet->UpdatePreview(camera, Ctx())) return true;
    return false;
  }
  // The view's projection and look-at, and a distant light from behind the eye.
  void ViewState() {
    glViewport(0, 0, kSide, kSide);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double n = Near(), f = Far();
    glFrustum(-0.5 * camera->viewWidth * n, 0.5 * camera->viewWidth * n, -0.5 * camera->viewHeight * n,
              0.5 * camera->viewHeight * n, n, f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Vec3d e = camera->GetPosition(), d = camera->GetDirection(), u = camera->GetUpVector();
    gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, u.x, u.y, u.z);
    Vec3d back = -d;
    const float pos[4] = {float(back.x), float(back.y), float(back.z), 0.0f};
    const float white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
  }
  double Near() const { return std::max(camera->nearClip, 1.0); }
  double Far() const { return std::max(camera->farClip, 10000.0); }

  static int NonBlack(const std::vector<uint8_t> &px) {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 3) n += px[i] || px[i + 1] || px[i + 2];
    return n;
  }
  // Where the ray through image point (x, y) meets the sphere of radius r.
  Vec3d Ground(double x, double y, double r) {
    Ray ray = camera->GetRay(x, y);
    double b = ray.origin.Dot(ray.dir), c = ray.origin.Dot(ray.origin) - r * r;
    double t = -b - std::sqrt(b * b - c);
    return ray.origin + ray.dir * t;
  }
  // Leaves drawn in the last draw.
  std::vector<const PreviewPatch *> Drawn() {
    std::vector<const PreviewPatch *> leaves, drawn;
    Mesh()->Leaves(leaves);
    uint64_t frame = 0;
    for (const PreviewPatch *p : leaves) frame = std::max(frame, p->drawFrame);
    for (const PreviewPatch *p : leaves)
      if (frame && p->drawFrame == frame) drawn.push_back(p);
    return drawn;
  }
  // Hills of every level and stride, seen from two radii away, hazed by fog
  // for the test's length, in vertex colours.
  struct HazedHills {
    HazedHills(PlanetPreviewTest *t, Atmosphere *fog) : test(t) {
      globalCore->SetPlanetHeightFunction(Bumps);
      globalCore->EnableTextureUpdate(0);
      test->scene->atmosphere = fog;
      test->camera->nearClip = 0.5 * kR;
      test->camera->farClip = 3 * kR;
    }
    ~HazedHills() {
      test->scene->atmosphere = nullptr;
      globalCore->SetPlanetHeightFunction(nullptr);
    }
    PlanetPreviewTest *test;
  };
  // Three radii out on x, looking at the centre, the clips around the planet.
  void ThreeRadiiAway() {
    Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
    camera->nearClip = 1e5;
    camera->farClip = 1e8;
  }
  void TiltedTwoMetresUp() { Place(Vec3d(kR + 2.0, 0, 0), Vec3d(-1, 0, 1), Vec3d(1, 0, 1)); }

  static constexpr int kSide = 256;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Core::SceneScope> scope;
  Planet *planet = nullptr;
  Camera *camera = nullptr;
  DrawingContext dc;
};

TEST_F(PlanetPreviewTest, FillsThePredictedDiscFromThreeRadiiAway) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  ASSERT_TRUE(Complete());
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    ViewState();
    if (mode == 0)
      planet->TextureDraw(&dc);
    else
      planet->ShadeDraw(&dc);
    std::vector<uint8_t> px = gl.ReadPixels();
    const double rho = std::tan(std::asin(1.0 / 3.0)) / 0.5 * (0.5 * kSide);
    const double disc = kPi * rho * rho;
    EXPECT_NEAR(NonBlack(px), disc, 0.01 * disc);
    const uint8_t *mid = &px[(kSide / 2 * kSide + kSide / 2) * 3];
    EXPECT_GT(mid[0], 200);
    EXPECT_EQ(mid[1], 0);
    EXPECT_EQ(mid[2], 0);
    const uint8_t *corner = &px[0];
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PlanetPreviewTest, EveryDrawKeepsTheMatricesAndDrawsTheSameAfterTheSkyState) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  ASSERT_TRUE(Complete());
  for (int i = 0; i < 20; ++i) planet->UpdatePreview(camera, Ctx());  // textures
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    auto draw = [&] {
      if (mode == 0) planet->TextureDraw(&dc);
      if (mode == 1) planet->ShadeDraw(&dc);
      if (mode == 2) planet->WireDraw(&dc);
    };
    ViewState();
    draw();
    const std::vector<uint8_t> clean = gl.ReadPixels();
    ViewState();
    // What the view leaves after its sky: texturing on, GL_REPLACE, a texture bound.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const uint8_t blue[3] = {0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, blue);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    double mv[16], pr[16], mv2[16], pr2[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    draw();
    glGetDoublev(GL_MODELVIEW_MATRIX, mv2);
    glGetDoublev(GL_PROJECTION_MATRIX, pr2);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(mv[i], mv2[i]);
      EXPECT_EQ(pr[i], pr2[i]);
    }
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_REPLACE);
    EXPECT_EQ(gl.ReadPixels(), clean);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &tex);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(PlanetPreviewTest, ReachesTheDeepestLevelTwoMetresUpWithinEachCallsBudget) {
  // Looking straight down, the ground under the camera is in the middle of the view.
  Place(Vec3d(kR + 2.0, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->imageWidth = 1024;
  camera->imageHeight = 768;
  camera->viewHeight = 0.75;
  double now = 0;
  std::vector<double> readings;
  // Every reading 1/256 s later: after the first split, one more reading
  // falls inside the 5 ms budget.
  Mesh()->clock = [&] {
    now += 1.0 / 256.0;
    readings.push_back(now);
    return now;
  };
  planet->PreparePreview(camera, Ctx());
  int calls = 0, answer = 0;
  while (!answer && calls < 5000) {
    readings.clear();
    answer = planet->UpdatePreview(camera, Ctx());
    ++calls;
    ASSERT_LE(Mesh()->PatchesBuiltInLastUpdate(), 3 * 4) << "call " << calls;
    ASSERT_LE(Mesh()->LeafCount(), PlanetPreview::kMaxLeaves);
    // The call stops at the first reading past its budget, and one that is
    // not complete yet works until then.
    ASSERT_FALSE(readings.empty()) << "call " << calls;
    const double start = readings.front();
    for (size_t i = 0; i + 1 < readings.size(); ++i)
      ASSERT_LT(readings[i] - start, PlanetPreview::kBudgetSeconds) << "call " << calls << ", reading " << i;
    if (!answer) ASSERT_GE(readings.back() - start, PlanetPreview::kBudgetSeconds) << "call " << calls;
  }
  EXPECT_EQ(answer, 1);
  EXPECT_GT(calls, 1);  // the detail came progressively
  EXPECT_EQ(Mesh()->LevelAt(camera->GetPosition()), PlanetPreview::kMaxDepth);
  EXPECT_EQ(Mesh()->DeepestLevel(), PlanetPreview::kMaxDepth);
  // Complete for this camera: the next call has nothing to do.
  EXPECT_EQ(planet->UpdatePreview(camera, Ctx()), 1);
  EXPECT_EQ(Mesh()->PatchesBuiltInLastUpdate(), 0);
}

// Every call past its budget after its first piece of work: one that ends
// the geometry has no time left for textures, and must not call itself done
// while leaves in view still wait for theirs.
TEST_F(PlanetPreviewTest, DoneOnlyOnceEveryLeafInViewHasItsTexture) {
  TiltedTwoMetresUp();
  TextureEngine *engine = globalCore->GetTextureEngine();
  ASSERT_NE(globalCore->TextureUpdateEnabled(), 0);
  double now = 0;
  Mesh()->clock = [&] { return now += 1.0; };
  planet->PreparePreview(camera, Ctx());
  ASSERT_TRUE(Complete(20000));
  const uint64_t built = engine->BuiltCount();
  EXPECT_GT(built, 0u);
  EXPECT_EQ(planet->UpdatePreview(camera, Ctx()), 1);
  EXPECT_EQ(engine->BuiltCount(), built) << "textures were still waiting";
  EXPECT_EQ(Mesh()->PatchesBuiltInLastUpdate(), 0);
}

// Beyond the horizon nothing is refined, even where the surface lies as low
// as the lowest built so far (a smooth sphere, or a smooth sea).
TEST_F(PlanetPreviewTest, TheFarSideOfASmoothPlanetOrSeaIsNotRefined) {
  struct Case {
    const char *name;
    bool sea;
  } cases[] = {{"sphere", false}, {"sea over lower ground", true}};
  camera->imageWidth = 1024;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const double surface = c.sea ? kR + 50.0 : kR;
    if (c.sea) globalCore->SetSimplePlanet(kR, 50.0, 1);
    // Straight down: the view's cone goes through the planet to its far side.
    Place(Vec3d(surface + 2.0, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
    planet->DeletePreview();
    ASSERT_TRUE(Complete());
    std::vector<const PreviewPatch *> leaves;
    Mesh()->Leaves(leaves);
    int far = 0;
    for (const PreviewPatch *p : leaves) {
      if (p->centreDir.x > -0.5) continue;
      ++far;
      EXPECT_LE(p->level, 1) << "face " << p->face << " at " << p->s0 << ", " << p->t0;
    }
    EXPECT_GE(far, 1);
    EXPECT_EQ(Mesh()->LevelAt(camera->GetPosition()), PlanetPreview::kMaxDepth);
  }
}

TEST_F(PlanetPreviewTest, WorkIsBoundedWhateverTheCameraDoes) {
  struct Case {
    const char *name;
    Vec3d eye, dir, up;
    double factor;
  } cases[] = {
      {"at the surface", Vec3d(kR, 0, 0), Vec3d(0, 0, 1), Vec3d(1, 0, 0), 1.0},
      {"2 m up looking straight down", Vec3d(kR + 2, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1), 1.0},
      {"1e12 m away", Vec3d(1e12, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1), 1.0},
      {"inside the planet", Vec3d(0.5 * kR, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 0, 1), 1.0},
      {"2 m up, factor 4 (from 100)", Vec3d(kR + 2, 0, 0), Vec3d(-1, 0, 1), Vec3d(1, 0, 1), 100.0},
      {"2 m up, factor not finite", Vec3d(kR + 2, 0, 0), Vec3d(-1, 0, 1), Vec3d(1, 0, 1),
       std::numeric_limits<double>::infinity()},
  };
  camera->imageWidth = 1024;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    planet->previewFactor = c.factor;
    Place(c.eye, c.dir, c.up);
    ASSERT_TRUE(Complete());
    EXPECT_LE(Mesh()->LeafCount(), PlanetPreview::kMaxLeaves);
    EXPECT_LE(Mesh()->DeepestLevel(), PlanetPreview::kMaxDepth);
    std::vector<const PreviewPatch *> leaves;
    Mesh()->Leaves(leaves);
    EXPECT_EQ(static_cast<int>(leaves.size()), Mesh()->LeafCount());
  }
  // From far away the first split merges back into the roots.
  Place(Vec3d(1e12, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Mesh()->LeafCount(), 6);
}

TEST_F(PlanetPreviewTest, PreviewFactorOutsideItsRangeCountsAsTheNearestBound) {
  struct {
    double in, used;
  } cases[] = {{1.0, 1.0},
               {0.1, 0.1},
               {4.0, 4.0},
               {0.01, 0.1},
               {-3.0, 0.1},
               {9.0, 4.0},
               {std::numeric_limits<double>::quiet_NaN(), 1.0},
               {-std::numeric_limits<double>::infinity(), 1.0}};
  for (auto &c : cases) EXPECT_EQ(PlanetPreview::Factor(c.in), c.used) << c.in;
  EXPECT_EQ(Planet().previewFactor, 1.0);
}

TEST_F(PlanetPreviewTest, WireFrameShowsTheWireOrHighlightColour) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  ASSERT_TRUE(Complete());
  for (int highlight = 0; highlight < 2; ++highlight) {
    SCOPED_TRACE(highlight);
    ViewState();
    dc.highlight = highlight;
    planet->WireDraw(&dc);
    std::vector<uint8_t> px = gl.ReadPixels();
    const Color want = highlight ? planet->highlightColor : planet->wireColor;
    int wire = 0, other = 0;
    for (size_t i = 0; i < px.size(); i += 3) {
      if (!px[i] && !px[i + 1] && !px[i + 2]) continue;
      bool match = std::abs(px[i] - want.r * 255) <= 1.5 && std::abs(px[i + 1] - want.g * 255) <= 1.5 &&
                   std::abs(px[i + 2] - want.b * 255) <= 1.5;
      (match ? wire : other)++;
    }
    EXPECT_GT(wire, 1000);
    EXPECT_EQ(other, 0);
  }
}

TEST_F(PlanetPreviewTest, GroundTwoMetresBelowATiltedCameraIsDrawnWhereTheCameraPutsIt) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  // The second time the mesh was drawn from three radii away first, so the
  // vertex buffers' origin has to follow the eye down.
  for (int afterFar = 0; afterFar < 2; ++afterFar) {
    SCOPED_TRACE(afterFar);
    planet->DeletePreview();
    if (afterFar) {
      Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
      ASSERT_TRUE(Complete());
      ViewState();
      planet->TextureDraw(&dc);
    }
    TiltedTwoMetresUp();
    ASSERT_TRUE(Complete());
    ViewState();
    planet->TextureDraw(&dc);
    // A ground point and the pixel its view position falls in.
    const Vec3d g = Ground(0.37, 0.41, kR);
    const Vec2d at = camera->ViewPosition(g);
    const int px = static_cast<int>(at.x * kSide), py = static_cast<int>(at.y * kSide);
    float depth = 0;
    glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // What the mesh shows at that pixel's centre, from the depth buffer.
    const double n = Near(), f = Far();
    const double w = 2 * f * n / ((f + n) - (2.0 * depth - 1.0) * (f - n));
    Ray ray = camera->GetRay((px + 0.5) / kSide, (py + 0.5) / kSide);
    const Vec3d shown = ray.origin + ray.dir * (w / ray.dir.Dot(camera->GetDirection()));
    const Vec3d centreGround = Ground((px + 0.5) / kSide, (py + 0.5) / kSide, kR);
    // One pixel on the ground at 45 degrees is the footprint / sin 45.
    const double footprint = camera->SampleSpacing(g);
    EXPECT_LT((shown - centreGround).Length(), std::sqrt(2.0) * footprint);
    EXPECT_LT((centreGround - g).Length(), 2.0 * footprint);
  }
}

TEST_F(PlanetPreviewTest, HitTestMeetsTheSurfaceUnderTheViewCentreAndMissesOutside) {
  TiltedTwoMetresUp();
  for (int graph = 0; graph < 2; ++graph) {
    SCOPED_TRACE(graph);
    double h = 0;
    if (graph) {
      // A terrain graph: the single-ray march.
      h = 5.0;
      Place(Vec3d(kR + h + 2.0, 0, 0), Vec3d(-1, 0, 1), Vec3d(1, 0, 1));
      ASSERT_TRUE(ConnectGenerator(planet->params[Planet::kTerrainHeight], new RecordingHeight(h)));
    }
    HitInfo hit;
    ASSERT_EQ(planet->HitTest(camera, Vec2d(0.5, 0.5), hit), 1);
    const Vec3d want = Ground(0.5, 0.5, kR + h);
    EXPECT_LT((hit.position - want).Length(), camera->SampleSpacing(want));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (Vec2d outside : {Vec2d(1.5, 0.5), Vec2d(0.5, -0.01), Vec2d(nan, 0.5), Vec2d(0.5, nan)}) {
      hit.position = Vec3d(7, 7, 7);
      EXPECT_EQ(planet->HitTest(camera, outside, hit), 0);
      EXPECT_EQ(hit.position, Vec3d(7, 7, 7));
    }
  }
  // The core's object for hit tests is the planet.
  EXPECT_EQ(globalCore->GetMainPreviewObject(), planet);
}

TEST_F(PlanetPreviewTest, WithTextureUpdatesOffNoTextureIsBuiltAndLeavesDrawInVertexColours) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  TextureEngine *engine = globalCore->GetTextureEngine();
  globalCore->EnableTextureUpdate(0);
  EXPECT_EQ(globalCore->TextureUpdateEnabled(), 0);
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  // Vertex colours differ from what a texture adds between them.
  ASSERT_TRUE(ConnectGenerator(planet->params[Planet::kSurfaceColor], new Stripes));
  const uint64_t built = engine->BuiltCount();
  const int resident = engine->Resident();
  ASSERT_TRUE(Complete());
  for (int i = 0; i < 5; ++i) planet->UpdatePreview(camera, Ctx());
  EXPECT_EQ(engine->BuiltCount(), built);
  ViewState();
  planet->TextureDraw(&dc);
  std::vector<uint8_t> textured = gl.ReadPixels();
  EXPECT_EQ(engine->Resident(), resident);
  ViewState();
  planet->ShadeDraw(&dc);
  EXPECT_EQ(gl.ReadPixels(), textured);
  EXPECT_GT(NonBlack(textured), 1000);

  // Back on: the leaves get textures and draw with them.
  globalCore->EnableTextureUpdate(1);
  planet->UpdatePreview(camera, Ctx());
  EXPECT_GT(engine->BuiltCount(), built);
  ViewState();
  planet->TextureDraw(&dc);
  EXPECT_GT(engine->Resident(), resident);
  EXPECT_NE(gl.ReadPixels(), textured);
}

TEST_F(PlanetPreviewTest, TerrainIsHazedWithTheAtmospheresOwnFogUnlessItFogsTheViewItself) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  globalCore->EnableTextureUpdate(0);
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  ASSERT_TRUE(Complete());
  auto centre = [&](const std::vector<uint8_t> &px) {
    const uint8_t *c = &px[(static_cast<size_t>(kSide / 2) * kSide + kSide / 2) * 3];
    return std::vector<int>{c[0], c[1], c[2]};
  };
  auto near = [](const std::vector<int> &a, const std::vector<int> &b) {
    for (int m = 0; m < 3; ++m)
      if (std::abs(a[m] - b[m]) > 3) return false;
    return true;
  };
  // Red ground facing the light behind the eye: lit to 1 (0.2 ambient + 1).
  ViewState();
  planet->ShadeDraw(&dc);
  const std::vector<int> bare = centre(gl.ReadPixels());
  EXPECT_TRUE(near(bare, {255, 0, 0})) << bare[0] << " " << bare[1] << " " << bare[2];

  struct Case {
    bool glFog;
    std::vector<int> expected;
  };
  const Case cases[] = {{false, {128, 51, 153}}, {true, {255, 0, 0}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.glFog);
    // The scene's atmosphere for this case only (not owned by the scene).
    auto owned = std::make_unique<AffineFog>(c.glFog);
    AffineFog *fog = owned.get();
    scene->atmosphere = fog;
    ViewState();
    glDisable(GL_FOG);
    fog->GLSetup(Ctx());
    planet->ShadeDraw(&dc);
    const std::vector<int> hazed = centre(gl.ReadPixels());
    EXPECT_TRUE(near(hazed, c.expected)) << hazed[0] << " " << hazed[1] << " " << hazed[2];
    EXPECT_EQ(fog->calls > 0, !c.glFog);
    if (!c.glFog) {
      // Worked out once: the same eye, or one moved too little to change a
      // haze of strength 0.75 (blue keeps a quarter) by the tolerance, asks the fog nothing more;
      // one moved farther asks again.
      const int first = fog->calls;
      ViewState();
      planet->ShadeDraw(&dc);
      EXPECT_EQ(fog->calls, first);
      const double move = VertexShading::kChange / 0.75 * 2 * kR;
      Place(Vec3d(3 * kR - 0.5 * move, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
      ViewState();
      planet->ShadeDraw(&dc);
      EXPECT_EQ(fog->calls, first);
      Place(Vec3d(3 * kR - 4 * move, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
      ViewState();
      planet->ShadeDraw(&dc);
      EXPECT_GT(fog->calls, first);
      Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
    }
    glDisable(GL_FOG);
    scene->atmosphere = nullptr;
  }
}

TEST_F(PlanetPreviewTest, AMoveAsksTheFogAgainOnlyForLeavesWhoseOwnHazeHasAged) {
  // Hills of every level and stride, hazed: after a small move the fog is
  // asked again at the samples of the leaves whose own haze may have changed
  // by the tolerance, and of no other (a leaf taking its edge from a
  // neighbour keeps its colours while that neighbour's haze alone changes).
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  AffineFog fog(false);
  HazedHills restore(this, &fog);
  const Vec3d eye(2 * kR, 0.3 * kR, 0.2 * kR), dir = Vec3d(-1, -0.15, -0.1).Normalized(), up(0, 0, 1);
  Place(eye, dir, up);
  ASSERT_TRUE(Complete());
  Mesh()->clock = [] { return 0.0; };  // time for every aged leaf
  ViewState();
  planet->ShadeDraw(&dc);
  const std::vector<const PreviewPatch *> drawn = Drawn();
  std::map<const PreviewPatch *, int> strides;
  for (const PreviewPatch *p : drawn) strides[p] = p->drawStride;
  // Sideways, by what ages the haze (strength 0.75) of the nearer half of the leaves.
  std::vector<double> distances;
  for (const PreviewPatch *p : drawn) distances.push_back(std::max(0.0, (p->centre - eye).Length() - p->boundRadius));
  std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
  const Vec3d moved = eye + up * (VertexShading::kChange / 0.75 * distances[distances.size() / 2]);
  int aged = 0, fresh = 0, freshBesideAged = 0;
  for (const PreviewPatch *p : drawn) {
    auto agedAt = [&](const PreviewPatch &q) {
      const double distance = std::max(0.0, (q.centre - moved).Length() - q.boundRadius);
      return (q.shadedEye - moved).Length() * q.shadedHaze > VertexShading::kChange * std::max(distance, 1.0);
    };
    if (agedAt(*p)) {
      ++aged;
      continue;
    }
    ++fresh;
    for (const PreviewPatch *n : p->edgeSources)
      if (n && agedAt(*n)) {
        ++freshBesideAged;
        break;
      }
  }
  ASSERT_GT(aged, 0);
  ASSERT_GT(freshBesideAged, 0) << aged << " aged, " << fresh << " fresh";
  const int before = fog.calls;
  Place(moved, dir, up);
  ViewState();
  planet->ShadeDraw(&dc);
  for (const PreviewPatch *p : Drawn()) ASSERT_EQ(strides.count(p) ? strides[p] : -1, p->drawStride);
  // Two calls (black and white) per fog sample of each aged leaf.
  const int samples = PreviewPatch::kCells / VertexShading::kFogStep + 1;
  EXPECT_EQ(fog.calls - before, 2 * samples * samples * aged) << aged << " aged, " << fresh << " fresh";
}

TEST_F(PlanetPreviewTest, AgedHazeIsWorkedOutTheStalestFirstAsTheFramesHaveTime) {
  // A frame without time to spare works out the leaves whose haze has aged
  // past the lag and the stalest of the others; the following frames catch
  // up one each, the stalest first.
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  AffineFog fog(false);
  HazedHills restore(this, &fog);
  const Vec3d eye(2 * kR, 0.3 * kR, 0.2 * kR), dir = Vec3d(-1, -0.15, -0.1).Normalized(), up(0, 0, 1);
  Place(eye, dir, up);
  ASSERT_TRUE(Complete());
  double now = 0;
  Mesh()->clock = [&] { return now += 1.0; };  // each reading a second later
  ViewState();
  planet->ShadeDraw(&dc);
  const std::vector<const PreviewPatch *> drawn = Drawn();
  ASSERT_FALSE(drawn.empty());
  double nearest = HUGE_VAL;
  for (const PreviewPatch *p : drawn)
    nearest = std::min(nearest, std::max(0.0, (p->centre - eye).Length() - p->boundRadius));
  // Far enough to age the nearest leaf's haze (strength 0.75) three times over.
  const Vec3d moved = eye + up * (3.0 * VertexShading::kChange / 0.75 * nearest);
  std::vector<std::pair<double, const PreviewPatch *>> lagging;  // aged within the lag, by age
  int pastLag = 0;
  for (const PreviewPatch *p : drawn) {
    const double distance = std::max(1.0, std::max(0.0, (p->centre - moved).Length() - p->boundRadius));
    const double age = (p->shadedEye - moved).Length() * p->shadedHaze / (VertexShading::kChange * distance);
    if (age > VertexShading::kLag)
      ++pastLag;
    else if (age > 1.0)
      lagging.push_back({age, p});
  }
  ASSERT_GT(pastLag, 0);
  ASSERT_GT(lagging.size(), 2u);
  std::sort(lagging.rbegin(), lagging.rend());
  const int samples = PreviewPatch::kCells / VertexShading::kFogStep + 1, perLeaf = 2 * samples * samples;
  Place(moved, dir, up);
  int calls = fog.calls;
  for (size_t frame = 0; frame <= lagging.size() + 1; ++frame) {
    ViewState();
    planet->ShadeDraw(&dc);
    const int expected = frame == 0 ? pastLag + 1 : frame < lagging.size() ? 1 : 0;
    EXPECT_EQ(fog.calls - calls, perLeaf * expected) << "frame " << frame;
    calls = fog.calls;
    // The stalest still lagging has been caught up with, the next not yet.
    if (frame < lagging.size()) {
      EXPECT_TRUE(lagging[frame].second->shadedEye == moved) << "frame " << frame;
      if (frame + 1 < lagging.size()) {
        EXPECT_FALSE(lagging[frame + 1].second->shadedEye == moved) << "frame " << frame;
      }
    }
  }
}

// A leaf gets its vertex buffer when it is first drawn, so a leaf without
// one was left out of the frame.
TEST_F(PlanetPreviewTest, LeavesBehindTheCameraOrBeyondTheHorizonAreNotDrawn) {
  struct Case {
    const char *name;
    Vec3d dir;
    bool planetInView;
  };
  const Case cases[] = {
      {"looking at the planet", Vec3d(-1, 0, 0), true},
      {"looking away from it", Vec3d(1, 0, 0), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GLTestContext gl;
    ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
    Place(Vec3d(3 * kR, 0, 0), c.dir, Vec3d(0, 0, 1));
    camera->nearClip = 1e5;
    camera->farClip = 1e8;
    planet->DeletePreview();
    planet->PreparePreview(camera, Ctx());
    ViewState();
    planet->TextureDraw(&dc);
    std::vector<const PreviewPatch *> leaves;
    Mesh()->Leaves(leaves);
    const Vec3d toEye(1, 0, 0);
    int facing = 0, away = 0;
    for (const PreviewPatch *p : leaves) {
      const double cosine = p->centreDir.Dot(toEye);
      if (cosine > 0.8) {
        // Under the eye: in view only when the camera looks at the planet.
        ++facing;
        EXPECT_EQ(p->buffer != 0, c.planetInView) << "face " << p->face << " at " << p->s0 << ", " << p->t0;
      } else if (cosine < -0.5) {
        // On the far side, beyond the horizon whatever the camera looks at.
        ++away;
        EXPECT_EQ(p->buffer, 0u) << "face " << p->face << " at " << p->s0 << ", " << p->t0;
      } else if (!c.planetInView) {
        EXPECT_EQ(p->buffer, 0u) << "face " << p->face << " at " << p->s0 << ", " << p->t0;
      }
    }
    EXPECT_EQ(facing, 4);
    EXPECT_EQ(away, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    planet->DeletePreview();
  }
}

TEST_F(PlanetPreviewTest, PreparingAndUpdatingMakeNoOpenGLName) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(16, 16)) << gl.error;
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  // Never prepared: the update prepares first.
  EXPECT_FALSE(Mesh()->Prepared());
  planet->UpdatePreview(camera, Ctx());
  EXPECT_TRUE(Mesh()->Prepared());
  EXPECT_GE(Mesh()->LeafCount(), 6);
  ASSERT_TRUE(Complete());
  // A fresh context's first names: nothing was made before.
  GLuint b = 0, t = 0;
  glGenBuffers(1, &b);
  glGenTextures(1, &t);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(t, 1u);
}

TEST_F(PlanetPreviewTest, NamesOfADeletedPreviewAreFreedByTheNextDraw) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  ASSERT_TRUE(Complete());
  for (int i = 0; i < 20; ++i) planet->UpdatePreview(camera, Ctx());  // textures
  ViewState();
  planet->TextureDraw(&dc);
  std::vector<const PreviewPatch *> leaves;
  Mesh()->Leaves(leaves);
  std::vector<GLuint> buffers, textures;
  for (const PreviewPatch *p : leaves) {
    if (p->buffer) buffers.push_back(p->buffer);
    if (p->texture.name) textures.push_back(p->texture.name);
  }
  ASSERT_FALSE(buffers.empty());
  ASSERT_FALSE(textures.empty());

  gl.Release();  // the view is hidden
  planet->DeletePreview();
  ASSERT_TRUE(gl.MakeCurrent());
  EXPECT_TRUE(glIsBuffer(buffers[0]));  // nothing freed without a context
  planet->PreparePreview(camera, Ctx());
  ViewState();
  planet->TextureDraw(&dc);
  int stillBuffers = 0, stillTextures = 0;
  // The new mesh may reuse freed names; every old name that is in use again
  // must belong to a new leaf.
  std::vector<const PreviewPatch *> now;
  Mesh()->Leaves(now);
  std::vector<GLuint> nowNames;
  for (const PreviewPatch *p : now) nowNames.push_back(p->buffer);
  for (GLuint b : buffers)
    if (glIsBuffer(b) && std::find(nowNames.begin(), nowNames.end(), b) == nowNames.end()) ++stillBuffers;
  for (GLuint t : textures)
    if (glIsTexture(t)) ++stillTextures;
  EXPECT_EQ(stillBuffers, 0);
  EXPECT_EQ(stillTextures, 0);  // the new mesh has no textures yet

  // The planet itself deleted with no context current: the next draw of
  // anything frees its names.
  ViewState();
  planet->TextureDraw(&dc);
  std::vector<GLuint> last;
  now.clear();
  Mesh()->Leaves(now);
  for (const PreviewPatch *p : now)
    if (p->buffer) last.push_back(p->buffer);
  ASSERT_FALSE(last.empty());
  gl.Release();
  scope.reset();
  scene.reset();
  ASSERT_TRUE(gl.MakeCurrent());
  Moon moon;
  DrawingContext plain;
  moon.TextureDraw(&plain);
  for (GLuint b : last) EXPECT_FALSE(glIsBuffer(b));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The background shows through nowhere the surface must be: every pixel whose
// ray meets a sphere below the lowest valley (less what a coarse grid's
// chords cut off) shows the mesh.
TEST_F(PlanetPreviewTest, SkirtsAndEdgeSourcesFollowAMovingEyeAsIfWorkedOutAfresh) {
  // While the eye moves and the mesh refines, a frame works out skirts and
  // edge sources again only on and beside the leaves that changed: every
  // frame's must be those a frame working out all of them finds.
  globalCore->SetPlanetHeightFunction(Bumps);
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  globalCore->EnableTextureUpdate(0);
  const Vec3d dir = Vec3d(-1, -0.15, -0.1).Normalized(), up(0, 0, 1);
  camera->nearClip = 0.05 * kR;
  camera->farClip = 3 * kR;
  Place(Vec3d(1.3 * kR, 0.2 * kR, 0.1 * kR), dir, up);
  ASSERT_TRUE(Complete());
  int changedFrames = 0;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    Place(Vec3d((1.3 - 0.01 * frame) * kR, (0.2 - 0.01 * frame) * kR, 0.1 * kR), dir, up);
    for (int i = 0; i < 3; ++i) planet->UpdatePreview(camera, Ctx());
    ViewState();
    planet->ShadeDraw(&dc);
    std::map<const PreviewPatch *, std::pair<int, std::vector<const PreviewPatch *>>> kept;
    for (const PreviewPatch *p : Drawn()) kept[p] = {p->skirtMask, p->edgeSources};
    // Without its edge sources a leaf works out both again; the layout is the same.
    for (auto &k : kept) const_cast<PreviewPatch *>(k.first)->edgeSources.clear();
    ViewState();
    planet->ShadeDraw(&dc);
    const std::vector<const PreviewPatch *> drawn = Drawn();
    ASSERT_EQ(drawn.size(), kept.size());
    int skirts = 0, sources = 0;
    for (const PreviewPatch *p : drawn) {
      ASSERT_TRUE(kept.count(p));
      EXPECT_EQ(kept[p].first, p->skirtMask);
      EXPECT_TRUE(kept[p].second == p->edgeSources);
      skirts += p->skirtMask != 0;
      for (const PreviewPatch *n : p->edgeSources) sources += n != nullptr;
    }
    changedFrames += skirts > 0 && sources > 0;
  }
  EXPECT_GT(changedFrames, 6);
  globalCore->SetPlanetHeightFunction(nullptr);
}

TEST_F(PlanetPreviewTest, NoCrackBetweenNeighboursOfDifferentDetailOrStride) {
  globalCore->SetPlanetHeightFunction(RippledBumps);
  struct Case {
    const char *name;
    Vec3d eye, dir, up;
    double nearClip, farClip;
  } cases[] = {
      {"half a radius up", Vec3d(1.5 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1), 1e5, 1e8},
      {"30 km above the hills, 45 degrees down", Vec3d(kR + kBump + 30000.0, 0, 0), Vec3d(-1, 0, 1), Vec3d(1, 0, 1),
       100.0, 1e7},
      {"30 km above the hills, towards the horizon", Vec3d(kR + kBump + 30000.0, 0, 0), Vec3d(-0.3, 0, 1),
       Vec3d(1, 0, 0.3), 100.0, 1e7},
  };
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  const double inner = kR - kBump - 500.0 - 0.01 * kR;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.eye, c.dir, c.up);
    camera->nearClip = c.nearClip;
    camera->farClip = c.farClip;
    planet->DeletePreview();
    ASSERT_TRUE(Complete());
    for (int i = 0; i < 50; ++i) planet->UpdatePreview(camera, Ctx());  // textures
    for (int mode = 0; mode < 2; ++mode) {
      SCOPED_TRACE(mode);
      ViewState();
      glClearColor(0, 0, 1, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glClearColor(0, 0, 0, 0);
      if (mode == 0)
        planet->TextureDraw(&dc);
      else
        planet->ShadeDraw(&dc);
      const std::vector<uint8_t> px = gl.ReadPixels();
      int inside = 0, cracks = 0;
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          Ray ray = camera->GetRay((x + 0.5) / kSide, (y + 0.5) / kSide);
          const double b = ray.origin.Dot(ray.dir), q = ray.origin.Dot(ray.origin) - inner * inner;
          if (b * b - q < 0.0 || b > 0.0) continue;
          ++inside;
          const uint8_t *p = &px[(y * kSide + x) * 3];
          if (p[0] == 0 && p[1] == 0 && p[2] == 255) ++cracks;
        }
      EXPECT_GT(inside, kSide * kSide / 4);
      EXPECT_EQ(cracks, 0);
      // The frame had neighbours of different levels and strides to show.
      std::vector<int> levels, strides;
      for (const PreviewPatch *p : Drawn()) {
        levels.push_back(p->level);
        strides.push_back(p->drawStride);
      }
      EXPECT_GT(*std::max_element(levels.begin(), levels.end()), *std::min_element(levels.begin(), levels.end()));
      EXPECT_GT(*std::max_element(strides.begin(), strides.end()), *std::min_element(strides.begin(), strides.end()));
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  globalCore->SetPlanetHeightFunction(nullptr);
}

// Neighbours of one level draw their common edge without skirts, so its
// vertices must be the same to the last bit on both sides.
// The colour a drawn leaf gives a point of its boundary: its vertex colours
// (read back from its buffer) between the two vertices of its stride.
struct DrawnColours {
  explicit DrawnColours(const PreviewPatch &p) : patch(p), attributes(PreviewPatch::kVertices) {
    glBindBuffer(GL_ARRAY_BUFFER, p.buffer);
    const size_t bytes = sizeof(PatchBuffers::Attribute) * PreviewPatch::kVertices;
    glGetBufferSubData(GL_ARRAY_BUFFER, PatchBuffers::AttributesAt() + bytes * (p.slot % PatchBuffers::kSlots), bytes,
                       attributes.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  // False when the direction is not on the patch's boundary.
  bool At(const Vec3d &direction, float out[3]) const {
    double s = 0, t = 0;
    if (!PreviewPatch::OnFace(patch.face, direction, s, t)) return false;
    const double u = (s - patch.s0) / patch.size, v = (t - patch.t0) / patch.size;
    const double eps = 1e-9;
    if (u < -eps || u > 1 + eps || v < -eps || v > 1 + eps) return false;
    const double away[4] = {std::fabs(v), std::fabs(1 - u), std::fabs(1 - v), std::fabs(u)};
    const int e = static_cast<int>(std::min_element(away, away + 4) - away);
    if (away[e] > eps) return false;
    const int c = PreviewPatch::kCells, st = PreviewPatch::Stride(patch.drawStride);
    const double along = std::min(1.0, std::max(0.0, e == 0 || e == 2 ? u : v)) * c;
    const int a = std::min(static_cast<int>(along / st) * st, c - st), b = a + st;
    const double w = (along - a) / st;
    auto index = [&](int x) {
      const int i = e == 0 || e == 2 ? x : (e == 1 ? c : 0), j = e == 1 || e == 3 ? x : (e == 2 ? c : 0);
      return j * PreviewPatch::kGrid + i;
    };
    const PatchBuffers::Attribute &A = attributes[index(a)], &B = attributes[index(b)];
    // Drawn textured: the texture between the edge's texels times that.
    float texel[3] = {1, 1, 1};
    if (textured && patch.texture.Built()) {
      const int T = TextureEngine::kSize;
      const double x = along / c * (T - 1);
      const int x0 = std::min(static_cast<int>(x), T - 2);
      const double wx = x - x0;
      auto at = [&](int k) {
        const int tx = e == 0 || e == 2 ? k : (e == 1 ? T - 1 : 0), ty = e == 1 || e == 3 ? k : (e == 2 ? T - 1 : 0);
        return &patch.texture.texels[3 * (ty * T + tx)];
      };
      for (int m = 0; m < 3; ++m) texel[m] = static_cast<float>((at(x0)[m] * (1 - wx) + at(x0 + 1)[m] * wx) / 255.0);
    }
    for (int m = 0; m < 3; ++m)
      out[m] = static_cast<float>(texel[m] * (A.colour[m] * (1 - w) + B.colour[m] * w) + A.added[m] * (1 - w) +
                                  B.added[m] * w);
    return true;
  }
  bool textured = false;
  const PreviewPatch &patch;
  std::vector<PatchBuffers::Attribute> attributes;
};

TEST_F(PlanetPreviewTest, LeavesMeetingOnAnEdgeGiveItsPointsTheSameColour) {
  // Hills of every level and stride lit from behind the eye, in vertex
  // colours of one colour and in textures of a colour that changes slowly
  // over the planet: only the shading of the normals could differ across an
  // edge by more than the texels' interpolation.
  globalCore->SetPlanetHeightFunction(Bumps);
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  for (bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    if (textured) ASSERT_TRUE(ConnectGenerator(planet->params[Planet::kSurfaceColor], new SlowShade));
    globalCore->EnableTextureUpdate(textured ? 1 : 0);
    planet->DeletePreview();
    Place(Vec3d(2 * kR, 0.3 * kR, 0.2 * kR), Vec3d(-1, -0.15, -0.1).Normalized(), Vec3d(0, 0, 1));
    camera->nearClip = 0.5 * kR;
    camera->farClip = 3 * kR;
    ASSERT_TRUE(Complete());
    for (int i = 0; textured && i < 2000; ++i) planet->UpdatePreview(camera, Ctx());
    ViewState();
    if (textured)
      planet->TextureDraw(&dc);
    else
      planet->ShadeDraw(&dc);
    const std::vector<const PreviewPatch *> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    std::map<const PreviewPatch *, std::unique_ptr<DrawnColours>> colours;
    for (const PreviewPatch *p : drawn) {
      colours[p] = std::make_unique<DrawnColours>(*p);
      colours[p]->textured = textured;
      if (textured) EXPECT_TRUE(p->texture.Resident());
    }
    int pairs = 0, levels = 0, strides = 0;
    float worst = 0;
    for (const PreviewPatch *p : drawn) {
      for (int e = 0; e < 4; ++e)
        for (int q = 0; q < 8; ++q) {
          // A point of the edge and one just beyond it.
          const double f = (q + 0.37) / 8.0, h = 1e-6 * p->size;
          const double on[4][2] = {{f, 0}, {1, f}, {1 - f, 1}, {0, 1 - f}};
          const double out[4][2] = {{0, -h}, {h, 0}, {0, h}, {-h, 0}};
          const double s = p->s0 + on[e][0] * p->size, t = p->t0 + on[e][1] * p->size;
          const Vec3d point = PreviewPatch::Direction(p->face, s, t);
          const PreviewPatch *n = Mesh()->LeafAt(PreviewPatch::Direction(p->face, s + out[e][0], t + out[e][1]),
                                                 PlanetPreview::kMaxDepth + 1);
          auto it = n ? colours.find(n) : colours.end();
          if (it == colours.end()) continue;
          float a[3], b[3];
          if (!colours[p]->At(point, a) || !it->second->At(point, b)) continue;
          ++pairs;
          levels += n->level != p->level;
          strides += n->level == p->level && n->drawStride != p->drawStride;
          for (int m = 0; m < 3; ++m) {
            worst = std::max(worst, std::fabs(a[m] - b[m]));
          }
        }
    }
    EXPECT_GT(levels, 20);
    EXPECT_GT(strides, 20);
    EXPECT_GT(pairs, 500);
    EXPECT_LE(worst, 0.02f);
  }
  globalCore->SetPlanetHeightFunction(nullptr);
}

TEST_F(PlanetPreviewTest, NeighboursOfOneLevelShareTheirEdgeToTheLastBit) {
  ASSERT_TRUE(ConnectGenerator(planet->params[Planet::kTerrainHeight], new SpacingHeight));
  Place(Vec3d(1.5 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  ASSERT_TRUE(Complete());
  std::vector<const PreviewPatch *> leaves;
  Mesh()->Leaves(leaves);
  const int c = PreviewPatch::kCells, n = PreviewPatch::kSkirtVertices;
  int pairs = 0;
  for (const PreviewPatch *p : leaves) {
    // The neighbour across the edge s = 1, on the same face.
    const PreviewPatch *q =
        Mesh()->LeafAt(PreviewPatch::Direction(p->face, p->s0 + 1.25 * p->size, p->t0 + 0.5 * p->size), p->level);
    if (!q || q->face != p->face || q->level != p->level || !q->IsLeaf()) continue;
    ++pairs;
    // Its edge s = 0 runs the other way.
    for (int j = 0; j <= c; ++j) {
      const Vec3d &a = p->boundary[c + j], &b = q->boundary[(n - j) % n];
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "face " << p->face << " at " << p->s0 << ", " << p->t0;
    }
  }
  EXPECT_GT(pairs, 10);
}

// Farther away, fewer and coarser leaves: fewer triangles. A leaf is drawn
// with the coarsest stride whose grid strays from the whole one within the
// bound and, where its cells look large, keeps its shading close.
TEST_F(PlanetPreviewTest, TrianglesFallWithDistanceAndStridesStayWithinTheirPixelBounds) {
  globalCore->SetPlanetHeightFunction(Bumps);
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  int last = std::numeric_limits<int>::max();
  for (double radii : {2.0, 4.0, 16.0, 64.0}) {
    SCOPED_TRACE(radii);
    const double d = radii * kR;
    Place(Vec3d(d, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
    camera->nearClip = 0.5 * (d - kR - kBump);
    camera->farClip = d + kR;
    ASSERT_TRUE(Complete());
    ViewState();
    planet->ShadeDraw(&dc);
    const int triangles = Mesh()->TrianglesInLastDraw();
    EXPECT_LT(triangles, last);
    last = triangles;
    const std::vector<const PreviewPatch *> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    const Vec3d eye = camera->GetPosition();
    int whole = 0;
    for (const PreviewPatch *p : drawn) {
      const int k = p->drawStride;
      const double perMetre = kSide / ((p->centre - eye).Length() - p->boundRadius);
      whole += k == 0;
      // The coarsest stride within the bounds: the next coarser one breaks one.
      if (k + 1 < PreviewPatch::kStrides) {
        const bool strays = p->positionError[k + 1] * perMetre > PlanetPreview::kStrayPixels * (1 - 1e-6);
        const bool large = p->edgeLength * PreviewPatch::Stride(k + 1) / PreviewPatch::kCells * perMetre >
                           PlanetPreview::kShadingPixels;
        const bool shading = p->normalError[k + 1] > PlanetPreview::kNormalError * (1 - 1e-6) ||
                             p->colourError[k + 1] > PlanetPreview::kColourError * (1 - 1e-6);
        EXPECT_TRUE(strays || (large && shading)) << "stride " << k << " level " << p->level;
      }
      if (k == 0) continue;
      EXPECT_LE(p->positionError[k] * perMetre, PlanetPreview::kStrayPixels);
      if (p->edgeLength * PreviewPatch::Stride(k) / PreviewPatch::kCells * perMetre > PlanetPreview::kShadingPixels) {
        EXPECT_LE(p->normalError[k], PlanetPreview::kNormalError);
        EXPECT_LE(p->colourError[k], PlanetPreview::kColourError);  // drawn with vertex colours
      }
    }
    // A planet a few pixels across needs no leaf's every vertex.
    if (radii == 64.0) {
      EXPECT_EQ(whole, 0);
    }
  }
  globalCore->SetPlanetHeightFunction(nullptr);
}

TEST_F(PlanetPreviewTest, ASurfaceSeenEdgeOnIsRefinedLessThanOneFacingTheEyeAtTheSameDistance) {
  // The same ground point 10 km away, seen from straight above, from 30
  // degrees up (facing 0.5: the patch's edge counts 0.71 times), from 14.5
  // degrees up (facing 0.25: half) and from 2 degrees up (facing 0.035,
  // counted as the floor 1/16: a quarter).
  const Vec3d ground(kR, 0, 0);
  const double distance = 10000.0;
  int levels[4];
  const double elevations[4] = {90.0, 30.0, 14.5, 2.0};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(elevations[k]);
    const double a = elevations[k] * kPi / 180.0;
    const Vec3d eye = ground + Vec3d(std::sin(a), std::cos(a), 0) * distance;
    const Vec3d dir = (ground - eye).Normalized();
    Place(eye, dir, k == 0 ? Vec3d(0, 1, 0) : Vec3d(std::cos(a), -std::sin(a), 0));
    planet->DeletePreview();
    ASSERT_TRUE(Complete());
    levels[k] = Mesh()->LevelAt(ground);
  }
  // A level is a factor of 2 in size: the less squarely the ground faces
  // the eye, the coarser, 0.71 costing at most one level and the floor's
  // quarter one or two (the patches nearer the eye face it more).
  EXPECT_LE(levels[1], levels[0]);
  EXPECT_GE(levels[1], levels[0] - 1);
  EXPECT_LE(levels[2], levels[1]);
  EXPECT_LE(levels[3], levels[2]);
  EXPECT_LT(levels[3], levels[0]);
  EXPECT_GE(levels[3], levels[0] - 2);
}

TEST_F(PlanetPreviewTest, HeightsAndColoursThatAreNotFiniteDrawAsNoDisplacementAndBlack) {
  globalCore->SetPlanetHeightFunction(
      [](const Vec3d &p, double) { return p.x > 0 ? std::numeric_limits<double>::quiet_NaN() : kR + 100.0; });
  ASSERT_TRUE(ConnectGenerator(planet->params[Planet::kSurfaceColor], new NanColour));
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  ASSERT_TRUE(Complete());
  std::vector<const PreviewPatch *> leaves;
  Mesh()->Leaves(leaves);
  int displaced = 0, flat = 0;
  for (const PreviewPatch *p : leaves) {
    for (int i = 0; i < PreviewPatch::kGridVertices; ++i) {
      const PatchVertex &v = p->vertices[i];
      Vec3d w = p->centre + Vec3d(v.position[0], v.position[1], v.position[2]);
      ASSERT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
      const double r = w.Length();
      if (w.x > 1.0 && std::fabs(r - kR) < 2.0) ++flat;
      if (w.x < -1.0 && std::fabs(r - kR - 100.0) < 2.0) ++displaced;
      EXPECT_EQ(v.colour[0] + v.colour[1] + v.colour[2], 0);
    }
    for (uint8_t t : p->texture.texels) ASSERT_EQ(t, 0);
  }
  EXPECT_GT(flat, 100);
  EXPECT_GT(displaced, 100);
  globalCore->SetPlanetHeightFunction(nullptr);
}

// A software OpenGL frees its frame's memory after every frame: once the
// preview has drawn, memory freed stays with the process (not handed back
// and faulted in again by the next frame), large blocks included.
TEST_F(PlanetPreviewTest, MemoryFreedAfterADrawStaysWithTheProcess) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  ASSERT_TRUE(Complete());
  ViewState();
  planet->TextureDraw(&dc);
  constexpr size_t kBlock = 24u << 20;
  const struct mallinfo2 before = mallinfo2();
  char *block = static_cast<char *>(std::malloc(kBlock));
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  const struct mallinfo2 holding = mallinfo2();
  std::free(block);
  const struct mallinfo2 after = mallinfo2();
  EXPECT_EQ(holding.hblkhd, before.hblkhd);  // from the heap, not mapped for itself
  EXPECT_GE(holding.arena, kBlock);
  EXPECT_EQ(after.arena, holding.arena);  // and kept there
}

// Skirts hang only as deep as the steps they hide: on a smooth sphere, a few
// hundredths of their leaf's edge (the crack test above shows them deep enough).
TEST_F(PlanetPreviewTest, SkirtsOnASmoothSphereHangAFewHundredthsOfTheirEdge) {
  Place(Vec3d(kR + 2000.0, 0, 0), Vec3d(-0.2, 0, 1), Vec3d(1, 0, 0.2));
  ASSERT_TRUE(Complete());
  std::vector<const PreviewPatch *> leaves;
  Mesh()->Leaves(leaves);
  int judged = 0;
  for (const PreviewPatch *p : leaves) {
    if (p->level < 6 || p->vertices.empty()) continue;
    ++judged;
    for (int k = 0; k < PreviewPatch::kSkirtVertices; ++k) {
      const float *v = p->vertices[PreviewPatch::kGridVertices + k].position;
      const double depth = p->boundary[k].Length() - (p->centre + Vec3d(v[0], v[1], v[2])).Length();
      ASSERT_GT(depth, 0.0);
      ASSERT_LT(depth, 0.05 * p->edgeLength) << "level " << p->level;
    }
  }
  EXPECT_GT(judged, 50);
}

// A fractal seen with a finer spacing adds octaves that raise its
// mountains: the surface is drawn where the terrain lies seen with a pixel's
// footprint at the split size, a quarter of the vertices' spacing (taken at
// a face's middle, so one level shares its edges).
TEST_F(PlanetPreviewTest, TheSurfaceIsDrawnWhereAPixelsFootprintSeesTheTerrain) {
  globalCore->SetPlanetHeightFunction([](const Vec3d &, double spacing) { return kR + 3000.0 - 0.25 * spacing; });
  Place(Vec3d(kR + 20000.0, 0, 0), Vec3d(-0.3, 0, 1), Vec3d(1, 0, 0.3));
  ASSERT_TRUE(Complete());
  std::vector<const PreviewPatch *> leaves;
  Mesh()->Leaves(leaves);
  int judged = 0;
  for (const PreviewPatch *p : leaves) {
    if (p->vertices.empty()) continue;
    const double step = p->size / PreviewPatch::kCells;
    const double vertexSpacing =
        (PreviewPatch::Direction(0, 0.5, 0.5) - PreviewPatch::Direction(0, 0.5 + step, 0.5)).Length() * kR;
    const double expected = kR + 3000.0 - 0.25 * vertexSpacing / PreviewPatch::kPixelsPerCell;
    for (int g = 0; g < PreviewPatch::kGridVertices; g += 17) {
      const float *v = p->vertices[g].position;
      ASSERT_NEAR((p->centre + Vec3d(v[0], v[1], v[2])).Length(), expected, 0.05 + 1e-6 * p->boundRadius)
          << "level " << p->level;  // positions are floats about the centre
      ++judged;
    }
  }
  EXPECT_GT(judged, 100);
  globalCore->SetPlanetHeightFunction(nullptr);
}

// Terrain rough between a leaf's vertices makes it split further than its
// size alone would: the same pose over smooth and over rippled ground.
TEST_F(PlanetPreviewTest, RoughTerrainBetweenTheVerticesIsRefinedFurther) {
  const Vec3d ground(kR, 0, 0);
  Place(Vec3d(kR + 30000.0, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  ASSERT_TRUE(Complete());
  const int smooth = Mesh()->LevelAt(ground);
  globalCore->SetPlanetHeightFunction(
      [](const Vec3d &p, double) { return kR + 300.0 * std::sin(p.y / 150.0) * std::sin(p.z / 150.0); });
  planet->DeletePreview();
  ASSERT_TRUE(Complete());
  const int rough = Mesh()->LevelAt(ground);
  EXPECT_GT(rough, smooth);
  // Where it stopped, the ripples stray within the bound.
  const PreviewPatch *leaf = Mesh()->LeafAt(ground, PlanetPreview::kMaxDepth + 1);
  ASSERT_NE(leaf, nullptr);
  const double d = (camera->GetPosition() - leaf->centre).Length() - leaf->boundRadius;
  EXPECT_LE(0.5 * leaf->positionError[1] / d * kSide, PlanetPreview::kMissPixels);
  globalCore->SetPlanetHeightFunction(nullptr);
}

}  // namespace

// A state blend of the graphs the mesh is made from, set as the blender's
// jump button sets it, reaches every leaf: its vertices' colours and its
// texture, or its heights.
TEST_F(PlanetPreviewTest, AStateBlendOfTheTerrainOrItsColoursReachesEveryLeaf) {
  struct Case {
    const char *what;
    int slot;
    double base, blended;
  };
  const Case cases[] = {{"surface colour", Planet::kSurfaceColor, 0.2, 0.8},
                        {"terrain height", Planet::kTerrainHeight, 0.0, 5000.0}};
  Place(Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1));
  camera->nearClip = 1e5;
  camera->farClip = 1e8;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Param *slot = planet->params[c.slot];
    auto *node = new TestJoin;
    ASSERT_TRUE(ConnectGenerator(slot, node));
    node->params[0]->Set(c.blended, Ctx());
    globalCore->DefineBaseSceneState();
    ASSERT_TRUE(globalCore->DefineSceneState("Winter"));
    node->params[0]->Set(c.base, Ctx());
    globalCore->DefineBaseSceneState();
    ASSERT_TRUE(Complete());
    // What every leaf shows for a value of the node: its grey, or its height.
    auto every = [&](double value) {
      std::vector<const PreviewPatch *> leaves;
      Mesh()->Leaves(leaves);
      int textured = 0, wrong = 0;
      const int grey = static_cast<int>(std::lround(value * 255.0));
      for (const PreviewPatch *p : leaves) {
        if (c.slot == Planet::kTerrainHeight) {
          wrong += std::fabs(p->minRadius - (kR + value)) > 1.0 || std::fabs(p->maxRadius - (kR + value)) > 1.0;
          continue;
        }
        wrong += std::abs(p->vertices[0].colour[0] - grey) > 1;
        if (!p->texture.Built()) continue;
        ++textured;
        wrong += std::abs(p->texture.texels[0] - grey) > 1;
      }
      EXPECT_TRUE(c.slot == Planet::kTerrainHeight || textured > 0);
      return wrong;
    };
    EXPECT_EQ(every(c.base), 0);
    std::vector<SceneState> winter(1);
    winter[0].name = "Winter";
    winter[0].weight = 1.0;
    globalCore->SetSceneStateValues(winter);
    ASSERT_TRUE(Complete());
    EXPECT_EQ(every(c.blended), 0);
    // Half way, as the blender's slider at its middle.
    winter[0].weight = 0.5;
    globalCore->SetSceneStateValues(winter);
    ASSERT_TRUE(Complete());
    EXPECT_EQ(every(0.5 * (c.base + c.blended)), 0);
    slot->SetFunction(nullptr);
    delete node;
  }
}

// An atmosphere that shades its cloud layers and leaves the light as it is.
class ClearAirWithLayers : public Atmosphere {
 public:
  uint32_t UniqueID() override { return 0x7E2006; }
  std::string ClassName() override { return "Clear Air With Layers"; }
  void Fog(FunContext *, ColorA &) override {}
  void GLSetup(FunContext *) override {}
  bool ShadesCloudLayers() override { return true; }
};

// A cloud layer at a height, of a colour, whose density at a point p of its
// sphere is Density (3 + p.z / |p|) / 4: thinner to the south; wherever it
// has a density it glows by Glow toward the eye.
class BankLayer : public CloudLayer {
 public:
  enum { kHeight, kDensity, kColour, kGlow };
  BankLayer(double height, double density, const Color &colour) {
    SetParamCount(4);
    params[kGlow] = new SParam<double>(this, 0.0);
    params[kGlow]->name = "Glow";
    params[kHeight] = new SParam<double>(this, height);
    params[kHeight]->name = "Height";
    params[kDensity] = new SParam<double>(this, density);
    params[kDensity]->name = "Density";
    params[kColour] = new SParam<Color>(this, colour);
    params[kColour]->name = "Colour";
  }
  uint32_t UniqueID() override { return 0x7E2007; }
  std::string ClassName() override { return "Bank Layer"; }
  double GetHeight() override { return params[kHeight]->GetDouble(nullptr); }
  void SetHeight(double h) override { params[kHeight]->Set(h, nullptr); }
  double DensityAt(const Vec3d &p, FunContext *ctx) {
    return params[kDensity]->GetDouble(ctx) * (3.0 + p.z / p.Length()) / 4.0;
  }
  void Shade(FunContext *ctx, ColorA *colour, double *transmittance) override {
    const double d = DensityAt(ctx->point, ctx);
    const Color c = params[kColour]->GetColor(ctx), g = Glow(ctx, d);
    colour->r = colour->r * (1 - d) + c.r * d + g.r;
    colour->g = colour->g * (1 - d) + c.g * d + g.g;
    colour->b = colour->b * (1 - d) + c.b * d + g.b;
    *transmittance *= 1 - d;
  }
  void Cover(FunContext *ctx, int nx, int ny, double *density, Color *colour) override {
    for (int i = 0; i < nx * ny; ++i) {
      density[i] = DensityAt(ctx[i].point, &ctx[i]);
      colour[i] = params[kColour]->GetColor(&ctx[i]);
    }
  }
  Color Glow(FunContext *ctx, double d) override {
    const double g = d > 0 ? params[kGlow]->GetDouble(ctx) : 0.0;
    return Color(g, g, g);
  }
};

class CloudShellTest : public PlanetPreviewTest {
 protected:
  void SetUp() override {
    PlanetPreviewTest::SetUp();
    scene->atmosphere = &air;
    scene->cloudLayers.Append(&layer);
  }
  void TearDown() override {
    scene->cloudLayers.Remove(&layer);
    scene->atmosphere = nullptr;
    PlanetPreviewTest::TearDown();
  }
  // The scene's layers, in its order.
  std::vector<BankLayer *> Layers() {
    std::vector<BankLayer *> out;
    for (int i = 0; i < scene->cloudLayers.count; ++i)
      out.push_back(static_cast<BankLayer *>(scene->cloudLayers.Get(i)));
    return out;
  }
  // The view's pixels, complete, with the scene's layers or without them.
  std::vector<uint8_t> View(GLTestContext &gl, bool withLayers) {
    const std::vector<BankLayer *> layers = Layers();
    if (!withLayers)
      for (BankLayer *l : layers) scene->cloudLayers.Remove(l);
    EXPECT_TRUE(Complete());
    ViewState();
    planet->TextureDraw(&dc);
    std::vector<uint8_t> px = gl.ReadPixels();
    if (!withLayers)
      for (BankLayer *l : layers) scene->cloudLayers.Append(l);
    return px;
  }
  struct Crossing {
    double t;
    BankLayer *layer;
    Vec3d at;
  };
  // Along the ray through image point (x, y): where it crosses the layers'
  // spheres before it meets the ground, nearest first. False when it meets
  // the ground.
  bool Crossings(double x, double y, std::vector<Crossing> &at) {
    at.clear();
    const Ray ray = camera->GetRay(x, y);
    auto hits = [&](double r, double &t0, double &t1) {
      const double b = ray.origin.Dot(ray.dir), c = ray.origin.Dot(ray.origin) - r * r, q = b * b - c;
      if (q < 0) return false;
      t0 = -b - std::sqrt(q), t1 = -b + std::sqrt(q);
      return t1 > 0;
    };
    double g0 = 0, g1 = 0, s0 = 0, s1 = 0;
    const bool ground = hits(kR, g0, g1);
    const double end = ground ? g0 : HUGE_VAL;
    for (BankLayer *l : Layers())
      if (hits(kR + l->GetHeight(), s0, s1))
        for (double t : {s0, s1})
          if (t > 0 && t < end) at.push_back({t, l, ray.origin + ray.dir * t});
    std::sort(at.begin(), at.end(), [](const Crossing &a, const Crossing &b) { return a.t < b.t; });
    return ground;
  }
  // Every pixel as the cloudy atmosphere makes it of what lies behind
  // (plain, the view without the layers): at each crossing, nearest last,
  // c (1 - d) + colour d + glow of the layer crossed. Pixels within a pixel and a
  // half of the ground's or a layer's rim are left out. Counts the pixels
  // the layers cover and those off by more than a few levels.
  void ExpectComposed(const std::vector<uint8_t> &plain, const std::vector<uint8_t> &shown, int &covered, int &wrong) {
    covered = wrong = 0;
    std::vector<Crossing> at, other;
    for (int py = 0; py < kSide; ++py)
      for (int px = 0; px < kSide; ++px) {
        const double x = (px + 0.5) / kSide, y = (py + 0.5) / kSide, e = 1.5 / kSide;
        const bool ground = Crossings(x, y, at);
        bool rim = false;
        for (int k = 0; k < 4 && !rim; ++k)
          rim = Crossings(x + (k % 2 ? e : -e), y + (k / 2 ? e : -e), other) != ground || other.size() != at.size();
        if (rim || at.empty()) continue;
        ++covered;
        const size_t i = (static_cast<size_t>(py) * kSide + px) * 3;
        double c[3] = {plain[i] / 255.0, plain[i + 1] / 255.0, plain[i + 2] / 255.0};
        for (auto p = at.rbegin(); p != at.rend(); ++p) {
          const double d = p->layer->DensityAt(p->at, Ctx());
          const Color colour = p->layer->params[BankLayer::kColour]->GetColor(Ctx());
          const double want[3] = {colour.r, colour.g, colour.b};
          const double glow = p->layer->Glow(Ctx(), d).r;
          // What lies behind and the glow may add up to more than white.
          for (int ch = 0; ch < 3; ++ch) c[ch] = std::min(1.0, c[ch] * (1 - d) + want[ch] * d + glow);
        }
        bool off = false;
        for (int ch = 0; ch < 3; ++ch) off |= std::fabs(shown[i + ch] - 255.0 * c[ch]) > 4.0;
        wrong += off;
      }
  }

  ClearAirWithLayers air;
  BankLayer layer{2000.0, 0.6, Color(0.9, 0.9, 1.0)};
};

TEST_F(CloudShellTest, TheLayerLiesOverWhatIsBehindItFromOrbitAndFromBelow) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  struct Case {
    const char *what;
    Vec3d eye, dir, up;
    double nearClip, farClip;
    double coveredShare;  // of the image, at least
  };
  // From below, the layer reaches the horizon far beyond the far plane.
  const Case cases[] = {
      {"orbit", Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1), 1e5, 1e8, 0.3},
      {"below, toward the horizon", Vec3d(kR + 2.0, 0, 0), Vec3d(0.3, 0, 1), Vec3d(1, 0, -0.3), 1.0, 1e4, 0.6},
      {"below, toward the horizon aslant", Vec3d(kR + 2.0, 0, 0), Vec3d(0.3, 0.1, 1), Vec3d(1, 0, -0.3), 1.0, 1e4, 0.6},
      {"below, overhead", Vec3d(kR + 2.0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 0, 1), 1.0, 1e4, 0.99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.eye, c.dir, c.up);
    camera->nearClip = c.nearClip;
    camera->farClip = c.farClip;
    const std::vector<uint8_t> plain = View(gl, false);
    const std::vector<uint8_t> shown = View(gl, true);
    int covered = 0, wrong = 0;
    ExpectComposed(plain, shown, covered, wrong);
    EXPECT_GE(covered, c.coveredShare * kSide * kSide);
    EXPECT_EQ(wrong, 0);
    ASSERT_EQ(Mesh()->Shells().size(), 1u);
    EXPECT_GT(Mesh()->Shells()[0]->TrianglesInLastFrame(), 0);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CloudShellTest, ATextureFollowsAChangeOfItsLayersParameters) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  ThreeRadiiAway();
  const std::vector<uint8_t> plain = View(gl, false);
  struct Case {
    const char *what;
    int slot;
    double value;
    Color colour;
    bool blend;  // by a scene state, as the blender's jump does
  };
  const Case cases[] = {
      {"density", BankLayer::kDensity, 0.95, Color(), false},
      {"colour", BankLayer::kColour, 0, Color(0.2, 0.5, 1.0), false},
      {"height", BankLayer::kHeight, 400000.0, Color(), false},
      // More than a blend weighted by the density could add.
      {"glow", BankLayer::kGlow, 0.4, Color(), false},
      {"density by a state blend", BankLayer::kDensity, 0.3, Color(), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    View(gl, true);
    const uint64_t built = Mesh()->Shells()[0]->TexturesBuilt();
    Param *p = layer.params[c.slot];
    auto set = [&] {
      if (c.slot == BankLayer::kColour)
        p->Set(c.colour, Ctx());
      else
        p->Set(c.value, Ctx());
    };
    if (c.blend) {
      const double before = p->GetDouble(Ctx());
      set();
      globalCore->DefineBaseSceneState();
      ASSERT_TRUE(globalCore->DefineSceneState("Thin"));
      p->Set(before, Ctx());
      globalCore->DefineBaseSceneState();
      View(gl, true);
      std::vector<SceneState> thin(1);
      thin[0].name = "Thin";
      thin[0].weight = 1.0;
      globalCore->SetSceneStateValues(thin);
      ASSERT_NEAR(p->GetDouble(Ctx()), c.value, 1e-12);
    } else {
      set();
    }
    // The disc behind is the same for every height of the layer: plain holds.
    const std::vector<uint8_t> shown = View(gl, true);
    EXPECT_GT(Mesh()->Shells()[0]->TexturesBuilt(), built);
    int covered = 0, wrong = 0;
    ExpectComposed(plain, shown, covered, wrong);
    EXPECT_GE(covered, 0.3 * kSide * kSide);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(CloudShellTest, SeveralLayersComposeInTheirOrderAlongEveryRay) {
  GLTestContext gl;
  ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
  // An orange layer far above the first, added after it: every ray that
  // crosses both must see them in the order they lie along it.
  BankLayer upper(300000.0, 0.5, Color(1.0, 0.6, 0.2));
  scene->cloudLayers.Append(&upper);
  struct Case {
    const char *what;
    Vec3d eye, dir, up;
    double nearClip, farClip;
  };
  const Case cases[] = {
      {"orbit", Vec3d(3 * kR, 0, 0), Vec3d(-1, 0, 0), Vec3d(0, 0, 1), 1e5, 1e8},
      {"below, overhead", Vec3d(kR + 2.0, 0, 0), Vec3d(1, 0, 0), Vec3d(0, 0, 1), 1.0, 1e4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.eye, c.dir, c.up);
    camera->nearClip = c.nearClip;
    camera->farClip = c.farClip;
    const std::vector<uint8_t> plain = View(gl, false);
    const std::vector<uint8_t> shown = View(gl, true);
    int covered = 0, wrong = 0;
    ExpectComposed(plain, shown, covered, wrong);
    EXPECT_GE(covered, 0.3 * kSide * kSide);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Mesh()->Shells().size(), 2u);
  }
  scene->cloudLayers.Remove(&upper);
}
