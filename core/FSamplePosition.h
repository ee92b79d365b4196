#pragma once
// The engine's leaf function for the sample's position. While a fractal that
// evaluates its basis at moved points has set the context's basis point, the
// basis point stands in for the position.
#include "Function.h"
#include "Plugin.h"

class FSamplePosition : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x20030;

  FSamplePosition();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Sample Position"; }
  std::string Category() override { return "Leaf Nodes"; }

  // The position in force for this context.
  static Vec3d Position(const FunContext *ctx);

  void Eval(int &out, FunContext *ctx) override;
  void Eval(double &out, FunContext *ctx) override;
  void Eval(Vec2d &out, FunContext *ctx) override;
  void Eval(Vec3d &out, FunContext *ctx) override;
  void Eval(Vec4d &out, FunContext *ctx) override;
  void Eval(Quaternion &out, FunContext *ctx) override;
  void Eval(Color &out, FunContext *ctx) override;
  void Eval(ColorA &out, FunContext *ctx) override;
  void Eval(std::string &out, FunContext *ctx) override;
};

class FSamplePositionPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return FSamplePosition::kUniqueID; }
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override { return new FSamplePosition; }
  std::string Description() override { return "Sample Position"; }
};
