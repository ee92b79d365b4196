#include "FLoadDEM.h"

#include "FBitmapHeight.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <locale.h>

namespace {

// The file's header line is read up to this many characters.
constexpr std::streamsize kRecordALimit = 1023;
constexpr std::streamsize kFileNameField = 144;
// Longer words are no number of this format; the rest of such a word is
// skipped, not kept, so a file without blanks cannot fill the memory.
constexpr std::size_t kMaxWord = 512;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whitespace first, then every character up to the next whitespace.
bool ReadWord(std::istream &in, std::string &word) {
  word.clear();
  std::streambuf *buf = in.rdbuf();
  if (!buf || !in.good()) return false;
  int c = buf->sgetc();
  while (c != std::char_traits<char>::eof() && IsBlank(c)) c = buf->snextc();
  while (c != std::char_traits<char>::eof() && !IsBlank(c)) {
    if (word.size() < kMaxWord) word.push_back(static_cast<char>(c));
    c = buf->snextc();
  }
  if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit);
  if (word.empty()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

// Length of the longest leading decimal number: sign, digits with an optional
// point, then an exponent only when it has digits.
std::size_t NumberPrefix(const std::string &w) {
  std::size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  std::size_t end = i;
  if (i < w.size() && (w[i] == 'E' || w[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < w.size() && (w[j] == '+' || w[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < w.size() && w[j] >= '0' && w[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  return end;
}

// The host program may have set a decimal comma; the file always has a point.
locale_t PlainLocale() {
  static locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return plain;
}

bool ReadInt(std::istream &in, int32_t &value) {
  int v = 0;
  if (!(in >> v)) return false;
  value = v;
  return true;
}

// A word that is no number reads as 0.0 and the file goes on; a real that is
// missing altogether shows in the integers that must follow it.
void ReadReals(std::istream &in, double *values, int count) {
  for (int k = 0; k < count; ++k) FLoadDEM::ReadDEMDouble(in, values[k]);
}

bool SkipInts(std::istream &in, int count) {
  int32_t ignored;
  for (int k = 0; k < count; ++k)
    if (!ReadInt(in, ignored)) return false;
  return true;
}

struct Profile {
  std::vector<int32_t> samples;
  double x = 0.0, y = 0.0;
};

// Where a profile begins along its row, in sample spacings from the first
// corner; 0 when the corners give no usable edge length.
int32_t StartOffset(double y, double cornerY, double edgeLength, int32_t maxProfile) {
  double offset = (std::fabs(y - cornerY) / edgeLength) * maxProfile + 0.5;
  if (!std::isfinite(offset) || offset >= 2147483648.0 || offset <= -2147483649.0) return 0;
  return static_cast<int32_t>(offset);
}

}  // namespace

FLoadDEM::~FLoadDEM() { delete[] elevations; }

void FLoadDEM::Clear() {
  delete[] elevations;
  elevations = nullptr;
  numberProfiles = 0;
  maxProfile = 0;
}

bool FLoadDEM::ReadDEMDouble(std::istream &in, double &value) {
  value = 0.0;
  std::string word;
  if (!ReadWord(in, word)) return false;
  // A 'D' exponent: only the first such letter after the first character,
  // and only until an 'E' is met.
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (word[i] == 'E') break;
    if (word[i] == 'D') {
      word[i] = 'E';
      break;
    }
  }
  std::size_t n = NumberPrefix(word);
  if (n == 0) return false;
  word.resize(n);
  value = strtod_l(word.c_str(), nullptr, PlainLocale());
  return true;
}

double FLoadDEM::GetDEMDouble(std::ifstream &in) {
  double v;
  ReadDEMDouble(in, v);
  return v;
}

double FLoadDEM::GetDEMDouble(std::istringstream &in) {
  double v;
  ReadDEMDouble(in, v);
  return v;
}

namespace {

// What the header record tells of the grid.
struct RecordA {
  double corners[8];
  int32_t profiles = 0;
};

// The header record: the first line, or its first 1023 characters.
bool ReadRecordA(std::ifstream &file, RecordA &a) {
  std::string line(static_cast<std::size_t>(kRecordALimit) + 1, '\0');
  file.get(&line[0], kRecordALimit + 1);
  if (!file) return false;
  line.resize(static_cast<std::size_t>(file.gcount()));

  std::istringstream header(line);
  header.imbue(std::locale::classic());
  char nameField[kFileNameField];
  header.read(nameField, kFileNameField);
  if (header.gcount() != kFileNameField) return false;
  double projection[15], ignoredReals[3];
  std::string accuracy;
  int32_t profileRows = 0;
  if (!SkipInts(header, 4)) return false;
  ReadReals(header, projection, 15);
  if (!SkipInts(header, 3)) return false;
  ReadReals(header, a.corners, 8);
  ReadReals(header, ignoredReals, 3);
  if (!ReadWord(header, accuracy) || !ReadInt(header, profileRows) || !ReadInt(header, a.profiles)) return false;
  return a.profiles >= 0 && a.profiles <= FBitmapHeight::kMaxGridCells;
}

// The profiles, collected as they come: only their own records tell their
// lengths, and a count in the header claims nothing in memory.
bool ReadProfiles(std::ifstream &file, int32_t profiles, std::vector<Profile> &read, int32_t &longest) {
  int64_t total = 0;
  longest = 0;
  for (int32_t i = 0; i < profiles; ++i) {
    int32_t count = 0;
    double ignored[3];
    Profile p;
    if (!SkipInts(file, 2) || !ReadInt(file, count) || !SkipInts(file, 1)) return false;
    FLoadDEM::ReadDEMDouble(file, p.x);
    FLoadDEM::ReadDEMDouble(file, p.y);
    ReadReals(file, ignored, 3);
    const int32_t k = count > 0 ? count : 0;
    total += k;
    if (total > FBitmapHeight::kMaxGridCells) return false;
    for (int32_t j = 0; j < k; ++j) {
      int32_t v;
      if (!ReadInt(file, v)) return false;
      p.samples.push_back(v);
    }
    if (k > longest) longest = k;
    read.push_back(std::move(p));
  }
  return true;
}

// The grid within the cell limit; null (and true) for a grid without cells.
bool AllocateGrid(int32_t profiles, int32_t longest, int32_t *&grid) {
  grid = nullptr;
  const int64_t cells = int64_t(profiles) * longest;
  if (cells > FBitmapHeight::kMaxGridCells) return false;
  if (cells > 0) {
    grid = new (std::nothrow) int32_t[static_cast<std::size_t>(cells)];
    if (!grid) return false;
  }
  return true;
}

// One row per profile, zero-filled where the profile has no samples.
void PlaceProfiles(const std::vector<Profile> &read, const double (&corners)[8], int32_t longest, int32_t *grid) {
  // The mean of the west and east edges gives the length of a whole row.
  const double nx = ((corners[2] - corners[0]) + (corners[4] - corners[6])) * 0.5;
  const double ny = ((corners[3] - corners[1]) + (corners[5] - corners[7])) * 0.5;
  const double edge = std::sqrt(nx * nx + ny * ny);
  for (std::size_t i = 0; grid && i < read.size(); ++i) {
    const std::vector<int32_t> &s = read[i].samples;
    int32_t *row = grid + int64_t(i) * longest;
    const int32_t k = static_cast<int32_t>(s.size());
    // Profiles starting more than five spacings off the corner end the row.
    const int32_t start = StartOffset(read[i].y, corners[1], edge, longest) > 5 ? longest - k : 0;
    for (int32_t j = 0; j < longest; ++j) row[j] = 0;
    for (int32_t j = 0; j < k; ++j) row[start + j] = s[static_cast<std::size_t>(j)];
  }
}

}  // namespace

bool FLoadDEM::LoadFile(std::ifstream &file) {
  Clear();
  try {
    file.imbue(std::locale::classic());
    RecordA a;
    if (!ReadRecordA(file, a)) return false;
    std::vector<Profile> read;
    int32_t longest = 0;
    if (!ReadProfiles(file, a.profiles, read, longest)) return false;
    int32_t *grid = nullptr;
    if (!AllocateGrid(a.profiles, longest, grid)) return false;
    PlaceProfiles(read, a.corners, longest, grid);
    elevations = grid;
    numberProfiles = a.profiles;
    maxProfile = longest;
    return true;
  } catch (...) {
    // Out of memory or a stream set to throw: the file is not read.
    Clear();
    return false;
  }
}

double *FLoadDEM::GetData() const {
  const int64_t cells = int64_t(numberProfiles) * maxProfile;
  if (!elevations || cells <= 0) return nullptr;
  double *out = new (std::nothrow) double[static_cast<std::size_t>(cells)];
  if (!out) return nullptr;
  for (int64_t k = 0; k < cells; ++k) out[k] = elevations[k];
  return out;
}
