// The listing keeps names in a column of 17; a longer name is written whole and still kept apart from its type.
#include "reports/type_listing.h"

#include <string>

#include "text/text.h"

namespace vorn {
namespace {

constexpr std::size_t kNameColumn = 17;

}  // namespace

void WriteListingHeading(LineWriter& writer, std::string_view directory) {
  ReportWriter(writer, 1, "ID of files in directory " + ShownName(writer, directory) + ":");
  ReportWriter(writer, 1, "File name        File type");
  ReportWriter(writer, 1, Repeat("-", 36));
}

void WriteListingLine(LineWriter& writer, std::string_view foundName, std::string_view typeName,
                      std::string_view typeNote) {
  std::string line = ShownName(writer, foundName);
  std::size_t length = ShownColumns(writer, line);
  line += length < kNameColumn ? Blanks(kNameColumn - length) : Blanks(1);
  line += std::string(typeName) + " " + std::string(typeNote);
  ReportWriter(writer, 1, line);
}

void WriteOpenError(LineWriter& writer, std::string_view currentPath) {
  ReportWriter(writer, 1, "Error opening file " + ShownName(writer, currentPath) + "\r\n");
}

}  // namespace vorn
