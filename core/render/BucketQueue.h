#pragma once
// The order in which a render's workers take its buckets. A bucket's cost
// varies tenfold over an image (rays grazing the terrain march longest), and
// the render lasts until its last bucket is done, so the costly buckets go
// first and the render ends on cheap ones: first a sparse lattice (every
// second bucket across and down, in rows from the top), whose measured costs
// then rank the others, costliest first, each by the dearest measured bucket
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
  // The dearest measured bucket around it, itself excluded; -1 for none.
  double Estimate(int bucket) const;

  const int columns_, rows_;
  std::mutex mutex_;
  std::vector<int> lattice_;  // in the order handed out
  size_t latticeNext_ = 0;
  std::vector<double> cost_;      // negative while unknown
  std::vector<double> estimate_;  // negative while none
  std::vector<unsigned char> handed_;
  // The others by estimate, dearest on top, equal ones in rows from the top;
  // an entry whose estimate has changed since is skipped.
  std::vector<std::pair<double, int>> ranked_;
  int scan_ = 0;  // below it every bucket is handed out
  int left_ = 0;  // not yet handed out
};
