// Dialog: shows one message box, file window or progress window for the
// add-in outside Outlook's process, then ends. Started by Pellwin's
// DialogHost with the one argument "/StartDialog"; it finds the emulated
// machine the add-in runs on through QY_MACHINE_FOLDER, reads the request
// from the run-time registry branch there and leaves the result in it.
//
// The windows are answered by the machine's scripted user: the expectations
// that the host or a test wrote into the machine's user-script file.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "dialog_program/frmDialog.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"

namespace fs = std::filesystem;
using namespace qy;

namespace {

// The program's command line: its arguments after the program's name, as
// the one text the classic runtime gives.
std::string CommandLine(int argc, char** argv) {
  std::string command;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command += ' ';
    command += argv[i];
  }
  return command;
}

fs::path OwnPath(const char* argv0) {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  if (ec) path = fs::absolute(argv0, ec);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv(platform::kMachineFolderVariable);
  if (!folder || !*folder) {
    std::cerr << "Dialog: no machine to run on (" << platform::kMachineFolderVariable << " is not set)\n";
    return 1;
  }
  std::unique_ptr<platform::Machine> machine;
  try {
    machine = platform::Machine::Open(folder);
  } catch (const std::exception& e) {
    std::cerr << "Dialog: the machine in " << folder << " cannot be opened: " << e.what() << "\n";
    return 1;
  }

  Process& process = Process::Reset(*machine);
  process.module.path = OwnPath(argv[0]);
  process.module.major = QY_VERSION_MAJOR;
  process.module.minor = QY_VERSION_MINOR;
  process.module.revision = QY_VERSION_PATCH;

  forms::User& user = forms::User::Attach(*machine);
  user.AttachScriptFile(forms::User::ScriptPathFromEnvironment(folder));
  user.SetAsk(forms::User::TerminalAsk(std::cin, std::cout));

  {
    std::shared_ptr<dialog::frmDialog> form = forms::New<dialog::frmDialog>(*machine, CommandLine(argc, argv));
    IgnoreErrors([&] { form->Load(); });
    IgnoreErrors([&] { form->Unload(); });
  }

  forms::User::Detach(*machine);
  Process::Clear();
  return 0;
}
