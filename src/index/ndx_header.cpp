// The NDX report: the common index lines and the key type.
#include "index/ndx_header.h"

#include <algorithm>

#include "index/index_common.h"
#include "output/report_writer.h"
#include "table/stored_number.h"

namespace vorn {

NdxHeader ReadNdxHeader(FileReader& index) {
  std::array<std::uint8_t, kNdxHeaderSize> block{};
  SeekTo(index, 0);
  ReadBytes(index, block);
  NdxHeader header;
  std::copy_n(block.begin() + kNdxKeySizeOffset, 2, header.keySize.begin());
  std::copy_n(block.begin() + kNdxKeyTypeOffset, 2, header.keyType.begin());
  header.unique = block[kNdxUniqueOffset];
  header.keyExpression = std::string(KeyExpressionAt(block, kNdxKeyExpressionOffset));
  return header;
}

void ReportNdxHeader(Run& run) {
  NdxHeader header = ReadNdxHeader(run.current.file);
  ReportIndexCommon(run, header.keySize, header.keyExpression, IsFlagSet(header.unique));
  ReportWriter(run, 1, std::string("Key type :  ") + (BytesToText(header.keyType) == "0" ? "Character" : "Numeric"));
  ReportWriter(run, 1, "");
}

}  // namespace vorn
