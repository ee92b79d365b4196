// The heightfield node's raster transfer loader: the catalog names the
// domain, layout and cell modules; the layout gives the grid's size and the
// cell module its values, row after row.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "Core.h"
#include "FBitmapHeight.h"
#include "ISO8211Reader.h"
#include "VaskOhNo.h"

namespace {

void Report(const std::string &name) {
  globalCore->SetStableState(0);
  WarningMessage("Couldn't load file", "Unable to open the file " + name);
  globalCore->SetStableState(1);
}

// The catalog's names are the transfer's own: they are looked for beside the
// catalog, then in the current directory (where older planets kept them), and
// a name that leaves its directory is refused.
bool ModulePath(const std::filesystem::path &catalogDir, const std::string &stored, std::string &path) {
  if (stored.empty() || stored.find('\0') != std::string::npos) return false;
  const std::filesystem::path p(stored);
  if (p.has_root_path()) return false;
  for (const std::filesystem::path &part : p)
    if (part == "..") return false;
  std::error_code ec;
  const std::filesystem::path beside = catalogDir / p;
  path = (catalogDir.empty() || std::filesystem::exists(beside, ec) || !std::filesystem::exists(p, ec))
             ? beside.string()
             : p.string();
  return true;
}

// Reads a module through, field by field. False when it cannot be opened or
// is damaged; a transfer missing part of a module is not loaded.
template <class Visit>
bool ReadModule(std::ifstream &in, const sio_8211_converter_dictionary &converters, Visit visit) {
  sio_8211Reader reader(in, &converters);
  sc_Record record;
  for (sio_8211ForwardIterator i(reader); i; ++i) {
    if (!i.get(record)) return false;
    for (const sc_Field &field : record)
      if (!visit(field)) return false;
  }
  return !reader.bad();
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

  // Catalog: each field lists one module, its name before its file.
  std::string domainFile, layoutFile, cellFile;
  {
    std::ifstream in(name, std::ios::binary);
    bool ok = in.is_open() && ReadModule(in, converters, [&](const sc_Field &field) {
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
      return true;
    });
    if (!ok) return Report(name);
  }
  const std::filesystem::path catalogDir = std::filesystem::path(name).parent_path();

  // Domain: read through; none of its values is used.
  {
    std::string path;
    std::ifstream in;
    if (ModulePath(catalogDir, domainFile, path)) in.open(path, std::ios::binary);
    if (!in.is_open() || !ReadModule(in, converters, [](const sc_Field &) { return true; }))
      return Report(domainFile);
  }

  // Layout: the last row and column counts read win.
  long rows = 0, columns = 0;
  {
    std::string path;
    std::ifstream in;
    if (ModulePath(catalogDir, layoutFile, path)) in.open(path, std::ios::binary);
    bool ok = in.is_open() && ReadModule(in, converters, [&](const sc_Field &field) {
      for (const sc_Subfield &sub : field) {
        if (sub.getMnemonic() == "NROW")
          sub.getI(rows);
        else if (sub.getMnemonic() == "NCOL")
          sub.getI(columns);
      }
      return true;
    });
    if (!ok || rows <= 0 || columns <= 0 || rows > kMaxGridCells || columns > kMaxGridCells ||
        int64_t(rows) * columns > kMaxGridCells)
      return Report(layoutFile);
  }

  // Cells: the values in stored order fill the grid row after row; the file
  // must hold exactly one value per cell.
  const int64_t cells = int64_t(rows) * columns;
  double *grid = nullptr;
  {
    std::string path;
    std::ifstream in;
    if (ModulePath(catalogDir, cellFile, path)) in.open(path, std::ios::binary);
    if (!in.is_open()) return Report(cellFile);
    // A layout that claims more cells than the file could hold is refused before it costs memory.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in || cells > size / kBytesPerCell) return Report(cellFile);
    grid = new (std::nothrow) double[static_cast<size_t>(cells)];
    if (!grid) return Report(cellFile);
    int64_t next = 0;
    bool ok = ReadModule(in, converters, [&](const sc_Field &field) {
      for (const sc_Subfield &sub : field) {
        if (sub.getMnemonic() != "ELEVATION") continue;
        if (next >= cells) return false;
        long v = 0;
        // A value written in characters counts as written; any other form as 0.
        if (!sub.getBI16(v) && !sub.getI(v)) v = 0;
        grid[next++] = static_cast<double>(v);
      }
      return true;
    });
    if (!ok || next != cells) {
      delete[] grid;
      return Report(cellFile);
    }
  }

  BorderPass(grid, static_cast<int>(rows), static_cast<int>(columns));
  gridWidth = static_cast<int32_t>(columns);
  gridHeight = static_cast<int32_t>(rows);
  heights = grid;
}
