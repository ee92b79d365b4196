#pragma once
// Writes ASCII elevation-model files for the loader's tests and the fuzz
// corpus: the header record and one profile record per grid row, in lines
// or in the fixed records such files come in.
#include <charconv>
#include <string>
#include <vector>

namespace dem_writer {

// A real in the file's notation, with a 'D' exponent unless told otherwise.
inline std::string Real(double v, char exponent = 'D') {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 15);
  std::string s(buf, r.ptr);
  s[s.find('e')] = exponent;
  return std::string(s.size() < 24 ? 24 - s.size() : 0, ' ') + s;
}

// Six columns, and a blank before a number that needs them all.
inline std::string Int(long v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 6 ? 6 - s.size() : 1, ' ') + s;
}

struct Profile {
  double y;
  std::vector<int> samples;
  long count = -1;  // the stored count; -1 stores the number of samples
};

struct Dem {
  // South-west, north-west, north-east, south-east, each x then y.
  double corners[8] = {0, 0, 0, 400, 1000, 400, 1000, 0};
  std::vector<Profile> profiles;
  std::string profileCount;  // empty: the number of profiles
  char exponent = 'D';

  std::string HeaderText() const {
    std::string a = "TEST QUADRANGLE";
    a.resize(144, ' ');
    a += Int(1) + Int(1) + Int(1) + Int(0);
    for (int k = 0; k < 15; ++k) a += Real(0.0, exponent);
    a += Int(2) + Int(2) + Int(4);
    for (double c : corners) a += Real(c, exponent);
    a += Real(-100, exponent) + Real(5000, exponent) + Real(0, exponent);
    a += "     00.300000E+020.300000E+020.100000E+01";
    a += Int(1) + (profileCount.empty() ? Int(static_cast<long>(profiles.size())) : profileCount);
    return a;
  }
  std::string ProfileText(size_t i) const {
    const Profile &p = profiles[i];
    std::string b =
        Int(1) + Int(static_cast<long>(i) + 1) + Int(p.count >= 0 ? p.count : long(p.samples.size())) + Int(1);
    b += Real(100.0 * i, exponent) + Real(p.y, exponent) + Real(0, exponent) + Real(-100, exponent) +
         Real(5000, exponent);
    for (size_t k = 0; k < p.samples.size(); ++k) b += (k % 146 == 0 ? "\n" : "") + Int(p.samples[k]);
    return b;
  }
  // Header on the first line, each profile on lines of its own.
  std::string Text() const {
    std::string out = HeaderText() + "\n";
    for (size_t i = 0; i < profiles.size(); ++i) out += ProfileText(i) + "\n";
    return out;
  }
  // Records of 1024 characters, blank-filled, without line ends, as such files come.
  std::string FixedRecords() const {
    auto pad = [](std::string s) {
      s.resize((s.size() + 1023) / 1024 * 1024, ' ');
      return s;
    };
    std::string out = pad(HeaderText());
    for (size_t i = 0; i < profiles.size(); ++i) {
      std::string b = ProfileText(i);
      for (char &c : b)
        if (c == '\n') c = ' ';
      out += pad(b);
    }
    return out;
  }
};

}  // namespace dem_writer
