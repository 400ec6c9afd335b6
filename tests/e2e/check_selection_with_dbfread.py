#!/usr/bin/env python3
"""Checks a selection against an independent reading: VORN's full CSV export of a table (with /recno /del),
cut to the chosen columns as csvkit's csvcut would, and filtered to the chosen records by the record numbers
and by the conditions judged here on the raw values of the fields dbfread's header reading gives, must equal
VORN's export with the selection.

Usage: check_selection_with_dbfread.py TABLE FULL_CSV SELECTED_CSV OPTION... where FULL_CSV is
`vorn /csv /recno /del TABLE`, SELECTED_CSV is `vorn /csv /del OPTION... TABLE` and each OPTION is one of
/fields:, /recs:, /first:, /last:, /where: as typed. Exits 0 when they agree, 1 with the difference, 77 when
dbfread is missing."""
import csv
import decimal
import io
import re
import sys

try:
    import dbfread
except ImportError:
    sys.exit(77)

from check_table_with_dbfread import BLANKS, date, encoding_of, number


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def condition_holds(kind, raw, op, value, encoding):
    """One /where: condition on a field's raw bytes, by the field's type."""
    equality = op in ("=", "<>")
    want = op == "="
    if kind in "NF":
        state, _, stored = number(raw)
        if equality and value == "":
            return (state == "blank") == want
        if state != "valid":
            return False
        order = (stored > decimal.Decimal(value)) - (stored < decimal.Decimal(value))
    elif kind == "D":
        state, _ = date(raw)
        if equality and value == "":
            return (state == "blank") == want
        if state != "valid":
            return False
        typed = value.replace("-", "")
        order = (raw.decode() > typed) - (raw.decode() < typed)
    elif kind == "L":
        c = raw[:1]
        if equality and value == "":
            return (c in (b"", b" ", b"\0")) == want
        truth = "T" if c in b"TtYy" and c else "F" if c in b"FfNn" and c else None
        if truth is None:
            return False
        order = 0 if truth == ("T" if value.upper() in "TY" else "F") else 1
    else:
        text = raw.rstrip(BLANKS).decode(encoding, errors="replace").upper()
        if equality and value == "":
            return (text == "") == want
        if text == "":
            return False  # a blank text is no value to compare
        if equality and value.endswith("*"):
            return text.startswith(value[:-1].upper()) == want
        typed = value.upper()
        order = (text > typed) - (text < typed)
    return {"=": order == 0, "<>": order != 0, "<": order < 0, "<=": order <= 0, ">": order > 0,
            ">=": order >= 0}[op]


def main():
    path, full_path, selected_path, options = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    encoding = encoding_of(path)
    table = dbfread.DBF(path, raw=True, load=False, ignore_missing_memofile=True, encoding=encoding)
    fields = {f.name.upper(): f for f in table.fields}
    offsets, at = {}, 1
    for f in table.fields:
        offsets[f.name.upper()] = at
        at += f.length
    data = open(path, "rb").read()
    start, size = table.header.headerlen, table.header.recordlen

    full = read_csv(full_path)
    header, rows = full[0], full[1:]
    columns = [name for name in header if name not in ("_recno", "_deleted")]
    chosen, first, end, conditions = columns, 1, len(rows), []
    count = len(rows)
    for option in options:
        word, _, text = option[1:].partition(":")
        word = word.upper()
        if word == "FIELDS":
            names = text.split(",")
            if names[0].startswith("-"):
                dropped = {n[1:].upper() for n in names}
                chosen = [c for c in columns if c.upper() not in dropped]
            else:
                by_upper = {c.upper(): c for c in columns}
                chosen = [by_upper[n.upper()] for n in names]
        elif word == "RECS":
            low, dash, high = text.partition("-")
            first = int(low) if low else 1
            end = int(high) if high else count
            if not dash:
                end = first
        elif word == "FIRST":
            end = min(end, first - 1 + int(text))
        elif word == "LAST":
            first = max(first, min(end, count) - int(text) + 1)
        elif word == "WHERE":
            m = re.fullmatch(r"([^=<>]+)(<>|<=|>=|=|<|>)(.*)", text)
            conditions.append((m.group(1).upper(), m.group(2), m.group(3)))
    expected = [(["_deleted"] if "_deleted" in header else []) + chosen]
    keep = [header.index("_deleted")] if "_deleted" in header else []
    keep += [header.index(c) for c in chosen]
    for row in rows:
        n = int(row[header.index("_recno")])
        if not first <= n <= min(end, count):
            continue
        record = data[start + (n - 1) * size: start + n * size]
        if all(condition_holds(fields[name].type, record[offsets[name]: offsets[name] + fields[name].length], op,
                               value, encoding) for name, op, value in conditions):
            expected.append([row[i] for i in keep])
    got = read_csv(selected_path)
    if got != expected:
        print("%s %s: expected %d rows, got %d" % (path, " ".join(options), len(expected), len(got)))
        for a, b in zip(expected, got):
            if a != b:
                print("  expected %s\n  got      %s" % (a, b))
                break
        sys.exit(1)
    sys.exit(0)


main()
