// The central error handler: where a failure of a top-level procedure ends.
#include "core/mActions.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/frmError.h"
#include "core/frmMessage.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/Ui.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"

namespace qy::mActions {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr const char* kReentryTitle = "Quillory Critical Error";
// The caption Windows gives a message box shown without one.
constexpr const char* kSystemDefaultCaption = "Error";

// The handler's own record of the call in progress.
HandlerState& H() {
  return P().handler;
}

std::string Nl() {
  return std::string(kCrLf);
}

// Runs one step of the handler; a failing step is skipped.
template <class Body>
void Step(Body&& body) {
  IgnoreErrors(std::forward<Body>(body));
}

// A system message box in Outlook's own process (no Dialog program), with
// one OK button.
void DirectBox(const std::string& sText, const std::string& sTitle, std::uint32_t lStyle) {
  Step([&] { P().machine().ui().MessageBox(0, sText, sTitle, lStyle); });
}

std::string SupportLine() {
  return SupportAddress() + " with a description of the problem.";
}

std::string UnexplainedText(const std::string& sWhat, const std::string& sEnd) {
  return "Quillory experienced an unexplained '" + sWhat + "'" + (sWhat == "Out of Memory" ? " error." : ".") + Nl() +
         "If this error repeats, then try restarting Outlook and/or your computer." + Nl() +
         "If this error still repeats, then try re-installing Quillory." + Nl() + Nl() + sEnd;
}

std::string MailEnd() {
  return "Finally, if the error persists, then select 'Send Email' and an email will be" + Nl() +
         "sent to Tarnwick with information for troubleshooting the problem.";
}

std::string RepeatEnd() {
  return "Finally, if the problem continues to repeat, then please send an email to" + Nl() + SupportLine();
}

// Text A (7) and B (440) of the error prompt.
std::string TextA() {
  return UnexplainedText("Out of Memory", MailEnd());
}
std::string TextB() {
  return UnexplainedText("Automation Error", MailEnd());
}
// Text C: the user message of the error being handled.
std::string TextC() {
  return HuntERR31::ErrHelpFile() + Nl() + Nl() + MailEnd();
}
// Text D: the disconnect notice.
std::string TextD() {
  const std::string& t = G().gsAppTitle;
  return "I am sorry that you have chosen to disconnect " + t + " for Outlook." + Nl() + Nl() +
         "If this is due to an application error, then please try re-installing " + t + "." + Nl() +
         "If the problem persists, then select the 'Send Email' button below and an email will be" + Nl() +
         "sent to Tarnwick with information that will assist in troubleshooting the problem.";
}

std::string InstallationText() {
  return "A critical error occurred in Quillory.  This error normally " + Nl() +
         "occurs because Quillory is not installed correctly." + Nl() + Nl() +
         "To fix this error, please try re-installing Quillory and" + Nl() +
         "verify that Outlook is completely shut down before re-installing." + Nl() +
         "This may require re-starting your computer before re-installing." + Nl() + Nl() +
         "If the problem persists, then please email " + SupportAddress() + ".";
}

// Writes the current local date and time as the key of section "Errors"
// and saves the settings file. A failure leaves the stamp unwritten; a failed
// save goes to the error log, and the error being handled stays the one the
// handler shows.
void Stamp(const std::string& sKey) {
  Step([&] {
    mSettings::SaveXMLSetting("Errors", sKey, Variant(vb::Now()));
    mFiles::SaveIndentedDocOrRecord(G().goSettingsDoc, G().gsSettingsFileName);
  });
}

void ShowEmailOutcome(bool bSent) {
  Step([&] {
    if (bSent) {
      mTools::DialogBox(EmailSentMessage(), 64, kEmailSentTitle);
    } else {
      mTools::DialogBox(EmailNotSentMessage(), 48, kEmailNotSentTitle);
    }
  });
}

// Shows the prompt window as every prompt of the handler does; answers
// whether the user chose Send Email.
bool Prompt(const std::string& sTitle, const std::string& sMessage, std::int32_t lStyle) {
  bool bSend = false;
  Step([&] {
    const std::shared_ptr<frmMessage> m = frmMessage::Instance();
    if (m->Loaded()) m->Unload();
    m->Title(sTitle);
    m->Message(sMessage);
    m->RemindCaption("");
    m->MsgStyle(lStyle);
    m->hWndOwner(0);
    m->Canceled(false);
    m->cmdOkDefault(true);
    m->MsgType(0);
    ShowModal(*m);
    bSend = m->Canceled();
  });
  return bSend;
}

void ClosePrompt() {
  Step([&] {
    if (frmMessage::Exists()) frmMessage::Instance()->Unload();
  });
}

// The error prompt of 7, 440 and ERR_MESSAGE_DIALOG.
void ErrorPrompt(const std::string& sMessage) {
  const bool bSend = Prompt(G().gsAppTitle + " Critical Error", sMessage, 2);
  if (bSend) {
    bool bSent = false;
    Step([&] { bSent = SendEmail({}, false, "Error Handler 3"); });
    ShowEmailOutcome(bSent);
  }
  ClosePrompt();
  Stamp("ErrorSaveOnlyTime");
}

// The mail prompt of ERR_MESSAGE_EMAIL: logged only when the user sends.
void MailPrompt() {
  const bool bSend = Prompt(G().gsAppTitle + " Critical Error", TextC(), 2);
  if (bSend) {
    Step([] { HuntERR31::LogError(G().gsErrorFileName); });
    bool bSent = false;
    Step([&] { bSent = SendEmail({}, false, "Error Handler 2"); });
    ShowEmailOutcome(bSent);
  }
  ClosePrompt();
}

// Outlook calls the add-in's disconnection, which tears it down because
// gbDisconnect is set.
void Disconnect() {
  Step([] {
    const std::shared_ptr<outlook::Application> olApp = G().golApp;
    if (!olApp) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    olApp->COMAddIns()->Item(std::string(installation::kProgId))->Connect(false);
  });
}

// The disconnect notice of ERR_CANCEL with gbDisconnect ("Error Handler 1")
// and of ERR_DISASTER ("Error Handler 4").
void DisconnectNotice(const std::string& sSource, bool bDisaster) {
  const bool bSend = Prompt("Email Support", TextD(), 0);
  if (bSend) {
    bool bSent = false;
    Step([&] { bSent = SendEmail({}, false, sSource); });
    ShowEmailOutcome(bSent);
  }
  ClosePrompt();
  if (bDisaster) G().gbDisconnect = true;
  Disconnect();
}

void ShowErrorWindow() {
  Step([] { frmError::ShowModal(); });
}

// The short box of a call that arrives while an earlier one still shows a
// window; chosen by the number the earlier call handles.
void ReentryBox(std::int32_t lHandled) {
  switch (lHandled) {
    case VBERR_OUT_OF_MEMORY:
      DirectBox(UnexplainedText("Out of Memory", RepeatEnd()), kReentryTitle, platform::MB_ICONSTOP);
      break;
    case VBERR_AUTOMATION:
      DirectBox(UnexplainedText("Automation Error", RepeatEnd()), kReentryTitle, platform::MB_ICONSTOP);
      break;
    case ERR_MESSAGE_DIALOG:
      DirectBox(HuntERR31::ErrHelpFile() + Nl() + Nl() + RepeatEnd(), kReentryTitle, platform::MB_ICONSTOP);
      break;
    case ERR_DISASTER:
      DirectBox("I am sorry that you have chosen to disconnect Quillory." + Nl() + Nl() +
                    "If this is due to an application error, then please try re-installing" + Nl() +
                    "Quillory.  If the problem repeats, then please send an email to" + Nl() + SupportLine(),
                kReentryTitle, platform::MB_ICONSTOP);
      break;
    default:
      DirectBox(HuntERR31::ErrDescription(), kSystemDefaultCaption, platform::MB_OK);
      DirectBox("Quillory experienced a recursive error." + Nl() +
                    "If this error repeats, then try restarting Outlook and/or your computer." + Nl() +
                    "If this error still repeats, then try re-installing Quillory." + Nl() + Nl() + RepeatEnd(),
                kReentryTitle, platform::MB_ICONSTOP);
      break;
  }
}

// Whether an Outlook window is open; counts that cannot be read count as
// none.
bool OutlookWindowOpen() {
  bool bOpen = false;
  IgnoreErrors([&] {
    const std::shared_ptr<outlook::Application> olApp = G().golApp;
    if (!olApp) return;
    const std::int32_t lExplorers = olApp->Explorers()->Count();
    const std::int32_t lInspectors = olApp->Inspectors()->Count();
    bOpen = lExplorers != 0 || lInspectors != 0;
  });
  return bOpen;
}

// The Menu Builder gets its window back after a failed menus load.
void ReleaseMenuBuilder() {
  Step([] {
    if (!hooks::MenuBuilder().Loaded()) return;
    const platform::HWND hWnd = hooks::MenuBuilder().EnableWindow();
    mShared::SWP("mActions.HandleError", hWnd, 3, 0, 0, 0, 0, -2);
  });
}

// The reaction by number once the hub holds Outlook and a window is open.
void React(std::int32_t lNumber) {
  const std::string& sTitle = G().gsAppTitle;
  switch (lNumber) {
    case VBERR_NOT_CREATABLE:
      DirectBox(InstallationText(), sTitle + " Critical Error", platform::MB_ICONSTOP);
      break;
    case ERR_MESSAGE:
      Step([&] { mTools::DialogBox(HuntERR31::ErrHelpFile(), 16, sTitle + " Critical Error"); });
      break;
    case ERR_VALIDATION:
      Step([&] { mTools::DialogBox(HuntERR31::ErrHelpFile(), 48, sTitle + " Warning"); });
      break;
    case ERR_INFORMATION:
      Step([&] { mTools::DialogBox(HuntERR31::ErrHelpFile(), 64, sTitle + " Message"); });
      break;
    case VBERR_OUT_OF_MEMORY:
      ErrorPrompt(TextA());
      break;
    case VBERR_AUTOMATION:
      ErrorPrompt(TextB());
      break;
    case ERR_MESSAGE_DIALOG:
      ErrorPrompt(TextC());
      break;
    case ERR_MESSAGE_EMAIL:
      MailPrompt();
      break;
    case ERR_MENU_LOAD:
      ReleaseMenuBuilder();
      break;
    case ERR_SAVE_ONLY:
      Stamp("ErrorSaveOnlyTime");
      break;
    case ERR_DISASTER:
      G().gbDisconnect = true;
      DisconnectNotice("Error Handler 4", true);
      break;
    default:  // ERR_GENERAL and every unexpected number
      Stamp("ErrorGeneralTime");
      ShowErrorWindow();
      break;
  }
}

// The undo and redo controls, unless their own refresh (or what it calls)
// is what failed.
void RefreshUndoRedo() {
  Step([] {
    const std::string sMethod = HuntERR31::ErrMethod();
    if (sMethod == "WindowLock.LockComboBar" || sMethod == "mSpecialDocs.EnableUndoRedoButtons" ||
        sMethod == "mSpecialDocs.GetUndoElement")
      return;
    hooks::AddIn().EnableUndoRedoButtons();
  });
}

}  // namespace

