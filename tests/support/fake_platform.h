// An in-memory platform for tests: files as bytes, scripted keys, captured standard output, standard error and
// screen, and a switch for console or redirected output.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#ifdef _WIN32
#include "platform/win32/win32_characters.h"
#else
#include "platform/posix/posix_characters.h"
#endif

namespace vorn::testing {

#ifdef _WIN32
using SystemCharacters = Win32Characters;
#else
using SystemCharacters = PosixCharacters;
#endif

// A count that threads may add to at once, and that copies as its value (a platform is moved about).
struct SharedCount {
  std::atomic<std::size_t> value{0};
  SharedCount() = default;
  SharedCount(const SharedCount& other) : value(other.value.load()) {}
  SharedCount& operator=(const SharedCount& other) {
    value = other.value.load();
    return *this;
  }
  SharedCount& operator++() {
    ++value;
    return *this;
  }
  operator std::size_t() const { return value.load(); }
};

class FakePlatform : public FileSystem, public ReportOutput, public Screen, public Characters {
 public:
  // Set up by the test.
  bool characterDevice = false;  // true: standard output is the console
  std::map<std::string, std::vector<std::uint8_t>> files;  // by path, "/" separated, as stored
  std::set<std::string> unopenable;
  std::map<std::string, EntryKind> otherEntries;  // by path: directories, FIFOs, devices the search passes over
  int opensAllowed = -1;  // when 0 or more: opens that succeed before every further open fails
  std::deque<int> keys;  // kEndOfInput once they run out
  std::string currentDirectory = "/data";
  std::optional<std::size_t> outputRoom;  // standard output accepts this many bytes, then fails
  TerminalSize terminalSize;  // unknown unless a test sets it
  // When set: after this many reads, every file is cut to `shrinkTo` bytes, as another program might do.
  std::optional<std::size_t> shrinkAfterReads;
  std::size_t shrinkTo = 0;
  // When set: the read after this many throws std::bad_alloc, as an allocation that fails would.
  std::optional<std::size_t> failAllocationAfterReads;
  bool screenIsTerminal = true;
  std::string terminalCharset = "UTF-8";

  // Seen by the test. The screen shows clearing and the cursor as "[clear]", "[show]", "[hide]".
  // Standard output as delivered, after a flush of what is held back (as at the end of a run).
  const std::string& StandardOutput() {
    Flush();
    return delivered_;
  }
  std::string standardError;
  std::string screen;
  std::vector<std::size_t> keyWaitsAt;  // the length of the delivered standard output at each key wait
  SharedCount readCalls;  // the table check's helpers read at once
  unsigned processors = 1;
  std::size_t openCalls = 0;  // every open, the closed ones too
  int openHandles = 0;

  Platform Interfaces() { return Platform{*this, *this, *this, *this}; }
  void AddFile(const std::string& path, std::vector<std::uint8_t> bytes);

  // FileSystem
  FoundNames FindFiles(std::string_view pattern) override;
  std::string CurrentDirectory() override { return currentDirectory; }
  char DirectorySeparator() const override { return '/'; }
  EntryKind KindOfEntry(std::string_view path) override;
  FileHandle OpenFile(std::string_view path) override;
  std::uint64_t FileSize(FileHandle file) override;
  std::size_t ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination, std::size_t count) override;
  void CloseFile(FileHandle file) override;
  unsigned Processors() override { return processors; }

  // ReportOutput: held back as the real ones hold it, up to a buffer's worth, and delivered to
  // standardOutput (within outputRoom) when the buffer fills or is flushed; standard error and the screen
  // flush it first, so a failure found there is as easily lost as on a real system.
  bool IsCharacterDevice() override { return characterDevice; }
  bool Write(std::string_view bytes) override;
  bool Flush() override;
  void FlushAside() override { unanswered_ = !Flush(); }
  std::span<char> Reserve(std::size_t atLeast) override;
  bool Commit(std::size_t count) override;
  bool WriteError(std::string_view bytes) override;

  // Screen
  void ScreenWrite(std::string_view text) override { FlushAside(), screen += text; }
  void ClearScreen() override { FlushAside(), screen += "[clear]"; }
  void ShowCursor() override { FlushAside(), screen += "[show]"; }
  void HideCursor() override { FlushAside(), screen += "[hide]"; }
  void Restore() override { FlushAside(), screen += "[restore]"; }
  TerminalSize Size() override { return terminalSize; }
  bool IsTerminal() override { return screenIsTerminal; }
  int WaitKey(std::string_view prompt) override;

  // Characters: the terminal's set as the test says, conversions by the system's own.
  std::string TerminalCharset() override { return terminalCharset; }
  std::optional<std::string> Convert(std::string_view from, std::string_view to, std::string_view bytes) override {
    return converter_->Convert(from, to, bytes);
  }
  int ColumnsOf(std::uint32_t codePoint) override { return converter_->ColumnsOf(codePoint); }

 private:
  const std::string* FindPath(std::string_view path) const;
  std::map<FileHandle, std::string> open_;
  FileHandle nextHandle_ = 3;
  bool Deliver(std::string_view bytes);
  bool unanswered_ = false;  // a FlushAside failed: the next flush says so
  std::string pending_;  // written, not yet delivered
  std::string delivered_;
  std::string reserved_;
  std::shared_ptr<SystemCharacters> converter_ = std::make_shared<SystemCharacters>();
};

}  // namespace vorn::testing
