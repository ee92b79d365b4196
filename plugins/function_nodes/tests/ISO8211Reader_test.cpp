/*
 * Tests a reader of ISO 8211 files, in which a descriptive record defines the fields and data
 * records follow. FixtureDefs and MakeFixture build a small file in memory through the writer
 * helpers, together with the text each record should read back as. ReadAll runs the reader and its
 * iterator over a stream, turns each record into text with Dump and then asks whether the reader
 * met damage. The tests change, cut or replace the bytes and check that the records before the
 * damage still come out. Binary subfields are decoded only through a dictionary of converters
 * keyed by subfield label.
 */
#include "ISO8211Reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ISO8211Writer.h"

namespace {

namespace w = iso8211_writer;

// Maps subfield labels to the converter for their width. It stores only addresses of the shared
// converter objects and owns none of them.
sio_8211_converter_dictionary LoaderConverters() {
  sio_8211_converter_dictionary d;
  d["X"] = &converter_bi32;
  d["Y"] = &converter_bi32;
  d["ELEVATION"] = &converter_bi16;
  d["DVAL"] = &converter_bi16;
  return d;
}

// One line per record, written through the typed getters.
std::string Dump(const sc_Record &record) {
  std::string out;
  for (const sc_Field &field : record) {
    if (!out.empty()) out += ' ';
    out += field.getMnemonic() + "{";
    bool first = true;
    for (const sc_Subfield &s : field) {
      if (!first) out += ' ';
      first = false;
      out += s.getMnemonic() + "=";
      // Each variable starts at a fixed value for each subfield, so nothing carries over from the
      // one before.
      std::string a;
      long i = 0;
      double r = 0;
      char buf[64];
      switch (s.getSubfieldType()) {
        case sc_Subfield::is_A:
          s.getA(a);
          out += "A:" + a;
          break;
        case sc_Subfield::is_I:
          // The getter returns false when the characters are not a number, and the dump shows that
          // as a question mark.
          out += s.getI(i) ? "I:" + std::to_string(i) : std::string("I:?");
          break;
        case sc_Subfield::is_R:
          if (s.getR(r)) {
            // Seventeen significant digits are enough to tell any two doubles apart, so the text
            // comparison is exact.
            std::snprintf(buf, sizeof buf, "R:%.17g", r);
            out += buf;
          } else {
            out += "R:?";
          }
          break;
        // The result needs no check: the case label has already settled that the type fits this
        // getter.
        case sc_Subfield::is_BI16:
          s.getBI16(i);
          out += "BI16:" + std::to_string(i);
          break;
        case sc_Subfield::is_BI32:
          s.getBI32(i);
          out += "BI32:" + std::to_string(i);
          break;
        // A bit string that found no fitting converter; no getter answers for it.
        case sc_Subfield::is_B:
          out += "B:?";
          break;
      }
    }
    out += "}";
  }
  return out;
}

// The dumped records in file order, and whether the reader reported damage.
struct ReadResult {
  std::vector<std::string> records;
  bool bad = false;
};

// The dictionary may be null, in which case bit strings stay undecoded. The one record object is
// reused for all reads, so each is dumped before the iterator advances.
ReadResult ReadAll(std::istream &in, const sio_8211_converter_dictionary *converters) {
  ReadResult result;
  sio_8211Reader reader(in, converters);
  sc_Record record;
  for (sio_8211ForwardIterator i(reader); i; ++i) {
    EXPECT_TRUE(i.get(record));
    result.records.push_back(Dump(record));
  }
  // Asked only after the loop, because damage further on shows up while the iterator advances.
  result.bad = reader.bad();
  return result;
}

ReadResult ReadBytes(const std::string &bytes) {
  std::istringstream in(bytes);
  // Lives until ReadAll returns, as the reader is given only its address.
  sio_8211_converter_dictionary converters = LoaderConverters();
  return ReadAll(in, &converters);
}

std::vector<w::FieldDef> FixtureDefs() {
  return {
      {"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""},
      {"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A(4),I(6),2I(6))"},
      {"PARM", "1600;&", "Parameters", "NAME!NROW!SCAL!OFFS!NOTE", "(A,I,R(8),R,A)"},
      {"SADR", "2500;&", "Spatial Address", "*X!Y", "(2B(32))"},
      {"GRUP", "1600;&", "Groups", "CODE!V1!T1!V2!T2!V3!T3", "(A(2),3(I(5),A))"},
      {"CVLS", "2500;&", "Cell Values", "*ELEVATION", "(B(16))"},
  };
}

// Two big-endian bytes per value, with no delimiter between them.
std::string Elevations(const std::vector<int> &values) {
  std::string out;
  for (int v : values) out += w::BE16(v);
  return out;
}

// A descriptive record and three data records, with what each reads back as.
struct Fixture {
  std::string ddr;
  std::vector<std::string> records;
  std::vector<std::string> dumps;

  // The whole file: the descriptive record followed directly by the data records.
  std::string Bytes() const {
    std::string out = ddr;
    for (const std::string &r : records) out += r;
    return out;
  }
  // Byte offset of data record k, counted from 0. RecordStart(0) is the size of the descriptive
  // record, and k equal to the number of records gives the size of the file; larger values would
  // index past the list.
  std::size_t RecordStart(std::size_t k) const {
    std::size_t at = ddr.size();
    for (std::size_t i = 0; i < k; ++i) at += records[i].size();
    return at;
  }
};

// Builds the reference file. Each push to records is matched by a push to dumps, since the tests
// compare the two lists by index.
Fixture MakeFixture() {
  Fixture f;
  f.ddr = w::DescriptiveRecord(FixtureDefs());
  // The last variable subfield of a field, such as "note" or "tail", goes without w::Var because
  // the end of the field closes it. The binary values include both ends of the 16-bit and 32-bit
  // ranges to exercise the sign handling.
  f.records.push_back(w::DataRecord({
      {"0001", "1"},
      {"CELL", "CEL0     1     1     2"},
      {"PARM", w::Var("LAYOUT") + w::Var("1201") + "  30.500" + w::Var("-1.5E+03") + "note"},
      {"SADR", w::BE32(-100000) + w::BE32(2147483647L) + w::BE32(-2147483647L - 1) + w::BE32(5)},
      {"GRUP", "AB   12" + w::Var("x") + "  -34" + w::Var("") + "    0" + "tail"},
      {"CVLS", Elevations({120, -32767, 0, -1, 32767, -32768})},
  }));
  f.dumps.push_back(
      "0001{=A:1} CELL{MODN=A:CEL0 RCID=I:1 ROWI=I:1 COLI=I:2} "
      "PARM{NAME=A:LAYOUT NROW=I:1201 SCAL=R:30.5 OFFS=R:-1500 NOTE=A:note} "
      "SADR{X=BI32:-100000 Y=BI32:2147483647 X=BI32:-2147483648 Y=BI32:5} "
      "GRUP{CODE=A:AB V1=I:12 T1=A:x V2=I:-34 T2=A: V3=I:0 T3=A:tail} "
      "CVLS{ELEVATION=BI16:120 ELEVATION=BI16:-32767 ELEVATION=BI16:0 ELEVATION=BI16:-1 "
      "ELEVATION=BI16:32767 ELEVATION=BI16:-32768}");
  f.records.push_back(w::DataRecord({
      {"0001", "2"},
      {"CELL", "CEL0     2     2     1"},
      {"CVLS", Elevations({7, 8, 9})},
  }));
  f.dumps.push_back(
      "0001{=A:2} CELL{MODN=A:CEL0 RCID=I:2 ROWI=I:2 COLI=I:1} "
      "CVLS{ELEVATION=BI16:7 ELEVATION=BI16:8 ELEVATION=BI16:9}");
  // Numbers that are not numbers, an empty variable subfield, a repeating field without values.
  f.records.push_back(w::DataRecord({
      {"0001", "3"},
      {"PARM", w::Var("") + w::Var("12x") + "        " + w::Var("1e") + ""},
      {"CVLS", ""},
  }));
  // "12x", eight blanks and "1e" each count as present but not numeric. The empty CVLS yields a
  // field with no subfields, not an error.
  f.dumps.push_back("0001{=A:3} PARM{NAME=A: NROW=I:? SCAL=R:? OFFS=R:? NOTE=A:} CVLS{}");
  return f;
}

// Gives each test a directory of its own process, made before the test and removed after it.
class ISO8211ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("iso8211_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // This overload reports failure through the error code instead of throwing, so a failed
    // cleanup cannot break the test.
    std::filesystem::remove_all(dir_, ec);
  }
  std::string WriteFile(const std::string &name, const std::string &bytes) {
    std::string path = (dir_ / name).string();
    // Binary mode keeps bytes such as 0x0A from being translated on some platforms. The stream
    // closes when the function returns, so the caller finds a complete file.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir_;
};

// The basic round trip through a real file: each record must match its dump, and reaching the end
// must not count as damage.
TEST_F(ISO8211ReaderTest, FileReadsBackExactly) {
  Fixture f = MakeFixture();
  std::ifstream in(WriteFile("CEL0.DDF", f.Bytes()), std::ios::binary);
  ASSERT_TRUE(in);
  sio_8211_converter_dictionary converters = LoaderConverters();
  ReadResult r = ReadAll(in, &converters);
  EXPECT_FALSE(r.bad);
  EXPECT_EQ(r.records, f.dumps);
}

TEST_F(ISO8211ReaderTest, FieldsKeepTheirNamesAndOrder) {
  Fixture f = MakeFixture();
  std::istringstream in(f.Bytes());
  // No dictionary is needed here: names and tags come from the descriptive record, not from the
  // converters.
  sio_8211Reader reader(in);
  sio_8211ForwardIterator i(reader);
  ASSERT_TRUE(i);
  sc_Record record;
  ASSERT_TRUE(i.get(record));
  std::vector<std::string> names;
  for (const sc_Field &field : record) names.push_back(field.getMnemonic() + ":" + field.getName());
  EXPECT_EQ(names, (std::vector<std::string>{"0001:DDF RECORD IDENTIFIER", "CELL:Cell", "PARM:Parameters",
                                             "SADR:Spatial Address", "GRUP:Groups", "CVLS:Cell Values"}));
}

// Y has no entry here and ELEVATION has one of the wrong width. Neither is an error: the records
// are still read and the subfields keep their count and labels, but their type stays undecoded.
TEST_F(ISO8211ReaderTest, BitStringsWithoutAFittingConverterStayUndecoded) {
  Fixture f = MakeFixture();
  sio_8211_converter_dictionary swapped;
  swapped["ELEVATION"] = &converter_bi32;  // width 16 does not fit a 32-bit converter
  swapped["X"] = &converter_bi32;
  std::istringstream in(f.Bytes());
  ReadResult r = ReadAll(in, &swapped);
  ASSERT_EQ(r.records.size(), 3u);
  EXPECT_NE(r.records[1].find("CVLS{ELEVATION=B:? ELEVATION=B:? ELEVATION=B:?}"), std::string::npos) << r.records[1];
  EXPECT_NE(r.records[0].find("SADR{X=BI32:-100000 Y=B:? X=BI32:-2147483648 Y=B:?}"), std::string::npos)
      << r.records[0];
}

// Calls the converters directly on raw bytes. 0x8001 is 32769, and less 65536 that is -32767. The
// lowest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit long.
TEST(ISO8211Converter, DecodesBigEndianTwosComplement) {
  struct Case {
    const sio_8211Converter *converter;
    std::vector<unsigned char> bytes;
    long value;
  } cases[] = {
      {&converter_bi16, {0x00, 0x00}, 0},
      {&converter_bi16, {0x00, 0x78}, 120},
      {&converter_bi16, {0x7F, 0xFF}, 32767},
      {&converter_bi16, {0x80, 0x00}, -32768},
      {&converter_bi16, {0x80, 0x01}, -32767},
      {&converter_bi16, {0xFF, 0xFF}, -1},
      {&converter_bi16, {0x01, 0x02}, 258},
      {&converter_bi32, {0x00, 0x00, 0x01, 0x02}, 258},
      {&converter_bi32, {0x7F, 0xFF, 0xFF, 0xFF}, 2147483647L},
      {&converter_bi32, {0x80, 0x00, 0x00, 0x00}, -2147483647L - 1},
      {&converter_bi32, {0xFF, 0xFF, 0xFF, 0xFE}, -2},
  };
  for (const Case &c : cases) EXPECT_EQ(c.converter->decode(c.bytes.data()), c.value) << c.value;
  EXPECT_EQ(converter_bi16.type(), sc_Subfield::is_BI16);
  EXPECT_EQ(converter_bi32.type(), sc_Subfield::is_BI32);
}

// Every getter but the one of the subfield's own type refuses and leaves its target alone.
TEST(ISO8211Subfield, GettersOnlyAnswerForTheirType) {
  // One record with a subfield of each kind. ELEVATION and its converter meet a character format
  // here, which shows that the format decides the type and a converter matters only for bit
  // strings.
  std::string ddr = w::DescriptiveRecord(
      {{"VALS", "1600;&", "Values", "ELEVATION!NROW!SCAL!NAME!DVAL!X!RAW", "(I(6),I,R,A,B(16),B(32),B(8))"}});
  std::string rec = w::DataRecord(
      {{"VALS", "   -42" + w::Var("17") + w::Var("2.5") + w::Var("DDOM") + w::BE16(-3) + w::BE32(70000) + "\x7f"}});
  std::istringstream in(ddr + rec);
  sio_8211_converter_dictionary converters = LoaderConverters();
  sio_8211Reader reader(in, &converters);
  sio_8211ForwardIterator i(reader);
  ASSERT_TRUE(i);
  sc_Record record;
  ASSERT_TRUE(i.get(record));
  ASSERT_EQ(record.size(), 1u);
  // Copies the subfields of the only field, so they can be reached by index next to the table.
  std::vector<sc_Subfield> subs(record.begin()->begin(), record.begin()->end());
  ASSERT_EQ(subs.size(), 7u);

  // For one subfield, its type, which getters should succeed, and the value they should deliver. A
  // null text means that getA must refuse.
  struct Expect {
    sc_Subfield::SubfieldType type;
    const char *a;
    bool hasI, hasR, has16, has32;
    long i;
    double r;
  } expect[] = {
      {sc_Subfield::is_I, nullptr, true, false, false, false, -42, 0},  // an ELEVATION written in characters
      {sc_Subfield::is_I, nullptr, true, false, false, false, 17, 0},
      {sc_Subfield::is_R, nullptr, false, true, false, false, 0, 2.5},
      {sc_Subfield::is_A, "DDOM", false, false, false, false, 0, 0},
      {sc_Subfield::is_BI16, nullptr, false, false, true, false, -3, 0},
      {sc_Subfield::is_BI32, nullptr, false, false, false, true, 70000, 0},
      {sc_Subfield::is_B, nullptr, false, false, false, false, 0, 0},
  };
  for (std::size_t k = 0; k < subs.size(); ++k) {
    SCOPED_TRACE(subs[k].getMnemonic());
    const Expect &e = expect[k];
    EXPECT_EQ(subs[k].getSubfieldType(), e.type);
    // Each target starts with its own odd value, so a getter that refuses but still writes is
    // caught.
    std::string a = "untouched";
    long i16 = 991, i32 = 992, ii = 993;
    double r = 99.5;
    EXPECT_EQ(subs[k].getA(a), e.a != nullptr);
    EXPECT_EQ(a, e.a ? e.a : "untouched");
    EXPECT_EQ(subs[k].getI(ii), e.hasI);
    EXPECT_EQ(ii, e.hasI ? e.i : 993);
    EXPECT_EQ(subs[k].getR(r), e.hasR);
    EXPECT_EQ(r, e.hasR ? e.r : 99.5);
    EXPECT_EQ(subs[k].getBI16(i16), e.has16);
    EXPECT_EQ(i16, e.has16 ? e.i : 991);
    EXPECT_EQ(subs[k].getBI32(i32), e.has32);
    EXPECT_EQ(i32, e.has32 ? e.i : 992);
  }
}

// A field without labels gives one subfield with an empty label. Without a format as well, its
// whole content is taken as text, while "(I(6))" still makes a number of it.
TEST(ISO8211Reader, ElementaryFieldsGiveUnnamedSubfields) {
  std::string ddr = w::DescriptiveRecord({
      {"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""},
      {"RCNO", "0100;&", "Record Number", "", "(I(6))"},
  });
  std::string rec = w::DataRecord({{"0001", "anything at all"}, {"RCNO", "    12"}});
  ReadResult r = ReadBytes(ddr + rec);
  EXPECT_FALSE(r.bad);
  EXPECT_EQ(r.records, (std::vector<std::string>{"0001{=A:anything at all} RCNO{=I:12}"}));
}

TEST(ISO8211Reader, RecordsAfterAReusedDirectoryCarryOnlyTheirFieldArea) {
  std::string ddr = w::DescriptiveRecord(FixtureDefs());
  // The three records must have fields of the same sizes, because the second and third are located
  // with the directory of the first.
  auto fields = [](const char *id, int a, int b) {
    return std::vector<w::Field>{{"0001", id}, {"CVLS", Elevations({a, b})}};
  };
  // The 'R' marks the first record as one whose leader and directory also serve those that follow,
  // which are written as bare field areas.
  std::string bytes = ddr + w::DataRecord(fields("1", 10, -1), 'R') + w::FieldArea(fields("2", 20, -2)) +
                      w::FieldArea(fields("3", 30, -3));
  ReadResult r = ReadBytes(bytes);
  EXPECT_FALSE(r.bad);
  EXPECT_EQ(r.records, (std::vector<std::string>{"0001{=A:1} CVLS{ELEVATION=BI16:10 ELEVATION=BI16:-1}",
                                                 "0001{=A:2} CVLS{ELEVATION=BI16:20 ELEVATION=BI16:-2}",
                                                 "0001{=A:3} CVLS{ELEVATION=BI16:30 ELEVATION=BI16:-3}"}));
  // Losing a single byte spoils the third record only. No length is declared for a bare field
  // area, so the reader must notice the short data itself.
  ReadResult cut = ReadBytes(bytes.substr(0, bytes.size() - 1));
  EXPECT_TRUE(cut.bad);
  EXPECT_EQ(cut.records.size(), 2u);
}

// A file cut anywhere gives exactly the records before the cut; a cut inside
// a record is reported.
TEST(ISO8211Reader, TruncatedAnywhere) {
  Fixture f = MakeFixture();
  const std::string bytes = f.Bytes();
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Counts the records that lie completely before the cut.
    std::size_t whole = 0;
    // A cut right after the descriptive record leaves a valid file without data records. A cut at
    // 0 is not such a boundary, so an empty file is damaged.
    bool onBoundary = cut == f.ddr.size();
    for (std::size_t k = 1; k <= f.records.size(); ++k) {
      if (f.RecordStart(k) <= cut) whole = k;
      if (f.RecordStart(k) == cut) onBoundary = true;
    }
    ReadResult r = ReadBytes(bytes.substr(0, cut));
    EXPECT_EQ(r.bad, !onBoundary);
    // An assertion, so that the loop below cannot index past the reference dumps.
    ASSERT_EQ(r.records.size(), cut < f.ddr.size() ? 0u : whole);
    for (std::size_t k = 0; k < r.records.size(); ++k) EXPECT_EQ(r.records[k], f.dumps[k]);
  }
}

// A stream can be set to throw on end or failure. The reader has to keep such exceptions inside
// and report them through bad(), and a normal end must still count as undamaged.
TEST_F(ISO8211ReaderTest, StreamThatThrowsAtItsEndThrowsNothingOut) {
  Fixture f = MakeFixture();
  const std::string bytes = f.Bytes();
  // In order, the cuts lie at the very start, in the descriptive record, in the first data record,
  // in the last one, and at the true end.
  for (std::size_t cut : {std::size_t(0), std::size_t(10), f.ddr.size() + 30, bytes.size() - 3, bytes.size()}) {
    SCOPED_TRACE(cut);
    std::ifstream in(WriteFile("cut.ddf", bytes.substr(0, cut)), std::ios::binary);
    in.exceptions(std::ios::failbit | std::ios::badbit | std::ios::eofbit);
    ReadResult r;
    EXPECT_NO_THROW(r = ReadAll(in, nullptr));
    EXPECT_EQ(r.bad, cut != bytes.size());
    // Only the cut three bytes before the end lies beyond the first data record, and it leaves two
    // whole ones. The full file gives three and the other cuts none.
    EXPECT_EQ(r.records.size(), cut == bytes.size() ? 3u : cut > f.ddr.size() + 30 ? 2u : 0u);
  }
}

// Overwrites bytes without changing the length of the string, so offsets computed earlier stay
// valid.
void Put(std::string &s, std::size_t at, const std::string &text) { s.replace(at, text.size(), text); }

// Offset of directory entry `entry` of the record at `start`, and its part sizes.
struct EntryAt {
  // The position is an offset into the whole file string, not into the record.
  std::size_t at, tagSize, lengthSize, positionSize;
};
// Reads the entry map from the leader, where each size is one digit, and skips the 24-byte leader.
// Within an entry the order is tag, length, position. With sizes 4, 3 and 4, entry 2 would begin
// at start + 24 + 2 * 11 = start + 46.
EntryAt Entry(const std::string &s, std::size_t start, std::size_t entry) {
  EntryAt e;
  e.lengthSize = static_cast<std::size_t>(s[start + 20] - '0');
  e.positionSize = static_cast<std::size_t>(s[start + 21] - '0');
  e.tagSize = static_cast<std::size_t>(s[start + 23] - '0');
  e.at = start + 24 + entry * (e.tagSize + e.lengthSize + e.positionSize);
  return e;
}

// Each case damages one spot in a fresh copy of the file. The reader must report it, and return
// exactly the given number of undamaged records from before it.
TEST_F(ISO8211ReaderTest, DamagedFilesStopAtTheDamage) {
  const Fixture f = MakeFixture();
  const std::size_t r1 = f.RecordStart(0), r2 = f.RecordStart(1), r3 = f.RecordStart(2);
  // Puts a record with a single faulty field after two good ones, hence the expected count of 2.
  // The contents used below are too short for their formats: "CEL0     3" has 10 of 22 characters,
  // three bytes are one and a half 16-bit values, and three 32-bit values are one and a half
  // pairs.
  auto ddrWith = [](const std::string &tag, const std::string &data) {
    std::string out;
    for (std::size_t k = 0; k < 2; ++k) out += MakeFixture().records[k];
    return w::DescriptiveRecord(FixtureDefs()) + out + w::DataRecord({{tag, data}});
  };
  struct Case {
    const char *what;
    std::function<std::string()> make;
    std::size_t records;  // read before the damage
  } cases[] = {
      {"descriptive record longer than declared",
       [&] {
         std::string s = f.Bytes();
         // The record length is the first five digits of a leader.
         Put(s, 0, w::Number(f.ddr.size() + 10, 5));
         return s;
       },
       0},
      {"descriptive record shorter than declared",
       [&] {
         std::string s = f.Bytes();
         Put(s, 0, w::Number(f.ddr.size() - 5, 5));
         return s;
       },
       0},
      {"record longer than declared",
       [&] {
         std::string s = f.Bytes();
         // The second record now takes in the first 7 bytes of the third. Its own fields still lie
         // where its directory says, so it is read, and the fault shows at the next leader: two
         // records.
         Put(s, r2, w::Number(f.records[1].size() + 7, 5));
         return s;
       },
       2},
      {"record shorter than declared",
       [&] {
         std::string s = f.Bytes();
         // Here the end of the last field falls outside the declared record, so the second record
         // itself is refused.
         Put(s, r2, w::Number(f.records[1].size() - 3, 5));
         return s;
       },
       1},
      {"record length not digits",
       [&] {
         std::string s = f.Bytes();
         Put(s, r2, "12a45");
         return s;
       },
       1},
      {"record length zero",
       [&] {
         std::string s = f.Bytes();
         Put(s, r1, "00000");
         return s;
       },
       0},
      {"huge declared record length",
       [&] {
         std::string s = f.Bytes();
         // More bytes are declared than the file has left, which ends the reading after two
         // records.
         Put(s, r3, "99999");
         return s;
       },
       2},
      {"huge declared length of the descriptive record",
       [&] {
         std::string s = f.Bytes();
         Put(s, 0, "99999");
         return s;
       },
       0},
      {"base address past the record",
       [&] {
         std::string s = f.Bytes();
         // The five digits at offset 12 say where the field area begins, counted from the start of
         // the record.
         Put(s, r1 + 12, "99999");
         return s;
       },
       0},
      {"base address inside the leader",
       [&] {
         std::string s = f.Bytes();
         // The field area cannot begin before the end of the 24-byte leader.
         Put(s, r1 + 12, "00010");
         return s;
       },
       0},
      {"base address off the directory's grid",
       [&] {
         std::string s = f.Bytes();
         std::size_t base = std::stoul(s.substr(r2 + 12, 5));
         // One byte more and the directory is no longer a whole number of entries plus its
         // terminator.
         Put(s, r2 + 12, w::Number(base + 1, 5));
         return s;
       },
       1},
      {"directory without its terminator",
       [&] {
         std::string s = f.Bytes();
         // The terminator is the last byte before the field area, so it is found from the base
         // address.
         s[r2 + std::stoul(s.substr(r2 + 12, 5)) - 1] = 'X';
         return s;
       },
       1},
      {"entry position past the end",
       [&] {
         std::string s = f.Bytes();
         // Entry 2 of the second record is CVLS, after 0001 and CELL.
         EntryAt e = Entry(s, r2, 2);
         Put(s, e.at + e.tagSize + e.lengthSize, std::string(e.positionSize, '9'));
         return s;
       },
       1},
      {"entry length past the end",
       [&] {
         std::string s = f.Bytes();
         EntryAt e = Entry(s, r3, 1);
         // Fills the length digits with nines while keeping their number, so only the value is
         // wrong and the directory still parses.
         Put(s, e.at + e.tagSize, std::string(e.lengthSize, '9'));
         return s;
       },
       2},
      {"entry length not digits",
       [&] {
         std::string s = f.Bytes();
         EntryAt e = Entry(s, r1, 0);
         // A blank in place of the first length digit must be refused, not skipped as padding.
         s[e.at + e.tagSize] = ' ';
         return s;
       },
       0},
      {"entry map with a zero size",
       [&] {
         std::string s = f.Bytes();
         // Position digits of size zero would leave the entries without a position.
         s[r1 + 21] = '0';
         return s;
       },
       0},
      {"entry map not digits",
       [&] {
         std::string s = f.Bytes();
         s[0 + 23] = 'x';
         return s;
       },
       0},
      {"descriptive record not marked as one",
       [&] {
         std::string s = f.Bytes();
         // Byte 6 tells the kinds of record apart: 'L' is the descriptive record and 'D' a data
         // record.
         s[6] = 'D';
         return s;
       },
       0},
      {"data record marked as descriptive",
       [&] {
         std::string s = f.Bytes();
         s[r2 + 6] = 'L';
         return s;
       },
       1},
      {"field tag the descriptive record does not describe",
       [&] {
         std::string s = f.Bytes();
         // Renames the tag in the directory only, so no definition matches it.
         Put(s, Entry(s, r2, 2).at, "CVLZ");
         return s;
       },
       1},
      {"field control length longer than the descriptors",
       [&] {
         std::string s = f.Bytes();
         Put(s, 10, "99");
         return s;
       },
       0},
      {"fixed subfields past the field's end", [&] { return ddrWith("CELL", "CEL0     3"); }, 2},
      {"repeating binary field with an odd byte count", [&] { return ddrWith("CVLS", "\x01\x02\x03"); }, 2},
      {"repeating 32-bit pairs cut inside a pair",
       [&] { return ddrWith("SADR", w::BE32(1) + w::BE32(2) + w::BE32(3)); }, 2},
      {"garbage after the last record", [&] { return f.Bytes() + "\n\n"; }, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The same file is written anew for each case, and the reader opens it only after it is
    // complete.
    std::ifstream in(WriteFile("damaged.ddf", c.make()), std::ios::binary);
    sio_8211_converter_dictionary converters = LoaderConverters();
    ReadResult r = ReadAll(in, &converters);
    EXPECT_TRUE(r.bad);
    // Stops the case on a wrong count, before the dumps are compared by index.
    ASSERT_EQ(r.records.size(), c.records);
    for (std::size_t k = 0; k < r.records.size(); ++k) EXPECT_EQ(r.records[k], f.dumps[k]);
  }
}

// A faulty definition must reject the whole file, even though no data record uses the field it
// describes.
TEST(ISO8211Reader, UnreadableDescriptorsYieldNoRecords) {
  // The pairs break one rule each: missing or unbalanced brackets, widths that are absent, zero,
  // too large or, like 12 bits, not accepted, unknown letters, empty items, zero repeats and
  // malformed labels. Nested repeats of 99999 would unfold to about ten thousand million formats,
  // so they have to be refused before being expanded.
  struct Case {
    const char *labels, *formats;
  } cases[] = {
      {"*ELEVATION", ""},
      {"*ELEVATION", "B(16)"},
      {"*ELEVATION", "(B(16)"},
      {"*ELEVATION", "(B(16)))"},
      {"*ELEVATION", "(B(12))"},
      {"*ELEVATION", "(B)"},
      {"*ELEVATION", "(B(0))"},
      {"*ELEVATION", "(b12)"},
      {"*ELEVATION", "(Q)"},
      {"*ELEVATION", "()"},
      {"*ELEVATION", "(3)"},
      {"*ELEVATION", "(0B(16))"},
      {"*ELEVATION", "(A(123456789012))"},
      {"*ELEVATION", "(2B(16))"},  // more formats than labels
      {"A!B", "(A,,I)"},
      {"A!B", "(A,I"},
      {"A!B", "(99999(99999(A)))"},
      {"*", "(A)"},
      {"A!!B", "(A)"},
      {"A*B", "(A)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.labels) + " " + c.formats);
    auto defs = FixtureDefs();
    // Appended to good definitions, so the failure can come only from this one.
    defs.push_back({"BADF", "1600;&", "Bad", c.labels, c.formats});
    Fixture f = MakeFixture();
    std::string bytes = w::DescriptiveRecord(defs);
    for (const std::string &r : f.records) bytes += r;
    ReadResult r = ReadBytes(bytes);
    EXPECT_TRUE(r.bad);
    EXPECT_TRUE(r.records.empty());
  }
  // Nesting deep enough to exhaust a recursive parser's stack.
  auto defs = FixtureDefs();
  // Twenty thousand brackets on each side, correctly paired: the depth is the only thing wrong.
  defs.push_back({"DEEP", "1600;&", "Deep", "A", std::string(20000, '(') + "A" + std::string(20000, ')')});
  ReadResult deep = ReadBytes(w::DescriptiveRecord(defs));
  EXPECT_TRUE(deep.bad);
}

TEST(ISO8211Reader, EmptyAndForeignInputs) {
  // Nothing at all, less than one leader, a leader of zeros, and a leader of nines that declares
  // 99999 bytes where only 1024 exist.
  for (const std::string &bytes :
       {std::string(), std::string("hello"), std::string(200, '0'), std::string(24, '9') + std::string(1000, 'x')}) {
    ReadResult r = ReadBytes(bytes);
    EXPECT_TRUE(r.bad);
    EXPECT_TRUE(r.records.empty());
  }
}

// Any single damaged byte leaves the records before it intact.
TEST(ISO8211Reader, SingleByteDamageNeverReachesBack) {
  Fixture f = MakeFixture();
  const std::string bytes = f.Bytes();
  // Besides digits and a blank, these are characters the format itself uses in leaders, labels and
  // formats, and a few bytes outside plain text.
  const char values[] = {'\0', '0', '9', ' ', 'R', '*', '(', '!', 0x1E, 0x1F, '\xff'};
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::size_t before = 0;
    // Counts the records that end at or before the damaged byte and so cannot be affected by it.
    for (std::size_t k = 1; k <= f.records.size(); ++k)
      if (f.RecordStart(k) <= at) before = k;
    for (char v : values) {
      // Writing the same value again would be no damage.
      if (bytes[at] == v) continue;
      std::string damaged = bytes;
      damaged[at] = v;
      ReadResult r = ReadBytes(damaged);
      if (at < f.ddr.size()) continue;  // anything may follow; it only must not crash
      // At least, not exactly: a changed byte inside a value, such as an elevation, may leave the
      // record readable, and reading then goes on past it.
      ASSERT_GE(r.records.size(), before) << at;
      for (std::size_t k = 0; k < before; ++k) ASSERT_EQ(r.records[k], f.dumps[k]) << at;
    }
  }
}

}  // namespace
