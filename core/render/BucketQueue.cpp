/*
 * Hands bucket indices to worker threads and reorders the remaining ones as costs come back. Next
 * serves the lattice, then the heap of ranked buckets, then a plain scan; Done stores a cost and
 * pushes the neighbours whose estimate it changed. Both hold the same mutex. Heap entries are not
 * updated in place, so Next drops outdated ones as it pops.
 */
#include "BucketQueue.h"

#include <algorithm>
#include <cmath>

namespace {
// Dearest first; equal ones by their index, lowest first.
bool Cheaper(const std::pair<double, int> &a, const std::pair<double, int> &b) {
  // The heap brings up the greatest element, so the index test is reversed: (3.0, 7) counts as
  // cheaper than (3.0, 4), and bucket 4 comes out first.
  return a.first != b.first ? a.first < b.first : a.second > b.second;
}
}  // namespace

BucketQueue::BucketQueue(int columns, int rows)
    : columns_(std::max(0, columns)),
      rows_(std::max(0, rows)),
      cost_(static_cast<size_t>(Count()), -1.0),
      estimate_(static_cast<size_t>(Count()), -1.0),
      handed_(static_cast<size_t>(Count()), 0),
      left_(Count()) {
  for (int b = 0; b < Count(); ++b)
    if (InLattice(b)) lattice_.push_back(b);
}

bool BucketQueue::InLattice(int bucket) const {
  return columns_ > 0 && (bucket % columns_) % 2 == 0 && (bucket / columns_) % 2 == 0;
}

int BucketQueue::Next() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (left_ == 0) return -1;
  int b = -1;
  if (latticeNext_ < lattice_.size()) {
    b = lattice_[latticeNext_++];
  } else {
    while (!ranked_.empty()) {
      std::pop_heap(ranked_.begin(), ranked_.end(), Cheaper);
      const std::pair<double, int> top = ranked_.back();
      ranked_.pop_back();
      const size_t k = static_cast<size_t>(top.second);
      // In a 3 x 3 grid, cost 2.0 for bucket 0 and then 5.0 for bucket 2 push (2.0, 1) and (5.0,
      // 1); once the second is served, the first is dropped here.
      if (!handed_[k] && estimate_[k] == top.first) {
        b = top.second;
        break;
      }
    }
    // None ranked yet (the buckets beside them still being rendered): in
    // rows from the top.
    if (b < 0) {
      while (handed_[static_cast<size_t>(scan_)]) ++scan_;
      // left_ was above zero, so the scan stops inside the grid.
      b = scan_;
    }
  }
  handed_[static_cast<size_t>(b)] = 1;
  --left_;
  return b;
}

void BucketQueue::Done(int bucket, double cost) {
  if (bucket < 0 || bucket >= Count() || !std::isfinite(cost)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Clamped so that a measured cost cannot pass for the negative mark of an unknown one.
  cost_[static_cast<size_t>(bucket)] = std::max(0.0, cost);
  // Only the buckets around it can rank otherwise now.
  const int cx = bucket % columns_, cy = bucket / columns_;
  for (int y = std::max(0, cy - 1); y <= std::min(rows_ - 1, cy + 1); ++y)
    for (int x = std::max(0, cx - 1); x <= std::min(columns_ - 1, cx + 1); ++x) {
      const int n = y * columns_ + x;
      const size_t k = static_cast<size_t>(n);
      if (n == bucket || handed_[k] || InLattice(n)) continue;
      const double e = Estimate(n);
      if (e == estimate_[k]) continue;
      estimate_[k] = e;
      ranked_.emplace_back(e, n);
      std::push_heap(ranked_.begin(), ranked_.end(), Cheaper);
    }
}

double BucketQueue::Estimate(int bucket) const {
  const int cx = bucket % columns_, cy = bucket / columns_;
  double best = -1.0;
  for (int y = std::max(0, cy - 1); y <= std::min(rows_ - 1, cy + 1); ++y)
    for (int x = std::max(0, cx - 1); x <= std::min(columns_ - 1, cx + 1); ++x)
      if (x != cx || y != cy) best = std::max(best, cost_[static_cast<size_t>(y * columns_ + x)]);
  return best;
}
