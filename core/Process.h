// Process-wide state. The add-in keeps a handful of values for the whole
// run (paths, flags, the pending error, cached documents). They are not
// scattered globals: each concern has one state struct, and one Process
// object owns them all together with the emulated machine the process runs
// on. Tests create a fresh Process per case (Process::Reset), so every case
// starts from the state of a newly loaded add-in.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/HuntERR31.h"
#include "core/OleDate.h"

// The state only points to these; the units that use them include their
// headers themselves.
namespace qy::platform {
class Machine;
}  // namespace qy::platform
namespace qy::outlook {
class Application;
}  // namespace qy::outlook
namespace qy::office {
class CommandBar;
class CommandBarPopup;
class ICTPFactory;
}  // namespace qy::office

namespace qy {

using XmlDoc = pugi::xml_document;
using XmlDocPtr = std::shared_ptr<pugi::xml_document>;

// The module (shared library or program) this process runs: what Windows
// would tell about the add-in's DLL or the Dialog program's executable.
struct ModuleInfo {
  std::filesystem::path path;  // full path of the module file
  int major = 0, minor = 0, revision = 0;
  std::uintptr_t instance = 0;  // the module's instance handle; 0 when unknown
};

// Values fixed at start-up and read everywhere (paths, names, flags).
struct Globals {
  std::filesystem::path gsAppFolder;
  std::filesystem::path gsErrorFileName;
  std::filesystem::path gsSettingsFileName;
  std::filesystem::path gsThemesFolder;
  std::string gsMenusFileName;
  // The menu document: the entry the Menu Builder opens at (kept in step by
  // renumbering), the entry a renumbering found marked to stay expanded, and
  // the entries the explorer and item-window menus build (for progress).
  std::string gsActionNode;
  std::string gsExpandedNodeName;
  std::int32_t glExplorerButtonCount = 0;
  std::int32_t glInspectorButtonCount = 0;
  // The running count of menu controls built or sunk (the progress of a
  // menu build or of the Word menu's re-sink).
  std::int32_t glLoadedButtonCount = 0;
  std::string gsAppTitle;
  std::string gsAppVersion;
  std::string gsOutlookExtendedVersion;
  std::string gsOutlookAddins;
  std::string gsEmailAddress;
  std::string gsHelpFile;  // the module's help-file setting
  std::string gsMsgBreak;
  std::string gsMessage;  // the request of the last dialog, for error records
  // The category copy buffer: the category string the Copy commands fill and
  // the Paste commands apply; memory only, empty at start.
  std::string gsPasteCategories;
  std::uintptr_t ghAppInstance = 0;
  std::int32_t glOutlookVersion = 0;

  bool gbDiagnostics = false;
  bool gbDisconnect = false;
  bool gbInit = false;
  bool gbOLStartupComplete = false;
  bool gbUpdatesChecked = false;
  bool gbAutomaticUpdateCheck = false;  // the update form was started by the first main window
  bool gbOLAppSet = false;
  bool gbDerazozadeMenu = false;
  bool gbFilterMenu = false;
  bool gbSearchMenu = false;
  // The grids' shared editing: an in-place button's action runs; the Type
  // of a Menu Builder row just before the user changed it; a scroll bar is
  // being measured. (The Menu Builder's own flags, loaded, closing, loading,
  // sorting, changes, the grid with the focus, its status-bar progress and
  // its tree's skipped row expansion, are its own process state,
  // MenuBuilderState in builder/frmReport.h.)
  bool gbInPlaceButton = false;
  std::int32_t glOldMenuTypeIndex = 0;
  bool gbUpdatingScrollbar = false;
  bool gbLoadError = false;  // the menus file is to count as failed at the next load
  bool gbProgressBar = false;
  // The progress of the long run in progress: the step reached of the total
  // (the percent shown is step / total x 100).
  std::int32_t glProgressStep = 0;
  std::int32_t glTotalProgressSteps = 0;
  bool gbClipboardSaved = false;
  // CR LF on Windows XP, empty on later Windows: warning texts put it where
  // Windows XP needs an extra line break.
  std::string gsXPLineBreak;

