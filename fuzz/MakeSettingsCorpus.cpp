// Writes the seed corpora of the interface settings file and the preferences
// file from the program's own writers. Usage: fuzz_make_settings_corpus
// <corpus directory> <resource tree>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "VaskApp.h"
#include "VaskRenderObj.h"
#include "VaskStream.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened as well as for an empty one, so a caller
// tells neither apart.
std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name is used as it stands: callers put "seed-" in front themselves, which is what lets the
// next run find and remove the file.
void Put(const fs::path &dir, const std::string &name, const std::string &bytes) {
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_make_settings_corpus <corpus directory> <resource tree>\n";
    return 2;
  }
  fuzz::InstallQuietUI();
  const fs::path settings = fs::path(argv[1]) / "ui_settings", prefs = fs::path(argv[1]) / "user_preferences";
  // Only the seeds are rewritten; inputs found by campaigns stay.
  for (const fs::path &dir : {settings, prefs}) {
    // Created first, because iterating over a directory that does not exist throws.
    fs::create_directories(dir);
    for (const auto &entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("seed-", 0) == 0) fs::remove(entry.path());
  }

  VaskApp app;
  app.CreateBuiltInPresets();
  const std::string scratch = fuzz::ScratchDir() + "/Vaskglobe.ini";
  // The settings are saved to this scratch file, and each pass below copies its bytes into the
  // corpus.
  app.SetSettingsPath(scratch);
  // Stored presets: none, then one, then three of the built-in ones' settings.
  const int counts[] = {0, 1, 3};
  const int modes[] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    std::string presets;
    {
      std::ostringstream bytes;
      VaskOutputStream out(bytes);
      // The stored form is put together by hand: the number 1, the count, then that many entries.
      // Pass 2 writes 1, 3 and the built-in presets 0 to 2, so at least three must exist.
      out << uint32_t(1) << uint32_t(counts[i]);
      for (int k = 0; k < counts[i]; ++k) app.GetBuiltInPresets()[size_t(k)]->SaveEntryData(out);
      presets = bytes.str();
    }
    std::istringstream in(presets);
    VaskInputStream stream(in);
    app.LoadRenSetData(stream);
    app.SetInterfaceMode(modes[i]);
    if (!app.SaveUISettings()) return 1;
    Put(settings, "seed-written-" + std::to_string(i), Read(scratch));
  }
  app.FreePresets();

  const std::string defaults = Read(fs::path(argv[2]) / "Generic" / "DefaultUserPref.txt");
  // A missing defaults file ends the run here, with the settings seeds already written.
  if (defaults.empty()) return 1;
  Put(prefs, "seed-default", defaults);
  Put(prefs, "seed-edited",
      "# edited by hand\nTOOLTIPS FALSE\ntooltipdelay 750.9\n\ntempfile yes\n"
      "tempfilename My Temp.vkg\n#tempfile true\nlanguage english\n");
  // One key four times over: huge, negative, not a number, and hexadecimal (0x1p4 is 16) with a
  // CRLF ending.
  Put(prefs, "seed-numbers", "tooltipdelay 1e12\ntooltipdelay -3.5\ntooltipdelay nan\ntooltipdelay 0x1p4\r\n");
  std::cout << "settings corpora written\n";
  return 0;
}
