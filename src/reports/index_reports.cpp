// The index reports. Only the key line can reach the 254-character limit of a joined text.
#include "reports/index_reports.h"

#include <algorithm>
#include <string>

#include "bytes/stored_number.h"
#include "formats/cdx_index.h"
#include "formats/mdx_index.h"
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

// One tag of a compound index as its row shows it; `keyType` is 0 for a kind whose tags name none.
struct TagRow {
  std::string name;
  char keyType = 0;
  std::uint16_t keyLength = 0;
  std::string_view uniqueness;
  bool descending = false;
  std::string keyExpression;
  std::string forExpression;
  std::string problem;
};

// The columns: name, [type,] length, unique, order, then the expressions, which run as long as they are.
constexpr std::size_t kTagNameWidth = 10;

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string TagHeading(bool withType) {
  return Padded("Tag", kTagNameWidth) + (withType ? "  Type" : "") + "  Length  Unique     Order       Key";
}

std::size_t ExpressionColumn(bool withType) { return TagHeading(withType).size() - 3; }

void ReportTagRow(LineWriter& writer, const TagRow& row, bool withType, const CodePage& codePage) {
  std::string line = Padded(ShownText(writer, row.name, codePage), kTagNameWidth);
  if (!row.problem.empty()) {
    ReportWriter(writer, 1, line + "  " + row.problem + ".");
    return;
  }
  if (withType) line += std::string("  ") + row.keyType + "   ";
  std::string length = StoredNumberText(row.keyLength);
  line += "  " + std::string(6 - std::min<std::size_t>(length.size(), 6), ' ') + length + "  ";
  line += Padded(std::string(row.uniqueness), 9) + "  " + Padded(row.descending ? "Descending" : "Ascending", 10) + "  ";
  std::string_view key = row.keyExpression;
  ReportWriter(writer, 1, line + ShownText(writer, key.substr(0, std::min(key.size(), kJoinLimit)), codePage));
  if (!row.forExpression.empty()) {
    std::string_view condition = row.forExpression;
    ReportWriter(writer, 1, std::string(ExpressionColumn(withType), ' ') + "FOR " +
                                ShownText(writer, condition.substr(0, std::min(condition.size(), kJoinLimit)), codePage));
  }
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

void ReportCdxIndex(LineWriter& writer, FileReader& file, std::string_view typeName, std::string_view foundName,
                    const CodePage& codePage) {
  // The tags are counted in a first walk, so the count heads the rows without holding them all.
  std::size_t tags = 0;
  {
    CdxDirectoryWalk walk(file);
    while (walk.Next()) ++tags;
  }
  ReportWriter(writer, 2, std::string(typeName) + " name :  " + ShownName(writer, foundName));
  ReportWriter(writer, 1, "Blocks   :  " + std::to_string(file.size / kCdxNodeSize) + " of 512 bytes");
  ReportWriter(writer, 1, "Tags     :  " + std::to_string(tags));
  CdxDirectoryWalk walk(file);
  if (tags > 0) {
    ReportWriter(writer, 2, TagHeading(false));
    while (std::optional<CdxTagEntry> entry = walk.Next()) {
      CdxTag tag = ReadCdxTag(file, entry->headerOffset);
      TagRow row;
      row.name = entry->name;
      row.problem = tag.problem;
      row.keyLength = tag.header.keyLength;
      row.uniqueness = tag.candidate ? "Candidate" : tag.header.unique ? "Unique" : "";
      row.descending = tag.header.descending;
      row.keyExpression = tag.header.keyExpression;
      row.forExpression = tag.header.forExpression;
      ReportTagRow(writer, row, false, codePage);
    }
  } else {
    while (walk.Next()) {
    }
  }
  if (!walk.problem().empty()) {
    ReportWriter(writer, 1, "");
    ReportWriter(writer, 1, "Note: " + walk.problem() + "; " + (tags > 0 ? "the tags above are the ones read." : "no tag is read."));
  }
  ReportWriter(writer, 1, "");
}

void ReportMdxIndex(LineWriter& writer, FileReader& file, std::string_view typeName, std::string_view foundName,
                    const CodePage& codePage) {
  MdxHeader header = ReadMdxHeader(file);
  ReportWriter(writer, 2, std::string(typeName) + " name :  " + ShownName(writer, foundName));
  ReportWriter(writer, 1, "Table    :  " + ShownText(writer, header.tableName, codePage));
  ReportWriter(writer, 1, "Block    :  " + std::to_string(header.blockSize) + " bytes");
  ReportWriter(writer, 1, "Tags     :  " + std::to_string(header.tagsInUse));
  if (header.tagsInUse > 0) ReportWriter(writer, 2, TagHeading(true));
  for (std::size_t number = 0; number < header.tagsInUse && number < kMdxMostTags; ++number) {
    MdxTag tag = ReadMdxTag(file, header, number);
    TagRow row;
    row.name = tag.name;
    row.problem = tag.problem;
    row.keyType = tag.keyType;
    row.keyLength = tag.keyLength;
    row.uniqueness = tag.unique ? "Unique" : "";
    row.descending = tag.descending;
    row.keyExpression = tag.keyExpression;
    row.forExpression = tag.forExpression;
    ReportTagRow(writer, row, true, codePage);
  }
  ReportWriter(writer, 1, "");
}

}  // namespace vorn
