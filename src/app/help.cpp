// The reference text lists every option; it fits an 80-column terminal.
#include "app/help.h"

#include <string>

#include "app/console_route.h"

#ifndef VORN_VERSION
#error "the build passes the project's version as VORN_VERSION"
#endif

namespace vorn {
namespace {

constexpr std::string_view kHelp =
    "Usage: vorn [options] [--] file...\n"
    "Reports on dBASE-family files: a DBF table's structure and records, the headers\n"
    "of NTX and NDX indexes, or only each file's type. Files are never written.\n"
    "\n"
    "Options (/p, -p and --p are the same option; case does not matter):\n"
    "  /p          pause at each screen (on a terminal)\n"
    "  /a          skip files that are neither a table nor an index, without asking\n"
    "  /id         list only each file's type\n"
    "  /d          the structure, then the records, of each table\n"
    "  /do         the records only\n"
    "  /sdf        records as fixed-width lines (with /d or /do)\n"
    "  /dlm[c]     each field followed by a blank, or by the character c\n"
    "  /cp:NAME    the code page the tables are stored in: 437, 850, 852, 857, 865,\n"
    "              866, 1250 to 1258, utf8 (65001), latin1, iso-8859-N\n"
    "  /x          every later table version (dBASE III+ to 7, FoxPro, Visual\n"
    "              FoxPro) and index kind (FoxPro IDX and CDX, dBASE MDX, their\n"
    "              tags listed); binary values shown as text, and a note on each way\n"
    "              a table's header disagrees with its file or the files beside it\n"
    "  /csv[c]     each table's records as CSV (RFC 4180), fields separated by a\n"
    "              comma or by c; UTF-8, memo texts included, nothing but data\n"
    "  /json       each table's records as JSON Lines, one object a record\n"
    "  /sqlite     each table as a script for sqlite3: CREATE TABLE with typed\n"
    "              columns, INSERTs, NULL for what has no value or is not a value\n"
    "              of its field's type (told on standard error)\n"
    "  /pg         each table as a script for psql: CREATE TABLE with PostgreSQL's\n"
    "              types, the rows by COPY; texts cut at a NUL, which it cannot hold\n"
    "  /insert     with /pg: the rows by INSERT statements rather than COPY\n"
    "  /table:NAME with /sqlite or /pg: the table's name (one table only)\n"
    "  /drop       with /sqlite or /pg: DROP TABLE IF EXISTS first\n"
    "  /append     with /sqlite or /pg: no CREATE TABLE, rows into the table there\n"
    "  /blanknull  with /sqlite or /pg: a blank character value is NULL, not ''\n"
    "  /short      a database container's tables keep their stored field names,\n"
    "              not the container's long ones\n"
    "  /fields:A,B with /d, /do, the exports, /check: only these fields, in\n"
    "              this order; /fields:-X,-Y every field but these\n"
    "  /recs:A-B   with the same: records A to B by number, from 1 (also A-, -B, A)\n"
    "  /first:N    with the same: the first N records; /last:N the last N\n"
    "  /recno      with /d, /do and the exports: each record's number first\n"
    "  /where:EXPR with the same: records whose value meets FIELD=VALUE, <>, <,\n"
    "              <=, >, >= (by the field's type; FIELD= blank, VALUE* a prefix);\n"
    "              repeatable, all must hold; quote it: '/where:qty<10'\n"
    "  /check      what is wrong in each table: invalid values by kind and their\n"
    "              first records, deletion flags, end marks, memos not read, and\n"
    "              what sizes a column (longest text, digits, ranges, distinct\n"
    "              values); with /json as JSON Lines; status 2 when anything is\n"
    "              found\n"
    "  /del        with /csv, /json, /sqlite or /pg: deleted records too, in a\n"
    "              _deleted column; with /check: in the field figures too\n"
    "  /?, /h      the classic usage screen\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "  --          end of the options: every later word is a file name\n"
    "\n"
    "Command line:\n"
    "  Options come first; the first word that is not an option starts the files.\n"
    "  A name without an extension gets .DBF; names are matched case-blind.\n"
    "  Quote a pattern to let vorn expand it: vorn /id '*.*'\n"
    "  An absolute path typed first is a file name when it names a file; after --\n"
    "  every word is one: vorn -- /srv/people.dbf\n"
    "  Quote options that hold shell characters: vorn /do '/dlm;' people\n"
    "  On a terminal, lines are cut to its width; a file or a pipe gets them whole.\n"
    "  Reports end lines with CR LF and keep the stored bytes; for text tools and\n"
    "  other programs, use /csv or /json (UTF-8, every value decoded).\n"
    "  The exit status is 0, or 1 when the output could not be written; /csv and\n"
    "  /json end with 2 when a named file was skipped or none was named, /check\n"
    "  also when it found something wrong.\n"
    "\n"
    "Examples:\n"
    "  vorn people                 the structure of PEOPLE.DBF\n"
    "  vorn /do /sdf people > out  its records as fixed-width lines, into a file\n"
    "  vorn /id '*.*'              the type of every file here\n"
    "  vorn /x /id '*.*'           the same, naming each later table version\n"
    "  vorn /csv people > p.csv    its records as CSV, for a spreadsheet\n"
    "  vorn /sqlite people | sqlite3 people.db   the table into SQLite\n"
    "  vorn /pg people | psql -v ON_ERROR_STOP=1 mydb   into PostgreSQL\n"
    "  vorn /check people          what is wrong in it, and its columns' sizes\n";

}  // namespace

void ShowHelp(Run& run) { ConsoleWrite(run, kHelp); }

void ShowVersion(Run& run) {
  ConsoleWrite(run, std::string("vorn ") + VORN_VERSION +
                        "\nCopyright (C) 2026 the VORN developers\n"
                        "MIT License: free to use, change and pass on; there is no warranty.\n");
}

}  // namespace vorn
