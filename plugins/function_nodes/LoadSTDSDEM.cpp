// The heightfield node's raster transfer loader: the catalog names the
// domain, layout and cell modules; the layout gives the grid's size and the
// cell module its values, row after row.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "FBitmapHeight.h"
#include "ISO8211Reader.h"

namespace {

// A module's name as the catalog stores it: an absolute name as it stands; a
// relative one in the working directory first, where transfers have always
// been looked for, then beside the catalog, with which a transfer's modules
// travel (a planet names its catalog by any path). Any name a file can have is
// taken, as the planet's own names of catalogs and images are.
bool ModulePath(const std::filesystem::path &catalogDir, const std::string &stored, std::string &path) {
  if (stored.empty() || stored.find('\0') != std::string::npos) return false;
  const std::filesystem::path p(stored);
  std::error_code ec;
  const bool asStored = p.is_absolute() || catalogDir.empty() || std::filesystem::exists(p, ec);
  path = asStored ? p.string() : (catalogDir / p).string();
  return true;
}

// Only a file is a module: a directory opens as a stream on some systems, and
// a device or a pipe a name may lead to would never end or never answer.
bool OpenModule(const std::string &path, std::ifstream &in) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  in.open(path, std::ios::binary);
  return in.is_open();
}

// Reads a module through, field by field. A record the reader cannot parse
// ends the module there: the records before it stand, and the caller judges
// whether they give it what it needs.
template <class Visit>
void ReadModule(std::ifstream &in, const sio_8211_converter_dictionary &converters, Visit visit) {
  sio_8211Reader reader(in, &converters);
  sc_Record record;
  for (sio_8211ForwardIterator i(reader); i; ++i) {
    if (!i.get(record)) break;
    for (const sc_Field &field : record) visit(field);
  }
}

std::string CharacterValue(const sc_Subfield &sub) {
  std::string value;
  if (sub.getSubfieldType() == sc_Subfield::is_A) sub.getA(value);
  return value;
}

// Negative cells (voids) on the two outer rings take an inner neighbour's
// value, the second ring first so the outer ring sees the patched one.
void BorderPass(double *grid, int h, int w) {
  // The steps reach three cells in from each edge.
  if (h < 3 || w < 3) return;
  auto patch = [grid, w](int r, int c, int sr, int sc) {
    double &cell = grid[static_cast<size_t>(r) * w + c];
    if (cell < 0.0) cell = grid[static_cast<size_t>(sr) * w + sc];
  };
  patch(1, 1, 2, 2);
  patch(1, w - 2, 2, w - 3);
  for (int c = 1; c <= w - 3; ++c) patch(1, c, 2, c);
  patch(h - 2, 1, h - 3, 2);
  patch(h - 2, w - 2, h - 3, w - 3);
  for (int c = 2; c <= w - 3; ++c) patch(h - 2, c, h - 3, c);
  for (int r = 2; r <= h - 3; ++r) patch(r, 1, r, 2);
  for (int r = 2; r <= h - 3; ++r) patch(r, w - 2, r, w - 3);
  patch(0, 0, 1, 1);
  patch(0, w - 1, 1, w - 2);
  for (int c = 1; c <= w - 2; ++c) patch(0, c, 1, c);
  patch(h - 1, 0, h - 2, 1);
  patch(h - 1, w - 1, h - 2, w - 2);
  for (int c = 1; c <= w - 2; ++c) patch(h - 1, c, h - 2, c);
  for (int r = 1; r <= h - 2; ++r) patch(r, 0, r, 1);
  for (int r = 1; r <= h - 2; ++r) patch(r, w - 1, r, w - 2);
}

// Every value is at least its two bytes in the cell module.
constexpr int64_t kBytesPerCell = 2;

}  // namespace

