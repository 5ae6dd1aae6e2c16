// Outlook's item windows (Inspector) and their list (Inspectors).
//
// Each Inspector has a top-level window in the emulated window tree: class
// "rctrl_renwnd32" ("rctrl_notewnd32" for a note), text = Caption ("Budget -
// Message (HTML)"); on Outlook 2003 a window edited by Word is Word's own
// window, class "OpusApp". Inside
// it the item's form is dialog item 103. The window text follows the item's
// Subject.
//
// Event order (as Outlook raises them):
//   opening: Inspectors.NewInspector (CurrentItem set, window not shown),
//     the item's Open (Cancel closes it again unseen), then the window shows
//     and is activated (Activate);
//   closing: the item's Close (Cancel keeps the window open), the changes
//     are saved or dropped, the Inspector's Close, then it leaves Inspectors
//     and its window goes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/office/CommandBars.h"
#include "platform/office/OfficeTypes.h"
#include "platform/outlook/FrameWindow.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::outlook {

// The window's position, size, state, caption, command bars, Application,
// Session and faults come from FrameWindow.
class Inspector : public FrameWindow<Inspector> {
public:
  Inspector(const ApplicationPtr& app, const ItemPtr& item);
  ~Inspector();

  std::int32_t Class();
  ItemPtr CurrentItem();
  std::int32_t EditorType();
  bool IsWordMail();
  // The Word document of a window edited by Word; Nothing for other editors.
  office::ObjectRef WordEditor();
  void Activate();
  // olSave, olDiscard or olPromptForSave (the user answers Outlook's
  // question; Cancel keeps the window open).
  void Close(std::int32_t saveMode);
  void Display(bool modal = false);

  struct Events {
    platform::Event<> Activate;
    platform::Event<> Deactivate;
    platform::Event<> Close;
    platform::Event<bool&> BeforeMinimize;
    platform::Event<bool&> BeforeMaximize;
    platform::Event<bool&> BeforeMove;
    platform::Event<bool&> BeforeSize;
  } events;

  // --- Host side ---------------------------------------------------------
  void Init();
  platform::HWND FormHwnd() const { return form_; }
  office::ObjectRef Ref();
  // The item window closes (the item's Close first); false when cancelled.
  bool CloseWindow(std::int32_t saveMode);
  // The window shows and is activated; the first time, the item's Read and
  // Open events come first (a cancelled Open drops the window unseen).
  void Show();
  void RefreshCaption();
  // The item is gone (sent, deleted): the window closes without questions.
  void ItemGone();
  // The name Word gives the mail document of a window it edits: the item's
  // subject, "Untitled Message" without one.
  std::string MailDocumentName() const;
  // The window gained or lost activation (after the Activate or Deactivate
  // event): Word hears it for the mail document it edits.
  void HostActivated(bool active);

private:
  std::string CaptionText() const;
  std::int32_t EditorTypeOf() const;
  void Finish(bool raiseClose);
  ItemPtr item_;
  office::ObjectRef wordEditor_;
  bool wordEditorMade_ = false;
  platform::HWND form_ = 0;
  bool opened_ = false;
  platform::Connection subjectWatch_;
};

class Inspectors {
public:
  explicit Inspectors(const ApplicationPtr& app) : app_(app) {}
  std::int32_t Count();
  InspectorPtr Item(std::int32_t index);
  // The item's window (made and announced when it has none), not shown.
  InspectorPtr Add(const ItemPtr& item);

  struct Events {
    platform::Event<InspectorPtr> NewInspector;
  } events;
  platform::Faults faults;

  // Host side: the open Inspectors in the order they opened.
  std::vector<InspectorPtr>& List() { return list_; }

private:
  std::weak_ptr<Application> app_;
  std::vector<InspectorPtr> list_;
};

}  // namespace qy::outlook
