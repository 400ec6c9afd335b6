// The NTX report. The unique flag counts as set at either of its two places: real index files hold it at
// 278, while files made for older readers of VORN may hold it at 626.
#include "index/ntx_header.h"

#include <algorithm>

#include "index/index_common.h"
#include "output/report_writer.h"
#include "table/stored_number.h"

namespace vorn {

NtxHeader ReadNtxHeader(FileReader& index) {
  std::array<std::uint8_t, kNtxHeaderSize> block{};
  SeekTo(index, 0);
  ReadBytes(index, block);
  NtxHeader header;
  std::copy_n(block.begin() + kNtxVersionOffset, 2, header.version.begin());
  std::copy_n(block.begin() + kNtxKeySizeOffset, 2, header.keySize.begin());
  std::copy_n(block.begin() + kNtxDecimalsOffset, 2, header.decimals.begin());
  header.keyExpression = std::string(KeyExpressionAt(block, kNtxKeyExpressionOffset));
  header.unique = block[kNtxUniqueOffset];
  header.legacyUnique = block[kNtxLegacyUniqueOffset];
  return header;
}

void ReportNtxHeader(Run& run) {
  NtxHeader header = ReadNtxHeader(run.current.file);
  ReportIndexCommon(run, header.keySize, header.keyExpression,
                    IsFlagSet(header.unique) || IsFlagSet(header.legacyUnique));
  ReportWriter(run, 1, "Version  :  " + BytesToText(header.version));
  ReportWriter(run, 1, "Decimals :  " + BytesToText(header.decimals));
  ReportWriter(run, 1, "");
}

}  // namespace vorn
