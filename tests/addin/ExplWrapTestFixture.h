// A main window of the emulated Outlook with its wrapper, for the wrapper's
// own operations: the Outlook of the registry tests, the add-in's task pane
// factory (with the window tree, as Office gives it) and the layouts file.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/ExplWrap.h"
#include "core/CallsUp.h"
#include "core/Process.h"
#include "editor/frmCategories.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/Explorer.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {

class ExplWrapPaneTest : public OutlookTest {
protected:
  // Outlook of the version with one main window on the Inbox, its wrapper
  // (key "1") and, from Outlook 2010 on, the task pane factory.
  void Start(std::int32_t version, bool withFactory = true) {
    StartOutlook(version);
    G().gsLayoutsFileName = AppFolder() / "Settings" / "Layouts.xml";
    // The editor reaches the layouts document through the hooks a
    // connection would install.
    hooks::InstallFromSettingsUi();
    if (version >= 14 && withFactory) {
      factory = std::make_shared<office::CTPFactory>();
      factory->RegisterControl(ExplWrap::kTaskPaneProgID, [] {
        return std::make_shared<office::SimpleTaskPaneContent>(ExplWrap::kTaskPaneProgID);
      });
      factory->SetWindows(&Win(), [](const office::ObjectRef& window) -> std::uint32_t {
        if (window.Kind() != office::ObjectKind::Explorer) return 0;
        return window.As<outlook::Explorer>()->Hwnd();
      });
      G().goCTPFactory = factory;
    }
    explorer = session->OpenExplorer(session->Folder("Inbox"));
    wrap = std::make_shared<ExplWrap>();
    wrap->Key("1");
    wrap->Explorer(explorer);
  }
  void TearDown() override {
    wrap.reset();
    G().goCTPFactory.reset();
    factory.reset();
    explorer.reset();
    OutlookTest::TearDown();
  }
  // The layouts document as the add-in reads it at its first use.
  void Layouts(const std::string& xml) {
    auto doc = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(doc->load_string(xml.c_str()));
    G().goLayoutsDoc = doc;
  }
  pugi::xml_node LayoutsRoot() { return G().goLayoutsDoc ? G().goLayoutsDoc->document_element() : pugi::xml_node(); }

  std::shared_ptr<office::CTPFactory> factory;
  outlook::ExplorerPtr explorer;
  std::shared_ptr<ExplWrap> wrap;
};

}  // namespace qy::test
