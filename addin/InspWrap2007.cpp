#include "addin/InspWrap2007.h"

#include "addin/clsAddIn.h"
#include "addin/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace {

void Trace(const std::string& text) {
  if (G().gbDiagnostics) HuntERR31::DebugLog(text, true);
}

[[noreturn]] void RaiseObjectNotSet() {
  Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
}

std::string TimeText() { return vb::TimeStamp(vb::Now()); }

}  // namespace

InspWrap2007::InspWrap2007() = default;

InspWrap2007::~InspWrap2007() {
  IgnoreErrors([&] { Trace("InspWrap2007.Class_Terminate ID:" + msInspWrapKey); });
  IgnoreErrors([&] {
    molInspectorClose.Disconnect();
    ShutDownTimerSink.Disconnect();
  });
}

void InspWrap2007::Inspector(const outlook::InspectorPtr& objInsp) {
  PassOn({"InspWrap2007.Inspector(objInsp)",
          [&] { return Values{Variant::Object("Inspector", objInsp != nullptr)}; }},
         [&] {
           try {
             Trace("InspWrap2007.Inspector ID:" + msInspWrapKey);
             G().startTimes[4] = "  R" + msInspWrapKey + ": " + TimeText();
             if (!objInsp) RaiseObjectNotSet();
             molInspector = objInsp;
             std::weak_ptr<InspWrap2007> weak = weak_from_this();
             molInspectorClose = objInsp->events.Close.Connect([weak] {
               if (auto self = weak.lock()) self->molInspector_Close();
             });
             moItem = objInsp->CurrentItem();
             if (!moItem) RaiseObjectNotSet();
             msItemCategoriesOld = text::Replace(moItem->Categories(), ";", ",");
           } catch (...) {
             moItem.reset();
             throw;
           }
         });
}

void InspWrap2007::molInspector_Close() {
  std::shared_ptr<InspWrap2007> self = shared_from_this();
  bool bChanged = false;
  std::string sItemCategories;
  std::string sItemCategoriesNew;
  // 1 to 4: each failing statement is skipped.
  mbClosing = true;
  IgnoreErrors([&] { Trace("InspWrap2007.molInspector_Close ID:" + msInspWrapKey); });
  IgnoreErrors([&] { G().closeTimes[3] = "  R" + msInspWrapKey + ": " + TimeText(); });
  const bool bItemRead = moItem && IgnoreErrors([&] { sItemCategories = moItem->Categories(); });
  try {
    if (bItemRead) {
      if (mbSent) {
        // The sent meeting gets back the categories it had when it was sent.
        IgnoreErrors([&] { moItem->Categories(msItemCategoriesOld); });
        IgnoreErrors([&] { moItem->Save(); });
        ShutDown();
        return;
      }
      sItemCategories = text::Replace(sItemCategories, ";", ",");
      sItemCategoriesNew = sItemCategories;
      // The close-time category actions with their undo step and recent
      // categorization are not built yet; the conversation memory is kept up
      // to date from the item as it closes.
      if (moItem->Saved())
        Trace("InspWrap2007.molInspector_Close: the close-time category actions are not built yet ID:" +
              msInspWrapKey);
      mSpecialDocs::SaveConversation(moItem, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 1);
    }
    ShutDown();
    return;
  } catch (...) {
    HuntERR31::Catch();
  }
  HuntERR31::Handle({"InspWrap2007.molInspector_Close", {},
                     "bChanged,sItemCategories,sItemCategoriesNew,msItemCategoriesOld",
                     [&] { return Values{bChanged, sItemCategories, sItemCategoriesNew, msItemCategoriesOld}; },
                     ERR_SAVE_ONLY},
                    EA_RECORD_ONLY);
  moItem.reset();
  mActions::HandleError();
  IgnoreErrors([&] { EndOfLife(); });
}

void InspWrap2007::ShutDown() {
  const auto release = [&] {
    molInspectorClose.Disconnect();
    molInspector.reset();
  };
  const bool done = TopLevel({"InspWrap2007.ShutDown", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    ShutDownTimer = qyTimer::Create();
    std::weak_ptr<InspWrap2007> weak = weak_from_this();
    ShutDownTimerSink = ShutDownTimer->Timer.Connect([weak] {
      if (auto self = weak.lock()) self->ShutDownTimer_Timer();
    });
    ShutDownTimer->Interval(100);
    ShutDownTimer->Enabled(true);
    release();
  });
  if (!done) {
    IgnoreErrors(release);
    moItem.reset();
  }
}

void InspWrap2007::ShutDownTimer_Timer() {
  std::shared_ptr<InspWrap2007> self = shared_from_this();
  const bool done = TopLevel({"InspWrap2007.ShutDownTimer_Timer"}, [&] {
    Trace("InspWrap2007.ShutDownTimer_Timer ID:" + msInspWrapKey);
    if (ShutDownTimer) ShutDownTimer->Enabled(false);
    ShutDownTimer.reset();
    ShutDownTimerSink.Disconnect();
    if (G().golApp) {
      // The deferred task, appointment and move of the close-time category
      // actions are not built yet (nothing is deferred).
      mSinkInsp::KillInsp2007(msInspWrapKey, self);
      const outlook::ApplicationPtr golApp = G().golApp;
      if (golApp->Explorers()->Count() == 0 && golApp->Inspectors()->Count() <= 1) {
        if (!mclsAddIn) mclsAddIn = std::make_unique<clsAddIn>();
        mclsAddIn->UnInitHandler();
      }
    }
    moItem.reset();
  });
  if (!done) {
    moItem.reset();
    IgnoreErrors([&] { EndOfLife(); });
  }
}

void InspWrap2007::EndOfLife() {
  std::shared_ptr<InspWrap2007> self = shared_from_this();
  IgnoreErrors([&] { mSinkInsp::KillInsp2007(msInspWrapKey, self); });
  const outlook::ApplicationPtr golApp = G().golApp;
  if (!golApp) return;
  if (golApp->Explorers()->Count() == 0 && golApp->Inspectors()->Count() < 2) {
    if (!mclsAddIn) mclsAddIn = std::make_unique<clsAddIn>();
    mclsAddIn->UnInitHandler();
  }
}

}  // namespace qy
