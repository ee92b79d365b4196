#pragma once
// Test-only helpers: a deterministic noise basis that records what it was
// asked, a function that counts how it was evaluated, contexts, and writers
// of stored parameter records.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Core.h"
#include "Function.h"
#include "Noise.h"
#include "SParam.h"
#include "VaskStream.h"

// value = 0.8 sin(1.3 x - 0.7 y + 0.45 z + 0.9 w + 0.2) + 0.05, one formula
// for every dimension (missing components are 0).
class TestNoise : public Noise {
 public:
  double dc = 0.25;
  int evals = 0;
  int dcCalls = 0;
  int lastDimension = 0;
  int maxStackDepth = 0;
  std::vector<Vec4d> positions;

  static double Value(double x, double y, double z, double w) {
    return 0.8 * std::sin(1.3 * x - 0.7 * y + 0.45 * z + 0.9 * w + 0.2) + 0.05;
  }

  uint32_t UniqueID() override { return 0x7e57001; }
  std::string ClassName() override { return "TestNoise"; }
  double Eval(double x) override { return Record(1, x, 0, 0, 0); }
  double Eval(const Vec2d &p) override { return Record(2, p.x, p.y, 0, 0); }
  double Eval(const Vec3d &p) override { return Record(3, p.x, p.y, p.z, 0); }
  double Eval(const Vec4d &p) override { return Record(4, p.x, p.y, p.z, p.w); }
  void VEval(double, double &o) override { o = 0; }
  void VEval(const Vec2d &, Vec2d &o) override { o = Vec2d(); }
  void VEval(const Vec3d &, Vec3d &o) override { o = Vec3d(); }
  void VEval(const Vec4d &, Vec4d &o) override { o = Vec4d(); }
  double DCValue() override {
    ++dcCalls;
    return dc;
  }
  void Reset() {
    evals = dcCalls = lastDimension = maxStackDepth = 0;
    positions.clear();
  }

 private:
  double Record(int dim, double x, double y, double z, double w) {
    ++evals;
    lastDimension = dim;
    positions.push_back(Vec4d(x, y, z, w));
    if (globalCore->memStack.Depth() > maxStackDepth) maxStackDepth = globalCore->memStack.Depth();
    return Value(x, y, z, w);
  }
};

// A generator that answers a fixed value and counts point and block calls.
class CountingFunction : public Function {
 public:
  double value = 1.0;
  int pointCalls = 0;
  int blockCalls = 0;
  uint32_t UniqueID() override { return 0x7e57002; }
  std::string ClassName() override { return "Counting"; }
  void Eval(double &o, FunContext *) override {
    ++pointCalls;
    o = value;
  }
  void SIMDEval(double *o, FunContext *, int nx, int ny) override {
    ++blockCalls;
    for (int i = 0; i < nx * ny; ++i) o[i] = value;
  }
};

inline FunContext ContextWithSpacing(double dP) {
  FunContext c;
  c.dP = dP;
  return c;
}

// Raw little-endian writers for hand-made streams.
struct Bytes {
  std::string data;
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Raw(const std::string &s) { data += s; }
};

// One stored parameter record, written by a real keyed parameter.
template <class T>
std::string Record(const T &value) {
  SParam<T> p(nullptr, value);
  std::ostringstream os;
  VaskOutputStream out(os);
  p.Save(out);
  return os.str();
}

inline std::string EmptyRecord() {
  Bytes b;
  b.U32(14);
  b.I32(PTYPE_EMPTY);
  return b.data;
}

// An object body of an old version: no sub-plug reference but the basis
// slot, no curves, then the records directly.
inline std::string OldObject(uint32_t id, int32_t version, const std::vector<std::string> &records) {
  Bytes body;
  body.I32(1);
  body.I32(-1);
  body.I32(0);
  for (const std::string &r : records) body.Raw(r);
  Bytes o;
  o.U32(id);
  o.I32(version);
  o.U32(static_cast<uint32_t>(body.data.size()));
  o.Raw(body.data);
  return o.data;
}

// The current layout: the record count before the records.
inline std::string CurrentObject(uint32_t id, int32_t version, const std::vector<std::string> &records) {
  Bytes body;
  body.I32(1);
  body.I32(-1);
  body.I32(0);
  body.I32(static_cast<int32_t>(records.size()));
  for (const std::string &r : records) body.Raw(r);
  Bytes o;
  o.U32(id);
  o.I32(version);
  o.U32(static_cast<uint32_t>(body.data.size()));
  o.Raw(body.data);
  return o.data;
}

inline std::string ObjectStreamOf(const std::vector<std::string> &objects) {
  Bytes s;
  s.U32(0x564B4F42);
  s.U32(static_cast<uint32_t>(objects.size()));
  for (const std::string &o : objects) s.Raw(o);
  return s.data;
}
