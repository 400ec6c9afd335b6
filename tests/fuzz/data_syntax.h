// Checkers of the exports' output, independent of the code that writes it: CSV by RFC 4180's grammar and
// JSON Lines by JSON's (RFC 8259), each record with the number of fields the caller expects. They answer
// what is wrong, or nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::fuzzing {

// Records ended by CR LF, fields by `separator`; a field quoted ("" for a quote inside) or free of the
// separator, quotes, CR and LF. Every record, the header too, has `fields` fields.
std::string CsvProblem(std::string_view output, char separator, std::size_t fields);

// Each line (ended by LF) one JSON object whose members are strings, numbers, true, false or null; with
// `members` other than SIZE_MAX, each object has that many; no object repeats a name.
std::string JsonLinesProblem(std::string_view output, std::size_t members);

// A script for sqlite3: BEGIN first, COMMIT last, every statement ended by ";" outside quotes (single quotes
// with '' inside, double-quoted names with ""), no control byte but tab and LF, every row of an INSERT
// with `columns` values. A table skipped (nothing written) is no problem.
std::string SqliteScriptProblem(std::string_view output, std::size_t columns);

// A script for psql: its COPY rows, up to the end mark, each of `columns` fields separated by tabs, with
// no CR, NUL or bare LF inside a field and only COPY's escapes; COMMIT last.
std::string PgScriptProblem(std::string_view output, std::size_t columns);

}  // namespace vorn::fuzzing
