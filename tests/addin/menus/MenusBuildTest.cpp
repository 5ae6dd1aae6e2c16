// The toolbar menus built from the menu document: at once with the reuse of
// unchanged controls, the button faces, and the paced build one level per
// timer tick.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/mSinkButton.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/XmlBuild.h"
#include "core/mFiles.h"
#include "menus/mMenus.h"
#include "menus/mRibbonBar.h"
#include "platform/Clipboard.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Mailbox.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The pause between two levels of a paced build.
constexpr std::uint64_t kLevelTick = 500;

// An entry of the menu document.
std::string Entry(const std::string& name, int level, int popupType, const std::string& caption,
                  const std::string& menuType, int priority, const std::string& more = {},
                  const std::string& children = {}) {
  // Criteria falls back to the caption and BeginGroup to 0 unless the extra text already names
  // them, so neither attribute appears twice. The caption goes in unescaped, and entries such as
  // "&Projects" rely on the parser leaving a lone ampersand as it is.
  std::string criteria = more.find("Criteria=") == std::string::npos ? " Criteria=\"" + caption + "\"" : "";
  std::string s = "<" + name + " Level=\"" + std::to_string(level) + "\" PopupType=\"" + std::to_string(popupType) +
                  "\" Caption=\"" + caption + "\"" + criteria + " MenuType=\"" + menuType +
                  "\" DescriptionText=\"AddPathToComboBar\" Priority=\"" + std::to_string(priority) + "\"" +
                  (more.find("BeginGroup=") == std::string::npos ? " BeginGroup=\"0\"" : "") +
                  (more.empty() ? "" : " " + more);
  // An entry without children closes itself. The test of a failing level searches for this exact
  // ending, so a change of the attribute order or of the closing breaks it.
  return children.empty() ? s + "/>" : s + ">" + children + "</" + name + ">";
}

// The built-in part (Tools, a recent popup with its scope popup and entry
// template, Standard) and one user group.
std::string Document(const std::string& groupChildren, const std::string& rest = {}) {
  // PopupType decides which menu shows an entry. In these tests 1 appears in the Derazozade menu
  // only, 2 in the Filter menu only, and 7 and 255 in both, as a bit test against the menu's
  // number 1 or 2 would give. The rest text lands behind Node.5, at the top level.
  return "<Node Version=\"2.1.197\">" + Entry("DerazozadeItems", 1, 1, "Categori&ze Items", "Derazozade", 4) +
         Entry("Tools", 1, 7, "Tools", "", 4, "BeginGroup=\"1\"", Entry("Tools.1", 2, 7, "Help", "Help", 4)) +
         Entry("RecentFilters", 1, 2, "Recent Filters", "", 4, {},
               Entry("RecentFiltersThisFolderOnly", 2, 2, "This Folder Only", "", 4, {},
                     Entry("RecentFiltersButton", 3, 2, "(none)", "", 4))) +
         Entry("Node.4", 1, 255, "Standard", "", 4, {}, Entry("Node.4.1", 2, 255, "Today", "Date", 4)) +
         Entry("Node.5", 1, 255, "&Projects", "Category", 1, "OldNodeName=\"Node.5\"", groupChildren) + rest +
         "</Node>";
}

std::string Projects() {
  // The first child is the entry for the group as a whole, marked by its special criteria and
  // given Priority 2. The others name their own node as OldNodeName, which says that they kept
  // their place since the last build.
  return Entry("Node.5.1", 2, 255, "All Projects", "Category", 2, "Criteria=\"#Group.Menu.Item#\"") +
         Entry("Node.5.2", 2, 255, "Alpha", "Category", 1, "OldNodeName=\"Node.5.2\"") +
         Entry("Node.5.3", 2, 255, "Beta", "Category", 1, "OldNodeName=\"Node.5.3\"");
}

