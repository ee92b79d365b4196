#pragma once
// A crater's height profile around a position.
#include <cstdint>
#include <string>
#include "Function.h"

class FCrater : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x10007;
  FCrater();
  ~FCrater() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Crater"; }
  std::string Category() override { return "Utilities"; }

  // The last values read from slots 1 to 4.
  double radius;
  double depth;
  double rimHeight;
  double centreHeight;
};
