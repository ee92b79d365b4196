/*
 * Two nodes are tested here: one builds a value of any type from four numbers, the other picks one
 * component of a four-component vector and widens it to the requested type. Unlike nodes that make
 * inputs on demand, both have theirs from construction, so tests set or drive them at once.
 * Results are compared for single samples and blocks, and generators note how deep the memory
 * stack is when a block reads them. The last tests drive the inputs with a shared set of waves and
 * check the bounds the nodes report.
 */
#include "FMultiplex.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "NodeBoundCheck.h"
#include "NodeCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

using namespace nodecheck;

namespace {

// Inputs 0 to 3 are x, y, z and w, and can be set straight away because the constructor makes
// them.
std::unique_ptr<FMultiplex> Combine(double x, double y, double z, double w) {
  auto node = std::make_unique<FMultiplex>();
  const double v[4] = {x, y, z, w};
  for (int i = 0; i < 4; ++i) node->params[i]->Set(v[i], Ctx());
  return node;
}

// Input 0 holds the vector and input 1 the number of the component to pick.
std::unique_ptr<FDeMultiplex> Element(const Vec4d &v, int k) {
  auto node = std::make_unique<FDeMultiplex>();
  node->params[0]->Set(v, Ctx());
  node->params[1]->Set(k, Ctx());
  return node;
}

// Expected texts are formed by the Converter, so the tables do not depend on how it writes
// numbers.
template <class T>
std::string Text(const T &v) {
  std::string s;
  Converter::convert(v, s);
  return s;
}

// ---- vector combine ----

struct CombineCase {
  double x, y, z, w;
  PTYPE type;
  std::string expected;
};

TEST(FMultiplex, CombineGivesEveryTypeFromItsFourInputs) {
  // Types with fewer than four components take the leading ones, so 1 2 3 4 is 1 as an int and 1 2
  // 3 as a colour. Ints drop the fraction towards zero, so -2.7 becomes -2, and the quaternion is
  // passed on without being divided by its length.
  const CombineCase cases[] = {
      // a new node: zeros everywhere, and the default W makes alpha 0
      {0, 0, 0, 0, PTYPE_INT, "0"},
      {0, 0, 0, 0, PTYPE_DOUBLE, "0"},
      {0, 0, 0, 0, PTYPE_QUATERNION, "0 0 0 0"},
      {0, 0, 0, 0, PTYPE_COLORA, "0 0 0 0"},
      {-2.7, 0, 0, 0, PTYPE_INT, "-2"},
      {2.7, 0, 0, 0, PTYPE_INT, "2"},
      {1, 2, 3, 4, PTYPE_INT, "1"},
      {1, 2, 3, 4, PTYPE_DOUBLE, "1"},
      {1, 2, 3, 4, PTYPE_VEC2D, "1 2"},
      {1, 2, 3, 4, PTYPE_VEC3D, "1 2 3"},
      {1, 2, 3, 4, PTYPE_VEC4D, "1 2 3 4"},
      {1, 2, 3, 4, PTYPE_QUATERNION, "1 2 3 4"},
      {1, 2, 3, 4, PTYPE_COLOR, "1 2 3"},
      {1, 2, 3, 4, PTYPE_COLORA, "1 2 3 4"},
      {1.5, -2, 3, 4, PTYPE_STRING, Text(Vec4d(1.5, -2, 3, 4))},
      {3e10, 0, 0, 0, PTYPE_INT, "2147483647"},  // beyond the int range: its end
      {std::nan(""), 0, 0, 0, PTYPE_INT, "0"},
  };
  for (const CombineCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + Text(Vec4d(c.x, c.y, c.z, c.w)));
    auto node = Combine(c.x, c.y, c.z, c.w);
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
  // The zero rows above set their inputs explicitly; this node is left as constructed, to check
  // its own defaults.
  FMultiplex fresh;
  for (PTYPE t : {PTYPE_VEC4D, PTYPE_COLORA}) ExpectSingleAndBlock(fresh, t, "0 0 0 0");
}

TEST(FMultiplex, CombineReadsAllFourInputsForEveryRequest) {
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE(t);
    FMultiplex node;
    RampSource g[4] = {RampSource(1), RampSource(2), RampSource(3), RampSource(4)};
    for (int i = 0; i < 4; ++i) node.params[i]->SetFunction(&g[i]);
    WithType(t, [&](auto tag) {
      typename decltype(tag)::type v{};
      node.Eval(v, Ctx());
    });
    // Even an int, which uses x alone, reads each input once. The count is checked before the
    // block comparison, which evaluates the node again.
    for (const RampSource &s : g) EXPECT_EQ(s.evals, 1);
    const int depth = globalCore->memStack.Depth();
    ExpectBlockMatchesSingle(node, t);
    // Four double arrays, under one more for the conversion of other types.
    const int extra = t == PTYPE_VEC4D ? 0 : 1;
    for (const RampSource &s : g) {
      EXPECT_EQ(s.blockEvals, 1);
      // The four sources see the same depth, so the arrays are all taken before the first input is
      // read: 4 levels for Vec4d, 5 for other types.
      EXPECT_EQ(s.depthInBlock, depth + 4 + extra);
    }
    ExpectEmptyBlocksWriteNothing(node, t);
  }
}

// ---- vector element ----

TEST(FMultiplex, ElementPicksByTheTwoLowestBits) {
  // The index is reduced to its two lowest bits, so nothing is out of range: 4 is binary 100 and
  // picks component 0, 7 picks 3. In two's complement -1 ends in 11 and picks 3, -2 ends in 10 and
  // picks 2, and INT_MIN ends in 00 and picks 0.
  const struct {
    int k;
    double expected;
  } cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 10}, {5, 20}, {7, 40}, {-1, 40}, {-2, 30}, {INT_MIN, 10}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.k);
    auto node = Element(Vec4d(10, 20, 30, 40), c.k);
    ExpectSingleAndBlock<double>(*node, c.expected);
  }
}

