// The helper's wire grid, read back from a real Mesa context (Xvfb).
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "DummyRivers.h"
#include "RiversTestSupport.h"
#include "WxTestApp.h"

namespace {

// Side in pixels of the frame, the canvas and the viewport. One unit of normalised device
// coordinates covers kSide / 2 = 32 pixels, so the fixture's square of side 1 spans 32 pixels.
constexpr int kSide = 64;

// One end of a line as feedback mode reports it, without the alpha value.
struct Vertex {
  double x, y, z;  // window coordinates
  double r, g, b;
};

class WireDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NEEDS_DISPLAY();
    frame = new wxFrame(nullptr, wxID_ANY, "helper test", wxDefaultPosition, wxSize(kSide, kSide));
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    canvas = new wxGLCanvas(frame, attrs, wxID_ANY, wxDefaultPosition, wxSize(kSide, kSide));
    frame->Show();
    // The window system maps the frame asynchronously, and SetCurrent needs a canvas that is on
    // screen. The loop pumps events for up to 500 rounds of 2 ms, about a second of sleep, before
    // the assertion gives up.
    for (int i = 0; i < 500 && !canvas->IsShownOnScreen(); ++i) {
      Pump(1);
      usleep(2000);
    }
    Pump();
    ASSERT_TRUE(canvas->IsShownOnScreen());
    context = new wxGLContext(canvas);
    ASSERT_TRUE(context->IsOK());
    ASSERT_TRUE(canvas->SetCurrent(*context));
    while (glGetError() != GL_NO_ERROR) {
    }
    // With both matrices identity, local coordinates are clip coordinates and Window can predict a
    // vertex. Lighting and texturing are off so that the draw's colour arrives unchanged; the
    // depth test is off because the pixel test clears just the colour buffer.
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    // Inside the clip volume with identity matrices: side 1, height 0.5.
    t.params[ORiversTerrain::kHelperSize]->Set(1.0, Dc());
    // Set on the member, while the size goes through its parameter: WireDraw reads the size from
    // the parameter again but takes the height from this copy.
    t.helperHeight = 0.5;
  }
  // Runs even when SetUp stopped early, hence the checks. The context goes before the frame that
  // owns its canvas, and the last Pump gives wxWidgets the chance to carry out the frame's
  // deferred destruction.
  void TearDown() override {
    if (!WxTestApp::Started()) return;
    delete context;
    if (frame) frame->Destroy();
    Pump();
  }

  // The lines a draw makes, through feedback mode.
  template <class Draw>
  std::vector<Vertex> Feedback(Draw draw, int *tokens = nullptr) {
    // A line takes 15 floats, one token and two vertices of seven, so 40 ticks fill 600 of the
    // 8192. On overflow glRenderMode returns a negative count, the loop below doesn't run and the
    // caller's size check fails.
    std::vector<GLfloat> buf(8192);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<Vertex> v;
    int lines = 0;
    for (GLint i = 0; i < n;) {
      const GLfloat token = buf[i++];
      // The reset token marks a line at which the stipple pattern starts afresh; its data has the
      // same layout. Other primitives have other lengths, so the scan can't step over them.
      if (token != GL_LINE_TOKEN && token != GL_LINE_RESET_TOKEN) {
        ADD_FAILURE() << "unexpected token " << token;
        break;
      }
      ++lines;
      for (int k = 0; k < 2; ++k, i += 7)
        v.push_back({buf[i], buf[i + 1], buf[i + 2], buf[i + 3], buf[i + 4], buf[i + 5]});
    }
    if (tokens) *tokens = lines;
    return v;
  }

  // Window coordinates of a point in normalised device coordinates.
  static Vertex Window(const Vec3d &p) {
    // Relies on the default depth range of 0 to 1. For (-0.55, -0.55, 0.55) this gives x = y =
    // 0.45 * 32 = 14.4 and z = 1.55 / 2 = 0.775.
    return {(p.x + 1) * kSide / 2, (p.y + 1) * kSide / 2, (p.z + 1) / 2, 0, 0, 0};
  }

  static void ExpectColour(const Vertex &v, const Color &c) {
    EXPECT_NEAR(v.r, c.r, 1e-6);
    EXPECT_NEAR(v.g, c.g, 1e-6);
    EXPECT_NEAR(v.b, c.b, 1e-6);
  }

  static std::vector<double> Matrices() {
    std::vector<double> m(32);
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m.data() + 16);
    return m;
  }

  wxFrame *frame = nullptr;
  wxGLCanvas *canvas = nullptr;
  wxGLContext *context = nullptr;
  ORiversTerrain t;
};

