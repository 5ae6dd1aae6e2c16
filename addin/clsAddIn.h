// clsAddIn: the event hub. The one object through which the add-in hears
// Outlook's application, window-list and default-folder events. The add-in
// object hands it the application (InitHandler); the one-time
// initialisation (Init) builds the process-wide state the rest of the add-in
// reads; UnInitHandler saves and releases it all again when the add-in is
// disconnected or the last Outlook window closes.
//
// The hub sinks Outlook's objects the way a WithEvents member does: each sink
// is a platform::Connection kept next to the object, and releasing it
// disconnects the handler for good.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class clsAddIn {
public:
  clsAddIn() = default;
  ~clsAddIn() = default;
  clsAddIn(const clsAddIn&) = delete;
  clsAddIn& operator=(const clsAddIn&) = delete;

  // Called by the add-in object once it holds Outlook's application.
  // Initialises the add-in when Outlook shows at least one window (else the
  // first new window does), gives every open window its wrapper and sinks
  // the window lists. Records its own failures.
  void InitHandler(const outlook::ApplicationPtr& olApplication);
  // Saves and releases the process-wide state. Never fails towards its
  // caller; works on a hub that was never initialised as well.
  void UnInitHandler();

private:
  // --- Start-up ---------------------------------------------------------------
  void Init(const outlook::ApplicationPtr& olApp);
  void InitUserSettings();
  void LoadCategoryColors();
  void AssignDefaultFolders();
  outlook::ItemsPtr AssignDefaultFolderItems(const outlook::NameSpacePtr& oNameSpace, std::int32_t DefaultFolderType);
  void ConnectApplication();

  // --- Event handlers -----------------------------------------------------------
  void molApp_Startup();
  void molApp_Quit();
  void molApp_ItemSend(const outlook::ItemPtr& Item, bool& Cancel);
  void molApp_ItemContextMenuDisplay(const office::CommandBarPtr& CommandBar, const outlook::SelectionPtr& Selection);
  void molExplorers_NewExplorer(const outlook::ExplorerPtr& olExplorer);
  void molInspectors_NewInspector(const outlook::InspectorPtr& olInspector);
  void ApplySendCatActions(const outlook::ItemPtr& oItem, const std::string& sOldCategories,
                           std::string& sNewCategories);
  // A new window's wrapper (AddInsp for Outlook 2003 and notes, else
  // AddInsp2007).
  void AddInspectorWrapper(const outlook::InspectorPtr& olInspector);

  void olInboxItems_ItemAdd(const outlook::ItemPtr& Item);
  void olCalendarItems_ItemAdd(const outlook::ItemPtr& Item);
  void olTaskItems_ItemAdd(const outlook::ItemPtr& Item);
  void olSentMailItems_ItemAdd(const outlook::ItemPtr& Item);
  void olCalendarItems_ItemRemove();
  void olContactItems_ItemRemove();
  void olDeletedItems_ItemRemove();
  void olDraftItems_ItemRemove();
  void olInboxItems_ItemRemove();
  void olJournalItems_ItemRemove();
  void olJunkItems_ItemRemove();
  void olNotesItems_ItemRemove();
  void olOutboxItems_ItemRemove();
  void olSentMailItems_ItemRemove();
  void olTaskItems_ItemRemove();
  void ItemRemove(std::string_view signature);

  void WelcomeTimer_Timer();
  void mContextTimer_Timer();

  // A sunk object: the reference and the connections of its events.
  template <class T, std::size_t N>
  struct Sink {
    std::shared_ptr<T> object;
    platform::Connection connections[N];
    void Release() {
      for (auto& c : connections) c.Disconnect();
      object.reset();
    }
  };

  Sink<outlook::Application, 4> molApp;        // Startup, Quit, ItemSend, ItemContextMenuDisplay
  Sink<outlook::Explorers, 1> molExplorers;    // NewExplorer
  Sink<outlook::Inspectors, 1> molInspectors;  // NewInspector
  // ItemRemove, and ItemAdd for Inbox, Sent Mail, Calendar and Tasks.
  Sink<outlook::Items, 2> olCalendarItems;
  Sink<outlook::Items, 2> olContactItems;
  Sink<outlook::Items, 2> olDeletedItems;
  Sink<outlook::Items, 2> olDraftItems;
  Sink<outlook::Items, 2> olInboxItems;
  Sink<outlook::Items, 2> olJournalItems;
  Sink<outlook::Items, 2> olJunkItems;
  Sink<outlook::Items, 2> olNotesItems;
  Sink<outlook::Items, 2> olOutboxItems;
  Sink<outlook::Items, 2> olSentMailItems;
  Sink<outlook::Items, 2> olTaskItems;

  Sink<qyTimer, 1> WelcomeTimer;
  Sink<qyTimer, 1> mContextTimer;
};

}  // namespace qy
