#!/usr/bin/env python3
"""Counts a table's values by the table check's rules, independently of VORN: the fields as dbfread's header
reading gives them, the records read here in file order, each value judged by the rules below, and compares
every figure with VORN's `/check /json` of the table.

Usage: check_table_with_dbfread.py TABLE CHECK_JSON [--agree JSON]. With --agree, JSON is `vorn /json TABLE`:
then a value the check calls invalid must be one the export writes as null although its bytes are not blank,
a date it writes as the stored text, or a number with an exponent, and no other.

Checked here: character, number, date, logical and memo fields (the binary types of later versions are
checked by the unit tests). Exits 0 when all agree, 1 with the differences, 77 when dbfread is missing."""
import datetime
import decimal
import json
import os
import re
import sys

try:
    import dbfread
    from dbfread.codepages import guess_encoding
except ImportError:
    sys.exit(77)

PLAIN = re.compile(rb"[+-]?(\d+\.?\d*|\.\d+)")
EXPONENT = re.compile(rb"[+-]?(\d+\.?\d*|\.\d+)[eE][+-]?\d+")
BLANKS = b" \0"


def texts_are_utf8(path):
    """Whether the character fields of the records in the table's first MiB of records (deleted or not)
    hold bytes of 0x80 and above, and every field that does decodes as UTF-8."""
    table = dbfread.DBF(path, raw=True, load=False, ignore_missing_memofile=True, encoding="latin-1")
    length = max(table.header.recordlen, 1)
    wanted = min(table.header.numrecords, max((1 << 20) // length, 1))
    texts, offset = [], 1
    for field in table.fields:
        if field.type == "C":
            texts.append((offset, field.length))
        offset += field.length
    high = False
    with open(path, "rb") as f:
        f.seek(table.header.headerlen)
        for _ in range(wanted):
            record = f.read(length)
            for start, width in texts:
                raw = record[start:start + width]
                if max(raw, default=0) < 0x80:
                    continue
                high = True
                try:
                    raw.decode("utf-8")
                except UnicodeDecodeError:
                    return False
    return high


def encoding_of(path):
    """The table's code page as VORN chooses it: a .cpg file's UTF-8, else the language driver's, else
    UTF-8 when its texts are, else the DOS code page 437."""
    cpg = os.path.splitext(path)[0] + ".cpg"
    for name in (cpg, cpg.upper()):
        if os.path.exists(name):
            with open(name, "rb") as f:
                word = f.read().strip().upper()
            if word in (b"UTF-8", b"UTF8", b"65001"):
                return "utf-8"
    with open(path, "rb") as f:
        ldid = f.read(32)[29]
    if not ldid and not any(os.path.exists(name) for name in (cpg, cpg.upper())) and texts_are_utf8(path):
        return "utf-8"
    try:
        return guess_encoding(ldid) if ldid else "cp437"
    except LookupError:
        return "cp437"


def number(raw):
    """(state, kind, plain Decimal) of a number field's bytes."""
    text = raw.strip(BLANKS)
    if not text:
        return "blank", None, None
    if PLAIN.fullmatch(text):
        return "valid", None, decimal.Decimal(text.decode())
    if set(text) == {ord("*")}:
        return "invalid", "overflow", None
    if b"\0" in text:
        return "invalid", "nul", None
    if EXPONENT.fullmatch(text):
        return "invalid", "exponent", None
    if not re.search(rb"\d", text) and set(text) <= set(b"+-."):
        return "invalid", "bare", None
    if b"." not in text and text.count(b",") == 1 and PLAIN.fullmatch(text.replace(b",", b".")):
        return "invalid", "comma", None
    return "invalid", "text", None


def date(raw):
    trimmed = raw.rstrip(BLANKS)
    if len(raw) == 8 and raw.isdigit():
        try:
            datetime.date(int(raw[:4]), int(raw[4:6]), int(raw[6:]))
            return "valid", None
        except ValueError:
            pass
    if not trimmed.strip(BLANKS) or trimmed == b"00000000":
        return "blank", None
    if len(trimmed) == 8 and trimmed.isdigit():
        return "invalid", "notADate"
    return "invalid", "notEightDigits"


def digits_of(value):
    sign, digits, exponent = value.as_tuple()
    text = format(abs(value), "f")
    whole, _, fraction = text.partition(".")
    return len(whole), len(fraction.rstrip("0"))


def count(path):
    encoding = encoding_of(path)
    table = dbfread.DBF(path, raw=True, load=False, ignore_missing_memofile=True, encoding=encoding)
    fields = [f for f in table.fields if f.type in "CNFDLM"]
    with open(path, "rb") as f:
        data = f.read()
    start, size = table.header.headerlen, table.header.recordlen
    held = max(0, len(data) - start) // size
    records = min(table.header.numrecords, held + (1 if (len(data) - start) % size > 1 else 0))
    facts = {f.name: {"filled": 0, "blank": 0, "null": 0, "invalid": 0, "kinds": {}, "first": [], "values": set(),
                      "longestChars": 0, "longestBytes": 0, "digits": 0, "decimalsUsed": 0, "min": None, "max": None,
                      "true": 0, "false": 0, "unknown": 0} for f in fields}
    summary = {"live": 0, "deleted": 0, "otherFlags": 0, "endMarks": 0}
    offsets, at = {}, 1
    for f in table.fields:
        offsets[f.name] = at
        at += f.length
    for n in range(records):
        record = data[start + n * size: start + (n + 1) * size].ljust(size, b"\0")
        flag = record[0:1]
        summary["deleted" if flag == b"*" else "live"] += 1
        summary["otherFlags"] += flag not in (b" ", b"*")
        summary["endMarks"] += flag == b"\x1a"
        for f in table.fields:
            if f.type in "CNFDL" or (f.type == "M" and f.length == 10):
                summary["endMarks"] += record[offsets[f.name]: offsets[f.name] + f.length].count(b"\x1a")
        if flag == b"*":
            continue
        for f in fields:
            raw = record[offsets[f.name]: offsets[f.name] + f.length]
            fact = facts[f.name]

            def invalid(kind):
                fact["invalid"] += 1
                fact["kinds"][kind] = fact["kinds"].get(kind, 0) + 1
                if len(fact["first"]) < 3:
                    fact["first"].append(n + 1)

            if f.type == "C":
                text = raw.rstrip(BLANKS)
                if not text:
                    fact["blank"] += 1
                    continue
                if b"\0" in text:
                    invalid("nul")
                    continue
                try:
                    characters = len(text.decode(encoding))
                except UnicodeDecodeError:
                    invalid("undefinedBytes")
                    continue
                fact["filled"] += 1
                fact["longestChars"] = max(fact["longestChars"], characters)
                fact["longestBytes"] = max(fact["longestBytes"], len(text))
                fact["values"].add(text)
            elif f.type in "NF":
                state, kind, value = number(raw)
                if state == "blank":
                    fact["blank"] += 1
                elif state == "invalid":
                    invalid(kind)
                else:
                    fact["filled"] += 1
                    whole, decimals = digits_of(value)
                    fact["digits"] = max(fact["digits"], whole)
                    fact["decimalsUsed"] = max(fact["decimalsUsed"], decimals)
                    fact["min"] = value if fact["min"] is None else min(fact["min"], value)
                    fact["max"] = value if fact["max"] is None else max(fact["max"], value)
                    fact["values"].add(value)
            elif f.type == "D":
                state, kind = date(raw)
                if state == "blank":
                    fact["blank"] += 1
                elif state == "invalid":
                    invalid(kind)
                else:
                    fact["filled"] += 1
                    iso = "%s-%s-%s" % (raw[:4].decode(), raw[4:6].decode(), raw[6:].decode())
                    fact["min"] = iso if fact["min"] is None else min(fact["min"], iso)
                    fact["max"] = iso if fact["max"] is None else max(fact["max"], iso)
                    fact["values"].add(raw)
            elif f.type == "L":
                c = raw[:1]
                if c in (b"", b" ", b"\0"):
                    fact["blank"] += 1
                elif c in b"TtYy":
                    fact["filled"] += 1
                    fact["true"] += 1
                    fact["values"].add(c)
                elif c in b"FfNn":
                    fact["filled"] += 1
                    fact["false"] += 1
                    fact["values"].add(c)
                elif c == b"?":
                    fact["filled"] += 1
                    fact["unknown"] += 1
                    fact["values"].add(c)
                else:
                    invalid("badLetter")
            elif f.type == "M":
                reference = raw.strip(BLANKS)
                if not reference or (reference.isdigit() and int(reference) == 0):
                    fact["blank"] += 1
                else:
                    fact["filled"] += 1
    return table, summary, facts


def compare(path, check_lines):
    table, summary, facts = count(path)
    problems = []
    head = check_lines[0]
    for key, value in summary.items():
        if head[key] != value:
            problems.append("table %s: %s, counted %s" % (key, head[key], value))
    for line in check_lines[1:]:
        name = line["field"]
        if name not in facts:
            continue
        fact = facts[name]
        for key in ("filled", "blank", "null", "invalid"):
            if line[key] != fact[key]:
                problems.append("%s %s: %s, counted %s" % (name, key, line[key], fact[key]))
        kinds = {k: v for k, v in line["invalidKinds"].items() if v}
        if kinds != fact["kinds"]:
            problems.append("%s kinds: %s, counted %s" % (name, kinds, fact["kinds"]))
        if line["firstInvalid"] != fact["first"]:
            problems.append("%s firstInvalid: %s, counted %s" % (name, line["firstInvalid"], fact["first"]))
        keys = {"C": ("longestChars", "longestBytes"), "N": ("digits", "decimalsUsed"), "F": ("digits", "decimalsUsed"),
                "L": ("true", "false", "unknown")}.get(line["type"], ())
        for key in keys:
            if line[key] != fact[key]:
                problems.append("%s %s: %s, counted %s" % (name, key, line[key], fact[key]))
        if line["type"] in "NFD" and fact["min"] is not None:
            low, high = line.get("minimum"), line.get("maximum")
            if line["type"] != "D":
                low, high = decimal.Decimal(str(low)), decimal.Decimal(str(high))
            if (low, high) != (fact["min"], fact["max"]):
                problems.append("%s range: %s to %s, counted %s to %s" % (name, low, high, fact["min"], fact["max"]))
        distinct = len(fact["values"])
        if line["type"] != "M" and (distinct <= 500 and line["distinct"] != distinct or
                                    distinct > 500 and abs(line["distinct"] - distinct) > distinct * 0.05):
            problems.append("%s distinct: %s, counted %s" % (name, line["distinct"], distinct))
    return table, facts, problems


def agree(path, check_lines, json_path):
    """The check's invalid values against what the JSON export wrote for them."""
    table, facts, _ = compare(path, check_lines)
    with open(json_path, encoding="utf-8") as f:
        rows = [json.loads(line) for line in f]
    data = open(path, "rb").read()
    start, size = table.header.headerlen, table.header.recordlen
    offsets, at = {}, 1
    for f in table.fields:
        offsets[f.name] = at
        at += f.length
    live = [n for n in range(min(table.header.numrecords, max(0, len(data) - start) // size))
            if data[start + n * size: start + n * size + 1] != b"*"]
    problems = []
    counted = {f.name: 0 for f in table.fields if f.type in "CNFDL"}
    for row, n in zip(rows, live):
        record = data[start + n * size: start + (n + 1) * size]
        for f in table.fields:
            if f.name not in counted:
                continue
            raw = record[offsets[f.name]: offsets[f.name] + f.length]
            value = row.get(f.name)
            # "?", a logical's unknown, is a value that JSON writes as null.
            blank = not raw.strip(BLANKS) or (f.type == "D" and raw.rstrip(BLANKS) == b"00000000") or \
                (f.type == "L" and raw[:1] == b"?")
            if (value is None and not blank) or \
                    (f.type == "D" and isinstance(value, str) and not re.fullmatch(r"\d{4}-\d\d-\d\d", value)) or \
                    (f.type in "NF" and value is not None and EXPONENT.fullmatch(raw.strip(BLANKS))):
                counted[f.name] += 1
    for line in check_lines[1:]:
        name = line["field"]
        if name in counted and line["invalid"] != counted[name] and line["null"] == 0:
            problems.append("%s: the check finds %s invalid, the export's nulls say %s" %
                            (name, line["invalid"], counted[name]))
    return problems


def main():
    path = sys.argv[1]
    with open(sys.argv[2], encoding="utf-8") as f:
        lines = [json.loads(line, parse_float=decimal.Decimal) for line in f]
    if len(sys.argv) > 4 and sys.argv[3] == "--agree":
        problems = agree(path, lines, sys.argv[4])
    else:
        problems = compare(path, lines)[2]
    for problem in problems:
        print("%s: %s" % (path, problem))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
