// mUpdates.HandleUpdateError: what a failure of the update check tells the
// user, whether it is logged, and the end of the check; the mail link of
// the unhandled-error box.
#include <string>

#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/mUpdates.h"

namespace qy::mUpdates {
namespace {

std::string PercentEncoded(const std::string& s, bool bLineBreaks) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (bLineBreaks && c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += "%0A";
      ++i;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void UnloadCheck() {
  if (frmUpdates::Loaded()) frmUpdates::Unload();
}

// The result box with gsUpdateMessage, modal; a caption and "&Send Email"
// for the unhandled-error box.
void ShowResultBox(const std::string& sCaption = {}) {
  frmUDFalse& box = frmUDFalse::Instance();
  const auto keep = box.shared_from_this();
  box.Load();
  if (!sCaption.empty()) {
    box.cmdSchedule.Caption(frmUDFalse::kSendEmail);
    box.Caption(sCaption);
  }
  frmUD::ShowModal(box);
}

}  // namespace

std::string AppVersionText() {
  std::string out, part;
  const std::string& v = G().gsAppVersion;
  for (std::size_t i = 0; i <= v.size(); ++i) {
    if (i == v.size() || v[i] == '.') {
      if (!out.empty()) out += ".";
      out += std::to_string(static_cast<long long>(vb::Val(part)));
      part.clear();
    } else {
      part += v[i];
    }
  }
  return out;
}

std::string MailToLink(const std::string& sAddress, const std::string& sSubject, const std::string& sBody) {
  const std::string address = IsPlainEmail(sAddress) ? sAddress : std::string(installation::kSupportEmail);
  const std::size_t at = address.find('@');
  return "mailto:" + PercentEncoded(address.substr(0, at), false) + "@" +
         PercentEncoded(address.substr(at + 1), false) + "?subject=" + PercentEncoded(sSubject, false) +
         "&body=" + PercentEncoded(sBody, true);
}

void HandleUpdateError() {
  UpdateGlobals& u = U();
  Globals& g = G();
  const bool bDone = TopLevel({"mUpdates.HandleUpdateError"}, [&] {
    const std::int32_t lNumber = HuntERR31::ErrNumber();
    if (HuntERR31::IsAppErrorNumber(lNumber)) return;
    if (u.gbUpdateErrorHandled) return;
    if (lNumber == ERR_SAVE_ONLY) {
      HuntERR31::LogError(g.gsErrorFileName);
      return;
    }
    if (lNumber == ERR_GENERAL) {
      u.gbUpdateErrorHandled = true;
      if (!g.gbAutomaticUpdateCheck) {
        if (u.glDownloadType == 0 && !u.gbUpdateFileRead) {
          u.gsUpdateMessage =
              "Failed to establish a connection with the download server.\r\nPlease check your internet connection, or "
              "try again later.";
        } else if (u.glDownloadType == 0) {
          u.gsUpdateMessage = "You currently have the latest version of " + g.gsAppTitle +
                              ".\r\nThere are no newer versions to download.";
        } else if (u.glDownloadType == 1) {
          u.gsUpdateMessage =
              "Sorry, the download of the new version failed.\r\nPlease check your internet connection, or try again "
              "later.";
        }
        if (u.glDownloadType == 0 || u.glDownloadType == 1) ShowResultBox();
      }
      UnloadCheck();
      return;
    }
    if (lNumber == 7 || lNumber == 440 || lNumber == ERR_MESSAGE_DIALOG) {
      u.gbUpdateFileRead = false;
      UnloadCheck();
      mActions::HandleError();
      return;
    }
    if (!(lNumber == 401 && g.gbAutomaticUpdateCheck)) {
      HuntERR31::LogError(g.gsErrorFileName);
      u.gbUpdateFileRead = false;
    }
    if (!g.gbAutomaticUpdateCheck) {
      u.gsUpdateMessage =
          "An unhandled error occurred and the download process will be terminated.\r\nIf the problem repeats, then "
          "please select the Send Email button below.";
      u.gsMailToLink =
          MailToLink(mActions::SupportAddress(), "Unhandled Error in " + g.gsAppTitle + " " + AppVersionText(),
                     HuntERR31::ErrReport());
      ShowResultBox(g.gsAppTitle + " Download Error");
    }
    UnloadCheck();
  });
  if (!bDone) IgnoreErrors(UnloadCheck);
}

}  // namespace qy::mUpdates
