/*
 * A test keeps a ScratchDir on the stack, builds paths inside it with the / operator and passes
 * them to WriteAll and ReadAll. The destructor deletes the directory with its contents, so results
 * must be read back before the object goes out of scope.
 */
#pragma once
// Helpers of the image tests: a scratch directory and whole-file access.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScratchDir {
 public:
  ScratchDir() {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array. If
    // it fails, path_ stays empty and the destructor removes nothing.
    char tmpl[] = "/tmp/vask-images-XXXXXX";
    path_ = mkdtemp(tmpl) ? tmpl : "";
  }
  ~ScratchDir() {
    // Taking an error_code makes remove_all report failure without a filesystem exception leaving
    // the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }
  const std::string &Path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto &e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::string path_;
};

inline std::vector<unsigned char> ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string &path, const std::vector<unsigned char> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
