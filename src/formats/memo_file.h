// The memo file beside a table, where its memo fields keep their text: where one memo lies, and its bytes.
//
//   .dbt, dBASE III: blocks of 512 bytes; a memo runs from the start of its block to the first 0x1A.
//   .dbt, dBASE IV and 7: the block length at offset 20 of the header block (2 bytes, least significant
//         first; 512 when 0); a memo block begins with FF FF 08 00 and the memo's length (4 bytes, least
//         significant first) counting those 8 bytes.
//   .fpt, FoxPro and Visual FoxPro: the block length at offset 6 (2 bytes, most significant first); a memo
//         block begins with its type (4 bytes: 0 picture, 1 text, 2 object) and its length (4 bytes), both
//         most significant first, not counting those 8 bytes.
//
// Sources: https://www.clicketyclick.dk/databases/xbase/format/dbt.html; Microsoft, "Memo File Structure
// (.fpt)" (Visual FoxPro documentation); dbfread's memo.py, whose readings the tests compare with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes/file_reader.h"

namespace vorn {

struct MemoFile {
  FileReader reader;
  bool foxPro = false;          // an .fpt; otherwise a .dbt of either dBASE form
  std::uint32_t blockSize = 0;  // 0: the file's header is damaged
};

// Where one memo's bytes lie in the memo file.
struct MemoPlace {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Opens the memo file at `path`, of the form its extension (.fpt or .dbt) names. False when it cannot be
// opened. The memo file closes with its reader.
bool OpenMemoFile(MemoFile& memo, FileSystem& files, std::string_view path, bool foxPro);

// The memo file's extensions for a table of `version`, the likelier first: FoxPro's .fpt for FoxPro and
// Visual FoxPro tables, else dBASE's .dbt. The other is tried too, as writers do not always follow the
// version byte. In upper case; ".FPT" is of FoxPro's form.
std::array<std::string_view, 2> MemoExtensionsFor(std::uint8_t version);
constexpr std::string_view kFoxProMemoExtension = ".FPT";

// A memo reference as a table field stores it: 10 digits (blanks before them), or a block number of 4 bytes,
// least significant first. 0 (or blanks) means no memo; nothing when the field holds neither.
std::optional<std::uint64_t> MemoBlockOf(std::string_view stored);

// Where the memo of `block` lies, or the problem that keeps it from being read: a block past the end of the
// file, a length that runs past it, a damaged header.
struct MemoLookup {
  std::optional<MemoPlace> place;
  std::string problem;
};
MemoLookup FindMemo(MemoFile& memo, std::uint64_t block);

// Calls visit(bytes, last) with the memo's bytes in order, in pieces of at most `most` bytes taken from the
// reader's buffer, `last` true for its final piece; stops when visit answers false, or where the memo file
// ends early (it has shrunk since the memo was found). Memory stays one buffer for a memo of any length.
template <typename Visit>
void ForEachMemoPiece(FileReader& reader, const MemoPlace& place, std::size_t most, Visit&& visit) {
  SeekTo(reader, place.offset);
  std::uint64_t left = place.length;
  while (left > 0) {
    std::span<const std::uint8_t> piece = PeekBytes(reader, static_cast<std::size_t>(std::min<std::uint64_t>(left, most)));
    if (piece.empty()) return;
    SkipBytes(reader, piece.size());
    left -= piece.size();
    if (!visit(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()), left == 0)) return;
  }
}

}  // namespace vorn
