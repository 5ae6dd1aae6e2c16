// Outlook's object model as the add-in sees it: the application object and
// what hangs from it (see OutlookTypes.h for the conventions of every class).
// A mailbox fixture (Mailbox.h) builds an Application with its stores,
// folders, items, categories, add-ins and open windows; a Session (Session.h)
// drives it as a user would.
//
// Everything runs on the one UI thread of the emulated process; time comes
// from the machine's clock, windows from the machine's window tree.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/office/AddIn.h"
#include "platform/office/CommandBars.h"
#include "platform/office/OfficeTypes.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
class Windows;
}  // namespace qy::platform

namespace qy::word {
class Application;
}  // namespace qy::word

namespace qy::outlook {

// Application.LanguageSettings.
class LanguageSettings {
public:
  LanguageSettings(std::int32_t uiLanguage, std::int32_t installLanguage)
      : ui_(uiLanguage), install_(installLanguage) {}
  // msoLanguageIDUI, msoLanguageIDInstall, msoLanguageIDHelp,
  // msoLanguageIDExeMode, msoLanguageIDUIPrevious; any other value fails.
  std::int32_t LanguageID(std::int32_t msoAppLanguageID);
  platform::Faults faults;

  void SetUILanguage(std::int32_t id) { ui_ = id; }

private:
  std::int32_t ui_;
  std::int32_t install_;
};

// The full version text Outlook of a major version reports by default
// ("11.0.8169.0", "12.0.6672.5000", "14.0.7015.1000", "15.0.4420.1017").
std::string DefaultVersionText(std::int32_t majorVersion);

class Application : public std::enable_shared_from_this<Application> {
public:
  struct Options {
    std::int32_t version = 15;  // the major version: 11, 12, 14, 15
    std::string versionText;    // empty: DefaultVersionText(version)
    std::int32_t uiLanguage = 1033;
    std::int32_t installLanguage = 1033;
    // Outlook 2003: Word is the e-mail editor (mail and posts open in Word).
    bool wordMail = false;
    std::string productCode;  // empty: one made from the version
  };

