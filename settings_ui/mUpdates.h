// mUpdates: the rules of the update check that do not depend on its form:
// which addresses it may fetch (the maker's hosts, kept in one place), the
// update file's address for the running Outlook version, the cleaning of
// addresses read from the update file, and the comparison of version texts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/MakerHosts.h"

namespace qy::mUpdates {

// The maker's hosts and the checks of addresses against them, kept in core
// so that every reader of an address uses the same ones.
using makerhosts::AllowedAddress;
using makerhosts::AllowedHosts;
using makerhosts::IsAllowedAddress;
using makerhosts::IsAllowedEmail;
using makerhosts::IsPlainEmail;

// The configured address with every ".ini" (case-sensitive) replaced by the
// Outlook major version followed by ".ini".
std::string UpdateFileAddress(const std::string& sConfigured, std::int32_t lOutlookVersion);
// An address value of the update file: blanks removed at both ends, every
// NUL character and every CR LF pair removed.
std::string CleanURL(const std::string& sValue);

// A version text as two numbers: its first three characters (major and
// minor: "3.5" reads 3.5) and its text from the fifth character on (the
// revision), each the longest leading decimal number of its text (digits
// with at most one period, blanks skipped, no sign or exponent: "1e999"
// reads 1), 0 when there is none. A part past 2147483647 makes the version
// unreadable: ReadVersion and the comparisons raise VBERR_TYPE_MISMATCH, an
// unexpected error that ends the check.
struct VersionNumbers {
  double majorMinor = 0;
  double revision = 0;
};
VersionNumbers ReadVersion(const std::string& sVersion);
// The candidate is newer than the installed version.
bool IsNewerVersion(const std::string& sCandidate, const std::string& sInstalled);
// The installed version is at least sLeast (the NewerThan test).
bool IsAtLeastVersion(const std::string& sInstalled, const std::string& sLeast);
// Same major.minor, greater revision.
bool IsNewerSubVersion(const std::string& sCandidate, const std::string& sInstalled);

}  // namespace qy::mUpdates

#include "core/OleDate.h"

namespace qy::mUpdates {

// The values the running update check shares with its dialogs and its
// error handling (one per process, empty at start).
struct UpdateGlobals {
  std::int32_t glDownloadType = 0;  // 0 the update file, 1 the installer, 2 a status file
  std::string gsDownloadFile;       // the local file of the running download
  std::string gsUpdateMessage;      // the result box's text; the offer's answer ("Yes")
  bool gbUpdateFileRead = false;    // the last download completed (and the update file was valid)
  bool gbUpdateErrorHandled = false;
  std::string gsMailToLink;
  OleDate gdTodayUTC;  // the check's today (UTC)
};
UpdateGlobals& U();

}  // namespace qy::mUpdates

namespace qy::mUpdates {

// The end handler of the update check's error handlers (called right after
// the record): by the preserved number it logs, chooses the user's message
// (gsUpdateMessage, gsMailToLink) and ends the check by unloading the update
// form. Application-range numbers do nothing; ERR_SAVE_ONLY is logged and
// the check goes on; the first ERR_GENERAL of a check is its outcome (not
// logged); 7, 440 and ERR_MESSAGE_DIALOG go on to the central handler; any
// other number is logged (except 401 in an automatic check).
void HandleUpdateError();
// "mailto:" + the address + "?subject=" + subject + "&body=" + body, every
// part percent-encoded (a CR LF pair of the body as "%0A"), so nothing in
// them can add or change a field. An address that is no plain address
// (IsPlainEmail) is replaced by the built-in support address.
std::string MailToLink(const std::string& sAddress, const std::string& sSubject, const std::string& sBody);
// The add-in's version as major.minor.revision, each without leading zeros
// (the subjects of the update check's support mails).
std::string AppVersionText();

}  // namespace qy::mUpdates
