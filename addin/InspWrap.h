// InspWrap: the wrapper of one Outlook item window on Outlook 2003, and of
// note windows on later versions. Made by mSinkInsp::AddInsp, which sets Key
// and then Inspector; the registry holds the only lasting reference.
//
// Opening notes the window, its item and the item's categories (";" turned
// into ","), writes the item-window start-time line and prepares the window's
// toolbar on its timers: in an Outlook 2003 window edited by Word, the Word
// toolbar named gsAppTitle + "." + Key in the document's command bars. When
// the window closes, a sent meeting gets its categories back, the toolbar is
// removed and, 100 ms later, the wrapper leaves the registry (a Word e-mail
// window 3000 ms after that, once its template files are deleted); when it
// was the last window of an Outlook without main windows, the add-in shuts
// down.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "addin/InspWrapBase.h"
#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/office/CommandBars.h"
#include "platform/office/OfficeTypes.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/word/Word.h"

namespace qy {

class clsAddIn;

// The Word document an item window edits (Inspector.WordEditor); fails with
// 91 when the window has none.
word::DocumentPtr AsWordDocument(const office::ObjectRef& oWordEditor);

// Key, Item, Sent, Categories and what the wrapper noted of its item come
// from InspWrapBase.
class InspWrap : public InspWrapBase, public std::enable_shared_from_this<InspWrap> {
public:
  InspWrap();
  ~InspWrap() override;

  outlook::InspectorPtr Inspector() const { return molInspector; }
  // The open-time work; a failure is recorded and passed on (the registry
  // then keeps no entry).
  void Inspector(const outlook::InspectorPtr& objInsp);

  // Rebuilds the global Word template that carries the Word toolbar.
  void CreateGlobalTemplate();
  // Leaves the registry 3000 ms from now, after deleting the window's own
  // template files.
  void KillWrapper();

  // What the wrapper noted (for its own toolbar code and for tests).
  bool WordMail() const { return mbWordMail; }
  office::CommandBarPtr ComboBar() const { return molComboBar; }
  const std::string& AttachedTemplateFilename() const { return msAttachedTemplateFilename; }

  // Event handlers.
  void molInspector_Close();
  void InspectorTimer_Timer();
  void ShutDownTimer_Timer();
  void KillTemplateTimer_Timer();

private:
  // The wrapper's mark "  I" in the start-time and close-time lines.
  static constexpr TimeLines kTimeLines{3, 2, "  I"};

  void ShutDown();
  void SetupWordMail();
  void ReadUseWordMail();
  // After a failure: leaves the registry and, when it was the last window
  // of an Outlook without main windows, shuts the add-in down.
  void LeaveRegistry();
  void UnInitAddIn();
  void TestResinkWordMenu();
  std::shared_ptr<qyTimer> ArmTimer(std::int32_t lInterval, void (InspWrap::*handler)(), platform::Connection& sink);

  std::unique_ptr<clsAddIn> mclsAddIn;
  word::DocumentPtr moWordDoc;
  office::CommandBarPtr molComboBar;
  std::string msAttachedTemplateFilename;
  bool mbNewWordMail = false;
  bool mbWordMail = false;

  std::shared_ptr<qyTimer> InspectorTimer;
  platform::Connection InspectorTimerSink;
  std::shared_ptr<qyTimer> ShutDownTimer;
  platform::Connection ShutDownTimerSink;
  std::shared_ptr<qyTimer> KillTemplateTimer;
  platform::Connection KillTemplateTimerSink;
};

}  // namespace qy
