// Writes the seed corpus of the resource-archive target
// (fuzz/corpus/resource_archive/seed-*) with the toolkit's archive writer,
// plus a few archives whose table of contents the writer would never make.
// The same bytes on every run; inputs a campaign found (found-*) stay.
//
// Usage: fuzz_make_archive_corpus <corpus directory>   (make-corpus.sh runs it)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VaskStream.h"
#include "WriteResourceArchive.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;

void Put(const fs::path &dir, const std::string &name, const std::string &bytes) {
  std::ofstream out(dir / ("seed-" + name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
    ++failures;
  }
}

void PutArchive(const fs::path &dir, const std::string &name, const std::vector<ResourceArchiveEntry> &entries) {
  std::string bytes, problem;
  if (!BuildResourceArchive(entries, bytes, &problem)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
    ++failures;
    return;
  }
  Put(dir, name, bytes);
}

// An archive whose table of contents is given as text.
std::string Raw(const std::string &body, const std::string &toc) {
  std::ostringstream out(std::ios::binary);
  VaskOutputStream stream(out);
  stream << static_cast<uint32_t>(4 + body.size());
  stream.Write(body.data(), body.size());
  stream << toc;
  return out.str();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  const fs::path dir = fs::path(argv[1]) / "resource_archive";
  fs::create_directories(dir);
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("seed-", 0) == 0) fs::remove(e.path());

  PutArchive(dir, "empty.vkm", {});
  PutArchive(dir, "one-text.vkm", {{"vask_colours.txt", "", "", "", "white 1 1 1\r\nblack 0 0 0\r\n"}});
  PutArchive(dir, "keys.vkm",
             {{"Button.PNG", "Linux", "", "", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
              {"menu.txt", "Generic", "English", "American", "1 &File\n2 -\n3 Quit"},
              {"menu.txt", "Linux", "English", "", "1 File\r2 Quit\r"},
              {"skin.sts", "Generic", "", "", "image skin.png\noff 0 0 10 10\n"},
              {"zero.txt", "", "", "", ""}});
  std::vector<ResourceArchiveEntry> many;
  for (int i = 0; i < 40; ++i)
    many.push_back({"entry" + std::to_string(i) + ".txt", i % 2 ? "Generic" : "", i % 3 ? "english" : "",
                    i % 5 ? "" : "american", std::string(static_cast<size_t>(i), static_cast<char>('a' + i % 26))});
  PutArchive(dir, "many.vkm", many);
  // Tables the writer refuses to make: odd separators, bad offsets, extra fields.
  Put(dir, "crlf-table.vkm", Raw("ABCDEFGHIJ", "a.txt NONE NONE NONE 4 6\r\nb.txt linux NONE NONE 6 14\r\n"));
  Put(dir, "cr-table.vkm", Raw("ABCD", "a.txt NONE NONE NONE 4 5\rb.txt NONE NONE NONE 5 6\r"));
  Put(dir, "bad-offsets.vkm",
      Raw("ABCDEFGH",
          "back.txt NONE NONE NONE 9 7\nneg.txt NONE NONE NONE -5 6\n"
          "past.txt NONE NONE NONE 4 99\nok.txt NONE NONE NONE 4 12 extra\n"));
  Put(dir, "short-lines.vkm",
      Raw("AB", "\n\nshort.txt NONE NONE 4\nword.txt NONE NONE NONE x 6\nNONE none None NONE 4 6"));

  if (failures) return 1;
  std::printf("wrote the resource_archive seeds into %s\n", dir.c_str());
  return 0;
}
