// Escape sequences of xterm, VT220 and the Linux console, mapped to the scan codes a PC keyboard gives.
#include "platform/posix/key_sequences.h"

#include <string>

namespace vorn {
namespace {

constexpr int kEscape = 27;

struct SequenceCode {
  std::string_view sequence;  // without the leading ESC
  int scanCode;
};

constexpr SequenceCode kSequences[] = {
    {"[A", 72},  {"[B", 80},  {"[C", 77},  {"[D", 75},  {"OA", 72},  {"OB", 80},  {"OC", 77},
    {"OD", 75},  {"[H", 71},  {"[F", 79},  {"OH", 71},  {"OF", 79},  {"[1~", 71}, {"[2~", 82},
    {"[3~", 83}, {"[4~", 79}, {"[5~", 73}, {"[6~", 81}, {"[7~", 71}, {"[8~", 79}, {"OP", 59},
    {"OQ", 60},  {"OR", 61},  {"OS", 62},  {"[[A", 59}, {"[[B", 60}, {"[[C", 61}, {"[[D", 62},
    {"[[E", 63}, {"[11~", 59}, {"[12~", 60}, {"[13~", 61}, {"[14~", 62}, {"[15~", 63},
    {"[17~", 64}, {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68}, {"[23~", 133},
    {"[24~", 134}, {"[E", 76}, {"OE", 76}, {"[G", 76},
};

// Modified keys (Ctrl or Shift with an arrow: ESC [ 1 ; 5 A) answer as the plain key.
std::string WithoutModifier(std::string_view body) {
  std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos || body.empty()) return std::string(body);
  std::string plain(body.substr(0, semicolon));
  char final = body.back();
  if (plain == "[1") return std::string("[") + final;
  return plain + final;
}

}  // namespace

bool SequenceComplete(std::string_view sequence) {
  if (sequence.size() < 2) return false;
  char introducer = sequence[1];
  if (introducer == 'O') return sequence.size() >= 3;
  if (introducer != '[') return true;  // ESC and one other byte: Alt and a key
  if (sequence.size() < 3) return false;
  std::size_t start = 2;
  if (sequence[2] == '[') {  // Linux console function keys: ESC [ [ A
    return sequence.size() >= 4;
  }
  for (std::size_t i = start; i < sequence.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(sequence[i]);
    if (c >= 0x40 && c <= 0x7E) return true;
  }
  return false;
}

int ScanCodeOfSequence(std::string_view sequence) {
  if (sequence.size() == 1 && sequence[0] == kEscape) return kEscape;
  if (sequence.size() < 2 || sequence[0] != kEscape) return 0;
  std::string body = WithoutModifier(sequence.substr(1));
  for (const SequenceCode& known : kSequences)
    if (known.sequence == body) return known.scanCode;
  return 0;
}

}  // namespace vorn
