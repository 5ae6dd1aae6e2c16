// MakerHosts: the maker's hosts, kept in one place. The update file may name
// only addresses on them (its next address, installers, status files), and
// every support address the add-in mails to must be on their mail domains,
// wherever it was read (the settings, the update file).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qy::makerhosts {

// The built-in hosts, then those of the setting Settings\UpdateHosts (names
// separated by ";"), in lower case. A name stands for itself and every host
// below it ("tarnwick.example" for "updates.tarnwick.example").
std::vector<std::string> AllowedHosts();
// The host (any case) is one of AllowedHosts or below one.
bool HostAllowed(const std::string& host);
// An address the update check may fetch: "https://", a host on AllowedHosts
// (a port of 1 to 65535 or none), no user information, no backslash, and
// read alike by a plain reading and by the URL parser the download hands
// libcurl (the same host and port). The parser's serialisation of the
// address, which is what the check then fetches or keeps; nullopt when
// refused.
std::optional<std::string> AllowedAddress(const std::string& sURL);
bool IsAllowedAddress(const std::string& sURL);
// A plain mail address (local part and domain, no blanks, quotes, angle
// brackets, separators or query) whose domain is on AllowedHosts.
bool IsAllowedEmail(const std::string& sAddress);
// A plain mail address: one "@", a local part and a domain of letters,
// digits and ".-_+", nothing else.
bool IsPlainEmail(const std::string& sAddress);
// The support address to use for one read from sWhere (a setting, the
// update file): the address itself when IsAllowedEmail, else the built-in
// address. A refused address is recorded (ERR_SAVE_ONLY, with sWhere) the
// first time this process meets it, not at every read.
std::string CheckedSupportAddress(const std::string& sAddress, const std::string& sWhere);

}  // namespace qy::makerhosts
