// Tables and NDX indexes written by xbase64 (Debian's libxbase64-dev), dBASE III and IV with memo. Its
// AppendRecord fails on 64-bit machines (it seeks to a garbage offset) and its NTX writer crashes, so the
// tables are empty and the indexes hold no keys.
#include <xbase64/xbase64.h>
#include <string>
int main(int argc, char** argv) {
  std::string out = argv[1];
  xbSchema schema[] = {{"NAME", XB_CHAR_FLD, 12, 0}, {"QTY", XB_NUMERIC_FLD, 5, 0}, {"BORN", XB_DATE_FLD, 8, 0},
                       {"OK", XB_LOGICAL_FLD, 1, 0}, {"PRICE", XB_FLOAT_FLD, 9, 2}, {"NOTES", XB_MEMO_FLD, 10, 0},
                       {"", 0, 0, 0}};
  for (int version : {3, 4}) {
    xbXBase x;
    xbDbf table(&x);
    table.SetVersion(version);
    std::string base = out + "/xb_db" + std::to_string(version);
    if (table.CreateDatabase((base + ".dbf").c_str(), schema, XB_OVERLAY) != XB_NO_ERROR) return 1;
    xbNdx name(&table), qty(&table);
    if (name.CreateIndex((base + ".ndx").c_str(), "NAME", XB_NOT_UNIQUE, XB_OVERLAY) != XB_NO_ERROR) return 2;
    if (qty.CreateIndex((base + "q.ndx").c_str(), "QTY", XB_UNIQUE, XB_OVERLAY) != XB_NO_ERROR) return 3;
    table.CloseDatabase();
  }
  // A key expression of more than 256 characters for a key of 17.
  xbSchema two[] = {{"NAME", XB_CHAR_FLD, 12, 0}, {"CITY", XB_CHAR_FLD, 20, 0}, {"", 0, 0, 0}};
  xbXBase x;
  xbDbf table(&x);
  table.SetVersion(3);
  if (table.CreateDatabase((out + "/xb_long.dbf").c_str(), two, XB_OVERLAY) != XB_NO_ERROR) return 4;
  std::string key = "SUBSTR(NAME,1,1)";
  for (int i = 2; key.size() < 280; ++i) key += "+SUBSTR(CITY," + std::to_string(i) + ",1)";
  xbNdx index(&table);
  if (index.CreateIndex((out + "/xb_long.ndx").c_str(), key.c_str(), XB_NOT_UNIQUE, XB_OVERLAY) != XB_NO_ERROR) return 5;
  table.CloseDatabase();
  return 0;
}
