// Text rules every report follows: trimming, cutting, filling, joining and whole numbers in fixed widths. Texts are bytes of the table's code page; nothing is converted unless asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// A joined text holds at most this many characters.
constexpr std::size_t kJoinLimit = 254;

std::string TrimLeft(std::string_view text);   // leading blanks and tabs
std::string TrimRight(std::string_view text);  // trailing blanks only; tabs stay
// The last `count` characters, or the whole text when it is shorter.
std::string RightPart(std::string_view text, std::size_t count);
std::string Blanks(std::size_t count);
std::string Repeat(std::string_view text, std::size_t count);
// The one character of a key code from 1 to 255; empty for any other code.
std::string CharText(int code);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// `value` right-aligned in `width` characters, or `width` stars when it does not fit.
std::string NumberText(std::int64_t value, std::size_t width);
// The two texts one after the other, cut to kJoinLimit characters.
std::string Join(std::string_view first, std::string_view second);
// The bytes up to the first NUL, as file bytes become text.
std::string_view TextBeforeNul(std::string_view bytes);

}  // namespace vorn
