#include "resources/Resources.h"

#include <cstddef>

namespace qy::resources {

namespace data {
// The generated index: names, bytes and sizes of every embedded resource,
// each list ending in a null entry.
extern const std::size_t kCount;
extern const char* const kNames[];
extern const unsigned char* const kData[];
extern const std::size_t* const kSizes[];
// The ribbon's icons, drawn at build time (icons/MakeIcons.cpp).
extern const std::size_t kIconCount;
extern const char* const kIconNames[];
extern const unsigned char* const kIconData[];
extern const std::size_t kIconSizes[];
}  // namespace data

namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

std::optional<std::string_view> Find(std::string_view name) {
  for (std::size_t i = 0; i < data::kCount; ++i) {
    if (SameName(data::kNames[i], name))
      return std::string_view(reinterpret_cast<const char*>(data::kData[i]), *data::kSizes[i]);
  }
  for (std::size_t i = 0; i < data::kIconCount; ++i) {
    if (SameName(data::kIconNames[i], name))
      return std::string_view(reinterpret_cast<const char*>(data::kIconData[i]), data::kIconSizes[i]);
  }
  return std::nullopt;
}

}  // namespace qy::resources
