# Tables written by python3-dbf (Debian's python3-dbf): dBASE III, Clipper, FoxPro and Visual FoxPro, with and without memo.
import datetime, sys, dbf
out = sys.argv[1]
rows = [("Jones", 42, datetime.date(1990, 3, 15), True, 1815.12, "first memo"),
        ("O'Brien, a", -7, None, False, 0.5, ""),
        ("Zoë", 0, datetime.date(2024, 2, 29), None, -3.25, "a longer memo text " * 20)]
def make(name, kind, specs, values):
    t = dbf.Table(f"{out}/{name}", specs, dbf_type=kind, codepage="cp1252")
    t.open(mode=dbf.READ_WRITE)
    for v in values: t.append(v)
    if len(t) > 1: dbf.delete(t[1])
    t.close()
make("py_db3", "db3", "name C(12); qty N(5,0); born D; ok L; price N(9,2)", [r[:4] + (r[4],) for r in rows])
make("py_db3memo", "db3", "name C(12); qty N(5,0); notes M", [(r[0], r[1], r[5]) for r in rows])
make("py_clp", "clp", "name C(12); qty N(5,0); born D", [r[:3] for r in rows])
make("py_fp", "fp", "name C(12); qty N(5,0); price F(10,3); notes M", [(r[0], r[1], r[4], r[5]) for r in rows])
make("py_vfp", "vfp", "name C(12); qty I; born D; price Y; when T; ratio B; ok L; notes M null; nick C(8) null",
     [(rows[0][0], 42, rows[0][2], 1815.12, datetime.datetime(2001, 2, 3, 4, 5, 6), 0.1, True, "memo one", "jo"),
      (rows[1][0], -7, None, -0.5, None, -1e300, False, None, None),
      (rows[2][0], 2147483646, rows[2][2], 0, datetime.datetime(1999, 12, 31, 23, 59, 59), 3.0, None, "", "zz")])
# FoxPro without a memo: dbf writes version byte 0 (and then will not open the table again, so it stays empty).
dbf.Table(f"{out}/py_fpnomemo", "name C(12); qty N(5,0); price F(10,3)", dbf_type="fp", codepage="cp1252")
