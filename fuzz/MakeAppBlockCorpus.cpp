// Writes the seed corpus of the app_block target: planet files made of the
// bare core's planet data and application blocks written by the program's own
// writers, whole, truncated and with damaged counts and sizes.
// Usage: fuzz_make_app_block_corpus <corpus directory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/image.h>

#include "Camera.h"
#include "Core.h"
#include "FuzzSupport.h"
#include "VaskApp.h"
#include "VaskEntryObjects.h"
#include "VaskStream.h"
#include "VaskUplinkEntry.h"

namespace fs = std::filesystem;

namespace {

fs::path dir;

void Put(const std::string &name, const std::string &bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

wxImage *Thumb(int w, int h) {
  auto *image = new wxImage(w, h, false);
  // The image is constructed uncleared, so every byte is set here to keep the seeds reproducible.
  // Values wrap at 256: byte 19 is 247, byte 20 is 260 - 256 = 4.
  for (int i = 0; i < w * h * 3; ++i) image->GetData()[i] = static_cast<unsigned char>(i * 13);
  return image;
}

std::string PlanetData() {
  std::ostringstream o(std::ios::out | std::ios::binary);
  VaskOutputStream out(o);
  globalCore->SaveTheFile(out);
  return o.str();
}

std::string Block(VaskApp &app) {
  std::ostringstream o(std::ios::out | std::ios::binary);
  VaskOutputStream out(o);
  app.SaveLocalAppData(out);
  return o.str();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  dir = fs::path(argv[1]) / "app_block";
  fs::create_directories(dir);
  VaskInitialize();
  fuzz::InstallQuietUI();
  VaskApp app;
  // Serialised once and put in front of every seed, so planet.size() is also the offset at which
  // the application block starts; the cuts and the damaged first byte below rely on that.
  const std::string planet = PlanetData();

  Put("empty_block.vkg", planet + Block(app));
  {
    std::ostringstream o(std::ios::out | std::ios::binary);
    VaskOutputStream out(o);
    out << uint32_t(0x8A8B8C8D) << uint32_t(0xFFFF);
    Put("magic_and_end.vkg", planet + o.str());
  }

  // One record of every kind, a movie entry and a thumbnail each.
  auto *log = new VaskLogEntry(100);
  log->m_type = 101;
  log->SetThumbnail(Thumb(4, 3));
  app.GetLogEntries().push_back(log);
  auto *settings = new VaskSettingsEntry;
  settings->m_states = {{"Winter", 1, 0.5}, {"Dusk", 2, 0.25}};
  app.GetSettingsEntries().push_back(settings);
  for (int type : {100, 101, 102}) {
    auto *q = new VaskUplinkEntry(VaskRenderEntry());
    q->m_type = type;
    q->m_fileName = "Untitled" + std::to_string(type) + ".png";
    q->SetThumbnail(Thumb(2, 2));
    app.GetQueueEntries().push_back(q);
  }
  const std::string full = planet + Block(app);
  Put("records.vkg", full);
  // Cuts 20 bytes into the block, halfway through it and 3 bytes before its end. The planet data
  // stays whole in each, and the name gives the block bytes kept, so the first is
  // truncated_20.vkg.
  for (size_t cut : {planet.size() + 20, planet.size() + (full.size() - planet.size()) / 2, full.size() - 3})
    Put("truncated_" + std::to_string(cut - planet.size()) + ".vkg", full.substr(0, cut));
  std::string wrongMagic = full;
  // The exclusive or always changes the block's first byte, whatever it was, and leaves the length
  // and all other bytes alone.
  wrongMagic[planet.size()] ^= 0x55;
  Put("wrong_magic.vkg", wrongMagic);
  std::string bigThumb = full;
  const int32_t side = 5000;
  // Offsets count back from the end: 4 closing bytes, 12 pixel bytes (2 x 2 x 3) of the last queue
  // entry's thumbnail, then its two 4-byte sides. The sides then claim 5000 x 5000 x 3 =
  // 75,000,000 bytes where 12 follow. Changing that thumbnail's size, or what is written last,
  // moves these offsets.
  std::memcpy(&bigThumb[full.size() - 4 - 12 - 8], &side, 4);
  std::memcpy(&bigThumb[full.size() - 4 - 12 - 4], &side, 4);
  Put("huge_thumbnail.vkg", bigThumb);
  app.PreLoadClean();
  return 0;
}
