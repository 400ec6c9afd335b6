#!/usr/bin/env bash
# Writes the tables and indexes of tests/fixtures/writers with the writers Debian packages, as they were made:
#   apt-get install python3-dbf libdbd-xbase-perl shapelib gdal-bin libxbase64-dev nodejs npm \
#                   libreoffice-calc-nogui libreoffice-base-drivers fp-compiler fp-units-db
# The files carry the date they were written on; the tests compare with dbfread's readings, not with a date.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../tests/fixtures/writers}
mkdir -p "$out"
cd "$out"
python3 "$here/make_python_dbf.py" .
perl "$here/make_perl_xbase.pl" .
dbfcreate shp_table -s NAME 12 -n QTY 5 0 -n PRICE 9 2
dbfadd shp_table.dbf "Jones" 42 1815.12
dbfadd shp_table.dbf "O'Brien, a" -7 0.5
dbfadd shp_table.dbf "Zoe" 0 -3.25
shpcreate shp_pts point && shpadd shp_pts 1 2 && dbfcreate shp_pts -n ID 5 0 && dbfadd shp_pts.dbf 1
printf 'name,qty,born,price\nJones,42,1990-03-15,1815.12\n"O\x27Brien, a",-7,,0.5\nZo\xc3\xab,0,2024-02-29,-3.25\n' > in.csv
ogr2ogr -f "ESRI Shapefile" ogr_table.dbf in.csv -oo AUTODETECT_TYPE=YES
ogr2ogr -f "ESRI Shapefile" ogr_pts.shp shp_pts.shp -a_srs EPSG:4326 -lco ENCODING=UTF-8
rm in.csv
g++ -o /tmp/make_xbase64 "$here/make_xbase64.cpp" -lxbase64 && /tmp/make_xbase64 .
npm_dir=$(mktemp -d)
(cd "$npm_dir" && npm init -y >/dev/null && npm install dbffile xlsx >/dev/null && cp "$here/make_npm.mjs" . &&
  node make_npm.mjs "$out")
rm -rf "$npm_dir"
printf 'NAME,QTY,PRICE,BORN\nJones,42,1815.12,1990-03-15\n"O\x27Brien, a",-7,0.5,\nZo\xc3\xab,0,-3.25,2024-02-29\n' > lo_table.csv
soffice --headless --convert-to dbf lo_table.csv >/dev/null
fpc -o/tmp/make_tdbf "$here/make_tdbf.pas" >/dev/null && /tmp/make_tdbf .
# Production indexes, with TDbf's own reading of them beside each (tests/fixtures/indexes).
fpc -o/tmp/make_tdbf_mdx "$here/make_tdbf_mdx.pas" >/dev/null && fpc -o/tmp/read_tdbf_mdx "$here/read_tdbf_mdx.pas" >/dev/null
for level in db4:4 db7:7 fox:25; do
  /tmp/make_tdbf_mdx "$out/../indexes/" "tdbf_${level%%:*}.dbf" "${level##*:}" 0
  /tmp/read_tdbf_mdx "$out/../indexes/tdbf_${level%%:*}.dbf" > "$out/../indexes/tdbf_${level%%:*}.tdbf.txt"
done
