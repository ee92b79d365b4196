#pragma once
// The nodes' bound checks: a node with its inputs driven by wave sources
// (WaveSource.h), its bound over a table of balls checked in every
// component against the node's own values (BoundSampler.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoundSampler.h"
#include "NodeCheck.h"
#include "PolyFunction.h"
#include "WaveSource.h"

namespace nodebound {

// What a node's bound must say over every ball of the table.
enum Expect {
  kRate,      // an interval and a rate, both finite
  kInterval,  // a finite interval; the rate may be infinite
  kNothing,   // no bound at all
};

struct Ball {
  const char *name;
  Vec3d centre;
  double radius;
};
// Sampled at spacings from 1 to 2 m.
inline const Ball kBalls[] = {{"a small ball", {1200, -300, 800}, 20}, {"a wide ball", {-500, 900, 150}, 400}};

// Two inputs' waves: a the first input's, b the second's (a divisor that
// keeps its sign, or not).
struct Pair {
  const char *name;
  WaveSource::Wave a, b;
  bool bKeepsSign;
};
inline const Pair kPairs[] = {
    {"both positive", {3, 1, {0.2, 0, 0.1}}, {2, 0.5, {0, 0.3, 0}}, true},
    {"straddling zero", {0.2, 1.5, {0.1, 0.1, 0.1}}, {-0.3, 2, {0.3, 0, -0.2}}, false},
    {"a negative divisor", {-4, 0.5, {0, 0, 0.7}}, {-3, 1, {0.15, 0.15, 0}}, true},
    {"steep", {1, 2, {3, 2, 0}}, {5, 4, {0, 0, 5}}, true},
    {"a small divisor", {2, 1, {0.3, 0.1, 0}}, {0.5, 0.3, {0, 0.4, 0.2}}, true},
};
// The first input's source: a in the odd components, b in the even ones.
inline WaveSource FirstOf(const Pair &p) { return WaveSource(p.a, p.b, p.a, p.b); }

inline PTYPE TypeOf(int components) {
  static const PTYPE types[] = {PTYPE_DOUBLE, PTYPE_DOUBLE, PTYPE_VEC2D, PTYPE_VEC3D, PTYPE_VEC4D};
  return types[components];
}

// Input k made in the type of `components` numbers and driven by sources[k].
inline void Drive(PolyFunction &node, const std::vector<WaveSource *> &sources, int components) {
  for (size_t k = 0; k < sources.size(); ++k) {
    node.CreateDefaultParameter(static_cast<int>(k), TypeOf(components));
    node.params[k]->SetFunction(sources[k]);
  }
}

inline void ExpectBound(Function &node, int components, Expect expect) {
  for (const Ball &b : kBalls) {
    FunContext at = *nodecheck::Ctx();
    at.point = b.centre;
    at.basisPointSet = 0;
    at.dP = 1.0;
    SCOPED_TRACE(b.name);
    const BoundSampler::Found f = BoundSampler::CheckNode(node, at, b.radius, 1.0, 2.0, components);
    if (expect == kNothing) {
      EXPECT_FALSE(f.known);
      continue;
    }
    EXPECT_TRUE(f.Holds()) << f.first;
    for (int i = 0; i < f.bound.components; ++i) EXPECT_TRUE(f.bound.Component(i).Finite()) << i;
    if (expect == kRate) {
      EXPECT_TRUE(std::isfinite(f.bound.rate));
    }
  }
}

}  // namespace nodebound
