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
#include "platform/win/Types.h"
#include "platform/word/Word.h"

namespace qy {

class clsAddIn;

// The Word document an item window edits (Inspector.WordEditor); fails with
// 91 when the window has none.
word::DocumentPtr AsWordDocument(const office::ObjectRef& oWordEditor);

// Deletes the add-in's Word templates ("Quillory*.dot") in the folder
// "Settings\Templates" of the add-in's folder, and the folder when nothing
// else is left in it; a file Word still holds stays, and nothing outside that
// folder is touched (a folder that is a link is left alone). Never fails.
void DeleteTemplateFiles();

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

  bool ComboBarLoaded() const { return mbComboBarLoaded; }
  platform::HWND InspectorHandle() const { return mhWndInspector; }

  // Event handlers.
  void molInspector_Close();
  void molInspector_Deactivate();
  void InspectorTimer_Timer();
  void LoadMenusTimer_Timer();
  void CBarTimer_Timer();
  void ShutDownTimer_Timer();
  void KillTemplateTimer_Timer();
  // Word's application events (every Word e-mail wrapper hears them all).
  void moWord_DocumentBeforeClose(const word::DocumentPtr& Doc, bool& Cancel);
  void moWord_DocumentChange();
  void moWord_WindowActivate(const word::DocumentPtr& Doc, const word::WindowPtr& Wn);
  void moWord_WindowDeactivate(const word::DocumentPtr& Doc, const word::WindowPtr& Wn);

  // How many names a template write tries (the name, then ".New.dot" ones)
  // before its failure is passed on.
  static constexpr int kTemplateNameAttempts = 8;

private:
  // The wrapper's mark "  I" in the start-time and close-time lines.
  static constexpr TimeLines kTimeLines{3, 2, "  I"};

  void ShutDown();
  void SetupWordMail();
  void ReadUseWordMail();
  void RichTextPrompt(const std::string& sRegKey);
  // The item-window toolbar: the bar made, placed and filled; the windows of
  // the item window and of the bar found; the Derazozade menu loaded (or
  // retried every 10 s while the menus file is missing) and enabled.
  void CreateComboBar();
  void FindInspectorHandle(platform::HWND& hWndComboBar);
  void LoadInspectorMenus(const std::string& sSource);
  void EnableDropDown();
  // The bar of another open item window (the Word toolbar of a Word e-mail
  // window on Outlook 2003, else its bar named gsAppTitle) and its kind.
  office::CommandBarPtr WindowComboBar(const outlook::InspectorPtr& olInspector, std::string& sType) const;
  // After a failure: leaves the registry and, when it was the last window
  // of an Outlook without main windows, shuts the add-in down.
  void LeaveRegistry();
  void UnInitAddIn();
  void TestResinkWordMenu();
  std::shared_ptr<qyTimer> ArmTimer(std::int32_t lInterval, void (InspWrap::*handler)(), platform::Connection& sink);

  // Steps 1 to 3 of both Word window events; bJump: the Activate's return to
  // the edited menu entry.
  void WordWindowEvent(const char* sSignature, const word::DocumentPtr& Doc, const word::WindowPtr& Wn, bool bJump);

  std::unique_ptr<clsAddIn> mclsAddIn;
  word::DocumentPtr moWordDoc;
  word::ApplicationPtr moWord;
  platform::Connection moWordDocumentBeforeClose;
  platform::Connection moWordDocumentChange;
  platform::Connection moWordWindowActivate;
  platform::Connection moWordWindowDeactivate;
  office::CommandBarPtr molComboBar;
  std::string msAttachedTemplateFilename;
  bool mbNewWordMail = false;
  bool mbWordMail = false;
  bool mbWordBarPending = false;
  bool mbComboBarLoaded = false;
  platform::HWND mhWndInspector = 0;
  // The Customize dialog watched between the ticks of CBarTimer (0: none).
  platform::HWND hWndCustomizeDialog = 0;
  platform::Connection molInspectorDeactivate;

  std::shared_ptr<qyTimer> InspectorTimer;
  platform::Connection InspectorTimerSink;
  std::shared_ptr<qyTimer> LoadMenusTimer;
  platform::Connection LoadMenusTimerSink;
  std::shared_ptr<qyTimer> CBarTimer;
  platform::Connection CBarTimerSink;
  std::shared_ptr<qyTimer> ShutDownTimer;
  platform::Connection ShutDownTimerSink;
  std::shared_ptr<qyTimer> KillTemplateTimer;
  platform::Connection KillTemplateTimerSink;
};

}  // namespace qy
