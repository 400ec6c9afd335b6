// How many distinct values a stream holds, in 2 KiB whatever its length: exact up to 500 values (a set of
// their 32-bit hashes), then a HyperLogLog estimate of 2,048 registers over the same 32 bits, whose standard
// error is 1.04 / sqrt(2048), about 2.3% (the ranks of 32-bit keys saturate past some 4 billion values). Source: Flajolet, Fusy, Gandouet, Meunier, "HyperLogLog: the analysis of a near-optimal
// cardinality estimation algorithm" (2007), with its small-range correction (linear counting); the hash
// is 64 bits wide, so no large-range correction is needed.
#pragma once

#include <array>
#include <cstring>
#include <bit>
#include <cstdint>
#include <string_view>

namespace vorn {

class DistinctSketch {
 public:
  static constexpr std::size_t kExactLimit = 500;

  void Add(std::string_view value) { AddHash(HashOf(value)); }
  void AddHash(std::uint64_t hash);
  // Counts the values of `other` too, as if they had been added here: the result is the same as one sketch
  // of both streams.
  void Merge(const DistinctSketch& other);

  // The count: exact while Exact() (two values of one 32-bit hash aside), an estimate after.
  std::uint64_t Count() const;
  bool Exact() const { return exact_; }

  // A 64-bit hash of the bytes, eight at a time, good in every bit (the registers take the top ones). Inline:
  // the table check hashes every value of every record.
  static std::uint64_t HashOf(std::string_view value);
  // The same for a value of eight bytes or fewer already in a word (a date's digits).
  static std::uint64_t HashOfWord(std::uint64_t word) { return Mix(Mix(word ^ 0x9E3779B97F4A7C15ULL)); }

  // The finalizer of MurmurHash3 (Austin Appleby, public domain): every input bit reaches every output bit.
  static std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
  }

 private:
  static constexpr int kIndexBits = 11;
  static constexpr std::size_t kRegisters = std::size_t{1} << kIndexBits;
  static constexpr std::size_t kSlots = kRegisters / 4;  // 512 hashes of 4 bytes in the same 2 KiB

  void AddKey(std::uint32_t key);
  void ToRegisters();
  void AddToRegisters(std::uint32_t key);

  bool exact_ = true;
  std::size_t count_ = 0;
  std::uint32_t Slot(std::size_t i) const;
  void SetSlot(std::size_t i, std::uint32_t key);

  // While exact: an open-addressing set of 32-bit hashes, four bytes a slot (0 an empty one); after: one
  // register a byte.
  std::array<std::uint8_t, kRegisters> bytes_{};
};

inline std::uint64_t DistinctSketch::HashOf(std::string_view value) {
  // A multiply a word, then the finalizer: the registers take the top bits, the exact set the top 32.
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ULL;
  const char* p = value.data();
  std::size_t size = value.size();
  std::uint64_t h = kOdd ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (std::rotl(h, 23) ^ word) * kOdd;
  }
  // The last 1 to 7 bytes by loads that may overlap (the length is in the hash already).
  std::size_t rest = size - i;
  std::uint64_t tail = 0;
  if (rest >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, p + i, 4);
    std::memcpy(&high, p + size - 4, 4);
    tail = (std::uint64_t{low} << 32) | high;
  } else if (rest > 0) {
    auto byte = [&](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(p[at])}; };
    tail = (byte(i) << 16) | (byte(i + rest / 2) << 8) | byte(size - 1) | 0x1000000;
  }
  return Mix((std::rotl(h, 23) ^ tail) * kOdd);
}

}  // namespace vorn
