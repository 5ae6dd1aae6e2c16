// How Outlook finds and creates a COM add-in here: it reads the add-in
// entries under Outlook's add-in key, follows the ProgID to its class
// registration and the library that serves it, loads that library and asks
// its entry point for the object. A proxy around the object notes every call
// Office makes on it, so that the host can show the order Office used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RecentList.h"
#include "platform/office/AddIn.h"

namespace qy::platform {
class Machine;
class Registry;
}  // namespace qy::platform

namespace qy::host {

// One entry under Outlook's add-in key.
struct RegisteredAddIn {
  std::string progId;
  std::string keyPath;  // "HKCU\Software\Microsoft\Office\Outlook\Addins\<ProgID>"
  std::string friendlyName;
  std::string description;
  std::uint32_t loadBehavior = 0;
  bool currentUser = true;  // HKCU (else HKLM)
};

// The user's entries, then the machine's (an entry of the user hides one of
// the machine with the same ProgID).
std::vector<RegisteredAddIn> ReadRegisteredAddIns(platform::Registry& reg);

// The library that serves a ProgID (HKCR\<ProgID>\Clsid, then
// HKCR\CLSID\{...}\InprocServer32); empty with the reason when there is none.
std::filesystem::path ServerOf(platform::Registry& reg, const std::string& progId, std::string& clsid,
                               std::string& why);

// A loaded add-in library with its entry points.
class AddInLibrary {
public:
  using CreateFn = int (*)(platform::Machine*, std::shared_ptr<office::IDTExtensibility2>*);
  using UnloadFn = void (*)();
  using CommandFn = int (*)(platform::Machine*, const std::vector<std::string>*, std::string*);

  // Loads the library; nullptr with the reason in error.
  static std::unique_ptr<AddInLibrary> Load(const std::filesystem::path& file, std::string& error);
  ~AddInLibrary();
  AddInLibrary(const AddInLibrary&) = delete;
  AddInLibrary& operator=(const AddInLibrary&) = delete;

  // A new add-in object on the machine; nullptr when the library refuses.
  std::shared_ptr<office::IDTExtensibility2> Create(platform::Machine& machine) const;
  // Tells the library it is about to go (its process state is dropped).
  void Unload();
  // Hands a request of the host program to the add-in running on the
  // machine (the library's QuilloryHostCommand); false when the library
  // offers no such entry, was unloaded or does not know the request.
  bool Command(platform::Machine& machine, const std::vector<std::string>& words, std::string& answer) const;
  const std::filesystem::path& File() const { return file_; }

private:
  AddInLibrary() = default;
  void* handle_ = nullptr;
  CreateFn create_ = nullptr;
  UnloadFn unload_ = nullptr;
  CommandFn command_ = nullptr;
  bool unloaded_ = false;
  std::filesystem::path file_;
};

// What Office told an add-in, in order.
struct OfficeCall {
  std::string text;       // "OnConnection(ext_cm_Startup)", "GetCustomUI(Microsoft.Outlook.Explorer)", ...
  bool callback = false;  // a ribbon callback (by name through the dispatch interface)
};

// The log keeps every call of the connection (they come a few per connection)
// but only the most recent kKeptCallbacks ribbon callbacks, which come by the
// hundred whenever Office redraws a ribbon: a long session does not grow with
// them, and the log still knows how many there were.
class CallLog {
public:
  static constexpr std::size_t kKeptCallbacks = 1000;

  void Add(OfficeCall call) {
    if (call.callback) {
      callbacks_.Add(call);
    } else {
      calls_.push_back(call);
    }
    if (onCall) onCall(call);
  }
  // The add-in has returned from the call (or failed in it).
  void Returned(const OfficeCall& call) {
    if (onReturn) onReturn(call);
  }
  // The calls other than callbacks, in order.
  const std::vector<OfficeCall>& Calls() const { return calls_; }
  // The most recent callbacks, in order, with the count of all of them.
  const platform::RecentList<OfficeCall>& Callbacks() const { return callbacks_; }
  // Told of every call as it is made (before the add-in runs it) and when
  // it is over.
  std::function<void(const OfficeCall&)> onCall;
  std::function<void(const OfficeCall&)> onReturn;

private:
  std::vector<OfficeCall> calls_;
  platform::RecentList<OfficeCall> callbacks_{kKeptCallbacks};
};

// Stands between Office and the add-in object: offers what the object
// offers, notes each call in the log and hands it on.
class AddInProxy : public office::IDTExtensibility2,
                   public office::IRibbonExtensibility,
                   public office::ICustomTaskPaneConsumer,
                   public office::IDispatchCallbacks {
public:
  AddInProxy(std::shared_ptr<office::IDTExtensibility2> inner, std::shared_ptr<CallLog> log);

  void Initialize() override;
  void Terminate() override;
  void OnConnection(const office::ObjectRef& application, std::int32_t connectMode,
                    const office::COMAddInPtr& addInInst, office::CustomArray& custom) override;
  void OnDisconnection(std::int32_t removeMode, office::CustomArray& custom) override;
  void OnAddInsUpdate(office::CustomArray& custom) override;
  void OnStartupComplete(office::CustomArray& custom) override;
  void OnBeginShutdown(office::CustomArray& custom) override;
  std::string GetCustomUI(const std::string& ribbonId) override;
  void CTPFactoryAvailable(const office::ICTPFactoryPtr& factory) override;
  bool Invoke(const std::string& name, std::vector<office::CallbackArg>& args, office::CallbackResult& result) override;

  const std::shared_ptr<office::IDTExtensibility2>& Inner() const { return inner_; }

private:
  std::shared_ptr<office::IDTExtensibility2> inner_;
  std::shared_ptr<office::IRibbonExtensibility> ribbon_;
  std::shared_ptr<office::ICustomTaskPaneConsumer> panes_;
  std::shared_ptr<office::IDispatchCallbacks> callbacks_;
  std::shared_ptr<CallLog> log_;
};

std::string ConnectModeName(std::int32_t mode);
std::string DisconnectModeName(std::int32_t mode);

}  // namespace qy::host
