#pragma once
// A real Mesa context (Xvfb) in which a fog's OpenGL set-up is read back.
#include <GL/gl.h>
#include <unistd.h>

#include <wx/frame.h>
#include <wx/glcanvas.h>

#include "AtmosTestSupport.h"
#include "WxTestApp.h"

class AtmosGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NEEDS_DISPLAY();
    frame = new wxFrame(nullptr, wxID_ANY, "fog test", wxDefaultPosition, wxSize(64, 64));
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    canvas = new wxGLCanvas(frame, attrs, wxID_ANY, wxDefaultPosition, wxSize(64, 64));
    frame->Show();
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
  }
  void TearDown() override {
    if (!WxTestApp::Started()) return;
    glDisable(GL_FOG);
    delete context;
    if (frame) frame->Destroy();
    Pump();
  }
  // Something other than what any fog sets, so that a set-up shows.
  static void ScrambleFog() {
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_DENSITY, 3.0f);
    const GLfloat c[4] = {0.5f, 0.25f, 0.125f, 0.0f};
    glFogfv(GL_FOG_COLOR, c);
  }
  static void ExpectFog(GLint mode, float density, const float colour[4]) {
    GLint m = 0;
    glGetIntegerv(GL_FOG_MODE, &m);
    EXPECT_EQ(m, mode);
    GLfloat d = 0;
    glGetFloatv(GL_FOG_DENSITY, &d);
    EXPECT_EQ(d, density);
    GLfloat c[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_FOG_COLOR, c);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i], colour[i]) << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // The fixed exponential fog of the radial and spectral fogs in colour c,
  // with the enabled state as it was, on and off.
  template <class F>
  static void ExpectFixedFog(F &fog, int colourIndex, const Color &c) {
    for (bool enabled : {false, true}) {
      SCOPED_TRACE(enabled ? "fog on" : "fog off");
      ScrambleFog();
      if (enabled)
        glEnable(GL_FOG);
      else
        glDisable(GL_FOG);
      fog.params[colourIndex]->Set(c, Dc());
      fog.GLSetup(Dc());
      const float colour[4] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f};
      ExpectFog(GL_EXP, 1.3862944e-9f, colour);
      EXPECT_EQ(glIsEnabled(GL_FOG), enabled ? GL_TRUE : GL_FALSE);
    }
  }

  wxFrame *frame = nullptr;
  wxGLCanvas *canvas = nullptr;
  wxGLContext *context = nullptr;
};
