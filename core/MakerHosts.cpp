// MakerHosts: the maker's hosts and mail domains, and the checks of
// addresses against them.
#include "core/MakerHosts.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/net/UrlReader.h"

namespace qy::makerhosts {
namespace {

// The maker's own hosts, built in.
constexpr std::string_view kMakerHosts[] = {"tarnwick.example"};

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

bool HostCharacters(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

// The support addresses refused so far in this process: each is recorded once.
struct RefusedAddresses {
  std::set<std::string> recorded;
};

}  // namespace

bool HostAllowed(const std::string& host) {
  if (host.empty()) return false;
  const std::string h = LowerAscii(host);
  for (const std::string& allowed : AllowedHosts()) {
    if (h == allowed) return true;
    if (h.size() > allowed.size() && h.ends_with("." + allowed)) return true;
  }
  return false;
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

std::optional<std::string> AllowedAddress(const std::string& sURL) {
  // A plain reading first: "https://", then up to the first "/", "?" or "#"
  // a host of letters, digits, "." and "-" and perhaps a port of 1 to
  // 65535; no backslash anywhere (Windows reads it as "/", libcurl's parser
  // not always), no user information.
  if (sURL.find('\\') != std::string::npos) return std::nullopt;
  if (LowerAscii(sURL.substr(0, 8)) != "https://") return std::nullopt;
  const std::string rest = sURL.substr(8);
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string::npos) return std::nullopt;
  std::string host = authority, port;
  const std::size_t colon = host.find(':');
  if (colon != std::string::npos) {
    port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    // A TCP port: 1 to 65535.
    const long lPort = std::stol(port);
    if (lPort < 1 || lPort > 65535) return std::nullopt;
    host = host.substr(0, colon);
  }
  if (!HostCharacters(host) || !HostAllowed(host)) return std::nullopt;
  // Then the reading of the parser the download hands libcurl: it must see
  // the same host and port, no user information, and nothing else that
  // would lead elsewhere.
  const std::optional<platform::net::ParsedUrl> parsed = platform::net::ParseUrl(sURL);
  if (!parsed || parsed->scheme != "https") return std::nullopt;
  if (!parsed->user.empty() || !parsed->password.empty() || !parsed->options.empty() || !parsed->zoneId.empty())
    return std::nullopt;
  if (LowerAscii(parsed->host) != LowerAscii(host) || parsed->port != port) return std::nullopt;
  if (!HostAllowed(parsed->host)) return std::nullopt;
  return parsed->url;
}

bool IsAllowedAddress(const std::string& sURL) {
  return AllowedAddress(sURL).has_value();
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

std::string CheckedSupportAddress(const std::string& sAddress, const std::string& sWhere) {
  if (IsAllowedEmail(sAddress)) return sAddress;
  const std::string sBuiltIn(installation::kSupportEmail);
  if (sAddress.empty() || sAddress == sBuiltIn) return sBuiltIn;
  if (P().State<RefusedAddresses>().recorded.insert(sAddress).second) {
    HuntERR31::CheckContinue(false, ERR_SAVE_ONLY,
                             "A support address outside the maker's mail domains is refused; the built-in one is used.",
                             "MakerHosts.CheckedSupportAddress", "sWhere,sAddress", Values{sWhere, sAddress});
  }
  return sBuiltIn;
}

}  // namespace qy::makerhosts
