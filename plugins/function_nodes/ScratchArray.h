#pragma once
// n values of T borrowed from the core's scratch stack for one block
// evaluation: one Push when made, the values destroyed and one Pop when it
// goes, so nested block evaluations unwind in order whatever happens.
#include <cstddef>
#include <memory>
#include "Core.h"
#include "MemStack.h"

template <class T>
class ScratchArray {
 public:
  explicit ScratchArray(int n) : n_(n > 0 ? static_cast<size_t>(n) : 0) {
    data_ = static_cast<T *>(globalCore->memStack.Push(n_ * sizeof(T)));
    try {
      // Texts need real objects; the others are cheap to construct.
      std::uninitialized_default_construct_n(data_, n_);
    } catch (...) {
      globalCore->memStack.Pop();
      throw;
    }
  }
  ~ScratchArray() {
    std::destroy_n(data_, n_);
    globalCore->memStack.Pop();
  }
  ScratchArray(const ScratchArray &) = delete;
  ScratchArray &operator=(const ScratchArray &) = delete;

  T *data() { return data_; }
  T &operator[](size_t i) { return data_[i]; }

 private:
  size_t n_;
  T *data_;
};
