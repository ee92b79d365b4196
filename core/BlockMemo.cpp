#include "BlockMemo.h"

#include <cstring>
#include <vector>

namespace {

struct Entry {
  const Function *f;
  int type;
  const FunContext *ctx;
  int nx, ny;
  size_t contexts;  // offset of the contexts' bytes in the store
  size_t values;    // offset of the values' bytes
  size_t valueBytes;
};

struct Memo {
  int depth = 0;
  std::vector<Entry> entries;
  // Contexts and values of the entries; its first `used` bytes are in use.
  // Kept between scopes, so a warm memo allocates nothing.
  std::vector<unsigned char> store;
  size_t used = 0;
  size_t recalls = 0;
};

Memo &ThreadMemo() {
  thread_local Memo memo;
  return memo;
}

// A node with an input driven by another node or with a sub-plug: one whose
// block costs more than its contexts do to compare.
bool HasInputs(const Function *f) {
  for (int i = 0; i < f->numParams; ++i)
    if (const Param *p = f->GetParam(i))
      if (p->GetFunction()) return true;
  for (int i = 0; i < f->numSubPlugs; ++i)
    if (f->GetSubPlug(i)) return true;
  return false;
}

}  // namespace

BlockMemo::Scope::Scope() : outermost_(ThreadMemo().depth++ == 0) {}

BlockMemo::Scope::~Scope() {
  Memo &m = ThreadMemo();
  --m.depth;
  if (outermost_) {
    m.entries.clear();
    m.used = 0;
  }
}

size_t BlockMemo::Recalls() { return ThreadMemo().recalls; }

void BlockMemo::Shared(Function *f, int type, void *out, size_t size, FunContext *ctx, int nx, int ny, Eval eval) {
  Memo &m = ThreadMemo();
  const size_t n = nx > 0 && ny > 0 ? static_cast<size_t>(nx) * static_cast<size_t>(ny) : 0;
  if (m.depth == 0 || n == 0 || !HasInputs(f)) {
    eval(f, out, ctx, nx, ny);
    return;
  }
  const size_t contextBytes = n * sizeof(FunContext), valueBytes = n * size;
  for (const Entry &e : m.entries) {
    if (e.f != f || e.type != type || e.ctx != ctx || e.nx != nx || e.ny != ny) continue;
    if (std::memcmp(m.store.data() + e.contexts, ctx, contextBytes) != 0) continue;
    std::memcpy(out, m.store.data() + e.values, valueBytes);
    ++m.recalls;
    return;
  }
  // The contexts as the evaluation finds them; kept only when it leaves them so.
  const size_t at = m.used;
  if (m.store.size() < at + contextBytes + valueBytes) m.store.resize(at + contextBytes + valueBytes);
  m.used = at + contextBytes + valueBytes;
  std::memcpy(m.store.data() + at, ctx, contextBytes);
  eval(f, out, ctx, nx, ny);
  // Nested reads may have added to the store meanwhile, always after this
  // entry's bytes, so the offsets hold though the store may have moved.
  if (std::memcmp(m.store.data() + at, ctx, contextBytes) != 0) return;
  std::memcpy(m.store.data() + at + contextBytes, out, valueBytes);
  m.entries.push_back(Entry{f, type, ctx, nx, ny, at, at + contextBytes, valueBytes});
}
