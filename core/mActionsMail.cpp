// The support mail: the add-in's logs and data files sent to the support
// team through Outlook's own object model.
//
// The logs that a mail carries start afresh once it has been sent: they are
// deleted after a successful Send (the error mail), or when the user sends
// the displayed support request, and never when a mail fails or is
// discarded, so that nothing is lost that was not delivered.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/CallsUp.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/MakerHosts.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "core/mDateTime.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mTools.h"
#include "platform/Events.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace mActions {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The support mail's own Outlook application object, made on first use and
// kept for later calls; and the displayed support requests whose logs go
// when the user sends them.
struct SupportMailState {
  std::shared_ptr<outlook::Application> olApp;
  struct PendingRequest {
    std::weak_ptr<outlook::Item> item;
    platform::Connection send;
  };
  std::vector<PendingRequest> requests;
  // The error the central handler is busy with while it sends a mail about
  // it (its prompts, the error window, the message prompt); none otherwise.
  std::optional<ErrState> handled;
};

SupportMailState& S() {
  return P().State<SupportMailState>();
}

std::string Nl() {
  return std::string(kCrLf);
}

Variant MailItemValue(const outlook::ItemPtr& item) {
  return Variant::Object("MailItem", item != nullptr);
}

// A new mail item: from the event hub's application object while it holds
// one, otherwise from the mail's own.
outlook::ItemPtr NewMailItem() {
  const Globals& g = G();
  std::shared_ptr<outlook::Application> olApp;
  if (g.golApp && g.gbOLAppSet) {
    olApp = g.golApp;
  } else {
    SupportMailState& s = S();
    if (!s.olApp) {
      s.olApp = hooks::AddIn().CreateOutlookApplication();
      if (!s.olApp) Raise(VBERR_NOT_CREATABLE, "ActiveX component can't create object");
    }
    olApp = s.olApp;
  }
  outlook::ItemPtr oMailItem = olApp->CreateItem(outlook::olMailItem);
  if (!oMailItem) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
  return oMailItem;
}

std::string ConfirmationMessage() {
  return "I apologize for any inconvenience that this error has caused." + Nl() + Nl() +
         "This option will email data files to the Support Team at Tarnwick.  " + G().gsMsgBreak +
         "Information in these files will help the team to troubleshoot the error.";
}

// Forgets the support requests that are gone (sent, closed or released).
void PruneRequests() {
  auto& list = S().requests;
  std::erase_if(list,
                [](const SupportMailState::PendingRequest& r) { return r.item.expired() || !r.send.Connected(); });
}

// The end of a failed error mail. While the central handler is busy with the
// error the mail reports, the mail's record is written to the error log at
// once, as the handler's own saves are, and the error being handled stays the
// one the handler shows and reports (entering the busy handler again would
// drop the record and show the short box of a second error). Otherwise the
// central handler ends it.
void EndFailedMail() {
  SupportMailState& s = S();
  if (!s.handled) {
    HandleError();
    return;
  }
  IgnoreErrors([] { HuntERR31::LogError(G().gsErrorFileName); });
  P().err = std::move(*s.handled);
  s.handled.reset();
}

}  // namespace

std::string SupportAddress() {
  return makerhosts::CheckedSupportAddress(G().gsEmailAddress, "gsEmailAddress");
}

void DeleteSentLogs(const std::vector<std::filesystem::path>& logs) {
  for (const std::filesystem::path& log : logs) {
    std::error_code ec;
    std::filesystem::remove(log, ec);
  }
}

bool SendEmail(const mShared::WindowObject& objWindow, bool bDialog, const std::string& sSource) {
  bool bSendEmail = false;
  bool bSent = false;
  S().handled.reset();
  if (P().handler.busy) S().handled = P().err;
  const bool bResult = Handled(
      {"mActions.SendEmail(objWindow,bDialog,sSource)",
       [&] {
         return Values{
             objWindow.IsNothing() ? Variant::Object("Nothing", false) : Variant::Object(objWindow.TypeName()), bDialog,
             sSource};
       },
       "bSendEmail", [&] { return Values{bSendEmail}; }, ERR_SAVE_ONLY},
      [&] {
        if (bDialog) {
          // Only OK sends.
          bSendEmail = mTools::DialogBox(ConfirmationMessage(), 65, "Email Support", objWindow) == 1;
          if (!bSendEmail) return false;
        } else {
          bSendEmail = true;
        }

        outlook::ItemPtr oMailItem = NewMailItem();
        const std::vector<std::filesystem::path> logs = ConfigureMailItem(oMailItem);
        const Globals& g = G();
        oMailItem->Subject("Error in " + g.gsAppTitle + " Version " + g.gsAppVersion);
        oMailItem->Body("This error report was sent from the Quillory " + sSource + ".");
        oMailItem->Send();
        oMailItem.reset();
        bSent = true;
        DeleteSentLogs(logs);

        if (bDialog) mTools::DialogBox(EmailSentMessage(), 64, kEmailSentTitle, objWindow);
        mSettings::SaveXMLSetting("Errors", "ErrorLogLastSent", mDateTime::StrFromDate(mDateTime::UTC(vb::Now())));
        return true;
      },
      {.end = EndFailedMail, .after = [&] {
         // The user who asked for the mail in a window learns that it did not go.
         if (bDialog && !bSent) {
           IgnoreErrors([&] { mTools::DialogBox(EmailNotSentMessage(), 48, kEmailNotSentTitle, objWindow); });
         }
         return bSent;
       }});
  S().handled.reset();
  return bResult;
}

