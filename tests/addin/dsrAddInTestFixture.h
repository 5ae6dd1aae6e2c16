// The fixture of the add-in object's tests: an emulated Outlook of one
// version built from a mailbox fixture (tests/core's OutlookAppTest) and
// Office's side of the add-in (its host: connection order, ribbon, task
// panes) with the add-in object inside.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/ExplWrap.h"
#include "addin/dsrAddIn.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/frmCategories.h"
#include "platform/office/AddInHost.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Mailbox.h"
#include "platform/win/Windows.h"
#include "resources/Resources.h"
#include "tests/core/Fixture.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {

class AddInTest : public OutlookAppTest {
protected:
  void TearDown() override {
    host.reset();
    addIn.reset();
    OutlookAppTest::TearDown();
  }

  // After StartOutlook: the menus file becomes the one the add-in ships, the
  // add-in connects at start-up and Outlook's start-up completes.
  void ConnectWithShippedMenus() {
    WriteBytes(MenusFile(), std::string(*resources::Find("MENUS.XML")));
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    host->StartupComplete();
    ASSERT_TRUE(G().gbInit);
  }

  // Office's side of the add-in: the host that creates, connects and
  // disconnects the add-in object in Office's order for the version.
  office::AddInHost& MakeHost(bool loadExplorerRibbon = true) {
    office::AddInHost::Options o;
    o.officeVersion = app->MajorVersion();
    o.application = office::ObjectRef(office::ObjectKind::Application, app, "Application");
    o.entry = app->AddIns()->Add(dsrAddIn::kProgID, "Quillory Add-in for Outlook");
    o.create = [this] {
      addIn = std::make_shared<dsrAddIn>();
      return addIn;
    };
    if (o.officeVersion >= 12) {
      auto panes = std::make_shared<office::CTPFactory>();
      panes->RegisterControl(ExplWrap::kTaskPaneProgID,
                             [] { return std::make_shared<office::SimpleTaskPaneContent>(ExplWrap::kTaskPaneProgID); });
      o.taskPanes = panes;
    }
    o.loadExplorerRibbon = loadExplorerRibbon;
    host = std::make_unique<office::AddInHost>(o);
    return *host;
  }

  std::shared_ptr<dsrAddIn> addIn;
  std::unique_ptr<office::AddInHost> host;
};

}  // namespace qy::test
