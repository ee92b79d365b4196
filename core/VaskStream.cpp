/*
 * Turns numbers, strings, vectors and type codes into little-endian bytes and back over standard
 * streams. Integers, floats and doubles pass through PutLE and GetLE, which build on Write and
 * Read; compound values chain the scalar operators, so their field order is the stored format and
 * must match in both directions. On input, failure is held in ok_ as well as in the stream's own
 * bits, and later reads do nothing until clear() is called. Lengths are checked against
 * Remaining(), which depends on the stack of frame ends that Frame objects push and pop.
 */
#include "VaskStream.h"

#include <algorithm>
#include <cstring>

namespace {

// Shifting picks bytes by value, not by memory layout, so the host's order has no influence:
// 0x01020304 goes out as 04 03 02 01.
template <class U>
void PutLE(VaskOutputStream &out, U v) {
  unsigned char b[sizeof(U)];
  for (size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  out.Write(b, sizeof(U));
}

// Assigns v only once all bytes have arrived; on failure it keeps its old value.
template <class U>
bool GetLE(VaskInputStream &in, U &v) {
  unsigned char b[sizeof(U)];
  if (!in.Read(b, sizeof(U))) return false;
  U r = 0;
  // The cast to U comes before the shift because a byte promotes only to int, too narrow for the
  // shifts of 32 to 56 that a 64-bit value needs.
  for (size_t i = 0; i < sizeof(U); ++i) r |= static_cast<U>(b[i]) << (8 * i);
  v = r;
  return true;
}

}  // namespace

// --- input ---

bool VaskInputStream::Read(void *dst, size_t n) {
  // Empty strings end up here: nothing is read, and the result just reports the stream's state.
  if (n == 0) return good();
  if (!good()) {
    ok_ = false;
    return false;
  }
  in_.read(static_cast<char *>(dst), static_cast<std::streamsize>(n));
  // A short read may already have filled part of dst. The mark in ok_ outlasts seekg, which drops
  // the stream's own fail bit.
  if (static_cast<size_t>(in_.gcount()) != n) {
    ok_ = false;
    return false;
  }
  return true;
}

VaskInputStream &VaskInputStream::operator>>(int32_t &v) {
  uint32_t u;
  if (GetLE(*this, u)) v = static_cast<int32_t>(u);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(uint32_t &v) {
  GetLE(*this, v);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(double &v) {
  uint64_t u;
  if (GetLE(*this, u)) std::memcpy(&v, &u, sizeof v);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(float &v) {
  uint32_t u;
  if (GetLE(*this, u)) std::memcpy(&v, &u, sizeof v);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(unsigned char &v) {
  Read(&v, 1);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(char &v) {
  Read(&v, 1);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(bool &v) {
  unsigned char b;
  if (Read(&b, 1)) v = b != 0;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(std::string &v) {
  uint32_t len;
  if (!GetLE(*this, len)) return *this;
  // A lying length is refused before anything is allocated for it.
  if (len > kMaxStringLength || len > Remaining()) {
    ok_ = false;
    return *this;
  }
  // Reads into a temporary and swaps at the end, so a failed read leaves v as it was.
  std::string s(len, '\0');
  if (!Read(&s[0], len)) return *this;
  v.swap(s);
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(Vec2d &v) {
  // The fields go into a temporary first, so a stream ending between x and y can't leave v half
  // updated. The other compound readers do the same.
  Vec2d t;
  *this >> t.x >> t.y;
  if (good()) v = t;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(Vec3d &v) {
  Vec3d t;
  *this >> t.x >> t.y >> t.z;
  if (good()) v = t;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(Vec4d &v) {
  Vec4d t;
  *this >> t.x >> t.y >> t.z >> t.w;
  if (good()) v = t;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(Quaternion &v) {
  Quaternion t;
  *this >> t.x >> t.y >> t.z >> t.w;
  if (good()) v = t;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(Color &v) {
  Color t;
  *this >> t.r >> t.g >> t.b;
  if (good()) v = t;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(ColorA &v) {
  ColorA t;
  *this >> t.r >> t.g >> t.b >> t.a;
  if (good()) v = t;
  return *this;
}

VaskInputStream &VaskInputStream::operator>>(PTYPE &v) {
  // Any code is passed on (9999999 marks an empty slot); callers judge it.
  uint32_t u;
  if (GetLE(*this, u)) v = static_cast<PTYPE>(static_cast<int32_t>(u));
  return *this;
}

int64_t VaskInputStream::StreamEnd() {
  int64_t pos = tellg();
  if (pos < 0) return -1;
  in_.seekg(0, std::ios_base::end);
  int64_t end = static_cast<int64_t>(in_.tellg());
  // Drops eof and fail left by the seek to the end, since a failed stream would ignore the seek
  // back; badbit is kept.
  in_.clear(in_.rdstate() & std::ios_base::badbit);
  in_.seekg(static_cast<std::streamoff>(pos), std::ios_base::beg);
  return end;
}

uint64_t VaskInputStream::Remaining() {
  if (!good()) return 0;
  int64_t pos = tellg();
  int64_t end = frameEnds_.empty() ? StreamEnd() : frameEnds_.back();
  // A stream that cannot tell its position bounds nothing: the reads do.
  if (pos < 0 || end < 0) return UINT64_MAX;
  return end > pos ? static_cast<uint64_t>(end - pos) : 0;
}

// Stores the frame's absolute end, cut to the enclosing one: at position 450 with length 100
// inside an end of 500, it stores 500, not 550. The length is capped before the cast and addition
// to keep huge values from overflowing. An end of -1 means unknown. Something is pushed in every
// case, as the destructor always pops.
VaskInputStream::Frame::Frame(VaskInputStream &in, uint64_t length) : in_(in) {
  int64_t pos = in.tellg();
  int64_t outer = in.frameEnds_.empty() ? in.StreamEnd() : in.frameEnds_.back();
  int64_t end = pos < 0 ? -1 : pos + static_cast<int64_t>(std::min<uint64_t>(length, INT64_MAX / 2));
  if (outer >= 0 && (end < 0 || end > outer)) end = outer;
  in.frameEnds_.push_back(end);
}

// Pops whatever is last, so frames must close in the reverse order of opening, as nested local
// variables do.
VaskInputStream::Frame::~Frame() { in_.frameEnds_.pop_back(); }

int64_t VaskInputStream::tellg() { return static_cast<int64_t>(in_.tellg()); }

void VaskInputStream::seekg(int64_t pos) {
  // A reader that met the end may step back: drop eof/fail, keep our own mark.
  in_.clear(in_.rdstate() & std::ios_base::badbit);
  if (pos < 0) {
    ok_ = false;
    return;
  }
  in_.seekg(static_cast<std::streamoff>(pos), std::ios_base::beg);
  if (in_.fail()) ok_ = false;
}

// A negative offset is legitimate here, being relative to dir, so only the seek's own result
// decides.
void VaskInputStream::seekg(int64_t off, std::ios_base::seekdir dir) {
  in_.clear(in_.rdstate() & std::ios_base::badbit);
  in_.seekg(static_cast<std::streamoff>(off), dir);
  if (in_.fail()) ok_ = false;
}

// --- output ---

void VaskOutputStream::Write(const void *src, size_t n) {
  if (n) out_.write(static_cast<const char *>(src), static_cast<std::streamsize>(n));
}

VaskOutputStream &VaskOutputStream::operator<<(int32_t v) {
  PutLE(*this, static_cast<uint32_t>(v));
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(uint32_t v) {
  PutLE(*this, v);
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  PutLE(*this, u);
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  PutLE(*this, u);
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(unsigned char v) {
  Write(&v, 1);
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(char v) {
  Write(&v, 1);
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(bool v) {
  unsigned char b = v ? 1 : 0;
  Write(&b, 1);
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(const std::string &v) {
  // A string too long to be read back would corrupt everything after it.
  if (v.size() > VaskInputStream::kMaxStringLength) {
    out_.setstate(std::ios_base::failbit);
    return *this;
  }
  // The byte count precedes the bytes without a terminator: "ab" becomes 02 00 00 00 61 62.
  PutLE(*this, static_cast<uint32_t>(v.size()));
  Write(v.data(), v.size());
  return *this;
}

VaskOutputStream &VaskOutputStream::operator<<(const Vec2d &v) { return *this << v.x << v.y; }
VaskOutputStream &VaskOutputStream::operator<<(const Vec3d &v) { return *this << v.x << v.y << v.z; }
VaskOutputStream &VaskOutputStream::operator<<(const Vec4d &v) { return *this << v.x << v.y << v.z << v.w; }
VaskOutputStream &VaskOutputStream::operator<<(const Quaternion &v) { return *this << v.x << v.y << v.z << v.w; }
VaskOutputStream &VaskOutputStream::operator<<(const Color &v) { return *this << v.r << v.g << v.b; }
VaskOutputStream &VaskOutputStream::operator<<(const ColorA &v) { return *this << v.r << v.g << v.b << v.a; }

VaskOutputStream &VaskOutputStream::operator<<(PTYPE v) { return *this << static_cast<int32_t>(v); }

int64_t VaskOutputStream::tellp() { return static_cast<int64_t>(out_.tellp()); }

void VaskOutputStream::seekp(int64_t pos) {
  if (pos < 0) {
    // The output side has no flag of its own; the failure is set on the wrapped stream, where
    // good() sees it and later writes are ignored.
    out_.setstate(std::ios_base::failbit);
    return;
  }
  out_.seekp(static_cast<std::streamoff>(pos), std::ios_base::beg);
}
