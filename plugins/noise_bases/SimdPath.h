#pragma once
// Which instructions the block evaluations of the lattice bases run on:
// chosen once per process from the processor, or forced through the
// environment variable VASK_NOISE_SIMD ("scalar", "sse2" or "avx2").
#include <string>

class SimdPath {
 public:
  enum Kind { kScalar, kSse2, kAvx2 };

  // The path of this process, chosen on the first call; a value of the
  // variable that cannot be taken as asked is said once on stderr.
  static Kind Active();

  // The path for the variable's text (null or empty: the best the processor
  // has). A text that cannot be taken as asked gives the best path the
  // processor has and the reason in message; otherwise message is emptied.
  static Kind Choose(const char *text, bool cpuHasAvx2, std::string &message);

  static bool CpuHasAvx2();
  static const char *Name(Kind k);
};
