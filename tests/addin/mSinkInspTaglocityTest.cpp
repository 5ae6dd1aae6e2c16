// The Taglocity tag box: mSinkInsp::TagInspectorItem finds the "Tags:" box
// that the Taglocity add-in puts into the active item window and writes the
// category string into it. The box is found by window classes and titles;
// only a box inside the item window being tagged is ever written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addin/mSinkInsp.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kFormsClass = "WindowsForms10.Window.8.app.0.2bf8098_r9_ad1";

class TaglocityTest : public OutlookTest {
protected:
  platform::HWND Child(platform::HWND parent, const std::string& className, const std::string& text = {},
                       bool visible = true) {
    platform::WindowSpec spec;
    spec.className = className;
    spec.text = text;
    spec.parent = parent;
    spec.visible = visible;
    spec.rect = {0, 0, 100, 20};
    return Win().CreateWindowEx(spec);
  }
  // The box's host as Taglocity builds it: a visible window whose first
  // child holds the rich edit box; answers the box.
  platform::HWND BoxHost(platform::HWND parent) {
    const platform::HWND host = Child(parent, kFormsClass);
    const platform::HWND inner = Child(host, kFormsClass);
    const platform::HWND boxParent = Child(inner, kFormsClass);
    platform::WindowSpec spec;
    spec.className = "RichEdit20W";
    spec.parent = boxParent;
    spec.rect = {0, 0, 100, 20};
    spec.proc = [this](platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wp, platform::LPARAM lp) {
      if (msg == platform::WM_LBUTTONDOWN) ++buttonDowns;
      if (msg == platform::WM_LBUTTONUP) ++buttonUps;
      return Win().DefWindowProc(hwnd, msg, wp, lp);
    };
    return Win().CreateWindowEx(spec);
  }
  // The Taglocity region below a window: the forms host, the panel with the
  // "Tags:" label and the box; answers the box.
  platform::HWND TagsPanel(platform::HWND parent) {
    const platform::HWND forms = Child(parent, kFormsClass);
    const platform::HWND panel = Child(forms, kFormsClass);
    Child(panel, "WindowsForms10.STATIC.app.0.2bf8098_r9_ad1", "Tags:");
    return BoxHost(panel);
  }

  int buttonDowns = 0;
  int buttonUps = 0;
};

