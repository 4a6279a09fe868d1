// Values read out of a file's or a resource's bytes as the file formats store them, bounded by the bytes.
#pragma once

#include <windows.h>

#include <cstring>
#include <span>
#include <string_view>

namespace test_support {

// The Value stored at `offset`; a zero Value where the bytes end before it does.
template <typename Value>
Value StoredValue(std::span<const BYTE> bytes, size_t offset) {
  Value value{};
  if (offset <= bytes.size() && sizeof value <= bytes.size() - offset)
    std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Bytes read as text (std::string holds what ReadBytes read) seen as bytes.
inline std::span<const BYTE> AsBytes(std::string_view bytes) {
  return {reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()};
}

}  // namespace test_support
