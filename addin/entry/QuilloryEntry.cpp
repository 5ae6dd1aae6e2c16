// The entry points of the add-in's shared library, which the host looks up
// after loading the library named by the add-in's class registration: the
// counterpart of DllGetClassObject and DllCanUnloadNow.
#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/HostCommands.h"
#include "addin/dsrAddIn.h"
#include "core/Process.h"
#include "platform/Machine.h"
#include "platform/office/AddIn.h"

namespace {

std::filesystem::path ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

std::uintptr_t ModuleBase() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModulePath), &info)) return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  return 0;
}

}  // namespace

// Creates the add-in object on the given machine. The first call binds the
// library's process state to that machine.
extern "C" __attribute__((visibility("default"))) int QuilloryCreateAddIn(
    qy::platform::Machine* machine, std::shared_ptr<qy::office::IDTExtensibility2>* object) {
  if (!machine || !object) return 0;
  qy::Process& p = qy::Process::Current();
  if (&p.machine() != machine) {
    qy::Process& fresh = qy::Process::Reset(*machine);
    fresh.module.path = ModulePath();
    fresh.module.major = QY_VERSION_MAJOR;
    fresh.module.minor = QY_VERSION_MINOR;
    fresh.module.revision = QY_VERSION_PATCH;
    fresh.module.instance = ModuleBase();
  }
  *object = std::make_shared<qy::dsrAddIn>();
  return 1;
}

// The host program's requests to the connected add-in (see
// addin/HostCommands.h): 1 when the request ran, 0 when it is unknown or the
// library's process state is not bound to that machine (no add-in object was
// created on it).
extern "C" __attribute__((visibility("default"))) int QuilloryHostCommand(qy::platform::Machine* machine,
                                                                          const std::vector<std::string>* words,
                                                                          std::string* answer) {
  if (!machine || !words || !answer || &qy::Process::Current().machine() != machine) return 0;
  return qy::HostCommands::Run(*words, *answer) ? 1 : 0;
}

// Called before the library is unloaded: drops the process state while the
// machine it runs on is still there.
extern "C" __attribute__((visibility("default"))) void QuilloryUnload() {
  qy::Process::Clear();
}
