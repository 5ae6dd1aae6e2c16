// InspWrap2007: the wrapper of one Outlook item window on Outlook 2007 and
// later (note windows excepted, which get an InspWrap). Made by
// mSinkInsp::AddInsp2007, which sets Key and then Inspector; the registry
// holds the only lasting reference.
//
// Opening notes the window, its item and the item's categories (";" turned
// into ",") and writes the item-window start-time line. When the window
// closes, a sent meeting gets its categories back and, 100 ms later, the
// wrapper leaves the registry; when it was the last window of an Outlook
// without main windows, the add-in shuts down.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "addin/mSinkInsp.h"
#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class clsAddIn;

class InspWrap2007 : public InspWrapItem, public std::enable_shared_from_this<InspWrap2007> {
public:
  InspWrap2007();
  ~InspWrap2007() override;
  InspWrap2007(const InspWrap2007&) = delete;
  InspWrap2007& operator=(const InspWrap2007&) = delete;

  const std::string& Key() const { return msInspWrapKey; }
  void Key(const std::string& sKey) { msInspWrapKey = sKey; }
  // The open-time work; a failure is recorded and passed on (the registry
  // then keeps no entry).
  void Inspector(const outlook::InspectorPtr& objInsp);
  outlook::ItemPtr Item() const override { return moItem; }
  void Sent(bool NewSent) override { mbSent = NewSent; }
  void Categories(const std::string& sCategories) override { msItemCategoriesOld = sCategories; }

  // What the wrapper noted (for tests).
  const std::string& ItemCategoriesOld() const { return msItemCategoriesOld; }
  bool IsSent() const { return mbSent; }
  bool Closing() const { return mbClosing; }

  // Event handlers.
  void molInspector_Close();
  void ShutDownTimer_Timer();

private:
  void ShutDown();
  void EndOfLife();

  std::unique_ptr<clsAddIn> mclsAddIn;
  outlook::InspectorPtr molInspector;
  platform::Connection molInspectorClose;
  outlook::ItemPtr moItem;
  std::string msInspWrapKey;
  std::string msItemCategoriesOld;
  bool mbClosing = false;
  bool mbSent = false;

  std::shared_ptr<qyTimer> ShutDownTimer;
  platform::Connection ShutDownTimerSink;
};

}  // namespace qy
