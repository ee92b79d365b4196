#pragma once
// Binary streams of stored planet data over standard streams.
// One byte order whatever the host: little-endian. Strings are a 32-bit
// length followed by their bytes, so they may hold any byte.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>
#include "Color.h"
#include "VaskTypes.h"
#include "Vectors.h"

class VaskInputStream {
 public:
  explicit VaskInputStream(std::istream &in) : in_(in) {}
  // Longest string a reader accepts; a longer stored length, or one past the
  // bytes that remain (Remaining), marks the stream bad.
  static constexpr uint32_t kMaxStringLength = 64u << 20;

  VaskInputStream &operator>>(int32_t &v);
  VaskInputStream &operator>>(uint32_t &v);
  VaskInputStream &operator>>(double &v);
  VaskInputStream &operator>>(float &v);
  VaskInputStream &operator>>(unsigned char &v);
  VaskInputStream &operator>>(char &v);
  VaskInputStream &operator>>(bool &v);
  VaskInputStream &operator>>(std::string &v);
  VaskInputStream &operator>>(Vec2d &v);
  VaskInputStream &operator>>(Vec3d &v);
  VaskInputStream &operator>>(Vec4d &v);
  VaskInputStream &operator>>(Quaternion &v);
  VaskInputStream &operator>>(Color &v);
  VaskInputStream &operator>>(ColorA &v);
  VaskInputStream &operator>>(PTYPE &v);
  // Reads n raw bytes; false (and a bad stream) when fewer are there.
  bool Read(void *dst, size_t n);

  // Bytes between the read position and the end of the innermost open frame,
  // or of the stream when none is open; 0 on a bad stream. Every count or
  // length read is checked against it before anything is allocated.
  uint64_t Remaining();
  // While a Frame is open, Remaining() ends at the frame (an object's body, a
  // parameter record), never past the frame around it.
  class Frame {
   public:
    Frame(VaskInputStream &in, uint64_t length);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

   private:
    VaskInputStream &in_;
  };

  bool good() const { return ok_ && in_.good(); }
  bool eof() const { return in_.eof(); }
  int64_t tellg();
  void seekg(int64_t pos);  // from the beginning
  void seekg(int64_t off, std::ios_base::seekdir dir);
  void clear() {
    in_.clear();
    ok_ = true;
  }
  std::istream &raw() { return in_; }

 private:
  std::istream &in_;
  bool ok_ = true;
  std::vector<int64_t> frameEnds_;  // absolute positions, innermost last
  int64_t StreamEnd();
};

// Maps objects to their index in the stream being written, so that
// references between stored objects can be written as numbers.
class ObjectIndex {
 public:
  virtual ~ObjectIndex() = default;
  virtual int32_t IndexOf(const void *object) const = 0;  // -1 when not stored
};

class VaskOutputStream {
 public:
  const ObjectIndex *objectIndex = nullptr;
  int32_t IndexOf(const void *object) const { return objectIndex && object ? objectIndex->IndexOf(object) : -1; }
  explicit VaskOutputStream(std::ostream &out) : out_(out) {}
  VaskOutputStream &operator<<(int32_t v);
  VaskOutputStream &operator<<(uint32_t v);
  VaskOutputStream &operator<<(double v);
  VaskOutputStream &operator<<(float v);
  VaskOutputStream &operator<<(unsigned char v);
  VaskOutputStream &operator<<(char v);
  VaskOutputStream &operator<<(bool v);
  VaskOutputStream &operator<<(const std::string &v);
  VaskOutputStream &operator<<(const char *v) { return *this << std::string(v); }
  VaskOutputStream &operator<<(const Vec2d &v);
  VaskOutputStream &operator<<(const Vec3d &v);
  VaskOutputStream &operator<<(const Vec4d &v);
  VaskOutputStream &operator<<(const Quaternion &v);
  VaskOutputStream &operator<<(const Color &v);
  VaskOutputStream &operator<<(const ColorA &v);
  VaskOutputStream &operator<<(PTYPE v);
  void Write(const void *src, size_t n);

  bool good() const { return out_.good(); }
  int64_t tellp();
  void seekp(int64_t pos);
  std::ostream &raw() { return out_; }

 private:
  std::ostream &out_;
};
