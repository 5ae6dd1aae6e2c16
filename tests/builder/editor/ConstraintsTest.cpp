// The choice lists of the grids' in-place editors: the sorted shared lists
// of the Menu Builder, the two list primitives, and the list of the filters
// the main windows apply now with the way back from a caption.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builder/mReport.h"
#include "categories/mQueries.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mConstraints.h"
#include "platform/office/CommandBars.h"
#include "tests/categories/OutlookSessionFixture.h"

namespace qy::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

Entries Of(const codejock::ReportConstraints& list) {
  Entries out;
  for (const auto& e : list.All()) out.emplace_back(e.Caption, e.Data);
  return out;
}

codejock::ReportConstraints ListOf(const std::vector<std::string>& captions) {
  codejock::ReportConstraints list;
  std::int32_t n = 0;
  for (const auto& c : captions) list.Add(c, ++n);
  return list;
}

class ConstraintsTest : public OutlookSessionTest {
protected:
  // A Menu Builder record of the type with the criteria.
  static codejock::ReportRecordPtr Record(codejock::ReportRecords& records, std::int32_t type,
                                          const std::string& criteria) {
    auto record = records.Add();
    for (std::int32_t i = 0; i < mReport::kMenuColumnCount; ++i) record->AddItem(std::string());
    record->Item(mReport::kColType)->Value(type);
    record->Item(mReport::kColCriteria)->Value(criteria);
    return record;
  }
  // The add-in's toolbar of a window with filter boxes showing the texts
  // (an empty text: a box that is not visible).
  void Toolbar(const outlook::ExplorerPtr& explorer, const std::vector<std::string>& boxes) {
    auto bar = explorer->CommandBars()->Add(G().gsAppTitle, office::msoBarTop, false, true);
    for (const std::string& text : boxes) {
      auto box = std::dynamic_pointer_cast<office::CommandBarComboBox>(
          bar->Controls()->Add(office::msoControlComboBox, std::nullopt, std::nullopt, std::nullopt, true));
      box->HelpContextId(1);
      box->Text(text);
      box->Visible(!text.empty());
    }
    // A search box beside them does not count.
    auto search = std::dynamic_pointer_cast<office::CommandBarComboBox>(
        bar->Controls()->Add(office::msoControlComboBox, std::nullopt, std::nullopt, std::nullopt, true));
    search->HelpContextId(2);
    search->Text("Search box");
  }
};

TEST_F(ConstraintsTest, SharedListsStaySortedAndFreeOfRepeats) {
  StartOutlook(12);
  auto categories = std::make_shared<codejock::ReportConstraints>();
  auto addresses = std::make_shared<codejock::ReportConstraints>();
  mConstraints::BindSharedConstraints(categories, addresses);
  codejock::ReportRecords records;
  struct Step {
    std::int32_t type;
    const char* criteria;
  };
  for (const Step& s : {Step{1, "Work"}, Step{1, "alpha"}, Step{1, "Gamma"}, Step{1, "beta"}, Step{1, "WORK"},
                        Step{1, "Work, Home"}, Step{1, ""}, Step{3, "zeta"}, Step{4, "zeta"}, Step{1, "zeta"},
                        Step{2, "boss@example.com"}, Step{2, "Anna@example.com"}})
    mConstraints::AddCriteriaConstraint(*Record(records, s.type, s.criteria));
  EXPECT_EQ(Of(*categories), (Entries{{"alpha", 1}, {"beta", 2}, {"Gamma", 3}, {"Work", 4}, {"zeta", 5}}));
  EXPECT_EQ(Of(*addresses), (Entries{{"Anna@example.com", 1}, {"boss@example.com", 2}}));
}

// A fill inserts under one RenumberOnce: its lists end as they would after
// one renumbering per insert, a list it does not name is renumbered at once,
// and a list an outer scope names as well waits for the outer one's end.
TEST_F(ConstraintsTest, RenumberingOnceLeavesTheDataOfOneRenumberingPerInsert) {
  StartOutlook(12);
  const std::vector<std::string> names = {"m", "c", "x", "a", "k", "b", "z", "d", "M", "e"};
  const auto positional = [](const codejock::ReportConstraints& list) {
    for (std::int32_t i = 0; i < list.Count(); ++i)
      if (list.Constraint(i).Data != i + 1) return false;
    return true;
  };
  const auto fill = [&](bool bOnce) {
    auto categories = std::make_shared<codejock::ReportConstraints>();
    auto addresses = std::make_shared<codejock::ReportConstraints>();
    mConstraints::BindSharedConstraints(categories, addresses);
    codejock::ReportRecords records;
    codejock::ReportConstraints other = ListOf({"p", "q"});
    {
      std::optional<mConstraints::RenumberOnce> outer, inner;
      if (bOnce) outer.emplace(std::initializer_list<codejock::ReportConstraints*>{categories.get(), nullptr});
      for (const std::string& name : names) {
        if (bOnce && name == "k") inner.emplace(std::initializer_list<codejock::ReportConstraints*>{categories.get()});
        mConstraints::AddCriteriaConstraint(*Record(records, 1, name));
        mConstraints::AddCriteriaConstraint(*Record(records, 2, name + "@example.com"));
        if (name == "b") inner.reset();
      }
      EXPECT_TRUE(positional(*addresses));
      mConstraints::InsertConstraint("o", other, 1);
      EXPECT_EQ(Of(other), (Entries{{"o", 1}, {"p", 2}, {"q", 3}}));
      if (bOnce) {
        EXPECT_FALSE(positional(*categories)) << "renumbered before the outermost scope ended";
      }
    }
    return std::pair{Of(*categories), Of(*addresses)};
  };
  const auto each = fill(false);
  EXPECT_EQ(each.first,
            (Entries{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"k", 6}, {"m", 7}, {"x", 8}, {"z", 9}}));
  EXPECT_EQ(fill(true), each);
}

