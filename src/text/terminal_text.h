// What may reach a terminal. Bytes of a table or a file name must never act as terminal commands, so the
// control codes among them are shown as "?", one for one, keeping every column in place.
#pragma once

#include <cstddef>

namespace vorn {

// Replaces, in place, the bytes 0x00-0x08, 0x0B, 0x0C, 0x0E-0x1F and 0x7F by "?". TAB, CR, LF and bytes of
// 0x80 and above stay.
void MakeSafeForTerminal(char* bytes, std::size_t count);

}  // namespace vorn
