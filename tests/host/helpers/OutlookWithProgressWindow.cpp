// A stand-in for Outlook's process in the end-to-end tests of the Dialog
// program: it opens the machine in the folder given, opens the add-in's
// progress window "Removing categories" through the Dialog program (a
// request that does not wait) and ends as soon as the window is on the
// screen, as Outlook would end under the window. The window is on the screen
// once the scripted user has taken the test's expectation for it from the
// machine's user-script file. It writes the Dialog program's process id into
// the file given, then leaves without any clean-up.
//
//   qy_outlook_with_progress <machine folder> <add-in folder> <pid file>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "core/Process.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/forms/User.h"

namespace fs = std::filesystem;
using namespace qy;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qy_outlook_with_progress <machine folder> <add-in folder> <pid file>\n";
    return 2;
  }
  std::unique_ptr<platform::Machine> machine = platform::Machine::Open(argv[1]);
  Process& p = Process::Reset(*machine);
  const fs::path addIn = argv[2];
  p.module.path = addIn / "Quillory.dll";
  Globals& g = p.g;
  g.gsAppFolder = addIn;
  g.gsErrorFileName = addIn / "Error.log";
  g.gsAppTitle = "Quillory";
  g.gbProgressBar = true;
  mTools::SaveProgressBarSettings("Removing categories", {}, true);
  if (mTools::DialogBox("Progress Bar", 64) != 0) return 3;
  const auto& started = machine->processes().Started();
  if (started.empty()) return 4;
  {
    std::ofstream out(argv[3]);
    out << started.back().pid << "\n";
  }
  const fs::path script = forms::User::ScriptFileFor(argv[1]);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    std::ifstream in(script);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (lines.find("Removing categories") == std::string::npos) break;
    if (std::chrono::steady_clock::now() > until) std::_Exit(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::_Exit(0);
}
