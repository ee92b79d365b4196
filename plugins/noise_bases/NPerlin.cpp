#include "NPerlin.h"

#include "VaskRandom.h"

int NPerlin::r[1026] = {};
int NPerlin::rTableInited = 0;

NPerlin::NPerlin() {
  if (rTableInited) return;
  // Stored planets were made with this shuffle: seed and draw order never change.
  rTableInited = 1;
  for (int i = 0; i < 512; ++i) r[i] = i;
  vasksrand48(12345);
  for (int i = 0; i < 512; ++i) {
    int j = static_cast<int>(vaskdrand48() * 512.0);
    int t = r[i];
    r[i] = r[j];
    r[j] = t;
  }
  for (int i = 0; i < 512; ++i) r[512 + i] = r[i];
}

NPerlin::~NPerlin() = default;
