/*
 * Sets up and tears down the surroundings the benchmarks run the add-in in. The constructor builds
 * a folder tree, fills the process-wide state with paths and version numbers, describes the Office
 * host and then connects. The order matters: state and settings come before the connection, and
 * the destructor undoes them in reverse.
 */
#include "bench/ConnectedAddIn.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "addin/ExplWrap.h"
#include "addin/dsrAddIn.h"
#include "core/Process.h"
#include "core/mSettings.h"

namespace qy::bench {

ConnectedAddIn::ConnectedAddIn(platform::Machine& machine, const outlook::ApplicationPtr& app, int version,
                               const std::string& sName) {
  const std::filesystem::path parent =
      machine.folder().empty() ? std::filesystem::temp_directory_path() : machine.folder();
  // The process id keeps two benchmark programs running at once out of each other's files; the
  // name "editor-read" in process 42 gives "qy-bench-editor-read-42".
  folder_ = parent / ("qy-bench-" + sName + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder_ / "Menus");
  std::filesystem::create_directories(folder_ / "Settings");
  Process& p = Process::Reset(machine);
  p.module.path = folder_ / "Quillory.dll";
  p.module.major = 2;
  p.module.minor = 1;
  p.module.revision = 0;
  p.module.instance = 0x10000000;
  p.g.gsAppFolder = folder_;
  p.g.gsAppTitle = "Quillory";
  p.g.gsAppVersion = "2.1.0";
  p.g.gsErrorFileName = folder_ / "Error.log";
  p.g.gsSettingsFileName = folder_ / "Settings" / "Settings.xml";
  const std::filesystem::path menus = folder_ / "Menus" / "Menus.xml";
  if (std::FILE* f = std::fopen(menus.string().c_str(), "wb")) {
    std::fputs("<?xml version=\"1.0\"?><Menus/>", f);
    std::fclose(f);
  }
  office::AddInHost::Options o;
  o.officeVersion = version;
  o.application = office::ObjectRef(office::ObjectKind::Application, app, "Application");
  o.entry = app->AddIns()->Add(dsrAddIn::kProgID, "Quillory Add-in for Outlook");
  o.create = [] { return std::make_shared<dsrAddIn>(); };
  if (version >= 12) {
    auto panes = std::make_shared<office::CTPFactory>();
    panes->RegisterControl(ExplWrap::kTaskPaneProgID,
                           [] { return std::make_shared<office::SimpleTaskPaneContent>(ExplWrap::kTaskPaneProgID); });
    o.taskPanes = panes;
  }
  host_ = std::make_unique<office::AddInHost>(o);
  // Comes after gsSettingsFileName is set and before Connect, so the menus path is already stored
  // when the add-in starts.
  mSettings::SaveXMLSetting("Settings", "MenusFileName", menus.string());
  const bool bConnected = host_->Connect(office::ext_cm_Startup);
  host_->StartupComplete();
  if (!bConnected) throw std::runtime_error("the add-in did not start");
}

ConnectedAddIn::~ConnectedAddIn() {
  // The host goes first, while the process state and the folder still exist; left to member
  // destruction, it would outlive both.
  host_.reset();
  Process::Clear();
  std::error_code ec;
  // The error_code overload reports failure through ec, so a file that can't be deleted throws
  // nothing out of the destructor.
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace qy::bench
