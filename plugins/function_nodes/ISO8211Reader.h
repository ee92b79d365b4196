#pragma once
// A small reader of ISO 8211 files, the container of SDTS transfers.
//
// How a caller walks a file:
//
//   sio_8211_converter_dictionary converters;
//   converters["ELEVATION"] = &converter_bi16;   // B(16) subfields of that name
//   std::ifstream in(name, std::ios::binary);
//   sio_8211Reader reader(in, &converters);      // reads the descriptive record
//   sc_Record record;
//   for (sio_8211ForwardIterator i(reader); i; ++i) {
//     if (!i.get(record)) break;
//     for (const sc_Field &field : record)
//       for (const sc_Subfield &sub : field) {
//         long v;
//         if (sub.getMnemonic() == "ELEVATION" && sub.getBI16(v)) ...
//       }
//   }
//
// Records come in file order. Iteration ends at the end of the file or at the
// first record that cannot be read (then reader.bad() is true); a file whose
// descriptive record cannot be read yields no records at all. One iterator per
// reader: iterating consumes the stream. Nothing here throws.
//
// Subfields stored as character data are typed by their format: A is_A,
// I is_I, R is_R. A bit string B(n) is decoded by the converter the dictionary
// names for its mnemonic (is_BI16, is_BI32); without one, or when the width
// does not fit the converter, it stays undecoded as is_B.
#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <vector>

class sc_Subfield {
 public:
  enum SubfieldType { is_A, is_I, is_R, is_B, is_BI16, is_BI32 };

  sc_Subfield() = default;

  const std::string &getMnemonic() const { return mnemonic_; }
  SubfieldType getSubfieldType() const { return type_; }

  // Each getter fills its target only for its own type (and, for I and R, only
  // when the text is a number); otherwise it returns false and leaves it as is.
  bool getA(std::string &value) const;
  bool getI(long &value) const;
  bool getR(double &value) const;
  bool getBI16(long &value) const;
  bool getBI32(long &value) const;

 private:
  friend class sio_8211Reader;
  sc_Subfield(const std::string &mnemonic, SubfieldType type, std::string text);
  sc_Subfield(const std::string &mnemonic, SubfieldType type, long value);

  std::string mnemonic_;
  SubfieldType type_ = is_A;
  bool valid_ = false;  // the number in the text could be read
  std::string text_;
  long integer_ = 0;
  double real_ = 0.0;
};

// Subfields of one field, in stored order; the mnemonic is the field's tag.
class sc_Field {
 public:
  using const_iterator = std::vector<sc_Subfield>::const_iterator;

  const std::string &getMnemonic() const { return tag_; }
  const std::string &getName() const { return name_; }
  const_iterator begin() const { return subfields_.begin(); }
  const_iterator end() const { return subfields_.end(); }
  std::size_t size() const { return subfields_.size(); }

 private:
  friend class sio_8211Reader;
  std::string tag_;
  std::string name_;
  std::vector<sc_Subfield> subfields_;
};

// Fields of one data record, in stored order.
class sc_Record {
 public:
  using const_iterator = std::vector<sc_Field>::const_iterator;

  const_iterator begin() const { return fields_.begin(); }
  const_iterator end() const { return fields_.end(); }
  std::size_t size() const { return fields_.size(); }

 private:
  friend class sio_8211Reader;
  std::vector<sc_Field> fields_;
};

// Decodes a fixed-width bit string: big-endian two's complement.
class sio_8211Converter {
 public:
  constexpr sio_8211Converter(std::size_t bytes, sc_Subfield::SubfieldType type) : bytes_(bytes), type_(type) {}
  std::size_t bytes() const { return bytes_; }
  sc_Subfield::SubfieldType type() const { return type_; }
  long decode(const unsigned char *data) const;

 private:
  std::size_t bytes_;
  sc_Subfield::SubfieldType type_;
};

extern const sio_8211Converter converter_bi16;
extern const sio_8211Converter converter_bi32;

using sio_8211_converter_dictionary = std::map<std::string, const sio_8211Converter *>;

class sio_8211Reader {
 public:
  // Reads the descriptive record at once; the dictionary is copied.
  sio_8211Reader(std::istream &in, const sio_8211_converter_dictionary *converters = nullptr);
  sio_8211Reader(const sio_8211Reader &) = delete;
  sio_8211Reader &operator=(const sio_8211Reader &) = delete;

  // A damaged or truncated record was met, or the descriptive record was unusable.
  bool bad() const { return state_ == State::Bad; }

 private:
  friend class sio_8211ForwardIterator;

  enum class State { Reading, Ended, Bad };
  struct Format {
    char kind;          // 'A', 'I', 'R' or 'B'
    std::size_t width;  // characters, bytes for 'B'; 0 = up to a terminator
  };
  struct Descriptor {
    std::string name;
    std::vector<std::string> labels;  // one unnamed label for an elementary field
    bool repeating = false;
    std::vector<Format> formats;
  };
  struct Entry {
    std::string tag;
    std::size_t length, position;
  };

  bool ReadDescriptiveRecord();
  bool ReadRecord(sc_Record &record);
  bool ReadRecordBytes(std::string &bytes, bool &atEnd);
  bool ReadDirectory(const std::string &bytes, std::vector<Entry> &entries, std::size_t &base) const;
  bool ReadDescriptor(const std::string &field, Descriptor &d) const;
  bool ReadField(const Descriptor &d, const char *data, std::size_t size, sc_Field &field) const;

  std::istream &in_;
  sio_8211_converter_dictionary converters_;
  State state_ = State::Reading;
  std::size_t fieldControlLength_ = 0;
  std::map<std::string, Descriptor> descriptors_;
  // A record whose leader asks for reuse lends its directory to the records after it.
  bool reuse_ = false;
  std::vector<Entry> reusedEntries_;
  std::size_t reusedAreaSize_ = 0;
};

class sio_8211ForwardIterator {
 public:
  explicit sio_8211ForwardIterator(sio_8211Reader &reader);

  // Non-null while the iterator stands on a record.
  operator void *() const { return onRecord_ ? const_cast<sio_8211ForwardIterator *>(this) : nullptr; }
  bool get(sc_Record &record) const;
  sio_8211ForwardIterator &operator++();

 private:
  sio_8211Reader &reader_;
  sc_Record record_;
  bool onRecord_ = false;
};
