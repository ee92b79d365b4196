/*
 * Keeps the points sorted by position, then id, and answers every query by scanning that one list.
 * Additions and changes both go through Insert, which is what keeps the order that the early exit
 * in Channel and the tie rule in GetClosest rely on. Lookups by id have to search the whole list,
 * since ids are not in order there.
 */
#include "Gradient.h"

#include <algorithm>
#include <cmath>

namespace {

// A NaN fails both comparisons and comes back as NaN, so callers test for it first.
double ClampUnit(double p) { return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p); }

// Ids are unique, so no two stored points compare equal. A NaN position would break this ordering.
bool Before(const Gradient::CONTROL_POINT &a, const Gradient::CONTROL_POINT &b) {
  if (a.position != b.position) return a.position < b.position;
  return a.id < b.id;
}

// One channel at p from the points whose flag `has` is set.
double Channel(const std::vector<Gradient::CONTROL_POINT> &points, double p, bool Gradient::CONTROL_POINT::*has,
               double Color::*value) {
  const Gradient::CONTROL_POINT *below = nullptr;  // last at or below p
  const Gradient::CONTROL_POINT *above = nullptr;  // first above p
  for (const Gradient::CONTROL_POINT &point : points) {
    if (!(point.*has)) continue;
    if (point.position <= p) {
      // No break here: later points at the same position replace earlier ones, so the last one
      // counts.
      below = &point;
    } else {
      above = &point;
      break;
    }
  }
  if (below == nullptr && above == nullptr) return 0.0;
  if (below == nullptr) return above->colour.*value;
  if (above == nullptr || below->position == p) return below->colour.*value;
  // The divisor is above 0, because below lies at or before p and above lies past it. With values
  // 0 at 0.2 and 1 at 0.6, p = 0.3 gives t = 0.25 and the result 0.25.
  const double t = (p - below->position) / (above->position - below->position);
  const double a = below->colour.*value, b = above->colour.*value;
  return a + (b - a) * t;
}

}  // namespace

void Gradient::Insert(const CONTROL_POINT &point) {
  points_.insert(std::upper_bound(points_.begin(), points_.end(), point, Before), point);
}

unsigned int Gradient::AddPoint(const CONTROL_POINT &point) {
  // nextId_ becomes 0 when it wraps after the largest unsigned value; from then on every addition
  // is refused, so no id is given twice.
  if (std::isnan(point.position) || nextId_ == 0) return 0;
  CONTROL_POINT added = point;
  added.id = nextId_++;
  added.position = ClampUnit(point.position);
  Insert(added);
  return added.id;
}

bool Gradient::GetPoint(unsigned int id, CONTROL_POINT &point) const {
  for (const CONTROL_POINT &p : points_) {
    if (p.id == id) {
      point = p;
      return true;
    }
  }
  return false;
}

bool Gradient::SetPoint(unsigned int id, const CONTROL_POINT &point) {
  if (std::isnan(point.position)) return false;
  auto it = std::find_if(points_.begin(), points_.end(), [id](const CONTROL_POINT &p) { return p.id == id; });
  if (it == points_.end()) return false;
  // The point is taken out and inserted again because a new position can change its place in the
  // order. Both refusals come before this, so a failed call leaves the list as it was.
  points_.erase(it);
  CONTROL_POINT changed = point;
  changed.id = id;
  changed.position = ClampUnit(point.position);
  Insert(changed);
  return true;
}

bool Gradient::DeletePoint(unsigned int id) {
  auto it = std::find_if(points_.begin(), points_.end(), [id](const CONTROL_POINT &p) { return p.id == id; });
  if (it == points_.end()) return false;
  points_.erase(it);
  return true;
}

bool Gradient::GetClosest(double position, CONTROL_POINT &point) const {
  if (points_.empty() || std::isnan(position)) return false;
  // Every point lies in [0, 1], so clamping keeps the nearest one nearest and
  // an infinite position gets distances that can be compared.
  position = ClampUnit(position);
  const CONTROL_POINT *best = nullptr;
  double bestDistance = 0.0;
  // Sorted by position, then id: the first of equally near points wins.
  for (const CONTROL_POINT &p : points_) {
    const double d = std::fabs(p.position - position);
    // Strictly less keeps the earlier point on a tie: with points at 0.25 and 0.75, position 0.5
    // finds the one at 0.25.
    if (best == nullptr || d < bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  point = *best;
  return true;
}

void Gradient::GetColour(double position, Color &colour) const {
  const double p = std::isnan(position) ? 0.0 : ClampUnit(position);
  // Each channel looks for its own neighbours, so a point that sets only red does not interrupt
  // the blend of green and blue across it.
  colour.r = Channel(points_, p, &CONTROL_POINT::hasRed, &Color::r);
  colour.g = Channel(points_, p, &CONTROL_POINT::hasGreen, &Color::g);
  colour.b = Channel(points_, p, &CONTROL_POINT::hasBlue, &Color::b);
}
