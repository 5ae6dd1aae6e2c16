// Office's side of one COM add-in: it creates the add-in object, connects it
// and hands it what its version offers, in the order Office does:
//   creation (Initialize), OnConnection,
//   from Office 2007 on: CTPFactoryAvailable (when the object consumes panes),
//   from Office 2010 on: GetCustomUI for the main window's ribbon (and the
//     ribbon's onLoad), item-window ribbons when their windows open,
//   OnStartupComplete (for a connection at start-up, when the host's start-up
//   is over).
// Shut-down: OnBeginShutdown, OnDisconnection(ext_dm_HostShutdown), Terminate.
// The user (or code setting COMAddIn.Connect to False) disconnects with
// OnDisconnection(ext_dm_UserClosed) and Terminate; the add-in's ribbons and
// task panes go with it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/office/AddIn.h"
#include "platform/office/Ribbon.h"

namespace qy::office {

class AddInHost {
public:
  struct Options {
    std::int32_t officeVersion = 14;
    // The host application object given to OnConnection.
    ObjectRef application;
    // The add-in's entry in the host's COMAddIns (made when not given).
    COMAddInPtr entry;
    // Creates the add-in object (CoCreateInstance of its ProgID).
    std::function<std::shared_ptr<IDTExtensibility2>()> create;
    // The task pane factory for this add-in (made when not given, Office
    // 2007 and later).
    std::shared_ptr<CTPFactory> taskPanes;
    // How the ribbon reports faults; its officeVersion is the one above, its
    // addInName the entry's description (or ProgID) when left empty.
    RibbonHost::Options ribbon;
    // Load the main window's ribbon while connecting (Office 2010 and later).
    bool loadExplorerRibbon = true;
  };

  explicit AddInHost(Options options);
  ~AddInHost();
  AddInHost(const AddInHost&) = delete;
  AddInHost& operator=(const AddInHost&) = delete;

  // Creates and connects the add-in. A failure of OnConnection leaves it
  // unloaded (the entry's Connect False, the object released) and answers
  // false, as Office's "not loaded, a runtime error occurred" does.
  bool Connect(std::int32_t connectMode);
  // The host's start-up is over: OnStartupComplete, for an add-in connected
  // with ext_cm_Startup only.
  void StartupComplete();
  // Another add-in was connected or disconnected.
  void AddInsUpdate();
  // The host shuts down: OnBeginShutdown, then the disconnection.
  void Shutdown();
  // Disconnects with the mode given (ext_dm_UserClosed: the user or code).
  void Disconnect(std::int32_t removeMode);

  bool Connected() const { return connected_; }
  std::shared_ptr<IDTExtensibility2> Object() const { return object_; }
  COMAddInPtr Entry() const { return options_.entry; }
  std::shared_ptr<CTPFactory> TaskPanes() const { return options_.taskPanes; }
  // The add-in's ribbon while connected on Office 2007 and later, else null.
  RibbonHost* Ribbon() const { return ribbon_.get(); }
  std::int32_t OfficeVersion() const { return options_.officeVersion; }

  // What Office told the add-in, in order: "Initialize", "OnConnection(1)",
  // "CTPFactoryAvailable", "OnStartupComplete", "OnAddInsUpdate",
  // "OnBeginShutdown", "OnDisconnection(0)", "Terminate".
  const std::vector<std::string>& Calls() const { return calls_; }
  // Why the last connection failed ("" when it did not).
  const std::string& LoadError() const { return loadError_; }

  // Raised after the add-in was connected / disconnected.
  platform::Event<> AddInConnected;
  platform::Event<std::int32_t> AddInDisconnected;

private:
  void Release();
  Options options_;
  std::shared_ptr<IDTExtensibility2> object_;
  std::vector<std::shared_ptr<IDTExtensibility2>> released_;
  std::unique_ptr<RibbonHost> ribbon_;
  std::vector<std::unique_ptr<RibbonHost>> oldRibbons_;
  bool connected_ = false;
  bool startupMode_ = false;
  bool startupCompleted_ = false;
  std::vector<std::string> calls_;
  std::string loadError_;
  platform::Connection entryConnection_;
};

}  // namespace qy::office
