// The distinct-value sketch: the exact set, its change into registers, and the estimate.
#include "bytes/distinct_sketch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vorn {
namespace {

// The 32 bits a hash keeps in the exact set: its top bits, the register index and the start of the rank,
// so that the set turns into registers without the values.
std::uint32_t Short(std::uint64_t hash) {
  auto kept = static_cast<std::uint32_t>(hash >> 32);
  return kept == 0 ? 1 : kept;
}

}  // namespace

std::uint32_t DistinctSketch::Slot(std::size_t i) const {
  std::uint32_t key;
  std::memcpy(&key, bytes_.data() + i * 4, 4);
  return key;
}

void DistinctSketch::SetSlot(std::size_t i, std::uint32_t key) { std::memcpy(bytes_.data() + i * 4, &key, 4); }

void DistinctSketch::AddHash(std::uint64_t hash) { AddKey(Short(hash)); }

void DistinctSketch::AddKey(std::uint32_t key) {
  if (!exact_) {
    AddToRegisters(key);
    return;
  }
  std::size_t slot = key & (kSlots - 1);
  while (Slot(slot) != 0) {
    if (Slot(slot) == key) return;
    slot = (slot + 1) & (kSlots - 1);
  }
  if (count_ == kExactLimit) {
    ToRegisters();
    AddToRegisters(key);
    return;
  }
  SetSlot(slot, key);
  ++count_;
}

// A key's register and rank: its top bits name the register, the rank is where the first 1 of the bits after
// them lies (22 when none is). Only the key counts, never when it came, so a sketch is the same for the same
// values in any order, and two sketches merge into the one of both streams.
void DistinctSketch::AddToRegisters(std::uint32_t key) {
  std::size_t index = key >> (32 - kIndexBits);
  std::uint32_t rest = key << kIndexBits;
  auto rank = static_cast<std::uint8_t>(rest == 0 ? 32 - kIndexBits + 1 : std::countl_zero(rest) + 1);
  if (rank > bytes_[index]) bytes_[index] = rank;
}

void DistinctSketch::ToRegisters() {
  std::array<std::uint32_t, kSlots> keys;
  for (std::size_t i = 0; i < kSlots; ++i) keys[i] = Slot(i);
  bytes_.fill(0);
  exact_ = false;
  for (std::uint32_t key : keys)
    if (key != 0) AddToRegisters(key);
}

void DistinctSketch::Merge(const DistinctSketch& other) {
  if (other.exact_) {
    for (std::size_t i = 0; i < kSlots; ++i)
      if (std::uint32_t key = other.Slot(i); key != 0) AddKey(key);
    return;
  }
  if (exact_) ToRegisters();
  for (std::size_t i = 0; i < kRegisters; ++i) bytes_[i] = std::max(bytes_[i], other.bytes_[i]);
}

std::uint64_t DistinctSketch::Count() const {
  if (exact_) return count_;
  double sum = 0;
  std::size_t zeros = 0;
  for (std::uint8_t r : bytes_) {
    sum += std::ldexp(1.0, -r);
    zeros += r == 0 ? 1 : 0;
  }
  constexpr double m = kRegisters;
  const double alpha = 0.7213 / (1 + 1.079 / m);
  double estimate = alpha * m * m / sum;
  if (estimate <= 2.5 * m && zeros > 0) estimate = m * std::log(m / static_cast<double>(zeros));
  return static_cast<std::uint64_t>(std::llround(estimate));
}

}  // namespace vorn
