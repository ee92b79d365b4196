#pragma once
// A block evaluation's contexts and arrays on the core's scratch stack, for
// the block's lifetime.
#include <new>

#include "Core.h"
#include "FunContext.h"

class ContextBlock {
 public:
  ContextBlock(Core *core, int n, const FunContext &base) : core_(core) {
    ctx_ = static_cast<FunContext *>(core_->memStack.Push(sizeof(FunContext) * n));
    for (int i = 0; i < n; ++i) new (&ctx_[i]) FunContext(base);
  }
  ~ContextBlock() { core_->memStack.Pop(); }
  ContextBlock(const ContextBlock &) = delete;
  ContextBlock &operator=(const ContextBlock &) = delete;
  FunContext *get() { return ctx_; }

 private:
  Core *core_;
  FunContext *ctx_;
};

// n values on the scratch stack; the caller pops it.
template <class T>
T *PushArray(Core *core, int n) {
  return static_cast<T *>(core->memStack.Push(sizeof(T) * n));
}
