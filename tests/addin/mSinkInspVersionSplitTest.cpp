// Which wrapper class an item window gets when the event hub hands it to the
// registry: InspWrap on Outlook 2003 and for notes, InspWrap2007 otherwise.
#include <gtest/gtest.h>

#include "addin/InspWrap.h"
#include "addin/InspWrap2007.h"
#include "addin/clsAddIn.h"
#include "addin/mSinkInsp.h"
#include "tests/addin/mSinkInspFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

class VersionSplitTest : public OutlookTest {
protected:
  void TearDown() override {
    hub.reset();
    OutlookTest::TearDown();
  }
  // Outlook of the version with no window open, the add-in connected and
  // its settings from an earlier run.
  void Connect(std::int32_t version) {
    FixLanguageFacts();
    StartOutlook(version);
    G().gsOutlookAddins = mSettings::OutlookAddins(app);
    WriteBytes(AppFolder() / "Menus" / "Menus.xml", "<?xml version=\"1.0\"?><Node Priority=\"1\"/>");
    mSettings::SaveXMLSetting("Settings", "Version", "2.1.100");
    mSettings::SaveXMLSetting("Settings", "MenusFileName", (AppFolder() / "Menus" / "Menus.xml").string());
    hub = std::make_unique<clsAddIn>();
    hub->InitHandler(app);
  }
  // The class of the wrapper the hub made for the window just opened.
  const char* ClassOfLatest() {
    const auto entry = mSinkInsp::InspWrapEntry(mSinkInsp::InspWrapKeys().back());
    if (std::dynamic_pointer_cast<InspWrap>(entry)) return "InspWrap";
    if (std::dynamic_pointer_cast<InspWrap2007>(entry)) return "InspWrap2007";
    return "none";
  }

  std::unique_ptr<clsAddIn> hub;
};

// The wrapper classes each version gives a mail's and a note's window.
struct Row {
  std::int32_t version;
  const char* mail;
  const char* note;
};
const Row kRows[] = {{11, "InspWrap", "InspWrap"},
                     {12, "InspWrap2007", "InspWrap"},
                     {14, "InspWrap2007", "InspWrap"},
                     {15, "InspWrap2007", "InspWrap"}};
using VersionSplitRowTest = PerParam<VersionSplitTest, Row>;
INSTANTIATE_TEST_SUITE_P(Versions, VersionSplitRowTest, ::testing::ValuesIn(kRows), CaseVersionName<Row>);

TEST_P(VersionSplitRowTest, Outlook2003AndNotesGetAnInspWrapOtherWindowsAnInspWrap2007) {
  const Row& row = GetParam();
  Connect(row.version);
  Open("mail");
  ASSERT_EQ(mSinkInsp::InspWrapKeys().size(), 1u);
  EXPECT_STREQ(ClassOfLatest(), row.mail);
  Open("note");
  ASSERT_EQ(mSinkInsp::InspWrapKeys().size(), 2u);
  EXPECT_STREQ(ClassOfLatest(), row.note);
}

TEST_F(VersionSplitTest, TheLastWindowClosingWithoutAMainWindowShutsTheAddInDown) {
  Connect(12);
  auto inspector = Open("mail");
  ASSERT_EQ(mSinkInsp::InspWrapKeys().size(), 1u);
  ASSERT_TRUE(G().gbInit);
  ASSERT_TRUE(session->CloseInspector(inspector));
  Advance(100);
  EXPECT_TRUE(mSinkInsp::InspWrapKeys().empty());
  EXPECT_FALSE(G().gbInit);
  EXPECT_EQ(G().golApp, nullptr);
}

}  // namespace
}  // namespace qy::test
