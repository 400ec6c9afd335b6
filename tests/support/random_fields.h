// Pseudo-random stored fields for the tests that hold a fast reader to a plain one: the same sequence on
// every run and every machine, so that a failure names an input that fails again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn::testing {

class RandomDraws {
 public:
  explicit RandomDraws(std::uint32_t seed) : state_(seed) {}
  // A linear congruential step; the low bits, which repeat soonest, are dropped.
  std::uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }

 private:
  std::uint32_t state_;
};

// A stored number of `width` bytes: blanks (now and then NULs) before it, a minus or none, fewer than
// `wholeDigits` digits (zeros often, leading ones too), a point and fewer than `fractionDigits` digits or
// none, blanks or NULs after; half of them with one byte changed to one of `changes`, so that a reader
// meets the numbers it must take and their near misses.
std::string NumberShapedField(RandomDraws& random, std::size_t width, std::string_view changes,
                              std::size_t wholeDigits, std::size_t fractionDigits);

}  // namespace vorn::testing
