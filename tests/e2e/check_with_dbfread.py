#!/usr/bin/env python3
"""Compares VORN's delimited dump of a table (vorn /x /do /dlm| TABLE) with dbfread's reading of it.

Usage: check_with_dbfread.py TABLE DUMP. Exits 0 when every record agrees (count, deletion, and every field
that is not a memo), 1 with the differences otherwise, and 77 when dbfread is not installed."""
import datetime
import decimal
import math
import sys

try:
    import dbfread
except ImportError:
    sys.exit(77)

MEMO_TYPES = "MGP0"  # memo references and Visual FoxPro's null flags: their text is not the dump's


def same(field, ours, theirs, version):
    kind = field.type
    if kind in MEMO_TYPES or (kind == "B" and version not in (0x30, 0x31, 0x32)):
        return True
    if kind in "CV":
        return ours == theirs.lstrip(" \t")
    if kind in "NF":
        text = ours.strip().strip("*")
        return theirs is None if not text else theirs is not None and float(text) == float(theirs)
    if kind == "D":
        if ours.strip(" 0") == "":
            return theirs is None
        return theirs is not None and ours == theirs.strftime("%Y%m%d")
    if kind == "L":
        return {"T": True, "t": True, "Y": True, "y": True, "F": False, "f": False, "N": False, "n": False,
                "?": None, " ": None, "": None}.get(ours, "bad") == theirs
    if kind in "I+":
        return int(ours) == theirs
    if kind == "Y":
        return decimal.Decimal(ours) == theirs
    if kind in "BO":
        return math.isnan(theirs) if ours.endswith("nan") else float(ours) == theirs
    if kind in "T@":
        return theirs is None if ours == "" else theirs is not None and ours == theirs.strftime("%Y%m%d%H%M%S")
    return True


def dump_records(path):
    """The record lines of the dump as (deleted, [field texts])."""
    with open(path, encoding="latin-1", newline="") as dump:
        lines = dump.read().split("\r\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("DBF records for: ")) + 1
    records = []
    for line in lines[start:]:
        if line == "":
            continue
        fields = line.split("|")[:-1]  # every field is followed by the delimiter
        first = fields[0]
        if first.startswith("'"):  # a character field: the flag is inside the quotes, a blank one trimmed
            inner = first[1:-1]
            deleted = inner.startswith("*")
            fields[0] = inner[1:].lstrip(" \t") if deleted else inner
        else:
            deleted = first[:1] == "*"
            fields[0] = first[1:]
        fields = [f[1:-1] if f.startswith("'") and f.endswith("'") and len(f) >= 2 else f for f in fields]
        records.append((deleted, fields))
    return records


def main():
    table_path, dump_path = sys.argv[1], sys.argv[2]
    table = dbfread.DBF(table_path, encoding="latin-1", ignore_missing_memofile=True, load=True)
    version = table.header.dbversion
    ours = dump_records(dump_path)
    problems = []
    if len(ours) != len(table.records) + len(table.deleted):
        problems.append(f"{len(ours)} records dumped, dbfread reads {len(table.records)} + {len(table.deleted)} deleted")
    live = iter(table.records)
    deleted = iter(table.deleted)
    for number, (is_deleted, texts) in enumerate(ours, 1):
        record = next(deleted if is_deleted else live, None)
        if record is None:
            problems.append(f"record {number}: dbfread has no such {'deleted' if is_deleted else 'live'} record")
            continue
        for field, text in zip(table.fields, texts):
            value = record[field.name]
            if not same(field, text, value, version):
                problems.append(f"record {number}, {field.name} ({field.type}): dump {text!r}, dbfread {value!r}")
    for problem in problems:
        print(f"{table_path}: {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
