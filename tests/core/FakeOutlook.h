// A small stand-in for Outlook's application object in unit tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ComError.h"
#include "platform/outlook/Application.h"

namespace qy::test {

class FakeAddIn : public outlook::COMAddIn {
public:
  FakeAddIn(std::string description, bool fails = false) : description_(std::move(description)), fails_(fails) {}
  std::string Description() override {
    if (fails_) throw platform::ComError(static_cast<std::int32_t>(0x80004005), "Unspecified error");
    return description_;
  }
  std::string ProgId() override { return description_; }
  bool Connect() override { return true; }

private:
  std::string description_;
  bool fails_;
};

class FakeOutlook : public outlook::Application {
public:
  std::string version = "15.0.0.4420";
  std::int32_t uiLanguage = 1033;
  bool languageFails = false;
  std::vector<std::shared_ptr<FakeAddIn>> addIns;

  std::string Version() override { return version; }
  std::int32_t LanguageID(std::int32_t) override {
    if (languageFails) throw platform::ComError(static_cast<std::int32_t>(0x80004005), "Unspecified error");
    return uiLanguage;
  }
  std::int32_t COMAddInsCount() override { return static_cast<std::int32_t>(addIns.size()); }
  std::shared_ptr<outlook::COMAddIn> COMAddInsItem(std::int32_t index) override { return addIns.at(index - 1); }
};

}  // namespace qy::test
