#pragma once
// std::log of the last argument asked, worked out again only for another
// argument: neighbouring samples, the octaves of a fractal that drives this
// one and the feature limit of a fixed parameter ask for the same value again
// and again. The classic and the domain fractals keep one per logarithm.
#include <cmath>
#include <cstdint>
#include <cstring>

class CachedLog {
 public:
  double operator()(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Compared as bits: a NaN argument is kept too, and 0 is told from -0
    // (whose logarithms agree): every answer is std::log's to the bit.
    if (bits != bits_) {
      bits_ = bits;
      value_ = std::log(x);
    }
    return value_;
  }

 private:
  uint64_t bits_ = 0x3FF0000000000000u;  // 1.0
  double value_ = 0.0;                   // log(1.0)
};