  std::shared_ptr<outlook::Application> golApp;
  XmlDocPtr goSettingsDoc;
  // Office's custom task pane factory, kept by the add-in object from the
  // moment Office offers it (Outlook 2010 and later); never cleared.
  std::shared_ptr<office::ICTPFactory> goCTPFactory;
  // The loaded menu document; empty until the menu loader has loaded it.
  XmlDocPtr goGlobalDoc;

  // --- Set by the event hub's initialisation and its user settings --------
  OleDate gdNowUTC{};                  // the start's time in UTC (update checks count from it)
  std::int32_t glOfficeTheme = 0;      // the Office theme code (Outlook 2007 and later)
  std::int32_t glStatusPaneFlag = 0;   // the Menu Builder's status panes: 1 with the older bar looks
  bool gbGetExplorerBar = false;       // Outlook 2003 and 2007: view switches rebuild the combo boxes
  std::int32_t gSearchEngineType = 0;  // SearchEngineType: 0 none, 4 Instant Search, 8 Lookeen, 16 Taglocity
  std::filesystem::path gsConversationsFileName;
  std::filesystem::path gsGlobalTemplateFilename;
  std::filesystem::path gsCombosFileName;
  std::filesystem::path gsActionsFileName;
  std::filesystem::path gsFoldersFileName;
  std::filesystem::path gsCategoriesFileName;
  std::filesystem::path gsLayoutsFileName;
  bool gbTaglocityInstalled = false;
  bool gbLookeenInstalled = false;
  bool gbEnglishOutlook = false;
  bool gbAutoExpandMenu = false;
  std::int32_t glMaxRecentMenuItems = 0;
  std::int32_t glComboBoxSaveOption = 0;
  bool gbShiftReplace = false;
  bool gbAddToComboBar = false;
  bool gbDisableCatActions = false;
  bool gbAllowDuplicateFilters = false;
  bool gbAllowDuplicateSearches = false;
  bool gbComboHideSiblings = false;
  bool gbComboReHideSiblings = false;
  bool gbComboHideChildren = false;
  bool gbComboReHideChildren = false;
  bool gbReportCatStats = false;
  std::int32_t glTotalCategoryReadCount = 0;
  // Run-time flags the initialisation puts back to their start values.
  bool gbBackupFile = false;
  bool gbGlobalDocLoading = false;
  bool gbNewMenusFile = false;
  bool gbMenusReloading = false;
  bool gbReportWizardLoad = false;
  bool gbApplyInstantSearch = true;
  std::string gsInstantSearchString;  // the search collected while gbApplyInstantSearch is off
  bool gbReloadWordMenu = true;
  bool gbResinkWordMenu = false;
  bool gbDockDragStarted = false;
  // Set by the hidden form's load from the Windows version.
  std::int32_t glCheckBoxImageBase = 0;
  std::int32_t glMessageIconImages = 0;
  // The documents of the hub's start-up: the undo document (memory only) and
  // the conversation memory; the layouts document.
  XmlDocPtr goUndoDoc;
  XmlDocPtr goConversationsDoc;
  XmlDocPtr goLayoutsDoc;
  // The combo-bar document (ComboBar.xml), saved at shutdown when loaded.
  XmlDocPtr goComboDoc;
  // The command bar of the item context menu being shown (Outlook 2007).
  std::shared_ptr<office::CommandBar> goContextMenuBar;
  // Where the menu opens again after the Menu Builder closes: the root
  // popup of the toolbar the Menu Builder was opened from, and whether that
  // was the toolbar of Word's e-mail editor (Outlook 2003).
  std::shared_ptr<office::CommandBarPopup> goEditMenuRootPopup;
  bool gbJump = false;

