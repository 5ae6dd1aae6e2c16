// The choice list of the searches the main windows apply now, with the way
// back from a shortened caption: the texts come from the connected add-in's
// main-window wrappers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addin/mSinkExpl.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "editor/mConstraints.h"
#include "platform/win/Windows.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

Entries Of(const codejock::ReportConstraints& list) {
  Entries out;
  for (const auto& e : list.All()) out.emplace_back(e.Caption, e.Data);
  return out;
}

class ConstraintsTest : public OutlookTest {};

TEST_F(ConstraintsTest, SearchesAreListedWholeUpToSixtyCharactersElseShortened) {
  StartOutlook(14);
  const std::string sixty(60, 's');
  const std::string long1 = std::string(50, 'l') + "-the-first-of-two-long-ones";
  const std::string long2 = std::string(50, 'l') + "-the-second-long-one";
  const std::string sixtyOne(61, 't');
  std::vector<outlook::ExplorerPtr> windows;
  for (const std::string& text : {sixty, long1, std::string(), long2, std::string("budget"), sixtyOne}) {
    windows.push_back(session->OpenExplorer(session->Folder("Inbox")));
    // The wrappers are made here, not by a connection: their hooks too.
    hooks::InstallFromAddIn();
    mSinkExpl::AddExpl(windows.back());
    Win().SetWindowText(windows.back()->InstantSearchHwnd(), text);
  }
  codejock::ReportConstraints list;
  mConstraints::AddSearchConstraints(list);
  const std::string shortened = std::string(50, 'l') + "...";
  EXPECT_EQ(Of(list), (Entries{{"Erase the Search String", 1},
                               {sixty, 2},
                               {shortened, 3},
                               {"budget", 4},
                               {std::string(50, 't') + "...", 5}}));
  EXPECT_EQ(mConstraints::GetSearchConstraint(shortened), long1);
  EXPECT_EQ(mConstraints::GetSearchConstraint("BUDGET"), "budget");
  EXPECT_THROW(mConstraints::GetSearchConstraint("missing"), PendingError);
}

}  // namespace
}  // namespace qy::test
