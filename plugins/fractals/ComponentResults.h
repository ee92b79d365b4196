#pragma once
// The nine typed results of the fractals with a position of their own (the
// twelve distorted fractals, the 3D and 4D monofractals). The double and the
// vectors run the kernel once per component, the position moved by fixed
// steps between the runs; int and text come from the double, a colour from
// the Vec3d, a quaternion and a colour with alpha from the Vec4d.
//
// Fractal derives from ComponentResults<Fractal, Base> and gives, to it as a
// friend: Prepare(ctx), which reads the parameters for one evaluation and is
// false when every component is 0; Run(), one kernel run at the position,
// scaled; and Position(), the position the runs move.
#include <string>
#include "Function.h"
#include "ParamConvert.h"

namespace componentresults {
// The vector results move the position by these steps before components
// 1, 2 and 3, cumulatively.
constexpr double kShift[3] = {3.3333, 5.5555, 6.6667};
inline void Shift(double &p, int k) { p += kShift[k - 1]; }
// A plane has no third axis: the last step goes to x again.
inline void Shift(Vec2d &p, int k) { (k == 2 ? p.y : p.x) += kShift[k - 1]; }
inline void Shift(Vec3d &p, int k) { (k == 1 ? p.x : k == 2 ? p.y : p.z) += kShift[k - 1]; }
inline void Shift(Vec4d &p, int k) { (k == 1 ? p.x : k == 2 ? p.y : p.z) += kShift[k - 1]; }
}  // namespace componentresults

template <class Fractal, class Base>
class ComponentResults : public Base {
 public:
  void Eval(double &out, FunContext *ctx) final { Components(&out, 1, ctx); }
  void Eval(Vec2d &out, FunContext *ctx) final {
    double c[2];
    Components(c, 2, ctx);
    out = Vec2d(c[0], c[1]);
  }
  void Eval(Vec3d &out, FunContext *ctx) final {
    double c[3];
    Components(c, 3, ctx);
    out = Vec3d(c[0], c[1], c[2]);
  }
  void Eval(Vec4d &out, FunContext *ctx) final {
    double c[4];
    Components(c, 4, ctx);
    out = Vec4d(c[0], c[1], c[2], c[3]);
  }
  void Eval(int &out, FunContext *ctx) final { Via<double>(out, ctx); }
  void Eval(Quaternion &out, FunContext *ctx) final { Via<Vec4d>(out, ctx); }
  void Eval(Color &out, FunContext *ctx) final { Via<Vec3d>(out, ctx); }
  void Eval(ColorA &out, FunContext *ctx) final { Via<Vec4d>(out, ctx); }
  void Eval(std::string &out, FunContext *ctx) final { Via<double>(out, ctx); }

 private:
  // count components; the later runs start from what the run before left.
  void Components(double *out, int count, FunContext *ctx) {
    Fractal &f = static_cast<Fractal &>(*this);
    if (!f.Prepare(ctx)) {
      for (int k = 0; k < count; ++k) out[k] = 0.0;
      return;
    }
    out[0] = f.Run();
    for (int k = 1; k < count; ++k) {
      componentresults::Shift(f.Position(), k);
      out[k] = f.Run();
    }
  }
  template <class Src, class Dst>
  void Via(Dst &out, FunContext *ctx) {
    Src v;
    Eval(v, ctx);
    paramconv::Convert(v, out);
  }
};
