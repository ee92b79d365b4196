/*
 * Reads a stream of records whose layout is described by a descriptive record at its head. The
 * reader's constructor parses that record into descriptors keyed by tag. Each step of an iterator
 * then reads one data record, cuts its field area up by the directory, and turns the bytes of each
 * field into typed subfields by the descriptor's labels and formats. Reading only goes forward,
 * and once the reader is Ended or Bad no iterator reads from it again. Iterators on one reader
 * share its stream position, so each record goes to just one of them.
 */
#include "ISO8211Reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// Ends a subfield of variable width, and separates the parts of a field description.
constexpr char kUnitTerminator = 0x1F;
// Ends a field, and also closes the directory.
constexpr char kFieldTerminator = 0x1E;
constexpr std::size_t kLeaderSize = 24;
// More formats than any real descriptor uses; stops "9999(9999(A))" from
// expanding into memory.
constexpr std::size_t kMaxFormats = 4096;
// Deeper nesting than this is garbage, and recursion must stay bounded.
constexpr int kMaxFormatDepth = 16;
// No field can be wider than a record, and a record length has five digits.
constexpr std::size_t kMaxWidth = 99999;

// Reads exactly count decimal digits, so "00123" gives 123; a space or sign fails and leaves value
// alone. The range test subtracts rather than adds so that it cannot wrap, and nine digits at most
// keep the number within 32 bits.
bool ReadDigits(const std::string &s, std::size_t at, std::size_t count, std::size_t &value) {
  if (at > s.size() || count > s.size() - at || count == 0 || count > 9) return false;
  std::size_t v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + static_cast<std::size_t>(s[i] - '0');
  }
  value = v;
  return true;
}

// Strips spaces only. A tab or other control character stays in the text and makes a number fail
// to parse.
std::string Trimmed(const std::string &s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

bool ParseInteger(const std::string &text, long &value) {
  std::string t = Trimmed(text);
  // from_chars takes a leading minus but not a plus, so a plus is dropped first.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  long v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up: "12x" is no number, although from_chars reads 12 from it. A
  // value beyond the range of long fails too.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

// Locale-independent: a host program may have switched the C locale's decimal point.
bool ParseReal(const std::string &text, double &value) {
  std::string t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  double v = 0.0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

// A template only because the reader keeps its format type private.
template <typename Format>
class FormatParser {
 public:
  // Keeps a reference, so the string must outlive the parser.
  explicit FormatParser(const std::string &s) : s_(s) {}

  // The whole text must be one parenthesised list.
  bool Parse(std::vector<Format> &out) {
    if (s_.empty() || s_[0] != '(') return false;
    return Item(0, out) && i_ == s_.size() && !out.empty();
  }

 private:
  // The cap is tested after each digit, so a long run of digits is refused before n can overflow.
  // False also when there is no digit at all.
  bool Number(std::size_t &n) {
    std::size_t start = i_;
    n = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      n = n * 10 + static_cast<std::size_t>(s_[i_] - '0');
      if (n > kMaxWidth) return false;
      ++i_;
    }
    return i_ > start;
  }

  // Parses one item at i_, either a format letter with an optional width or a nested list, each
  // with an optional repeat count, and appends its expansion to out: "2(A,I(4))" gives A, I(4), A,
  // I(4). The expansion is gathered in a local list first, so out is touched only when the item is
  // good.
  bool Item(int depth, std::vector<Format> &out) {
    std::size_t repeat = 1;
    if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      if (!Number(repeat) || repeat == 0) return false;
    }
    if (i_ >= s_.size()) return false;
    std::vector<Format> one;
    if (s_[i_] == '(') {
      if (depth >= kMaxFormatDepth) return false;
      ++i_;
      for (;;) {
        if (!Item(depth + 1, one)) return false;
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        break;
      }
      if (i_ >= s_.size() || s_[i_] != ')') return false;
      ++i_;
    } else {
      char kind = s_[i_++];
      if (kind != 'A' && kind != 'I' && kind != 'R' && kind != 'B') return false;
      std::size_t width = 0;
      if (i_ < s_.size() && s_[i_] == '(') {
        ++i_;
        if (!Number(width) || width == 0) return false;
        if (i_ >= s_.size() || s_[i_] != ')') return false;
        ++i_;
      }
      if (kind == 'B') {
        // Bit strings are read in whole bytes and need a declared width.
        if (width == 0 || width % 8 != 0) return false;
        // From here on a 'B' width counts bytes, while the other kinds count characters: B(40) is
        // stored as 5.
        width /= 8;
      }
      one.push_back(Format{kind, width});
    }
    // Dividing avoids an overflowing product. With 4000 formats in out and 3 in this item, 96 / 3
    // allows 32 repeats. The difference cannot wrap, because this same test keeps out within the
    // limit.
    if (one.empty() || repeat > (kMaxFormats - out.size()) / one.size()) return false;
    for (std::size_t r = 0; r < repeat; ++r) out.insert(out.end(), one.begin(), one.end());
    return true;
  }

  const std::string &s_;
  std::size_t i_ = 0;
};

}  // namespace

