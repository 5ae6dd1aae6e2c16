// mUpdates: the maker's hosts, the update file's addresses and the version
// comparisons of the update check.
#include "settings_ui/mUpdates.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"

namespace qy::mUpdates {
namespace {

// The longest leading part of the text that forms a decimal number: digits
// with at most one period, blanks skipped; no sign, exponent or other base.
// A text without one reads 0; a number past 2147483647 cannot be read.
std::optional<double> LeadingDecimal(std::string_view s) {
  std::string number;
  bool period = false;
  std::size_t wholeDigits = 0;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c >= '0' && c <= '9') {
      if (!period && (wholeDigits > 0 || c != '0')) ++wholeDigits;
    } else if (c == '.' && !period) {
      period = true;
    } else {
      break;
    }
    number += c;
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0.0;
  if (wholeDigits > 10) return std::nullopt;
  const double value = std::strtod(number.c_str(), nullptr);
  if (value >= 2147483648.0) return std::nullopt;
  return value;
}

}  // namespace

UpdateGlobals& U() {
  return P().State<UpdateGlobals>();
}

std::string UpdateFileAddress(const std::string& sConfigured, std::int32_t lOutlookVersion) {
  return text::Replace(sConfigured, ".ini", std::to_string(lOutlookVersion) + ".ini");
}

std::string CleanURL(const std::string& sValue) {
  std::string s = text::Trim(sValue);
  s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
  return text::Replace(s, "\r\n", "");
}

VersionNumbers ReadVersion(const std::string& sVersion) {
  const std::optional<double> majorMinor =
      LeadingDecimal(sVersion.substr(0, std::min<std::size_t>(3, sVersion.size())));
  const std::optional<double> revision = sVersion.size() > 4 ? LeadingDecimal(sVersion.substr(4)) : 0.0;
  if (!majorMinor || !revision) {
    Raise(VBERR_TYPE_MISMATCH, "The version \"" + sVersion + "\" cannot be read: a part does not fit 32 bits.");
  }
  return VersionNumbers{*majorMinor, *revision};
}

bool IsNewerVersion(const std::string& sCandidate, const std::string& sInstalled) {
  const VersionNumbers c = ReadVersion(sCandidate), i = ReadVersion(sInstalled);
  return c.majorMinor > i.majorMinor || (c.majorMinor == i.majorMinor && c.revision > i.revision);
}

bool IsAtLeastVersion(const std::string& sInstalled, const std::string& sLeast) {
  const VersionNumbers i = ReadVersion(sInstalled), n = ReadVersion(sLeast);
  return i.majorMinor > n.majorMinor || (i.majorMinor == n.majorMinor && i.revision >= n.revision);
}

bool IsNewerSubVersion(const std::string& sCandidate, const std::string& sInstalled) {
  const VersionNumbers c = ReadVersion(sCandidate), i = ReadVersion(sInstalled);
  return c.majorMinor == i.majorMinor && c.revision > i.revision;
}

}  // namespace qy::mUpdates
