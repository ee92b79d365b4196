// Writes the five standard views of the default planet (StandardViews.h):
// <out>/<n>-still.png, the renderer's still with the settings of "3. Normal",
// and, when an X display is present, <out>/<n>-view.png, the real-time
// view's frame of the same pose, read back from the program's own window.
//   standard_views [--out DIR] [--planet FILE] [--only N] [--size WxH] [--no-view]
// Run it from the build's bin directory, on a display of its own:
//   scripts/own-display build/bin/standard_views
#include <GL/gl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "ImageWriter.h"
#include "InterfaceFrame.h"
#include "PreviewObject.h"
#include "StandardViews.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"

#ifndef VIEWS_DIR
#define VIEWS_DIR "docs/views"
#endif

namespace {

struct Options {
  std::string out = VIEWS_DIR;
  std::string planet;
  int only = 0;
  int width = bench::kViewWidth, height = bench::kViewHeight;
  bool view = true;
};

bool ParseOptions(int argc, char **argv, Options &o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--out" && more)
      o.out = argv[++i];
    else if (a == "--planet" && more)
      o.planet = argv[++i];
    else if (a == "--only" && more)
      o.only = std::atoi(argv[++i]);
    else if (a == "--size" && more && std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) == 2 && o.width > 0 &&
             o.height > 0)
      continue;
    else if (a == "--no-view")
      o.view = false;
    else
      return false;
  }
  return o.only >= 0 && o.only <= 5;
}

// Starts the program on the planet (its default one when none is named) as
// start-up does, with a fresh HOME, and runs its first idle pass.
bool StartProgram(const Options &o, std::string &home) {
  home = std::filesystem::temp_directory_path().string() + "/rovel-views-XXXXXX";
  if (!mkdtemp(home.data())) return false;
  setenv("HOME", home.c_str(), 1);
  wxSetAssertHandler([](const wxString &, int, const wxString &, const wxString &, const wxString &) {});
  wxApp::SetInstance(new VaskApp);
  static std::string arg0 = "rovel", arg1;
  static char *args[3] = {arg0.data(), nullptr, nullptr};
  static int count = 1;
  if (!o.planet.empty()) {
    arg1 = o.planet;
    args[1] = arg1.data();
    count = 2;
  }
  if (!wxEntryStart(count, args)) return false;
  static wxEventLoop loop;
  wxEventLoopBase::SetActive(&loop);
  if (!wxTheApp->CallOnInit()) return false;
  // Events until the view has painted once (it reads nothing back before).
  for (int pass = 0; pass < 2000 && wxGetApp().GetMainFrame(); ++pass) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    VaskGLCanvas *canvas = wxGetApp().GetMainFrame()->GetGLCanvas();
    if (canvas && !canvas->IsFirstPaintPending()) return true;
    wxMilliSleep(5);
  }
  return false;
}

// The view's frame once every preview object is complete for the camera.
bool CaptureView(const std::string &path, int width, int height, std::string &problem) {
  Core *core = globalCore;
  core->UpdateEyeHeight();
  wxGetApp().SetUpCameraForView();
  TList<PreviewObject *> &objects = core->previewObjects;
  for (int i = 0; i < objects.Count(); ++i) {
    PreviewObject *object = objects.Get(i);
    if (!object) continue;
    object->previewFactor = 1.0;
    // The textures follow the mesh: some calls more once it is complete.
    int calls = 0;
    while (!object->UpdatePreview(core->camera, &core->defaultContext) && calls < 100000) ++calls;
    for (int more = 0; more < 2000; ++more) object->UpdatePreview(core->camera, &core->defaultContext);
  }
  // The view's own frame: the scene into its back buffer, read back.
  VaskGLCanvas *canvas = wxGetApp().GetMainFrame()->GetGLCanvas();
  int w = 0, h = 0;
  canvas->GetClientSize(&w, &h);
  if (w != width || h != height || !canvas->MakeCurrent()) {
    problem = "the view is " + std::to_string(w) + " x " + std::to_string(h) + " or cannot be drawn";
    return false;
  }
  canvas->RedrawNodes();
  glFinish();
  Bitmap frame(w, h, 3, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, frame.data);
  if (glGetError() != GL_NO_ERROR) {
    problem = "the view could not be read back";
    return false;
  }
  return WriteImageFile(path, frame, ImageFormat::PNG, true, &problem);
}

}  // namespace

int main(int argc, char **argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: standard_views [--out DIR] [--planet FILE] [--only 1-5] [--size WxH] [--no-view]\n");
    return 2;
  }
  const char *display = std::getenv("DISPLAY");
  const bool view = o.view && display && *display;
  std::string home;
  if (view) {
    if (!StartProgram(o, home)) {
      std::fprintf(stderr, "the program did not start on the display %s\n", display);
      return 1;
    }
  } else {
    const std::string error = bench::LoadPlanet(o.planet.empty() ? bench::BenchPlanetPath() : o.planet);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  const std::vector<bench::ViewPose> poses = bench::StandardViewPoses(*globalCore);
  if (poses.empty()) {
    std::fprintf(stderr, "the planet has no camera or no terrain\n");
    return 1;
  }
  int failures = 0;
  for (size_t n = 0; n < poses.size(); ++n) {
    if (o.only && o.only != int(n) + 1) continue;
    Camera *camera = globalCore->camera;
    bench::ApplyPose(*camera, poses[n], o.width, o.height, *globalCore);
    const std::string stem = o.out + "/" + std::to_string(n + 1);
    std::string problem;
    if (view && !CaptureView(stem + "-view.png", o.width, o.height, problem)) {
      std::fprintf(stderr, "view %zu: %s\n", n + 1, problem.c_str());
      ++failures;
    }
    // The view's set-up may have touched the camera: the pose again.
    bench::ApplyPose(*camera, poses[n], o.width, o.height, *globalCore);
    if (!bench::RenderStill(*globalCore, *camera, stem + "-still.png", problem)) {
      std::fprintf(stderr, "still %zu: %s\n", n + 1, problem.c_str());
      ++failures;
    }
    std::fprintf(stderr, "view %zu written\n", n + 1);
  }
  if (!home.empty()) std::filesystem::remove_all(home, ec);
  std::fflush(stderr);
  // The program's windows and threads are not torn down one by one.
  _exit(failures ? 1 : 0);
}
