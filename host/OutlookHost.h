// The program's Outlook: the emulated Outlook of one version with its
// mailbox, the COM add-ins it loads from their registration (in Office's
// order for the version), the add-ins' ribbons in its windows and its
// message loop. It also reports what the user would notice after each step:
// message boxes, ribbon errors, failures the add-in recorded, and (when
// followed) the add-in's trace.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/AddInLoader.h"
#include "platform/Events.h"
#include "platform/Processes.h"
#include "platform/office/AddInHost.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::platform {
class Machine;
}

namespace qy::outlook {
class Session;
}

namespace qy::host {

class Output;

// One registered add-in while Outlook runs.
struct LoadedAddIn {
  RegisteredAddIn registration;
  std::string clsid;
  std::filesystem::path library;
  std::unique_ptr<AddInLibrary> loaded;  // once Office created the object
  std::string loadError;                 // why the last creation failed
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  office::COMAddInPtr entry;
  std::shared_ptr<office::CTPFactory> panes;
  std::unique_ptr<office::AddInHost> host;
  // The add-in's ribbon in each open window (nullptr: none for that window).
  struct WindowRibbon {
    office::ObjectRef window;
    office::RibbonWindowPtr ribbon;
  };
  std::map<const void*, WindowRibbon> ribbons;
  const office::RibbonHost* ribbonHost = nullptr;  // the one the map belongs to
  std::size_t ribbonErrorsSeen = 0;
  platform::Connection disconnected;
};

class OutlookHost {
public:
  OutlookHost(platform::Machine& machine, Output& out, std::filesystem::path addInFolder);
  ~OutlookHost();
  OutlookHost(const OutlookHost&) = delete;
  OutlookHost& operator=(const OutlookHost&) = delete;

  // Starts Outlook: builds it from the mailbox, loads the add-ins registered
  // to load at start-up and runs the version's start order. Throws
  // outlook::MailboxError for a mailbox it cannot use.
  void Start(const std::filesystem::path& mailbox, std::int32_t version);

  // File > Exit. False when the user cancelled (an item window kept open).
  bool Quit();
  // Outlook has quit (by Quit or when its last window closed).
  bool HasQuit() const;
  // Once Outlook has quit: the add-in objects go and each library is told
  // it will be unloaded. Runs at most once (true then).
  bool FinishQuit();
  // At the end of the program: Outlook's objects go; the libraries are
  // handed over to be closed after the machine has gone (the machine's
  // windows and timers may still hold the add-ins' code).
  std::vector<std::unique_ptr<AddInLibrary>> Release();

  // A turn of the message loop after a user action: posted messages and due
  // timers, the ribbons of windows that opened or closed, Office's idle
  // update of the ribbons, then what the user would notice.
  void Turn();
  // Prints what appeared since the last report (message boxes, ribbon
  // errors, new failures in Error.log, followed trace lines).
  void Report();

  // The user unticks / ticks the add-in in the COM Add-ins dialog.
  bool Disconnect(LoadedAddIn& addIn);
  bool Connect(LoadedAddIn& addIn);

  platform::Machine& Machine() const { return machine_; }
  const outlook::ApplicationPtr& App() const { return app_; }
  outlook::Session& Session() const { return *session_; }
  std::int32_t Version() const { return version_; }
  const std::filesystem::path& AddInFolder() const { return addInFolder_; }
  const std::vector<std::unique_ptr<LoadedAddIn>>& AddIns() const { return addIns_; }
  // The add-in by ProgID (without regard to case); nullptr when unknown.
  LoadedAddIn* FindAddIn(const std::string& progId) const;
  // The item ids: those of the mailbox file, given to delivered items, or
  // made for any other item when it is first shown ("new-1", ...).
  std::string IdOf(const outlook::ItemPtr& item);
  outlook::ItemPtr ItemById(const std::string& id) const;
  void NameItem(const std::string& id, const outlook::ItemPtr& item);
  std::string NewItemId();

  // The user waits `ms` of the machine's clock. The Dialog program's windows
  // are programs of their own that run on the real clock, while Outlook's
  // clock here moves only when told to: once the add-in has ended its
  // progress run (a negative "Value"), the progress windows still open get
  // real time, up to `ms` and at most 5 s, to see that and close, as they
  // do while a user waits that long.
  void LetEndedProgressWindowsClose(std::uint64_t ms);

  // Follow the add-in's trace: print the lines it adds after each step.
  void FollowTrace(bool follow);
  bool FollowingTrace() const { return followTrace_; }

  // The ribbon id of the window an item opens in (empty: no ribbon).
  static std::string RibbonIdForItem(const outlook::ItemPtr& item);

private:
  void LoadAddIns();
  std::shared_ptr<office::IDTExtensibility2> CreateObject(LoadedAddIn& addIn);
  void SyncRibbons(LoadedAddIn& addIn);
  void SyncRibbons();
  void OnQuit();
  // Where the last report of a log file stopped: the file's identity and
  // the bytes shown.
  struct LogCursor {
    std::uintmax_t inode = 0;
    std::uintmax_t offset = 0;
  };
  void ReportLog(const std::filesystem::path& file, LogCursor& seen, const std::string& prefix);
  // The add-in's Dialog program started since the last report, and the
  // progress window it shows: its caption, and its value as the add-in last
  // wrote it (a negative value closes it).
  void ReportProgress();
  void NoteIds(const std::filesystem::path& mailbox);

  platform::Machine& machine_;
  Output& out_;
  std::filesystem::path addInFolder_;
  std::int32_t version_ = 15;
  outlook::ApplicationPtr app_;
  std::unique_ptr<outlook::Session> session_;
  std::vector<std::unique_ptr<LoadedAddIn>> addIns_;
  platform::Connection afterQuit_;
  bool finished_ = false;
  // Item ids: by id, and the id of each item object.
  std::map<std::string, std::weak_ptr<outlook::Item>> ids_;
  std::map<const outlook::Item*, std::string> idOf_;
  int nextId_ = 1;
  // What has been reported so far.
  std::size_t boxesSeen_ = 0;
  LogCursor errorLog_;
  std::size_t processesSeen_ = 0;
  // What each start of the Dialog program asked it for, noted as it started
  // (by its place among the started programs): the request's caption and
  // its action (a message box's text, a file window's request), which the
  // program and the add-in overwrite before the report comes.
  struct DialogRequest {
    std::string caption;
    std::string action;
  };
  std::map<std::size_t, DialogRequest> dialogRequests_;
  void NoteStartedProgram(std::size_t index, const platform::StartedProcess& process);
  bool progressShown_ = false;
  std::string progressValue_;
  LogCursor trace_;
  bool followTrace_ = false;
  // Libraries of an end that was not orderly: never closed.
  static inline std::vector<std::unique_ptr<AddInLibrary>> leftover_;
};

// "Outlook 2013" for 15.
std::string ProductName(std::int32_t version);

}  // namespace qy::host
