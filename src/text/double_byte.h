// The East Asian code pages of one or two bytes a character (932, 936, 949, 950): where a character ends,
// and conversion to UTF-8 that replaces only the bytes the system's converter cannot take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/characters.h"
#include "text/code_pages.h"

namespace vorn {

// True when `byte` begins a character of two bytes in `codePage` (one of the double-byte code pages).
bool IsLeadByte(const CodePage& codePage, std::uint8_t byte);

// How many bytes at the start of `stored` make whole characters: the rest is a lead byte whose trail byte
// is still to come, which a converter that works piece by piece holds back for the next piece. Characters
// are told apart from the start of the text, since a trail byte may look like a lead byte.
std::size_t WholeCharacterPrefix(const CodePage& codePage, std::string_view stored);

// `stored` as UTF-8: the whole text in one conversion, or where that fails character by character, each
// byte that does not convert (an undefined character, a lead byte without its trail) as `replacement`.
std::string DoubleByteToUtf8(Characters& characters, const CodePage& codePage, std::string_view stored,
                             std::string_view replacement);

}  // namespace vorn
