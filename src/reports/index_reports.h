// The NTX and NDX header reports: the lines both begin with (name, key size, key, unique), then the version
// and decimals of an NTX index or the key type of an NDX index.
#pragma once

#include <string_view>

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

}  // namespace vorn
