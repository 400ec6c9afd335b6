// The index reports. Only the key line can reach the 254-character limit of a joined text.
#include "reports/index_reports.h"

#include <algorithm>
#include <string>

#include "bytes/stored_number.h"
#include "text/text.h"

namespace vorn {
namespace {

constexpr std::string_view kKeyLabel = "Key      :  ";

void ReportIndexCommon(LineWriter& writer, std::string_view typeName, std::string_view foundName,
                       std::uint16_t keySize, std::string_view keyExpression, bool unique, const CodePage& codePage) {
  ReportWriter(writer, 2, std::string(typeName) + " name :  " + ShownName(writer, foundName));
  ReportWriter(writer, 1, "Key Size :  " + StoredNumberText(keySize));
  // The line is cut to a joined text's length as stored, then shown.
  std::string_view key = keyExpression.substr(0, std::min(keyExpression.size(), kJoinLimit - kKeyLabel.size()));
  ReportWriter(writer, 1, std::string(kKeyLabel) + ShownText(writer, key, codePage));
  ReportWriter(writer, 1, std::string("Unique   :  ") + (unique ? "On" : "Off"));
}

}  // namespace

void ReportNtxHeader(LineWriter& writer, const NtxHeader& header, std::string_view typeName,
                     std::string_view foundName, const CodePage& codePage) {
  ReportIndexCommon(writer, typeName, foundName, header.keySize, header.keyExpression, header.unique, codePage);
  ReportWriter(writer, 1, "Version  :  " + StoredNumberText(header.version));
  ReportWriter(writer, 1, "Decimals :  " + StoredNumberText(header.decimals));
  ReportWriter(writer, 1, "");
}

void ReportNdxHeader(LineWriter& writer, const NdxHeader& header, std::string_view typeName,
                     std::string_view foundName, const CodePage& codePage) {
  ReportIndexCommon(writer, typeName, foundName, header.keySize, header.keyExpression, header.unique, codePage);
  ReportWriter(writer, 1, std::string("Key type :  ") + (header.keyType == 0 ? "Character" : "Numeric"));
  ReportWriter(writer, 1, "");
}

void ReportIdxHeader(LineWriter& writer, const IdxHeader& header, std::string_view typeName,
                     std::string_view foundName, const CodePage& codePage) {
  ReportIndexCommon(writer, typeName, foundName, header.keyLength, header.keyExpression, header.unique, codePage);
  if (!header.forExpression.empty()) {
    std::string_view condition = header.forExpression;
    condition = condition.substr(0, std::min(condition.size(), kJoinLimit - kKeyLabel.size()));
    ReportWriter(writer, 1, "FOR      :  " + ShownText(writer, condition, codePage));
  }
  ReportWriter(writer, 1, std::string("Order    :  ") + (header.descending ? "Descending" : "Ascending"));
  ReportWriter(writer, 1, std::string("Compact  :  ") + (header.compact ? "Yes" : "No"));
  ReportWriter(writer, 1, "");
}

}  // namespace vorn
