#include "addin/InspWrap2007.h"

#include "addin/clsAddIn.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"

namespace qy {
namespace {

using HuntERR31::Trace;

}  // namespace

InspWrap2007::InspWrap2007() = default;

InspWrap2007::~InspWrap2007() {
  IgnoreErrors([&] { Trace("InspWrap2007.Class_Terminate ID:" + msInspWrapKey); });
  IgnoreErrors([&] {
    molInspectorClose.Disconnect();
    molInspectorActivate.Disconnect();
    molInspectorDeactivate.Disconnect();
    CBarTimerSink.Disconnect();
    ShutDownTimerSink.Disconnect();
  });
}

void InspWrap2007::Inspector(const outlook::InspectorPtr& objInsp) {
  Handled({"InspWrap2007.Inspector(objInsp)", [&] { return Values{Variant::Object("Inspector", objInsp != nullptr)}; }},
          [&] {
            std::weak_ptr<InspWrap2007> weak = weak_from_this();
            OpenItemWindow(objInsp, "InspWrap2007.Inspector", kTimeLines, [weak] {
              if (auto self = weak.lock()) self->molInspector_Close();
            });
            molInspectorActivate = objInsp->events.Activate.Connect([weak] {
              if (auto self = weak.lock()) self->molInspector_Activate();
            });
            molInspectorDeactivate = objInsp->events.Deactivate.Connect([weak] {
              if (auto self = weak.lock()) self->molInspector_Deactivate();
            });
          },
          // The item the window was opened for is let go; the failure goes on.
          {.cleanUp = [&](Failure&) { moItem.reset(); }, .flags = EA_DEFAULT});
}

void InspWrap2007::molInspector_Close() {
  std::shared_ptr<InspWrap2007> self = shared_from_this();
  CloseItemWindow("InspWrap2007.molInspector_Close", kTimeLines,
                  {.number = ERR_SAVE_ONLY,
                   .closeToolbar = {},
                   .shutDown = [&] { ShutDown(); },
                   .release = {},
                   .leaveRegistry = [&] { EndOfLife(); }});
}

void InspWrap2007::ShutDown() {
  const auto release = [&] {
    molInspectorClose.Disconnect();
    molInspectorActivate.Disconnect();
    molInspectorDeactivate.Disconnect();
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
  const bool done = TopLevel({"InspWrap2007.ShutDownTimer_Timer",
                              {},
                              "msMoveToFolderID,mlCreateTask,mlCreateAppt",
                              [&] {
                                return Values{msMoveToFolderID, mlCreateTask, mlCreateAppt};
                              }},
                             [&] {
                               Trace("InspWrap2007.ShutDownTimer_Timer ID:" + msInspWrapKey);
                               if (ShutDownTimer) ShutDownTimer->Enabled(false);
                               ShutDownTimer.reset();
                               ShutDownTimerSink.Disconnect();
                               if (G().golApp) {
                                 RunDeferredActions();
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
