/*
 * Exercises a stack allocator whose blocks are released in reverse order of their pushes. The
 * tests watch it through Depth, BytesInUse and ChunkCount and by comparing returned addresses:
 * popping must bring back the earlier fill, and memory already obtained must be used again instead
 * of growing the stack. Each Push needs its own Pop, even a push of zero bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "MemStack.h"

namespace {

bool Aligned(const void *p) { return reinterpret_cast<uintptr_t>(p) % MemStack::kAlign == 0; }

TEST(MemStack, PushesAreAlignedAndDisjoint) {
  MemStack s;
  const size_t sizes[] = {1, 3, 64, 65, 0, 1000, 7};
  std::vector<unsigned char *> ptrs;
  for (size_t n : sizes) {
    auto *p = static_cast<unsigned char *>(s.Push(n));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned(p)) << n;
    // Block i is filled with the value i + 1, so the check further down can tell which push
    // damaged it. The zero-size push writes nothing but still counts towards the depth of 7.
    std::memset(p, static_cast<int>(ptrs.size() + 1), n);
    ptrs.push_back(p);
  }
  EXPECT_EQ(s.Depth(), 7);
  // No push overwrote an earlier one.
  for (size_t i = 0; i < ptrs.size(); ++i)
    for (size_t k = 0; k < sizes[i]; ++k) ASSERT_EQ(ptrs[i][k], i + 1);
  for (size_t i = 0; i < ptrs.size(); ++i) s.Pop();
  EXPECT_EQ(s.Depth(), 0);
  EXPECT_EQ(s.BytesInUse(), 0u);
}

TEST(MemStack, PopRestoresThePreviousFill) {
  MemStack s;
  void *a = s.Push(100);
  size_t afterA = s.BytesInUse();
  void *b = s.Push(200);
  void *c = s.Push(300);
  s.Pop();
  EXPECT_EQ(s.Push(300), c);  // the same memory again
  s.Pop();
  s.Pop();
  EXPECT_EQ(s.BytesInUse(), afterA);
  EXPECT_EQ(s.Push(200), b);
  s.Pop();
  s.Pop();
  EXPECT_EQ(s.Push(100), a);
  s.Pop();
}

TEST(MemStack, PopOnAnEmptyStackDoesNothing) {
  // In a debug build the death check runs Pop in a child process, so s here is untouched. In a
  // release build the statement runs in this process, which is why the state checks below are
  // compiled only with NDEBUG.
  MemStack s;
  // A programming error: stops a debug build, is ignored by a release build.
  EXPECT_DEBUG_DEATH(s.Pop(), "without a Push");
#ifdef NDEBUG
  EXPECT_EQ(s.Depth(), 0);
  void *p = s.Push(10);
  s.Pop();
  // This second Pop has no matching Push. It must not take the depth below 0 or move the fill, so
  // the next Push returns p again.
  s.Pop();
  EXPECT_EQ(s.Depth(), 0);
  EXPECT_EQ(s.Push(10), p);
  s.Pop();
#endif
}

TEST(MemStack, LargePushesGetTheirOwnChunk) {
  MemStack s;
  s.Push(1000);
  EXPECT_EQ(s.ChunkCount(), 1u);
  // 3 MiB, or 3145728 bytes. Writing the first and last byte shows that the whole range is usable.
  const size_t big = size_t(3) << 20;
  auto *p = static_cast<char *>(s.Push(big));
  EXPECT_TRUE(Aligned(p));
  EXPECT_EQ(s.ChunkCount(), 2u);
  p[0] = 1;
  p[big - 1] = 2;
  auto *q = static_cast<char *>(s.Push(50));  // continues after the big one or in a chunk of its own
  EXPECT_TRUE(Aligned(q));
  EXPECT_TRUE(q >= p + big || q + 50 <= p);
  s.Pop();
  s.Pop();
  s.Pop();
  EXPECT_EQ(s.BytesInUse(), 0u);
}

TEST(MemStack, NoNewChunkOnceWarm) {
  MemStack s;
  // One round pushes 6 * 300000 + 2097152 + 64 bytes and pops all eight blocks. The first round
  // may add chunks; the 50 that follow must manage with those.
  auto block = [&s] {
    // A block evaluation: several nested scratch arrays, one larger than a chunk.
    for (int k = 0; k < 6; ++k) s.Push(300000);
    s.Push(size_t(2) << 20);
    s.Push(64);
    for (int k = 0; k < 8; ++k) s.Pop();
  };
  block();
  size_t chunks = s.ChunkCount();
  for (int round = 0; round < 50; ++round) block();
  EXPECT_EQ(s.ChunkCount(), chunks);
  EXPECT_EQ(s.Depth(), 0);
}

TEST(MemStack, NestedPairsInterleaveAcrossChunks) {
  MemStack s;
  std::vector<void *> first;
  for (int k = 0; k < 10; ++k) first.push_back(s.Push(400000));  // spills into several chunks
  size_t chunks = s.ChunkCount();
  EXPECT_GT(chunks, 1u);
  for (int k = 0; k < 5; ++k) s.Pop();
  // Five blocks remain, so the pushes numbered 5 to 9 must return the addresses they had the first
  // time, including those in later chunks.
  for (int k = 5; k < 10; ++k) EXPECT_EQ(s.Push(400000), first[k]);
  EXPECT_EQ(s.ChunkCount(), chunks);
  for (int k = 0; k < 10; ++k) s.Pop();
  EXPECT_EQ(s.BytesInUse(), 0u);
}

}  // namespace
