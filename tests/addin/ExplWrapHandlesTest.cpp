// The main-window wrapper's window handles: the main window, its toolbar and
// key button, the item-list container and the Instant Search box, and two
// windows with the same caption told apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/ExplWrap.h"
#include "platform/office/CommandBars.h"
#include "platform/win/Windows.h"
#include "tests/addin/ExplWrapSearchFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ExplWrapHandlesTest : public ExplWrapSearchTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ExplWrapHandlesTest, FindsTheWindowsOfItsVersion) {
  const std::int32_t version = GetParam();
  Start(version);
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  EXPECT_EQ(wrap->hWndExplorer(), explorer->Hwnd());
  // The item list's container (dialog item 101 of 105 or 106) on 2003 and
  // 2007; later versions leave it alone.
  const platform::HWND container = version < 14 ? Win().GetParent(explorer->ItemListHwnd()) : platform::HWND{0};
  EXPECT_EQ(wrap->ViewContainerHwnd(), container);
  if (version < 14) {
    EXPECT_EQ(Win().GetDlgCtrlID(container), 101);
  }
  EXPECT_EQ(wrap->InstantSearchHwndFound(), explorer->InstantSearchHwnd());
  if (version < 14) {
    ASSERT_TRUE(wrap->ComboBar());
    EXPECT_EQ(wrap->ComboBarHwnd(), wrap->ComboBar()->Hwnd());
    EXPECT_NE(wrap->ComboBarHwnd(), 0u);
    // The bar carries its plain name again after the search.
    EXPECT_EQ(wrap->ComboBar()->Name(), "Quillory");
  }
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("could not be found")));
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("Instant search handle was not found.")));
  EXPECT_THAT(DebugLogText(), HasSubstr("ExplWrap.FindExplorerHandle ID:1"));
}

TEST_P(ExplWrapHandlesTest, TwoWindowsOnTheSameFolderKeepTheirOwnHandles) {
  const std::int32_t version = GetParam();
  Start(version, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Inbox\"/>");
  auto first = Explorer(1);
  auto second = Explorer(2);
  const std::string caption = first->Caption();
  ASSERT_EQ(second->Caption(), caption);
  // The second window's wrapper looks first: the first window with the
  // caption is the other one's.
  auto wrapSecond = Wrap(second, "2");
  auto wrapFirst = Wrap(first, "1");
  EXPECT_EQ(wrapSecond->hWndExplorer(), second->Hwnd());
  EXPECT_EQ(wrapFirst->hWndExplorer(), first->Hwnd());
  if (version >= 12) {
    EXPECT_EQ(wrapSecond->InstantSearchHwndFound(), second->InstantSearchHwnd());
    EXPECT_EQ(wrapFirst->InstantSearchHwndFound(), first->InstantSearchHwnd());
  }
  // Both windows show their own captions again.
  EXPECT_EQ(first->Caption(), caption);
  EXPECT_EQ(second->Caption(), caption);
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("could not be found")));
}

INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapHandlesTest, ::testing::ValuesIn(kAllVersions));

class ExplWrapKeyButtonTest : public ExplWrapSearchTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ExplWrapKeyButtonTest, KeyButtonCarriesTheWrapperAndItsWindows) {
  Start(GetParam());
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "5");
  auto bar = wrap->ComboBar();
  ASSERT_TRUE(bar);
  auto key = bar->FindControl(office::msoControlButton, {}, std::string("Key"));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->Caption(), "5");
  EXPECT_FALSE(key->Visible());
  EXPECT_EQ(key->Parameter(), std::to_string(explorer->Hwnd()));
  EXPECT_EQ(key->DescriptionText(), std::to_string(bar->Hwnd()));
  EXPECT_EQ(key->HelpContextId(), bar->Position());
  // A second search with everything known rewrites the button, keeping one.
  bar->Position(office::msoBarBottom);
  wrap->FindExplorerHandle("Test");
  EXPECT_EQ(key->HelpContextId(), office::msoBarBottom);
  std::int32_t keys = 0;
  for (std::int32_t i = 1; i <= bar->Controls()->Count(); ++i)
    if (bar->Controls()->Item(i)->Tag() == "Key") ++keys;
  EXPECT_EQ(keys, 1);
}

INSTANTIATE_TEST_SUITE_P(Versions, ExplWrapKeyButtonTest, ::testing::Values(11, 12));

TEST_F(ExplWrapSearchTest, CaptionThatTheWindowDoesNotTakeEndsTheSearchWithTheHandleFoundSoFar) {
  Start(14);
  auto explorer = Explorer(1);
  Win().SetHung(explorer->Hwnd(), true);
  auto wrap = Wrap(explorer, "1");
  EXPECT_EQ(wrap->hWndExplorer(), explorer->Hwnd());
  Win().SetHung(explorer->Hwnd(), false);
  const std::string log = ErrorLogText();
  EXPECT_THAT(log, HasSubstr("SendMessage timed out when attempting to write the caption to the Explorer window."));
  EXPECT_THAT(log, HasSubstr("ExplWrap.FindExplorerHandle(sSource"));
  // The search ended before the search box was looked for.
  EXPECT_EQ(wrap->InstantSearchHwndFound(), 0u);
}

TEST_F(ExplWrapSearchTest, WrapperWhoseWindowIsGoneFindsNothingAndTellsNobody) {
  Start(14);
  auto explorer = Explorer(1);
  auto wrap = Wrap(explorer, "1");
  explorer->Close();
  wrap->Explorer(nullptr);
  EXPECT_EQ(wrap->hWndInstantSearch(), 0u);
  EXPECT_THAT(ErrorLogText(), Not(HasSubstr("ExplWrap.FindExplorerHandle")));
}

}  // namespace
}  // namespace qy::test
