// The shipped seeds hold what the targets are to reach: every noise basis
// evaluated by every fractal in an object stream, fractals driving fractals,
// and planet terrains of fractals with every basis.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BasisUsers.h"
#include "Core.h"
#include "Function.h"
#include "FuzzSupport.h"
#include "Noise.h"
#include "ObjectStream.h"
#include "Planet.h"
#include "Plugin.h"

namespace fs = std::filesystem;

namespace {

// Reads whole, in binary, the files of one target's corpus directory whose names start with
// "seed-"; other files there are ignored. Directory order is unspecified, which is harmless here
// because the tests only gather ids into sets.
std::vector<std::string> Seeds(const std::string &target) {
  std::vector<std::string> bytes;
  for (const auto &entry : fs::directory_iterator(fs::path(VASK_CORPUS_DIR) / target))
    if (entry.path().filename().string().rfind("seed-", 0) == 0) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      bytes.push_back(s.str());
    }
  return bytes;
}

// The basis in the function's noise slot, or null.
Noise *BasisOf(Function *f) {
  // The test of f lets callers pass the result of a failed dynamic_cast straight in. A slot that
  // takes noise but holds none is passed over, and the first basis found wins.
  for (int k = 0; f && k < f->numSubPlugs; ++k)
    if (fuzz::TakesNoise(*f, k))
      if (auto *basis = dynamic_cast<Noise *>(f->GetSubPlug(k))) return basis;
  return nullptr;
}

class SeedCorpus : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so both tests share one initialised core.
  static void SetUpTestSuite() {
    fuzz::InstallQuietUI();
    globalCore->Initialize(nullptr);
  }
  void SetUp() override {
    users = fuzz::FindBasisUsers(globalCore->GetElectrician());
    // Without these checks a run that found no plug-ins would pass, since the loops over users
    // would be empty and the id sets compared would both be empty.
    ASSERT_FALSE(users.bases.empty()) << "no noise bases: VASK_PLUGIN_DIR";
    ASSERT_FALSE(users.fractals.empty());
    for (Plugin *b : users.bases) allBases.insert(b->UniqueID());
  }
  fuzz::BasisUsers users;
  std::set<uint32_t> allBases;
};

TEST_F(SeedCorpus, EveryFractalEvaluatesEveryBasisAndFractalsDriveFractalsInTheObjectStreams) {
  std::set<std::pair<uint32_t, uint32_t>> pairs;  // (fractal, basis)
  std::set<uint32_t> drivenBases;                 // the bases of fractals another fractal drives
  for (const std::string &bytes : Seeds("object_stream")) {
    std::istringstream stored(bytes);
    VaskInputStream in(stored);
    // The flag is up only while the stream loads, and is lowered before the objects are looked at.
    globalCore->loading = 1;
    ObjectStream::Result r = ObjectStream::Load(in, globalCore->GetElectrician(), &globalCore->defaultContext);
    globalCore->loading = 0;
    for (Plugged *p : r.objects) {
      auto *f = dynamic_cast<Function *>(p);
      Noise *basis = BasisOf(f);
      if (!basis) continue;
      pairs.insert({f->UniqueID(), basis->UniqueID()});
      // Here f is the driven fractal: one of its parameters takes its value from a function that
      // has a basis too. The id recorded is that of f's own basis, not the driver's.
      for (int i = 0; i < f->numParams; ++i)
        if (f->GetParam(i) && BasisOf(f->GetParam(i)->GetFunction())) drivenBases.insert(basis->UniqueID());
    }
    for (Plugged *p : r.objects) delete p;
    fuzz::DrainCoreMessages();
  }
  // Coverage is the full product over all seeds together: 3 fractals and 4 bases would need 12
  // pairs.
  for (Plugin *fractal : users.fractals)
    for (Plugin *basis : users.bases)
      EXPECT_EQ(pairs.count({fractal->UniqueID(), basis->UniqueID()}), 1u)
          << std::hex << fractal->UniqueID() << " with " << basis->UniqueID();
  EXPECT_EQ(drivenBases, allBases);
}

TEST_F(SeedCorpus, ThePlanetFilesGrowTerrainsOfFractalsWithEveryBasis) {
  std::set<uint32_t> terrainBases;
  for (const std::string &bytes : Seeds("planet_file")) {
    std::istringstream stored(bytes);
    VaskInputStream in(stored);
    ASSERT_TRUE(globalCore->LoadTheFile(in));
    fuzz::DrainCoreMessages();
    Planet *planet = dynamic_cast<Planet *>(globalCore->CurrentScene()->planet);
    ASSERT_NE(planet, nullptr);
    // The terrain's chain: each function's parameter 0 driven by the next.
    Function *f = planet->params[Planet::kTerrainHeight]->GetFunction();
    // Follows parameter 0 from function to function until one is missing or undriven. The limit of
    // 16 steps ends the walk even if the chain loops back on itself.
    for (int depth = 0; f && depth < 16; ++depth) {
      if (Noise *basis = BasisOf(f)) terrainBases.insert(basis->UniqueID());
      f = f->GetParam(0) ? f->GetParam(0)->GetFunction() : nullptr;
    }
  }
  EXPECT_EQ(terrainBases, allBases);
}

}  // namespace
