#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/office/AddInHost.h"
#include "tests/platform/office/OfficeAddInFixture.h"

namespace qy::office {
namespace {

using testing::TestAddIn;

struct FakeApplication {};

class COMAddInTest : public ::testing::Test {
protected:
  std::unique_ptr<AddInHost> Host(std::int32_t version) {
    addIns_.Add("Other.Connect", "Other add-in", true);
    entry_ = addIns_.Add("TWQuillory.dsrAddIn", "Quillory Add-in for Outlook");
    AddInHost::Options o;
    o.officeVersion = version;
    o.application = ObjectRef(ObjectKind::Application, app_, "Application");
    o.entry = entry_;
    o.create = [this] {
      addIn_ = std::make_shared<TestAddIn>();
      addIn_->xml["Microsoft.Outlook.Explorer"] =
          "<customUI xmlns=\"http://schemas.microsoft.com/office/2009/07/customui\"/>";
      addIn_->failConnection = failConnection_;
      return addIn_;
    };
    return std::make_unique<AddInHost>(o);
  }

  COMAddIns addIns_;
  COMAddInPtr entry_;
  std::shared_ptr<FakeApplication> app_ = std::make_shared<FakeApplication>();
  std::shared_ptr<TestAddIn> addIn_;
  bool failConnection_ = false;
};

TEST_F(COMAddInTest, OfficeConnectsTheAddInInTheOrderOfItsVersion) {
  struct Case {
    std::int32_t version;
    std::vector<std::string> start;
  } cases[] = {
      {11, {"Initialize", "OnConnection(1)", "OnStartupComplete"}},
      {12, {"Initialize", "OnConnection(1)", "CTPFactoryAvailable", "OnStartupComplete"}},
      {14,
       {"Initialize", "OnConnection(1)", "CTPFactoryAvailable", "GetCustomUI(Microsoft.Outlook.Explorer)",
        "OnStartupComplete"}},
  };
  for (auto& c : cases) {
    addIns_ = COMAddIns();
    auto host = Host(c.version);
    ASSERT_TRUE(host->Connect(ext_cm_Startup));
    EXPECT_TRUE(entry_->Connect());
    host->StartupComplete();
    host->StartupComplete();  // once only
    EXPECT_EQ(addIn_->log, c.start) << c.version;
    EXPECT_TRUE(addIn_->application.Is(ObjectRef(ObjectKind::Application, app_)));
    EXPECT_EQ(addIn_->addInInst, entry_);

    addIn_->log.clear();
    host->Shutdown();
    EXPECT_EQ(addIn_->log, (std::vector<std::string>{"OnBeginShutdown", "OnDisconnection(0)", "Terminate"}));
    EXPECT_FALSE(entry_->Connect());
  }
}

TEST_F(COMAddInTest, ClearingConnectDisconnectsTheAddInWithItsInterface) {
  auto host = Host(14);
  ASSERT_TRUE(host->Connect(ext_cm_Startup));
  auto factory = addIn_->factory;
  ASSERT_TRUE(factory);
  auto panes = host->TaskPanes();
  panes->RegisterControl("TWQuillory.ctlTaskPane",
                         [] { return std::make_shared<SimpleTaskPaneContent>("TWQuillory.ctlTaskPane"); });
  auto explorer = std::make_shared<int>(1);
  auto pane = factory->CreateCTP("TWQuillory.ctlTaskPane", "Categories", ObjectRef(ObjectKind::Explorer, explorer));
  auto ui = host->Ribbon()->Ui();
  std::vector<std::int32_t> modes;
  auto conn = host->AddInDisconnected.Connect([&](std::int32_t mode) { modes.push_back(mode); });
  auto first = addIn_;
  first->log.clear();

  // The add-in clears its own entry, as its central error handler does.
  addIns_.Item("twquillory.DSRADDIN")->Connect(false);
  EXPECT_EQ(first->log, (std::vector<std::string>{"OnDisconnection(1)", "Terminate"}));
  EXPECT_FALSE(entry_->Connect());
  EXPECT_FALSE(host->Connected());
  EXPECT_EQ(modes, (std::vector<std::int32_t>{ext_dm_UserClosed}));
  EXPECT_TRUE(pane->Deleted());
  EXPECT_FALSE(host->Ribbon());

  // Connected again by the user: a new object, after start-up.
  entry_->Connect(true);
  ASSERT_TRUE(host->Connected());
  ASSERT_NE(addIn_, first);
  host->StartupComplete();
  EXPECT_EQ(addIn_->log, (std::vector<std::string>{"Initialize", "OnConnection(0)", "CTPFactoryAvailable",
                                                   "GetCustomUI(Microsoft.Outlook.Explorer)"}));
}

TEST_F(COMAddInTest, AFailingConnectionLeavesTheAddInUnloaded) {
  failConnection_ = true;
  auto host = Host(14);
  EXPECT_FALSE(host->Connect(ext_cm_Startup));
  EXPECT_EQ(host->LoadError(), "Not loaded. A runtime error occurred during the loading of the COM Add-in.");
  EXPECT_FALSE(entry_->Connect());
  EXPECT_EQ(addIn_->log, (std::vector<std::string>{"Initialize", "OnConnection(1)", "Terminate"}));
  EXPECT_FALSE(host->Ribbon());
}

// Office calls a callback by the name the customUI gives it; the add-in's
// dispatch finds its method without regard to case, the first of the names
// that fold alike, also when the method came after the name was first asked.
TEST(CallbackTableTest, FindsTheMethodByNameWithoutRegardToCase) {
  CallbackTable table;
  std::vector<std::string> called;
  const auto method = [&](const char* tag) {
    return [&called, tag](std::vector<CallbackArg>&) {
      called.emplace_back(tag);
      return CallbackResult{};
    };
  };
  std::vector<CallbackArg> args;
  CallbackResult result;
  EXPECT_FALSE(table.Invoke("GETLABEL", args, result));
  table.Add("GetLabel", method("first"));
  table.Add("getlabel", method("second"));
  table.Add("ÄnderungÜbernehmen", method("umlaut"));
  const struct {
    const char* asked;
    const char* method;  // nullptr: none found
  } cases[] = {
      {"GetLabel", "first"},
      {"getlabel", "first"},
      {"GETLABEL", "first"},
      {"GetLabel", "first"},
      {"änderungübernehmen", "umlaut"},
      {"GetLabels", nullptr},
  };
  for (const auto& c : cases) {
    called.clear();
    EXPECT_EQ(table.Invoke(c.asked, args, result), c.method != nullptr) << c.asked;
    EXPECT_EQ(called, c.method ? std::vector<std::string>{c.method} : std::vector<std::string>{}) << c.asked;
  }
  // A method added under a name asked before it existed is found, and one
  // added again under its own name replaces the first.
  table.Add("GetLabels", method("plural"));
  table.Add("GetLabel", method("replaced"));
  for (const auto& [asked, tag] : {std::pair{"getlabels", "plural"}, std::pair{"GETLABEL", "replaced"}}) {
    called.clear();
    EXPECT_TRUE(table.Invoke(asked, args, result)) << asked;
    EXPECT_EQ(called, std::vector<std::string>{tag}) << asked;
  }
}

TEST_F(COMAddInTest, TheCollectionFindsEntriesByIndexOrProgId) {
  auto host = Host(12);
  EXPECT_EQ(addIns_.Count(), 2);
  EXPECT_EQ(addIns_.Item(2), entry_);
  EXPECT_EQ(addIns_.Item(1)->Description(), "Other add-in");
  EXPECT_TRUE(addIns_.Item(1)->Connect());
  try {
    addIns_.Item(3);
    FAIL() << "an index past the end was accepted";
  } catch (const platform::ComError& e) {
    EXPECT_EQ(e.number(), 9);
  }
  EXPECT_THROW(addIns_.Item("No.Such"), platform::ComError);
  int updates = 0;
  auto conn = addIns_.Updating.Connect([&](COMAddIns&) { ++updates; });
  addIns_.Update();
  EXPECT_EQ(updates, 1);

  // An entry without a host behind it only keeps the flag.
  auto other = addIns_.Item("Other.Connect");
  other->Connect(false);
  EXPECT_FALSE(other->Connect());
}

}  // namespace
}  // namespace qy::office
