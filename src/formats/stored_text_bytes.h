// What the bytes of a table's texts say of their code page when nothing names one: GIS writers, LibreOffice
// and much published data write UTF-8 and leave the language driver byte 0. Texts whose bytes of 0x80 and
// above all form valid UTF-8 sequences are almost surely UTF-8: in a DOS or Windows code page, accented
// letters and box-drawing characters seldom fall into those patterns.
#pragma once

#include <cstdint>

#include "bytes/file_reader.h"
#include "formats/dbf_table.h"
#include "formats/memo_file.h"

namespace vorn {

enum class StoredTextBytes {
  Ascii,  // no byte of 0x80 or above: every code page reads them alike
  Utf8,   // such bytes, all in valid UTF-8 sequences
  Other,  // such bytes, not all UTF-8
};

// The character fields of the records in the first `limit` bytes of records, and the text memos they refer
// to in `memo` (when there is one), up to `limit` bytes of them. A sequence may not run from one field into
// the next. Leaves the readers' positions where they were.
StoredTextBytes ClassifyStoredTexts(FileReader& file, const DbfTable& table, MemoFile* memo,
                                    std::uint64_t limit = 1 << 20);

}  // namespace vorn
