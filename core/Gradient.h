#pragma once
// A colour gradient over positions 0..1: control points, each setting some of
// the three channels, and the colour between them. A plain value; nothing
// stores one.
#include <vector>

#include "Color.h"

class Gradient {
 public:
  struct CONTROL_POINT {
    unsigned int id = 0;  // given by the gradient; never 0
    double position = 0.0;
    Color colour;
    bool hasRed = true, hasGreen = true, hasBlue = true;
  };

  // The new point's id: 1, 2, 3 ... in the order of adding, never reused while
  // the gradient lives (the point's own id is ignored). A NaN position is
  // refused with 0; other positions are clamped into [0, 1].
  unsigned int AddPoint(const CONTROL_POINT &point);
  bool GetPoint(unsigned int id, CONTROL_POINT &point) const;
  // Everything but the id; false for an unknown id or a NaN position.
  bool SetPoint(unsigned int id, const CONTROL_POINT &point);
  bool DeletePoint(unsigned int id);
  // By position, equal positions by id.
  const std::vector<CONTROL_POINT> &GetSortedPoints() const { return points_; }
  // The point nearest the position: ties go to the lower position, then the
  // lower id. False when empty or for a NaN position.
  bool GetClosest(double position, CONTROL_POINT &point) const;
  // Each channel from the points that set it: linear between the two around
  // the position (where several share a position, the last of them in sorted
  // order), the outermost one's value beyond them, 0 when none sets it. The
  // position is clamped into [0, 1]; NaN counts as 0.
  void GetColour(double position, Color &colour) const;

 private:
  void Insert(const CONTROL_POINT &point);

  std::vector<CONTROL_POINT> points_;
  unsigned int nextId_ = 1;
};
