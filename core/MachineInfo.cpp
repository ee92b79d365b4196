/*
 * Gathers facts about the machine from /proc/cpuinfo, sysconf and glGetString and formats them as
 * text. The constructor fills in processor, cores and memory, while the OpenGL strings stay empty
 * until ReadOpenGL has run. ReadOpenGL also derives the numeric version through ParseVersion.
 */
#include "MachineInfo.h"

#include <unistd.h>

#include <GL/gl.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {
std::string Trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// The first of the keys /proc/cpuinfo names (x86 "model name", others
// "Processor", "cpu model" or "Hardware").
std::string ProcessorModel() {
  std::ifstream in("/proc/cpuinfo");
  const char *keys[] = {"model name", "Processor", "cpu model", "Hardware", "cpu"};
  std::string found[5];
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = Trim(line.substr(0, colon));
    // The first non-empty value of a key is kept, so the repeated entries of further cores change
    // nothing. The order of keys, not of the file's lines, decides which one is returned.
    for (int k = 0; k < 5; ++k)
      if (found[k].empty() && key == keys[k]) found[k] = Trim(line.substr(colon + 1));
  }
  for (const std::string &f : found)
    if (!f.empty()) return f;
  return "unknown processor";
}

std::string GLString(GLenum which) {
  // glGetString gives null on an error, and a std::string must not be built from null.
  const GLubyte *s = glGetString(which);
  return s ? reinterpret_cast<const char *>(s) : "";
}
}  // namespace

MachineInfo::MachineInfo() {
  processor = ProcessorModel();
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf answers -1 on failure; the fallback may itself give 0 when the count is unknown.
  cores = n > 0 ? static_cast<int>(n) : static_cast<int>(std::thread::hardware_concurrency());
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  // Both factors are widened first, so the product cannot overflow a 32-bit long.
  if (pages > 0 && pageSize > 0) memoryBytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

void MachineInfo::ReadOpenGL() {
  glVersion = GLString(GL_VERSION);
  glRenderer = GLString(GL_RENDERER);
  glVendor = GLString(GL_VENDOR);
  glVersionNumber_ = ParseVersion(glVersion.c_str());
}

double MachineInfo::ParseVersion(const char *version) {
  if (!version) return 0.0;
  const char *p = version;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0.0;
  double major = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)) && major < 1e6) major = major * 10 + (*p++ - '0');
  if (*p != '.' || !std::isdigit(static_cast<unsigned char>(p[1]))) return 0.0;
  ++p;
  // The minor number as digits after the point: "4.5" is 4.5, "1.2.1" 1.2.
  double minor = 0, scale = 1;
  int digits = 0;
  // For "4.60" minor becomes 60 and scale 100, which gives 4.6. Stopping after six digits keeps
  // scale at 1000000 or less.
  while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 6) {
    minor = minor * 10 + (*p++ - '0');
    scale *= 10;
    ++digits;
  }
  return major + minor / scale;
}

std::string MachineInfo::Lines() const {
  char buf[256];
  std::string out = "Processor : " + processor + "\n";
  std::snprintf(buf, sizeof buf, "Cores : %d\n", cores);
  out += buf;
  std::snprintf(buf, sizeof buf, "Memory : %llu MB", static_cast<unsigned long long>(memoryBytes / (1024 * 1024)));
  out += buf;
  if (!glVersion.empty() || !glRenderer.empty() || !glVendor.empty()) {
    out += "\nOpenGL Version : " + glVersion;
    out += "\nOpenGL Renderer : " + glRenderer;
    out += "\nOpenGL Vendor : " + glVendor;
  }
  return out;
}