class MenusBuildTest : public CoreTest {
protected:
  // The bars here stand alone, without a main window; the paced fixture below replaces them with
  // those of an explorer. Both the global version and the command bar system are set to 11, and
  // tests of later versions change only the global one.
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    // The menus' buttons get their wrappers from the add-in.
    hooks::InstallFromAddIn();
    G().glOutlookVersion = 11;
    system = office::CommandBarSystem::Create(11);
    bars = office::CommandBars::Create(system);
    bar = AddToolbar(bars);
  }
  // The add-in's toolbar with the Derazozade and Filter root popups and
  // their remove buttons.
  static office::CommandBarPtr AddToolbar(const office::CommandBarsPtr& owner) {
    // The bar is created as temporary and not as a menu bar, and its controls are temporary as
    // well.
    office::CommandBarPtr toolbar = owner->Add(std::string("Quillory"), office::msoBarTop, false, true);
    const auto add = [&](std::int32_t type, const std::string& tag, const std::string& description) {
      const auto c = toolbar->Controls()->Add(type, std::nullopt, std::nullopt, std::nullopt, true);
      c->Tag(tag);
      c->DescriptionText(description);
      return c;
    };
    // Each root popup stands directly before its remove button, and a missing root is put back by
    // that position. The description "1" or "2" is the menu number that LoadMenusByNodes is called
    // with.
    add(office::msoControlPopup, "Derazozade.RootMenu", "1");
    add(office::msoControlButton, "RemoveExplorerTags", "RemoveExplorerTags");
    add(office::msoControlPopup, "Filter.RootMenu", "2");
    add(office::msoControlButton, "RemoveFilters", "RemoveFilterBoxes");
    return toolbar;
  }
  // Each call makes a new document and swaps the global pointer, so a build that still holds the
  // earlier document keeps it unchanged. If the text does not parse, the assertion leaves the
  // earlier document in place.
  void Load(const std::string& xml) {
    auto doc = std::make_shared<XmlDoc>();
    ASSERT_TRUE(doc->load_string(xml.c_str())) << xml;
    G().goGlobalDoc = doc;
  }
  // Only popups are asked for, which the unchecked cast relies on. A missing root comes back as
  // null, so tests that may meet one assert it before use.
  office::CommandBarPopupPtr Root(const std::string& tag) {
    return std::static_pointer_cast<office::CommandBarPopup>(bar->FindControl(office::msoControlPopup, {}, tag));
  }
  // The search goes down into the popups and returns the first match. Buttons have the menu's name
  // in front of their tag, but popups do not: "Node.5" exists in both menus, and the Derazozade
  // one is found first because its root comes earlier on the bar.
  office::CommandBarControlPtr Find(const std::string& tag) { return bar->FindControl({}, {}, tag, false, true); }
  // The popup's tree: "Tag Caption", a "|" in front of a control that
  // begins a group, children indented.
  static std::vector<std::string> Tree(const office::CommandBarPopupPtr& popup, const std::string& indent = {}) {
    std::vector<std::string> out;
    // The walk goes depth first and lists a popup before its own children, two more spaces in for
    // each level. One comparison therefore checks order, nesting, captions and group marks
    // together.
    for (const auto& c : popup->Controls()->All()) {
      out.push_back(indent + (c->BeginGroup() ? "|" : "") + c->Tag() + " " + c->Caption());
      if (auto p = std::dynamic_pointer_cast<office::CommandBarPopup>(c)) {
        for (const std::string& line : Tree(p, indent + "  ")) out.push_back(line);
      }
    }
    return out;
  }
  std::string ErrorLog() { return ReadAnsi(G().gsErrorFileName); }

  std::shared_ptr<office::CommandBarSystem> system;
  office::CommandBarsPtr bars;
  office::CommandBarPtr bar;
};

