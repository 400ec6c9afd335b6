// A memo is located, never held: the exports read its bytes piece by piece through the memo file's reader,
// so a memo of any length costs no more memory than a short one, and every read is bounded by the file.
#include "formats/memo_file.h"

#include "formats/dbf_versions.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "bytes/stored_number.h"

namespace vorn {
namespace {

constexpr std::uint32_t kDbase3Block = 512;
constexpr std::uint8_t kDbase4Mark[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr std::uint8_t kEndOfMemo = 0x1A;

// The distance from `offset` to the first 0x1A, or to the end of the file.
std::uint64_t LengthToEndMark(FileReader& reader, std::uint64_t offset) {
  SeekTo(reader, offset);
  std::uint64_t length = 0;
  while (true) {
    // A block at a time: asking for more than the buffer still holds would read the file again.
    std::span<const std::uint8_t> piece = PeekBytes(reader, kDbase3Block);
    if (piece.empty()) return length;
    const void* mark = std::memchr(piece.data(), kEndOfMemo, piece.size());
    if (mark != nullptr) return length + static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(mark) - piece.data());
    length += piece.size();
    SkipBytes(reader, piece.size());
  }
}

}  // namespace

bool OpenMemoFile(MemoFile& memo, FileSystem& files, std::string_view path, bool foxPro) {
  if (!OpenReader(memo.reader, files, path)) return false;
  memo.foxPro = foxPro;
  std::array<std::uint8_t, 32> header = ReadStartBlock<32>(memo.reader);
  if (foxPro) {
    memo.blockSize = BigEndianUint32At(header, 6, 2);
  } else {
    // dBASE III leaves the block length zero; its blocks are 512 bytes.
    memo.blockSize = Uint16At(header, 20);
    if (memo.blockSize == 0) memo.blockSize = kDbase3Block;
  }
  return true;
}

std::array<std::string_view, 2> MemoExtensionsFor(std::uint8_t version) {
  // 0xF5 FoxPro 2 with memo, 0xFB FoxBASE, 0xE5 HiPer-Six, and Visual FoxPro's own versions.
  bool foxFirst = IsVisualFoxProVersion(version) || version == 0xF5 || version == 0xFB || version == 0xE5;
  return foxFirst ? std::array<std::string_view, 2>{".FPT", ".DBT"} : std::array<std::string_view, 2>{".DBT", ".FPT"};
}

std::optional<std::uint64_t> MemoBlockOf(std::string_view stored) {
  if (stored.size() == 4) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stored.data()), 4);
    return Uint32At(bytes, 0);
  }
  // Blanks (or NULs) on either side, as writers align the digits either way.
  std::size_t first = 0;
  std::size_t end = stored.size();
  while (first < end && (stored[first] == ' ' || stored[first] == '\0')) ++first;
  while (end > first && (stored[end - 1] == ' ' || stored[end - 1] == '\0')) --end;
  std::uint64_t block = 0;
  for (char c : stored.substr(first, end - first)) {
    if (c < '0' || c > '9' || block > UINT32_MAX) return std::nullopt;
    block = block * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return block;
}

MemoLookup FindMemo(MemoFile& memo, std::uint64_t block) {
  MemoLookup lookup;
  if (memo.blockSize == 0) {
    lookup.problem = "its header gives a block length of 0";
    return lookup;
  }
  std::uint64_t start = block * memo.blockSize;
  if (start >= memo.reader.size) {
    lookup.problem = "block " + std::to_string(block) + " lies past its end";
    return lookup;
  }
  std::array<std::uint8_t, 8> head{};
  SeekTo(memo.reader, start);
  ReadBytes(memo.reader, head);
  MemoPlace place;
  bool headed = memo.foxPro || std::memcmp(head.data(), kDbase4Mark, sizeof kDbase4Mark) == 0;
  if (headed && start + 8 > memo.reader.size) {
    lookup.problem = "the memo of block " + std::to_string(block) + " runs past its end";
    return lookup;
  }
  if (memo.foxPro) {
    place.offset = start + 8;
    place.length = BigEndianUint32At(head, 4);
  } else if (std::memcmp(head.data(), kDbase4Mark, sizeof kDbase4Mark) == 0) {
    place.offset = start + 8;
    std::uint32_t stored = Uint32At(head, 4);
    place.length = stored >= 8 ? stored - 8 : 0;
  } else {
    place.offset = start;
    place.length = LengthToEndMark(memo.reader, start);
  }
  if (place.length > memo.reader.size - place.offset) {
    lookup.problem = "the memo of block " + std::to_string(block) + " runs past its end";
    return lookup;
  }
  lookup.place = place;
  return lookup;
}

}  // namespace vorn
