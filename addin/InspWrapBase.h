// InspWrapBase: what both item-window wrappers, InspWrap and InspWrap2007,
// hold and do alike: the window, its item and the item's categories noted at
// opening, and the close of the window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "addin/mSinkInsp.h"
#include "categories/mCatActions.h"
#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class InspWrapBase : public InspWrapItem {
public:
  InspWrapBase(const InspWrapBase&) = delete;
  InspWrapBase& operator=(const InspWrapBase&) = delete;

  const std::string& Key() const { return msInspWrapKey; }
  void Key(const std::string& sKey) { msInspWrapKey = sKey; }
  outlook::ItemPtr Item() const override { return moItem; }
  void Sent(bool NewSent) override { mbSent = NewSent; }
  void Categories(const std::string& sCategories) override { msItemCategoriesOld = sCategories; }

  // What the wrapper noted (for its own code and for tests).
  const std::string& ItemCategoriesOld() const { return msItemCategoriesOld; }
  bool IsSent() const { return mbSent; }
  bool Closing() const { return mbClosing; }
  const std::string& MoveToFolderID() const { return msMoveToFolderID; }
  std::int32_t CreateTaskSetting() const { return mlCreateTask; }
  std::int32_t CreateApptSetting() const { return mlCreateAppt; }

protected:
  InspWrapBase() = default;
  ~InspWrapBase() override = default;

  // The wrapper's own marks in the start-time and close-time lines:
  // G().startTimes[startTimeSlot] and G().closeTimes[closeTimeSlot] get
  // sTimeMark + key + ": " + the time.
  struct TimeLines {
    std::size_t startTimeSlot;
    std::size_t closeTimeSlot;
    std::string_view sTimeMark;
  };

  // The open (the wrapper's Inspector): writes the start-time line, notes
  // the window (its Close then runs onClose, which holds the wrapper
  // weakly), its item and the item's categories with ";" turned into ",";
  // fails with 91 when the window or its item is missing. sProc
  // ("InspWrap.Inspector") names the trace line.
  void OpenItemWindow(const outlook::InspectorPtr& objInsp, std::string_view sProc, const TimeLines& lines,
                      std::function<void()> onClose);

  // The wrapper's own parts of the close.
  struct CloseParts {
    // The number a failure is given first (0: it keeps its own).
    std::int32_t number;
    // The toolbar work before the shutdown (may be empty).
    std::function<void()> closeToolbar;
    std::function<void()> shutDown;
    // After a failure: the references the wrapper drops besides the item
    // (may be empty), and its leaving of the registry.
    std::function<void()> release;
    std::function<void()> leaveRegistry;
  };

  // The close (the handler of the window's Close): marks the wrapper
  // closing and writes the close-time line; a sent meeting gets back the
  // categories it had when it was sent, any other item keeps the
  // conversation memory up to date. Then the toolbar work and the shutdown.
  // A failure is recorded only: the wrapper drops its references, the error
  // is handled and the wrapper leaves the registry. sProc
  // ("InspWrap.molInspector_Close") names the trace lines and the failure's
  // source.
  void CloseItemWindow(std::string_view sProc, const TimeLines& lines, const CloseParts& parts);
  // The category actions of the trigger "Close" on the item as it closes
  // (saved): what they change is written and saved, a change since the
  // opening becomes an undo step and a recent categorization, and the task,
  // appointment and move are kept for the deferred tick.
  void CloseTimeActions(const std::string& sSource, const std::string& sItemCategories, std::string& sItemCategoriesNew,
                        typAction& oAction, bool& bChanged);
  // The deferred part of the close-time actions, 100 ms after the close:
  // the task, the appointment and the move, in this order.
  void RunDeferredActions();

  outlook::InspectorPtr molInspector;
  platform::Connection molInspectorClose;
  outlook::ItemPtr moItem;
  std::string msInspWrapKey;
  std::string msItemCategoriesOld;
  // The close-time actions left for the deferred tick.
  std::string msMoveToFolderID;
  std::int32_t mlCreateTask = 0;
  std::int32_t mlCreateAppt = 0;
  bool mbClosing = false;
  bool mbSent = false;
};

}  // namespace qy
