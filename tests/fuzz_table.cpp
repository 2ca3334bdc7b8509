// Fuzzes everything that reads a data file's bytes: unpacking, the data
// check with its field splitter, and the table of the most variable rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "table/data_check.h"
#include "table/table_file.h"
#include "table/derived.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text = bytes;
  const Packing packing = packing_of(bytes);
  // A small limit, so that a few bytes that unpack to much are refused fast.
  if (packing != Packing::plain && packing != Packing::zip &&
      unpack(bytes, packing, &text, size_t{1} << 24))
    return 0;
  for (const bool clustered : {false, true}) {
    TableShape shape;
    data_table_problem(text, clustered, &shape);
  }
  top_rows_table(text, 2, "fuzz.txt");
  return 0;
}
