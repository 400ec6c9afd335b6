// Turns the bytes of one keystroke into the one character a key wait gives: the key's own character, or,
// for a cursor or function key (sent by terminals as an escape sequence), the character of its PC scan code.
#pragma once

#include <string_view>

namespace vorn {

// `sequence` is a whole escape sequence, starting with ESC. Unknown sequences give 0.
int ScanCodeOfSequence(std::string_view sequence);

// True when `sequence` (starting with ESC) is complete: no more bytes belong to the same keystroke.
bool SequenceComplete(std::string_view sequence);

}  // namespace vorn
