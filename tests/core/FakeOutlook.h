// Outlook for the core unit tests: the emulated application on the test's
// machine, with only what a test varies (version, language, COM add-ins).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Machine.h"
#include "platform/outlook/Application.h"

namespace qy::test {

inline std::shared_ptr<outlook::Application> MakeOutlook(platform::Machine& machine, std::int32_t version = 15,
                                                         std::int32_t uiLanguage = 1033) {
  outlook::Application::Options options;
  options.version = version;
  options.uiLanguage = uiLanguage;
  return outlook::Application::Create(machine, options);
}

// An installed COM add-in; with `fails`, reading its Description fails.
inline void AddAddIn(outlook::Application& app, const std::string& description, bool fails = false) {
  auto addIn = app.AddIns()->Add("Test." + description, description);
  if (fails) addIn->faults.Fail("Description", static_cast<std::int32_t>(0x80004005), "Unspecified error");
}

}  // namespace qy::test
