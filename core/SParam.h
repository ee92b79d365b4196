/*
 * Stores a parameter as a row of timed keys of one type T and answers reads and writes in the
 * other value types by converting on the way. A read takes the generator's answer when one is set;
 * otherwise it blends the two keys around the context's time and converts the result. Blending,
 * summing and comparing go through overloads in paramdetail, so the class itself holds no code per
 * type. Cloning, copying and accumulating work directly on the key arrays and leave the generator
 * alone. Quaternions reuse the four-component storage but have their own type tag and their own
 * rule for single numbers.
 */
#pragma once
// The keyed parameter template. Every plug-in compiles these members.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include "BlockMemo.h"
#include "ExtremeHelper.h"
#include "Function.h"
#include "Param.h"
#include "ParamConvert.h"
#include "WorkerContext.h"

// Only declared, so a T without a specialisation below fails to compile where SParam::Type asks
// for its tag.
template <class T>
struct ParamTypeOf;
template <>
struct ParamTypeOf<int> {
  static constexpr PTYPE value = PTYPE_INT;
};
template <>
struct ParamTypeOf<double> {
  static constexpr PTYPE value = PTYPE_DOUBLE;
};
template <>
struct ParamTypeOf<Vec2d> {
  static constexpr PTYPE value = PTYPE_VEC2D;
};
template <>
struct ParamTypeOf<Vec3d> {
  static constexpr PTYPE value = PTYPE_VEC3D;
};
template <>
struct ParamTypeOf<Vec4d> {
  static constexpr PTYPE value = PTYPE_VEC4D;
};
template <>
struct ParamTypeOf<Color> {
  static constexpr PTYPE value = PTYPE_COLOR;
};
template <>
struct ParamTypeOf<ColorA> {
  static constexpr PTYPE value = PTYPE_COLORA;
};
template <>
struct ParamTypeOf<std::string> {
  static constexpr PTYPE value = PTYPE_STRING;
};

