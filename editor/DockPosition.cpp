/*
 * Converts dock positions between their stored text or number and the two enum types, refusing
 * what lies outside an enum's range before the cast.
 */
#include "editor/DockPosition.h"

#include <string>

namespace qy {

std::optional<CEDockPosition> CEDockPositionFromTag(const std::string& sTag) {
  if (sTag.empty()) return std::nullopt;
  for (char c : sTag)
    if (c < '0' || c > '9') return std::nullopt;
  if (sTag.size() > 2) return std::nullopt;
  const int n = std::stoi(sTag);
  if (n < 0 || n > 2) return std::nullopt;
  return static_cast<CEDockPosition>(n);
}

std::string CEDockPositionTag(CEDockPosition position) {
  return std::to_string(static_cast<std::int32_t>(position));
}

std::optional<CTPDockPosition> CTPDockPositionFromNumber(std::int32_t lCTPDockPosition) {
  if (lCTPDockPosition < 0 || lCTPDockPosition > 4) return std::nullopt;
  return static_cast<CTPDockPosition>(lCTPDockPosition);
}

}  // namespace qy
