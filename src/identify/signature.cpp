// Signature tests: fields a writer always fills must be present, a few reserved bytes must be zero, and an
// NTX index must carry its signature byte.
#include "identify/signature.h"

#include <array>
#include <span>

#include "table/stored_number.h"

namespace vorn {
namespace {

bool IsBlankByte(std::uint8_t byte) { return byte == 0 || byte == '\t' || byte == ' '; }

// Blank text: only tabs and spaces before the first NUL (or in the whole run when it holds none).
bool HoldsBlankText(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    if (byte == 0) return true;
    if (byte != '\t' && byte != ' ') return false;
  }
  return true;
}

template <std::size_t N>
bool ReadStart(FileReader& file, std::array<std::uint8_t, N>& block) {
  if (file.size < N) return false;
  SeekTo(file, 0);
  return ReadBytes(file, block) == N;
}

}  // namespace

bool IsDbfTable(FileReader& file) {
  std::array<std::uint8_t, kDbfSignatureSize> b{};
  if (!ReadStart(file, b)) return false;
  return !IsBlankByte(b[0]) && b[0] < 100 && BytesToNumber(FieldAt(b, 10, 2)) != 0 && b[12] == 0 && b[31] == 0 &&
         !HoldsBlankText(FieldAt(b, 32, 11)) && !IsBlankByte(b[43]) && b[44] == 0 && b[48] != 0 && b[50] == 0 &&
         b[63] == 0;
}

bool IsNtxIndex(FileReader& file) {
  std::array<std::uint8_t, kNtxSignatureSize> b{};
  if (!ReadStart(file, b)) return false;
  return b[0] == 6 && BytesToNumber(FieldAt(b, 12, 2)) != 0 && !HoldsBlankText(FieldAt(b, 22, 5)) &&
         (b[626] == 0 || b[626] == 1) && b[627] == 0;
}

bool IsNdxIndex(FileReader& file) {
  std::array<std::uint8_t, kNdxSignatureSize> b{};
  if (!ReadStart(file, b)) return false;
  return b[8] == 0 && b[22] == 0 && b[24] != 0;
}

}  // namespace vorn
