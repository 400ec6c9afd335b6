// The records of one table as text: tabular with a heading, fixed-width SDF, or delimited.
#pragma once

#include "app/run.h"
#include "table/dbf_layout.h"

namespace vorn {

// Dumps the records of the table at run.current.currentPath; `table` gives the record count and the field
// count that the structure report found.
void DumpRecords(Run& run, const DbfHeader& table);

}  // namespace vorn
