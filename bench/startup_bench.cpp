// Start-up of the program under an X display: from the start of the
// application object's start-up to the end of the first idle pass of the
// main window, which draws the view's first frame of the default planet.
// Each iteration is a fresh process (start-up runs once a process) with a
// fresh HOME, so the preferences and per-user directory are made anew.
// Run: scripts/own-display build/bin/startup_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "VaskApp.h"

namespace {

// In the child: start-up, then events until the first idle pass is done.
[[noreturn]] void StartOnce(int out) {
  std::string home = std::filesystem::temp_directory_path().string() + "/rovel-bench-XXXXXX";
  if (!mkdtemp(home.data())) _exit(2);
  setenv("HOME", home.c_str(), 1);
  wxSetAssertHandler([](const wxString &, int, const wxString &, const wxString &, const wxString &) {});
  const auto start = std::chrono::steady_clock::now();
  wxApp::SetInstance(new VaskApp);
  static int argc = 1;
  static char arg0[] = "rovel";
  static char *argv[] = {arg0, nullptr};
  if (!wxEntryStart(argc, argv)) _exit(3);
  wxEventLoop loop;
  wxEventLoopBase::SetActive(&loop);
  if (!wxTheApp->CallOnInit()) _exit(4);
  // The application hears each idle pass before its windows do, so the
  // main window's pass, which draws the frame, is over once ProcessIdle
  // returns.
  int passes = 0;
  wxTheApp->Bind(wxEVT_IDLE, [&passes](wxIdleEvent &e) {
    ++passes;
    e.Skip();
  });
  while (wxGetApp().GetMainFrame() && passes < 1) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  (void)!write(out, &seconds, sizeof seconds);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  _exit(0);
}

void BM_StartupToFirstFrame(benchmark::State &state) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      StartOnce(fds[1]);
    }
    close(fds[1]);
    double seconds = -1;
    const bool got = read(fds[0], &seconds, sizeof seconds) == sizeof seconds;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got) {
      state.SkipWithError("start-up did not finish");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
