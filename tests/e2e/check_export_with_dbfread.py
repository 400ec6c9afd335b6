#!/usr/bin/env python3
"""Reads VORN's exports of a table back with python's csv and json modules and compares every value with
dbfread's reading of the table, memo texts included.

Usage: check_export_with_dbfread.py TABLE CSV JSON. The exports are `vorn /csv TABLE` and `vorn /json TABLE`
(deleted records left out). Or: check_export_with_dbfread.py TABLE --rows ROWS, where ROWS is a JSON array of
the rows a database holds after loading `vorn /sqlite TABLE` or `vorn /pg TABLE`, read back by its own client
(sqlite3 -json; psql with json_agg), the columns named in lower case. Exits 0 when all agree, 1 with the
differences, 77 when dbfread is missing."""
import csv
import datetime
import decimal
import json
import math
import sys

try:
    import dbfread
    from check_table_with_dbfread import texts_are_utf8
except ImportError:
    sys.exit(77)

VFP = (0x30, 0x31, 0x32)


def expected(field, value, version):
    """dbfread's value in the exports' terms: None for an empty value, else a text, number or truth."""
    kind = field.type
    if value is None:
        return None
    if kind in "MGP" or (kind == "B" and version not in VFP):
        # dBASE IV memos: dbfread keeps the NULs that a length counting the block header leaves.
        text = value.decode("latin-1") if isinstance(value, bytes) else value
        return text.rstrip("\0")
    if kind == "D":
        return value.isoformat()
    if kind in "T@":
        return value.strftime("%Y-%m-%dT%H:%M:%S")
    return value


def same(field, ours, theirs, version, from_csv, from_database=False):
    """`ours` as csv (a text), json (a value) or a database (a value of its column's type) read it."""
    kind = field.type
    if from_database and ours is not None:
        if kind == "L":
            ours = bool(ours)  # SQLite's 1 and 0, PostgreSQL's true and false
        elif kind in "T@":
            ours = ours.replace(" ", "T")  # SQLite keeps the text as written; the other exports use a T
        elif isinstance(ours, decimal.Decimal) and kind in "NFY" and theirs is not None:
            # A NUMERIC value SQLite holds as REAL (its rule: when 15 significant digits read back the same)
            # reads back as that double's digits: the same double is the same value.
            if float(ours) == float(theirs):
                return True
    if from_csv and ours == "":
        ours = None
    if theirs is None or (theirs == "" and kind in "MGPB"):
        return ours is None or ours == ""
    if ours is None:
        return theirs == "" and kind in "CV"
    if kind in "NFIY+BO" and not (kind == "B" and version not in VFP):
        if isinstance(theirs, float):  # dbfread goes through a binary float; the exports keep the digits
            return not math.isnan(theirs) and float(ours) == theirs
        return decimal.Decimal(str(ours)) == decimal.Decimal(str(theirs))
    if kind == "L":
        return ours == theirs if not from_csv else ours == ("T" if theirs else "F")
    return ours == theirs


def main():
    if sys.argv[2] == "--rows":
        return check_rows(sys.argv[1], sys.argv[3])
    table_path, csv_path, json_path = sys.argv[1:4]
    table = read_table(table_path)
    version = table.header.dbversion
    fields = [f for f in table.fields if f.type != "0"]
    problems = []
    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if rows[0] != [f.name for f in fields]:
        problems.append(f"csv header {rows[0]}")
    with open(json_path, encoding="utf-8") as f:
        objects = [json.loads(line, parse_float=decimal.Decimal) for line in f]
    for name, records, from_csv in (("csv", rows[1:], True), ("json", objects, False)):
        if len(records) != len(table.records):
            problems.append(f"{name}: {len(records)} records, dbfread reads {len(table.records)}")
        for number, (ours, record) in enumerate(zip(records, table.records), 1):
            for i, field in enumerate(fields):
                value = ours[i] if from_csv else ours[field.name]
                theirs = expected(field, record[field.name], version)
                if not same(field, value, theirs, version, from_csv):
                    problems.append(f"{name} record {number}, {field.name} ({field.type}): {value!r}, dbfread {theirs!r}")
    for problem in problems:
        print(f"{table_path}: {problem}")
    sys.exit(1 if problems else 0)


def read_table(table_path):
    with open(table_path, "rb") as f:
        driver = f.read(32)[29]
    # VORN reads a table without a language driver byte (and without a .cpg file) in UTF-8 when its texts
    # are valid UTF-8, else in code page 437.
    encoding = None if driver else ("utf-8" if texts_are_utf8(table_path) else "cp437")
    return dbfread.DBF(table_path, encoding=encoding, ignore_missing_memofile=True, load=True)


def check_rows(table_path, rows_path):
    table = read_table(table_path)
    version = table.header.dbversion
    fields = [f for f in table.fields if f.type != "0"]
    with open(rows_path, encoding="utf-8") as f:
        text = f.read().strip()
    rows = json.loads(text, parse_float=decimal.Decimal) if text else []
    problems = []
    if len(rows) != len(table.records):
        problems.append(f"{len(rows)} rows, dbfread reads {len(table.records)}")
    for number, (ours, record) in enumerate(zip(rows, table.records), 1):
        for field in fields:
            value = ours.get(field.name.lower())
            theirs = expected(field, record[field.name], version)
            if not same(field, value, theirs, version, False, True):
                problems.append(f"row {number}, {field.name} ({field.type}): {value!r}, dbfread {theirs!r}")
    for problem in problems:
        print(f"{table_path}: {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