// ---- sc_Subfield ----

sc_Subfield::sc_Subfield(const std::string &mnemonic, SubfieldType type, std::string text)
    : mnemonic_(mnemonic), type_(type) {
  // A number that does not parse makes the subfield invalid but does not fail the record: the
  // getter then answers false. The text has to be parsed before it is moved away below.
  if (type == is_I)
    valid_ = ParseInteger(text, integer_);
  else if (type == is_R)
    valid_ = ParseReal(text, real_);
  else
    valid_ = true;
  text_ = std::move(text);
}

// For values a converter has already decoded, which need no parsing and are valid from the start.
sc_Subfield::sc_Subfield(const std::string &mnemonic, SubfieldType type, long value)
    : mnemonic_(mnemonic), type_(type), valid_(true), integer_(value) {}

// Each getter answers only for its own type and otherwise leaves value untouched; an integer
// cannot be fetched as a real or as text.
bool sc_Subfield::getA(std::string &value) const {
  if (type_ != is_A) return false;
  value = text_;
  return true;
}

bool sc_Subfield::getI(long &value) const {
  if (type_ != is_I || !valid_) return false;
  value = integer_;
  return true;
}

bool sc_Subfield::getR(double &value) const {
  if (type_ != is_R || !valid_) return false;
  value = real_;
  return true;
}

bool sc_Subfield::getBI16(long &value) const {
  if (type_ != is_BI16) return false;
  value = integer_;
  return true;
}

bool sc_Subfield::getBI32(long &value) const {
  if (type_ != is_BI32) return false;
  value = integer_;
  return true;
}

// ---- converters ----

long sio_8211Converter::decode(const unsigned char *data) const {
  // Big-endian two's complement: bytes FF FE give 65534, whose sign bit 32768 is set, so the
  // result is 65534 - 65536 = -2. Needs bytes_ from 1 to 8 and that many bytes at data; ReadField
  // checks the latter before it calls.
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < bytes_; ++i) v = (v << 8) | data[i];
  const std::uint64_t sign = std::uint64_t(1) << (8 * bytes_ - 1);
  if (v & sign) return static_cast<long>(static_cast<std::int64_t>(v) - static_cast<std::int64_t>(sign << 1));
  return static_cast<long>(v);
}

// Ready-made converters for two-byte and four-byte integers, to be pointed at from a dictionary
// keyed by subfield label.
const sio_8211Converter converter_bi16(2, sc_Subfield::is_BI16);
const sio_8211Converter converter_bi32(4, sc_Subfield::is_BI32);

// ---- sio_8211Reader ----

sio_8211Reader::sio_8211Reader(std::istream &in, const sio_8211_converter_dictionary *converters) : in_(in) {
  // No failure in here leaves the constructor as an exception. A stream without a usable
  // descriptive record gives a Bad reader, over which an iterator stops at once.
  try {
    if (converters) converters_ = *converters;
    if (!ReadDescriptiveRecord()) state_ = State::Bad;
  } catch (...) {
    state_ = State::Bad;
  }
}

