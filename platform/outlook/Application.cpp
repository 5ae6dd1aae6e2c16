/*
 * Builds and runs the root object of an emulated Outlook: it owns the namespace, the window lists,
 * the command bars, the add-in list and the Word application behind mail editing. Create
 * constructs and wires the object, after which command executions come back through OnCommand and
 * window activations and closings through NoteActivated and the Closed and AfterClosed pairs. The
 * activation order and the explorer and inspector lists together decide which window counts as
 * active. Sending is deferred: QueueTransport records an item, PostTransport posts a message to a
 * hidden window, and RunTransport does the move when that message is dispatched. Shutdown runs
 * through DoQuit, whether asked for by Quit, by the user or by the last window closing.
 */
#include "platform/outlook/Application.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Clipboard.h"
#include "platform/Machine.h"
#include "platform/SystemClock.h"
#include "platform/outlook/CategoriesDialog.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/FilterDialog.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Internal.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/SearchFolderDialogs.h"
#include "platform/win/Windows.h"
#include "platform/word/Word.h"

namespace qy::outlook {

namespace {

// Lies in the WM_USER range, where a number has meaning only to the window class that receives it,
// so it matters just to the transport window made in PostTransport.
constexpr std::uint32_t kTransportMessage = platform::WM_USER + 0x51;

// Types without a case of their own, mail included, fall through to Drafts, so the result is a
// usable folder kind for any input. Callers that must reject unknown types do so beforehand, as
// CreateItem does.
std::int32_t DefaultFolderOfItemType(std::int32_t itemType) {
  switch (itemType) {
    case olAppointmentItem:
      return olFolderCalendar;
    case olContactItem:
    case olDistributionListItem:
      return olFolderContacts;
    case olTaskItem:
      return olFolderTasks;
    case olJournalItem:
      return olFolderJournal;
    case olNoteItem:
      return olFolderNotes;
    case olPostItem:
      return olFolderInbox;
    default:
      return olFolderDrafts;
  }
}

// Inverts ClassOfItemType by trying each item type in turn, which relies on the type constants
// running without gaps from olMailItem to olDistributionListItem. A class that matches none is
// treated as mail, which DefaultFolderOfItemType then sends to Drafts.
std::int32_t ItemTypeOfClass(std::int32_t objectClass) {
  for (std::int32_t type = olMailItem; type <= olDistributionListItem; ++type)
    if (ClassOfItemType(type) == objectClass) return type;
  return olMailItem;
}

// PasteFace takes a button's face and mask from the machine's clipboard.
std::function<std::optional<office::ClipboardFace>()> ButtonFaceReader(platform::Machine& machine) {
  // The reader is stored in a command bar system and called later, so it captures a pointer to the
  // machine rather than this function's reference parameter. The machine has to outlive every
  // system given the reader.
  platform::Machine* m = &machine;
  return [m]() -> std::optional<office::ClipboardFace> {
    const auto face = platform::ReadButtonFace(m->clipboard());
    if (!face) return std::nullopt;
    return office::ClipboardFace{face->face, face->mask};
  };
}

}  // namespace

std::int32_t LanguageSettings::LanguageID(std::int32_t msoAppLanguageID) {
  // The fault check stands ahead of the work here and in the object model methods below, so a
  // failure raised by it leaves the object's state as it was.
  faults.MaybeFail("LanguageID");
  switch (msoAppLanguageID) {
    case msoLanguageIDUI:
    case msoLanguageIDHelp:
    case msoLanguageIDUIPrevious:
      return ui_;
    case msoLanguageIDInstall:
    case msoLanguageIDExeMode:
      return install_;
    default:
      throw InvalidArgument();
  }
}

std::string DefaultVersionText(std::int32_t majorVersion) {
  switch (majorVersion) {
    case 11:
      return "11.0.8169.0";
    case 12:
      return "12.0.6672.5000";
    case 14:
      return "14.0.7015.1000";
    case 15:
      return "15.0.4420.1017";
    default:
      return std::to_string(majorVersion) + ".0.0.0";
  }
}

Application::Application(platform::Machine& machine, Options options)
    : machine_(machine), options_(std::move(options)) {}

// The constructor is private, so make_shared cannot reach it and new is used. Init has to be a
// separate step because shared_from_this works only once a shared_ptr owns the object, which is
// not yet so inside the constructor.
ApplicationPtr Application::Create(platform::Machine& machine, Options options) {
  std::shared_ptr<Application> app(new Application(machine, std::move(options)));
  app->Init();
  return app;
}

void Application::Init() {
  auto self = shared_from_this();
  // Only empty options are filled in, so a caller's own version text or product code is kept.
  if (options_.versionText.empty()) options_.versionText = DefaultVersionText(options_.version);
  if (options_.productCode.empty()) {
    // The first group of the code needs eight digits: the 9, the version as two hex digits, then
    // five zeros. Version 12 is 0C in hex and version 15 is 0F.
    const std::string v = detail::Hex(static_cast<std::uint64_t>(options_.version), 2);
    options_.productCode = "{9" + v + "00000-0000-0000-0000-000000000000}";
  }
  ns_ = std::make_shared<NameSpace>(self);
  explorers_ = std::make_shared<outlook::Explorers>(self);
  inspectors_ = std::make_shared<outlook::Inspectors>(self);
  comAddIns_ = std::make_shared<office::COMAddIns>();
  languageSettings_ = std::make_shared<outlook::LanguageSettings>(options_.uiLanguage, options_.installLanguage);
  // The command bar system must exist before DefineBuiltInControls, which dereferences it, and
  // before the connection to its CommandExecuted event below.
  commandBars_ = office::CommandBarSystem::Create(options_.version);
  commandBars_->SetWindows(&machine_.windows());
  commandBars_->SetClipboardReader(ButtonFaceReader(machine_));
  DefineBuiltInControls();
  // The application owns the command bars, and they hold this handler. A strong pointer captured
  // here would close a cycle and keep the application from ever being destroyed.
  std::weak_ptr<Application> weak = self;
  commandConnection_ = commandBars_->CommandExecuted.Connect([weak](const office::CommandExecution& execution) {
    if (auto app = weak.lock()) app->OnCommand(execution);
  });
}

Application::~Application() {
  if (transportWindow_) {
    auto& w = machine_.windows();
    // The window belongs to the machine's window tree and may already have been destroyed there,
    // so the handle is checked first.
    if (w.IsWindow(transportWindow_)) w.DestroyWindow(transportWindow_);
  }
}

// Several ids registered here are matched again in OnCommand, so a change to one of them has to be
// made in both places. The categories commands depend on the version, and both places pass the
// same options_.version.
void Application::DefineBuiltInControls() {
  commandBars_->DefineBuiltIn(30124, "Current &View", office::msoControlPopup);
  commandBars_->DefineBuiltIn(1661, "&Refresh Current View", office::msoControlButton);
  commandBars_->DefineBuiltIn(9340, "Check for &Updates", office::msoControlButton);
  commandBars_->DefineBuiltIn(kFilterControlId, "&Filter...", office::msoControlButton);
  commandBars_->DefineBuiltIn(kNewSearchFolderControlId, "Search Fol&der...", office::msoControlButton);
  DefineCategoriesCommands(*commandBars_, options_.version);
}

// Carries out built-in commands for an open main window; a command from any other kind of window
// is ignored. The branches are tried in order and the first match wins, so the onAction test is
// reached only when no id matched.
void Application::OnCommand(const office::CommandExecution& execution) {
  if (execution.window.Kind() != office::ObjectKind::Explorer) return;
  auto explorer = execution.window.As<Explorer>();
  if (!explorer || explorer->IsClosed()) return;
  if (execution.id == 1661) {
    explorer->RefreshView();
  } else if (execution.id == kFilterControlId) {
    RunFilterDialog(machine_, explorer);
  } else if (execution.id == kNewSearchFolderControlId) {
    RunNewSearchFolderDialog(machine_, explorer);
  } else if (IsCategoriesCommand(execution.id, options_.version)) {
    RunCategoriesDialog(machine_, explorer);
  } else if (execution.onAction == kCurrentViewAction) {
    // The execution's parameter names the view to switch to. It is looked up in the folder shown
    // at this moment, and nothing happens when there is no folder or no such view.
    if (auto folder = explorer->ShownFolder())
      if (auto view = folder->FindView(execution.parameter)) explorer->SwitchView(view);
  }
}

platform::Windows& Application::Windows() const {
  return machine_.windows();
}

Date Application::Now() const {
  const auto t = machine_.clock().LocalTime();
  // An Outlook date counts days, with the time of day as the fraction, and a day has 86,400,000
  // milliseconds: 43,200,000 ms past midnight adds 0.5, which is noon. The cast comes before the
  // division so that the fraction survives.
  return static_cast<double>(platform::ToSerialMs(t)) / 86400000.0;
}

std::int32_t Application::Class() {
  faults.MaybeFail("Class");
  return olApplication;
}

std::string Application::Version() {
  faults.MaybeFail("Version");
  return options_.versionText;
}

std::string Application::Name() {
  faults.MaybeFail("Name");
  return options_.version >= 15 ? "Outlook" : "Microsoft Outlook";
}

std::string Application::ProductCode() {
  faults.MaybeFail("ProductCode");
  return options_.productCode;
}

NameSpacePtr Application::GetNamespace(const std::string& type) {
  faults.MaybeFail("GetNamespace");
  // Letter case does not matter, so "mapi" is accepted, while any other text, the empty one
  // included, throws.
  if (!detail::SameNoCase(type, "MAPI")) throw InvalidArgument();
  return ns_;
}

NameSpacePtr Application::Session() {
  faults.MaybeFail("Session");
  return ns_;
}

ExplorersPtr Application::Explorers() {
  faults.MaybeFail("Explorers");
  return explorers_;
}

InspectorsPtr Application::Inspectors() {
  faults.MaybeFail("Inspectors");
  return inspectors_;
}

// Returns a fresh vector, not the live list. DoQuit relies on this: closing a window can take it
// out of the list through ExplorerClosed while the loop is still walking.
std::vector<ExplorerPtr> Application::OpenExplorers() const {
  std::vector<ExplorerPtr> open;
  for (const auto& e : explorers_->List())
    if (!e->IsClosed()) open.push_back(e);
  return open;
}

std::vector<InspectorPtr> Application::OpenInspectors() const {
  std::vector<InspectorPtr> open;
  for (const auto& i : inspectors_->List())
    if (!i->IsClosed()) open.push_back(i);
  return open;
}

// Walks the activation order from its end, so the most recently activated main window is tried
// first. Entries in windowOrder_ are not removed when a window closes, which is why each candidate
// is tested again here.
ExplorerPtr Application::HostActiveExplorer() const {
  for (auto it = windowOrder_.rbegin(); it != windowOrder_.rend(); ++it) {
    auto ref = it->Lock();
    if (ref.Kind() != office::ObjectKind::Explorer) continue;
    auto explorer = ref.As<Explorer>();
    // Being open is not enough: ExplorerClosed takes a window off the list as a step of its own,
    // and a window already off the list must not be reported as active.
    if (!explorer->IsClosed() &&
        std::find(explorers_->List().begin(), explorers_->List().end(), explorer) != explorers_->List().end())
      return explorer;
  }
  // Reached when no activated main window qualifies, for example when a window was opened without
  // being shown. The one opened last is taken, since OpenExplorer appends to the list.
  const auto open = OpenExplorers();
  return open.empty() ? nullptr : open.back();
}

InspectorPtr Application::HostActiveInspector() const {
  for (auto it = windowOrder_.rbegin(); it != windowOrder_.rend(); ++it) {
    auto ref = it->Lock();
    if (ref.Kind() != office::ObjectKind::Inspector) continue;
    auto inspector = ref.As<Inspector>();
    if (!inspector->IsClosed()) return inspector;
  }
  const auto open = OpenInspectors();
  return open.empty() ? nullptr : open.back();
}

ExplorerPtr Application::ActiveExplorer() {
  faults.MaybeFail("ActiveExplorer");
  return HostActiveExplorer();
}

InspectorPtr Application::ActiveInspector() {
  faults.MaybeFail("ActiveInspector");
  return HostActiveInspector();
}

// Both kinds of window share one activation order. If an explorer and then an inspector were
// activated, the inspector is returned, and once it closes the explorer is. Without a usable
// entry, an open explorer is preferred to an open inspector, and with neither the result is an
// empty reference.
office::ObjectRef Application::ActiveWindow() {
  faults.MaybeFail("ActiveWindow");
  for (auto it = windowOrder_.rbegin(); it != windowOrder_.rend(); ++it) {
    auto ref = it->Lock();
    if (ref.Kind() == office::ObjectKind::Explorer && !ref.As<Explorer>()->IsClosed()) return ref;
    if (ref.Kind() == office::ObjectKind::Inspector && !ref.As<Inspector>()->IsClosed()) return ref;
  }
  if (auto explorer = HostActiveExplorer()) return explorer->Ref();
  if (auto inspector = HostActiveInspector()) return inspector->Ref();
  return {};
}

ItemPtr Application::CreateItem(std::int32_t itemType) {
  faults.MaybeFail("CreateItem");
  const std::int32_t objectClass = ClassOfItemType(itemType);
  // ClassOfItemType yields zero for an unknown type, so a bad argument is rejected before an item
  // is made.
  if (!objectClass) throw InvalidArgument();
  auto item = MakeItem(shared_from_this(), objectClass);
  // The item is given a parent folder but is not inserted into it here. Without a default store it
  // is returned with no parent set by this method.
  if (auto store = ns_->HostDefaultStore())
    item->SetParentFolder(store->DefaultFolder(DefaultFolderOfItemType(itemType)));
  return item;
}

ItemPtr Application::CreateItemFromTemplate(const std::string& templatePath, const FolderPtr& folder) {
  faults.MaybeFail("CreateItemFromTemplate");
  // Built up front because two failures share it: a file that cannot be opened and a file whose
  // text is not a valid item.
  const std::string cannotOpen =
      "Cannot open file: " + templatePath +
      ".\r\nThe file may not exist, you may not have permission to open it, or it may be open in another program. "
      "Right-click the folder that contains the file, and then click Properties to check your permissions for the "
      "folder.";
  std::ifstream in(templatePath, std::ios::binary);
  if (templatePath.empty() || !in) throw OperationFailed(cannotOpen);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ItemPtr item;
  try {
    item = ItemFromTemplateText(shared_from_this(), bytes);
  } catch (const MailboxError&) {
    throw OperationFailed(cannotOpen);
  }
  // The caller's folder wins. Otherwise the item's class is turned back into an item type to find
  // the default folder, so a contact template lands in Contacts. Without a default store the
  // target stays null and is passed on as such.
  FolderPtr target = folder;
  if (!target)
    if (auto store = ns_->HostDefaultStore())
      target = store->DefaultFolder(DefaultFolderOfItemType(ItemTypeOfClass(item->Info().objectClass)));
  item->SetParentFolder(target);
  return item;
}

office::COMAddInsPtr Application::COMAddIns() {
  faults.MaybeFail("COMAddIns");
  return comAddIns_;
}

LanguageSettingsPtr Application::LanguageSettings() {
  faults.MaybeFail("LanguageSettings");
  return languageSettings_;
}

std::int32_t Application::LanguageID(std::int32_t msoAppLanguageID) {
  // Passes through two fault checks: the application's for "LanguageSettings" and then the
  // settings object's own for "LanguageID".
  return LanguageSettings()->LanguageID(msoAppLanguageID);
}

// The result of DoQuit is dropped, so a cancelled exit returns normally; HasQuit tells whether it
// went through.
void Application::Quit() {
  faults.MaybeFail("Quit");
  DoQuit();
}

// Returns whether Outlook has quit. A nested call made while windows are closing returns false at
// once, and a call after a finished quit returns true without raising the events again.
bool Application::DoQuit() {
  if (quitting_ || quit_) return quit_;
  // Also stops MaybeQuitAfterClose from starting a second quit when the loops below close the last
  // window.
  quitting_ = true;
  // The item windows first (each may ask to save, and Cancel stops the
  // exit), then the main windows, then Quit.
  for (const auto& inspector : OpenInspectors()) {
    // On Cancel the flag is cleared so that a later quit can start. Item windows closed earlier in
    // the loop stay closed, and no main window has been touched yet.
    if (!inspector->CloseWindow(olPromptForSave)) {
      quitting_ = false;
      return false;
    }
  }
  for (const auto& explorer : OpenExplorers()) explorer->CloseWindow();
  events.Quit.Raise();
  // Set after the Quit event and before AfterQuit, so handlers of the first still see HasQuit as
  // false and handlers of the second see it as true.
  quit_ = true;
  quitting_ = false;
  AfterQuit.Raise();
  return true;
}

// Supplies the document behind an item window. A factory set by the host takes over completely;
// otherwise one Word application is created on first use and shared by later documents.
office::ObjectRef Application::MakeWordEditor(const InspectorPtr& inspector) {
  if (wordEditorFactory_) return wordEditorFactory_(inspector);
  if (!word_) {
    auto system = office::CommandBarSystem::Create(options_.version);
    system->SetWindows(&machine_.windows());
    system->SetClipboardReader(ButtonFaceReader(machine_));
    // On version 11 the window of the inspector that triggers this first use is handed to Word;
    // later inspectors do not change it. Other versions, or a call without an inspector, pass 0.
    word_ = word::Application::Create(system, "Normal.dot", options_.version == 11 && inspector ? inspector->Hwnd() : 0,
                                      &machine_.files());
  }
  // On 2003 the mail is edited in its own Word window (the item window).
  ++wordDocuments_;
  // The counter rises for every document but is used only in the name of one without an inspector.
  // After two item windows, such a document is called "Document3".
  auto document =
      inspector ? word_->AddDocument(inspector->MailDocumentName(), options_.version == 11 ? inspector->Hwnd() : 0)
                : word_->AddDocument("Document" + std::to_string(wordDocuments_));
  return office::ObjectRef(office::ObjectKind::Document, document, "Document");
}

ExplorerPtr Application::OpenExplorer(const FolderPtr& folder, bool show) {
  if (!folder) throw InvalidArgument();
  auto explorer = std::make_shared<Explorer>(shared_from_this(), folder);
  explorer->Init();
  // Listed before NewExplorer is raised, so a handler that looks through the open windows finds
  // the new one.
  explorers_->List().push_back(explorer);
  explorers_->events.NewExplorer.Raise(explorer);
  // A NewExplorer handler may have closed the window, in which case it must not be displayed. The
  // closed window is still returned.
  if (show && !explorer->IsClosed()) explorer->Display();
  return explorer;
}

InspectorPtr Application::OpenInspector(const ItemPtr& item, bool show) {
  if (!item) throw InvalidArgument();
  // An item has at most one open inspector: a second request returns the existing window, shown if
  // asked, and raises no NewInspector. A closed inspector does not count and is replaced.
  if (auto existing = item->OpenInspector(); existing && !existing->IsClosed()) {
    if (show) existing->Show();
    return existing;
  }
  auto inspector = std::make_shared<Inspector>(shared_from_this(), item);
  inspector->Init();
  // Tied to the item before NewInspector is raised, so a handler that opens the same item is given
  // this window instead of making another.
  item->SetInspector(inspector);
  inspectors_->List().push_back(inspector);
  inspectors_->events.NewInspector.Raise(inspector);
  if (show && !inspector->IsClosed()) inspector->Show();
  return inspector;
}

// Moves the window to the end of the activation order. Its older entry is removed first, along
// with references to windows that no longer exist, so each window appears once: with A, B, C in
// the list, activating A leaves B, C, A.
void Application::NoteActivated(const ExplorerPtr& explorer) {
  windowOrder_.erase(std::remove_if(windowOrder_.begin(), windowOrder_.end(),
                                    [&](const office::WeakObjectRef& w) {
                                      auto ref = w.Lock();
                                      return ref.IsNothing() || ref.Get() == explorer;
                                    }),
                     windowOrder_.end());
  windowOrder_.push_back(explorer->Ref());
}

// Works as the explorer overload does and on the same vector, which is what lets ActiveWindow
// compare the two kinds by recency.
void Application::NoteActivated(const InspectorPtr& inspector) {
  windowOrder_.erase(std::remove_if(windowOrder_.begin(), windowOrder_.end(),
                                    [&](const office::WeakObjectRef& w) {
                                      auto ref = w.Lock();
                                      return ref.IsNothing() || ref.Get() == inspector;
                                    }),
                     windowOrder_.end());
  windowOrder_.push_back(inspector->Ref());
}

// Only takes the window off the list. The decision to quit waits for AfterExplorerClosed, so that
// Outlook does not shut down in the middle of a window's closing.
void Application::ExplorerClosed(const ExplorerPtr& explorer) {
  auto& list = explorers_->List();
  list.erase(std::remove(list.begin(), list.end(), explorer), list.end());
}

void Application::AfterExplorerClosed(const ExplorerPtr&) {
  MaybeQuitAfterClose();
}

void Application::InspectorClosed(const InspectorPtr& inspector) {
  auto& list = inspectors_->List();
  list.erase(std::remove(list.begin(), list.end(), inspector), list.end());
}

void Application::AfterInspectorClosed(const InspectorPtr&) {
  MaybeQuitAfterClose();
}

// Does nothing during a quit, because DoQuit closes windows itself and each closing may lead back
// here. Both kinds of window must be gone before the quit starts.
void Application::MaybeQuitAfterClose() {
  if (!quitWhenLastWindowCloses_ || quitting_ || quit_) return;
  if (!OpenExplorers().empty() || !OpenInspectors().empty()) return;
  DoQuit();
}

void Application::ItemGone(const ItemPtr& item) {
  for (const auto& explorer : OpenExplorers()) explorer->ItemGone(item);
}

office::CommandBarPtr Application::ShowItemContextMenu(const ExplorerPtr& explorer) {
  // The version test is for equality, so later versions get null as well as earlier ones.
  if (options_.version != 12 || !explorer || explorer->IsClosed()) return nullptr;
  auto bars = explorer->HostCommandBars();
  for (const auto& bar : bars->Bars())
    if (!bar->Deleted() && bar->Name() == "Context Menu") bar->Delete();
  // The last two arguments make it an ordinary bar rather than a menu bar, and a temporary one.
  auto bar = bars->Add(std::string("Context Menu"), office::msoBarPopup, false, true);
  auto controls = bar->Controls();
  // The group flag puts a separator above the entry, so "&Reply" starts a new section while
  // "&Open" does not.
  struct Entry {
    const char* caption;
    std::int32_t type;
    bool group;
  };
  static const Entry entries[] = {
      {"&Open", office::msoControlButton, false},
      {"&Print", office::msoControlButton, false},
      {"&Reply", office::msoControlButton, true},
      {"Reply to A&ll", office::msoControlButton, false},
      {"For&ward", office::msoControlButton, false},
      {"Follow &Up", office::msoControlPopup, true},
      {"Categor&ize", office::msoControlPopup, false},
      {"Mark as Unr&ead", office::msoControlButton, false},
      {"Find All", office::msoControlPopup, true},
      {"Create &Rule...", office::msoControlButton, false},
      {"Junk E-mail", office::msoControlPopup, false},
      {"&Delete", office::msoControlButton, true},
      {"Mo&ve to Folder...", office::msoControlButton, false},
      {"Message &Options...", office::msoControlButton, false},
  };
  for (const auto& entry : entries) {
    auto control = controls->Add(entry.type, std::nullopt, std::nullopt, std::nullopt, true);
    control->Caption(entry.caption);
    control->BeginGroup(entry.group);
  }
  auto selection = explorer->MakeSelection();
  // Raised when the built-in entries are in place, so that handlers can add to them or look them
  // up by caption, and before the popup is shown.
  events.ItemContextMenuDisplay.Raise(bar, selection);
  // A handler may have deleted the bar. It is then not shown, though the pointer is still
  // returned.
  if (!bar->Deleted()) bar->ShowPopup();
  return bar;
}

void Application::NameFixtureItem(const std::string& id, const ItemPtr& item) {
  // Held weakly, so naming an item does not keep it alive. Using an id again replaces the earlier
  // item.
  fixtureItems_[id] = item;
}

ItemPtr Application::FixtureItem(const std::string& id) const {
  auto it = fixtureItems_.find(id);
  // Null stands both for an id that was never named and for an item that no longer exists.
  return it == fixtureItems_.end() ? nullptr : it->second.lock();
}

// The queue holds weak references, so waiting here does not keep an item alive. Whether it may be
// sent is judged in RunTransport, not now.
void Application::QueueTransport(const ItemPtr& item) {
  outgoing_.push_back(item);
  PostTransport();
}

void Application::PostTransport() {
  // One pending message serves the whole queue: three items queued before the message loop turns
  // cause one post and one run.
  if (transportPosted_) return;
  auto& w = machine_.windows();
  // The hidden window is made on first use and again if it has been destroyed since.
  if (!transportWindow_ || !w.IsWindow(transportWindow_)) {
    platform::WindowSpec spec;
    spec.className = "OutlookSpooler";
    spec.text = "Outlook Spooler";
    spec.visible = false;
    spec.exStyle = platform::WS_EX_TOOLWINDOW | platform::WS_EX_NOACTIVATE;
    // The window lives in the machine's tree and its procedure may be called when the application
    // is gone. The weak pointer turns a late transport message into a no-op.
    std::weak_ptr<Application> weak = weak_from_this();
    platform::Windows* windows = &w;
    spec.proc = [weak, windows](platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam,
                                platform::LPARAM lParam) -> platform::LRESULT {
      if (msg == kTransportMessage) {
        if (auto app = weak.lock()) app->RunTransport();
        return 0;
      }
      return windows->DefWindowProc(hwnd, msg, wParam, lParam);
    };
    transportWindow_ = w.CreateWindowEx(spec);
  }
  // Takes the result of the post, so after a failed one the next queued item tries again.
  transportPosted_ = w.PostMessage(transportWindow_, kTransportMessage, 0, 0);
}

// Sends the queued items still stored in an Outbox and returns how many went. It can also be
// called directly; the message still pending then finds only what was queued since, or nothing.
std::size_t Application::RunTransport() {
  transportPosted_ = false;
  // The flag is cleared and the queue emptied before any item is handled, so an item queued during
  // the loop goes into a fresh queue and posts its own message.
  auto outgoing = std::move(outgoing_);
  outgoing_.clear();
  std::size_t sent = 0;
  for (const auto& weak : outgoing) {
    auto item = weak.lock();
    // Entries skipped here or by the Outbox test below are dropped, not queued again. An item the
    // user deleted or moved out of the Outbox is therefore not sent by this run.
    if (!item || item->IsDeleted() || !item->IsStored()) continue;
    auto outbox = item->HostParent();
    if (!outbox || outbox->DefaultFolderKind() != olFolderOutbox) continue;
    // The item leaves the Outbox and the open main windows before it is marked as sent and filed,
    // so those windows do not go on holding it as part of the old folder.
    outbox->EraseItem(item);
    ItemGone(item);
    item->MarkSent(Now());
    auto store = outbox->OwnerStore();
    auto sentItems = store ? store->DefaultFolder(olFolderSentMail) : nullptr;
    if (sentItems) {
      sentItems->InsertItem(item);
    } else {
      // With no Sent Items folder to hold it, the item is unregistered and marked as deleted. It
      // still counts as sent.
      ns_->Unregister(item);
      item->MarkDeleted();
    }
    ++sent;
  }
  return sent;
}

// With no item, or an item without an inspector, the message box has no owner window.
std::int32_t Application::AskSaveChanges(const ItemPtr& item) {
  platform::HWND owner = 0;
  if (auto inspector = item ? item->OpenInspector() : nullptr) owner = inspector->Hwnd();
  const int answer = machine_.ui().MessageBox(owner, "Do you want to save changes?",
                                              options_.version >= 15 ? "Outlook" : "Microsoft Outlook",
                                              0x3 /* MB_YESNOCANCEL */ | platform::MB_ICONEXCLAMATION);
  switch (answer) {
    case platform::IDNO:
      return olDiscard;
    case platform::IDCANCEL:
      // Outside the olSave and olDiscard values, so a caller can tell Cancel from a choice.
      return -1;
    // Yes arrives here, as does any answer other than No and Cancel, so an unexpected result keeps
    // the changes.
    default:
      return olSave;
  }
}

}  // namespace qy::outlook
