// A Visual FoxPro database container (.dbc) and the tables that belong to it. A table of a container keeps
// in its header only its fields' names cut to 10 characters; the long names are rows of the container,
// itself a table: one row of OBJECTTYPE "Table" whose OBJECTNAME is the table's name, then, in the table's
// field order, a row of OBJECTTYPE "Field" for each field, its PARENTID the table row's OBJECTID and its
// OBJECTNAME the long name. A table names its container in its backlink: the 263 bytes after the header's
// terminator, holding the container's path relative to the table, or a NUL first for a free table.
//
// Sources: Microsoft, "Table File Structure" (the backlink) and "Database Container (DBC) File Structure"
// (Visual FoxPro documentation).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bytes/file_reader.h"
#include "formats/dbf_table.h"

namespace vorn {

constexpr std::size_t kBacklinkSize = 263;

// The backlink of a Visual FoxPro table: the container's path as stored (up to its NUL), or empty for a
// free table and for other versions.
std::string BacklinkOf(FileReader& file, const DbfTable& table);

struct ContainerNames {
  std::vector<std::string> names;  // the long names, in the table's field order
  std::string problem;             // why there are none: the container is no table of the known form,
                                   // or holds no table of the name
};

// The long names the open container `container` gives the fields of the table called `tableName` (compared
// case-blind). Reads the container's records one at a time; keeps no more names than `mostFields` + 1.
ContainerNames ReadContainerNames(FileReader& container, std::string_view tableName, std::size_t mostFields);

// Why `names` do not fit `table`: a count other than its fields' (the hidden _NullFlags aside), or a long
// name that does not begin with its stored name's characters, as Visual FoxPro cuts them. Empty when they fit.
std::string LongNamesMisfit(const DbfTable& table, const std::vector<std::string>& names);

}  // namespace vorn