// Appends up to n bytes, growing only as data arrives, so a length that lies
// about the file allocates no more than the file holds.
static std::size_t ReadUpTo(std::istream &in, std::string &buf, std::size_t n) {
  constexpr std::size_t kChunk = 65536;
  std::size_t got = 0;
  while (got < n) {
    std::size_t chunk = std::min(kChunk, n - got);
    std::size_t old = buf.size();
    buf.resize(old + chunk);
    std::streamsize g = 0;
    try {
      in.read(&buf[old], static_cast<std::streamsize>(chunk));
      g = in.gcount();
    } catch (const std::ios_base::failure &) {
      g = in.gcount();  // a stream set to throw at its end still counts what it read
    }
    if (g < 0) g = 0;
    // Cuts off the part of the chunk that was not filled, so that buf holds only bytes that really
    // arrived. A short chunk then ends the loop.
    buf.resize(old + static_cast<std::size_t>(g));
    got += static_cast<std::size_t>(g);
    if (static_cast<std::size_t>(g) < chunk) break;
  }
  return got;
}

// Reads one whole record, leader included. Its first five digits give the total length: "00100"
// means 76 more bytes after the 24 of the leader. Only a stream with no byte left sets atEnd; a
// partial leader or a short body is a failure. On success bytes is longer than the leader, so
// callers may index into the leader freely.
bool sio_8211Reader::ReadRecordBytes(std::string &bytes, bool &atEnd) {
  atEnd = false;
  bytes.clear();
  std::size_t got = ReadUpTo(in_, bytes, kLeaderSize);
  if (got == 0) {
    atEnd = true;
    return false;
  }
  std::size_t length = 0;
  if (got < kLeaderSize || !ReadDigits(bytes, 0, 5, length) || length <= kLeaderSize) return false;
  return ReadUpTo(in_, bytes, length - kLeaderSize) == length - kLeaderSize;
}

// Splits the directory into entries of tag, length and position, whose widths are single digits in
// the leader. Widths of 4, 3 and 4 make entries of 11 bytes, so two entries put base at 24 + 22 +
// 1 = 47, the 1 being the terminator.
bool sio_8211Reader::ReadDirectory(const std::string &bytes, std::vector<Entry> &entries, std::size_t &base) const {
  std::size_t lengthSize = 0, positionSize = 0, tagSize = 0;
  if (!ReadDigits(bytes, 12, 5, base) || !ReadDigits(bytes, 20, 1, lengthSize) ||
      !ReadDigits(bytes, 21, 1, positionSize) || !ReadDigits(bytes, 23, 1, tagSize))
    return false;
  if (lengthSize == 0 || positionSize == 0 || tagSize == 0) return false;
  const std::size_t entrySize = tagSize + lengthSize + positionSize;
  // The order matters: base must be known to lie past the leader and within the record before it
  // is used in the subtraction and the index.
  if (base <= kLeaderSize || base > bytes.size() || (base - kLeaderSize - 1) % entrySize != 0 ||
      bytes[base - 1] != kFieldTerminator)
    return false;
  const std::size_t area = bytes.size() - base;
  entries.clear();
  for (std::size_t at = kLeaderSize; at < base - 1; at += entrySize) {
    Entry e;
    e.tag = bytes.substr(at, tagSize);
    if (!ReadDigits(bytes, at + tagSize, lengthSize, e.length) ||
        !ReadDigits(bytes, at + tagSize + lengthSize, positionSize, e.position))
      return false;
    // Positions count from base. This test is what lets later code slice the field area without
    // checks of its own; testing the position first keeps the subtraction from wrapping.
    if (e.position > area || e.length > area - e.position) return false;
    entries.push_back(std::move(e));
  }
  return true;
}

bool sio_8211Reader::ReadDescriptiveRecord() {
  std::string bytes;
  bool atEnd = false;
  if (!ReadRecordBytes(bytes, atEnd) || bytes[6] != 'L') return false;
  // Must be set before the loop below, as ReadDescriptor skips this many bytes at the start of
  // each description.
  if (!ReadDigits(bytes, 10, 2, fieldControlLength_)) return false;
  std::vector<Entry> entries;
  std::size_t base = 0;
  if (!ReadDirectory(bytes, entries, base)) return false;
  for (const Entry &e : entries) {
    // The file control field describes the file, not a field of the records.
    if (e.tag.find_first_not_of('0') == std::string::npos) continue;
    Descriptor d;
    if (!ReadDescriptor(bytes.substr(base + e.position, e.length), d)) return false;
    // If a tag is described twice, the later description replaces the earlier one.
    descriptors_[e.tag] = std::move(d);
  }
  return true;
}

