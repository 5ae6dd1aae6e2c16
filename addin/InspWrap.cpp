#include "addin/InspWrap.h"

#include "addin/clsAddIn.h"
#include "addin/mInspectorBar.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "menus/CBar.h"
#include "menus/mActionsCombos.h"
#include "menus/mComboDoc.h"
#include "platform/Win32.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace {

using HuntERR31::Trace;

using HuntERR31::RaiseObjectNotSet;

}  // namespace

word::DocumentPtr AsWordDocument(const office::ObjectRef& oWordEditor) {
  if (oWordEditor.IsNothing() || oWordEditor.Kind() != office::ObjectKind::Document) RaiseObjectNotSet();
  return oWordEditor.As<word::Document>();
}

InspWrap::InspWrap() = default;

InspWrap::~InspWrap() {
  IgnoreErrors([&] {
    molInspectorClose.Disconnect();
    molInspectorDeactivate.Disconnect();
    InspectorTimerSink.Disconnect();
    LoadMenusTimerSink.Disconnect();
    CBarTimerSink.Disconnect();
    ShutDownTimerSink.Disconnect();
    KillTemplateTimerSink.Disconnect();
    moWordDocumentBeforeClose.Disconnect();
    moWordDocumentChange.Disconnect();
    moWordWindowActivate.Disconnect();
    moWordWindowDeactivate.Disconnect();
  });
}

std::shared_ptr<qyTimer> InspWrap::ArmTimer(std::int32_t lInterval, void (InspWrap::*handler)(),
                                            platform::Connection& sink) {
  std::shared_ptr<qyTimer> timer = qyTimer::Create();
  std::weak_ptr<InspWrap> weak = weak_from_this();
  // The handler holds the wrapper while it runs: it may leave the registry,
  // which held the last other reference.
  sink = timer->Timer.Connect([weak, handler] {
    if (auto self = weak.lock()) ((*self).*handler)();
  });
  timer->Interval(lInterval);
  timer->Enabled(true);
  return timer;
}

void InspWrap::Inspector(const outlook::InspectorPtr& objInsp) {
  PassOn({"InspWrap.Inspector(objInsp)", [&] { return Values{Variant::Object("Inspector", objInsp != nullptr)}; },
          "mbWordMail", [&] { return Values{mbWordMail}; }},
         [&] {
           std::weak_ptr<InspWrap> weak = weak_from_this();
           OpenItemWindow(objInsp, "InspWrap.Inspector", kTimeLines, [weak] {
             if (auto self = weak.lock()) self->molInspector_Close();
           });
           molInspectorDeactivate = objInsp->events.Deactivate.Connect([weak] {
             if (auto self = weak.lock()) self->molInspector_Deactivate();
           });

           Globals& g = G();
           const std::int32_t lEditorType = objInsp->EditorType();
           if (g.glOutlookVersion == 11 && objInsp->IsWordMail() && lEditorType != outlook::olEditorRTF) {
             // Word is the e-mail editor: the toolbar goes into Word.
             mbNewWordMail = true;
             mbWordMail = true;
             msAttachedTemplateFilename =
                 (g.gsAppFolder / "Settings" / "Templates" / ("Quillory." + msInspWrapKey + ".dot")).string();
             moWordDoc = AsWordDocument(objInsp->WordEditor());
             moWord = moWordDoc->Application();
             moWordDocumentBeforeClose =
                 moWord->events.DocumentBeforeClose.Connect([weak](const word::DocumentPtr& Doc, bool& Cancel) {
                   if (auto self = weak.lock()) self->moWord_DocumentBeforeClose(Doc, Cancel);
                 });
             moWordDocumentChange = moWord->events.DocumentChange.Connect([weak] {
               if (auto self = weak.lock()) self->moWord_DocumentChange();
             });
             moWordWindowActivate =
                 moWord->events.WindowActivate.Connect([weak](const word::DocumentPtr& Doc, const word::WindowPtr& Wn) {
                   if (auto self = weak.lock()) self->moWord_WindowActivate(Doc, Wn);
                 });
             moWordWindowDeactivate = moWord->events.WindowDeactivate.Connect(
                 [weak](const word::DocumentPtr& Doc, const word::WindowPtr& Wn) {
                   if (auto self = weak.lock()) self->moWord_WindowDeactivate(Doc, Wn);
                 });
             InspectorTimer = ArmTimer(2000, &InspWrap::InspectorTimer_Timer, InspectorTimerSink);
           } else if ((lEditorType == outlook::olEditorRTF || lEditorType == outlook::olEditorWord) &&
                      std::dynamic_pointer_cast<outlook::MailItem>(moItem)) {
             ReadUseWordMail();
           } else {
             InspectorTimer = ArmTimer(100, &InspWrap::InspectorTimer_Timer, InspectorTimerSink);
           }
         });
}

void InspWrap::ReadUseWordMail() {
  const std::string sKey =
      "Software\\Microsoft\\Office\\" + std::to_string(G().glOutlookVersion) + ".0\\Outlook\\Options\\Mail";
  const Variant vUseWordMail = mShared::ReadRegistry(platform::HKEY_CURRENT_USER, sKey, "UseWordMail", 1, true);
  if (vb::CLng(vUseWordMail) == 1) {
    // Outlook reads Rich Text mail in Word: this window gets no toolbar.
    if (mSettings::GetXMLSettingFlag("Options", "RichTextWarning", true)) RichTextPrompt(sKey);
    return;
  }
  InspectorTimer = ArmTimer(100, &InspWrap::InspectorTimer_Timer, InspectorTimerSink);
}