TEST_F(MenusBuildTest, AtOnceEachMenuShowsItsEntriesWithGroupRulesAndTheStandardPopupNamedForIt) {
  Load(Document(Projects()));
  mMenus::LoadMenusByNodes(bar, 1, "test.1", false, false);
  mMenus::LoadMenusByNodes(bar, 2, "test.2", false, false);
  // RecentFilters has PopupType 2 and is missing here, while DerazozadeItems, with 1, is missing
  // from the Filter menu below. Alpha and Node.5 have BeginGroup 0 in the document, so their group
  // marks come from the build: Alpha is the first entry after the group's own, Node.5 the first
  // user entry.
  EXPECT_THAT(
      Tree(Root("Derazozade.RootMenu")),
      ElementsAre("Derazozade.DerazozadeItems Categori&ze Items", "|Tools Tools", "  Derazozade.Tools.1 Help",
                  "Node.4 Standard", "  Derazozade.Node.4.1 Today", "|Node.5 &Projects",
                  "  Derazozade.Node.5.1 All Projects", "  |Derazozade.Node.5.2 Alpha", "  Derazozade.Node.5.3 Beta"));
  // The Filter menu: "Any" for the group entry, the Standard popup renamed.
  EXPECT_THAT(Tree(Root("Filter.RootMenu")),
              ElementsAre("|Tools Tools", "  Filter.Tools.1 Help", "RecentFilters Recent Filters",
                          "  RecentFiltersThisFolderOnly This Folder Only", "    Filter.RecentFiltersButton (none)",
                          "Node.4 Standard Filters", "  Filter.Node.4.1 Today", "|Node.5 &Projects",
                          "  Filter.Node.5.1 Any Projects", "  |Filter.Node.5.2 Alpha", "  Filter.Node.5.3 Beta"));
  // The mark of the first user entry lives only during a build.
  EXPECT_STREQ(G().goGlobalDoc->select_node("/Node/Node.5").node().attribute("BeginGroup").value(), "0");
  const auto alpha = std::static_pointer_cast<office::CommandBarButton>(Find("Filter.Node.5.2"));
  // The tooltip holds the entry's MenuType. AssignButtonFace reads it from there, so it is more
  // than text for the user.
  EXPECT_EQ(alpha->TooltipText(), "Category");
  EXPECT_EQ(alpha->DescriptionText(), "AddPathToComboBar");
  EXPECT_EQ(alpha->Style(), office::msoButtonIconAndCaption);
  EXPECT_EQ(alpha->Priority(), 1);
  ASSERT_TRUE(alpha->Picture());
  EXPECT_EQ(alpha->Picture()->name, "Category");
  // Six buttons are registered for the Filter menu: Tools.1, RecentFiltersButton, Node.4.1 and the
  // three children of Node.5. The popups are not counted.
  EXPECT_EQ(mSinkButton::RegisteredKeys("Filter").size(), 6u);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(MenusBuildTest, AMissingRootPopupIsAddedBeforeItsRemoveButton) {
  Root("Filter.RootMenu")->Delete();
  Load(Document(Projects()));
  mMenus::LoadMenusByNodes(bar, 2, "test", false, false);
  const auto root = Root("Filter.RootMenu");
  ASSERT_TRUE(root);
  // The new root takes the place just in front of the remove button, so its index is one lower.
  // The order of the toolbar is thereby the same as before the deletion.
  EXPECT_EQ(root->Index(), bar->FindControl({}, {}, std::string("RemoveFilters"))->Index() - 1);
  EXPECT_EQ(root->Caption(), "F&ilter");
  EXPECT_EQ(root->TooltipText(), "Quillory Filter Menu");
  // The description has to be set again on a new root, since it carries the menu number.
  EXPECT_EQ(root->DescriptionText(), "2");
  EXPECT_EQ(root->Priority(), 1);
  EXPECT_TRUE(root->BeginGroup());
  EXPECT_TRUE(root->Temporary());
}

TEST_F(MenusBuildTest, ARebuildReusesTheControlsOfEntriesThatStayAndDropsThoseOfEntriesThatWent) {
  Load(Document(Projects()));
  mMenus::LoadMenusByNodes(bar, 1, "test", false, false);
  // These are pointers to the controls, so the comparison after the rebuild asks for the very same
  // objects and not just for equal captions.
  const auto before = Root("Derazozade.RootMenu")->Controls()->All();
  const auto beta = Find("Derazozade.Node.5.3");
  const auto alpha = Find("Derazozade.Node.5.2");

  // Unchanged: the same controls.
  mMenus::LoadMenusByNodes(bar, 1, "test", false, false);
  EXPECT_EQ(Root("Derazozade.RootMenu")->Controls()->All(), before);
  EXPECT_EQ(Find("Derazozade.Node.5.3"), beta);

  // Alpha removed, Beta renumbered; a new entry at the end; the group kept.
  Load(Document(Entry("Node.5.1", 2, 255, "All Projects", "Category", 2, "Criteria=\"#Group.Menu.Item#\"") +
                Entry("Node.5.2", 2, 255, "Beta", "Category", 1, "OldNodeName=\"Node.5.3\"") +
                Entry("Node.5.3", 2, 255, "Gamma", "Category", 1, "OldNodeName=\"NewNode\"")));
  // Beta now sits at Node.5.2 but names Node.5.3 as its old node, and that is how its former
  // button is found. Matching by the new name alone would hand it Alpha's button.
  mMenus::LoadMenusByNodes(bar, 1, "test", false, false);
  EXPECT_TRUE(alpha->Deleted());
  // The kept button has taken the new tag, so a lookup by the new node name leads to the old
  // object.
  EXPECT_EQ(Find("Derazozade.Node.5.2"), beta);
  EXPECT_EQ(beta->Caption(), "Beta");
  EXPECT_THAT(
      Tree(std::static_pointer_cast<office::CommandBarPopup>(Find("Node.5"))),
      ElementsAre("Derazozade.Node.5.1 All Projects", "|Derazozade.Node.5.2 Beta", "Derazozade.Node.5.3 Gamma"));

  // Beta turns into a group: its button gives way to a popup.
  Load(Document(Entry("Node.5.1", 2, 255, "All Projects", "Category", 2, "Criteria=\"#Group.Menu.Item#\"") +
                Entry("Node.5.2", 2, 255, "Beta", "Category", 1, "OldNodeName=\"Node.5.2\"",
                      Entry("Node.5.2.1", 3, 255, "Beta One", "Category", 1, "OldNodeName=\"NewNode\""))));
  // A button cannot hold child controls, so reuse stops when an entry changes its kind, even
  // though its node name is the same. The old button is deleted and the popup gets the plain tag
  // without the menu's name.
  mMenus::LoadMenusByNodes(bar, 1, "test", false, false);
  EXPECT_TRUE(beta->Deleted());
  EXPECT_EQ(Find("Node.5.2")->Type(), office::msoControlPopup);
  EXPECT_FALSE(Find("Derazozade.Node.5.3")) << "nothing of the earlier build stays after the last entry";
  EXPECT_EQ(ErrorLog(), "");
}

// One row gives the three inputs of the face choice, menu type, criteria and caption, together
// with the version and the expected face. The name becomes part of the test's name, so it has to
// be unique and made of letters and digits.
struct FaceCase {
  const char* name;
  std::int32_t version;
  const char* menuType;
  const char* criteria;
  const char* caption;
  const char* bitmap;  // "" for a FaceId or no face
  // Compared only when bitmap is empty; 0 then means that the button gets no face at all.
  std::int32_t faceId;
};

// The parameter sits in a derived class, so the plain tests of the base fixture still run once and
// not once for each row.
class MenusFaceTest : public MenusBuildTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(MenusFaceTest, TheFaceFollowsTheEntrysKindCriteriaAndVersion) {
  const FaceCase& c = GetParam();
  // Set after the fixture's own setup, which would otherwise put the version back to 11.
  G().glOutlookVersion = c.version;
  Load("<Node><E Criteria=\"" + std::string(c.criteria) + "\"/></Node>");
  const auto button = std::static_pointer_cast<office::CommandBarButton>(
      bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
  // Tooltip and caption must be in place before the face is assigned, because both take part in
  // the choice. The criteria come from the document node instead.
  button->TooltipText(c.menuType);
  button->Caption(c.caption);
  mMenus::AssignButtonFace(button, G().goGlobalDoc->document_element().first_child());
  // Either a picture with its mask or a FaceId is expected, never both. The mask's name is the
  // picture's name with "Mask" behind it.
  if (*c.bitmap) {
    ASSERT_TRUE(button->Picture());
    EXPECT_EQ(button->Picture()->name, c.bitmap);
    EXPECT_EQ(button->Mask()->name, std::string(c.bitmap) + "Mask");
  } else {
    EXPECT_FALSE(button->Picture());
    EXPECT_EQ(button->FaceId(), c.faceId);
  }
  EXPECT_EQ(ErrorLog(), "");
}

// Some rows differ in a single input to show that it counts. The group entry of a category has one
// bitmap in version 11, another in 12 and none in 14. "&Read" gets face 1674 while "Read" without
// the ampersand gets none. Low importance has a face, normal importance has not.
INSTANTIATE_TEST_SUITE_P(
    Faces, MenusFaceTest,
    ::testing::Values(FaceCase{"Category2003", 11, "Category", "Business", "&Business", "Category", 0},
                      FaceCase{"GroupCategory2003", 11, "Category", "#Group.Menu.Item#", "All", "GroupCategory", 0},
                      FaceCase{"GroupCategory2007", 12, "Category", "#Group.Menu.Item#", "All", "GroupCategory2007", 0},
                      FaceCase{"GroupCategoryNote2010", 14, "Category", "#Group.Menu.Item#", "All", "", 0},
                      FaceCase{"GroupEmail", 12, "Email Address", "#Group.Menu.Item#", "Any", "GroupContact", 0},
                      FaceCase{"FromAddress", 12, "From Email Address", "a@b", "From", "", 1099},
                      FaceCase{"Search2003", 11, "Lookeen Search", "x", "x", "Search", 0},
                      FaceCase{"Search2007", 12, "Outlook Search", "x", "x", "", 5592},
                      FaceCase{"Read", 12, "Read Status", "Read", "&Read", "", 1674},
                      FaceCase{"ReadOtherCaption", 12, "Read Status", "Read", "Read", "", 0},
                      FaceCase{"ImportanceNormal", 12, "Importance", "Normal", "&Normal", "", 0},
                      FaceCase{"ImportanceLow", 12, "Importance", "Low", "&Low", "", 1075},
                      FaceCase{"CompletedFlag", 12, "Flag", "Completed Flag", "Done", "", 1907},
                      FaceCase{"NoFlag", 12, "Flag", "No Flag", "No Flag", "", 0},
                      FaceCase{"Copy2007", 12, "Copy Categories", "", "Copy", "Copy2007", 0},
                      FaceCase{"Size", 12, "Size", "Large", "Large", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusBuildTest, OnOutlook2007ACategoryEntryShowsTheColourOfItsFirstColouredCategory) {
  G().glOutlookVersion = 12;
  // The file name must be set before the save and the load below, as both work on this path.
  G().gsCategoriesFileName = AppFolder() / "Settings" / "Categories.xml";
  auto cats = std::make_shared<XmlDoc>();
  pugi::xml_node root = xml::Append(*cats, "Categories");
  xml::Append(root, "Category", {{"Name", "Plain"}, {"Color", "0"}});
  xml::Append(root, "Category", {{"Name", "Travel"}, {"Color", "2"}});
  xml::Append(root, "Category", {{"Name", "Business"}, {"Color", "8"}});
  // The folder is created first so that the save has a place to write to.
  std::filesystem::create_directories(AppFolder() / "Settings");
  mFiles::SaveIndentedDoc(cats, G().gsCategoriesFileName, false, false);
  // The colours are read from the file just written, so this has to come after the save and before
  // the first face is assigned.
  mRibbonBar::LoadSavedCategories();
  // The expected name is "Color" followed by 100 plus the category's colour number: Business has 8
  // and gives Color108. In "Plain, Travel" the uncoloured Plain is passed over and Travel, with 2,
  // gives Color102. Names may be split by a comma or a semicolon, unknown ones are skipped, and if
  // no colour is found the result is Color100.
  for (const auto& [criteria, face] : std::vector<std::pair<std::string, std::string>>{{"Business", "Color108"},
                                                                                       {"Plain, Travel", "Color102"},
                                                                                       {"Unknown;Business", "Color108"},
                                                                                       {"Unknown", "Color100"}}) {
    SCOPED_TRACE(criteria);
    Load("<Node><E Criteria=\"" + criteria + "\"/></Node>");
    const auto button = std::static_pointer_cast<office::CommandBarButton>(
        bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
    button->TooltipText("Category");
    mMenus::AssignButtonFace(button, G().goGlobalDoc->document_element().first_child());
    ASSERT_TRUE(button->Picture());
    EXPECT_EQ(button->Picture()->name, face);
    // All the colours share one mask, unlike the named bitmaps, which each bring their own.
    EXPECT_EQ(button->Mask()->name, "ColorMask");
  }
}

TEST_F(MenusBuildTest, AWordEditorFaceIsPastedOnALaterAttemptWhileTheClipboardIsBusy) {
  Load("<Node><E Criteria=\"Business\"/></Node>");
  const auto button = std::static_pointer_cast<office::CommandBarButton>(
      bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
  button->TooltipText("Category");
  // Another program holds the clipboard during the first two attempts.
  platform::Clipboard& clipboard = machine->clipboard();
  // Held before the first attempt; the reader below lets go of it during the second.
  clipboard.HoldByOtherProgram(true);
  const auto face = std::make_shared<office::Picture>();
  // The count already includes the attempt in progress. Attempts 1 and 2 therefore give nothing,
  // the second also frees the clipboard, and the third finds a count of 3 and returns the face,
  // which is why the count ends at 3.
  system->SetClipboardReader([&]() -> std::optional<office::ClipboardFace> {
    if (button->PasteFaceCount() == 2) clipboard.HoldByOtherProgram(false);
    if (button->PasteFaceCount() < 3) return std::nullopt;
    return office::ClipboardFace{face, face};
  });
  mMenus::PasteWordButtonFace(button, G().goGlobalDoc->document_element().first_child());
  EXPECT_EQ(button->PasteFaceCount(), 3);
  EXPECT_EQ(button->Picture(), face);

  // A clipboard that never gives a face: twenty attempts, then the button
  // stays as it was and nothing is recorded.
  system->SetClipboardReader([]() -> std::optional<office::ClipboardFace> { return std::nullopt; });
  // A fresh button is used so that its count starts from zero and no face from the first half can
  // be mistaken for a result.
  const auto other = std::static_pointer_cast<office::CommandBarButton>(
      bar->Controls()->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true));
  other->TooltipText("Edit Menu");
  mMenus::PasteWordButtonFace(other, G().goGlobalDoc->document_element().first_child());
  // The limit matters because a clipboard that stays busy would otherwise keep the build waiting
  // without end.
  EXPECT_EQ(other->PasteFaceCount(), 20);
  EXPECT_FALSE(other->Picture());
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(MenusBuildTest, ExpandParentsOpensThePathFromTheTopDown) {
  // A, B and the group are popups because they have children; C is the only button. This gives a
  // chain three popups deep below the root.
  Load(Document(
      Entry("Node.5.1", 2, 255, "A", "Category", 1, {},
            Entry("Node.5.1.1", 3, 255, "B", "Category", 1, {}, Entry("Node.5.1.1.1", 4, 255, "C", "Category", 1)))));
  mMenus::LoadMenusByNodes(bar, 1, "test", false, false);
  const auto level = [&](const std::string& tag) {
    return std::static_pointer_cast<office::CommandBarPopup>(Find(tag));
  };
  // The popup passed in is opened too, not just those above it, and each one exactly once.
  mMenus::ExpandParents(level("Node.5.1.1"));
  EXPECT_EQ(level("Node.5")->OpenCount(), 1);
  EXPECT_EQ(level("Node.5.1")->OpenCount(), 1);
  EXPECT_EQ(level("Node.5.1.1")->OpenCount(), 1);
  mMenus::ExpandParents(Root("Derazozade.RootMenu"));
  // Still zero after both calls: the walk up from B stopped below the root, and passing the root
  // itself opens nothing.
  EXPECT_EQ(Root("Derazozade.RootMenu")->OpenCount(), 0);
}

// --- Paced building ---------------------------------------------------------------------

// The paced build on the toolbar of a main window of Outlook 2003: after the
// second level the build refreshes the window's recent popups and reads the
// window's folder.
class MenusPacedTest : public MenusBuildTest {
protected:
  // The base setup runs first and leaves a bar without a window. At the end, bars and bar are
  // pointed at those of the explorer, since a paced build needs a main window behind its toolbar.
  void SetUp() override {
    MenusBuildTest::SetUp();
    app = outlook::LoadMailboxText(
        "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
        "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/></Folder>"
        "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
        "<Folder Name=\"Tasks\" Default=\"Tasks\"/><Folder Name=\"Notes\" Default=\"Notes\"/>"
        "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
        "<Folder Name=\"Outbox\" Default=\"Outbox\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
        "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/>"
        "<Folder Name=\"Junk E-mail\" Default=\"Junk\"/></Store>"
        "<Explorer Folder=\"Inbox\"/></Mailbox>",
        11, *machine);
    app->SetQuitWhenLastWindowCloses(false);
    // The add-in's code finds Outlook through this global, so it is set before any build starts.
    G().golApp = app;
    G().gsCombosFileName = AppFolder() / "Settings" / "ComboBar.xml";
    explorer = app->Explorers()->Item(1);
    ASSERT_TRUE(explorer);
    bars = explorer->CommandBars();
    bar = AddToolbar(bars);
  }
  // What hangs on the application is let go first, then the application itself. The global holds a
  // reference of its own, so without its reset Outlook would live on into the base teardown.
  void TearDown() override {
    bar.reset();
    bars.reset();
    explorer.reset();
    G().golApp.reset();
    app.reset();
    MenusBuildTest::TearDown();
  }

  outlook::ApplicationPtr app;
  outlook::ExplorerPtr explorer;
};

TEST_F(MenusPacedTest, APacedBuildAddsOneLevelPerTickAndEndsWhenNoLevelIsLeft) {
  Load(Document(Entry("Node.5.1", 2, 255, "A", "Category", 1, {}, Entry("Node.5.1.1", 3, 255, "B", "Category", 1))));
  // Set by hand so that its change can be seen: it stays true between the levels and is cleared
  // once the build has ended.
  G().gbBackupFile = true;
  // The first level is built inside this call; the others wait for the timer. With three levels in
  // the document the second comes after 500 milliseconds and the third after 1000.
  mMenus::LoadMenusByLevels(bar, "test", false, false);
  EXPECT_TRUE(Find("Node.5"));
  EXPECT_FALSE(Find("Node.5.1"));
  EXPECT_THAT(mMenus::RunningPopupMenus(), ElementsAre("1"));
  // One millisecond short of the tick nothing may have happened yet; the next line completes it.
  Win().Advance(499);
  EXPECT_FALSE(Find("Node.5.1"));
  Win().Advance(1);
  ASSERT_TRUE(Find("Node.5.1")) << ErrorLog();
  EXPECT_FALSE(Find("Derazozade.Node.5.1.1"));
  EXPECT_TRUE(G().gbBackupFile);
  Win().Advance(500);
  ASSERT_TRUE(Find("Derazozade.Node.5.1.1")) << ErrorLog();
  EXPECT_TRUE(Find("Filter.Node.5.1.1"));
  EXPECT_FALSE(G().gbBackupFile);
  // The build ends in the same tick that adds the deepest level, without another empty tick.
  EXPECT_THAT(mMenus::RunningPopupMenus(), IsEmpty());
  EXPECT_EQ(Find("Node.4")->Caption(), "Standard") << "the Derazozade menu keeps the Standard caption";
  // The third control of the Filter menu, after Tools and RecentFilters. It is taken by position
  // because a search for "Node.4" would find the Derazozade popup.
  EXPECT_EQ(Root("Filter.RootMenu")->Controls()->Item(3)->Caption(), "Standard Filters");
  EXPECT_TRUE(Find("Node.5")->BeginGroup()) << "the first user entry starts a group";
  EXPECT_STREQ(G().goGlobalDoc->select_node("/Node/Node.5").node().attribute("BeginGroup").value(), "0");
}

TEST_F(MenusPacedTest, ASecondPacedBuildOfTheSameBarReplacesTheFirstWithoutRepeatingEntries) {
  Load(Document(Projects()));
  mMenus::LoadMenusByLevels(bar, "first", false, false);
  // The first build has already placed its top level when this call comes. Its number is not used
  // again: the list of running builds holds just "2".
  mMenus::LoadMenusByLevels(bar, "second", false, false);
  EXPECT_THAT(mMenus::RunningPopupMenus(), ElementsAre("2"));
  // Four ticks, more than the two levels of this document need, so that a leftover timer of the
  // first build would have time to do damage.
  Win().Advance(2000);
  const auto tree = Tree(Root("Derazozade.RootMenu"));
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "  |Derazozade.Node.5.2 Alpha"), 1) << ::testing::PrintToString(tree);
  // The four are DerazozadeItems, Tools, Node.4 and Node.5; a repeated top level would give more.
  EXPECT_EQ(Root("Derazozade.RootMenu")->Controls()->Count(), 4);
  // And a build of a bar that was built before starts from empty popups.
  mMenus::LoadMenusByLevels(bar, "third", false, false);
  Win().Advance(2000);
  EXPECT_EQ(Tree(Root("Derazozade.RootMenu")), tree);
}

// A level that fails drops the global document and starts its build again,
// on a later tick, never from inside the failing one; a build of another
// bar that holds that document's entries goes on reading them.
TEST_F(MenusPacedTest, AFailedLevelRestartsOnALaterTickWhileAnotherBuildKeepsItsDocument) {
  // Only the Derazozade menu shows the entry whose Priority is no number.
  std::string xml = Document(Projects() + Entry("Node.5.9", 2, 1, "Broken", "Category", 1));
  // Only the last child of Node.5 ends like this, as Alpha and Beta have OldNodeName behind their
  // BeginGroup. The replacement thus spoils the Broken entry alone.
  const std::string bad = "Priority=\"1\" BeginGroup=\"0\"/></Node.5>";
  // Checked first, because a replace at a position that was not found would throw and hide the
  // real cause.
  ASSERT_NE(xml.find(bad), std::string::npos);
  xml.replace(xml.find(bad), bad.size(), "Priority=\"x\" BeginGroup=\"0\"/></Node.5>");
  Load(xml);
  const office::CommandBarPtr other = bars->Add(std::string("Other"), office::msoBarTop, false, true);
  const auto root = other->Controls()->Add(office::msoControlPopup, std::nullopt, std::nullopt, std::nullopt, true);
  // This bar has a Filter root and no Derazozade root, so its build does not show the Broken
  // entry, whose PopupType is 1, and can finish the level at which the first bar fails.
  root->Tag("Filter.RootMenu");
  root->DescriptionText("2");
  other->Controls()
      ->Add(office::msoControlButton, std::nullopt, std::nullopt, std::nullopt, true)
      ->Tag("RemoveFilters");

  // Both first levels succeed, since the bad Priority sits on the second. The failure therefore
  // comes in the timer tick and not in this call.
  mMenus::LoadMenusByLevels(bar, "first", false, false);
  mMenus::LoadMenusByLevels(other, "second", false, false);
  EXPECT_THAT(mMenus::RunningPopupMenus(), ElementsAre("1", "2"));
  Win().Advance(kLevelTick);
  EXPECT_FALSE(G().goGlobalDoc) << "the failing level dropped the document";
  // The index counts the builds started so far. A restart from inside the failing tick would have
  // made it 3.
  EXPECT_EQ(mMenus::PopupMenuIndex(), 2) << "no build started inside the failing tick";
  EXPECT_THAT(mMenus::RunningPopupMenus(), ElementsAre("2")) << "the failed build ended, the other goes on";
  // The global pointer is already empty here, so this level can only have come from the build's
  // own reference to the document.
  EXPECT_TRUE(other->FindControl({}, {}, std::string("Filter.Node.5.2"), false, true))
      << "the other bar's second level was built from the document it holds";
  EXPECT_THAT(ErrorLog(), HasSubstr("PopupMenu.CreateNextMenuLevel"));
}

TEST_F(MenusBuildTest, APacedBuildWithoutBarOrRootPopupsStartsNothing) {
  Load(Document(Projects()));
  mMenus::LoadMenusByLevels(nullptr, "test", false, false);
  // Without a bar the call returns before it takes a number for a build.
  EXPECT_EQ(mMenus::PopupMenuIndex(), 0);
  const office::CommandBarPtr empty = bars->Add(std::string("Other"), office::msoBarTop, false, true);
  // A bar without root popups is an error and not a quiet return. The number 1 has been used up by
  // then, but no build stays in the list of running ones.
  const PendingError e = RaisedBy([&] { mMenus::LoadMenusByLevels(empty, "test", false, false); });
  EXPECT_EQ(e.number, ERR_CANCEL);
  EXPECT_EQ(e.description, "No commandbar popups were found");
  EXPECT_EQ(mMenus::PopupMenuIndex(), 1);
  EXPECT_THAT(mMenus::RunningPopupMenus(), IsEmpty());
}

TEST_F(MenusPacedTest, AnEntryWhoseParentIsNotShownIsNotBuiltNorItsDescendants) {
  // Node.6 belongs to the Filter menu only, while its child, with 255, would fit both. What
  // decides is that the child has no parent popup in the Derazozade menu.
  Load(Document(Projects(), Entry("Node.6", 1, 2, "Only Filters", "Category", 1, {},
                                  Entry("Node.6.1", 2, 255, "Child", "Category", 1))));
  mMenus::LoadMenusByLevels(bar, "test", false, false);
  // Two ticks, one more than the two levels need, so the missing child is not simply one that is
  // still to come.
  Win().Advance(1000);
  EXPECT_TRUE(Find("Filter.Node.6.1"));
  EXPECT_FALSE(Find("Derazozade.Node.6.1"));
}

TEST_F(MenusBuildTest, EndingABuildThatHasEndedIsLoggedAndChangesNothing) {
  Load(Document(Projects()));
  mMenus::LoadMenusByLevels(bar, "test", false, false);
  // Taken while the build is running, because the lookup by number needs a build that is still
  // listed. The call below wants the number and the object.
  const void* builder = mMenus::PopupMenuObject("1");
  ASSERT_TRUE(builder);
  // Projects has two levels and the first was built at once, so a single tick finishes the build.
  Win().Advance(500);
  EXPECT_THAT(mMenus::RunningPopupMenus(), IsEmpty());
  EXPECT_EQ(ErrorLog(), "");
  // Number 1 is no longer in the list. The call writes this to the error log and does not raise
  // it, so a late or repeated ending does not disturb the caller.
  mMenus::KillPopupMenu("1", builder);
  EXPECT_THAT(ErrorLog(), HasSubstr("Unexpected Error in KillPopupMenu"));
}

}  // namespace
}  // namespace qy::test
