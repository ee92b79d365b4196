// Image scripts, which users may edit in the resource tree. One input is the
// body of a script: its first byte picks the kind of the size line the target
// writes itself ("rgb", "rgba" or "gui8", 4 x 2 pixels), and every image word
// is mapped onto a name of a small fixture tree, so that the deliberate stops
// (a broken first line, a missing image asset) are not what is found. The
// script is then run as a single image, as an image set and as a GUI image by
// a fresh asset manager, and as an edit-box skin through the interpreter's
// edit-widget entry (the list-box entry makes GUI bitmaps, which need a
// display); fixture scripts name the input, so runs nest and cycle.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include "AssetManager.h"
#include "Bitmap.h"
#include "FileAssetLoader.h"
#include "FuzzSupport.h"
#include "ImageScriptParser.h"
#include "VaskEditInfo.h"
#include "VaskImageCache.h"

AssetManager *g_VaskAsset = nullptr;

namespace {

const char *const kNames[] = {"ramp.png", "alpha.png", "small.png", "inner.sts", "nested.sts", "input.sts"};

void AbortOnWxAssert(const wxString &, int, const wxString &, const wxString &, const wxString &) { std::abort(); }

std::string Png(int w, int h, bool alpha) {
  wxImage image(w, h);
  if (alpha) image.SetAlpha();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char g = static_cast<unsigned char>((x * 85 + y * 40) & 255);
      image.SetRGB(x, y, g, g, g);
      if (alpha) image.SetAlpha(x, y, static_cast<unsigned char>(255 - g));
    }
  wxMemoryOutputStream out;
  if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) std::abort();
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(&bytes[0], bytes.size());
  return bytes;
}

void Write(const std::string &name, const std::string &bytes) {
  fuzz::WriteScratchFile(name, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

bool IsFixtureName(const std::string &word) {
  for (const char *name : kNames)
    if (word == name) return true;
  return false;
}

std::string Mapped(const std::string &word) {
  if (IsFixtureName(word)) return word;
  unsigned h = 0;
  for (unsigned char c : word) h = h * 31 + c;
  return kNames[h % (sizeof(kNames) / sizeof(kNames[0]))];
}

// The line with its image word, if its command has one, replaced by a fixture name.
std::string MapLine(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  if (words.empty()) return line;
  size_t image = 0;
  if (words[0] == "copy" || words[0] == "copya" || words[0] == "setalphafromgrey")
    image = 1;
  else if (words[0] == "map" || words[0] == "mapmask")
    image = 2;
  if (image == 0 || words.size() <= image) return line;
  words[image] = Mapped(words[image]);
  std::string out;
  for (const std::string &each : words) out += (out.empty() ? "" : " ") + each;
  return out;
}

void SetUp(AssetManager &manager) {
  manager.SetLanguage("English", "American");
  manager.SetPlatform("Linux");
  auto *tree = new FileAssetLoader;
  if (!tree->Init(fuzz::ScratchDir() + "/")) std::abort();
  manager.SetAssetLoader(tree);
  manager.LoadAssets();
  const char *const colours[] = {"pink", "red", "blue", "purple", "brown", "green", "orange", "lightblue"};
  int i = 0;
  for (const char *c : colours) manager.SetColour(c, 30 * i++, 200, 100, 255);
  manager.SetColour("glass", 10, 20, 30, 128);
  manager.SetFont("mono", wxFont());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::InstallQuietUI();
  wxInitialize();
  wxSetAssertHandler(&AbortOnWxAssert);
  wxImage::AddHandler(new wxPNGHandler);
  Write("ramp.png", Png(4, 2, false));
  Write("alpha.png", Png(4, 2, true));
  Write("small.png", Png(10, 10, false));
  Write("inner.sts", "size rgb 4 2\nclear red\nmap blue ramp.png\nassign image\nfinish\n");
  Write("nested.sts", "size rgba 4 2\ncopya input.sts\nassign image\nfinish\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  static const char *const kinds[] = {"rgb", "rgba", "gui8"};
  std::string script = std::string("size ") + kinds[data[0] % 3] + " 4 2\n";
  const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
  size_t start = 0;
  while (start <= body.size()) {
    size_t lf = body.find('\n', start);
    const bool last = lf == std::string::npos;
    if (last) lf = body.size();
    script += MapLine(body.substr(start, lf - start));
    if (!last) script += '\n';
    start = lf + 1;
  }
  Write("input.sts", script);

  AssetManager manager;
  SetUp(manager);
  const BitmapA *image = nullptr;
  if (manager.LoadImageCached("input.sts", image) && image) {
    // Every pixel read: a buffer smaller than it claims shows.
    unsigned sum = 0;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) sum += image->Pixel(x, y)[3];
    (void)sum;
  }
  const VaskBitmapACache *set = nullptr;
  if (!manager.LoadImagesCached("input.sts", set) || !set) std::abort();
  for (const auto &slot : set->m_images)
    if (slot.pVal && (slot.pVal->width != 4 || slot.pVal->height != 2)) std::abort();
  const wxImage *gui = nullptr;
  manager.LoadImageCached("nested.sts", gui);
  if (!manager.GetCurrentScriptName().empty()) std::abort();

  // The edit line's reader: a result false only without an edit line.
  ImageScriptParser parser;
  parser.owner = &manager;
  BitmapA background;
  VaskEditInfo edit;
  const bool read = parser.CreateEditWidget(script, background, &edit);
  delete parser.workingImage;
  if (!read && edit.left != -999) std::abort();
  if (!background.Empty() && (background.width != 4 || background.height != 2)) std::abort();
  return 0;
}
