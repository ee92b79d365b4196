/*
 * Tests the parsing of OpenGL version strings and the text that Core reports about the machine.
 * The second test reads that text before and after a GL context exists, because the renderer and
 * version lines can be filled in only by InitMachineInfo with a context open.
 */
#include "MachineInfo.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "Core.h"
#include "GLTestContext.h"

namespace {

TEST(MachineInfo, VersionIsTheLeadingMajorMinorOrZero) {
  struct Case {
    const char *text;
    double version;
  } cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 4.5},
      {"1.2.1", 1.2},
      {"1.1", 1.1},
      {"2.1 Mesa 7.0", 2.1},
      {"3.30 NVIDIA", 3.3},
      {"10.25", 10.25},
      {"OpenGL ES 3.2 Mesa", 0.0},
      {" 4.5", 0.0},
      {"4", 0.0},
      {"4.", 0.0},
      {".5", 0.0},
      {"", 0.0},
      {nullptr, 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_DOUBLE_EQ(MachineInfo::ParseVersion(c.text), c.version);
  }
}

TEST(MachineInfo, NamesTheCoresAndTheRendererOnceKnown) {
  VaskInitialize();
  Core core;
  // Zero stands for "not known yet" and has to be read before InitMachineInfo runs below.
  EXPECT_EQ(core.GetOpenGLVersion(), 0.0);
  std::string before = core.GetMachineInfo();
  char cores[64];
  std::snprintf(cores, sizeof cores, "Cores : %d", MachineInfo().cores);
  EXPECT_NE(before.find(cores), std::string::npos) << before;
  EXPECT_GE(MachineInfo().cores, 1);
  EXPECT_NE(before.find("Processor : "), std::string::npos);
  EXPECT_NE(before.find("Memory : "), std::string::npos);
  EXPECT_EQ(before.find("OpenGL"), std::string::npos);

  GLTestContext gl;
  ASSERT_TRUE(gl.Open(16, 16)) << gl.error;
  core.InitMachineInfo();
  // glGetString needs a current context and returns null without one, which would break the string
  // constructor, hence the ASSERT on Open.
  const std::string renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
  const std::string version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
  std::string after = core.GetMachineInfo();
  EXPECT_NE(after.find(cores), std::string::npos);
  EXPECT_NE(after.find("OpenGL Renderer : " + renderer), std::string::npos) << after;
  EXPECT_NE(after.find("OpenGL Version : " + version), std::string::npos) << after;
  EXPECT_GT(core.GetOpenGLVersion(), 1.0);
  EXPECT_DOUBLE_EQ(core.GetOpenGLVersion(), MachineInfo::ParseVersion(version.c_str()));
}

}  // namespace
