// Growth by doubling through realloc; a failed allocation ends the run as a failed new would.
#include "platform/found_names.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vorn {
namespace {

template <typename T>
void Grow(T*& block, std::size_t& capacity, std::size_t needed) {
  if (needed <= capacity) return;
  std::size_t wanted = std::max<std::size_t>({needed, capacity * 2, 256});
  void* grown = std::realloc(block, wanted * sizeof(T));
  if (grown == nullptr) throw std::bad_alloc();
  block = static_cast<T*>(grown);
  capacity = wanted;
}

}  // namespace

FoundNames::~FoundNames() {
  std::free(bytes_);
  std::free(starts_);
}

FoundNames::FoundNames(FoundNames&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      starts_(std::exchange(other.starts_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      startsCapacity_(std::exchange(other.startsCapacity_, 0)) {}

FoundNames& FoundNames::operator=(FoundNames&& other) noexcept {
  if (this != &other) {
    std::free(bytes_);
    std::free(starts_);
    bytes_ = std::exchange(other.bytes_, nullptr);
    used_ = std::exchange(other.used_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    starts_ = std::exchange(other.starts_, nullptr);
    count_ = std::exchange(other.count_, 0);
    startsCapacity_ = std::exchange(other.startsCapacity_, 0);
  }
  return *this;
}

void FoundNames::Add(std::string_view name) {
  Grow(bytes_, capacity_, used_ + name.size() + 1);
  Grow(starts_, startsCapacity_, count_ + 1);
  std::memcpy(bytes_ + used_, name.data(), name.size());
  bytes_[used_ + name.size()] = '\0';
  starts_[count_++] = static_cast<std::uint32_t>(used_);
  used_ += name.size() + 1;
}

void FoundNames::Sort() {
  const char* bytes = bytes_;
  std::sort(starts_, starts_ + count_,
            [bytes](std::uint32_t a, std::uint32_t b) { return std::strcmp(bytes + a, bytes + b) < 0; });
}

}  // namespace vorn