TEST(ConstraintsPlaceTest, SortedPlaceFindsTheFirstEntryNotBelowTheFoldedText) {
  struct Case {
    std::vector<std::string> list;
    const char* folded;
    std::int32_t place;
    bool listed;
  };
  for (const Case& c :
       {Case{{}, "a", 0, false}, Case{{"beta", "Gamma", "Work"}, "alpha", 0, false},
        Case{{"beta", "Gamma", "Work"}, "gamma", 1, true}, Case{{"beta", "Gamma", "Work"}, "delta", 1, false},
        Case{{"beta", "Gamma", "Work"}, "work", 2, true}, Case{{"beta", "Gamma", "Work"}, "zeta", 3, false},
        Case{{"a", "b", "c", "d", "e", "f", "g"}, "f", 5, true}}) {
    codejock::ReportConstraints list;
    for (const std::string& caption : c.list) list.Add(caption, list.Count() + 1);
    bool bListed = !c.listed;
    EXPECT_EQ(mConstraints::SortedPlace(list, c.folded, bListed), c.place) << c.folded;
    EXPECT_EQ(bListed, c.listed) << c.folded;
  }
}

TEST_F(ConstraintsTest, InsertKeepsDataThePositionAndCopyReplacesTheTarget) {
  StartOutlook(12);
  struct Case {
    std::int32_t at;
    Entries expected;
  };
  for (const Case& c :
       {Case{1, {{"x", 1}, {"a", 2}, {"b", 3}, {"c", 4}}}, Case{2, {{"a", 1}, {"x", 2}, {"b", 3}, {"c", 4}}},
        Case{4, {{"a", 1}, {"b", 2}, {"c", 3}, {"x", 4}}}}) {
    codejock::ReportConstraints list = ListOf({"a", "b", "c"});
    mConstraints::InsertConstraint("x", list, c.at);
    EXPECT_EQ(Of(list), c.expected) << "at " << c.at;
  }
  codejock::ReportConstraints list = ListOf({"a"});
  for (std::int32_t bad : {0, 3}) {
    try {
      mConstraints::InsertConstraint("x", list, bad);
      ADD_FAILURE() << "position " << bad << " was taken";
    } catch (const PendingError& e) {
      EXPECT_EQ(e.number, VBERR_SUBSCRIPT);
    }
  }
  EXPECT_EQ(Of(list), (Entries{{"a", 1}}));

  codejock::ReportConstraints target = ListOf({"old", "older"});
  codejock::ReportConstraints source;
  source.Add("Category Tag", 1);
  source.Add("Lookeen Search", 5);
  mConstraints::CopyConstraints(target, source);
  EXPECT_EQ(Of(target), (Entries{{"Category Tag", 1}, {"Lookeen Search", 5}}));
  mConstraints::CopyConstraints(target, codejock::ReportConstraints{});
  EXPECT_TRUE(target.All().empty());
}

TEST_F(ConstraintsTest, FiltersOfTheWindowsAreListedOncePerCaptionWithTheFirstWindowsFilter) {
  StartOutlook(12);
  // Each window on a folder of its own: a filter belongs to the folder's view.
  const auto first = session->OpenExplorer(session->Folder("Inbox"));
  const auto second = session->OpenExplorer(session->Folder("Calendar"));
  const auto noBar = session->OpenExplorer(session->Folder("Contacts"));
  const auto noFilter = session->OpenExplorer(session->Folder("Tasks"));
  const auto hidden = session->OpenExplorer(session->Folder("Journal"));
  Toolbar(first, {"Red", "", "Blue"});
  Toolbar(second, {"red", "blue"});
  Toolbar(noFilter, {"Green"});
  Toolbar(hidden, {""});
  mQueries::AddFilterString(first, "\"urn:schemas-microsoft-com:office:office#Keywords\" = 'Red'");
  mQueries::AddFilterString(second, "\"urn:schemas-microsoft-com:office:office#Keywords\" = 'Blue'");
  mQueries::AddFilterString(noBar, "\"urn:schemas-microsoft-com:office:office#Keywords\" = 'Gold'");
  mQueries::AddFilterString(hidden, "\"urn:schemas-microsoft-com:office:office#Keywords\" = 'Grey'");
  ASSERT_TRUE(mQueries::CurrentFilterString(noFilter).empty());
  const std::string firstFilter = mQueries::CurrentFilterString(first);
  ASSERT_FALSE(firstFilter.empty());

  codejock::ReportConstraints list = ListOf({"stale"});
  mConstraints::AddFilterConstraints(list);
  EXPECT_EQ(Of(list), (Entries{{"Erase the Filter String", 1}, {"Red, Blue", 2}, {"", 3}}));
  EXPECT_EQ(mConstraints::GetFilterConstraint("RED, BLUE"), firstFilter);
  EXPECT_EQ(mConstraints::GetFilterConstraint(""), mQueries::CurrentFilterString(hidden));
  EXPECT_THROW(mConstraints::GetFilterConstraint("Green"), PendingError);
}

}  // namespace
}  // namespace qy::test
