// The index reports. NTX, NDX and IDX: the lines they begin with (name, key size, key, unique), then the
// version and decimals of an NTX index, the key type of an NDX index, or the FOR expression and order of an
// IDX. The compound kinds (CDX, MDX): a few lines on the file, then a row for each tag.
#pragma once

#include <string_view>

#include "bytes/file_reader.h"
#include "formats/idx_header.h"
#include "formats/ndx_header.h"
#include "formats/ntx_header.h"
#include "reports/line_writer.h"
#include "text/code_pages.h"

namespace vorn {

// `typeName` heads the name line: the kind's label, or empty when the user chose the kind. A terminal shows
// the key expression in `codePage`.
void ReportNtxHeader(LineWriter& writer, const NtxHeader& header, std::string_view typeName,
                     std::string_view foundName, const CodePage& codePage);
void ReportNdxHeader(LineWriter& writer, const NdxHeader& header, std::string_view typeName,
                     std::string_view foundName, const CodePage& codePage);

// A FoxPro IDX header in the form of the NDX report: the common lines, the FOR expression when there is
// one, the order, and whether the index is compact.
void ReportIdxHeader(LineWriter& writer, const IdxHeader& header, std::string_view typeName,
                     std::string_view foundName, const CodePage& codePage);

// A FoxPro compound index: its name, size in blocks and number of tags, then a row per tag in the
// directory's order (name, key length, unique or candidate, order, key expression, FOR expression beneath).
// A damaged directory or tag header is a line of its own; the rest is still shown.
void ReportCdxIndex(LineWriter& writer, FileReader& file, std::string_view typeName, std::string_view foundName,
                    const CodePage& codePage);

// A dBASE production index: its name, the table it belongs to, block size and number of tags, then a row
// per tag of the tag table, with its key type.
void ReportMdxIndex(LineWriter& writer, FileReader& file, std::string_view typeName, std::string_view foundName,
                    const CodePage& codePage);

}  // namespace vorn
