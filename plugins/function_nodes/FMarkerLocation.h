#pragma once
// The position of a chosen scene object (the marker).
#include <cstdint>
#include <string>
#include "Function.h"

class FMarkerLocation : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1001C;
  FMarkerLocation();
  ~FMarkerLocation() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Marker Location"; }
  void Update(int index, FunContext *ctx) override { Function::Update(index, ctx); }
  void SubPlugType(int index, TList<OTYPE> &types) override;
  // The node never makes a marker object itself.
  ParamObj *SubPlugCreate(int) override { return nullptr; }
  std::string Category() override { return "Leaf Nodes"; }

  // Where the marker's own origin lies; the origin without a marker. The
  // sample's context is not read: every sample gets the same position.
  void Eval(Vec3d &out, FunContext *ctx) override;
  void Eval(int &o, FunContext *c) override;
  void Eval(double &o, FunContext *c) override;
  void Eval(Vec2d &o, FunContext *c) override;
  void Eval(Vec4d &o, FunContext *c) override;
  // Only the first three components are written.
  void Eval(Quaternion &o, FunContext *c) override;
  void Eval(Color &o, FunContext *c) override;
  void Eval(ColorA &o, FunContext *c) override;
  void Eval(std::string &o, FunContext *c) override;

 private:
  template <class T>
  void EvalFromPosition(T &out, FunContext *ctx);
};
