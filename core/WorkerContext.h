#pragma once
// A render worker's own copy of the default evaluation context. While a
// worker has one installed, a parameter getter handed the shared default
// context reads the worker's copy instead, so a graph evaluated on a worker
// sees that worker's camera and lights.
#include "FunContext.h"

namespace workerctx {
extern thread_local FunContext *tShared;  // the context a getter may be handed
extern thread_local FunContext *tOwn;     // what this thread reads instead
}  // namespace workerctx

class WorkerContext {
 public:
  // For the calling thread, shared stands for own until the scope ends.
  WorkerContext(FunContext *shared, FunContext *own);
  ~WorkerContext();
  WorkerContext(const WorkerContext &) = delete;
  WorkerContext &operator=(const WorkerContext &) = delete;

  static FunContext *ForThread(FunContext *ctx) { return ctx && ctx == workerctx::tShared ? workerctx::tOwn : ctx; }

 private:
  FunContext *prevShared_;
  FunContext *prevOwn_;
};
