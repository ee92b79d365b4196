// The order in which a render's workers take its buckets.
#include "render/BucketQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(BucketQueue, EveryBucketIsHandedOutExactlyOnceToWorkersTakingThemAtOnce) {
  struct Grid {
    int columns, rows;
  };
  for (const Grid g : {Grid{1, 1}, Grid{1, 5}, Grid{5, 1}, Grid{7, 4}, Grid{32, 20}}) {
    BucketQueue q(g.columns, g.rows);
    ASSERT_EQ(q.Count(), g.columns * g.rows);
    std::vector<std::atomic<int>> taken(static_cast<size_t>(q.Count()));
    std::atomic<int> outOfRange{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
      workers.emplace_back([&, w] {
        for (int b; (b = q.Next()) >= 0;) {
          if (b >= q.Count()) {
            ++outOfRange;
            continue;
          }
          ++taken[static_cast<size_t>(b)];
          q.Done(b, (b * 7 + w) % 5);  // costs arriving in any order
        }
      });
    for (std::thread &t : workers) t.join();
    EXPECT_EQ(outOfRange.load(), 0);
    for (size_t b = 0; b < taken.size(); ++b)
      EXPECT_EQ(taken[b].load(), 1) << g.columns << " x " << g.rows << ", bucket " << b;
    EXPECT_EQ(q.Next(), -1);
  }
}

TEST(BucketQueue, TheLatticeComesFirstThenTheBucketsBesideTheDearestOnes) {
  // 8 x 7 buckets; row 2 (a lattice row) costs ten times the others.
  const int columns = 8, rows = 7;
  auto cost = [&](int b) { return b / columns == 2 ? 10.0 : 1.0; };
  BucketQueue q(columns, rows);
  std::vector<int> order;
  for (int b; (b = q.Next()) >= 0;) {
    order.push_back(b);
    q.Done(b, cost(b));
  }
  ASSERT_EQ(order.size(), static_cast<size_t>(columns * rows));

  // The lattice: even columns of even rows, in rows from the top.
  std::vector<int> lattice;
  for (int b = 0; b < columns * rows; ++b)
    if ((b % columns) % 2 == 0 && (b / columns) % 2 == 0) lattice.push_back(b);
  ASSERT_LT(lattice.size(), order.size());
  for (size_t i = 0; i < lattice.size(); ++i) {
    EXPECT_EQ(order[i], lattice[i]) << i;
    EXPECT_TRUE(q.InLattice(order[i]));
  }
  // Then every other bucket of rows 1 to 3 (beside the dear row) before any
  // of the rest; the cheap ones last, in rows from the top.
  std::set<int> besideDear;
  for (int b = 0; b < columns * rows; ++b)
    if (!q.InLattice(b) && b / columns >= 1 && b / columns <= 3) besideDear.insert(b);
  const size_t start = lattice.size();
  std::set<int> next(order.begin() + static_cast<long>(start),
                     order.begin() + static_cast<long>(start + besideDear.size()));
  EXPECT_EQ(next, besideDear);
  for (size_t i = start + besideDear.size() + 1; i < order.size(); ++i)
    EXPECT_LT(order[i - 1], order[i]) << "the cheap buckets in rows from the top";
}

TEST(BucketQueue, WithoutAnyCostKnownTheRestFollowInRowsFromTheTop) {
  // Costs still unknown (every lattice bucket still rendering): no bucket is
  // put first or last by a guess.
  BucketQueue q(5, 3);
  std::vector<int> order;
  for (int b; (b = q.Next()) >= 0;) order.push_back(b);
  const std::vector<int> expected = {0, 2, 4, 10, 12, 14, 1, 3, 5, 6, 7, 8, 9, 11, 13};
  EXPECT_EQ(order, expected);
}

}  // namespace
