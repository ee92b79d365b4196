#pragma once
// One call's refinement of a quadtree of cube-sphere patches (the terrain's
// PreviewPatch, a cloud shell's ShellPatch) for a view: rounds of merges,
// then splits nearest first, until a round finds nothing to do (complete),
// the time is up (at least one split is made a call), or the leaf budget is
// reached, where a nearer split makes the farthest split patch merge; and
// the patch of such a tree under a direction; the rules both trees share.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "PreviewPatch.h"
#include "Vectors.h"

// The rules both trees refine by. A leaf merges back once it looks smaller
// than this part of the split size.
constexpr double kMergeFraction = 0.8;
// The least facing (cosine between the patch's up and the eye) a patch's
// size is weighed with: a patch seen along the ground is refined by its
// length across the screen (a quarter of it) and, where the terrain is rough,
// by how far it misses it (kMissPixels), not by its width, which alone gave
// the view 2 m up cells far thinner than a pixel.
constexpr double kFacingFloor = 1.0 / 16.0;

// f(leaf) for every leaf under p.
template <class Patch, class F>
void ForEachLeaf(Patch &p, F &&f) {
  if (p.IsLeaf()) {
    f(p);
    return;
  }
  for (auto &c : p.child) ForEachLeaf(*c, f);
}

// How far the eye is from p's bounding sphere (0 inside it).
template <class Patch>
double Distance(const Patch &p, const Vec3d &eye) {
  return std::max(0.0, (p.centre - eye).Length() - p.boundRadius);
}

struct RefinementOutcome {
  bool complete = false;   // nothing more to split or merge for this view
  bool outOfTime = false;  // stopped by the clock
  bool worked = false;     // split something
};

// wants(p, fraction): whether p, a leaf or a patch whose children are all
// leaves, is to be (or stay) split at that fraction of the split size (1 for
// a split, the merge fraction to keep one); distance(p) orders them;
// split(p) and merge(p) change the tree and the leaf count.
template <class Patch>
RefinementOutcome RefinePatches(std::vector<std::unique_ptr<Patch>> &roots, const int &leaves, int maxDepth,
                                int maxLeaves, double mergeFraction,
                                const std::function<bool(const Patch &, double)> &wants,
                                const std::function<double(const Patch &)> &distance,
                                const std::function<void(Patch &)> &split, const std::function<void(Patch &)> &merge,
                                const std::function<bool()> &timeLeft) {
  struct Candidate {
    Patch *patch;
    double distance;
  };
  RefinementOutcome out;
  std::vector<Candidate> splits, merges, spare;
  // Each round looks at the tree as the last one left it; a round that can
  // do nothing more ends the geometry for this view.
  for (int round = 0; round < 64; ++round) {
    splits.clear();
    merges.clear();
    spare.clear();
    std::function<void(Patch &)> walk = [&](Patch &p) {
      if (p.IsLeaf()) {
        if (p.level < maxDepth && wants(p, 1.0)) splits.push_back({&p, distance(p)});
        return;
      }
      bool leafChildren = true;
      for (auto &c : p.child) leafChildren &= c->IsLeaf();
      if (leafChildren) {
        if (!wants(p, mergeFraction)) {
          merges.push_back({&p, distance(p)});
          return;
        }
        spare.push_back({&p, distance(p)});  // needed, but may give way to a nearer patch
      }
      for (auto &c : p.child) walk(*c);
    };
    for (auto &r : roots) walk(*r);
    if (!merges.empty()) {
      for (Candidate &m : merges) merge(*m.patch);
      continue;  // the splits found may have gone with them
    }
    if (splits.empty()) {
      out.complete = true;
      break;
    }
    std::sort(splits.begin(), splits.end(),
              [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
    bool didSplit = false;
    for (Candidate &s : splits) {
      if (out.worked && !timeLeft()) {
        out.outOfTime = true;
        break;
      }
      if (leaves + 3 > maxLeaves) {
        // Over the budget the nearest come first: a farther split gives way.
        auto far = std::max_element(spare.begin(), spare.end(),
                                    [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
        if (far == spare.end() || far->distance <= s.distance || far->patch == s.patch->parent) break;
        merge(*far->patch);
        split(*s.patch);
        didSplit = out.worked = true;
        break;  // the merge may have taken candidates of this round with it
      }
      split(*s.patch);
      didSplit = out.worked = true;
    }
    if (out.outOfTime) break;
    if (!didSplit) {
      // Over the leaf budget: the nearest have their detail; stop here.
      out.complete = true;
      break;
    }
  }
  return out;
}

// The patch under a direction: its leaf, or the patch of that level above
// it; null for a direction that is no direction.
template <class Patch>
const Patch *PatchAt(const std::vector<std::unique_ptr<Patch>> &roots, const Vec3d &direction, int level) {
  Vec3d d;
  if (!UnitVector(direction, d)) return nullptr;
  double s = 0, t = 0;
  const int face = PreviewPatch::FaceOf(d, s, t);
  for (auto &r : roots) {
    if (r->face != face) continue;
    const Patch *p = r.get();
    while (!p->IsLeaf() && p->level < level) {
      const double h = 0.5 * p->size;
      int k = (s >= p->s0 + h ? 1 : 0) + (t >= p->t0 + h ? 2 : 0);
      p = p->child[k].get();
    }
    return p;
  }
  return nullptr;
}
