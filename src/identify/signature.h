// The three content tests that tell a table from an NTX or an NDX index; names and extensions play no part.
#pragma once

#include "platform/file_reader.h"

namespace vorn {

// Each fails on a file shorter than the last byte it decides on.
constexpr std::uint64_t kDbfSignatureSize = 64;
constexpr std::uint64_t kNtxSignatureSize = 628;
constexpr std::uint64_t kNdxSignatureSize = 25;

bool IsDbfTable(FileReader& file);
bool IsNtxIndex(FileReader& file);
bool IsNdxIndex(FileReader& file);

}  // namespace vorn
