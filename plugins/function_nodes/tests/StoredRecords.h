#pragma once
// Hand-made stored objects for the old-version tests: records are written by
// saving real parameters, the object frame by hand.
#include <cstdint>
#include <sstream>
#include <string>
#include "SParam.h"
#include "VaskStream.h"

class StoredRecords {
 public:
  template <class T>
  StoredRecords &Add(const T &value) {
    SParam<T> p(nullptr, value);
    p.Save(out_);
    return *this;
  }
  // Bytes of the records alone.
  std::string Bytes() const { return bytes_.str(); }

  // An object from its version word on: version, body length, body (no
  // sub-plugs, no curves, then the records; the current version also counts them).
  std::string Object(int32_t version, int32_t recordCount = -1) const {
    std::ostringstream body;
    VaskOutputStream b(body);
    b << int32_t(0) << int32_t(0);
    if (recordCount >= 0) b << recordCount;
    std::string records = Bytes();
    b.Write(records.data(), records.size());
    std::ostringstream whole;
    VaskOutputStream w(whole);
    std::string bodyBytes = body.str();
    w << version << static_cast<uint32_t>(bodyBytes.size());
    w.Write(bodyBytes.data(), bodyBytes.size());
    return whole.str();
  }

 private:
  std::ostringstream bytes_;
  VaskOutputStream out_{bytes_};
};