  // The machine must outlive the application.
  static ApplicationPtr Create(platform::Machine& machine, Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  std::int32_t Class();
  std::string Version();
  // "Microsoft Outlook"; "Outlook" from 2013.
  std::string Name();
  std::string ProductCode();
  // Only "MAPI" is known.
  NameSpacePtr GetNamespace(const std::string& type);
  NameSpacePtr Session();
  ExplorersPtr Explorers();
  InspectorsPtr Inspectors();
  // The main window the user works in (the last activated open one), or
  // Nothing when no main window is open.
  ExplorerPtr ActiveExplorer();
  InspectorPtr ActiveInspector();
  // The last activated open window, an Explorer or an Inspector.
  office::ObjectRef ActiveWindow();
  ItemPtr CreateItem(std::int32_t itemType);
  // An item from a template file (an Item element of the mailbox fixture's
  // form, see docs/ARCHITECTURE.md), new and not saved, for the folder (its
  // type's default folder when omitted).
  ItemPtr CreateItemFromTemplate(const std::string& templatePath, const FolderPtr& folder = nullptr);
  office::COMAddInsPtr COMAddIns();
  LanguageSettingsPtr LanguageSettings();
  // LanguageSettings.LanguageID(msoAppLanguageID).
  std::int32_t LanguageID(std::int32_t msoAppLanguageID);
  // Closes the item windows and main windows, then raises Quit.
  void Quit();

  struct Events {
    platform::Event<> Startup;
    platform::Event<> Quit;
    platform::Event<ItemPtr, bool&> ItemSend;
    // Outlook 2007 only: the item context menu's bar and the selection.
    platform::Event<office::CommandBarPtr, SelectionPtr> ItemContextMenuDisplay;
    platform::Event<> NewMail;
    // Outlook 2003 and later: the EntryIDs of the new items joined by ",".
    platform::Event<const std::string&> NewMailEx;
  } events;
  platform::Faults faults;

  // --- Host side ---------------------------------------------------------
  // The application as Office hands it to an add-in (OnConnection).
  office::ObjectRef Ref() {
    return office::ObjectRef(office::ObjectKind::Application, shared_from_this(), "Application");
  }
  platform::Machine& Machine() const { return machine_; }
  platform::Windows& Windows() const;
  std::int32_t MajorVersion() const { return options_.version; }
  // The machine's local time as an Outlook date.
  Date Now() const;
  NameSpacePtr Ns() const { return ns_; }
  std::shared_ptr<office::CommandBarSystem> CommandBarSystem() const { return commandBars_; }
  office::COMAddInsPtr AddIns() const { return comAddIns_; }
  bool WordMail() const { return options_.wordMail; }
  void SetWordMail(bool wordMail) { options_.wordMail = wordMail; }
  // The Word document of an item window edited by Word: by default a new
  // document of the Word application behind Outlook's editor (made on first
  // use; on Outlook 2003 its command bars dock in the first Word-edited
  // item window); a host may supply its own documents instead.
  using WordEditorFactory = std::function<office::ObjectRef(const InspectorPtr&)>;
  void SetWordEditorFactory(WordEditorFactory factory) { wordEditorFactory_ = std::move(factory); }
  office::ObjectRef MakeWordEditor(const InspectorPtr& inspector);
  std::shared_ptr<word::Application> WordApp() const { return word_; }
  // Closing the last window quits Outlook (true unless told otherwise, as
  // when Outlook was started by another program).
  void SetQuitWhenLastWindowCloses(bool quit) { quitWhenLastWindowCloses_ = quit; }
  bool HasQuit() const { return quit_; }
  // Outlook shuts down as File > Exit does; false when the user cancelled.
  bool QuitByUser() { return DoQuit(); }
  // Raised after Quit, when Outlook shuts its add-ins down.
  platform::Event<> AfterQuit;

  // Windows.
  std::vector<ExplorerPtr> OpenExplorers() const;
  std::vector<InspectorPtr> OpenInspectors() const;
  ExplorerPtr HostActiveExplorer() const;
  InspectorPtr HostActiveInspector() const;
  ExplorerPtr OpenExplorer(const FolderPtr& folder, bool show);
  InspectorPtr OpenInspector(const ItemPtr& item, bool show);
  void NoteActivated(const ExplorerPtr& explorer);
  void NoteActivated(const InspectorPtr& inspector);
  // A window closes: it leaves its list (ExplorerClosed before the
  // Explorer's Close event, InspectorClosed after the Inspector's), and
  // once it is gone Outlook may quit (After...).
  void ExplorerClosed(const ExplorerPtr& explorer);
  void AfterExplorerClosed(const ExplorerPtr& explorer);
  void InspectorClosed(const InspectorPtr& inspector);
  void AfterInspectorClosed(const InspectorPtr& inspector);
  // Outlook 2007's item context menu over a main window's selection: a new
  // popup bar with Outlook's entries ("Categor&ize" among them), announced
  // with ItemContextMenuDisplay. Nothing on other versions.
  office::CommandBarPtr ShowItemContextMenu(const ExplorerPtr& explorer);
  // An item left its folder or was deleted: the windows forget it.
  void ItemGone(const ItemPtr& item);

  // The items the mailbox fixture named by their Id attribute.
  void NameFixtureItem(const std::string& id, const ItemPtr& item);
  ItemPtr FixtureItem(const std::string& id) const;

  // Sending: the item goes to the Outbox; Outlook's transport moves it to
  // Sent Items at the next turn of the message loop (or RunTransport).
  void QueueTransport(const ItemPtr& item);
  // Sends what waits in the Outboxes now; answers how many items went.
  std::size_t RunTransport();
  std::size_t PendingTransport() const { return outgoing_.size(); }

  // Outlook's "Do you want to save changes?" for an item (the machine's
  // user answers): olSave, olDiscard, or -1 for Cancel.
  std::int32_t AskSaveChanges(const ItemPtr& item);

private:
  Application(platform::Machine& machine, Options options);
  void Init();
  void DefineBuiltInControls();
  void OnCommand(const office::CommandExecution& execution);
  void MaybeQuitAfterClose();
  bool DoQuit();
  void PostTransport();

  platform::Machine& machine_;
  Options options_;
  NameSpacePtr ns_;
  ExplorersPtr explorers_;
  InspectorsPtr inspectors_;
  office::COMAddInsPtr comAddIns_;
  LanguageSettingsPtr languageSettings_;
  std::shared_ptr<office::CommandBarSystem> commandBars_;
  platform::Connection commandConnection_;
  WordEditorFactory wordEditorFactory_;
  std::shared_ptr<word::Application> word_;
  std::int32_t wordDocuments_ = 0;
  // Activation order of the windows, most recent last.
  std::vector<office::WeakObjectRef> windowOrder_;
  std::vector<std::weak_ptr<Item>> outgoing_;
  std::map<std::string, std::weak_ptr<Item>> fixtureItems_;
  platform::HWND transportWindow_ = 0;
  bool transportPosted_ = false;
  bool quitWhenLastWindowCloses_ = true;
  bool quitting_ = false;
  bool quit_ = false;
};

}  // namespace qy::outlook
