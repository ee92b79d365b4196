#pragma once
// Within one bound query of the terrain, the bounds found so far: a node
// that drives several parameters (one shared by two branches of a graph) is
// bounded once per region and number of components instead of once per
// parameter it drives.
#include "ValueBound.h"

class Function;

class BoundMemo {
 public:
  // The bound kept for f over that region in that many components, or null.
  const ValueBound *Find(const Function *f, const BoundRegion &region, int components) const;
  // Keeps it (while there is room; a full memo keeps nothing more).
  void Keep(const Function *f, const BoundRegion &region, int components, const ValueBound &bound);

 private:
  // The region as its leaves see it: the position they answer at (a node
  // may move it for its inputs), the centre's spacing, the ball and range.
  struct Key {
    const Function *f;
    Vec3d at;
    double dP, radius, spacingLo, spacingHi;
    int components;
    bool operator==(const Key &o) const;
  };
  static Key KeyOf(const Function *f, const BoundRegion &region, int components);
  struct Entry {
    Key key;
    ValueBound bound;
  };
  static constexpr int kEntries = 16;
  Entry entries_[kEntries];
  int count_ = 0;
};
