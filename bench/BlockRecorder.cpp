/*
 * Copies each block's samples before passing the call on, so the record holds the inputs as the
 * caller sent them.
 */
#include "BlockRecorder.h"

void BlockRecorder::SIMDEval(double *out, FunContext *ctx, int nx, int ny) {
  Block b;
  b.nx = nx;
  b.ny = ny;
  const int n = nx > 0 && ny > 0 ? nx * ny : 0;
  for (int i = 0; i < n; ++i) {
    b.points.push_back(ctx[i].point);
    b.spacing.push_back(ctx[i].dP);
    b.active.push_back(ctx[i].active ? 1 : 0);
  }
  blocks_.push_back(std::move(b));
  inner_->SIMDEval(out, ctx, nx, ny);
}