bool sio_8211Reader::ReadDescriptor(const std::string &field, Descriptor &d) const {
  if (field.size() < fieldControlLength_) return false;
  std::string rest = field.substr(fieldControlLength_);
  if (!rest.empty() && rest.back() == kFieldTerminator) rest.pop_back();

  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t ut = rest.find(kUnitTerminator, start);
    parts.push_back(rest.substr(start, ut == std::string::npos ? std::string::npos : ut - start));
    if (ut == std::string::npos || parts.size() == 3) break;
    start = ut + 1;
  }
  d.name = parts[0];
  std::string labels = parts.size() > 1 ? parts[1] : std::string();
  std::string formats = parts.size() > 2 ? Trimmed(parts[2]) : std::string();

  // A leading star means that the labels repeat until the field's data runs out, so at least one
  // label must follow it.
  if (!labels.empty() && labels[0] == '*') {
    d.repeating = true;
    labels.erase(0, 1);
    if (labels.empty()) return false;
  }
  if (!labels.empty()) {
    std::size_t from = 0;
    for (;;) {
      std::size_t bang = labels.find('!', from);
      std::string label = labels.substr(from, bang == std::string::npos ? std::string::npos : bang - from);
      if (label.empty() || label.find('*') != std::string::npos) return false;
      d.labels.push_back(std::move(label));
      if (bang == std::string::npos) break;
      from = bang + 1;
    }
  }
  if (!formats.empty() && !FormatParser<Format>(formats).Parse(d.formats)) return false;

  if (d.labels.empty()) {
    // An elementary field: one unnamed subfield per format, or its whole text.
    if (d.formats.empty()) d.formats.push_back(Format{'A', 0});
    d.labels.assign(d.formats.size(), std::string());
    return true;
  }
  // Fewer formats than labels are fine, since ReadField goes through them again in turn. Labels
  // without a format are refused, which also keeps ReadField's modulo from dividing by zero.
  return !d.formats.empty() && d.formats.size() <= d.labels.size();
}

bool sio_8211Reader::ReadField(const Descriptor &d, const char *data, std::size_t size, sc_Field &field) const {
  // The closing terminator is no data; left in, it would start one more pass over the labels of a
  // repeating field.
  if (size > 0 && data[size - 1] == kFieldTerminator) --size;
  std::size_t p = 0;
  // Takes one subfield at p and moves p past it. p never exceeds size, so size - p cannot wrap.
  auto readOne = [&](const std::string &label, const Format &f) -> bool {
    if (f.kind == 'B') {
      if (f.width > size - p) return false;
      auto c = converters_.find(label);
      const unsigned char *bits = reinterpret_cast<const unsigned char *>(data + p);
      // The converter is used only if its byte count equals the declared width. Otherwise the raw
      // bytes are kept as is_B, so a label without a fitting converter still reads.
      if (c != converters_.end() && c->second && c->second->bytes() == f.width)
        field.subfields_.push_back(sc_Subfield(label, c->second->type(), c->second->decode(bits)));
      else
        field.subfields_.push_back(sc_Subfield(label, sc_Subfield::is_B, std::string(data + p, f.width)));
      p += f.width;
      return true;
    }
    std::string text;
    if (f.width > 0) {
      if (f.width > size - p) return false;
      text.assign(data + p, f.width);
      p += f.width;
    } else {
      // Without a width the text runs to the next terminator, which is skipped, or to the end of
      // the field. At the end already, it is empty: a missing last subfield is no error here,
      // though an empty number becomes invalid.
      std::size_t q = p;
      while (q < size && data[q] != kUnitTerminator && data[q] != kFieldTerminator) ++q;
      text.assign(data + p, q - p);
      p = q < size ? q + 1 : q;
    }
    sc_Subfield::SubfieldType type = f.kind == 'I'   ? sc_Subfield::is_I
                                     : f.kind == 'R' ? sc_Subfield::is_R
                                                     : sc_Subfield::is_A;
    field.subfields_.push_back(sc_Subfield(label, type, std::move(text)));
    return true;
  };

  const std::size_t nf = d.formats.size();
  if (!d.repeating) {
    // Two formats over four labels are used in the order 0, 1, 0, 1.
    for (std::size_t i = 0; i < d.labels.size(); ++i)
      if (!readOne(d.labels[i], d.formats[i % nf])) return false;
    return true;
  }
  // Every pass over the labels starting before the end consumes at least one byte.
  while (p < size) {
    for (std::size_t i = 0; i < d.labels.size(); ++i)
      if (!readOne(d.labels[i], d.formats[i % nf])) return false;
  }
  return true;
}

