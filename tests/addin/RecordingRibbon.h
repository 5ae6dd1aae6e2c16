// An IRibbonUI that keeps the controls Office was asked to query again ("*"
// for the whole ribbon), for tests of the ribbon's invalidation.
#pragma once
#include <string>
#include <vector>

#include "platform/office/AddIn.h"

namespace qy::test {

class RecordingRibbon : public office::IRibbonUI {
public:
  void Invalidate() override { ids.push_back("*"); }
  void InvalidateControl(const std::string& controlId) override { ids.push_back(controlId); }
  void InvalidateControlMso(const std::string&) override {}
  void ActivateTab(const std::string&) override {}
  void ActivateTabMso(const std::string&) override {}
  void ActivateTabQ(const std::string&, const std::string&) override {}
  std::vector<std::string> ids;
};

}  // namespace qy::test
