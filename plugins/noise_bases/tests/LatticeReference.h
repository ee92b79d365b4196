#pragma once
// Written-out forms of the lattice conventions, kept apart from the kernels so
// the tests check the kernels against something they do not share.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NoisePlugs.h"

namespace latref {

inline const int *R() { return NPerlin::r; }
inline const double *GV(int i) { return NValueGradient::gv[i]; }

// Cell of a whole coordinate c >= -16 after the 16.0 offset.
inline int CellOf(int c) { return (c + 16) % 512; }

inline int Nested2(int i, int j) { return R()[R()[i] + j]; }
inline int Nested3(int i, int j, int k) { return R()[R()[R()[i] + j] + k]; }
inline int Offset3(int i, int j, int k) { return R()[R()[i] + j] + k; }
inline int Nested4(int i, int j, int k, int l) { return R()[R()[R()[R()[i] + j] + k] + l]; }

inline double S(double t) { return t * t * (3 - 2 * t); }
inline double Lerp(double a, double b, double t) { return a + t * (b - a); }

// Every lattice basis built here, by name, for the properties they share.
struct Basis {
  std::string name;
  std::function<Noise *()> make;
};
inline std::vector<Basis> LatticeBases() {
  return {
      {"ValueGradient", [] { return new NValueGradient; }},
      {"Gradient", [] { return new NGradient; }},
      {"Value", [] { return new NValue; }},
      {"Linear", [] { return new NLinear; }},
      {"VarValGrad", [] { return new NVarValGrad; }},
      {"RidgeValue", [] { return new NRidgeValue; }},
      {"RidgeGradient", [] { return new NRidgeGradient; }},
      {"RidgeValGrad", [] { return new NRidgeValGrad; }},
      {"RidgeVarValGrad", [] { return new NRidgeVarValGrad; }},
  };
}

// Positions off the lattice, with dyadic fractions so that shifts by 512 and
// mirrors about -16 are exact.
inline std::vector<Vec4d> SamplePositions() {
  std::vector<Vec4d> out;
  for (int k = 0; k < 40; ++k) {
    double a = (k * 37 % 101) * 0.125 - 5.0625;
    double b = (k * 53 % 97) * 0.1875 + 0.03125;
    double c = (k * 29 % 89) * 0.3125 - 11.5;
    double d = (k * 17 % 83) * 0.0625 + 3.25;
    out.emplace_back(a, b, c, d);
  }
  return out;
}

}  // namespace latref
