// The Category Editor Layout dialog on a connected add-in: what it shows for
// the window's scope, what OK, Apply, Cancel and the close box write into
// the layouts document, the column widths it has the window apply, and the
// copy of a view's columns into the document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "core/HuntERR31.h"
#include "core/XmlBuild.h"
#include "platform/Processes.h"
#include "platform/forms/User.h"
#include "settings_ui/frmLayouts.h"
#include "settings_ui/layouts/mLayouts.h"
#include "tests/addin/ExplWrapFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kCaption = "Category Editor Layout";

class LayoutsDialogTest : public ExplWrapTest {
protected:
  void Begin(std::int32_t version) {
    Start(version);
    user = &forms::User::Attach(*machine);
  }
  void TearDown() override {
    forms::User::Detach(*machine);
    ExplWrapTest::TearDown();
  }
  // Opens the dialog for the first window as the toolbar does; `look` runs
  // inside it as the user sees it, then `then` (default: Cancel).
  void Open(const std::function<void(frmLayouts&)>& look, const std::function<void(forms::Expectation&)>& then = {}) {
    forms::Expectation& e =
        user->When(kCaption).Do([look](forms::UserTarget& t) { look(dynamic_cast<frmLayouts&>(t)); });
    if (then) {
      then(e);
    } else {
      e.Press("Cancel");
    }
    frmLayouts::Explorer(Explorer());
    frmLayouts::Show();
  }
  pugi::xml_node Root() {
    mLayouts::LoadLayoutsDoc();
    return G().goLayoutsDoc->document_element();
  }
  pugi::xml_node MessagesView() {
    return Root().find_child_by_attribute("ItemType", "Type", "0").find_child_by_attribute("View", "Name", "Messages");
  }
  std::string Document() {
    std::ostringstream text;
    Root().print(text, "", pugi::format_raw);
    return text.str();
  }
  static std::int32_t SelectedOf(const forms::OptionButton* options, int count) {
    for (int i = 0; i < count; ++i)
      if (options[i].Value()) return i;
    return -1;
  }

  forms::User* user = nullptr;
};

// --- What the dialog shows -------------------------------------------------------------

struct ShownCase {
  const char* name;
  std::int32_t version;
  const char* folder;
  const char* layouts;  // the document's root element; "" keeps a new one
  bool columnPage;
  std::int32_t position, apply, setting;  // the selected buttons, -1 none
};

class LayoutsShownTest : public LayoutsDialogTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(LayoutsShownTest, TheDialogShowsTheStoredChoicesOfTheWindowsScope) {
  const ShownCase& c = GetParam();
  Begin(c.version);
  if (std::string(c.folder) != "Inbox") session->SwitchFolder(Explorer(), Folder(c.folder));
  if (*c.layouts) {
    // The folder's ids are the window's own.
    std::string sEntryID, sStoreID;
    mainwin::ExplFolderElementPath(Explorer(), sEntryID, sStoreID);
    std::string xml = c.layouts;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"$E", sEntryID}, {"$S", sStoreID}}) {
      for (auto at = xml.find(key); at != std::string::npos; at = xml.find(key)) xml.replace(at, key.size(), value);
    }
    auto doc = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(doc->load_string(xml.c_str()));
    G().goLayoutsDoc = doc;
  }
  bool columnPage = false, applyEnabled = true;
  std::int32_t position = -2, apply = -2, setting = -2;
  std::string page1;
  Open([&](frmLayouts& f) {
    columnPage = f.TabControl.ItemVisible(1);
    applyEnabled = f.cmdApply.Enabled();
    position = SelectedOf(f.optCEPosition, 4);
    apply = SelectedOf(f.optColumnWidthApply, 2);
    setting = SelectedOf(f.optColumnWidthSetting, 3);
    page1 = f.TabControl.ItemCaption(0) + " | " + f.optCEPosition[2].Caption();
  });
  EXPECT_EQ(page1, "Category Editor Layout | Same for views that share the same name and item type");
  EXPECT_EQ(columnPage, c.columnPage);
  EXPECT_FALSE(applyEnabled) << "the stored choices are no change";
  EXPECT_EQ(position, c.position);
  EXPECT_EQ(apply, c.apply);
  EXPECT_EQ(setting, c.setting);
  EXPECT_EQ(ErrorLog(), "");
  EXPECT_FALSE(frmLayouts::Instance().IsLoaded()) << "Cancel unloads";
  EXPECT_EQ(frmLayouts::Explorer(), nullptr) << "the dialog lets go of its window";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutsShownTest,
    ::testing::Values(
        ShownCase{"NewViewOn2007", 12, "Inbox", "", true, 0, -1, -1},
        ShownCase{"FolderOnlyLockOn2003", 11, "Inbox",
                  "<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"3\"><ItemType Type=\"0\">"
                  "<View Name=\"Messages\" ColumnWidthsApply=\"1\" ColumnWidthsSetting=\"0\"/>"
                  "<Folder EntryID=\"$E\" StoreID=\"$S\" ColumnWidthsSetting=\"2\"/></ItemType></Layouts>",
                  true, 3, 1, 2},
        ShownCase{"AllViewsAutomaticOn2007", 12, "Inbox",
                  "<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"2\"><ItemType Type=\"0\">"
                  "<View Name=\"Messages\" ColumnWidthsApply=\"0\" ColumnWidthsSetting=\"1\"/></ItemType></Layouts>",
                  true, 2, 0, 1},
        ShownCase{"CalendarOn2007", 12, "Calendar", "", false, 0, -1, -1},
        ShownCase{"Outlook2010", 14, "Inbox", "<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"1\"/>", false, 1,
                  -1, -1}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutsDialogTest, AViewNeverConfiguredGetsItsElementEvenWhenTheUserCancels) {
  Begin(12);
  Open([](frmLayouts&) {});
  EXPECT_EQ(Document(),
            "<Layouts Version=\"1.0\" CategoryEditorSharedPosition=\"0\"><ItemType Type=\"0\"><View Name=\"Messages\"/>"
            "</ItemType></Layouts>");
}

