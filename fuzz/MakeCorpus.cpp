// Writes the fuzz targets' seed corpora (fuzz/corpus/<target>/seed-*) with the
// project's own writers, the same bytes on every run: small images of every
// kind the loader reads, ISO 8211 modules and raster transfers, elevation
// text files, an object stream of every plug-in class plus a few graphs and
// fractals with each noise basis, planet files of the test scenes and of
// fractal terrains, and camera movies.
// Inputs a campaign found (found-*) are left where they are.
//
// Usage: fuzz_make_corpus <corpus directory>   (VASK_PLUGIN_DIR: the plug-ins)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BasisUsers.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "DemWriter.h"
#include "Function.h"
#include "FuzzSupport.h"
#include "ISO8211Writer.h"
#include "ImageWriter.h"
#include "ObjectStream.h"
#include "PlanetTestScenes.h"
#include "Plugin.h"
#include "SdtsFuzzInput.h"
#include "SdtsWriter.h"
#include "SimpleAnimation.h"
#include "VaskStream.h"

namespace fs = std::filesystem;
namespace w = iso8211_writer;

namespace {

fs::path root;
int failures = 0;

// Empties the target's directory of earlier seeds.
fs::path TargetDir(const std::string &target) {
  fs::path dir = root / target;
  fs::create_directories(dir);
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("seed-", 0) == 0) fs::remove(e.path());
  return dir;
}

void Put(const fs::path &dir, const std::string &name, const std::string &bytes) {
  std::ofstream out(dir / ("seed-" + name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
    ++failures;
  }
}

std::string Contents(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Bitmap Pattern(int w, int h, int format) {
  Bitmap b(w, h, format, 0);
  unsigned seed = 12345u;
  for (size_t i = 0; i < b.ByteCount(); ++i) {
    seed = seed * 1103515245u + 12345u;
    b.data[i] = static_cast<unsigned char>(seed >> 16);
  }
  return b;
}

void Images() {
  const fs::path files = TargetDir("image_file"), png = TargetDir("png_decode");
  const fs::path scratch = root / ".images.tmp";
  fs::create_directories(scratch);
  struct Kind {
    ImageFormat format;
    const char *ext;
    int pixelFormat;
  } kinds[] = {{ImageFormat::PNG, "png", 3},  {ImageFormat::PNG, "png", 1},  {ImageFormat::JPEG, "jpg", 3},
               {ImageFormat::TIFF, "tif", 3}, {ImageFormat::TIFF, "tif", 1}, {ImageFormat::TGA, "tga", 3},
               {ImageFormat::BMP, "bmp", 3}};
  for (const Kind &k : kinds) {
    const std::string name = std::string(k.pixelFormat == 1 ? "grey." : "rgb.") + k.ext;
    const fs::path path = scratch / name;
    std::string problem;
    if (!WriteImageFile(path.string(), Pattern(7, 5, k.pixelFormat), k.format, false, &problem)) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
      ++failures;
      continue;
    }
    const std::string bytes = Contents(path);
    Put(files, name, bytes);
    if (k.format == ImageFormat::PNG) Put(png, name, bytes);
  }
  fs::remove_all(scratch);
}

std::vector<int> Ramp(int rows, int columns) {
  std::vector<int> v;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) v.push_back(100 + 10 * r + c - (r == 0 && c == 0 ? 200 : 0));
  return v;
}

