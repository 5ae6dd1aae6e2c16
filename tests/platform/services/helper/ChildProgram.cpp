// A small program the service tests start as a real child process. Its
// first argument says what it does:
//   exit N              ends with exit code N
//   sleep MS            sleeps MS milliseconds of real time, then ends with 0
//   args FILE ...       writes every argument (argv[0] included), one a line, into FILE
//   env NAME FILE       writes the variable's value (or "<unset>") into FILE
//   cwd FILE            writes the working folder into FILE
//   /StartDialog        plays the Dialog program: writes its arguments into
//                       "Dialog.args" of its working folder, waits the real
//                       milliseconds written in "Dialog.delay" there (if any),
//                       then shows the requested dialog on the machine named by
//                       QY_MACHINE_FOLDER through DialogHost::ShowShellDialog.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/pellwin/DialogHost.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int Dialog(int argc, char** argv) {
  std::string args;
  for (int i = 0; i < argc; ++i) args += std::string(argv[i]) + "\n";
  WriteText("Dialog.args", args);
  std::ifstream delayFile("Dialog.delay");
  int delay = 0;
  if (delayFile >> delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  const char* folder = std::getenv(qy::platform::kMachineFolderVariable);
  if (!folder) return 3;
  auto machine = qy::platform::Machine::Open(folder);
  qy::pellwin::DialogHost host(*machine);
  std::int32_t mode = 1;
  host.ShowShellDialog(mode);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string what = argv[1];
  if (what == "exit" && argc >= 3) return std::atoi(argv[2]);
  if (what == "sleep" && argc >= 3) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  if (what == "args" && argc >= 3) {
    std::string text;
    for (int i = 0; i < argc; ++i) text += std::string(argv[i]) + "\n";
    WriteText(argv[2], text);
    return 0;
  }
  if (what == "env" && argc >= 4) {
    const char* value = std::getenv(argv[2]);
    WriteText(argv[3], value ? value : "<unset>");
    return 0;
  }
  if (what == "cwd" && argc >= 3) {
    WriteText(argv[2], std::filesystem::current_path().string());
    return 0;
  }
  if (what == "/StartDialog") return Dialog(argc, argv);
  return 2;
}
