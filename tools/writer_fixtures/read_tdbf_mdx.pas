program read_tdbf_mdx;
{ Prints the tags TDbf reads from a table's production index: name, expression, order and uniqueness. }
{$mode objfpc}{$H+}
uses SysUtils, Classes, db, dbf, dbf_idxfile;
var
  t: TDbf;
  i: Integer;
  d: TDbfIndexDef;
  s: string;
begin
  t := TDbf.Create(nil);
  t.FilePathFull := ExtractFilePath(ParamStr(1));
  t.TableName := ExtractFileName(ParamStr(1));
  t.ReadOnly := True;
  t.Open;
  t.IndexDefs.Update;
  for i := 0 to t.IndexDefs.Count - 1 do begin
    d := t.IndexDefs.Items[i];
    s := d.IndexFile + '|' + d.Expression + '|';
    if ixDescending in d.Options then s := s + 'descending' else s := s + 'ascending';
    if ixUnique in d.Options then s := s + '|unique' else if ixPrimary in d.Options then s := s + '|distinct' else s := s + '|';
    WriteLn(s);
  end;
  t.Close;
end.