TEST_F(WireDrawTest, FortyTicksAroundTheSquareInTheWireColour) {
  DrawingContext dc;
  const std::vector<double> before = Matrices();
  int lines = 0;
  std::vector<Vertex> v = Feedback([&] { t.WireDraw(&dc); }, &lines);
  EXPECT_EQ(Matrices(), before);
  ASSERT_EQ(lines, 40);
  ASSERT_EQ(v.size(), 80u);
  EXPECT_EQ(t.helperSize, 1.0);  // read again from the parameter
  // The first tick: the corner (-s/2, -s/2, h) at 1.1 and 0.9 of its distance.
  const Vec3d corner(-0.5, -0.5, 0.5);
  // The outer end is at 14.4 pixels and the inner one at 0.55 * 32 = 17.6, so the tick crosses the
  // square's outline at pixel 16.
  const Vertex outer = Window(corner * 1.1), inner = Window(corner * 0.9);
  EXPECT_NEAR(v[0].x, outer.x, 1e-3);
  EXPECT_NEAR(v[0].y, outer.y, 1e-3);
  EXPECT_NEAR(v[0].z, outer.z, 1e-5);
  EXPECT_NEAR(v[1].x, inner.x, 1e-3);
  EXPECT_NEAR(v[1].y, inner.y, 1e-3);
  EXPECT_NEAR(v[1].z, inner.z, 1e-5);
  // Every tick lies on the line from the local origin through its point of
  // the square, which is on the square's plane half-way between its ends.
  for (size_t i = 0; i < v.size(); i += 2) {
    SCOPED_TRACE(i / 2);
    ExpectColour(v[i], t.wireColor);
    ExpectColour(v[i + 1], t.wireColor);
    // Undoes Window for the outer end, which comes first in each pair.
    const double ox = v[i].x / (kSide / 2.0) - 1, oy = v[i].y / (kSide / 2.0) - 1, oz = 2 * v[i].z - 1;
    EXPECT_NEAR(oz, 1.1 * 0.5, 1e-5);
    EXPECT_LE(std::fabs(ox), 1.1 * 0.5 + 1e-4);
    EXPECT_LE(std::fabs(oy), 1.1 * 0.5 + 1e-4);
    // At least one coordinate must sit on the enlarged outline at 0.55; a tick starting inside the
    // square would fail here.
    EXPECT_TRUE(std::fabs(std::fabs(ox) - 0.55) < 1e-4 || std::fabs(std::fabs(oy) - 0.55) < 1e-4);
    const double ix = v[i + 1].x / (kSide / 2.0) - 1;
    EXPECT_NEAR(ix, ox * 0.9 / 1.1, 1e-4);
  }
}

TEST_F(WireDrawTest, HighlightColourWithTheContextsFlag) {
  DrawingContext dc;
  dc.highlight = 1;
  std::vector<Vertex> v = Feedback([&] { t.WireDraw(&dc); });
  ASSERT_EQ(v.size(), 80u);
  for (const Vertex &x : v) ExpectColour(x, t.highlightColor);
}

TEST_F(WireDrawTest, SizeIsReadAgainAtEachDraw) {
  DrawingContext dc;
  t.params[ORiversTerrain::kHelperSize]->Set(0.5, Dc());  // no Update
  std::vector<Vertex> v = Feedback([&] { t.WireDraw(&dc); });
  ASSERT_EQ(v.size(), 80u);
  EXPECT_EQ(t.helperSize, 0.5);
  // The corner is now at -0.25 * 1.1 = -0.275, or pixel 23.2 instead of 14.4.
  const Vertex outer = Window(Vec3d(-0.25, -0.25, 0.5) * 1.1);
  EXPECT_NEAR(v[0].x, outer.x, 1e-3);
  EXPECT_NEAR(v[0].y, outer.y, 1e-3);
}

