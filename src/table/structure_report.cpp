// The structure report. In records-only mode it still runs in full (the dump needs its field count) but
// writes into the null device, which neither counts nor pages.
#include "table/structure_report.h"

#include "format/text.h"
#include "output/report_writer.h"
#include "table/dbf_layout.h"
#include "table/record_dump.h"
#include "table/stored_number.h"

namespace vorn {
namespace {

constexpr std::string_view kRule = "--------------------------------------------";

std::string_view TypeWord(char type) {
  switch (type) {
    case 'C': return "Character";
    case 'N': return "Numeric  ";
    case 'D': return "Date     ";
    case 'M': return "Memo     ";
    case 'L': return "Logical  ";
    default: return "Unknown  ";
  }
}

// Each date part is shown with two digits: a "0" in front, then the last two characters.
std::string DatePart(std::uint8_t stored) {
  std::string text = StoredNumberText(stored);
  text.insert(text.begin(), '0');
  return RightPart(text, 2);
}

std::string FieldRow(std::uint16_t number, const FieldDescriptor& field) {
  std::string row = NumberText(number, 4);
  row += Blanks(6);
  row += field.name;
  row += Blanks(13 - field.name.size());
  row += TypeWord(field.type);
  row += Blanks(2);
  row += NumberText(DataWidth(field.type, field.width, field.decimals), 5);
  row += Blanks(2);
  row += field.type == 'N' ? NumberText(field.decimals, 2) : Blanks(2);
  return row;
}

}  // namespace

std::uint32_t DataWidth(char type, std::uint8_t width, std::uint8_t decimals) {
  return type == 'C' ? width + 256u * decimals : width;
}

void ReportTableStructure(Run& run) {
  OutputTarget remembered = run.writer.outputHandle;
  if (run.options.dumpOnly) run.writer.outputHandle = OutputTarget::NullDevice;

  FileReader& table = run.current.file;
  DbfHeader header = ReadDbfHeader(table);
  ReportWriter(run, 1, "DBF file name     : " + run.current.foundName);
  ReportWriter(run, 1, "Last Update       : " + DatePart(header.updateMonth) + "/" + DatePart(header.updateDay) +
                           "/" + DatePart(header.updateYear));
  ReportWriter(run, 1, "Number of Records : " + StoredNumberText(header.recordCount));
  ReportWriter(run, 2, "Field #   Name         Type       Width  Dec");
  ReportWriter(run, 1, kRule);
  header.fieldCount = WalkFieldDescriptors(table, [&run](std::uint16_t number, const FieldDescriptor& field) {
    ReportWriter(run, 1, FieldRow(number, field));
  });
  ReportWriter(run, 1, kRule);
  std::int64_t total = static_cast<std::int64_t>(header.recordLength) - 1;
  ReportWriter(run, 1, "   Total:" + Blanks(25) + NumberText(total, 5) + "\r\n");
  ReportWriter(run, 1, "");

  run.writer.outputHandle = remembered;
  if (run.options.dump) DumpRecords(run, header);
}

}  // namespace vorn
