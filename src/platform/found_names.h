// The names a directory search found. A pattern's matches are kept in byte order and packed: blocks of
// names are sorted as they fill and stored as each name's difference from the one before it, so a
// directory of 100,000 tables costs a few bytes a name, and reading them merges the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

enum class NameOrder {
  AsAdded,  // a plain name's few case variants, in the order the system gave them
  Bytes,    // as std::string compares
};

class FoundNames {
 public:
  explicit FoundNames(NameOrder order = NameOrder::AsAdded) : order_(order) {}
  // A moved-from list is empty.
  FoundNames(FoundNames&& other) noexcept { *this = std::move(other); }
  FoundNames& operator=(FoundNames&& other) noexcept;
  FoundNames(const FoundNames&) = delete;
  FoundNames& operator=(const FoundNames&) = delete;

  // `name` holds no NUL (no file system allows one in a name).
  void Add(std::string_view name);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string front() const { return std::string(*begin()); }
  // The bytes the names take, with where each unpacked one begins (not counting what reading them takes).
  std::size_t HeldBytes() const { return bytes_.size() + starts_.size() * sizeof(std::uint32_t) + packed_.size(); }

  // Reads the names once, in their order; each iterator merges the packed blocks on its own, so a name it
  // gives lasts only until it moves on.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;
    Iterator() = default;
    Iterator(const FoundNames* names, bool atEnd);
    std::string_view operator*() const;
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    // A packed block, or (at == end == kUnpacked) the names not yet packed, read through unpackedOrder_.
    struct Cursor {
      std::size_t at = 0;   // the next encoded name in the packed bytes
      std::size_t end = 0;  // where this block's names end
      std::string name;     // the name last read
    };
    static constexpr std::size_t kUnpacked = SIZE_MAX;
    bool Next(Cursor& cursor);
    bool Before(std::uint32_t a, std::uint32_t b) const { return cursors_[a].name < cursors_[b].name; }

    const FoundNames* names_ = nullptr;
    std::size_t index_ = 0;
    std::vector<Cursor> cursors_;
    std::vector<std::uint32_t> heap_;  // the cursors not yet done, smallest name on top
    std::vector<std::uint32_t> unpackedOrder_;
    std::size_t unpackedNext_ = 0;
  };
  Iterator begin() const;
  Iterator end() const { return Iterator(this, true); }

 private:
  // Sorts the names not yet packed and packs them as one more block.
  void PackBlock();
  // Where each name not yet packed begins, in the order they are read.
  std::vector<std::uint32_t> UnpackedOrder() const;

  NameOrder order_ = NameOrder::AsAdded;
  std::size_t count_ = 0;
  // Names not yet packed, each ending in a NUL; starts_ holds where each begins. Under NameOrder::Bytes
  // at most one block's worth, and the room stays for the next block.
  std::vector<char> bytes_;
  std::vector<std::uint32_t> starts_;
  // The packed blocks, one after another, and where each ends.
  std::vector<std::uint8_t> packed_;
  std::vector<std::size_t> blockEnds_;
};

}  // namespace vorn