TEST_F(WireDrawTest, ShadedAndTexturedLooksDrawTheSame) {
  DrawingContext dc;
  std::vector<Vertex> wire = Feedback([&] { t.WireDraw(&dc); });
  std::vector<Vertex> shaded = Feedback([&] { t.ShadeDraw(&dc); });
  std::vector<Vertex> textured = Feedback([&] { t.TextureDraw(&dc); });
  ASSERT_EQ(wire.size(), 80u);
  ASSERT_EQ(shaded.size(), wire.size());
  ASSERT_EQ(textured.size(), wire.size());
  for (size_t i = 0; i < wire.size(); ++i) {
    for (const std::vector<Vertex> *o : {&shaded, &textured}) {
      EXPECT_EQ((*o)[i].x, wire[i].x);
      EXPECT_EQ((*o)[i].y, wire[i].y);
      EXPECT_EQ((*o)[i].z, wire[i].z);
      EXPECT_EQ((*o)[i].r, wire[i].r);
    }
  }
}

TEST_F(WireDrawTest, TheMatrixTakesTheTicksIntoTheWorld) {
  DrawingContext dc;
  t.M = Matrix::Translation(Vec3d(0.25, -0.125, 0.0));
  std::vector<Vertex> v = Feedback([&] { t.WireDraw(&dc); });
  ASSERT_EQ(v.size(), 80u);
  // The factor 1.1 applies in local space, before the translation: x = -0.55 + 0.25 = -0.30.
  // Scaling after the move would give -0.275.
  const Vertex outer = Window(Vec3d(-0.5, -0.5, 0.5) * 1.1 + Vec3d(0.25, -0.125, 0.0));
  EXPECT_NEAR(v[0].x, outer.x, 1e-3);
  EXPECT_NEAR(v[0].y, outer.y, 1e-3);
}

TEST_F(WireDrawTest, DrawnTicksShowInTheWireColourOnTheBackground) {
  DrawingContext dc;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  t.WireDraw(&dc);
  glFinish();
  std::vector<unsigned char> px(kSide * kSide * 3);
  // Packs the rows without padding, which the index (y * kSide + x) * 3 below depends on for any
  // kSide.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  const int want[3] = {static_cast<int>(std::lround(t.wireColor.r * 255)),
                       static_cast<int>(std::lround(t.wireColor.g * 255)),
                       static_cast<int>(std::lround(t.wireColor.b * 255))};
  int lit = 0;
  for (int i = 0; i < kSide * kSide; ++i) {
    const unsigned char *p = &px[i * 3];
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
    ++lit;
    // One step of tolerance covers rounding to bytes. Smoothed or blended lines would leave darker
    // shades and fail.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[c], 1) << "pixel " << i % kSide << ", " << i / kSide;
  }
  EXPECT_GT(lit, 40);
  // Near the first corner's tick, nothing at the square's centre.
  const Vertex corner = Window(Vec3d(-0.5, -0.5, 0.5));
  // The corner falls on pixel (16, 16). Searching the 5 by 5 block around it avoids depending on
  // exactly which pixels the rasteriser picks.
  bool nearCorner = false;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) {
      const int cx = static_cast<int>(corner.x) + x, cy = static_cast<int>(corner.y) + y;
      nearCorner |= px[(cy * kSide + cx) * 3] != 0;
    }
  EXPECT_TRUE(nearCorner);
  const unsigned char *centre = &px[((kSide / 2) * kSide + kSide / 2) * 3];
  EXPECT_EQ(centre[0] + centre[1] + centre[2], 0);
}

TEST_F(WireDrawTest, NeverHitAndBlendsNothing) {
  HitInfo hit;
  // The blend is 0 even at the square's centre.
  EXPECT_EQ(t.HitTest(nullptr, Vec2d(0.5, 0.5), hit), 0);
  EXPECT_EQ(t.BlendVal(Vec3d(0, 0, 0.5)), 0.0);
  EXPECT_EQ(t.BlendVal(Vec2d(0, 0)), 0.0);
}

}  // namespace
