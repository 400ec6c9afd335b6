// The text and number functions. All take their arguments by value and never fail.
#include "text/text.h"

#include <cstring>

namespace vorn {

std::string TrimLeft(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string RightPart(std::string_view text, std::size_t count) {
  return count >= text.size() ? std::string(text) : std::string(text.substr(text.size() - count));
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

std::string Repeat(std::string_view text, std::size_t count) {
  std::string result;
  result.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) result += text;
  return result;
}

std::string CharText(int code) {
  if (code <= 0 || code > 255) return std::string();
  return std::string(1, static_cast<char>(code));
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string NumberText(std::int64_t value, std::size_t width) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits.insert(digits.begin(), '-');
  if (digits.size() > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

std::string Join(std::string_view first, std::string_view second) {
  std::string joined(first);
  joined += second;
  if (joined.size() > kJoinLimit) joined.resize(kJoinLimit);
  return joined;
}

std::string_view TextBeforeNul(std::string_view bytes) {
  if (bytes.empty()) return bytes;
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  return nul == nullptr ? bytes : bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
}

}  // namespace vorn
