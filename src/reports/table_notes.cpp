// The notes compare the header's counts with what the descriptors and the file's size give.
#include "reports/table_notes.h"

#include "formats/dbf_versions.h"
#include "text/calendar.h"

namespace vorn {
namespace {

std::string Number(std::uint64_t value) { return std::to_string(value); }

}  // namespace

bool IsUpdateDate(std::uint8_t year, std::uint8_t month, std::uint8_t day) {
  return IsCalendarDay(1900u + year, month, day);
}

std::vector<std::string> TableNotes(const DbfTable& table) {
  const DbfHeader& header = table.header;
  std::vector<std::string> notes;
  if (DbfVersionNote(header.version, table.form == DescriptorForm::Dbase7).empty()) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    notes.push_back(std::string("Note: the version byte 0x") + kHex[header.version >> 4] + kHex[header.version & 15] +
                    " is not one a known writer uses.");
  }
  if (header.headerLength > table.fileSize) {
    notes.push_back("Note: the header length is " + Number(header.headerLength) + ", the file holds " +
                    Number(table.fileSize) + " bytes.");
  } else if (header.recordLength > 0) {
    // A last record cut short is not counted; the end-of-file byte (0x1A) after the records is no record.
    std::uint64_t held = (table.fileSize - std::min(table.fileSize, table.recordsStart)) / header.recordLength;
    if (held != header.recordCount)
      notes.push_back("Note: the header counts " + Number(header.recordCount) + " records, the file holds " +
                      Number(held) + ".");
  }
  if (table.recordsStart != header.headerLength)
    notes.push_back("Note: the records begin one byte after the header length, at " + Number(table.recordsStart) +
                    ", as only that fits the file's size.");
  if (!table.terminatorOffset) {
    notes.push_back("Note: the field descriptors have no end mark.");
    if (table.descriptorsEndAtHeaderLength)
      notes.push_back("Note: the descriptors are read up to the header length, as the fields before it take the "
                      "record length.");
  } else if (!HeaderLengthFits(*table.terminatorOffset, table.form, header.headerLength)) {
    notes.push_back("Note: the header length is " + Number(header.headerLength) + ", the field descriptors end at " +
                    Number(*table.terminatorOffset + 1) + ".");
  }
  std::uint64_t recordBytes = RecordBytes(table);
  if (recordBytes != header.recordLength)
    notes.push_back("Note: the record length is " + Number(header.recordLength) + ", the fields take " +
                    Number(recordBytes) + " with the deletion flag.");
  if (!IsUpdateDate(header.updateYear, header.updateMonth, header.updateDay))
    notes.push_back("Note: the last update is no date.");
  return notes;
}

}  // namespace vorn
