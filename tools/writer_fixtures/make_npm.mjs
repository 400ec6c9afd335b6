// Tables written by npm's dbffile (dBASE III and Visual FoxPro) and SheetJS xlsx (its DBF export).
import { DBFFile } from 'dbffile';
import XLSX from 'xlsx';
import fs from 'fs';
const out = process.argv[2];
const rows = [
  { NAME: 'Jones', QTY: 42, BORN: new Date(Date.UTC(1990, 2, 15)), OK: true },
  { NAME: "O'Brien, a", QTY: -7, BORN: null, OK: false },
  { NAME: 'Zoe', QTY: 0, BORN: new Date(Date.UTC(2024, 1, 29)), OK: null },
];
const fields = [
  { name: 'NAME', type: 'C', size: 12 }, { name: 'QTY', type: 'N', size: 5, decimalPlaces: 0 },
  { name: 'BORN', type: 'D', size: 8 }, { name: 'OK', type: 'L', size: 1 },
];
let t = await DBFFile.create(`${out}/npm_db3.dbf`, fields);
await t.appendRecords(rows);
t = await DBFFile.create(`${out}/npm_vfp.dbf`, [...fields, { name: 'STAMP', type: 'T', size: 8 }, { name: 'N4', type: 'I', size: 4 }, { name: 'D8', type: 'B', size: 8 }], { fileVersion: 0x30 });
await t.appendRecords(rows.map((r, i) => ({ ...r, STAMP: new Date(Date.UTC(2001, 1, 3, 4, 5, 6 + i)), N4: 100000 * (i - 1), D8: 1.5 * i })));
const ws = XLSX.utils.aoa_to_sheet([['NAME', 'QTY', 'PRICE', 'BORN'], ['Jones', 42, 1815.12, new Date(Date.UTC(1990, 2, 15))], ["O'Brien, a", -7, 0.5, null], ['Zoë', 0, -3.25, new Date(Date.UTC(2024, 1, 29))]], { cellDates: true });
const wb = XLSX.utils.book_new(); XLSX.utils.book_append_sheet(wb, ws, 'S');
fs.writeFileSync(`${out}/xlsx_table.dbf`, XLSX.write(wb, { bookType: 'dbf', type: 'buffer' }));
