#pragma once
// Image files for the tests, written with the engine's writer into a
// temporary directory that goes away with the test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Bitmap.h"
#include "ImageWriter.h"

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/function-nodes-images-XXXXXX";
    const char *made = mkdtemp(tmpl);
    path = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string &name) const { return path + "/" + name; }
  std::string path;
};

// A width x height RGB image whose pixel (x, y) (y from the top) is pixel(x, y, rgb).
inline Bitmap MakeImage(int width, int height, const std::function<void(int, int, unsigned char *)> &pixel) {
  Bitmap b(width, height, 3, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixel(x, y, b.Pixel(x, y));
  return b;
}

inline Bitmap UniformImage(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  return MakeImage(width, height, [=](int, int, unsigned char *p) { p[0] = r, p[1] = g, p[2] = b; });
}

inline void WritePng(const std::string &path, const Bitmap &image) {
  std::string problem;
  ASSERT_TRUE(WriteImageFile(path, image, ImageFormat::PNG, false, &problem)) << path << ": " << problem;
}

inline void WriteText(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// Runs a test body in another working directory and comes back.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string &dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};
