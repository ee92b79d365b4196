#pragma once
// Scales a vector input made on demand to a given length. Scalar and text
// requests answer the length itself and never read the vector.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include "Components.h"
#include "InputReader.h"
#include "ParamConvert.h"
#include "PolyFunction.h"
#include "ScratchArray.h"
#include "TypedEval.h"

namespace veclength {

// v rescaled to length L over all its components. A zero vector has no
// direction and stays zero instead of becoming NaNs.
template <class V>
void Rescale(V &v, double L) {
  double sum = 0;
  EachComponent(v, [&sum](double &x) { sum += x * x; });
  const double len = std::sqrt(sum);
  if (len == 0) return;
  if constexpr (std::is_same_v<V, Color> || std::is_same_v<V, ColorA>) {
    const double k = L / len;
    EachComponent(v, [k](double &x) { x = x * k; });
  } else {
    EachComponent(v, [len, L](double &x) { x = x / len * L; });
  }
}

}  // namespace veclength

class FSetVecLength : public TypedEval<FSetVecLength, PolyFunction> {
 public:
  static constexpr uint32_t kUniqueID = 0x1000E;
  FSetVecLength();
  ~FSetVecLength() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Set Vec Length"; }
  std::string Category() override { return "Utilities"; }

  template <class T>
  void EvalAs(T &out, FunContext *ctx) {
    Param *length = params[0];
    if constexpr (std::is_same_v<T, int>) {
      out = paramconv::Trunc(length->GetDouble(ctx));
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
      InputReader::Get(length, out, ctx);
    } else {
      const double L = length->GetDouble(ctx);
      ReadInput(0, out, ctx);
      veclength::Rescale(out, L);
    }
  }

  // A number is the length's bound. A vector: each component within the
  // length, and |d(L u)| <= |dL| + |L| |dv| / |v| for the unit vector u,
  // while the vector's box keeps clear of 0 (where it jumps to zero).
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    Param *length = params[0];
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
      InputReader::GetBlock(length, out, ctx, nx, ny);
    } else {
      ScratchArray<double> L(n);
      length->SIMDGetDouble(L.data(), ctx, nx, ny);
      ReadInputBlock(0, out, ctx, nx, ny);
      for (int i = 0; i < n; ++i) veclength::Rescale(out[i], L[i]);
    }
  }
};
