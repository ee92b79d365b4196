#pragma once
// Bench-only pass-through node: put between a parameter and the node that
// drives it, it answers what that node answers and keeps the samples of
// every block it is asked for (point, spacing, active), so the blocks a
// caller such as the terrain march sends can be replayed on their own.
#include <cstdint>
#include <vector>
#include "Function.h"

class BlockRecorder : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x7FFF0005;  // never stored
  struct Block {
    int nx = 0, ny = 0;
    std::vector<Vec3d> points;
    std::vector<double> spacing;
    std::vector<unsigned char> active;
  };

  explicit BlockRecorder(Function *inner) : inner_(inner) { name = ClassName(); }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Block Recorder"; }
  void Eval(double &out, FunContext *ctx) override { inner_->Eval(out, ctx); }
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override;

  const std::vector<Block> &Blocks() const { return blocks_; }

 private:
  Function *inner_;
  std::vector<Block> blocks_;
};