  // The start-time texts (add-in object, event hub, last main window, last
  // item window of Outlook 2003 or notes, last item window of 2007 and later)
  // and close-time texts (event hub, main window, the two item-window kinds)
  // shown in every error report.
  std::array<std::string, 5> startTimes;
  std::array<std::string, 4> closeTimes;
};

// The pending error as the error recording preserved it.
struct PreservedError {
  bool held = false;
  std::string time;  // "mm/dd/yy hh:nn:ss"
  std::int32_t number = 0;
  std::string description;
  std::string source;
  std::string helpFile;     // the user message of message-type numbers
  std::string helpContext;  // decimal text
  std::int32_t line = 0;
  std::uint32_t systemError = 0;
};

struct ErrState {
  PendingError pending;  // the error of the running handler ("Err")
  PreservedError preserved;
  std::string report;
  std::string method;
  std::string reportSource;
  std::string reportDescription;
  std::int32_t reportLine = 0;
  bool building = false;
  std::string releasedObjects;
};

// The central error handler's guard against re-entry.
struct HandlerState {
  bool busy = false;
  std::int32_t handledNumber = 0;
};

// Members of the settings unit: the localization file and its cache, and
// the language facts computed once per run.
struct SettingsState {
  std::filesystem::path msLocalizationsFileName;
  XmlDocPtr moLocalizationDoc;
  std::string msOSLanguageID;
  std::string msOSLanguageName;
  std::string msSearchLanguageName;
  std::string msOutlookLanguageID;
  std::string msOutlookLanguageName;
};

struct HardwareState {
  std::int32_t mlOSVersion = 0;
};

class Process {
public:
  explicit Process(platform::Machine& machine) : machine_(&machine) {}

  platform::Machine& machine() { return *machine_; }

  // The module-level state of a unit that keeps its own (a registry's list
  // and counter, a form's instance): created empty on first use and gone with
  // the process state. Units define their state struct next to their code.
  template <class T>
  T& State() {
    // Every per-item step of a long run asks for its unit's state: each
    // state type has a fixed slot, so asking is indexing (inline), and only
    // the first ask makes the state.
    const std::size_t index = StateSlot<T>();
    if (index < states_.size()) {
      if (void* state = states_[index].get()) return *static_cast<T*>(state);
    }
    return MakeState<T>(index);
  }

  ModuleInfo module;
  Globals g;
  ErrState err;
  HandlerState handler;
  SettingsState settings;
  HardwareState hardware;

  // The current process state. There is always one: a process starts with a
  // state on an in-memory machine until Reset installs the real one. Every
  // step of a long run asks: the answer is a pointer kept beside the state.
  static Process& Current() { return current_ ? *current_ : MakeCurrent(); }
  // Replaces the current state by a fresh one on the given machine.
  static Process& Reset(platform::Machine& machine);
  // Drops the current state (before its machine goes away); the next use
  // starts a fresh one on an in-memory machine.
  static void Clear();

private:
  // The current state, made on first use (the in-memory fallback).
  static Process& MakeCurrent();
  static inline Process* current_ = nullptr;

  platform::Machine* machine_;
  // The slot of a state type, the same in every process state; slots are
  // handed out as types are first asked for.
  static std::size_t NewStateSlot();
  template <class T>
  static std::size_t StateSlot() {
    static const std::size_t slot = NewStateSlot();
    return slot;
  }
  // The state of slot index, made empty. It is made before the slots are
  // looked at: making it may ask for (and so add) other states.
  template <class T>
  [[gnu::noinline]] T& MakeState(std::size_t index) {
    std::shared_ptr<T> state = std::make_shared<T>();
    if (index >= states_.size()) states_.resize(index + 1);
    states_[index] = state;
    stateOrder_.push_back(index);
    return *state;
  }
  std::vector<std::shared_ptr<void>> states_;  // by slot
  std::vector<std::size_t> stateOrder_;        // slots, oldest first
  // Releases the units' states, newest first, while this process is still
  // the current one (their destructors may use it).
  void ReleaseStates();
};

inline Process& P() {
  return Process::Current();
}
inline Globals& G() {
  return Process::Current().g;
}

}  // namespace qy
