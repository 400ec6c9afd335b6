// What outside bytes can reach, as functions a fuzzer drives and the test suite replays: each answers an
// empty text when every property held, or what went wrong.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn::fuzzing {

// A file's content through identification and every report. The first byte chooses the command, the answers
// to the questions, and whether output is the console; the rest is the file.
std::string FuzzFileReports(std::span<const std::uint8_t> data);
// The same under /x: the wider recognition, the layouts later headers show, their notes and binary values.
std::string FuzzWideFileReports(std::span<const std::uint8_t> data);
// A file through /csv and /json, with the same bytes as its memo file.
std::string FuzzExports(std::span<const std::uint8_t> data);

// Command-line words (separated by NUL bytes) through the option reader and the expansion.
std::string FuzzCommandWords(std::span<const std::uint8_t> data);

// Key sequences through the key reader's decoding, and stored bytes and names through the terminal's
// character conversion.
std::string FuzzKeysAndCharacters(std::span<const std::uint8_t> data);

}  // namespace vorn::fuzzing
