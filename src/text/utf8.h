// UTF-8 sequences: where one ends and which code point it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// The length of the valid UTF-8 sequence at the start of `text` and its code point; 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, or a sequence cut short).
std::size_t DecodeUtf8(std::string_view text, std::uint32_t& codePoint);

// How many bytes at the end of `text` begin a UTF-8 sequence that bytes still to come may complete (0 to
// 3): what a writer that converts its text buffer by buffer holds back for the next one.
std::size_t IncompleteUtf8Tail(std::string_view text);

// C0, DEL and C1: the characters that move a terminal's cursor or change its state.
constexpr bool IsControlCharacter(std::uint32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

}  // namespace vorn
