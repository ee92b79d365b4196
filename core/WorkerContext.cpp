/*
 * Swaps this thread's pair of context pointers for one scope and restores the previous pair at its
 * end, so scopes can nest.
 */
#include "WorkerContext.h"

namespace workerctx {
thread_local FunContext *tShared = nullptr;
thread_local FunContext *tOwn = nullptr;
}  // namespace workerctx

WorkerContext::WorkerContext(FunContext *shared, FunContext *own)
    : prevShared_(workerctx::tShared), prevOwn_(workerctx::tOwn) {
  workerctx::tShared = shared;
  workerctx::tOwn = own;
}

WorkerContext::~WorkerContext() {
  workerctx::tShared = prevShared_;
  workerctx::tOwn = prevOwn_;
}
