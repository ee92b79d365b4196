/*
 * Each builder returns an independent Module whose first record declares the fields and their
 * formats, with the data records after it numbered from 1. No state is shared, so the builders can
 * be called in any order. What ties the results together is the module names written inside the
 * records, which the entries given to Catalog repeat when StandardEntries supplies them. Texts
 * passed in are written as given, without a check.
 */
#pragma once
// Builds the modules of a raster elevation transfer (catalog, domain,
// layout, cells) for the loader's tests and the fuzz corpus.
#include <string>
#include <utility>
#include <vector>

#include "ISO8211Writer.h"

namespace sdts_writer {

namespace w = iso8211_writer;

// One module file: its descriptive record and data records, kept apart so
// tests can cut it at record boundaries.
struct Module {
  // Element 0 is the descriptive record and the order is file order. Nothing is cached, so a
  // record changed here shows up in the next Bytes or Boundaries call.
  std::vector<std::string> records;
  std::string Bytes() const {
    std::string out;
    for (const std::string &p : records) out += p;
    return out;
  }
  // Running end offsets: records of 100, 40 and 40 bytes give 100, 140 and 180. The start offset 0
  // is not included, and the last value equals the size of Bytes().
  std::vector<size_t> Boundaries() const {
    std::vector<size_t> at;
    size_t n = 0;
    for (const std::string &p : records) at.push_back(n += p.size());
    return at;
  }
};

struct CatalogEntry {
  std::string name, file;
  bool fileFirst = false;  // the file given before the module's name
};

inline Module Catalog(const std::vector<CatalogEntry> &entries) {
  Module m;
  m.records.push_back(
      w::DescriptiveRecord({{"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""},
                            {"CATD", "1600;&", "Catalog/Directory", "MODN!RCID!NAME!TYPE!FILE", "(A,I,3A)"},
                            {"CATF", "1600;&", "Catalog/Directory", "MODN!RCID!FILE!NAME", "(A,I,2A)"}},
                           "CATALOG"));
  int id = 1;
  for (const CatalogEntry &e : entries) {
    const std::string rcid = std::to_string(id++);
    // The two layouts differ in more than order: CATF puts the file before the name and has no
    // TYPE subfield, so "Module" is written for CATD only. Both kinds can occur in one catalog and
    // share the numbering.
    if (e.fileFirst)
      m.records.push_back(
          w::DataRecord({{"0001", rcid}, {"CATF", w::Var("CATD") + w::Var(rcid) + w::Var(e.file) + w::Var(e.name)}}));
    else
      m.records.push_back(w::DataRecord(
          {{"0001", rcid},
           {"CATD", w::Var("CATD") + w::Var(rcid) + w::Var(e.name) + w::Var("Module") + w::Var(e.file)}}));
  }
  return m;
}

inline Module Domain() {
  Module m;
  m.records.push_back(w::DescriptiveRecord(
      {{"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""},
       {"DDOM", "1600;&", "Data Dictionary/Domain", "MODN!RCID!ATLB!AUTH!RAVA!DVAL", "(A,I,3A,B(16))"}},
      "DOMAIN"));
  // The one data record stores its value as binary to match the B(16) that ends the format above;
  // the other subfields are text.
  m.records.push_back(w::DataRecord({{"0001", "1"},
                                     {"DDOM", w::Var("DDOM") + w::Var("1") + w::Var("ELEVATION") + w::Var("INTEGER") +
                                                  w::Var("MIN") + w::BE16(-32767)}}));
  return m;
}

// One record per (NROW, NCOL) pair, the texts as stored.
inline Module Layout(const std::vector<std::pair<std::string, std::string>> &counts) {
  Module m;
  m.records.push_back(
      w::DescriptiveRecord({{"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""},
                            {"LDEF", "1600;&", "Layer Definition", "MODN!RCID!CMNM!NROW!NCOL!SORI", "(A,I,A,2I,A)"}},
                           "LAYOUT"));
  int id = 1;
  for (const auto &c : counts) {
    const std::string rcid = std::to_string(id++);
    // The counts stay strings, so padding or text that is no number reaches the record unchanged.
    m.records.push_back(w::DataRecord({{"0001", rcid},
                                       {"LDEF", w::Var("LDEF") + w::Var(rcid) + w::Var("ELEVATIONS") + w::Var(c.first) +
                                                    w::Var(c.second) + w::Var("R")}}));
  }
  return m;
}

enum class CellForm { Binary16, Characters, Binary32 };

// The values in records of `perRecord`, each with a spatial address that the loader passes over.
inline Module Cells(const std::vector<int> &values, size_t perRecord, CellForm form = CellForm::Binary16) {
  Module m;
  // The format declared here and the encoding chosen in the loop below must agree, so a new
  // CellForm needs a branch in both.
  const char *format = form == CellForm::Binary16 ? "(B(16))" : form == CellForm::Characters ? "(I(6))" : "(B(32))";
  m.records.push_back(w::DescriptiveRecord({{"0001", "0100;&", "DDF RECORD IDENTIFIER", "", ""},
                                            {"CELL", "1600;&", "Cell", "MODN!RCID!ROWI!COLI", "(A,I,2I)"},
                                            {"SADR", "2500;&", "Spatial Address", "*X!Y", "(2B(32))"},
                                            {"CVLS", "2500;&", "Cell Values", "*ELEVATION", format}},
                                           "CELLS"));
  // perRecord must be at least 1, or the loop would not advance. Five values with perRecord 2 make
  // records of 2, 2 and 1; no values leave just the descriptive record.
  for (size_t at = 0, id = 1; at < values.size(); at += perRecord, ++id) {
    std::string cells;
    for (size_t k = at; k < values.size() && k < at + perRecord; ++k) {
      if (form == CellForm::Binary16) {
        cells += w::BE16(values[k]);
      } else if (form == CellForm::Binary32) {
        cells += w::BE32(values[k]);
      } else {
        std::string t = std::to_string(values[k]);
        // Pads on the left to the fixed width of I(6), so -42 becomes three spaces and "-42". The
        // text must not exceed six characters.
        cells += std::string(6 - t.size(), ' ') + t;
      }
    }
    const std::string rcid = std::to_string(id);
    // The record number also serves as ROWI, with COLI fixed at 1. The cast to long keeps the sum
    // signed, as id is a size_t: record 1 gets X -999999.
    m.records.push_back(w::DataRecord({{"0001", rcid},
                                       {"CELL", w::Var("CEL0") + w::Var(rcid) + w::Var(rcid) + w::Var("1")},
                                       {"SADR", w::BE32(-1000000 + long(id)) + w::BE32(4000000)},
                                       {"CVLS", cells}}));
  }
  return m;
}

// DDOM, LDEF and CEL0 are the names that Domain, Layout and Cells write into their own records.
inline std::vector<CatalogEntry> StandardEntries() {
  return {{"CATD", "CATD.DDF"}, {"IDEN", "IDEN.DDF"}, {"DDOM", "DDOM.DDF"},
          {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}, {"RSDF", "RSDF.DDF"}};
}

}  // namespace sdts_writer
