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

// The maker's own hosts, built in.
constexpr std::string_view kMakerHosts[] = {"tarnwick.example"};

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

bool HostAllowed(const std::string& host) {
  if (host.empty()) return false;
  const std::string h = LowerAscii(host);
  for (const std::string& allowed : AllowedHosts()) {
    if (h == allowed) return true;
    if (h.size() > allowed.size() && h.ends_with("." + allowed)) return true;
  }
  return false;
}

bool HostCharacters(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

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

std::vector<std::string> AllowedHosts() {
  std::vector<std::string> hosts;
  for (std::string_view h : kMakerHosts) hosts.emplace_back(h);
  const std::string sExtra = mSettings::GetXMLSettingText("Settings", "UpdateHosts", "");
  std::size_t start = 0;
  while (start <= sExtra.size()) {
    const std::size_t end = std::min(sExtra.find(';', start), sExtra.size());
    const std::string h = LowerAscii(text::Trim(sExtra.substr(start, end - start)));
    if (HostCharacters(h)) hosts.push_back(h);
    start = end + 1;
  }
  return hosts;
}

bool IsAllowedAddress(const std::string& sURL) {
  if (LowerAscii(sURL.substr(0, 8)) != "https://") return false;
  const std::string rest = sURL.substr(8);
  const std::string authority = rest.substr(0, rest.find_first_of("/?#\\"));
  if (authority.find('@') != std::string::npos) return false;
  std::string host = authority;
  const std::size_t colon = host.find(':');
  if (colon != std::string::npos) {
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    // A TCP port: 1 to 65535.
    const long lPort = std::stol(port);
    if (lPort < 1 || lPort > 65535) return false;
    host = host.substr(0, colon);
  }
  return HostCharacters(host) && HostAllowed(host);
}

bool IsPlainEmail(const std::string& sAddress) {
  const std::size_t at = sAddress.find('@');
  if (at == std::string::npos || at == 0 || sAddress.find('@', at + 1) != std::string::npos) return false;
  const std::string local = sAddress.substr(0, at);
  const std::string domain = sAddress.substr(at + 1);
  const bool localOk = std::all_of(local.begin(), local.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == '+';
  });
  return localOk && HostCharacters(domain) && domain.find('.') != std::string::npos && domain.front() != '.' &&
         domain.back() != '.';
}

bool IsAllowedEmail(const std::string& sAddress) {
  return IsPlainEmail(sAddress) && HostAllowed(sAddress.substr(sAddress.find('@') + 1));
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
