/*
 * Fills the seed tables and the permutation that leads from a cell to its record. InitSeedTables
 * does both from one fixed random seed, so each count and position depends on how many draws came
 * before it. It has to run before a search, because until then the counts are all zero.
 */
#include "SeedTable.h"

#include <algorithm>
#include <utility>

#include "Core.h"
#include "VaskRandom.h"

SeedCell SeedTable::seedTable1[1024], SeedTable::seedTable2[1024], SeedTable::seedTable3[1024],
    SeedTable::seedTable4[1024];
SeedCell SeedTable::seedTable1v[1024], SeedTable::seedTable2v[1024], SeedTable::seedTable3v[1024],
    SeedTable::seedTable4v[1024];
SeedCell SeedTable::seedTable2G[1024], SeedTable::seedTable3G[1024], SeedTable::seedTable4G[1024];
uint32_t SeedTable::hashTable[1024];
int SeedTable::SeedTablesInited = 0;

const char *const SeedTable::kTableChoices[kNumTables] = {
    "1 Seed per Cell",     "2 Seeds per Cell",    "3 Seeds per Cell",    "4 Seeds per Cell",
    "0-1 Seeds, Uniform",  "0-2 Seeds, Uniform",  "0-3 Seeds, Uniform",  "0-4 Seeds, Uniform",
    "0-2 Seeds, Gaussian", "1-3 Seeds, Gaussian", "0-3 Seeds, Gaussian",
};

namespace {
// The position matches kTableChoices, and InitSeedTables draws in this order too, so moving an
// entry changes both the choice and the seeds.
SeedCell *const kTables[SeedTable::kNumTables] = {
    SeedTable::seedTable1,
    SeedTable::seedTable2,
    SeedTable::seedTable3,
    SeedTable::seedTable4,
    SeedTable::seedTable1v,
    SeedTable::seedTable2v,
    SeedTable::seedTable3v,
    SeedTable::seedTable4v,
    // "0-3 Seeds, Gaussian" has always drawn from the 0-4 table; stored planets rely on it.
    SeedTable::seedTable2G,
    SeedTable::seedTable3G,
    SeedTable::seedTable4G,
};

uint32_t Trunc(double v) { return static_cast<uint32_t>(v); }  // v is in [0, 5) here

// Three draws summed with the middle one in single precision, as the tables were first made.
double BellSum() {
  // Separate statements fix the order of the draws, which a single expression would leave open.
  double a = vaskdrand48();
  double b = static_cast<float>(vaskdrand48());
  double c = vaskdrand48();
  return a + b + c;
}
}  // namespace

const SeedCell *SeedTable::TableFor(int index) { return index >= 0 && index < kNumTables ? kTables[index] : nullptr; }

void SeedTable::InitSeedTables() {
  SeedTablesInited = 1;
  vasksrand48(54321);
  for (int i = 0; i < 512; ++i) {
    hashTable[i] = static_cast<uint32_t>(i);
    seedTable1[i].count = 1;
    seedTable2[i].count = 2;
    seedTable3[i].count = 3;
    seedTable4[i].count = 4;
    seedTable1v[i].count = Trunc(2.0 * vaskdrand48());
    seedTable2v[i].count = Trunc(3.0 * vaskdrand48());
    seedTable3v[i].count = Trunc(4.0 * vaskdrand48());
    seedTable4v[i].count = std::min(Trunc(5.0 * vaskdrand48()), 4u);
    seedTable2G[i].count = Trunc(BellSum());
    seedTable3G[i].count = seedTable2G[i].count + 1;
    // A sum of 1.7 gives 2 seeds, as 1.7 * 5 / 3 is about 2.83; the cap rules out a fifth seed.
    seedTable4G[i].count = std::min(Trunc(BellSum() * 5.0 / 3.0), 4u);
    // Five values per seed, the rest 0; tables in the order of the choices.
    for (SeedCell *table : kTables) {
      SeedCell &cell = table[i];
      // Only values in use cost a draw: a count of 3 takes 15 draws and leaves 5 zeros, so a
      // changed count shifts what follows.
      for (uint32_t v = 0; v < 20; ++v) cell.values[v] = v < 5u * cell.count ? static_cast<float>(vaskdrand48()) : 0.0f;
    }
  }
  for (int i = 0; i < 512; ++i) {
    const int j = static_cast<int>(512.0 * vaskdrand48());
    std::swap(hashTable[i], hashTable[j]);
  }
  // The second half lets GetIndex add a cell to a hash without wrapping: 500 + 100 reads entry
  // 600, a copy of entry 88, and the sum is at most 1022.
  for (int k = 0; k < 512; ++k) {
    hashTable[512 + k] = hashTable[k];
    for (SeedCell *table : kTables) table[512 + k] = table[k];
  }
}

FunContext *SeedTable::DefaultContext() { return globalCore ? &globalCore->defaultContext : nullptr; }

void SeedTable::Report(const char *caption, const std::string &what) {
  if (globalCore) globalCore->AddErrorMessage(caption, what);
}