namespace paramdetail {
// The zero of a type, for blending.
inline void Zero(int &v) { v = 0; }
inline void Zero(double &v) { v = 0.0; }
inline void Zero(Vec2d &v) { v = Vec2d(0, 0); }
inline void Zero(Vec3d &v) { v = Vec3d(0, 0, 0); }
inline void Zero(Vec4d &v) { v = Vec4d(0, 0, 0, 0); }
inline void Zero(Color &v) { v = Color(0, 0, 0); }
inline void Zero(ColorA &v) { v = ColorA(0, 0, 0, 0); }
// Text has no zero and no weighted sum. The empty overloads exist because StartAccumulate and
// Accumulate rule out strings at run time, while their loops must still compile for T =
// std::string.
inline void Zero(std::string &) {}
// v + s * w, per component; an int sum is formed in double and truncated.
inline void AddWeighted(int &v, int s, double w) {
  // Truncation happens on each call, not once at the end of a sum: starting from 0, adding 3 at
  // weight 0.5 gives 1, and adding it again gives 2 (from 2.5).
  v = paramconv::Trunc(static_cast<double>(v) + static_cast<double>(s) * w);
}
inline void AddWeighted(double &v, double s, double w) { v = v + s * w; }
inline void AddWeighted(Vec2d &v, const Vec2d &s, double w) {
  v.x += s.x * w;
  v.y += s.y * w;
}
inline void AddWeighted(Vec3d &v, const Vec3d &s, double w) {
  v.x += s.x * w;
  v.y += s.y * w;
  v.z += s.z * w;
}
inline void AddWeighted(Vec4d &v, const Vec4d &s, double w) {
  v.x += s.x * w;
  v.y += s.y * w;
  v.z += s.z * w;
  v.w += s.w * w;
}
inline void AddWeighted(Color &v, const Color &s, double w) {
  v.r += s.r * w;
  v.g += s.g * w;
  v.b += s.b * w;
}
inline void AddWeighted(ColorA &v, const ColorA &s, double w) {
  v.r += s.r * w;
  v.g += s.g * w;
  v.b += s.b * w;
  v.a += s.a * w;
}
inline void AddWeighted(std::string &, const std::string &, double) {}
// Exact equality; a NaN equals nothing.
inline bool Same(int a, int b) { return a == b; }
inline bool Same(double a, double b) { return a == b; }
inline bool Same(const Vec2d &a, const Vec2d &b) { return a.x == b.x && a.y == b.y; }
inline bool Same(const Vec3d &a, const Vec3d &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const Vec4d &a, const Vec4d &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool Same(const Color &a, const Color &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool Same(const ColorA &a, const ColorA &b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool Same(const std::string &a, const std::string &b) { return a == b; }
// Linear blend between keys; int truncates, text keeps the earlier key.
inline int Lerp(int a, int b, double t) { return paramconv::Trunc(a + (b - a) * t); }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
inline Vec2d Lerp(const Vec2d &a, const Vec2d &b, double t) { return a + (b - a) * t; }
inline Vec3d Lerp(const Vec3d &a, const Vec3d &b, double t) { return a + (b - a) * t; }
inline Vec4d Lerp(const Vec4d &a, const Vec4d &b, double t) { return a + (b - a) * t; }
inline Color Lerp(const Color &a, const Color &b, double t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}
inline ColorA Lerp(const ColorA &a, const ColorA &b, double t) {
  return ColorA(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
inline std::string Lerp(const std::string &a, const std::string &, double) { return a; }
}  // namespace paramdetail

// Owns two parallel arrays, values and keyPositions, of which the first numKeys entries are in use
// and maxKeys is the room. Key positions must ascend, since ValueAt takes the first key beyond the
// time as the end of its segment. Slot 0 must exist whatever numKeys is, because the base reads
// use it unchecked.
template <class T>
class SParam : public Param {
 public:
  // Starts at 0 and is reset to 0 in a clone, unlike aux2, aux3, aux5 and aux6, which are carried
  // over.
  int32_t aux11;
  // Allocated with new[] and released by the destructor. valueRef holds the same address, so code
  // that replaces this array must set valueRef again.
  T *values;
  // The range is only kept for callers to ask for: Get and SetValue do not consult it. It holds
  // what GetExtremes supplies until a range is set.
  T min;
  T max;

  SParam(ParamObj *owner, const T &initial) : Param(owner) {
    aux11 = 0;
    values = new T[16];
    valueRef = values;
    // The values are passed along because a constructor that throws does not run its own
    // destructor, so NewPositions has to release them if its allocation fails.
    keyPositions = NewPositions(16, values);
    keyPositions[0] = 0.0;
    numKeys = 1;
    maxKeys = 16;
    values[0] = initial;
    ExtremeHelper::GetExtremes(min, max);
  }
  ~SParam() override {
    delete[] values;
    delete[] keyPositions;
  }

  PTYPE Type() override { return ParamTypeOf<T>::value; }

  // The stored value at a context's time: keys are blended linearly.
  const T &KeyValue(int i) const { return values[i]; }
  // Before the first key and after the last one the end values hold. With keys 2.0 at time 0 and
  // 4.0 at time 10, time 2.5 gives f = 0.25 and the result 2.5.
  T ValueAt(const FunContext *ctx) const {
    // A single key applies at every time, so its position does not matter; a null context also
    // reads the first key.
    if (numKeys <= 1 || !ctx) return values[0];
    double t = ctx->time;
    if (t <= keyPositions[0]) return values[0];
    for (int i = 1; i < numKeys; ++i) {
      // The strict comparison sends a time that lies exactly on key i to the next segment, where f
      // = 0 yields that key's own value. If two keys share a position, the later one is read
      // there.
      if (t < keyPositions[i]) {
        double span = keyPositions[i] - keyPositions[i - 1];
        double f = span > 0 ? (t - keyPositions[i - 1]) / span : 0.0;
        return paramdetail::Lerp(values[i - 1], values[i], f);
      }
    }
    // Reached at or past the last key, and also for a NaN time, which fails both comparisons
    // above.
    return values[numKeys - 1];
  }

  // A generator replaces the keys entirely and evaluates straight into U, with no detour through
  // T. Without one the blend is done in T first: int keys 1 and 2 read halfway as double give 1.0,
  // because the int blend has already truncated 1.5.
  template <class U>
  U Get(FunContext *ctx) {
    ctx = WorkerContext::ForThread(ctx);
    U u;
    if (generator) {
      generator->Eval(u, ctx);
    } else {
      paramconv::Convert(ValueAt(ctx), u);
    }
    return u;
  }
  // Reads the first key alone, ignoring the generator, the time and any further keys.
  template <class U>
  U GetBase() {
    U u;
    paramconv::Convert(values[0], u);
    return u;
  }
  // Fills nx * ny results. With several keys and no generator, ctx must point to as many contexts,
  // one per result, since each element is read at its own context's time.
  template <class U>
  void SIMDGet(U *out, FunContext *ctx, int nx, int ny) {
    int n = nx * ny;
    if (n <= 0) return;
    ctx = WorkerContext::ForThread(ctx);
    if (generator) {
      // Lives until the return, so the scope covers the whole evaluation of the block.
      BlockMemo::Scope scope;
      BlockMemo::Evaluate(generator, out, ctx, nx, ny);
      return;
    }
    // One key gives the same answer at every time, so it is converted once and the contexts are
    // not read.
    if (numKeys <= 1) {
      U u;
      paramconv::Convert(values[0], u);
      std::fill(out, out + n, u);
      return;
    }
    for (int i = 0; i < n; ++i) paramconv::Convert(ValueAt(ctx + i), out[i]);
  }
  // Overwrites an existing key and does not add one. With keys at 0 and 10, writing at time 10
  // changes the second key, while writing at time 4 changes the first. A generator stays in place,
  // so Get goes on returning its answer.
  template <class U>
  void SetValue(const U &v, FunContext *ctx) {
    T t;
    paramconv::Convert(v, t);
    values[KeyIndexAt(ctx)] = t;
  }
  // The match is exact, with no tolerance, and the first of equal positions wins. A null context,
  // or a time that lies on no key, falls back to key 0.
  int KeyIndexAt(const FunContext *ctx) const {
    if (numKeys > 1 && ctx) {
      for (int i = 0; i < numKeys; ++i)
        if (keyPositions[i] == ctx->time) return i;
    }
    return 0;
  }

  // These overrides tie each virtual of Param to a template instance; the requested type U is
  // fixed here and the stored type T by the class.
  int GetInt(FunContext *ctx) override { return Get<int>(ctx); }
  double GetDouble(FunContext *ctx) override { return Get<double>(ctx); }
  Vec2d GetVec2d(FunContext *ctx) override { return Get<Vec2d>(ctx); }
  Vec3d GetVec3d(FunContext *ctx) override { return Get<Vec3d>(ctx); }
  Vec4d GetVec4d(FunContext *ctx) override { return Get<Vec4d>(ctx); }
  Quaternion GetQuaternion(FunContext *ctx) override { return Get<Quaternion>(ctx); }
  Color GetColor(FunContext *ctx) override { return Get<Color>(ctx); }
  ColorA GetColorA(FunContext *ctx) override { return Get<ColorA>(ctx); }
  std::string GetString(FunContext *ctx) override { return Get<std::string>(ctx); }

  int GetBaseInt() override { return GetBase<int>(); }
  double GetBaseDouble() override { return GetBase<double>(); }
  Vec2d GetBaseVec2d() override { return GetBase<Vec2d>(); }
  Vec3d GetBaseVec3d() override { return GetBase<Vec3d>(); }
  Vec4d GetBaseVec4d() override { return GetBase<Vec4d>(); }
  Quaternion GetBaseQuaternion() override { return GetBase<Quaternion>(); }
  Color GetBaseColor() override { return GetBase<Color>(); }
  ColorA GetBaseColorA() override { return GetBase<ColorA>(); }
  std::string GetBaseString() override { return GetBase<std::string>(); }

  void SIMDGetInt(int *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetDouble(double *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetVec2d(Vec2d *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetVec3d(Vec3d *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetVec4d(Vec4d *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetQuaternion(Quaternion *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetColor(Color *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetColorA(ColorA *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }
  void SIMDGetString(std::string *o, FunContext *c, int nx, int ny) override { SIMDGet(o, c, nx, ny); }

  void Set(int v, FunContext *c) override { SetValue(v, c); }
  void Set(double v, FunContext *c) override { SetValue(v, c); }
  void Set(const Vec2d &v, FunContext *c) override { SetValue(v, c); }
  void Set(const Vec3d &v, FunContext *c) override { SetValue(v, c); }
  void Set(const Vec4d &v, FunContext *c) override { SetValue(v, c); }
  void Set(const Quaternion &v, FunContext *c) override { SetValue(v, c); }
  void Set(const Color &v, FunContext *c) override { SetValue(v, c); }
  void Set(const ColorA &v, FunContext *c) override { SetValue(v, c); }
  void Set(const std::string &v, FunContext *c) override { SetValue(v, c); }

  template <class U>
  void GetRangeAs(U &mn, U &mx) {
    paramconv::Convert(min, mn);
    paramconv::Convert(max, mx);
  }
  void GetRangeInt(int &a, int &b) override { GetRangeAs(a, b); }
  void GetRangeDouble(double &a, double &b) override { GetRangeAs(a, b); }
  void GetRangeVec2d(Vec2d &a, Vec2d &b) override { GetRangeAs(a, b); }
  void GetRangeVec3d(Vec3d &a, Vec3d &b) override { GetRangeAs(a, b); }
  void GetRangeVec4d(Vec4d &a, Vec4d &b) override { GetRangeAs(a, b); }
  void GetRangeQuaternion(Quaternion &a, Quaternion &b) override { GetRangeAs(a, b); }
  void GetRangeColor(Color &a, Color &b) override { GetRangeAs(a, b); }
  void GetRangeColorA(ColorA &a, ColorA &b) override { GetRangeAs(a, b); }
  void GetRangeString(std::string &a, std::string &b) override { GetRangeAs(a, b); }

  // Stores both ends converted to T; neither orders them nor clamps the keys.
  template <class U>
  void SetRangeFrom(const U &mn, const U &mx) {
    paramconv::Convert(mn, min);
    paramconv::Convert(mx, max);
  }
  void SetRange(const int &a, const int &b) override { SetRangeFrom(a, b); }
  void SetRange(const double &a, const double &b) override { SetRangeFrom(a, b); }
  void SetRange(const Vec2d &a, const Vec2d &b) override { SetRangeFrom(a, b); }
  void SetRange(const Vec3d &a, const Vec3d &b) override { SetRangeFrom(a, b); }
  void SetRange(const Vec4d &a, const Vec4d &b) override { SetRangeFrom(a, b); }
  void SetRange(const Quaternion &a, const Quaternion &b) override { SetRangeFrom(a, b); }
  void SetRange(const Color &a, const Color &b) override { SetRangeFrom(a, b); }
  void SetRange(const ColorA &a, const ColorA &b) override { SetRangeFrom(a, b); }
  void SetRange(const std::string &a, const std::string &b) override { SetRangeFrom(a, b); }

  int Load(VaskInputStream &in) override;
  int Save(VaskOutputStream &out) override;
  int PostLoad(TList<Plugged *> *objects) override;

  // Compares type, key count, positions and values, but not range, name or generator. A NaN in a
  // key makes a parameter differ even from itself.
  int IsIdentical(Param *other) override {
    if (!other || other->Type() != Type()) return 0;
    if (other->numKeys != numKeys) return 0;
    // The type check above is what makes this cast valid: an equal tag means the same T.
    SParam<T> *o = static_cast<SParam<T> *>(other);
    for (int i = 0; i < numKeys; ++i) {
      if (!(keyPositions[i] == o->keyPositions[i])) return 0;
      if (!paramdetail::Same(values[i], o->values[i])) return 0;
    }
    return 1;
  }

  // The T() value is only a placeholder that CloneInto replaces. A null newOwner keeps the present
  // owner.
  Param *Clone(ParamObj *newOwner) override { return CloneAs(new SParam<T>(newOwner ? newOwner : owner, T())); }

  // Takes over the keys alone; this parameter's range, name and generator stay. A null source or
  // one of another type changes nothing. Storage grows only when needed, and then to the exact
  // count: room for 16 and a source of 20 keys gives room for 20.
  void Copy(Param *source) override {
    if (!source || source->Type() != Type()) return;
    SParam<T> *s = static_cast<SParam<T> *>(source);
    if (maxKeys < s->numKeys) {
      T *nv = new T[s->numKeys];
      double *np = NewPositions(s->numKeys, nv);
      for (int i = 0; i < numKeys; ++i) {
        nv[i] = values[i];
        np[i] = keyPositions[i];
      }
      delete[] values;
      delete[] keyPositions;
      values = nv;
      keyPositions = np;
      maxKeys = s->numKeys;
      // Without this valueRef would still point to the array just deleted.
      valueRef = values;
    }
    numKeys = s->numKeys;
    for (int i = 0; i < numKeys; ++i) {
      keyPositions[i] = s->keyPositions[i];
      values[i] = s->values[i];
    }
  }

  // Begins a weighted sum: zero the values here, then call Accumulate once per source. Sources 4.0
  // and 8.0 with weights 0.25 and 0.75 give 1.0, then 7.0. Key positions are left as they are, and
  // strings keep their text.
  void StartAccumulate() override {
    if (Type() == PTYPE_STRING) return;
    for (int i = 0; i < numKeys; ++i) paramdetail::Zero(values[i]);
  }
  void Accumulate(Param *source, double weight) override {
    if (Type() == PTYPE_STRING || !source || source->Type() != Type()) return;
    SParam<T> *s = static_cast<SParam<T> *>(source);
    // Keys are paired by index, not by position, and the smaller count keeps both arrays within
    // bounds. Surplus keys of the source are ignored; surplus keys here keep their sum so far.
    int n = std::min(numKeys, s->numKeys);
    for (int i = 0; i < n; ++i) paramdetail::AddWeighted(values[i], s->values[i], weight);
  }

 protected:
  // Fills a freshly built parameter with this one's keys, range and words.
  // The new storage is obtained before the old is given up, so c stays whole
  // (and can be deleted) whatever throws.
  void CloneInto(SParam<T> *c) const {
    // At least one slot even without keys, since ValueAt and GetBase read values[0] regardless of
    // numKeys.
    int slots = numKeys > 0 ? numKeys : 1;
    T *nv = new T[slots];
    double *np = NewPositions(slots, nv);
    delete[] c->values;
    delete[] c->keyPositions;
    c->values = nv;
    c->keyPositions = np;
    c->numKeys = numKeys;
    // The clone gets no spare room, so a later Copy from a source with more keys reallocates.
    c->maxKeys = numKeys;
    c->valueRef = c->values;
    c->aux11 = 0;
    c->min = min;
    c->max = max;
    c->aux2 = aux2;
    c->aux5 = aux5;
    c->aux6 = aux6;
    c->name = name;
    c->aux3 = aux3;
    for (int i = 0; i < numKeys; ++i) {
      c->keyPositions[i] = keyPositions[i];
      c->values[i] = values[i];
    }
  }
  // Key positions for n keys; when they cannot be had, the values just
  // obtained for them are released before the failure goes on.
  static double *NewPositions(int n, T *valuesToRelease) {
    try {
      return new double[n];
    } catch (...) {
      delete[] valuesToRelease;
      throw;
    }
  }
  // Finishes a clone built by a Clone override; a failure part way releases it.
  template <class P>
  Param *CloneAs(P *c) const {
    // P is the concrete class, so a derived Clone yields its own type. On success the caller owns
    // the returned object.
    try {
      CloneInto(c);
    } catch (...) {
      delete c;
      throw;
    }
    return c;
  }
  // Reads the value data of a record whose type is T; false when damaged.
  bool LoadData(VaskInputStream &in, uint32_t length);
};

// Quaternion parameters are held as a Vec4d (x, y, z, w).
class QuaternionParam : public SParam<Vec4d> {
 public:
  QuaternionParam(ParamObj *owner, const Vec4d &initial) : SParam<Vec4d>(owner, initial) {}
  // The separate tag keeps quaternions and plain Vec4d parameters apart in IsIdentical, Copy and
  // Accumulate, which go by Type() and not by T.
  PTYPE Type() override { return PTYPE_QUATERNION; }
  Quaternion GetQuaternion(FunContext *ctx) override {
    ctx = WorkerContext::ForThread(ctx);
    if (generator) {
      Quaternion q;
      generator->Eval(q, ctx);
      return q;
    }
    // Keys blend component by component, with no normalising at this step: halfway from (0, 0, 0,
    // 1) to (1, 0, 0, 0) the blend is (0.5, 0, 0, 0.5).
    Vec4d v = ValueAt(ctx);
    return Quaternion(v.x, v.y, v.z, v.w);
  }
  // A quaternion answers for one double by its own rule, and takes one as (0, 0, 0, v).
  double GetDouble(FunContext *ctx) override {
    double d;
    paramconv::Convert(GetQuaternion(ctx), d);
    return d;
  }
  // Rebuilds the quaternion from the first key so that the quaternion rule for one double applies,
  // not the one for Vec4d.
  double GetBaseDouble() override {
    double d;
    paramconv::Convert(Quaternion(values[0].x, values[0].y, values[0].z, values[0].w), d);
    return d;
  }
  // Goes element by element through GetDouble, because the inherited block read would convert from
  // Vec4d. The context array needs one entry per result.
  void SIMDGetDouble(double *o, FunContext *c, int nx, int ny) override {
    for (int i = 0, n = nx * ny; i < n; ++i) o[i] = GetDouble(c + i);
  }
  // Routed through the double overload so that an int also lands in w: 2 is stored as (0, 0, 0,
  // 2).
  void Set(int v, FunContext *c) override { Set(static_cast<double>(v), c); }
  void Set(double v, FunContext *c) override { values[KeyIndexAt(c)] = Vec4d(0, 0, 0, v); }
  void Set(const Quaternion &q, FunContext *c) override { values[KeyIndexAt(c)] = Vec4d(q.x, q.y, q.z, q.w); }
  // Needed because the inherited Clone would build an SParam<Vec4d>, which reports the Vec4d tag
  // and lacks the quaternion rules.
  Param *Clone(ParamObj *newOwner) override {
    return CloneAs(new QuaternionParam(newOwner ? newOwner : owner, Vec4d()));
  }
};

#include "SParamStore.h"
