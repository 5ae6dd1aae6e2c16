// A COM add-in for the Office tests: it records what Office tells it, answers
// GetCustomUI from a table of XML texts and serves its ribbon callbacks from
// a CallbackTable the test fills.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/AddIn.h"

namespace qy::office::testing {

class TestAddIn : public IDTExtensibility2,
                  public IRibbonExtensibility,
                  public ICustomTaskPaneConsumer,
                  public CallbackTable {
public:
  void Initialize() override { log.push_back("Initialize"); }
  void Terminate() override { log.push_back("Terminate"); }
  void OnConnection(const ObjectRef& app, std::int32_t mode, const COMAddInPtr& inst, CustomArray&) override {
    log.push_back("OnConnection(" + std::to_string(mode) + ")");
    application = app;
    addInInst = inst;
    if (failConnection) throw platform::ComError(5, "Invalid procedure call or argument");
  }
  void OnDisconnection(std::int32_t mode, CustomArray&) override {
    log.push_back("OnDisconnection(" + std::to_string(mode) + ")");
  }
  void OnAddInsUpdate(CustomArray&) override { log.push_back("OnAddInsUpdate"); }
  void OnStartupComplete(CustomArray&) override { log.push_back("OnStartupComplete"); }
  void OnBeginShutdown(CustomArray&) override { log.push_back("OnBeginShutdown"); }
  std::string GetCustomUI(const std::string& ribbonId) override {
    log.push_back("GetCustomUI(" + ribbonId + ")");
    auto it = xml.find(ribbonId);
    return it == xml.end() ? std::string() : it->second;
  }
  void CTPFactoryAvailable(const ICTPFactoryPtr& f) override {
    log.push_back("CTPFactoryAvailable");
    factory = f;
  }

  std::vector<std::string> log;
  std::map<std::string, std::string> xml;
  ObjectRef application;
  COMAddInPtr addInInst;
  ICTPFactoryPtr factory;
  bool failConnection = false;
};

// The control a callback got.
inline IRibbonControlPtr ControlArg(const std::vector<CallbackArg>& args, std::size_t i = 0) {
  return std::get<IRibbonControlPtr>(args.at(i));
}

}  // namespace qy::office::testing