TEST(FMultiplex, ElementWidensToEveryType) {
  struct ElementCase {
    double e;
    PTYPE type;
    std::string expected;
  };
  const ElementCase cases[] = {
      {2.9, PTYPE_INT, "2"},
      {-2.9, PTYPE_INT, "-2"},
      {2.5, PTYPE_DOUBLE, "2.5"},
      {2.5, PTYPE_VEC2D, "2.5 2.5"},
      {2.5, PTYPE_VEC3D, "2.5 2.5 2.5"},
      {2.5, PTYPE_VEC4D, "2.5 2.5 2.5 2.5"},
      {2.5, PTYPE_QUATERNION, "0 0 0 2.5"},
      {2.5, PTYPE_COLOR, "2.5 2.5 2.5"},
      {2.5, PTYPE_COLORA, "2.5 2.5 2.5 1"},  // alpha 1 whatever the vector's w
      {2.5, PTYPE_STRING, Text(2.5)},
  };
  for (const ElementCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.e));
    // The tested number sits in z and is picked by index 2. The other components differ from it,
    // so a wrong pick shows, and w is 0.25 so that it cannot pass for the alpha of 1.
    auto node = Element(Vec4d(7, 8, c.e, 0.25), 2);
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
}

TEST(FMultiplex, ElementBlockPicksPerSample) {
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE(t);
    FDeMultiplex node;
    RampSource vector(0.5), component(1);  // the component's int differs per sample
    node.params[0]->SetFunction(&vector);
    node.params[1]->SetFunction(&component);
    const int depth = globalCore->memStack.Depth();
    ExpectBlockMatchesSingle(node, t);
    // Two arrays hold the vectors and the indices. Any type but double adds one more, which makes
    // 3 levels instead of 2, and both inputs are read after the last is taken.
    const int extra = t == PTYPE_DOUBLE ? 0 : 1;
    EXPECT_EQ(vector.depthInBlock, depth + 2 + extra);
    EXPECT_EQ(component.depthInBlock, depth + 2 + extra);
    ExpectEmptyBlocksWriteNothing(node, t);
  }
}

TEST(FMultiplex, NeitherNodeChangesItsActiveFlag) {
  FMultiplex combine;
  FDeMultiplex element;
  RampSource g;
  g.SetActive(0);
  for (int i = 0; i < 4; ++i) combine.params[i]->SetFunction(&g);
  for (int i = 0; i < 2; ++i) element.params[i]->SetFunction(&g);
  combine.Update(-1, Ctx());
  element.Update(-1, Ctx());
  EXPECT_EQ(combine.IsActive(), 1);
  EXPECT_EQ(element.IsActive(), 1);
  // Locals are destroyed in reverse order, so g goes before the two nodes; their inputs let go of
  // it first.
  for (int i = 0; i < 4; ++i) combine.params[i]->SetFunction(nullptr);
  for (int i = 0; i < 2; ++i) element.params[i]->SetFunction(nullptr);
}

// ---- bounds ----

const WaveSource::Wave kComponentWaves[4] = {
    {3, 1, {0.01, 0, 0}}, {-4, 2, {0, 0.02, 0.01}}, {0.5, 0.5, {0, 0, 0.04}}, {10, 3, {0.005, 0.005, 0}}};

TEST(FMultiplex, CombineBoundsHoldOverBalls) {
  for (int components : {1, 2, 3, 4}) {
    SCOPED_TRACE(components);
    WaveSource x(kComponentWaves[0]), y(kComponentWaves[1]), z(kComponentWaves[2]), w(kComponentWaves[3]);
    FMultiplex node;
    // The four inputs are driven even when fewer components are checked, since the node reads them
    // all for any type.
    nodebound::DriveSlots(node, {0, 1, 2, 3}, {&x, &y, &z, &w});
    nodebound::ExpectBound(node, components, nodebound::kRate);
    for (int k = 0; k < 4; ++k) node.params[k]->SetFunction(nullptr);
  }
}

// Each fixed component, and one a generator picks.
TEST(FMultiplex, ElementBoundsHoldOverBalls) {
  // The last three indices test the wrap to two bits: 6 and -2 mean component 2, and -1 means
  // component 3.
  for (int k : {0, 1, 2, 3, 6, -1, -2}) {
    for (int components : {1, 3}) {
      SCOPED_TRACE("component " + std::to_string(k) + ", " + std::to_string(components));
      WaveSource v(kComponentWaves[0], kComponentWaves[1], kComponentWaves[2], kComponentWaves[3]);
      FDeMultiplex node;
      node.params[1]->Set(k, Ctx());
      nodebound::DriveSlots(node, {0}, {&v});
      nodebound::ExpectBound(node, components, nodebound::kRate);
      node.params[0]->SetFunction(nullptr);
    }
  }
  WaveSource v(kComponentWaves[0], kComponentWaves[1], kComponentWaves[2], kComponentWaves[3]);
  WaveSource pick({1.5, 2, {0.01, 0.01, 0}});
  FDeMultiplex node;
  nodebound::DriveSlots(node, {0, 1}, {&v, &pick});
  // A generated index can change within a ball, and the result then jumps from one component to
  // another, so an interval is expected but no rate.
  nodebound::ExpectBound(node, 1, nodebound::kInterval);
  node.params[0]->SetFunction(nullptr);
  node.params[1]->SetFunction(nullptr);
}

}  // namespace
