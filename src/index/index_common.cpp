// The common index lines. Only the key line can reach the 254-character limit of a joined text.
#include "index/index_common.h"

#include "format/text.h"
#include "output/report_writer.h"
#include "table/stored_number.h"

namespace vorn {

bool IsFlagSet(std::uint8_t flag) { return flag != 0 && flag != ' ' && flag != '\t'; }

std::string_view KeyExpressionAt(std::span<const std::uint8_t> block, std::size_t offset) {
  std::span<const std::uint8_t> field = FieldAt(block, offset, kKeyExpressionWidth);
  return TextBeforeNul(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

void ReportIndexCommon(Run& run, std::span<const std::uint8_t> keySize, std::string_view keyExpression,
                       bool unique) {
  ReportWriter(run, 2, run.current.typeName + " name :  " + run.current.foundName);
  ReportWriter(run, 1, "Key Size :  " + BytesToText(keySize));
  ReportWriter(run, 1, Join("Key      :  ", keyExpression));
  ReportWriter(run, 1, std::string("Unique   :  ") + (unique ? "On" : "Off"));
}

}  // namespace vorn