void InspWrap::RichTextPrompt(const std::string& sRegKey) {
  const std::string& gsAppTitle = G().gsAppTitle;
  const mShared::WindowObject owner(molInspector);
  const std::int32_t lAnswer = mTools::DialogBox(
      "Outlook is currently configured to \"Use Microsoft Office Word to read Rich Text e-mail messages\"\r\n"
      "This option must be un-selected to use " +
          gsAppTitle +
          " Categories when reading messages.\r\n"
          "Un-selecting this option will cause Outlook to use the standard email reader instead.\r\n"
          "\r\n"
          "Do you want to un-select this option?",
      52, "Un-Select Word?", owner);
  if (lAnswer == 6) {
    mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, sRegKey, "UseWordMail", std::int32_t{0}, true);
    mTools::DialogBox(
        "The registry value has been changed, but you must\r\n"
        "restart Outlook for the change to take affect.\r\n"
        "\r\n"
        "When reading Rich Text Messages, the " +
            gsAppTitle +
            "\r\n"
            "toolbar will not appear until Outlook is restarted.",
        64, "Restart Outlook", owner);
  } else if (lAnswer == 7) {
    if (mTools::DialogBox("Do you wish to be asked again in the future?", 52, "Remind Again?", owner) == 7)
      mSettings::SaveXMLSetting("Options", "RichTextWarning", false);
  }
}

void InspWrap::molInspector_Close() {
  std::shared_ptr<InspWrap> self = shared_from_this();
  CloseItemWindow("InspWrap.molInspector_Close", kTimeLines,
                  {.number = 0,
                   // 11 and 12: the toolbar (each failing statement skipped).
                   .closeToolbar =
                       [&] {
                         if (mbWordMail) {
                           if (moWord) IgnoreErrors([&] { moWord->NormalTemplate()->Saved(true); });
                         } else {
                           IgnoreErrors([&] { CBar::SaveComboBarSettings(molComboBar, "Inspector"); });
                         }
                         if (molComboBar) {
                           IgnoreErrors([&] { mActions::RemoveInspectorTags(molComboBar); });
                           IgnoreErrors([&] { molComboBar->Delete(); });
                         }
                       },
                   .shutDown = [&] { ShutDown(); },
                   .release =
                       [&] {
                         molComboBar.reset();
                         moWordDoc.reset();
                       },
                   .leaveRegistry = [&] { LeaveRegistry(); }});
}

void InspWrap::ShutDown() {
  const auto release = [&] {
    molComboBar.reset();
    moWordDoc.reset();
    moWordDocumentBeforeClose.Disconnect();
    moWordDocumentChange.Disconnect();
    moWordWindowActivate.Disconnect();
    moWordWindowDeactivate.Disconnect();
    moWord.reset();
    molInspectorClose.Disconnect();
    molInspectorDeactivate.Disconnect();
    molInspector.reset();
  };
  const bool done = TopLevel({"InspWrap.ShutDown", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    ShutDownTimer = ArmTimer(100, &InspWrap::ShutDownTimer_Timer, ShutDownTimerSink);
    release();
  });
  if (!done) {
    IgnoreErrors(release);
    moItem.reset();
  }
}

void InspWrap::ShutDownTimer_Timer() {
  std::shared_ptr<InspWrap> self = shared_from_this();
  const bool done = TopLevel({"InspWrap.ShutDownTimer_Timer",
                              {},
                              "msMoveToFolderID,mlCreateTask,mlCreateAppt",
                              [&] {
                                return Values{msMoveToFolderID, mlCreateTask, mlCreateAppt};
                              }},
                             [&] {
                               if (ShutDownTimer) ShutDownTimer->Enabled(false);
                               ShutDownTimer.reset();
                               ShutDownTimerSink.Disconnect();
                               const outlook::ApplicationPtr golApp = G().golApp;
                               if (golApp) {
                                 RunDeferredActions();
                                 const std::int32_t lExplorers = golApp->Explorers()->Count();
                                 const std::int32_t lInspectors = golApp->Inspectors()->Count();
                                 if (lExplorers == 0 && lInspectors <= 1) {
                                   mSinkInsp::KillInsp(msInspWrapKey, self);
                                   UnInitAddIn();
                                 } else if (lExplorers == 0 && mbWordMail) {
                                   TestResinkWordMenu();
                                   KillWrapper();
                                 } else if (mbWordMail) {
                                   KillWrapper();
                                 } else {
                                   mSinkInsp::KillInsp(msInspWrapKey, self);
                                 }
                               }
                               moItem.reset();
                             });
  if (!done) {
    moItem.reset();
    IgnoreErrors([&] { LeaveRegistry(); });
  }
}

void InspWrap::LeaveRegistry() {
  std::shared_ptr<InspWrap> self = shared_from_this();
  IgnoreErrors([&] { mSinkInsp::KillInsp(msInspWrapKey, self); });
  const outlook::ApplicationPtr golApp = G().golApp;
  if (!golApp) return;
  if (golApp->Explorers()->Count() == 0 && golApp->Inspectors()->Count() < 2) UnInitAddIn();
}

void InspWrap::UnInitAddIn() {
  if (!mclsAddIn) mclsAddIn = std::make_unique<clsAddIn>();
  mclsAddIn->UnInitHandler();
}

}  // namespace qy