void FBitmapHeight::LoadSTDSDEMFile(std::string &name) {
  sio_8211_converter_dictionary converters;
  converters["X"] = &converter_bi32;
  converters["Y"] = &converter_bi32;
  converters["ELEVATION"] = &converter_bi16;
  converters["DVAL"] = &converter_bi16;
  auto Report = [](const std::string &file) { ReportLoadFailure("Unable to open the file " + file); };

  // Catalog: each field lists one module, its name before its file.
  std::string domainFile, layoutFile, cellFile;
  {
    std::ifstream in;
    if (!OpenModule(name, in)) return Report(name);
    ReadModule(in, converters, [&](const sc_Field &field) {
      std::string module;
      for (const sc_Subfield &sub : field) {
        if (sub.getMnemonic() == "NAME") {
          module = CharacterValue(sub);
        } else if (sub.getMnemonic() == "FILE") {
          if (module == "DDOM")
            domainFile = CharacterValue(sub);
          else if (module == "LDEF")
            layoutFile = CharacterValue(sub);
          else if (module == "CEL0")
            cellFile = CharacterValue(sub);
        }
      }
    });
  }
  const std::filesystem::path catalogDir = std::filesystem::path(name).parent_path();

  // Domain: read through; none of its values is used.
  {
    std::string path;
    std::ifstream in;
    if (!ModulePath(catalogDir, domainFile, path) || !OpenModule(path, in)) return Report(domainFile);
    ReadModule(in, converters, [](const sc_Field &) {});
  }

  // Layout: the last row and column counts read win.
  long rows = 0, columns = 0;
  {
    std::string path;
    std::ifstream in;
    if (!ModulePath(catalogDir, layoutFile, path) || !OpenModule(path, in)) return Report(layoutFile);
    ReadModule(in, converters, [&](const sc_Field &field) {
      for (const sc_Subfield &sub : field) {
        if (sub.getMnemonic() == "NROW")
          sub.getI(rows);
        else if (sub.getMnemonic() == "NCOL")
          sub.getI(columns);
      }
    });
    if (rows <= 0 || columns <= 0 || rows > kMaxGridCells || columns > kMaxGridCells ||
        int64_t(rows) * columns > kMaxGridCells)
      return ReportLoadFailure("The layout module " + layoutFile + " gives no grid size that can be loaded");
  }

  // Cells: the values in stored order fill the grid row after row; the module
  // must hold exactly one value per cell, or the grid would be a guess.
  const int64_t cells = int64_t(rows) * columns;
  const std::string wrongCount = "The cell module " + cellFile + " does not hold the " + std::to_string(cells) +
                                 " values of its layout's " + std::to_string(rows) + " rows of " +
                                 std::to_string(columns);
  double *grid = nullptr;
  {
    std::string path;
    std::ifstream in;
    if (!ModulePath(catalogDir, cellFile, path) || !OpenModule(path, in)) return Report(cellFile);
    // A layout that claims more cells than the file could hold is refused before it costs memory.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) return Report(cellFile);
    if (cells > size / kBytesPerCell) return ReportLoadFailure(wrongCount);
    grid = new (std::nothrow) double[static_cast<size_t>(cells)];
    if (!grid) return ReportLoadFailure("Not enough memory to load the file " + cellFile);
    int64_t next = 0;  // counts on past the grid, to tell a module holding too many
    ReadModule(in, converters, [&](const sc_Field &field) {
      for (const sc_Subfield &sub : field) {
        if (sub.getMnemonic() != "ELEVATION") continue;
        long v = 0;
        // A value written in characters counts as written; any other form as 0.
        if (!sub.getBI16(v) && !sub.getI(v)) v = 0;
        if (next < cells) grid[next] = static_cast<double>(v);
        ++next;
      }
    });
    if (next != cells) {
      delete[] grid;
      return ReportLoadFailure(wrongCount);
    }
  }

  BorderPass(grid, static_cast<int>(rows), static_cast<int>(columns));
  gridWidth = static_cast<int32_t>(columns);
  gridHeight = static_cast<int32_t>(rows);
  heights = grid;
  NoteRange();
}
