// A data file's text as R's read.table opens it: plain, or compressed by
// gzip, bzip2 or xz, which R unpacks by itself.
#pragma once

#include <cstddef>
#include <string>

enum class Packing { plain, gzip, bzip2, xz, zip };

// The most text a table may hold, packed or unpacked: R would need many
// times as much memory to read a larger one. limit_text says it ("1 GB").
const size_t table_text_limit = size_t{1} << 30;
std::string limit_text();

// What the file's first bytes say it is. A zip archive (an .xlsx workbook
// is one) is no table R reads.
Packing packing_of(const std::string& bytes);

// The name people know the packing by: "gzip", "bzip2", "xz", "zip".
const char* packing_name(Packing p);

// Why a data file's text could not be had.
enum class ReadFault { none, unreadable, not_a_file, too_big, damaged };

// The text inside gzip, bzip2 or xz bytes, every stream of them in turn;
// when they cannot be unpacked (damaged, or more than table_text_limit),
// which, with the reason in `error`.
ReadFault unpack(const std::string& bytes, Packing p, std::string* text, std::string* error);

// The file's text, unpacked where R would unpack it, and how it was packed
// (plain when it cannot be read); false with the reason in `error`: also
// for what is not a regular file (without opening it) and for more text
// than table_text_limit; `fault` says which. A zip archive comes back as
// its bytes.
bool read_table_text(const std::string& path, std::string* text, std::string* error,
                     Packing* packing = nullptr, ReadFault* fault = nullptr);
