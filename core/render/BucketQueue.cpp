#include "BucketQueue.h"

#include <algorithm>
#include <cmath>

BucketQueue::BucketQueue(int columns, int rows)
    : columns_(std::max(0, columns)), rows_(std::max(0, rows)), cost_(static_cast<size_t>(Count()), -1.0) {
  for (int b = 0; b < Count(); ++b) (InLattice(b) ? lattice_ : rest_).push_back(b);
  // Until a cost is known, in rows from the top too.
  std::reverse(rest_.begin(), rest_.end());
}

bool BucketQueue::InLattice(int bucket) const {
  return columns_ > 0 && (bucket % columns_) % 2 == 0 && (bucket / columns_) % 2 == 0;
}

int BucketQueue::Next() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (latticeNext_ < lattice_.size()) return lattice_[latticeNext_++];
  if (rest_.empty()) return -1;
  if (newCosts_) Rank();
  const int b = rest_.back();
  rest_.pop_back();
  return b;
}

void BucketQueue::Done(int bucket, double cost) {
  if (bucket < 0 || bucket >= Count() || !std::isfinite(cost)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  cost_[static_cast<size_t>(bucket)] = std::max(0.0, cost);
  newCosts_ = true;
}

double BucketQueue::Estimate(int bucket) const {
  // The dearest measured bucket around it, itself excluded.
  const int cx = bucket % columns_, cy = bucket / columns_;
  double best = -1.0;
  for (int y = std::max(0, cy - 1); y <= std::min(rows_ - 1, cy + 1); ++y)
    for (int x = std::max(0, cx - 1); x <= std::min(columns_ - 1, cx + 1); ++x)
      if (x != cx || y != cy) best = std::max(best, cost_[static_cast<size_t>(y * columns_ + x)]);
  return best;
}

void BucketQueue::Rank() {
  newCosts_ = false;
  // Where no neighbour is known yet (it is still being rendered), the mean
  // of what is known: such a bucket is neither put first nor last.
  double sum = 0.0;
  int known = 0;
  for (double c : cost_)
    if (c >= 0.0) {
      sum += c;
      ++known;
    }
  const double mean = known ? sum / known : 0.0;
  std::vector<std::pair<double, int>> ranked;
  ranked.reserve(rest_.size());
  for (int b : rest_) {
    const double e = Estimate(b);
    ranked.emplace_back(e >= 0.0 ? e : mean, b);
  }
  // Costliest at the back, taken first; equal ones in rows from the top.
  std::sort(ranked.begin(), ranked.end(), [](const std::pair<double, int> &a, const std::pair<double, int> &b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  for (size_t i = 0; i < ranked.size(); ++i) rest_[i] = ranked[i].second;
}
