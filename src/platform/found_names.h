// The names a directory search found, packed one after another in one block that grows in place: a
// directory of 100,000 tables costs about the bytes of their names, not 100,000 strings and the copies a
// growing vector of them makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace vorn {

class FoundNames {
 public:
  FoundNames() = default;
  ~FoundNames();
  FoundNames(FoundNames&& other) noexcept;
  FoundNames& operator=(FoundNames&& other) noexcept;
  FoundNames(const FoundNames&) = delete;
  FoundNames& operator=(const FoundNames&) = delete;

  // `name` holds no NUL (no file system allows one in a name).
  void Add(std::string_view name);
  // In byte order, as std::string compares.
  void Sort();

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t index) const { return bytes_ + starts_[index]; }
  std::string_view front() const { return (*this)[0]; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const FoundNames* names, std::size_t index) : names_(names), index_(index) {}
    std::string_view operator*() const { return (*names_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const FoundNames* names_ = nullptr;
    std::size_t index_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count_}; }

 private:
  // Each name ends in a NUL; starts_ holds where each begins. Both grow with realloc, which moves a large
  // block by remapping its pages rather than copying them.
  char* bytes_ = nullptr;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
  std::uint32_t* starts_ = nullptr;
  std::size_t count_ = 0;
  std::size_t startsCapacity_ = 0;
};

}  // namespace vorn
