// Turns a planet description into a planet file:
//   vkgbuild <description> <planet file>
// The plug-ins come from the engine's plug-in directory (VASK_PLUGIN_DIR).
// The file is written beside its place and renamed into it, so a failed
// build never leaves half a planet; on an error nothing is written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include "Core.h"
#include "PlanetDescription.h"

namespace {

bool WriteAtomically(const std::string &path, const std::string &bytes, std::string &error) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    error = "cannot create a file beside " + path;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // mkstemp makes it private; the planet is an ordinary file of the program.
  const bool written = done == bytes.size() && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  if (close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: vkgbuild <description> <planet file>\n";
    return 2;
  }
  const std::string input = argv[1], output = argv[2];
  std::ifstream in(input, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    std::cerr << input << ": cannot be read\n";
    return 1;
  }
  VaskInitialize();
  globalCore->Initialize(nullptr);
  std::string bytes, error;
  if (!PlanetDescription::Build(text.str(), input, *globalCore, bytes, error) ||
      !WriteAtomically(output, bytes, error)) {
    std::cerr << error << "\n";
    VaskUninitialize(globalCore);
    return 1;
  }
  VaskUninitialize(globalCore);
  return 0;
}
