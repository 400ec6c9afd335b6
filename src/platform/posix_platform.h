// The real platform: POSIX files and directories, a 64 KiB standard-output buffer, the controlling terminal
// as the screen, and single keystrokes from standard input with the terminal always restored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vorn {

class PosixPlatform : public Platform {
 public:
  PosixPlatform(int argc, char** argv);
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  const std::vector<std::string>& Arguments() override;
  bool StandardOutputIsCharacterDevice() override;
  bool WriteStandardOutput(std::string_view bytes) override;
  bool FlushStandardOutput() override;
  char* ReserveStandardOutput(std::size_t count) override;
  bool CommitStandardOutput(std::size_t count) override;
  void WriteStandardError(std::string_view bytes) override;
  void ScreenWrite(std::string_view text) override;
  void ClearScreen() override;
  void ShowCursor() override;
  void HideCursor() override;
  int WaitKey() override;
  std::vector<std::string> FindFiles(std::string_view pattern) override;
  std::string CurrentDirectory() override;
  FileHandle OpenFile(std::string_view path) override;
  std::uint64_t FileSize(FileHandle file) override;
  std::size_t ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination,
                     std::size_t count) override;
  void CloseFile(FileHandle file) override;

 private:
  void WriteToScreen(std::string_view bytes, bool makeSafe);
  int ReadKeyByte(int timeoutMilliseconds);

  std::vector<std::string> arguments_;
  std::unique_ptr<char[]> outputBuffer_;
  std::size_t outputUsed_ = 0;
  bool reserveFailed_ = false;
  bool outputIsTerminal_ = false;
  int screenFd_ = 2;
  bool screenIsTerminal_ = false;
  bool ownsScreenFd_ = false;
};

// Maps each component of `path` onto the directory entry of that name, case-blind when no entry of the
// exact name exists ("/" and "\" both separate). A component that matches nothing is kept as typed.
std::string ResolvePathCaseBlind(std::string_view path);

}  // namespace vorn
