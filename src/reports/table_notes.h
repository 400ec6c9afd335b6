// What the wider structure report says after its total: one line for each way the header disagrees with
// itself or with the file, so a damaged or hand-edited table shows where it went wrong.
#pragma once

#include <string>
#include <vector>

#include "formats/dbf_table.h"

namespace vorn {

// Nothing when the header, its descriptors and the file agree.
std::vector<std::string> TableNotes(const DbfTable& table);

// Whether month and day of a last-update date name a day (the year counts from 1900, as stored).
bool IsUpdateDate(std::uint8_t year, std::uint8_t month, std::uint8_t day);

}  // namespace vorn