void RequestSupport() {
  PassOn({"mActions.RequestSupport"}, [&] {
    const std::shared_ptr<outlook::Application> olApp = G().golApp;
    if (!olApp) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    outlook::ItemPtr oMailItem = olApp->CreateItem(outlook::olMailItem);
    if (!oMailItem) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    const std::vector<std::filesystem::path> logs = ConfigureMailItem(oMailItem);
    const Globals& g = G();
    oMailItem->Subject("Support request for " + g.gsAppTitle + " Version " + g.gsAppVersion);
    oMailItem->Body(
        "Attached to this email are several data files that will help the Support Team at Tarnwick "
        "to resolve any problems that you may be experiencing.  "
        "Please describe the specifics of your support request and the support team will respond "
        "promptly." +
        Nl() + Nl() + "Description of Support Request:  " + Nl());

    // The logs go once the user sends the request; a discarded request
    // leaves them in place.
    PruneRequests();
    SupportMailState::PendingRequest request;
    request.item = oMailItem;
    request.send = oMailItem->events.Send.Connect([logs](bool& Cancel) {
      if (!Cancel) DeleteSentLogs(logs);
    });
    S().requests.push_back(std::move(request));

    oMailItem->Display(false);
  });
}

std::vector<std::filesystem::path> ConfigureMailItem(const outlook::ItemPtr& oMailItem) {
  return PassOn(
      {"mActions.ConfigureMailItem(oMailItem)", [&] { return Values{MailItemValue(oMailItem)}; },
       "gsErrorFileName,gsMenusFileName,gsCombosFileName,gsSettingsFileName,gsLayoutsFileName",
       [&] {
         const Globals& g = G();
         return Values{g.gsErrorFileName.string(), g.gsMenusFileName, g.gsCombosFileName.string(),
                       g.gsSettingsFileName.string(), g.gsLayoutsFileName.string()};
       }},
      [&] {
        if (!oMailItem) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
        Globals& g = G();
        // The attached files show the state in memory.
        for (const dataFiles::DataFile& row : dataFiles::All()) {
          if (!row.savedAtClose || row.mailed == dataFiles::Mailed::No) continue;
          std::filesystem::path sFileName = dataFiles::PathOf(row);
          mFiles::SaveIndentedDoc(dataFiles::DocOf(row), sFileName, true, false);
        }

        oMailItem->To(SupportAddress());

        struct Attachment {
          std::filesystem::path path;
          bool startsAfresh;  // deleted once the mail has been sent
        };
        // The error log, the data files by their rows, the traces.
        std::vector<Attachment> files = {{g.gsErrorFileName, true}};
        for (const dataFiles::DataFile& row : dataFiles::All()) {
          if (row.mailed == dataFiles::Mailed::No) continue;
          const bool bAttached = row.mailed == dataFiles::Mailed::Yes || g.glOutlookVersion > 11;
          files.push_back({bAttached ? dataFiles::PathOf(row) : std::filesystem::path(), false});
        }
        for (const auto& [sName, bStartsAfresh] :
             {std::pair{"DebugCurrent.log", false}, std::pair{"DebugPrevious.log", true},
              std::pair{"DebugRestart.log", true}, std::pair{"Error.txt", true}})
          files.push_back({g.gsAppFolder.empty() ? std::filesystem::path() : g.gsAppFolder / sName, bStartsAfresh});
        std::vector<std::filesystem::path> logs;
        for (const Attachment& a : files) {
          if (a.path.empty() || !mFiles::FileExists(a.path)) continue;
          oMailItem->Attachments()->Add(a.path.string());
          if (a.startsAfresh) logs.push_back(a.path);
        }
        return logs;
      });
}

}  // namespace mActions
}  // namespace qy
