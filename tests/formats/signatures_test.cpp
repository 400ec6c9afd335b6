// The signature tests over one table of byte variations each, and files too short for them.
#include "formats/file_kind.h"

#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "support/fake_platform.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::Bytes;
using fixtures::DbfBuilder;

struct Variation {
  const char* label;
  std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
  bool holds;
};

// The answer of one kind's test, with the size it needs, on a file holding `bytes`.
bool Judge(FileKind kind, const Bytes& bytes) {
  const FileKindRow& row = *KindRow(kind);
  return bytes.size() >= row.sizeNeeded && row.test(bytes);
}

void CheckVariations(const Bytes& base, FileKind kind, const std::vector<Variation>& variations) {
  for (const Variation& v : variations) {
    Bytes file = base;
    for (auto [offset, value] : v.bytes) {
      if (offset >= file.size()) file.resize(offset + 1);
      file[offset] = value;
    }
    EXPECT_EQ(Judge(kind, file), v.holds) << v.label;
  }
}

TEST(Signature, Table) {
  Bytes table = DbfBuilder().Field("NAME", 'C', 10).Build();
  CheckVariations(table, FileKind::Dbf,
                  {{"as built", {}, true},
                   {"version 131", {{0, 0x83}}, false},
                   {"version 100", {{0, 100}}, false},
                   {"version 99", {{0, 99}}, true},
                   {"version 1", {{0, 1}}, true},
                   {"version 9 (tab)", {{0, 9}}, false},
                   {"version 32 (blank)", {{0, 32}}, false},
                   {"version 0", {{0, 0}}, false},
                   {"width 32", {{48, 32}}, true},
                   {"width 9", {{48, 9}}, true},
                   {"width 0", {{48, 0}}, false},
                   {"record length 256", {{10, 0}, {11, 1}}, true},
                   {"record length 0", {{10, 0}, {11, 0}}, false},
                   {"reserved 12 set", {{12, 1}}, false},
                   {"reserved 31 set", {{31, 1}}, false},
                   {"data address 44 set", {{44, 1}}, false},
                   {"data address 45 set", {{45, 1}}, true},
                   {"decimals 49 set", {{49, 200}}, true},
                   {"reserved 50 set", {{50, 1}}, false},
                   {"reserved 63 set", {{63, 1}}, false},
                   {"reserved 51..62 set", {{51, 1}, {62, 1}}, true},
                   {"type blank", {{43, ' '}}, false},
                   {"type tab", {{43, '\t'}}, false},
                   {"type zero", {{43, 0}}, false},
                   {"type lower", {{43, 'x'}}, true},
                   {"name of blanks then NUL", {{32, ' '}, {33, ' '}, {34, ' '}, {35, ' '}, {36, 0}}, false},
                   {"name blank, tab, then a letter", {{32, ' '}, {33, '\t'}, {34, 'A'}, {35, 0}}, true},
                   {"name all 11 blanks", {{32, ' '}, {33, ' '}, {34, ' '}, {35, ' '}, {36, ' '}, {37, ' '}, {38, ' '}, {39, ' '}, {40, ' '}, {41, ' '}, {42, ' '}}, false},
                   {"name NUL first", {{32, 0}}, false}});
}

TEST(Signature, Ntx) {
  Bytes ntx = fixtures::BuildNtx({});
  CheckVariations(ntx, FileKind::Ntx,
                  {{"as built", {}, true},
                   {"signature 5", {{0, 5}}, false},
                   {"unique 1 at 626", {{626, 1}}, true},
                   {"unique 2 at 626", {{626, 2}}, false},
                   {"byte 627 set", {{627, 1}}, false},
                   {"bytes 628.. set", {{628, 9}, {631, 9}}, true},
                   {"item size zero", {{12, 0}, {13, 0}}, false},
                   {"item size 256", {{12, 0}, {13, 1}}, true},
                   {"key NUL first", {{22, 0}}, false},
                   {"key of blanks", {{22, ' '}, {23, ' '}, {24, '\t'}, {25, ' '}, {26, ' '}}, false},
                   {"key blank then letter", {{22, ' '}, {23, 'K'}}, true}});
}

TEST(Signature, Ndx) {
  Bytes ndx = fixtures::BuildNdx({});
  CheckVariations(ndx, FileKind::Ndx,
                  {{"as built", {}, true},
                   {"reserved 8 set", {{8, 1}}, false},
                   {"byte 22 set", {{22, 1}}, false},
                   {"key NUL first", {{24, 0}}, false},
                   {"key starts with a blank", {{24, ' '}}, true}});
}

TEST(Signature, ZerosAndShortFilesPassNothing) {
  for (std::size_t size : {0u, 24u, 63u, 627u, 628u, 2000u}) {
    EXPECT_FALSE(Judge(FileKind::Dbf, Bytes(size, 0))) << size;
    EXPECT_FALSE(Judge(FileKind::Ntx, Bytes(size, 0))) << size;
    EXPECT_FALSE(Judge(FileKind::Ndx, Bytes(size, 0))) << size;
  }
  // One byte short of what each test decides on.
  struct Case { Bytes file; std::size_t cut; FileKind kind; };
  Case cases[] = {{DbfBuilder().Field("NAME", 'C', 10).Build(), 63, FileKind::Dbf},
                  {fixtures::BuildNtx({}), 627, FileKind::Ntx},
                  {fixtures::BuildNdx({}), 24, FileKind::Ndx}};
  for (Case& c : cases) {
    for (std::size_t size : {c.cut + 1, c.cut}) {
      Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_EQ(Judge(c.kind, cut), size == c.cut + 1) << size;
    }
  }
}

// A compact IDX header can also read as a later NDX header (its root a block number, its free list a block
// count); /x takes it as the IDX it is, whatever the order of the table's rows.
TEST(Signature, AFileBothWiderIndexTestsTakeIsAnIdx) {
  Bytes file(768 * 1024, 0);
  auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put32(0, 1024);   // IDX: the root node's offset; NDX: the root block
  put32(4, 1536);   // IDX: the free list; NDX: the count of blocks
  file[8] = 1;      // NDX: reserved, so that the plain NDX test fails
  file[12] = 10;    // the key's length
  file[14] = 0x20;  // IDX: compact; NDX: keys per block
  file[24] = 'K';   // NDX: the key expression
  file[502] = 0;    // IDX: ascending
  file[510] = 1;    // IDX: the key pool's length
  file[512] = 'K';  // IDX: the key expression
  EXPECT_TRUE(IsIdxIndex(file, file.size()));
  EXPECT_TRUE(IsLaterNdxIndex(file, file.size()));
  testing::FakePlatform platform;
  platform.AddFile("BOTH.IDX", file);
  testing::FakeRunResult result = testing::RunFake(platform, {"/x", "/id", "both.idx"});
  EXPECT_NE(result.output.find("BOTH.IDX         IDX (FoxPro index)"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace vorn
