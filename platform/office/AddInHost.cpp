#include "platform/office/AddInHost.h"

#include <exception>

namespace qy::office {

AddInHost::AddInHost(Options options) : options_(std::move(options)) {
  if (!options_.entry) options_.entry = std::make_shared<COMAddIn>("", "");
  if (!options_.taskPanes && options_.officeVersion >= 12) options_.taskPanes = std::make_shared<CTPFactory>();
  options_.ribbon.officeVersion = options_.officeVersion;
  if (options_.ribbon.addInName.empty()) {
    std::string name = options_.entry->Description();
    options_.ribbon.addInName = name.empty() ? options_.entry->ProgId() : name;
  }
  // Setting the entry's Connect flag connects or disconnects the add-in.
  entryConnection_ = options_.entry->ConnectRequested.Connect([this](COMAddInPtr, bool connect) {
    if (connect && !connected_)
      Connect(ext_cm_AfterStartup);
    else if (!connect && connected_)
      Disconnect(ext_dm_UserClosed);
  });
}

AddInHost::~AddInHost() {
  entryConnection_.Disconnect();
  if (ribbon_) ribbon_->Unload();
  if (object_) {
    try {
      object_->Terminate();
    } catch (...) {
    }
  }
}

bool AddInHost::Connect(std::int32_t connectMode) {
  if (connected_) return true;
  loadError_.clear();
  if (!options_.create) {
    loadError_ = "Not loaded. The COM Add-in could not be created.";
    return false;
  }
  std::shared_ptr<IDTExtensibility2> object;
  try {
    object = options_.create();
  } catch (const std::exception&) {
    object.reset();
  }
  if (!object) {
    loadError_ = "Not loaded. The COM Add-in could not be created.";
    return false;
  }
  object_ = object;
  calls_.push_back("Initialize");
  object_->Initialize();

  CustomArray custom;
  calls_.push_back("OnConnection(" + std::to_string(connectMode) + ")");
  try {
    object_->OnConnection(options_.application, connectMode, options_.entry, custom);
  } catch (const std::exception&) {
    loadError_ = "Not loaded. A runtime error occurred during the loading of the COM Add-in.";
    options_.entry->SetConnected(false);
    Release();
    return false;
  }
  connected_ = true;
  startupMode_ = connectMode == ext_cm_Startup;
  startupCompleted_ = false;
  options_.entry->SetConnected(true);

  // The task pane factory, from Office 2007 on.
  if (options_.officeVersion >= 12 && options_.taskPanes) {
    if (auto consumer = std::dynamic_pointer_cast<ICustomTaskPaneConsumer>(object_)) {
      calls_.push_back("CTPFactoryAvailable");
      try {
        consumer->CTPFactoryAvailable(options_.taskPanes);
      } catch (const std::exception&) {
      }
    }
  }
  // The ribbon, from Office 2007 on (item windows only there).
  if (options_.officeVersion >= 12 && connected_) {
    ribbon_ = std::make_unique<RibbonHost>(options_.ribbon, object_);
    if (options_.loadExplorerRibbon && options_.officeVersion >= 14) ribbon_->LoadRibbon("Microsoft.Outlook.Explorer");
  }
  if (connected_) AddInConnected.Raise();
  return connected_;
}

void AddInHost::StartupComplete() {
  if (!connected_ || !startupMode_ || startupCompleted_) return;
  startupCompleted_ = true;
  CustomArray custom;
  calls_.push_back("OnStartupComplete");
  try {
    object_->OnStartupComplete(custom);
  } catch (const std::exception&) {
  }
}

void AddInHost::AddInsUpdate() {
  if (!connected_) return;
  CustomArray custom;
  calls_.push_back("OnAddInsUpdate");
  try {
    object_->OnAddInsUpdate(custom);
  } catch (const std::exception&) {
  }
}

void AddInHost::Shutdown() {
  if (!connected_) return;
  CustomArray custom;
  calls_.push_back("OnBeginShutdown");
  try {
    object_->OnBeginShutdown(custom);
  } catch (const std::exception&) {
  }
  Disconnect(ext_dm_HostShutdown);
}

void AddInHost::Disconnect(std::int32_t removeMode) {
  if (!connected_) return;
  connected_ = false;
  options_.entry->SetConnected(false);
  CustomArray custom;
  calls_.push_back("OnDisconnection(" + std::to_string(removeMode) + ")");
  auto object = object_;
  try {
    object->OnDisconnection(removeMode, custom);
  } catch (const std::exception&) {
  }
  // The add-in's user interface goes with it.
  if (ribbon_) {
    ribbon_->Unload();
    // The disconnection may have been asked for from inside a callback that
    // is still running: keep the host until this host goes.
    oldRibbons_.push_back(std::move(ribbon_));
  }
  if (options_.taskPanes) options_.taskPanes->DeleteAll();
  Release();
  AddInDisconnected.Raise(removeMode);
}

void AddInHost::Release() {
  if (!object_) return;
  calls_.push_back("Terminate");
  try {
    object_->Terminate();
  } catch (const std::exception&) {
  }
  // Code of the object may still be running (it may have set its own
  // Connect flag): the object stays allocated until the host goes.
  released_.push_back(std::move(object_));
  object_.reset();
}

}  // namespace qy::office
