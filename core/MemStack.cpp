/*
 * Serves scratch memory by raising a fill level inside chunks that are freed only in the
 * destructor. Push records the chunk and its earlier fill as a mark, and Pop restores the newest
 * mark, so blocks must be released in reverse order.
 */
#include "MemStack.h"

#include <cassert>
#include <cstdint>
#include <new>

namespace {

constexpr size_t kChunkSize = size_t(1) << 20;
constexpr size_t kReservedMarks = 256;

size_t RoundUp(size_t n, size_t a) { return (n + a - 1) / a * a; }

}  // namespace

MemStack::~MemStack() {
  for (Chunk &c : chunks_) ::operator delete[](c.base, std::align_val_t(kAlign));
}

void *MemStack::Push(size_t bytes) {
  if (marks_.capacity() < kReservedMarks) marks_.reserve(kReservedMarks);
  // Every push is a whole number of alignment units, so the next one is aligned too.
  if (bytes > SIZE_MAX - kAlign) throw std::bad_alloc();
  // A request of 0 still takes one unit, so live blocks never share an address; 100 bytes take
  // 128.
  size_t need = RoundUp(bytes ? bytes : 1, kAlign);

  size_t k = current_;
  if (chunks_.empty() || chunks_[k].size - chunks_[k].used < need) {
    // Chunks after the current one are empty; take the first that is big enough.
    k = chunks_.empty() ? 0 : current_ + 1;
    while (k < chunks_.size() && chunks_[k].size < need) ++k;
    if (k == chunks_.size()) {
      size_t size = need > kChunkSize ? need : kChunkSize;
      // Room in the list is made before the chunk is allocated, so push_back cannot throw and leak
      // it.
      if (chunks_.capacity() == chunks_.size()) chunks_.reserve(chunks_.size() + 8);
      char *base = static_cast<char *>(::operator new[](size, std::align_val_t(kAlign)));
      chunks_.push_back(Chunk{base, size, 0});
    }
  }
  Chunk &c = chunks_[k];
  marks_.push_back(Mark{k, c.used});
  void *p = c.base + c.used;
  c.used += need;
  current_ = k;
  return p;
}

void MemStack::Pop() {
  assert(!marks_.empty() && "MemStack::Pop without a Push");
  if (marks_.empty()) return;
  Mark m = marks_.back();
  marks_.pop_back();
  chunks_[m.chunk].used = m.used;
  // Going back to the newest remaining mark's chunk keeps all chunks after the current one empty,
  // which Push relies on.
  current_ = marks_.empty() ? 0 : marks_.back().chunk;
}

size_t MemStack::BytesInUse() const {
  size_t n = 0;
  for (const Chunk &c : chunks_) n += c.used;
  return n;
}

MemStack &ThreadMemStack::Current() {
  thread_local MemStack stack;
  return stack;
}
