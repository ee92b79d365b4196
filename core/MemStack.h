#pragma once
// Scratch-memory stack for block evaluation: Push gives aligned memory,
// Pop releases the latest Push. Memory comes from a few large chunks that are
// kept, so a warm stack allocates nothing.
#include <cstddef>
#include <vector>

class MemStack {
 public:
  static constexpr size_t kAlign = 64;
  MemStack() = default;
  MemStack(const MemStack &) = delete;
  MemStack &operator=(const MemStack &) = delete;
  ~MemStack();

  void *Push(size_t bytes);
  void Pop();
  int Depth() const { return static_cast<int>(marks_.size()); }
  size_t BytesInUse() const;
  size_t ChunkCount() const { return chunks_.size(); }

 private:
  struct Chunk {
    char *base;
    size_t size;
    size_t used;
  };
  struct Mark {
    size_t chunk;
    size_t used;  // the chunk's fill before this push
  };
  std::vector<Chunk> chunks_;
  std::vector<Mark> marks_;
  size_t current_ = 0;
};

// The core's scratch stack as callers reach it: every thread has its own
// MemStack, so render workers push and pop without touching one another's.
class ThreadMemStack {
 public:
  // The calling thread's stack.
  static MemStack &Current();
  operator MemStack &() { return Current(); }
  void *Push(size_t bytes) { return Current().Push(bytes); }
  void Pop() { Current().Pop(); }
  int Depth() const { return Current().Depth(); }
  size_t BytesInUse() const { return Current().BytesInUse(); }
  size_t ChunkCount() const { return Current().ChunkCount(); }
};
