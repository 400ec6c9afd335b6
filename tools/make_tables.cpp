// Writes VORN's sample files, the large tables of the benchmark, and measures a command's time and memory:
//   make_tables examples DIR            the small tables and indexes of examples/
//   make_tables bench FILE MEGABYTES [wide]   a seeded table of about that size, written in constant memory
//   make_tables directory DIR COUNT        COUNT small tables in DIR, for the directory benchmark
//   make_tables measure OUT -- CMD ARGS     runs CMD with standard output to OUT; prints seconds and peak KiB
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/file_builders.h"

namespace {

using vorn::fixtures::Bytes;
using vorn::fixtures::DbfBuilder;

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int MakeExamples(const std::string& dir) {
  DbfBuilder people = DbfBuilder()
                          .Updated(126, 12, 22)
                          .Field("NAME", 'C', 20)
                          .Field("CITY", 'C', 15)
                          .Field("AGE", 'N', 3)
                          .Field("BALANCE", 'N', 10, 2)
                          .Field("BORN", 'D', 8)
                          .Field("ACTIVE", 'L', 1)
                          .Field("NOTES", 'M', 10)
                          .Record({"Ada Lovelace", "London", "36", "1815.12", "18151210", "T", "         1"})
                          .Record({"Charles Babbage", "London", "79", "250.00", "17911226", "F", ""})
                          .Record({"Grace Hopper", "New York", "85", "1906.09", "19061209", "T", "         2"}, true)
                          .Record({"Alan Turing", "Wilmslow", "41", "-12.50", "19120623", "T", ""})
                          .EndOfFileMarker();
  DbfBuilder orders = DbfBuilder()
                          .Updated(99, 1, 31)
                          .Field("ORDER_NO", 'N', 8)
                          .Field("CUSTOMER", 'C', 20)
                          .Field("ITEM", 'C', 30)
                          .Field("QTY", 'N', 5)
                          .Field("PRICE", 'N', 9, 2)
                          .Field("SHIPPED", 'D', 8)
                          .Record({"1001", "Ada Lovelace", "Analytical engine cards", "120", "0.35", "19990104"})
                          .Record({"1002", "Alan Turing", "Paper tape, 50 m", "3", "12.00", "19990111"})
                          .EndOfFileMarker();
  vorn::fixtures::NtxSpec ntx;
  ntx.keySize = 20;
  ntx.keyExpression = "UPPER(NAME)";
  vorn::fixtures::NdxSpec ndx;
  ndx.keySize = 8;
  ndx.keyType = 1;
  ndx.unique = 1;
  ndx.keyExpression = "ORDER_NO";
  // The memo file of people.dbf, dBASE III's.
  std::vector<std::uint8_t> memos = vorn::fixtures::BuildDbtMemos(
      {"Wrote the first program, for the Analytical Engine.",
       "Found a moth in the Mark II, \"the first actual case of bug being found\"."});
  bool ok = WriteFile(dir + "/people.dbf", people.Build()) && WriteFile(dir + "/people.dbt", memos) &&
            WriteFile(dir + "/orders.dbf", orders.Build()) &&
            WriteFile(dir + "/people.ntx", vorn::fixtures::BuildNtx(ntx)) &&
            WriteFile(dir + "/orders.ndx", vorn::fixtures::BuildNdx(ndx));
  return ok ? 0 : 1;
}

// A small, seeded generator, so the same arguments always give the same table.
struct Random {
  std::uint64_t state;
  std::uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

struct BenchField {
  const char* name;
  char type;
  unsigned width;
  std::uint8_t decimals;
};

std::vector<BenchField> BenchFields(bool wide) {
  if (!wide)
    return {{"NAME", 'C', 30, 0},  {"STREET", 'C', 35, 0}, {"CITY", 'C', 20, 0}, {"ZIP", 'C', 10, 0},
            {"AMOUNT", 'N', 12, 2}, {"QTY", 'N', 6, 0},     {"BORN", 'D', 8, 0},  {"SINCE", 'D', 8, 0},
            {"ACTIVE", 'L', 1, 0},  {"CODE", 'C', 9, 0}};
  static std::vector<std::string> names;
  std::vector<BenchField> fields;
  const BenchField cycle[] = {{"", 'C', 10, 0}, {"", 'N', 8, 2}, {"", 'D', 8, 0}, {"", 'L', 1, 0}, {"", 'C', 20, 0}};
  names.clear();
  for (int i = 0; i < 200; ++i) {
    std::string name = "F";
    name += std::to_string(i);
    names.push_back(name);
  }
  for (int i = 0; i < 200; ++i) {
    BenchField field = cycle[i % 5];
    field.name = names[static_cast<std::size_t>(i)].c_str();
    fields.push_back(field);
  }
  return fields;
}

void FillValue(std::string& out, const BenchField& field, Random& random) {
  static const char* const kWords[] = {"North", "Mill", "Church", "Station", "Park", "Oak", "High", "Green",
                                       "Bridge", "Lane", "Road", "Smith", "Jones", "Miller", "Brown", "Lee"};
  std::string value;
  switch (field.type) {
    case 'C':
      while (value.size() < field.width / 2 + random.Below(field.width / 2 + 1)) {
        if (!value.empty()) value += ' ';
        value += kWords[random.Below(16)];
      }
      if (value.size() > field.width) value.resize(field.width);
      value.resize(field.width, ' ');
      break;
    case 'N': {
      std::string digits = std::to_string(random.Below(100000));
      if (field.decimals > 0) {
        digits += '.';
        digits += std::to_string(10 + random.Below(90));
      }
      if (digits.size() > field.width) digits.resize(field.width);
      value = std::string(field.width - digits.size(), ' ') + digits;
      break;
    }
    case 'D': {
      char date[16];
      std::snprintf(date, sizeof date, "%04u%02u%02u", 1950 + random.Below(70), 1 + random.Below(12), 1 + random.Below(28));
      value.assign(date, 8);
      break;
    }
    default:
      value.assign(1, random.Below(2) ? 'T' : 'F');
      break;
  }
  out += value;
}

int MakeBench(const std::string& path, long megabytes, bool wide) {
  std::vector<BenchField> fields = BenchFields(wide);
  std::size_t recordSize = 1;
  for (const BenchField& field : fields) recordSize += field.width;
  std::uint64_t records = static_cast<std::uint64_t>(megabytes) * 1024 * 1024 / recordSize;
  DbfBuilder builder;
  for (const BenchField& field : fields) builder.Field(field.name, field.type, field.width, field.decimals);
  builder.RecordCount(static_cast<std::uint32_t>(records)).Updated(126, 12, 22);
  Bytes header = builder.Build();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 1;
  std::fwrite(header.data(), 1, header.size(), out);
  Random random{42};
  std::string chunk;
  for (std::uint64_t r = 0; r < records; ++r) {
    chunk += random.Below(100) == 0 ? '*' : ' ';
    for (const BenchField& field : fields) FillValue(chunk, field, random);
    if (chunk.size() > (1 << 20)) {
      std::fwrite(chunk.data(), 1, chunk.size(), out);
      chunk.clear();
    }
  }
  chunk += '\x1a';
  std::fwrite(chunk.data(), 1, chunk.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}

int Measure(const std::string& outputPath, char** command) {
  // Freeing the pages of the last run's output is not part of this run's work. Only a regular file is
  // removed: an output of /dev/null (run as root) must stay the device.
  struct stat info {};
  if (lstat(outputPath.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(outputPath.c_str());
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) _exit(126);
    dup2(out, 1);
    execvp(command[0], command);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f %ld\n", seconds, usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// COUNT small tables named t00000.dbf and on in DIR, for the directory benchmark.
int MakeDirectory(const std::string& dir, long count) {
  Bytes table = DbfBuilder().Field("NAME", 'C', 10).Record({"JONES"}).Build();
  for (long i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/t%05ld.dbf", i);
    if (!WriteFile(dir + name, table)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "examples" && argc == 3) return MakeExamples(argv[2]);
  if (command == "bench" && (argc == 4 || argc == 5))
    return MakeBench(argv[2], std::atol(argv[3]), argc == 5 && std::string(argv[4]) == "wide");
  if (command == "directory" && argc == 4) return MakeDirectory(argv[2], std::atol(argv[3]));
  if (command == "measure" && argc >= 5 && std::string(argv[3]) == "--") return Measure(argv[2], argv + 4);
  std::fprintf(stderr,
               "usage: make_tables examples DIR\n"
               "       make_tables bench FILE MEGABYTES [wide]\n"
               "       make_tables directory DIR COUNT\n"
               "       make_tables measure OUTPUT -- COMMAND [ARGS]\n");
  return 2;
}
