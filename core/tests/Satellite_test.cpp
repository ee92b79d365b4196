/*
 * Checks the Satellite base class, first through its plain defaults and then by drawing real
 * pixels. Small subclasses supply a fixed centre, radius, colour and light, so the expected
 * picture can be worked out by hand. The fixture opens an OpenGL context and passes the light to
 * the draw calls through a FunContext held by a DrawingContext. A drawing test calls LookFrom,
 * which clears the frame and loads the camera matrices, then a draw method, then reads the pixels
 * back; the order matters because the draw starts from those matrices.
 */
#include "Satellite.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Core.h"
#include "GLTestContext.h"
#include "Light.h"
#include "render/BucketShader.h"

namespace {

class Rock : public Satellite {
 public:
  uint32_t UniqueID() override { return 0x7E1004; }
  std::string ClassName() override { return "Rock"; }
  Vec3d Centre() override { return Origin(); }
  double Radius() override { return 10.0; }
};

TEST(Satellite, IsAPreviewObjectOfItsOwnTypeThatStaysPutByDefault) {
  Rock r;
  EXPECT_EQ(r.ObjectType(), OTYPE_SATELLITE);
  EXPECT_NE(dynamic_cast<PreviewObject *>(static_cast<ParamObj *>(&r)), nullptr);
  r.Translate(Vec3d(0, 5e8, 0));
  r.SetTime(0.1, 0.9);
  EXPECT_EQ(r.Centre(), Vec3d(0, 5e8, 0));
  EXPECT_EQ(r.UpdatePreview(nullptr, nullptr), 1);
  EXPECT_EQ(r.IsVisible(), 1);
}

// A satellite of a chosen place, size and colour.
class Ball : public Satellite {
 public:
  Ball(Vec3d c, double r, Color colour) : c_(c), r_(r), colour_(colour) {}
  uint32_t UniqueID() override { return 0x7E1005; }
  std::string ClassName() override { return "Ball"; }
  Vec3d Centre() override { return c_; }
  double Radius() override { return r_; }
  Color GetColor(FunContext *) override { return colour_; }

 private:
  Vec3d c_;
  double r_;
  Color colour_;
};

// A distant light travelling against toward, of a diffuse colour.
class FixedLight : public Light {
 public:
  FixedLight(Vec3d toward, Color diffuse) : toward_(toward), diffuse_(diffuse) {}
  uint32_t UniqueID() override { return 0x7E1006; }
  std::string ClassName() override { return "Fixed Light"; }
  void GetGLPosition(double p[4]) override {
    p[0] = toward_.x;
    p[1] = toward_.y;
    p[2] = toward_.z;
    // A fourth coordinate of 0 marks a direction rather than a point in OpenGL, so the distance to
    // the satellite plays no part.
    p[3] = 0;
  }
  void GetGLDiffuse(double d[4]) override {
    d[0] = diffuse_.r;
    d[1] = diffuse_.g;
    d[2] = diffuse_.b;
    d[3] = 1;
  }
  int Kind() override { return kDistantLight; }
  // Changes the light without appending another one: the fixture's list holds a pointer to this
  // same object, and the getters read the fields at each call.
  void Set(Vec3d toward, Color diffuse) {
    toward_ = toward;
    diffuse_ = diffuse;
  }

 protected:
  Color UnshadowedIllumination(FunContext *, Vec3d &dir) override {
    dir = -toward_;
    return diffuse_;
  }

 private:
  Vec3d toward_;
  Color diffuse_;
};

constexpr int kSide = 256;
constexpr double kViewWidth = 0.5;  // view plane at distance 1, square frame

class SatelliteDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp at once and the test body is then skipped, so nothing is drawn
    // without a context.
    ASSERT_TRUE(gl.Open(kSide, kSide)) << gl.error;
    lights.Append(&light);
    ctx.lights = &lights;
    dc.context = &ctx;
  }
  void TearDown() override { lights.DeleteList(); }

  // The view's satellite pass: far plane 1e18, no depth test, culling on.
  void LookFrom(const Vec3d &eye, const Vec3d &at) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double n = 1.0;
    glFrustum(-0.5 * kViewWidth * n, 0.5 * kViewWidth * n, -0.5 * kViewWidth * n, 0.5 * kViewWidth * n, n, 1e18);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // gluLookAt needs an up vector that is not parallel to the line of sight. Z serves until the
    // view direction has a z part of 0.9 or more, then x takes over. Eye and target must differ,
    // since their difference is normalized.
    Vec3d up = std::fabs((at - eye).Normalized().z) < 0.9 ? Vec3d(0, 0, 1) : Vec3d(1, 0, 0);
    gluLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z, up.x, up.y, up.z);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }

  // Pixels whose channels are not all 0.
  static int Lit(const std::vector<uint8_t> &px) {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 3) n += px[i] || px[i + 1] || px[i + 2];
    return n;
  }
  // The offset is (128 * 256 + 128) * 3 = 98688. The pointer looks into the caller's vector, so it
  // has to be taken again once px is assigned a new frame.
  static const uint8_t *Centre(const std::vector<uint8_t> &px) { return &px[((kSide / 2) * kSide + kSide / 2) * 3]; }

  GLTestContext gl;
  FixedLight light{Vec3d(1, 0, 0), Color(0.9, 0.7, 0.5)};
  TList<Light *> lights;
  FunContext ctx;
  DrawingContext dc;
};

