{ A dBASE 7 table with a timestamp field, written by Free Pascal's TDbf (Debian's fp-units-db):
    fpc make_tdbf.pas && ./make_tdbf DIRECTORY
  The values are the ones the tests expect back; the last record leaves the timestamp empty. }
program make_tdbf;
{$mode objfpc}{$H+}
uses SysUtils, DB, dbf;

procedure Add(table: TDbf; const name: string; seen: TDateTime; empty: Boolean);
begin
  table.Append;
  table.FieldByName('NAME').AsString := name;
  if not empty then table.FieldByName('SEEN').AsDateTime := seen;
  table.Post;
end;

var
  table: TDbf;
begin
  table := TDbf.Create(nil);
  table.FilePathFull := IncludeTrailingPathDelimiter(ParamStr(1));
  table.TableName := 'tdbf_ts.dbf';
  table.TableLevel := 7;
  table.FieldDefs.Add('NAME', ftString, 8);
  table.FieldDefs.Add('SEEN', ftDateTime);
  table.CreateTable;
  table.Open;
  Add(table, 'first', EncodeDate(2000, 8, 16) + EncodeTime(17, 21, 41, 310), False);
  Add(table, 'leap', EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 0), False);
  Add(table, 'old', EncodeDate(1899, 12, 30) + EncodeTime(0, 0, 1, 0), False);
  Add(table, 'none', 0, True);
  table.Close;
  table.Free;
end.