TEST_F(LayoutsDialogTest, AStoredChoiceWithoutItsButtonIsReportedAndTheDialogClosesItself) {
  Begin(12);
  Root().attribute("CategoryEditorSharedPosition").set_value("7");
  bool sawIt = false;
  Open([&](frmLayouts&) { sawIt = true; }, [](forms::Expectation& e) { e.Wait(200); });
  EXPECT_TRUE(sawIt);
  EXPECT_FALSE(frmLayouts::Instance().IsLoaded());
  EXPECT_THAT(ErrorLog(), HasSubstr("frmLayouts.Form_Load"));
  EXPECT_THAT(ErrorLog(), HasSubstr("Control array element '7' doesn't exist"));
}

// --- Saving ------------------------------------------------------------------------------

TEST_F(LayoutsDialogTest, OkOn2010WritesThePositionOnlyHidesAtOnceAndUnloadsHalfASecondLater) {
  Begin(14);
  const std::string viewXML = Explorer()->CurrentView()->XML();
  Open([](frmLayouts& f) { f.optCEPosition[3].UserClick(); }, [](forms::Expectation& e) { e.Press("OK"); });
  frmLayouts& form = frmLayouts::Instance();
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(std::string(Root().attribute("CategoryEditorSharedPosition").value()), "3");
  EXPECT_FALSE(Root().child("ItemType")) << "no view is touched";
  EXPECT_EQ(Explorer()->CurrentView()->XML(), viewXML);
  Advance(450);
  EXPECT_TRUE(form.IsLoaded());
  Advance(100);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(LayoutsDialogTest, ApplyWithLockedWidthsCopiesTheViewsColumnsAndHooksTheItemList) {
  Begin(12);
  bool enabledAfterSave = true, enabledLater = false, applyLater = true;
  Open(
      [](frmLayouts& f) {
        f.TabControl.UserSelect("Table View Column Widths");
        f.optColumnWidthSetting[2].UserClick();
        f.optColumnWidthApply[0].UserClick();
      },
      [&](forms::Expectation& e) {
        e.Press("&Apply")
            .Do([&](forms::UserTarget& t) { enabledAfterSave = dynamic_cast<frmLayouts&>(t).Enabled(); })
            .Wait(600)
            .Do([&](forms::UserTarget& t) {
              auto& f = dynamic_cast<frmLayouts&>(t);
              enabledLater = f.Enabled();
              applyLater = f.cmdApply.Enabled();
            })
            .Press("Cancel");
      });
  EXPECT_FALSE(enabledAfterSave) << "disabled while the save's delay runs";
  EXPECT_TRUE(enabledLater);
  EXPECT_FALSE(applyLater);
  const pugi::xml_node view = MessagesView();
  EXPECT_EQ(std::string(view.attribute("ColumnWidthsApply").value()), "0");
  EXPECT_EQ(std::string(view.attribute("ColumnWidthsSetting").value()), "2");
  std::vector<std::string> columns;
  for (const pugi::xml_node column : view.child("Columns").children("column"))
    columns.push_back(std::string(column.attribute("Width").value()) + " " + column.attribute("Property").value());
  EXPECT_THAT(columns, ::testing::ElementsAre("40 urn:schemas:httpmail:fromname", "120 urn:schemas:httpmail:subject",
                                              "40 urn:schemas:httpmail:datereceived",
                                              "40 urn:schemas-microsoft-com:office:office#Keywords"));
  EXPECT_TRUE(Wrap()->SuperGridHooked()) << "locked widths watch the item list";
  EXPECT_THAT(Explorer()->CurrentView()->XML(), HasSubstr("<autosizing>0</autosizing>"))
      << "the wrapper wrote the locked widths back";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(LayoutsDialogTest, SavingWithoutColumnChoicesLeavesTheWidthsToOutlookAndOpensAgainOnThat) {
  Begin(12);
  const std::string viewXML = Explorer()->CurrentView()->XML();
  Open([](frmLayouts& f) { f.optCEPosition[1].UserClick(); }, [](forms::Expectation& e) { e.Press("OK"); });
  Advance(600);
  const pugi::xml_node view = MessagesView();
  EXPECT_EQ(std::string(view.attribute("ColumnWidthsApply").value()), "0");
  EXPECT_EQ(std::string(view.attribute("ColumnWidthsSetting").value()), "0");
  EXPECT_FALSE(view.child("Columns")) << "Outlook manages the widths: nothing copied";
  EXPECT_FALSE(Wrap()->SuperGridHooked());
  EXPECT_EQ(Explorer()->CurrentView()->XML(), viewXML);
  std::int32_t apply = -2, setting = -2;
  Open([&](frmLayouts& f) {
    apply = SelectedOf(f.optColumnWidthApply, 2);
    setting = SelectedOf(f.optColumnWidthSetting, 3);
  });
  EXPECT_EQ(apply, 0);
  EXPECT_EQ(setting, 0);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(LayoutsDialogTest, ThisFolderOnlyKeepsTheSettingInTheFoldersElement) {
  Begin(11);
  Open(
      [](frmLayouts& f) {
        f.TabControl.UserSelect("Table View Column Widths");
        f.optColumnWidthSetting[1].UserClick();
        f.optColumnWidthApply[1].UserClick();
      },
      [](forms::Expectation& e) { e.Press("OK"); });
  Advance(600);
  const pugi::xml_node view = MessagesView();
  EXPECT_EQ(std::string(view.attribute("ColumnWidthsApply").value()), "1");
  EXPECT_FALSE(view.attribute("ColumnWidthsSetting"));
  const pugi::xml_node folder = view.parent().child("Folder");
  ASSERT_TRUE(folder);
  EXPECT_EQ(std::string(folder.attribute("ColumnWidthsSetting").value()), "1");
  EXPECT_EQ(std::distance(folder.child("Columns").children("column").begin(),
                          folder.child("Columns").children("column").end()),
            4);
  EXPECT_TRUE(Wrap()->SuperGridHooked()) << "automatic sizing on 2003 watches the item list too";
  EXPECT_THAT(Explorer()->CurrentView()->XML(), Not(HasSubstr("<autosizing>")));
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(LayoutsDialogTest, TheCloseBoxWithoutAChangeClosesWithoutAQuestion) {
  // (The question after a change is shown by the Dialog program: the host's
  // layouts script answers it.)
  Begin(12);
  Open([](frmLayouts&) {}, [](forms::Expectation& e) { e.Close(); });
  EXPECT_FALSE(frmLayouts::Instance().IsLoaded());
  EXPECT_EQ(machine->processes().Started().size(), 0u) << "no message box was shown";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(LayoutsDialogTest, LearnMoreWithoutTheHelpViewerIsLoggedOnly) {
  Begin(12);
  Open([](frmLayouts& f) {
    f.TabControl.UserSelect("Table View Column Widths");
    f.cmdLearn.UserClick();
  });
  EXPECT_THAT(ErrorLog(), HasSubstr("Error opening Help file"));
}

// --- The copy of a view's columns ---------------------------------------------------------

TEST_F(LayoutsDialogTest, SavingTheViewsColumnsReplacesTheStoredOnesInViewOrder) {
  Begin(12);
  const pugi::xml_node view = mLayouts::GetLayoutViewElement(Explorer(), true);
  const pugi::xml_node old = xml::Append(view, "Columns");
  for (int i = 0; i < 5; ++i) xml::Append(old, "column", {{"Width", "9"}, {"Property", "old"}});
  const outlook::ViewPtr current = Explorer()->CurrentView();
  current->XML(
      "<view type=\"table\"><column><prop>A</prop><width>40</width></column><column><width>80</width></column>"
      "<column><prop>C</prop></column></view>");
  current->Save();
  mLayouts::SaveOutlookViewColumns(Explorer(), view);
  std::ostringstream text;
  view.print(text, "", pugi::format_raw);
  EXPECT_EQ(text.str(),
            "<View Name=\"Messages\"><Columns><column Width=\"40\" Property=\"A\"/><column Width=\"80\"/>"
            "<column Property=\"C\"/></Columns></View>");
}

TEST_F(LayoutsDialogTest, SavingWithoutAReadableViewLeavesAnEmptyColumns) {
  Begin(12);
  auto doc = std::make_shared<pugi::xml_document>();
  const pugi::xml_node folder = doc->append_child("Folder");
  xml::Append(xml::Append(folder, "Columns"), "column", {{"Width", "9"}});
  mLayouts::SaveOutlookViewColumns(nullptr, folder);
  EXPECT_TRUE(folder.child("Columns"));
  EXPECT_FALSE(folder.child("Columns").child("column"));
}

}  // namespace
}  // namespace qy::test