std::string EmailSentMessage() {
  return "The email has been sent." + Nl() + "You will be contacted when the problem is resolved." + Nl() + Nl() +
         "Thank you for your continued support.";
}

std::string EmailNotSentMessage() {
  return "The email could not be sent." + Nl() +
         "The error log and data files were kept, so that they can be sent later." + Nl() + Nl() +
         "Please try again once Outlook is able to send email.";
}

void HandleError() {
  // The handler never passes a failure on.
  IgnoreErrors([] {
    // 1. A failure inside the building of a report header.
    if (HuntERR31::BuildingReport()) return;
    Globals& g = G();
    std::int32_t lNumber = 0;
    Step([&] { lNumber = HuntERR31::ErrNumber(); });

    // 2. Undo what an interrupted operation may have left.
    if (g.gbOLAppSet) {
      if (!g.golApp) {
        HuntERR31::ClearPending();
        return;
      }
      if (g.gbClipboardSaved) Step([] { mTools::RestoreClipboard(); });
      if (lNumber != ERR_SAVE_ONLY) {
        Step([] { mShared::SaveRegSetting("Progress Bar", "Value", -2); });
        g.gbProgressBar = false;
      }
      Step([] {
        HuntERR31::Trace("mActions.HandleError Method:" + HuntERR31::ErrMethod() +
                         " Description:" + HuntERR31::ErrDescription());
      });
    }

    // 3. Entered again while an earlier call still shows a window: the
    // short box only; the earlier call keeps its busy flag and goes on.
    HandlerState& h = H();
    if (h.busy) {
      ReentryBox(h.handledNumber);
      return;
    }

    // 4. First entry.
    h.busy = true;
    h.handledNumber = lNumber;
    struct Idle {
      HandlerState& h;
      ~Idle() { h.busy = false; }
    } idle{h};

    bool bAppError = false;
    Step([&] { bAppError = HuntERR31::IsAppError(); });
    if (bAppError) {
      // 5. Expected outcomes: nothing was recorded.
      if (lNumber == ERR_APP_WARNING) {
        Step([&] { mTools::DialogBox(HuntERR31::ErrDescription(), 48, g.gsAppTitle + " Warning"); });
      } else if (lNumber == ERR_APP_MESSAGE) {
        Step([&] { mTools::DialogBox(HuntERR31::ErrDescription(), 64, g.gsAppTitle + " Message"); });
      } else if (lNumber == ERR_CANCEL && g.gbDisconnect) {
        DisconnectNotice("Error Handler 1", false);
      }
    } else {
      // 6. The report goes to the error log (the mail prompt's only when
      // the user sends it).
      if (lNumber != ERR_MESSAGE_EMAIL) Step([&] { HuntERR31::LogError(g.gsErrorFileName); });
      if (lNumber != ERR_SAVE_ONLY && !g.gbOLAppSet) {
        // 7. During connection and start-up: the error window.
        Stamp("ErrorGeneralTime");
        ShowErrorWindow();
      } else if (OutlookWindowOpen()) {
        // 8. By number; with no Outlook window open, nothing more.
        React(lNumber);
      }
    }

    // 9. The undo and redo controls; then idle again.
    RefreshUndoRedo();
  });
}

}  // namespace qy::mActions
