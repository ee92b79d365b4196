#pragma once
// An OpenGL context for the engine layer's drawing tests: GLX on the X
// display of DISPLAY (the private Xvfb of ./test), drawing into a pbuffer of
// the asked size. No toolkit is involved, so libvask stays free of it.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

class GLTestContext {
 public:
  GLTestContext() = default;
  GLTestContext(const GLTestContext &) = delete;
  GLTestContext &operator=(const GLTestContext &) = delete;
  ~GLTestContext() { Close(); }

  // Opens the display and makes a current context of width x height with a
  // depth buffer; false with a reason in error.
  bool Open(int width, int height) {
    width_ = width;
    height_ = height;
    // A busy server may refuse a connection now and then: try a few times.
    for (int attempt = 0; attempt < 40 && !display_; ++attempt) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) usleep(50000);
    }
    if (!display_) return Fail("cannot open the X display (DISPLAY unset or no server)");
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              GLX_DOUBLEBUFFER,
                              False,
                              None};
    int n = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display_, DefaultScreen(display_), attributes, &n);
    if (!configs || n == 0) return Fail("no pbuffer configuration with RGB 8 and depth 24");
    GLXFBConfig config = configs[0];
    XFree(configs);
    const int pbuffer[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    pbuffer_ = glXCreatePbuffer(display_, config, pbuffer);
    if (!pbuffer_) return Fail("cannot make a pbuffer");
    context_ = glXCreateNewContext(display_, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context_) return Fail("cannot make a context");
    if (!MakeCurrent()) return Fail("cannot make the context current");
    glViewport(0, 0, width, height);
    return true;
  }

  bool MakeCurrent() { return glXMakeContextCurrent(display_, pbuffer_, pbuffer_, context_) == True; }
  // No context current afterwards (as while the view is hidden).
  void Release() { glXMakeContextCurrent(display_, None, None, nullptr); }

  void Close() {
    if (display_) {
      Release();
      if (context_) glXDestroyContext(display_, context_);
      if (pbuffer_) glXDestroyPbuffer(display_, pbuffer_);
      XCloseDisplay(display_);
    }
    display_ = nullptr;
    context_ = nullptr;
    pbuffer_ = 0;
  }

  // The frame as RGB bytes, row 0 the bottom line.
  std::vector<uint8_t> ReadPixels() const {
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  std::string error;

 private:
  bool Fail(const std::string &why) {
    error = why;
    return false;
  }
  Display *display_ = nullptr;
  GLXContext context_ = nullptr;
  GLXPbuffer pbuffer_ = 0;
  int width_ = 0, height_ = 0;
};
