// The text tables of the toolkit, which users may edit in the resource tree:
// one input is read as a colour table, a font table (when a display is there
// for the GUI library), a message table and a menu text, each by a fresh asset
// manager over a file of the tree. A wx assertion counts as a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/init.h>

#include "AssetManager.h"
#include "FileAssetLoader.h"
#include "FuzzSupport.h"
#include "VaskMenuItemRecord.h"

// Each program that links the toolkit defines the global manager.
AssetManager *g_VaskAsset = nullptr;

namespace {

bool g_fonts = false;

void AbortOnWxAssert(const wxString &, int, const wxString &, const wxString &, const wxString &) { std::abort(); }

void SetUp(AssetManager &manager) {
  manager.SetLanguage("English", "American");
  manager.SetPlatform("Linux");
  auto *tree = new FileAssetLoader;
  if (!tree->Init(fuzz::ScratchDir() + "/")) std::abort();
  manager.SetAssetLoader(tree);
  manager.LoadAssets();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  fuzz::InstallQuietUI();
  wxSetAssertHandler(&AbortOnWxAssert);
  const char *display = std::getenv("DISPLAY");
  if (display && *display) {
    setenv("GDK_BACKEND", "x11", 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    setenv("NO_AT_BRIDGE", "1", 0);
    wxApp::SetInstance(new wxApp);
    g_fonts = wxEntryStart(*argc, *argv);
    wxSetAssertHandler(&AbortOnWxAssert);
  }
  std::fprintf(stderr, g_fonts ? "font tables: read\n" : "font tables: skipped (no display)\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::WriteScratchFile("table.txt", data, size);

  {
    AssetManager manager;
    SetUp(manager);
    manager.LoadColourData("table.txt");
    Color c;
    ColorA ca;
    wxColour w;
    manager.GetColour("a", c);
    manager.GetColour("a", ca);
    manager.GetColour("a", w);
  }
  if (g_fonts) {
    AssetManager manager;
    SetUp(manager);
    manager.LoadFontData("table.txt");
    wxFont f;
    if (manager.GetFont("a", f) && !f.IsOk()) std::abort();
  }
  {
    AssetManager manager;
    SetUp(manager);
    const bool first = manager.LoadMessages("table.txt");
    std::string text;
    manager.LoadText("table.txt", text);
    // A text whose first key is stored cannot load twice.
    const size_t lf = text.find('\n');
    const std::string firstKey = text.substr(0, lf);
    if (first && !text.empty() && firstKey != "FINISH" && manager.LoadMessages("table.txt")) std::abort();
    manager.GetMessage(firstKey);
  }
  {
    AssetManager manager;
    SetUp(manager);
    std::vector<MENUITEM> items;
    if (!manager.LoadMenuText("table.txt", items)) std::abort();
    for (const MENUITEM &m : items)
      if (m.text.length() > 98) std::abort();
  }
  return 0;
}
