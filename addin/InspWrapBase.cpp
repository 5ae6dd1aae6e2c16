#include "addin/InspWrapBase.h"

#include "addin/InspSaveClose.h"
#include "addin/mSinkInsp.h"
#include "categories/mCatActions.h"
#include "categories/mOutlookCategories.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "menus/mComboDoc.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace {

using HuntERR31::Trace;

using HuntERR31::RaiseObjectNotSet;

// The trigger of the close-time actions ("Close").
constexpr std::int32_t kTriggerClose = 32;
// MAPI: the item was changed or deleted meanwhile.

std::string TimeLine(const std::string_view sTimeMark, const std::string& sKey) {
  return std::string(sTimeMark) + sKey + ": " + vb::TimeStamp(vb::Now());
}

// The saves closing a window now, and how many of them are marks held by
// HoldSaveClose.
struct SaveCloseState {
  int depth = 0;
  int held = 0;
};

}  // namespace

namespace mSinkInsp {

SaveClose::SaveClose() {
  ++P().State<SaveCloseState>().depth;
}

SaveClose::~SaveClose() {
  --P().State<SaveCloseState>().depth;
}

bool SaveClose::Active() {
  return P().State<SaveCloseState>().depth > 0;
}

void HoldSaveClose() {
  SaveCloseState& state = P().State<SaveCloseState>();
  ++state.held;
  ++state.depth;
}

void ReleaseSaveClose() {
  SaveCloseState& state = P().State<SaveCloseState>();
  if (state.held == 0) return;
  --state.held;
  --state.depth;
}

}  // namespace mSinkInsp

void InspWrapBase::OpenItemWindow(const outlook::InspectorPtr& objInsp, std::string_view sProc, const TimeLines& lines,
                                  std::function<void()> onClose) {
  Trace(std::string(sProc) + " ID:" + msInspWrapKey);
  G().startTimes[lines.startTimeSlot] = TimeLine(lines.sTimeMark, msInspWrapKey);
  if (!objInsp) RaiseObjectNotSet();
  molInspector = objInsp;
  molInspectorClose = objInsp->events.Close.Connect(std::move(onClose));
  moItem = objInsp->CurrentItem();
  if (!moItem) RaiseObjectNotSet();
  msItemCategoriesOld = mOutlookCategories::FromOutlook(moItem->Categories());
}

void InspWrapBase::CloseItemWindow(std::string_view sProc, const TimeLines& lines, const CloseParts& parts) {
  const std::string sSource(sProc);
  const bool b2007 = parts.number != 0;
  bool bChanged = false;
  std::string sItemCategories;
  std::string sItemCategoriesNew;
  typAction oAction;
  // 1 to 4: each failing statement is skipped.
  mbClosing = true;
  IgnoreErrors([&] { Trace(sSource + " ID:" + msInspWrapKey); });
  IgnoreErrors([&] { G().closeTimes[lines.closeTimeSlot] = TimeLine(lines.sTimeMark, msInspWrapKey); });
  const bool bItemRead = moItem && IgnoreErrors([&] { sItemCategories = moItem->Categories(); });
  Handled({sSource,
           {},
           b2007 ? "bChanged,sItemCategories,sItemCategoriesNew,msItemCategoriesOld,msMoveToFolderID,mlCreateAppt,"
                   "mlCreateTask,typAction.FlagStatus,typAction.FlagDays,typAction.FlagText,typAction.Importance,"
                   "typAction.ReadStatus"
                 : "bChanged,sItemCategories,sItemCategoriesNew,msItemCategoriesOld,msMoveToFolderID,mlCreateTask,"
                   "mlCreateAppt,typAction.FlagStatus,typAction.FlagDays,typAction.FlagText,typAction.Importance,"
                   "typAction.ReadStatus",
           [&] {
             return Values{bChanged,
                           sItemCategories,
                           sItemCategoriesNew,
                           msItemCategoriesOld,
                           msMoveToFolderID,
                           b2007 ? mlCreateAppt : mlCreateTask,
                           b2007 ? mlCreateTask : mlCreateAppt,
                           oAction.FlagStatus,
                           oAction.FlagDays,
                           oAction.FlagText,
                           oAction.Importance,
                           oAction.ReadStatus};
           },
           parts.number},
          [&] {
            if (bItemRead) {
              if (mbSent) {
                // The sent meeting gets back the categories it had when it was sent.
                IgnoreErrors([&] { moItem->Categories(mOutlookCategories::ForOutlook(msItemCategoriesOld)); });
                IgnoreErrors([&] { moItem->Save(); });
                parts.shutDown();
                return;
              }
              sItemCategories = mOutlookCategories::FromOutlook(sItemCategories);
              // A window closed with unsaved changes runs no actions.
              if (moItem->Saved()) CloseTimeActions(sSource, sItemCategories, sItemCategoriesNew, oAction, bChanged);
              mSpecialDocs::SaveConversation(moItem, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 1);
            }
            if (parts.closeToolbar) parts.closeToolbar();
            parts.shutDown();
          },
          {.recorded =
               [&] {
                 if (parts.release) parts.release();
                 moItem.reset();
               },
           .after = [&] { IgnoreErrors([&] { parts.leaveRegistry(); }); }});
}