TEST_F(TaglocityTest, TheBoxOfTheActiveItemWindowGetsTheCategories) {
  StartOutlook(15);
  auto inspector = Open("mail");
  const platform::HWND box = TagsPanel(inspector->FormHwnd());
  mSinkInsp::TagInspectorItem("Red, Blue", inspector->Caption());
  EXPECT_EQ(Win().GetWindowText(box), "Red, Blue");
  EXPECT_EQ(buttonDowns, 1);
  EXPECT_EQ(buttonUps, 1);
  // The keyboard focus goes back to the item.
  EXPECT_EQ(Win().GetFocus(), inspector->FormHwnd());
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(TaglocityTest, TheTextGoesThroughTheAnsiCodePage) {
  StartOutlook(15);
  auto inspector = Open("mail");
  const platform::HWND box = TagsPanel(inspector->FormHwnd());
  mSinkInsp::TagInspectorItem("Caf\xC3\xA9, \xE6\x9D\xB1", inspector->Caption());
  EXPECT_EQ(Win().GetWindowText(box), "Caf\xC3\xA9, ?");
}

TEST_F(TaglocityTest, TheCaptionMustAgreeInItsFirst20Characters) {
  StartOutlook(15);
  auto inspector = Open("mail");
  const platform::HWND box = TagsPanel(inspector->FormHwnd());
  const std::string caption = inspector->Caption();
  ASSERT_GT(caption.size(), 20u);
  mSinkInsp::TagInspectorItem("Red", caption.substr(0, 20) + " and something else");
  EXPECT_EQ(Win().GetWindowText(box), "Red");
  // Another window in front: nothing changes, nothing is said.
  Open("mail2");
  mSinkInsp::TagInspectorItem("Blue", caption);
  EXPECT_EQ(Win().GetWindowText(box), "Red");
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(TaglocityTest, WithoutARichEditBoxNothingChangesAndNothingIsLogged) {
  StartOutlook(15);
  auto inspector = Open("mail");
  const platform::HWND box = TagsPanel(inspector->FormHwnd());
  Win().DestroyWindow(box);
  mSinkInsp::TagInspectorItem("Red", inspector->Caption());
  EXPECT_EQ(buttonDowns, 0);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(TaglocityTest, ABoxOutsideTheItemWindowIsNeverWritten) {
  StartOutlook(15);
  // An item window without its item form: the search starts from no
  // window and meets another program's top-level window with a tag box.
  platform::WindowSpec spec;
  spec.className = "rctrl_notewnd32";
  spec.text = "Budget - Message (HTML)";
  spec.rect = {100, 100, 600, 500};
  const platform::HWND window = Win().CreateWindowEx(spec);
  platform::WindowSpec other;
  other.className = kFormsClass;
  other.text = "Another program";
  other.rect = {0, 0, 300, 300};
  const platform::HWND foreign = Win().CreateWindowEx(other);
  const platform::HWND panel = Child(foreign, kFormsClass);
  Child(panel, "WindowsForms10.STATIC.app.0.2bf8098_r9_ad1", "Tags:");
  const platform::HWND foreignBox = BoxHost(panel);
  Win().SetWindowText(foreignBox, "their text");
  Win().SetActiveWindow(window);
  ASSERT_EQ(Win().GetActiveWindow(), window);
  mSinkInsp::TagInspectorItem("Red", "Budget - Message (HTML)");
  EXPECT_EQ(Win().GetWindowText(foreignBox), "their text");
  EXPECT_EQ(buttonDowns, 0);
  EXPECT_EQ(ErrorLogText(), "");
}

TEST_F(TaglocityTest, Outlook2007FindsTheFormRegionBelowTheWindow) {
  StartOutlook(12);
  auto inspector = Open("mail");
  const platform::HWND region = Child(inspector->Hwnd(), "AfxWndW", "ADXInspectorFormRegion");
  const platform::HWND host = Child(region, kFormsClass);
  platform::WindowSpec spec;
  spec.className = "RichEdit20W";
  spec.parent = host;
  const platform::HWND box = Win().CreateWindowEx(spec);
  mSinkInsp::TagInspectorItem("Red", inspector->Caption());
  EXPECT_EQ(Win().GetWindowText(box), "Red");
}

TEST_F(TaglocityTest, WordAsTheEditorOfOutlook2003HoldsTheRegionInAVisibleChild) {
  StartOutlook(11, kRegistryMailbox, true);
  auto inspector = Open("mail");
  ASSERT_EQ(Win().GetClassName(inspector->Hwnd()), "OpusApp");
  const platform::HWND document = Child(inspector->Hwnd(), "_WwF");
  const platform::HWND region = Child(document, "AfxWndW", "ADXInspectorFormRegion");
  const platform::HWND box = BoxHost(region);
  mSinkInsp::TagInspectorItem("Red", inspector->Caption());
  EXPECT_EQ(Win().GetWindowText(box), "Red");
  EXPECT_EQ(Win().GetFocus(), document);
}

TEST_F(TaglocityTest, AWindowTextThatCannotBeReadIsLoggedOnly) {
  StartOutlook(15);
  platform::WindowSpec spec;
  spec.className = "rctrl_notewnd32";
  spec.rect = {100, 100, 600, 500};
  Win().SetActiveWindow(Win().CreateWindowEx(spec));
  mSinkInsp::TagInspectorItem("Red", "Budget");
  EXPECT_THAT(ErrorLogText(), HasSubstr("GetWindowText failed"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("mSinkInsp.TagInspectorItem"));
}

}  // namespace
}  // namespace qy::test
