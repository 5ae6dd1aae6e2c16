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

#include "addin/InspWrapBase.h"
#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy {

class clsAddIn;

// Key, Item, Sent, Categories and what the wrapper noted of its item come
// from InspWrapBase.
class InspWrap2007 : public InspWrapBase, public std::enable_shared_from_this<InspWrap2007> {
public:
  InspWrap2007();
  ~InspWrap2007() override;

  // The open-time work; a failure is recorded and passed on (the registry
  // then keeps no entry).
  void Inspector(const outlook::InspectorPtr& objInsp);

  // Event handlers.
  void molInspector_Activate();
  void molInspector_Close();
  void molInspector_Deactivate();
  void CBarTimer_Timer();
  void ShutDownTimer_Timer();

private:
  // The wrapper's mark "  R" in the start-time and close-time lines.
  static constexpr TimeLines kTimeLines{4, 3, "  R"};

  void ShutDown();
  void EndOfLife();
  // A new Office theme reaches the Category Editors and the Menu Builder.
  void FollowOfficeTheme(const std::string& sSource);

  // The Color Categories and Editor Options dialogs watched between the
  // ticks of CBarTimer (0: none).
  platform::HWND hWndCategoriesDialog = 0;
  platform::HWND hWndEditorOptions = 0;
  platform::Connection molInspectorActivate;
  platform::Connection molInspectorDeactivate;
  std::shared_ptr<qyTimer> CBarTimer;
  platform::Connection CBarTimerSink;

  std::unique_ptr<clsAddIn> mclsAddIn;

  std::shared_ptr<qyTimer> ShutDownTimer;
  platform::Connection ShutDownTimerSink;
};

}  // namespace qy