// Reads the next data record. False with state_ set to Ended is the normal end; false with state_
// still Reading is a fault, which the iterator turns into Bad. After a fault record may hold the
// fields read so far.
bool sio_8211Reader::ReadRecord(sc_Record &record) {
  record.fields_.clear();
  std::vector<Entry> entries;
  std::string bytes;
  std::size_t base = 0;
  if (reuse_) {
    // Only the field area follows; the directory is the one lent before.
    std::size_t got = ReadUpTo(in_, bytes, reusedAreaSize_);
    if (got == 0) {
      state_ = State::Ended;
      return false;
    }
    if (got != reusedAreaSize_) return false;
    // base stays 0 in this mode because bytes holds the field area alone, so the offset arithmetic
    // below serves both cases.
    entries = reusedEntries_;
  } else {
    bool atEnd = false;
    if (!ReadRecordBytes(bytes, atEnd)) {
      if (atEnd) state_ = State::Ended;
      return false;
    }
    if (bytes[6] != 'D' && bytes[6] != 'R') return false;
    if (!ReadDirectory(bytes, entries, base)) return false;
    if (bytes[6] == 'R') {
      // After an 'R' record the following ones come without leader or directory, each as long as
      // this one's field area. An empty area is refused, since reading zero bytes would pass for
      // the end of the stream.
      reuse_ = true;
      reusedEntries_ = entries;
      reusedAreaSize_ = bytes.size() - base;
      if (reusedAreaSize_ == 0) return false;
    }
  }
  for (const Entry &e : entries) {
    auto d = descriptors_.find(e.tag);
    // A tag the descriptive record did not describe fails the whole record, as nothing tells how
    // to split its bytes.
    if (d == descriptors_.end()) return false;
    sc_Field field;
    field.tag_ = e.tag;
    field.name_ = d->second.name;
    if (!ReadField(d->second, bytes.data() + base + e.position, e.length, field)) return false;
    record.fields_.push_back(std::move(field));
  }
  return true;
}

// ---- sio_8211ForwardIterator ----

sio_8211ForwardIterator::sio_8211ForwardIterator(sio_8211Reader &reader) : reader_(reader) { ++*this; }

// Moves to the next record, and does nothing more than leave the current one once the reader is no
// longer Reading. The constructor calls it too, so a new iterator already stands on the first
// record it can get.
sio_8211ForwardIterator &sio_8211ForwardIterator::operator++() {
  onRecord_ = false;
  if (reader_.state_ != sio_8211Reader::State::Reading) return *this;
  try {
    onRecord_ = reader_.ReadRecord(record_);
  } catch (...) {
    onRecord_ = false;
  }
  // ReadRecord sets Ended itself, so a failure that leaves the state at Reading is a fault.
  // Marking it Bad stops further reads from a position that may lie in the middle of a record.
  if (!onRecord_ && reader_.state_ == sio_8211Reader::State::Reading) reader_.state_ = sio_8211Reader::State::Bad;
  // Drops fields gathered before the failure.
  if (!onRecord_) record_ = sc_Record();
  return *this;
}

// Hands out a copy, which stays valid when the iterator moves on. Running out of memory while
// copying is reported as false, just like having no record.
bool sio_8211ForwardIterator::get(sc_Record &record) const {
  if (!onRecord_) return false;
  try {
    record = record_;
    return true;
  } catch (...) {
    return false;
  }
}
