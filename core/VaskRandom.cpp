#include "VaskRandom.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
constexpr uint64_t kA = 0x5DEECE66DULL;
constexpr uint64_t kC = 0xBULL;

// The state before any seed, the classic generator's.
uint64_t state = 0x1234ABCD330EULL;

}  // namespace

void vasksrand48(int seed) { state = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330EULL) & kMask; }

double vaskdrand48() {
  state = (kA * state + kC) & kMask;                   // unsigned wrap-around is the mod 2^64 we need
  return std::ldexp(static_cast<double>(state), -48);  // below 2^53: exact
}
