// The structure report. In records-only mode it still runs in full but writes into the null device, which
// neither counts nor pages.
#include "reports/structure_report.h"

#include <string>

#include "bytes/stored_number.h"
#include "formats/dbf_versions.h"
#include "reports/table_notes.h"
#include "text/text.h"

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

// The later types; every word is 9 characters, as the others. B is a double in Visual FoxPro and a memo
// reference (binary memo) in dBASE.
std::string_view WideTypeWord(char type, std::uint8_t version) {
  switch (type) {
    case 'F': return "Float    ";
    case 'I': return "Integer  ";
    case 'B': return IsVisualFoxProVersion(version) ? "Double   " : "Binary   ";
    case 'Y': return "Currency ";
    case 'T': return "DateTime ";
    case '@': return "Timestamp";
    case '+': return "Autoinc  ";
    case 'O': return "Double   ";
    case 'G': return "General  ";
    case 'P': return "Picture  ";
    case 'V': return "Varchar  ";
    case 'Q': return "Varbinary";
    case 'W': return "Blob     ";
    default: return TypeWord(type);
  }
}

// Each date part is shown with two digits: a "0" in front, then the last two characters.
std::string DatePart(std::uint8_t stored) {
  std::string text = StoredNumberText(stored);
  text.insert(text.begin(), '0');
  return RightPart(text, 2);
}

std::string FieldRow(LineWriter& writer, std::size_t number, const FieldDescriptor& field, const CodePage& codePage,
                     TableReading reading, std::uint8_t version) {
  bool wide = reading == TableReading::Wide;
  std::string row = NumberText(number, 4);
  row += Blanks(6);
  std::string name = ShownText(writer, field.name, codePage);
  row += name;
  // A name longer than 11 characters (dBASE 7 has up to 31) widens its row by as much.
  std::size_t nameLength = ShownColumns(writer, name);
  row += Blanks(nameLength < 11 ? 13 - nameLength : 2);
  row += wide ? WideTypeWord(field.type, version) : TypeWord(field.type);
  row += Blanks(2);
  row += NumberText(DataWidth(field), 5);
  row += Blanks(2);
  bool showsDecimals = field.type == 'N' || (wide && field.type == 'F');
  row += showsDecimals ? NumberText(field.decimals, 2) : Blanks(2);
  return row;
}

void WriteStructure(LineWriter& writer, const DbfTable& table, std::string_view foundName, const CodePage& codePage,
                    TableReading reading, const std::vector<std::string>& moreNotes) {
  const DbfHeader& header = table.header;
  ReportWriter(writer, 1, "DBF file name     : " + ShownName(writer, foundName));
  ReportWriter(writer, 1, "Last Update       : " + DatePart(header.updateMonth) + "/" + DatePart(header.updateDay) +
                              "/" + DatePart(header.updateYear));
  ReportWriter(writer, 1, "Number of Records : " + StoredNumberText(header.recordCount));
  ReportWriter(writer, 2, "Field #   Name         Type       Width  Dec");
  ReportWriter(writer, 1, kRule);
  for (std::size_t k = 0; k < table.fields.size(); ++k)
    ReportWriter(writer, 1, FieldRow(writer, k + 1, table.fields[k], codePage, reading, header.version));
  ReportWriter(writer, 1, kRule);
  std::int64_t total = static_cast<std::int64_t>(header.recordLength) - 1;
  ReportWriter(writer, 1, "   Total:" + Blanks(25) + NumberText(total, 5) + "\r\n");
  if (reading == TableReading::Wide) {
    for (const std::string& note : TableNotes(table)) ReportWriter(writer, 1, note);
    for (const std::string& note : moreNotes) ReportWriter(writer, 1, note);
  }
  ReportWriter(writer, 1, "");
}

}  // namespace

void ReportTableStructure(LineWriter& writer, const DbfTable& table, std::string_view foundName, bool recordsOnly,
                          const CodePage& codePage, TableReading reading, const std::vector<std::string>& moreNotes) {
  if (!recordsOnly) {
    WriteStructure(writer, table, foundName, codePage, reading, moreNotes);
    return;
  }
  OutputTarget before = SwitchTarget(writer, OutputTarget::NullDevice);
  WriteStructure(writer, table, foundName, codePage, reading, moreNotes);
  SwitchTarget(writer, before);
}

}  // namespace vorn
