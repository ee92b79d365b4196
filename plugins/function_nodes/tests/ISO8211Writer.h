#pragma once
// Builds ISO 8211 files for the reader's tests: leader, directory, descriptive
// record and data records, byte for byte, so tests can also damage them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace iso8211_writer {

constexpr char UT = 0x1F;
constexpr char FT = 0x1E;

// One field of the descriptive record: controls such as "1600;&", then the
// field name, the subfield labels ("A!B", "*X!Y") and the formats ("(A,I)").
// Empty labels and formats give an elementary field without them.
struct FieldDef {
  std::string tag, controls, name, labels, formats;
};

// One field of a data record: its bytes without the field terminator.
struct Field {
  std::string tag, data;
};

inline std::string Number(std::size_t v, std::size_t width) {
  std::string s = std::to_string(v);
  return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

inline std::size_t DigitsFor(std::size_t v) { return std::to_string(v).size(); }

// leaderMiddle is leader bytes 5 to 11, charset bytes 17 to 19; every body
// already ends with its field terminator.
inline std::string Record(const std::string &leaderMiddle, const std::string &charset,
                          const std::vector<std::pair<std::string, std::string>> &bodies) {
  std::size_t maxLength = 1, area = 0;
  for (const auto &b : bodies) {
    maxLength = std::max(maxLength, b.second.size());
    area += b.second.size();
  }
  const std::size_t lengthSize = DigitsFor(maxLength), positionSize = DigitsFor(area);
  const std::size_t tagSize = bodies.empty() ? 4 : bodies[0].first.size();
  std::string directory;
  std::size_t position = 0;
  for (const auto &b : bodies) {
    directory += b.first + Number(b.second.size(), lengthSize) + Number(position, positionSize);
    position += b.second.size();
  }
  directory += FT;
  const std::size_t base = 24 + directory.size();
  std::string out = Number(base + area, 5) + leaderMiddle + Number(base, 5) + charset + Number(lengthSize, 1) +
                    Number(positionSize, 1) + "0" + Number(tagSize, 1);
  out += directory;
  for (const auto &b : bodies) out += b.second;
  return out;
}

inline std::string DescriptiveRecord(const std::vector<FieldDef> &defs, const std::string &title = "TEST MODULE") {
  std::vector<std::pair<std::string, std::string>> bodies;
  bodies.push_back({"0000", "0000;&" + title + FT});
  for (const FieldDef &d : defs) {
    std::string body = d.controls + d.name;
    if (!d.labels.empty() || !d.formats.empty()) body += UT + d.labels + UT + d.formats;
    bodies.push_back({d.tag, body + FT});
  }
  return Record("3LE1 06", " ! ", bodies);
}

// leaderId 'D', or 'R' to lend this record's directory to the records after it.
inline std::string DataRecord(const std::vector<Field> &fields, char leaderId = 'D') {
  std::vector<std::pair<std::string, std::string>> bodies;
  for (const Field &f : fields) bodies.push_back({f.tag, f.data + FT});
  return Record(std::string(" ") + leaderId + "     ", "   ", bodies);
}

// A record after one with leader 'R': its field area alone.
inline std::string FieldArea(const std::vector<Field> &fields) {
  std::string out;
  for (const Field &f : fields) out += f.data + FT;
  return out;
}

// A variable-width character subfield with its unit terminator.
inline std::string Var(const std::string &text) { return text + UT; }

inline std::string BE16(int v) {
  const std::uint16_t u = static_cast<std::uint16_t>(v);
  return {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
}

inline std::string BE32(long v) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>(u & 0xFF)};
}

}  // namespace iso8211_writer
