// The fake platform matches names case-blind, exact match first, as the real one does.
#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "text/name_pattern.h"

namespace vorn::testing {
namespace {

std::string WithSlashes(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace

void FakePlatform::AddFile(const std::string& path, std::vector<std::uint8_t> bytes) { files[path] = std::move(bytes); }

bool FakePlatform::Write(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() < kMaxReserve) return !std::exchange(unanswered_, false);
  return Flush();
}

bool FakePlatform::Flush() {
  bool complete = Deliver(pending_) && !std::exchange(unanswered_, false);
  pending_.clear();
  return complete;
}

bool FakePlatform::WriteError(std::string_view bytes) {
  bool complete = Flush();
  standardError += bytes;
  return complete;
}

bool FakePlatform::Deliver(std::string_view bytes) {
  if (outputRoom) {
    std::size_t taken = std::min(*outputRoom, bytes.size());
    delivered_ += bytes.substr(0, taken);
    *outputRoom -= taken;
    return taken == bytes.size();
  }
  delivered_ += bytes;
  return true;
}

// Always the most a real buffer could give, so a test sees the writer use all of it.
std::span<char> FakePlatform::Reserve(std::size_t) {
  reserved_.assign(kMaxReserve, '\0');
  return {reserved_.data(), reserved_.size()};
}

bool FakePlatform::Commit(std::size_t count) { return Write(std::string_view(reserved_).substr(0, count)); }

int FakePlatform::WaitKey(std::string_view) {
  keyWaitsAt.push_back(delivered_.size());
  if (keys.empty()) return kEndOfInput;
  int key = keys.front();
  keys.pop_front();
  return key;
}

FoundNames FakePlatform::FindFiles(std::string_view pattern) {
  std::string wanted = WithSlashes(pattern);
  std::size_t nameStart = NamePartStart(wanted);
  std::string directory = wanted.substr(0, nameStart);
  std::string namePattern = wanted.substr(nameStart);
  FoundNames found(NameOrder::Bytes);
  for (const auto& [path, bytes] : files) {
    std::size_t start = NamePartStart(path);
    std::string name = path.substr(start);
    if (EqualsCaseBlind(path.substr(0, start), directory) && name[0] != '.' && MatchesPattern(namePattern, name))
      found.Add(name);
  }
  return found;
}

const std::string* FakePlatform::FindPath(std::string_view path) const {
  std::string wanted = WithSlashes(path);
  auto exact = files.find(wanted);
  if (exact != files.end()) return &exact->first;
  for (const auto& [stored, bytes] : files)
    if (EqualsCaseBlind(stored, wanted)) return &stored;
  return nullptr;
}

EntryKind FakePlatform::KindOfEntry(std::string_view path) {
  if (FindPath(path) != nullptr) return EntryKind::Regular;
  std::string wanted = WithSlashes(path);
  for (const auto& [stored, kind] : otherEntries)
    if (EqualsCaseBlind(stored, wanted)) return kind;
  return EntryKind::None;
}

FileHandle FakePlatform::OpenFile(std::string_view path) {
  const std::string* stored = FindPath(path);
  if (stored == nullptr || unopenable.count(*stored) != 0 || opensAllowed == 0) return kNoFile;
  if (opensAllowed > 0) --opensAllowed;
  FileHandle handle = nextHandle_++;
  open_[handle] = *stored;
  ++openHandles;
  ++openCalls;
  return handle;
}

std::uint64_t FakePlatform::FileSize(FileHandle file) { return files.at(open_.at(file)).size(); }

std::size_t FakePlatform::ReadAt(FileHandle file, std::uint64_t offset, std::uint8_t* destination, std::size_t count) {
  ++readCalls;
  if (failAllocationAfterReads && readCalls > *failAllocationAfterReads) throw std::bad_alloc();
  std::vector<std::uint8_t>& bytes = files.at(open_.at(file));
  if (shrinkAfterReads && readCalls > *shrinkAfterReads && bytes.size() > shrinkTo) bytes.resize(shrinkTo);
  if (offset >= bytes.size()) return 0;
  std::size_t delivered = std::min<std::size_t>(count, bytes.size() - offset);
  std::memcpy(destination, bytes.data() + offset, delivered);
  return delivered;
}

void FakePlatform::CloseFile(FileHandle file) {
  open_.erase(file);
  --openHandles;
}

}  // namespace vorn::testing