void InspWrapBase::CloseTimeActions(const std::string& sSource, const std::string& sItemCategories,
                                    std::string& sItemCategoriesNew, typAction& oAction, bool& bChanged) {
  sItemCategoriesNew = sItemCategories;
  mCatActions::ApplyCatActions(kTriggerClose, msItemCategoriesOld, sItemCategoriesNew, oAction,
                               mSinkInsp::ParentName(moItem), 1, moItem);
  msMoveToFolderID = oAction.FolderID;
  mlCreateTask = oAction.CreateTask;
  mlCreateAppt = oAction.CreateAppt;
  const auto errorValues = [](const PendingError& f) { return Values{f.number, f.line}; };
  if (sItemCategoriesNew != sItemCategories) {
    if (ContinueOnError([&] { moItem->Categories(mOutlookCategories::ForOutlook(sItemCategoriesNew)); }, ERR_SAVE_ONLY,
                        sSource, "Err.Number,Erl", errorValues))
      bChanged = true;
  }
  if (sItemCategoriesNew != msItemCategoriesOld && !mSinkInsp::SaveClose::Active()) {
    // The change made while the window was open is one undo step and one
    // recent categorization.
    mSpecialDocs::CreateExplorerUndoElement();
    mSpecialDocs::SaveExplorerUndo(moItem, msItemCategoriesOld, "", "");
    mSpecialDocs::EnableUndoRedoButtons();
    mComboDoc::SaveRecentCategorization(sItemCategoriesNew, nullptr, sSource);
  }
  const bool bNote = moItem->Class() == outlook::olNote;
  if ((oAction.ReadStatus == 2 || oAction.ReadStatus == 3) && !bNote) {
    // A read state that changed is saved with the rest.
    const bool bUnRead = oAction.ReadStatus == 3;
    bool bWasUnRead = bUnRead;
    if (ContinueOnError(
            [&] {
              bWasUnRead = moItem->UnRead();
              moItem->UnRead(bUnRead);
            },
            ERR_SAVE_ONLY, sSource, "Err.Number,Erl,ReadStatus",
            [&](const PendingError& f) {
              return Values{f.number, f.line, oAction.ReadStatus};
            }) &&
        bWasUnRead != bUnRead)
      bChanged = true;
  }
  if (oAction.ChangesFlag()) {
    std::int32_t lItemType = 0;
    if (mCatActions::SetFlagStatus(moItem, oAction.FlagStatus, oAction.FlagDays, oAction.FlagText, sSource, lItemType))
      bChanged = true;
  }
  if (oAction.Importance != 3 && !bNote) {
    if (ContinueOnError([&] { moItem->Importance(oAction.Importance); }, ERR_SAVE_ONLY, sSource,
                        "Err.Number,Erl,Importance",
                        [&](const PendingError& f) {
                          return Values{f.number, f.line, oAction.Importance};
                        }))
      bChanged = true;
  }
  if (bChanged) mTools::SaveItemRecorded(moItem, sSource);
}

void InspWrapBase::RunDeferredActions() {
  if (mlCreateTask != 0) mCatActions::CreateTask(moItem, mlCreateTask);
  if (mlCreateAppt != 0) mCatActions::CreateAppt(moItem, mlCreateAppt);
  if (!msMoveToFolderID.empty()) mCatActions::MoveToFolder(moItem, msMoveToFolderID, true);
}

}  // namespace qy
