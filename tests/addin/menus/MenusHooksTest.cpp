// What the toolbars, menus and ribbon get from the folders above them: with
// nothing registered (a process without the connected add-in) each answer
// is neutral and nothing fails; with the add-in's answers each button family
// reaches its own wrapper registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "addin/frmHidden.h"
#include "addin/mSinkButton.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/office/CommandBars.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using hooks::ButtonFamily;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Asks the hook objects for what the menus need from the add-in and reads the effect from outside:
// the keys in mSinkButton's registries, the hidden form and the error file. The fixture builds a
// command bar for the tests' tagged buttons and installs no hooks itself. The first test relies on
// that and expects neutral answers. The other two call hooks::InstallFromAddIn before anything
// else, because the same calls then reach the wrapper registries and frmHidden.
class MenusHooksTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    G().glOutlookVersion = 11;
    // Made for the same version that glOutlookVersion states, so code that branches on the version
    // and the bars it works on agree.
    system = office::CommandBarSystem::Create(11);
    bars = office::CommandBars::Create(system);
    bar = bars->Add(std::string("Quillory"), office::msoBarTop, false, true);
  }
  // The empty arguments are Id, Parameter and Before of Office's Controls.Add, and the last one
  // makes the button temporary. The caller picks the Tag because the toolbar's fixed buttons are
  // registered under it.
  office::CommandBarControlPtr NewButton(const std::string& tag) {
    const office::CommandBarControlPtr button =
        bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true);
    button->Tag(tag);
    return button;
  }

  std::shared_ptr<office::CommandBarSystem> system;
  office::CommandBarsPtr bars;
  office::CommandBarPtr bar;
};

TEST_F(MenusHooksTest, NothingRegisteredAnswersNeutrallyAndFailsNowhere) {
  // The table: each call, and the failure a caller sees of it (0: none).
  struct Case {
    const char* name;
    std::function<void()> call;
    std::int32_t number = 0;
  };
  // Declared ahead of the table because the lambdas capture it by reference and run later, in the
  // loop.
  std::string sOriginal = "Kept";
  const Case cases[] = {
      {"SinkButton", [&] { hooks::AddIn().SinkButton(ButtonFamily::Derazozade, NewButton("Derazozade.Node.1")); }},
      {"ClearButtons", [] { hooks::AddIn().ClearButtons(ButtonFamily::RecentTag); }},
      {"AddInspectorCategoryBoxes", [&] { hooks::AddIn().AddInspectorCategoryBoxes(nullptr, bar, "Red", false); }},
      {"DerazozadeInspectorItem", [&] { hooks::AddIn().DerazozadeInspectorItem(nullptr, bar, nullptr, sOriginal); }},
      {"TagInspectorItem", [] { hooks::AddIn().TagInspectorItem("Red", "Untitled - Message"); }},
      {"MenuBuilderProgress", [] { hooks::MenuBuilder().Progress(50); }},
      {"ShowOptions", [] { hooks::SettingsUi().ShowOptions(); }},
      {"DisableOptions", [] { hooks::SettingsUi().DisableOptions(); }},
      {"ShowAbout", [] { hooks::SettingsUi().ShowAbout(); }},
      {"ShowLayouts", [] { hooks::SettingsUi().ShowLayouts(nullptr); }},
      {"CheckForUpdates", [] { hooks::SettingsUi().CheckForUpdates(); }},
      {"LoadCategoryEditor", [] { hooks::Editor().LoadCategoryEditor(nullptr, true); }},
      // A new menus file needs the Menu Builder to write it.
      {"SaveReport", [] { hooks::MenuBuilder().SaveReport(false); }, ERR_GENERAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RaisedBy hands the failure back as a value, so a call that raises does not keep the rows
    // after it from running.
    EXPECT_EQ(RaisedBy(c.call).number, c.number);
  }
  EXPECT_EQ(sOriginal, "Kept") << "no item was read, so nothing comes back";
  EXPECT_THAT(mSinkButton::RegisteredKeys("Derazozade"), IsEmpty()) << "the control stays without a wrapper";
  EXPECT_EQ(hooks::AddIn().WordComboBar(nullptr), nullptr) << "no toolbar was added to Word";
  // Without the add-in the answer is a fixed font, not one read from the hidden form's label as in
  // the last test.
  const forms::Font font = hooks::AddIn().ComboWidthFont("Projects");
  EXPECT_EQ(font.Name, "Tahoma");
  EXPECT_DOUBLE_EQ(font.Size, 8.25);
  // Checked after ComboWidthFont, the call that does go through the hidden form once the add-in's
  // hooks are installed.
  EXPECT_FALSE(frmHidden::Exists()) << "the hidden form is the add-in's: nothing may make it";
  EXPECT_EQ(ReadAnsi(G().gsErrorFileName), "");
}

TEST_F(MenusHooksTest, EachFamilyReachesItsOwnRegistryOfTheAddIn) {
  hooks::InstallFromAddIn();
  struct Case {
    ButtonFamily family;
    const char* registry;
    const char* key;  // the key of the first wrapper sunk
  };
  const Case cases[] = {
      {ButtonFamily::Derazozade, "Derazozade", "1"},
      {ButtonFamily::Filter, "Filter", "1"},
      {ButtonFamily::Search, "Search", "1"},
      {ButtonFamily::Context, "Context", "1"},
      {ButtonFamily::Inspector, "Inspector", "1"},
      {ButtonFamily::WordMail, "WordMail", "1"},
      {ButtonFamily::RecentTag, "RecentTag", "1"},
      {ButtonFamily::RecentFilter, "RecentFilter", "1"},
      {ButtonFamily::RecentSearch, "RecentSearch", "1"},
      {ButtonFamily::RecentExplCat, "RecentExplCat", "1"},
      {ButtonFamily::RecentInspCat, "RecentInspCat", "1"},
      {ButtonFamily::RecentWordCat, "RecentWordCat", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry);
    hooks::AddIn().SinkButton(c.family, NewButton(std::string(c.registry) + ".Node.1"));
    // ElementsAre wants exactly this one key, so a button that went to another family's registry,
    // or was sunk twice, fails the row. Clearing must then empty the same registry.
    EXPECT_THAT(mSinkButton::RegisteredKeys(c.registry), ElementsAre(c.key));
    hooks::AddIn().ClearButtons(c.family);
    EXPECT_THAT(mSinkButton::RegisteredKeys(c.registry), IsEmpty());
  }
  // The toolbar's fixed buttons: one wrapper per Tag, never cleared as a
  // family.
  hooks::AddIn().SinkButton(ButtonFamily::ExplorerBar, NewButton("ExplorerUndo"));
  hooks::AddIn().ClearButtons(ButtonFamily::ExplorerBar);
  // The key here is the button's Tag, where the families in the table number their wrappers from
  // 1.
  EXPECT_THAT(mSinkButton::RegisteredKeys("ExplBar"), ElementsAre("ExplorerUndo"));
}

TEST_F(MenusHooksTest, TheComboBoxesMeasureWithTheHiddenFormsLabel) {
  hooks::InstallFromAddIn();
  const forms::Font font = hooks::AddIn().ComboWidthFont("Projects");
  frmHidden::Label& label = frmHidden::Instance()->lblComboWidth();
  // The text left in the label shows that the answer came by way of the hidden form. The font
  // alone would not tell, as the label could have the same one as the neutral answer.
  EXPECT_EQ(label.Caption, "Projects");
  EXPECT_EQ(font.Name, label.FontName());
  EXPECT_DOUBLE_EQ(font.Size, label.FontSize());
}

}  // namespace
}  // namespace qy::test
