/*
 * Settles which instruction path the noise bases take. Active keeps the result of ChooseOnce,
 * which passes the environment variable and the processor check to Choose and prints its message,
 * if there is one. Choose reads neither itself, so tests can give it combinations the machine
 * lacks.
 */
#include "SimdPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SimdPath::Kind ChooseOnce() {
  std::string message;
  SimdPath::Kind k = SimdPath::Choose(std::getenv("VASK_NOISE_SIMD"), SimdPath::CpuHasAvx2(), message);
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return k;
}

}  // namespace

SimdPath::Kind SimdPath::Active() {
  // Initialised once even if several threads call first; a later change of the variable has no
  // effect.
  static const Kind kind = ChooseOnce();
  return kind;
}

SimdPath::Kind SimdPath::Choose(const char *text, bool cpuHasAvx2, std::string &message) {
  message.clear();
  const Kind best = cpuHasAvx2 ? kAvx2 : kSse2;
  if (!text || !*text) return best;
  // The match is exact, so "AVX2" ends in the message below; scalar and sse2 are taken without
  // looking at cpuHasAvx2.
  if (std::strcmp(text, "scalar") == 0) return kScalar;
  if (std::strcmp(text, "sse2") == 0) return kSse2;
  if (std::strcmp(text, "avx2") == 0) {
    if (cpuHasAvx2) return kAvx2;
    message = "VASK_NOISE_SIMD=avx2: this processor has no AVX2; the noise bases use sse2";
    return best;
  }
  message =
      std::string("VASK_NOISE_SIMD=") + text + ": not one of scalar, sse2, avx2; the noise bases use " + Name(best);
  return best;
}

bool SimdPath::CpuHasAvx2() {
  // The check includes the operating system's saving of the wide registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

const char *SimdPath::Name(Kind k) {
  switch (k) {
    case kScalar:
      return "scalar";
    case kSse2:
      return "sse2";
    default:
      return "avx2";
  }
}
