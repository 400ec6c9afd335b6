// The listing names the directory where the files were found; for an argument without a directory that is
// the current directory, shown as an absolute path.
#include "identify/type_listing.h"

#include "format/text.h"
#include "output/report_writer.h"

namespace vorn {
namespace {

constexpr std::size_t kNameColumn = 17;

}  // namespace

void WriteListingHeading(Run& run) {
  std::string directory = run.current.directoryPart;
  if (directory.empty()) directory = run.platform.CurrentDirectory() + "/";
  ReportWriter(run, 1, "ID of files in directory " + directory + ":");
  ReportWriter(run, 1, "File name        File type");
  ReportWriter(run, 1, Repeat("-", 36));
}

void WriteListingLine(Run& run) {
  const CurrentFile& current = run.current;
  std::string line = current.foundName;
  // A long name is written whole, and still kept apart from the type name.
  line += current.foundName.size() < kNameColumn ? Blanks(kNameColumn - current.foundName.size()) : Blanks(1);
  line += current.typeName + " " + current.typeNote;
  ReportWriter(run, 1, line);
}

void WriteOpenError(Run& run) { ReportWriter(run, 1, "Error opening file " + run.current.currentPath + "\r\n"); }

}  // namespace vorn
