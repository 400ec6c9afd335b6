// A packed name is stored against the name before it in its block: a byte with the lengths of the prefix
// and of the suffix the two share (15 and more continue in a varint), the length of the bytes between
// them, and those bytes. "t00117.dbf" after "t00104.dbf" takes 4 bytes.
#include "platform/found_names.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

// Names gathered before a block is sorted and packed: small enough to stay cheap beside the packed ones,
// large enough that sorted neighbours share most of their bytes.
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kShortLength = 15;
constexpr std::size_t kLongestCode = 1 + 3 * 10;  // the lengths' byte and three varints of 64 bits

std::uint8_t* PutVarint(std::uint8_t* out, std::size_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
  return out;
}

std::size_t GetVarint(const std::uint8_t*& in) {
  std::size_t value = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t byte = *in++;
    value |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
}

}  // namespace

FoundNames& FoundNames::operator=(FoundNames&& other) noexcept {
  order_ = other.order_;
  count_ = std::exchange(other.count_, 0);
  bytes_ = std::exchange(other.bytes_, {});
  starts_ = std::exchange(other.starts_, {});
  packed_ = std::exchange(other.packed_, {});
  blockEnds_ = std::exchange(other.blockEnds_, {});
  return *this;
}

void FoundNames::Add(std::string_view name) {
  if (order_ == NameOrder::Bytes && !starts_.empty() && bytes_.size() + name.size() + 1 > kBlockBytes) PackBlock();
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  bytes_.push_back('\0');
  ++count_;
}

std::vector<std::uint32_t> FoundNames::UnpackedOrder() const {
  std::vector<std::uint32_t> order = starts_;
  if (order_ == NameOrder::Bytes) {
    const char* bytes = bytes_.data();
    std::sort(order.begin(), order.end(),
              [bytes](std::uint32_t a, std::uint32_t b) { return std::strcmp(bytes + a, bytes + b) < 0; });
  }
  return order;
}

void FoundNames::PackBlock() {
  std::string_view before;
  for (std::uint32_t start : UnpackedOrder()) {
    std::string_view name = bytes_.data() + start;
    std::size_t shared = std::min(before.size(), name.size());
    std::size_t prefix = 0;
    while (prefix < shared && before[prefix] == name[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < shared && before[before.size() - 1 - suffix] == name[name.size() - 1 - suffix]) ++suffix;
    std::size_t middle = name.size() - prefix - suffix;

    std::size_t used = packed_.size();
    packed_.resize(used + kLongestCode + middle);
    std::uint8_t* out = packed_.data() + used;
    *out++ = static_cast<std::uint8_t>(std::min(prefix, kShortLength) << 4 | std::min(suffix, kShortLength));
    if (prefix >= kShortLength) out = PutVarint(out, prefix - kShortLength);
    if (suffix >= kShortLength) out = PutVarint(out, suffix - kShortLength);
    out = PutVarint(out, middle);
    std::memcpy(out, name.data() + prefix, middle);
    packed_.resize(static_cast<std::size_t>(out + middle - packed_.data()));
    before = name;
  }
  blockEnds_.push_back(packed_.size());
  bytes_.clear();
  starts_.clear();
}

FoundNames::Iterator FoundNames::begin() const { return Iterator(this, false); }

FoundNames::Iterator::Iterator(const FoundNames* names, bool atEnd) : names_(names) {
  if (atEnd) {
    index_ = names->count_;
    return;
  }
  std::size_t start = 0;
  for (std::size_t end : names->blockEnds_) {
    cursors_.push_back(Cursor{start, end, {}});
    start = end;
  }
  if (!names->starts_.empty()) {
    unpackedOrder_ = names->UnpackedOrder();
    cursors_.push_back(Cursor{kUnpacked, kUnpacked, {}});
  }
  for (std::uint32_t cursor = 0; cursor < cursors_.size(); ++cursor)
    if (Next(cursors_[cursor])) heap_.push_back(cursor);
  std::make_heap(heap_.begin(), heap_.end(), [this](std::uint32_t a, std::uint32_t b) { return Before(b, a); });
}

std::string_view FoundNames::Iterator::operator*() const { return cursors_[heap_.front()].name; }

FoundNames::Iterator& FoundNames::Iterator::operator++() {
  auto later = [this](std::uint32_t a, std::uint32_t b) { return Before(b, a); };
  std::pop_heap(heap_.begin(), heap_.end(), later);
  if (Next(cursors_[heap_.back()])) {
    std::push_heap(heap_.begin(), heap_.end(), later);
  } else {
    heap_.pop_back();
  }
  ++index_;
  return *this;
}

bool FoundNames::Iterator::Next(Cursor& cursor) {
  std::string& name = cursor.name;
  if (cursor.at == kUnpacked) {
    if (unpackedNext_ == unpackedOrder_.size()) return false;
    name.assign(names_->bytes_.data() + unpackedOrder_[unpackedNext_++]);
    return true;
  }
  if (cursor.at == cursor.end) return false;
  const std::uint8_t* in = names_->packed_.data() + cursor.at;
  std::size_t prefix = *in >> 4;
  std::size_t suffix = *in++ & 0x0F;
  if (prefix == kShortLength) prefix += GetVarint(in);
  if (suffix == kShortLength) suffix += GetVarint(in);
  std::size_t middle = GetVarint(in);
  // The shared suffix moves from the end of the name before to its place after the new middle.
  std::size_t oldSize = name.size();
  std::size_t newSize = prefix + middle + suffix;
  if (newSize > oldSize) name.resize(newSize);
  std::memmove(name.data() + prefix + middle, name.data() + oldSize - suffix, suffix);
  std::memcpy(name.data() + prefix, in, middle);
  if (newSize < oldSize) name.resize(newSize);
  cursor.at = static_cast<std::size_t>(in + middle - names_->packed_.data());
  return true;
}

}  // namespace vorn
