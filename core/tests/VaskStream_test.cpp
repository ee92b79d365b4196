/*
 * Pins the binary format of VaskOutputStream and VaskInputStream: little-endian numbers, strings
 * as a four-byte length and their bytes, and compound values as their parts in order. Values are
 * encoded into memory, compared with literal bytes or read back, and then the reader is given
 * short or false data. A failed read must leave its target as it was and make good() false. The
 * last tests cover seeking in both directions and frames, which limit how many bytes a reader may
 * still count on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "VaskStream.h"

namespace {

// Takes ints so that bytes above 127 need no cast at the call, and appends them one by one so that
// zero bytes are kept.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

template <class T>
std::string Encode(const T &v) {
  std::ostringstream os;
  VaskOutputStream out(os);
  out << v;
  return os.str();
}

// One stored value: how it is written, how it is read back and compared, and its size.
struct RoundTrip {
  const char *name;
  std::function<void(VaskOutputStream &)> write;
  std::function<void(VaskInputStream &)> readAndCheck;
  size_t bytes;
};

// Captures the value by copy, so the case outlives the call. The comparison is ==, which NaN would
// fail and which cannot tell -0.0 from 0.0; NegativeZeroAndNaNKeepTheirBits looks at those.
template <class T>
RoundTrip Case(const char *name, T v, size_t bytes) {
  return {name, [v](VaskOutputStream &o) { o << v; },
          [v, name](VaskInputStream &i) {
            T r{};
            i >> r;
            EXPECT_TRUE(r == v) << name;
          },
          bytes};
}

TEST(VaskStream, RoundTripOfEveryType) {
  // The length is given because a plain literal would end at its zero byte.
  std::string binary("a\0b|\xff\n", 6);
  const RoundTrip cases[] = {
      Case<int32_t>("int32", -123456789, 4),
      Case<int32_t>("int32 min", std::numeric_limits<int32_t>::min(), 4),
      Case<uint32_t>("uint32", 0xDEADBEEFu, 4),
      Case<double>("double", -1.0 / 3.0, 8),
      Case<double>("double denormal", std::numeric_limits<double>::denorm_min(), 8),
      Case<double>("double inf", std::numeric_limits<double>::infinity(), 8),
      Case<float>("float", 3.14159f, 4),
      Case<unsigned char>("uchar", static_cast<unsigned char>(0xFE), 1),
      Case<char>("char", 'q', 1),
      Case<bool>("bool true", true, 1),
      Case<bool>("bool false", false, 1),
      Case<std::string>("string", std::string("planet"), 4 + 6),
      Case<std::string>("empty string", std::string(), 4),
      Case<std::string>("binary string", binary, 4 + 6),
      Case<Vec2d>("Vec2d", Vec2d(1.5, -2.25), 16),
      Case<Vec3d>("Vec3d", Vec3d(1e300, -0.0, 7), 24),
      Case<Vec4d>("Vec4d", Vec4d(1, 2, 3, 4), 32),
      Case<Quaternion>("Quaternion", Quaternion(0.1, 0.2, 0.3, 0.9), 32),
      Case<Color>("Color", Color(0.25, 0.5, 0.75), 24),
      Case<ColorA>("ColorA", ColorA(0.25, 0.5, 0.75, 0.125), 32),
      Case<PTYPE>("PTYPE", PTYPE_COLORA, 4),
      Case<PTYPE>("PTYPE empty", PTYPE_EMPTY, 4),
  };
  // Each alone, then all in one stream.
  std::ostringstream all;
  VaskOutputStream outAll(all);
  for (const RoundTrip &c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream os;
    VaskOutputStream out(os);
    c.write(out);
    c.write(outAll);
    EXPECT_EQ(os.str().size(), c.bytes);
    std::istringstream is(os.str());
    VaskInputStream in(is);
    c.readAndCheck(in);
    EXPECT_TRUE(in.good());
    // The position shows that the reader took exactly the bytes written; one too many or too few
    // would shift the values after it in the joint stream.
    EXPECT_EQ(in.tellg(), static_cast<int64_t>(c.bytes));
  }
  std::istringstream is(all.str());
  VaskInputStream in(is);
  for (const RoundTrip &c : cases) c.readAndCheck(in);
  EXPECT_TRUE(in.good());
}

TEST(VaskStream, NegativeZeroAndNaNKeepTheirBits) {
  std::istringstream is(Encode(-0.0) + Encode(std::nan("")));
  VaskInputStream in(is);
  double a = 1, b = 0;
  in >> a >> b;
  EXPECT_TRUE(std::signbit(a));
  EXPECT_EQ(a, 0.0);
  EXPECT_TRUE(std::isnan(b));
}

TEST(VaskStream, LittleEndianByteLayout) {
  EXPECT_EQ(Encode<int32_t>(0x01020304), Bytes({4, 3, 2, 1}));
  EXPECT_EQ(Encode<int32_t>(-2), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Encode<uint32_t>(14u), Bytes({14, 0, 0, 0}));
  EXPECT_EQ(Encode(1.0), Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(Encode(-2.5f), Bytes({0, 0, 0x20, 0xC0}));
  EXPECT_EQ(Encode(PTYPE_EMPTY), Bytes({0x7F, 0x96, 0x98, 0}));  // 9999999
  EXPECT_EQ(Encode(true), Bytes({1}));
  EXPECT_EQ(Encode(std::string("ab")), Bytes({2, 0, 0, 0, 'a', 'b'}));
  // Skips three doubles of 8 bytes: the constructor's fourth argument is stored last.
  EXPECT_EQ(Encode(Quaternion(0, 0, 0, 1)).substr(24), Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(VaskStream, TruncatedDataIsReportedByGood) {
  const std::string full = Encode(Vec3d(1, 2, 3));
  // A cut at 23 leaves two whole doubles and 7 bytes of the third, and still none of the
  // components may change.
  for (size_t cut : {size_t(0), size_t(1), size_t(8), size_t(23)}) {
    SCOPED_TRACE(cut);
    std::istringstream is(full.substr(0, cut));
    VaskInputStream in(is);
    Vec3d v(9, 9, 9);
    in >> v;
    EXPECT_FALSE(in.good());
    EXPECT_EQ(v, Vec3d(9, 9, 9));  // a half-read value is not handed out
  }
  std::istringstream is(Bytes({1, 2, 3}));
  VaskInputStream in(is);
  uint32_t u = 77;
  in >> u;
  EXPECT_FALSE(in.good());
  EXPECT_EQ(u, 77u);
  // The failure stays until cleared, also across a seek.
  in.seekg(0);
  EXPECT_FALSE(in.good());
  // The order matters: the failure is cleared first, then the seek goes back to the first byte.
  in.clear();
  in.seekg(0);
  unsigned char c = 0;
  in >> c;
  EXPECT_TRUE(in.good());
  EXPECT_EQ(c, 1);
}

// The length comes from the data and may claim anything: 10 bytes where 3 follow, or 2147483647
// where one does. The third case has a length of one above the limit and no text at all. The
// target string must keep its old content in all four.
TEST(VaskStream, LyingStringLengthsFailCleanly) {
  struct LieCase {
    const char *name;
    std::string data;
  };
  const LieCase cases[] = {
      {"past the data", Bytes({10, 0, 0, 0, 'a', 'b', 'c'})},
      {"huge", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'x'})},
      {"just over the limit", Encode(VaskInputStream::kMaxStringLength + 1)},
      {"length cut short", Bytes({5, 0})},
  };
  for (const LieCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream is(c.data);
    VaskInputStream in(is);
    std::string s = "kept";
    in >> s;
    EXPECT_FALSE(in.good());
    EXPECT_EQ(s, "kept");
  }
}

TEST(VaskStream, RelativeAndAbsoluteSeeks) {
  std::ostringstream os;
  VaskOutputStream out(os);
  // Layout: tag at 0, type code at 4, double at 8, string length at 16, text at 20, end at 23. The
  // seeks below rely on these offsets, such as -7 from the end, which lands on the string's length
  // at 16.
  out << uint32_t(14) << int32_t(PTYPE_DOUBLE) << 2.5 << std::string("end");
  std::istringstream is(os.str());
  VaskInputStream in(is);
  uint32_t tag = 0;
  int32_t code = 0;
  in >> tag >> code;
  EXPECT_EQ(in.tellg(), 8);
  in.seekg(-8, std::ios_base::cur);  // a loader steps back to let the parameter read all of it
  EXPECT_EQ(in.tellg(), 0);
  PTYPE t = PTYPE_INT;
  in >> tag >> t;
  EXPECT_EQ(tag, 14u);
  EXPECT_EQ(t, PTYPE_DOUBLE);
  in.seekg(8, std::ios_base::cur);  // skip the double
  std::string s;
  in >> s;
  EXPECT_EQ(s, "end");
  in.seekg(8);
  double d = 0;
  in >> d;
  EXPECT_EQ(d, 2.5);
  in.seekg(-7, std::ios_base::end);
  in >> s;
  EXPECT_EQ(s, "end");
  EXPECT_TRUE(in.good());
}

// The raw get() sets the fail bit along with eof, and a standard stream refuses to seek while that
// bit is set. The wrapper's seekg must recover here, unlike after a short read of its own, whose
// failure stays until clear().
TEST(VaskStream, SeekBackAfterMeetingTheEnd) {
  std::istringstream is(Encode<int32_t>(5));
  VaskInputStream in(is);
  int32_t v = 0;
  in >> v;
  char c;
  in.raw().get(c);  // a reader peeking past the end sets eof
  EXPECT_TRUE(in.eof());
  in.seekg(-4, std::ios_base::cur);
  EXPECT_FALSE(in.eof());
  v = 0;
  in >> v;
  EXPECT_EQ(v, 5);
  EXPECT_TRUE(in.good());
}

// A stored 2 must become a proper true, not be copied into the bool as it is.
TEST(VaskStream, BoolReadsAnyNonZeroByteAsTrue) {
  std::istringstream is(Bytes({0, 2}));
  VaskInputStream in(is);
  bool a = true, b = false;
  in >> a >> b;
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

TEST(VaskStream, OutputSeekRewritesInPlace) {
  std::ostringstream os;
  VaskOutputStream out(os);
  out << uint32_t(0) << uint32_t(7);
  // Saved so that writing can go on at the end after the first number is filled in; the 7 behind
  // it must survive the rewrite.
  int64_t end = out.tellp();
  out.seekp(0);
  out << uint32_t(42);
  out.seekp(end);
  EXPECT_EQ(os.str(), Bytes({42, 0, 0, 0, 7, 0, 0, 0}));
  EXPECT_TRUE(out.good());
}

TEST(VaskStream, RemainingEndsAtTheInnermostFrame) {
  std::stringstream ss;
  {
    VaskOutputStream out(ss);
    out << uint32_t(1) << uint32_t(2) << uint32_t(3) << uint32_t(4) << std::string("abcdef");
  }
  VaskInputStream in(ss);
  // Four numbers of 4 bytes, then a string of 4 + 6, make 26.
  EXPECT_EQ(in.Remaining(), 26u);  // no frame: the stream's end
  uint32_t v = 0;
  in >> v;
  EXPECT_EQ(in.Remaining(), 22u);
  {
    // Starts at position 4 and so ends at 16. A frame lasts as long as its block, and its end
    // restores the limit around it without moving the read position.
    VaskInputStream::Frame outer(in, 12);
    EXPECT_EQ(in.Remaining(), 12u);
    in >> v;
    EXPECT_EQ(in.Remaining(), 8u);
    {
      // A frame never reaches past the one around it.
      VaskInputStream::Frame inner(in, 1000);
      EXPECT_EQ(in.Remaining(), 8u);
    }
    {
      VaskInputStream::Frame inner(in, 4);
      EXPECT_EQ(in.Remaining(), 4u);
    }
    EXPECT_EQ(in.Remaining(), 8u);
  }
  // Two numbers have been read, so 26 - 8 = 18 bytes are left once the outer frame is gone.
  EXPECT_EQ(in.Remaining(), 18u);
  in >> v >> v;
  {
    // The text's 6 bytes lie beyond a frame of 7: its length (4) leaves 3.
    VaskInputStream::Frame tight(in, 7);
    std::string s = "kept";
    in >> s;
    EXPECT_FALSE(in.good());
    EXPECT_EQ(s, "kept");
    EXPECT_EQ(in.Remaining(), 0u);  // a bad stream has nothing left
  }
}

}  // namespace
