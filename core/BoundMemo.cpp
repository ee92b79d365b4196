/*
 * Stores bounds in a small array and finds them again by linear search, with Find and Keep
 * building their keys through the same function.
 */
#include "BoundMemo.h"

bool BoundMemo::Key::operator==(const Key &o) const {
  // Comparison is exact, so a NaN in a key never matches.
  return f == o.f && at.x == o.at.x && at.y == o.at.y && at.z == o.at.z && dP == o.dP && radius == o.radius &&
         spacingLo == o.spacingLo && spacingHi == o.spacingHi && components == o.components;
}

BoundMemo::Key BoundMemo::KeyOf(const Function *f, const BoundRegion &region, int components) {
  const FunContext &c = *region.ctx;
  return {f,         c.basisPointSet ? c.basisPoint : c.point, c.dP, region.radius, region.spacingLo, region.spacingHi,
          components};
}

const ValueBound *BoundMemo::Find(const Function *f, const BoundRegion &region, int components) const {
  const Key key = KeyOf(f, region, components);
  for (int i = 0; i < count_; ++i)
    if (entries_[i].key == key) return &entries_[i].bound;
  // Entries are only appended, so a returned pointer keeps its value while the memo lives.
  return nullptr;
}

void BoundMemo::Keep(const Function *f, const BoundRegion &region, int components, const ValueBound &bound) {
  // A dropped bound costs only a later miss in Find.
  if (count_ >= kEntries) return;
  entries_[count_++] = {KeyOf(f, region, components), bound};
}
