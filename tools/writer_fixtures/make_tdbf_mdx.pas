program make_tdbf_mdx;
{ Tables with production indexes written by Free Pascal's TDbf (fp-units-db): dBASE IV (level 4), dBASE 7 (7)
  and FoxPro (25), five tags each, or N tags of one key: make_tdbf_mdx DIR/ NAME.dbf LEVEL N (0 for the five). }
{$mode objfpc}{$H+}
uses SysUtils, db, dbf;
var
  t: TDbf;
  level, tags, i: Integer;
  dir, name: string;
begin
  dir := ParamStr(1); name := ParamStr(2);
  level := StrToInt(ParamStr(3)); tags := StrToInt(ParamStr(4));
  t := TDbf.Create(nil);
  t.FilePathFull := dir;
  t.TableName := name;
  t.TableLevel := level;
  t.FieldDefs.Add('NAME', ftString, 20);
  t.FieldDefs.Add('CITY', ftString, 15);
  t.FieldDefs.Add('AMOUNT', ftFloat, 0);
  t.FieldDefs.Add('BORN', ftDate, 0);
  t.CreateTable;
  t.Exclusive := True;
  t.Open;
  t.AppendRecord(['Smith', 'Berlin', 12.5, EncodeDate(1970,1,2)]);
  t.AppendRecord(['Jones', 'Paris', 3.25, EncodeDate(1980,5,6)]);
  t.AppendRecord(['Adams', 'Rome', 99, EncodeDate(1990,7,8)]);
  if tags = 0 then begin
    t.AddIndex('BYNAME', 'NAME', []);
    t.AddIndex('BYCITY', 'UPPER(CITY)+NAME', [ixExpression]);
    t.AddIndex('BYAMOUNT', 'AMOUNT', [ixDescending]);
    t.AddIndex('UNAME', 'NAME', [ixUnique]);
    t.AddIndex('BYBORN', 'DTOS(BORN)', [ixExpression]);
  end else
    for i := 1 to tags do
      t.AddIndex('TAG' + IntToStr(i), 'NAME', []);
  t.Close;
  t.Free;
end.
