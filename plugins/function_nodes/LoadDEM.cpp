// The heightfield node's elevation-model loader: the file's profiles become
// the grid, and the grid is also left as text in "dem3.dat".
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FBitmapHeight.h"
#include "FLoadDEM.h"

namespace {

const char kDumpName[] = "dem3.dat";

bool WriteRows(std::FILE *out, const double *grid, int width, int height) {
  char number[64];
  for (int y = 0; y < height; ++y) {
    if (std::fprintf(out, "%d\n", y) < 0) return false;
    const double *row = grid + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      // Six significant digits, the same whatever decimal mark the host program chose.
      auto r = std::to_chars(number, number + sizeof number - 1, row[x], std::chars_format::general, 6);
      *r.ptr++ = ' ';
      if (std::fwrite(number, 1, static_cast<size_t>(r.ptr - number), out) != static_cast<size_t>(r.ptr - number))
        return false;
    }
    if (std::fputc('\n', out) == EOF) return false;
  }
  return true;
}

// Written beside its final name and renamed over it, so a reader never sees
// half a file and a link standing at the name is replaced, not followed.
// Failing to write it costs the load nothing.
void WriteDump(const double *grid, int width, int height) {
  char temp[] = "dem3.dat.XXXXXX";
  int fd = mkstemp(temp);
  if (fd < 0) return;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE *out = fdopen(fd, "w");
  if (!out) {
    close(fd);
    unlink(temp);
    return;
  }
  bool ok = WriteRows(out, grid, width, height);
  ok = std::fflush(out) == 0 && ok;
  ok = fsync(fileno(out)) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temp, kDumpName) != 0) unlink(temp);
}

}  // namespace

void FBitmapHeight::LoadDEMFile(std::string &name) {
  std::ifstream file(name);
  FLoadDEM reader;
  if (!file.is_open()) return ReportLoadFailure("Unable to open the file " + name);
  // A file that opened but whose counts or elevations cannot be read (cut
  // short, damaged, or no model at all) is not loaded, and the box says so.
  const bool ok = reader.LoadFile(file);
  file.close();
  if (!ok) return ReportLoadFailure("The file " + name + " is damaged or holds no elevation model");
  double *grid = reader.GetData();
  if (!grid && int64_t(reader.NumberProfiles()) * reader.MaxProfile() > 0)
    return ReportLoadFailure("Not enough memory to load the file " + name);
  // A grid without cells stays the node's empty grid.
  if (grid) {
    heights = grid;
    gridWidth = reader.MaxProfile();
    gridHeight = reader.NumberProfiles();
    NoteRange();
  }
  WriteDump(heights, gridWidth, gridHeight);
}
