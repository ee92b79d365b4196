#pragma once
// The order in which a render's workers take its buckets. A bucket's cost
// varies tenfold over an image (rays grazing the terrain march longest), and
// the render lasts until its last bucket is done, so the costly buckets go
// first and the render ends on cheap ones: first a sparse lattice (every
// second bucket across and down, in rows from the top), whose measured costs
// then rank the others, costliest first, each by the dearest lattice bucket
// beside it. Every bucket is handed out exactly once; the order changes only
// which worker renders a bucket and when, never its pixels.
#include <mutex>
#include <vector>

class BucketQueue {
 public:
  // A grid of columns x rows buckets, bucket index row * columns + column.
  BucketQueue(int columns, int rows);

  // The next bucket to render; -1 once every bucket has been handed out.
  // Safe to call from any thread.
  int Next();
  // A handed-out bucket is done and cost that much (any unit, the same for
  // every bucket: a worker's processor seconds).
  void Done(int bucket, double cost);

  int Count() const { return columns_ * rows_; }
  // Whether the bucket belongs to the lattice that is rendered first.
  bool InLattice(int bucket) const;

 private:
  // Ranks the buckets not yet handed out by what is known so far.
  void Rank();
  double Estimate(int bucket) const;

  const int columns_, rows_;
  std::mutex mutex_;
  std::vector<int> lattice_;  // in the order handed out
  size_t latticeNext_ = 0;
  std::vector<int> rest_;     // not yet handed out; the next is at the back
  std::vector<double> cost_;  // negative while unknown
  bool newCosts_ = false;     // a cost arrived since the last ranking
};
