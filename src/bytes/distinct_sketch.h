// How many distinct values a stream holds, in 2 KiB whatever its length: exact up to 500 values (a set of
// their 32-bit hashes), then a HyperLogLog estimate of 2,048 registers, whose standard error is 1.04 / sqrt(2048),
// about 2.3%. Source: Flajolet, Fusy, Gandouet, Meunier, "HyperLogLog: the analysis of a near-optimal
// cardinality estimation algorithm" (2007), with its small-range correction (linear counting); the hash
// is 64 bits wide, so no large-range correction is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorn {

class DistinctSketch {
 public:
  static constexpr std::size_t kExactLimit = 500;

  void Add(std::string_view value) { AddHash(HashOf(value)); }
  void AddHash(std::uint64_t hash);

  // The count: exact while Exact() (two values of one 32-bit hash aside), an estimate after.
  std::uint64_t Count() const;
  bool Exact() const { return exact_; }

  // A 64-bit hash of the bytes, eight at a time, good in every bit (the registers take the top ones).
  static std::uint64_t HashOf(std::string_view value);

 private:
  static constexpr int kIndexBits = 11;
  static constexpr std::size_t kRegisters = std::size_t{1} << kIndexBits;
  static constexpr std::size_t kSlots = kRegisters / 4;  // 512 hashes of 4 bytes in the same 2 KiB

  void ToRegisters();
  void AddToRegisters(std::uint64_t hash);

  bool exact_ = true;
  std::size_t count_ = 0;
  std::uint32_t Slot(std::size_t i) const;
  void SetSlot(std::size_t i, std::uint32_t key);

  // While exact: an open-addressing set of 32-bit hashes, four bytes a slot (0 an empty one); after: one
  // register a byte.
  std::array<std::uint8_t, kRegisters> bytes_{};
};

}  // namespace vorn
