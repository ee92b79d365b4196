#pragma once
// A real wx application for the tests that open the error library's dialogs.
// It starts only when an X display is given, so the tests without dialogs run
// anywhere; a test that needs the display asserts it with NeedsDisplay().
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "TestSupport.h"

class WxTestApp : public ::testing::Environment {
 public:
  static bool &Started() {
    static bool started = false;
    return started;
  }
  void SetUp() override {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    setenv("GSETTINGS_BACKEND", "memory", 0);
    setenv("NO_AT_BRIDGE", "1", 0);
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char arg0[] = "function_nodes_tests";
    static char *argv[] = {arg0, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return;
    loop_ = new wxEventLoop;
    wxEventLoopBase::SetActive(loop_);
    ModalTracker::Get().Register();
    Started() = true;
  }
  void TearDown() override {
    if (!Started()) return;
    ModalTracker::Get().Unregister();
    wxEventLoopBase::SetActive(nullptr);
    delete loop_;
    loop_ = nullptr;
    wxTheApp->OnExit();
    wxEntryCleanup();
    Started() = false;
  }

 private:
  wxEventLoop *loop_ = nullptr;
};

inline ::testing::Environment *const kWxTestApp = ::testing::AddGlobalTestEnvironment(new WxTestApp);

#define NEEDS_DISPLAY() \
  ASSERT_TRUE(WxTestApp::Started()) << "this test opens a dialog: run it with DISPLAY set (Xvfb) and GDK_BACKEND=x11"