TEST_F(SatelliteDraw, CoversItsDiscLitSideInColourTimesAmbientPlusLightFarSideInAmbient) {
  const Vec3d c(0, 3.844e8, 0);
  const double r = 1.737e6, dist = 8.0 * r;
  Ball moon(c, r, Color(0.8, 0.6, 0.4));
  const double a = BucketShader::kAmbient;
  // The light travels from behind the camera: the facing side is lit.
  light.Set(Vec3d(1, 0, 0), Color(0.9, 0.7, 0.5));
  LookFrom(c + Vec3d(dist, 0, 0), c);
  moon.TextureDraw(&dc);
  std::vector<uint8_t> px = gl.ReadPixels();
  // The disc of the sphere's outline: angular radius asin(r / dist).
  const double rho = std::tan(std::asin(r / dist)) / (0.5 * kViewWidth) * (0.5 * kSide);
  const double disc = 3.14159265358979 * rho * rho;
  EXPECT_NEAR(Lit(px), disc, 0.02 * disc);
  const uint8_t *mid = Centre(px);
  EXPECT_NEAR(mid[0], 255.0 * 0.8 * (a + 0.9), 3);
  EXPECT_NEAR(mid[1], 255.0 * 0.6 * (a + 0.7), 3);
  EXPECT_NEAR(mid[2], 255.0 * 0.4 * (a + 0.5), 3);

  // From the other side the camera sees only the ambient.
  LookFrom(c - Vec3d(dist, 0, 0), c);
  moon.TextureDraw(&dc);
  px = gl.ReadPixels();
  // The full disc is expected here too, which holds only if ambient alone leaves the unlit pixels
  // above 0.
  EXPECT_NEAR(Lit(px), disc, 0.02 * disc);
  mid = Centre(px);
  EXPECT_NEAR(mid[0], 255.0 * 0.8 * a, 2);
  EXPECT_NEAR(mid[1], 255.0 * 0.6 * a, 2);
  EXPECT_NEAR(mid[2], 255.0 * 0.4 * a, 2);
}

TEST_F(SatelliteDraw, WireFrameHasOnlyTheWireOrHighlightColour) {
  const Vec3d c(0, 0, 1e6);
  Ball ball(c, 1e4, Color(1, 1, 1));
  for (int highlight = 0; highlight < 2; ++highlight) {
    SCOPED_TRACE(highlight);
    LookFrom(c + Vec3d(8e4, 0, 0), c);
    dc.highlight = highlight;
    ball.WireDraw(&dc);
    std::vector<uint8_t> px = gl.ReadPixels();
    const Color want = highlight ? ball.highlightColor : ball.wireColor;
    int wire = 0, other = 0;
    for (size_t i = 0; i < px.size(); i += 3) {
      if (!px[i] && !px[i + 1] && !px[i + 2]) continue;
      // The 1.5 levels of slack absorb the rounding of a colour to a byte.
      bool match = std::abs(px[i] - want.r * 255) <= 1.5 && std::abs(px[i + 1] - want.g * 255) <= 1.5 &&
                   std::abs(px[i + 2] - want.b * 255) <= 1.5;
      (match ? wire : other)++;
    }
    EXPECT_GT(wire, 500);
    EXPECT_EQ(other, 0);
  }
}

TEST_F(SatelliteDraw, LeavesTheMatricesAndDrawsTheSameAfterTheSkyState) {
  const Vec3d c(0, 3.844e8, 0);
  Ball moon(c, 1.737e6, Color(0.8, 0.8, 0.75));
  LookFrom(c + Vec3d(1.5e7, 0, 0), c);
  moon.TextureDraw(&dc);
  // Reference frame taken before the sky state is set up; the textured pass below must match it
  // byte for byte.
  const std::vector<uint8_t> clean = gl.ReadPixels();
  for (int wire = 0; wire < 2; ++wire) {
    SCOPED_TRACE(wire);
    LookFrom(c + Vec3d(1.5e7, 0, 0), c);
    // The view's state after its sky: texturing on with GL_REPLACE and a
    // bound white texture; lighting on.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    // With GL_REPLACE the texel takes the place of the fragment colour, so a fixed-function draw
    // that kept this texture on would come out white.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_LIGHTING);
    double mv[16], pr[16], mv2[16], pr2[16];
    // The comparison is exact: matrices that are saved and restored come back bit for bit, while
    // undoing them with inverse transforms could leave rounding errors.
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    if (wire)
      moon.WireDraw(&dc);
    else
      moon.TextureDraw(&dc);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv2);
    glGetDoublev(GL_PROJECTION_MATRIX, pr2);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(mv[i], mv2[i]);
      EXPECT_EQ(pr[i], pr2[i]);
    }
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    if (!wire) EXPECT_EQ(gl.ReadPixels(), clean);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDeleteTextures(1, &tex);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace
