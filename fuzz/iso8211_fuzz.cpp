// One ISO 8211 module through the reader: every record, field and subfield,
// with the bit-string converters the raster transfer loader names.
#include <cstdint>
#include <sstream>
#include <string>

#include "ISO8211Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The table is built once and shared by all inputs; the reader is given its address, so it must
  // outlive each reader.
  static const sio_8211_converter_dictionary converters = {
      {"X", &converter_bi32}, {"Y", &converter_bi32}, {"ELEVATION", &converter_bi16}, {"DVAL", &converter_bi16}};
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  sio_8211Reader reader(in, &converters);
  sc_Record record;
  size_t seen = 0;
  for (sio_8211ForwardIterator i(reader); i; ++i) {
    // The walk ends when the iterator runs out or at the first record that fails to read.
    if (!i.get(record)) break;
    for (const sc_Field &field : record) {
      seen += field.getMnemonic().size() + field.getName().size();
      for (const sc_Subfield &sub : field) {
        std::string text;
        long integer = 0;
        double real = 0;
        seen += sub.getMnemonic().size() + static_cast<size_t>(sub.getSubfieldType());
        // Each getter is tried on each subfield whatever its type, so conversions that do not fit
        // the stored data run too.
        seen += sub.getA(text) + sub.getI(integer) + sub.getR(real) + sub.getBI16(integer) + sub.getBI32(integer);
        seen += text.size();
      }
    }
  }
  // The volatile store uses the sum, so the compiler cannot drop the reads above.
  volatile size_t keep = seen + reader.bad();
  (void)keep;
  return 0;
}
