// The category terms of the view filter (DASL) and of Instant Search, applied
// in the emulated Outlook 2013 as the toolbar applies them (the leading
// operator dropped): a name holding a character that a language reads as a
// pattern or a quote lists the items of that category and no other, and its
// negated term every other item.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "categories/mQueries.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "tests/core/OutlookAppFixture.h"

namespace qy::test {
namespace {

// Each item of the Inbox has one category, named as its subject.
const std::vector<std::string> kNames = {"%", "Q3%", "50% off", "Q3 plan", "Q3",    "Q_3",        "QX3", "[x]",
                                         "x", "a*",  "ab",      "?",       "Tom's", "Say \"Hi\"", "A'B", "a''b"};

std::string XmlAttribute(const std::string& s) {
  return text::Replace(text::Replace(s, "&", "&amp;"), "\"", "&quot;");
}

std::string Mailbox() {
  std::string xml =
      "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
      "<Folder Name=\"Inbox\" Default=\"Inbox\">";
  for (const std::string& name : kNames)
    xml += "<Item Subject=\"" + XmlAttribute(name) + "\" Categories=\"" + XmlAttribute(name) + "\"/>";
  return xml + "</Folder></Store><Explorer Folder=\"Inbox\"/></Mailbox>";
}

class CategoryTermsInOutlookTest : public OutlookAppTest {
protected:
  void SetUp() override {
    OutlookAppTest::SetUp();
    P().settings.msLocalizationsFileName = AppFolder() / "Settings" / "Localizations.xml";
    G().glOutlookVersion = 15;
    G().gSearchEngineType = 4;
    StartOutlookOn(Mailbox(), 15);
    explorer = app->Explorers()->Item(1);
  }

  // The term without the operator the applier drops at the start.
  static std::string Applied(const std::string& sTerm) {
    EXPECT_EQ(sTerm.substr(0, 5), " AND ") << sTerm;
    return sTerm.substr(5);
  }
  static std::vector<std::string> Subjects(const std::vector<outlook::ItemPtr>& items) {
    std::vector<std::string> subjects;
    for (const auto& item : items) subjects.push_back(item->Subject());
    std::sort(subjects.begin(), subjects.end());
    return subjects;
  }
  std::vector<std::string> Filtered(const std::string& sFilter) {
    const outlook::ViewPtr view = explorer->CurrentFolder()->CurrentView();
    view->Filter(sFilter);
    return Subjects(view->Rows());
  }
  std::vector<std::string> Searched(const std::string& sQuery) {
    explorer->Search(sQuery, outlook::olSearchScopeCurrentFolder);
    return Subjects(explorer->HostListedItems());
  }
  // The items of the category, or, negated, all others.
  static std::vector<std::string> Expected(const std::string& sName, bool bNegated) {
    std::vector<std::string> subjects;
    for (const std::string& name : kNames)
      if ((name == sName) != bNegated) subjects.push_back(name);
    std::sort(subjects.begin(), subjects.end());
    return subjects;
  }

  outlook::ExplorerPtr explorer;
};

TEST_F(CategoryTermsInOutlookTest, AViewFilterOfACategoryListsExactlyItsItems) {
  for (const std::string& sName : kNames) {
    for (const std::int32_t lListIndex : {1, 2}) {
      const std::string sFilter = Applied(mQueries::BuildQueryString(sName, "Category", 1, lListIndex));
      SCOPED_TRACE(sFilter);
      EXPECT_EQ(Filtered(sFilter), Expected(sName, lListIndex == 2));
    }
  }
}

TEST_F(CategoryTermsInOutlookTest, AnInstantSearchOfACategoryFindsExactlyItsItems) {
  for (const std::string& sName : kNames) {
    for (const std::int32_t lListIndex : {1, 2}) {
      const std::string sQuery = Applied(mQueries::BuildQueryString(sName, "Category", 2, lListIndex));
      SCOPED_TRACE(sQuery);
      EXPECT_EQ(Searched(sQuery), Expected(sName, lListIndex == 2));
    }
  }
}

}  // namespace
}  // namespace qy::test
