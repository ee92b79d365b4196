#pragma once
// Colour conversion between red, green, blue and hue, saturation, lightness,
// all fractions from 0 to 1 (a hue of 1 is a whole turn).
#include <cstdint>
#include <string>
#include <type_traits>
#include "ParamConvert.h"
#include "PolyFunction.h"
#include "ScratchArray.h"
#include "TypedEval.h"

// The inputs are copies, so the results may be the very components read.
void rgb2hsl(double r, double g, double b, double &h, double &s, double &l);
void hsl2rgb(double h, double s, double l, double &r, double &g, double &b);

using ColourConverter = void (*)(double, double, double, double &, double &, double &);

// One input read as a colour and converted; other types are derived from the
// converted colour as a colour parameter answers them, a ColorA keeps the
// input's alpha, texts pass through.
template <ColourConverter Conv>
class ColourFunction : public TypedEval<ColourFunction<Conv>, PolyFunction> {
 public:
  template <class C>
  static void ConvertInPlace(C &k) {
    Conv(k.r, k.g, k.b, k.r, k.g, k.b);
  }

  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    if constexpr (std::is_same_v<T, std::string>) {
      this->ReadInput(0, out, ctx);
    } else if constexpr (std::is_same_v<T, ColorA>) {
      this->ReadInput(0, out, ctx);
      ConvertInPlace(out);
    } else {
      Color k;
      this->ReadInput(0, k, ctx);
      ConvertInPlace(k);
      paramconv::Convert(k, out);
    }
  }

  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    if constexpr (std::is_same_v<T, std::string>) {
      this->ReadInputBlock(0, out, ctx, nx, ny);
    } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, ColorA>) {
      this->ReadInputBlock(0, out, ctx, nx, ny);
      for (int i = 0; i < n; ++i) ConvertInPlace(out[i]);
    } else {
      ScratchArray<Color> k(n);
      this->ReadInputBlock(0, k.data(), ctx, nx, ny);
      for (int i = 0; i < n; ++i) {
        ConvertInPlace(k[i]);
        paramconv::Convert(k[i], out[i]);
      }
    }
  }

 protected:
  explicit ColourFunction(const char *inputName) : TypedEval<ColourFunction<Conv>, PolyFunction>(1) {
    this->DeclareInput(0, inputName);
  }
};

class FRgb2Hsl : public ColourFunction<rgb2hsl> {
 public:
  static constexpr uint32_t kUniqueID = 0x10013;
  FRgb2Hsl();
  ~FRgb2Hsl() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Rgb to Hsl"; }
  std::string Category() override { return "Utilities"; }
};

class FHsl2Rgb : public ColourFunction<hsl2rgb> {
 public:
  static constexpr uint32_t kUniqueID = 0x10014;
  FHsl2Rgb();
  ~FHsl2Rgb() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Hsl to Rgb"; }
  std::string Category() override { return "Utilities"; }
};