void Iso8211AndTransfers() {
  using namespace sdts_writer;
  const fs::path modules = TargetDir("iso8211"), transfers = TargetDir("sdts_dem");
  const std::vector<CatalogEntry> entries = {{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}};
  const std::string catalog = Catalog(entries).Bytes(), domain = Domain().Bytes(),
                    layout = Layout({{"3", "4"}}).Bytes();
  Put(modules, "catalog.ddf", catalog);
  Put(modules, "domain.ddf", domain);
  Put(modules, "layout.ddf", layout);
  Put(modules, "cells-b16.ddf", Cells(Ramp(3, 4), 4, CellForm::Binary16).Bytes());
  Put(modules, "cells-i6.ddf", Cells(Ramp(2, 3), 3, CellForm::Characters).Bytes());
  Put(modules, "cells-b32.ddf", Cells(Ramp(2, 2), 2, CellForm::Binary32).Bytes());
  // Data records after one that lends them its directory.
  const std::string ddr = w::DescriptiveRecord(
      {{"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""}, {"PAIR", "1600;&", "Pair", "N!V", "(I,R)"}});
  auto pair = [](const std::string &id, const std::string &n, const std::string &v) {
    return std::vector<w::Field>{{"0001", id}, {"PAIR", w::Var(n) + w::Var(v)}};
  };
  Put(modules, "reused-directory.ddf",
      ddr + w::DataRecord(pair("1", "10", "1.5"), 'R') + w::FieldArea(pair("2", "-20", "2E3")));

  auto pack = [](const std::vector<std::string> &files) {
    std::string out;
    for (size_t i = 0; i < files.size(); ++i) out += (i ? std::string(fuzz::kSdtsSeparator) : "") + files[i];
    return out;
  };
  Put(transfers, "binary16.sdts", pack({catalog, domain, layout, Cells(Ramp(3, 4), 4).Bytes()}));
  Put(transfers, "characters.sdts",
      pack({catalog, domain, Layout({{"5", "5"}}).Bytes(), Cells(Ramp(5, 5), 5, CellForm::Characters).Bytes()}));
}

void ElevationText() {
  using namespace dem_writer;
  const fs::path dir = TargetDir("usgs_dem");
  Dem d;
  d.profiles = {{0, {1234, -5, 0, 1234567}}, {0, {7, 8, 9}}, {0, {-32767, 42}}};
  Put(dir, "lines.dem", d.Text());
  Put(dir, "records.dem", d.FixedRecords());
  Dem e;
  e.exponent = 'E';
  e.profiles = {{0, {1, 2}}, {0, {3, 4}}};
  Put(dir, "e-exponent.dem", e.Text());
}

// The stored roots; empty, and reported, when they do not load back whole
// (such a seed would seed nothing).
std::string Stream(const std::vector<Plugged *> &roots) {
  std::ostringstream s;
  VaskOutputStream out(s);
  if (!ObjectStream::Save(out, roots)) ++failures;
  std::istringstream back(s.str());
  VaskInputStream in(back);
  globalCore->loading = 1;  // as the fuzz target loads it
  ObjectStream::Result r = ObjectStream::Load(in, globalCore->GetElectrician(), &globalCore->defaultContext);
  globalCore->loading = 0;
  bool whole = r.ok && r.problems.empty() && r.objects.size() == ObjectStream::Reachable(roots).size();
  for (Plugged *p : r.objects) {
    whole = whole && p;
    delete p;
  }
  if (!whole) {
    std::fprintf(stderr, "stream of %s does not load back whole\n", roots[0]->ClassName().c_str());
    for (const std::string &problem : r.problems) std::fprintf(stderr, "  %s\n", problem.c_str());
    return std::string();
  }
  return s.str();
}

void Free(const std::vector<Plugged *> &roots) {
  for (Plugged *p : ObjectStream::Reachable(roots)) delete p;
}

// A new object of the class with every empty sub-plug slot given its default.
Plugged *Made(Plugin *factory) {
  Plugged *o = factory->Create();
  if (ParamObj *po = dynamic_cast<ParamObj *>(o))
    for (int k = 0; k < po->numSubPlugs; ++k)
      if (!po->GetSubPlug(k))
        if (ParamObj *sub = po->SubPlugCreate(k)) po->SetSubPlug(k, sub);
  return o;
}

// The class's unique id as the seeds' names give it.
std::string Hex(Plugin *factory) {
  char name[16];
  std::snprintf(name, sizeof name, "%05X", static_cast<unsigned>(factory->UniqueID()));
  return name;
}

void ObjectStreams() {
  const fs::path dir = TargetDir("object_stream");
  globalCore->Initialize(nullptr);
  Electrician &e = globalCore->GetElectrician();
  std::vector<Plugin *> functions;
  for (int i = 0; i < e.NumPlugins(); ++i) {
    Plugin *factory = e.GetByIndex(i);
    Plugged *o = Made(factory);
    if (!o) continue;
    const std::string bytes = Stream({o});
    if (!bytes.empty()) Put(dir, "class-" + Hex(factory) + ".vob", bytes);
    if (dynamic_cast<Function *>(o)) functions.push_back(factory);
    Free({o});
  }
  // Graphs: a function's first parameter driven by another class, which is
  // itself driven by a third.
  const size_t n = functions.size();
  for (size_t k = 0; n >= 3 && k < 8; ++k) {
    auto *top = dynamic_cast<Function *>(Made(functions[(k * 5) % n]));
    auto *mid = dynamic_cast<Function *>(Made(functions[(k * 5 + 7) % n]));
    auto *leaf = dynamic_cast<Function *>(Made(functions[(k * 5 + 13) % n]));
    ConnectGenerator(top->GetParam(0), mid);
    ConnectGenerator(mid->GetParam(0), leaf);
    const std::string bytes = Stream({top});
    if (bytes.empty()) ++failures;
    Put(dir, "graph-" + std::to_string(k) + ".vob", bytes);
    Free({top, mid, leaf});
  }

  // Fractals evaluating a noise basis: every fractal with every basis, and
  // chains of two fractals, the first one's parameter 0 driven by the second,
  // each basis once the first one's.
  const fuzz::BasisUsers users = fuzz::FindBasisUsers(e);
  if (users.bases.empty() || users.fractals.empty()) {
    std::fprintf(stderr, "no noise bases or no fractals to seed with them\n");
    ++failures;
    return;
  }
  auto put = [&](const std::string &name, const std::vector<Plugged *> &roots, const std::vector<Plugged *> &all) {
    const std::string bytes = Stream(roots);
    if (bytes.empty())
      ++failures;
    else
      Put(dir, name, bytes);
    Free(all);
  };
  for (Plugin *fractal : users.fractals)
    for (Plugin *basis : users.bases)
      if (Function *f = fuzz::FractalWithBasis(fractal, basis))
        put("fractal-" + Hex(fractal) + "-basis-" + Hex(basis) + ".vob", {f}, {f});
  const size_t nf = users.fractals.size(), nb = users.bases.size();
  for (size_t b = 0; b < nb; ++b) {
    Function *first = fuzz::FractalWithBasis(users.fractals[(2 * b) % nf], users.bases[b]);
    Function *second = fuzz::FractalWithBasis(users.fractals[(2 * b + 1) % nf], users.bases[(b + 1) % nb]);
    if (!first || !second) {
      for (Function *f : {first, second})
        if (f) Free({f});
      continue;
    }
    ConnectGenerator(first->GetParam(0), second);
    put("chain-" + Hex(users.bases[b]) + ".vob", {first}, {first, second});
  }
}

// Planet files of the test scenes, with parts the plug-ins make: the first
// atmosphere, backdrop, cloud layer and helper object the registry offers,
// and a graph of three functions on the terrain. Each must load back whole.
void PlanetFiles() {
  const fs::path dir = TargetDir("planet_file");
  Electrician &e = globalCore->GetElectrician();
  auto first = [&](OTYPE type, size_t skip = 0) -> Plugged * {
    for (int i = 0; i < e.NumPlugins(); ++i) {
      Plugin *factory = e.GetByIndex(i);
      if (factory->Type() == type && skip-- == 0) return Made(factory);
    }
    return nullptr;
  };
  auto save = [&](Core &core, const std::string &name) {
    std::ostringstream s;
    VaskOutputStream out(s);
    if (!core.SaveTheFile(out)) ++failures;
    const std::string bytes = s.str();
    std::istringstream back(bytes);
    VaskInputStream in(back);
    fuzz::DrainCoreMessages();
    std::string caption, message;
    if (!globalCore->LoadTheFile(in) || globalCore->GetQueuedMessage(caption, message)) {
      std::fprintf(stderr, "planet file %s does not load back whole: %s\n", name.c_str(), message.c_str());
      ++failures;
    }
    fuzz::DrainCoreMessages();
    Put(dir, name, bytes);
  };
  {
    Core bare;
    save(bare, "bare.vkg");
  }
  for (size_t variant = 0; variant < 2; ++variant) {
    Core core;
    PlanetTestParts parts;
    parts.atmosphere = dynamic_cast<ParamObj *>(first(OTYPE_ATMOSPHERE, variant));
    parts.backdrop = dynamic_cast<ParamObj *>(first(OTYPE_BACKDROP, variant));
    parts.cloudLayer = dynamic_cast<ParamObj *>(first(OTYPE_CLOUDLAYER, variant));
    parts.helper = dynamic_cast<PreviewObject *>(first(OTYPE_HELPEROBJECT, variant));
    for (size_t k = 0; k < 3; ++k)
      if (auto *f = dynamic_cast<Function *>(first(OTYPE_FUNCTION, variant * 3 + k * 4))) parts.chain.push_back(f);
    BuildPlanetTestScene(core, parts);
    save(core, "scene-" + std::to_string(variant) + ".vkg");
  }
  // Terrains of two fractals, the second driving the first: every basis in
  // one of them.
  const fuzz::BasisUsers users = fuzz::FindBasisUsers(e);
  const size_t nf = users.fractals.size(), nb = users.bases.size();
  for (size_t b = 0; nf && b < nb; b += 2) {
    Core core;
    PlanetTestParts parts;
    for (size_t k = 0; k < 2; ++k)
      if (Function *f = fuzz::FractalWithBasis(users.fractals[(b + k * 7) % nf], users.bases[(b + k) % nb]))
        parts.chain.push_back(f);
    BuildPlanetTestScene(core, parts);
    save(core, "fractal-terrain-" + Hex(users.bases[b]) + ".vkg");
  }
}

class StepClock : public SimpleAnimation::Clock {
 public:
  long now = 0;
  void Start(long ms) override { offset_ = ms - now; }
  long Time() override { return now + offset_; }

 private:
  long offset_ = 0;
};

// Camera movies as the movie's own writer stores them: a flight of the core
// camera, the same trimmed and re-timed, one too short to play, an empty one.
void CameraMovies() {
  const fs::path dir = TargetDir("camera_movie");
  Camera *camera = globalCore->CurrentScene()->camera;
  FunContext *ctx = &globalCore->CurrentScene()->defaultContext;
  auto record = [&](SimpleAnimation &movie, int frames) {
    auto clock = std::make_unique<StepClock>();
    StepClock *c = clock.get();
    movie.SetClock(std::move(clock));
    camera->SetPosition(Vec3d(7000, 0, 0), ctx);
    movie.StartRecording();
    for (int i = 1; i < frames; ++i) {
      c->now += 33 + (i % 3) * 10;
      double a = 0.05 * i;
      camera->SetPosition(Vec3d(7000 * std::cos(a), 7000 * std::sin(a), 50.0 * i), ctx);
      camera->SetOrientation(Quaternion::FromAxisAngle(Vec3d(0, 0, 1), a), ctx);
      movie.AddKeyFrame(camera);
    }
    movie.StopRecording();
  };
  auto save = [&](const SimpleAnimation &movie, const std::string &name) {
    std::ostringstream s;
    VaskOutputStream out(s);
    movie.SaveAnimData(out);
    Put(dir, name, s.str());
  };
  SimpleAnimation flight(33), trimmed(33), shortOne(33), empty(33);
  record(flight, 8);
  save(flight, "flight.vam");
  trimmed = flight;
  trimmed.SetStartTime(0.05);
  trimmed.SetEndTime(0.2);
  trimmed.SetCurrentDuration(20);
  trimmed.m_frameRate = 24;
  save(trimmed, "trimmed.vam");
  record(shortOne, 2);
  save(shortOne, "two-keyframes.vam");
  save(empty, "empty.vam");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  root = argv[1];
  fuzz::InstallQuietUI();
  Images();
  Iso8211AndTransfers();
  ElevationText();
  ObjectStreams();
  PlanetFiles();
  CameraMovies();
  return failures ? 1 : 0;
}
