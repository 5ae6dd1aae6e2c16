#include "resources/Resources.h"

#include <cstddef>
#include <string>
#include <unordered_map>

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

std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

// Every resource by its lower-case name, built once: the menus look up a
// picture per button. A name that stands twice keeps its first entry.
const std::unordered_map<std::string, std::string_view>& Index() {
  static const std::unordered_map<std::string, std::string_view> index = [] {
    std::unordered_map<std::string, std::string_view> built;
    for (std::size_t i = 0; i < data::kCount; ++i)
      built.emplace(LowerName(data::kNames[i]),
                    std::string_view(reinterpret_cast<const char*>(data::kData[i]), *data::kSizes[i]));
    for (std::size_t i = 0; i < data::kIconCount; ++i)
      built.emplace(LowerName(data::kIconNames[i]),
                    std::string_view(reinterpret_cast<const char*>(data::kIconData[i]), data::kIconSizes[i]));
    return built;
  }();
  return index;
}

}  // namespace

std::optional<std::string_view> Find(std::string_view name) {
  const auto& index = Index();
  const auto found = index.find(LowerName(name));
  if (found == index.end()) return std::nullopt;
  return found->second;
}

}  // namespace qy::resources
