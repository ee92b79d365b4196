#pragma once
// What the information box tells about the machine: the processor, its
// cores, the memory and, once a context has been asked, OpenGL's strings.
#include <cstdint>
#include <string>

class MachineInfo {
 public:
  // Reads the processor, core count and memory from the system.
  MachineInfo();
  // Needs a current context: GL_VERSION, GL_RENDERER and GL_VENDOR.
  void ReadOpenGL();
  // The leading "major.minor" of a version string; 0 for none or one that
  // does not start with digits.
  static double ParseVersion(const char *version);

  // One fact a line; the OpenGL lines only once known.
  std::string Lines() const;
  double OpenGLVersion() const { return glVersionNumber_; }

  std::string processor;
  int cores = 0;
  uint64_t memoryBytes = 0;
  std::string glVersion, glRenderer, glVendor;

 private:
  double glVersionNumber_ = 0.0;
};
