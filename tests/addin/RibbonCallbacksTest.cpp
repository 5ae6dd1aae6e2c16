// The ribbon's callbacks on the add-in object, the kept IRibbonUI and its
// invalidation by tab mask, and the picture cache.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "addin/mSinkExpl.h"
#include "core/Text.h"
#include "core/mGraphics.h"
#include "menus/Commands.h"
#include "menus/mRibbonBar.h"
#include "platform/forms/User.h"
#include "platform/office/Ribbon.h"
#include "settings_ui/frmOptions.h"
#include "tests/addin/dsrAddInTestFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

// Makes the control that Office would pass to a callback; the tests below use it to call the
// add-in object as the ribbon does. Traffic is checked both ways: callbacks change the state
// behind the ribbon, and mRibbonBar answers a change by asking the held IRibbonUI to query
// controls again, which the emulated RibbonUI records. The callbacks tell controls apart by the
// id's ending or by the tag, and take the window from the context. The picture tests at the end
// need no ribbon and ask the add-in object directly.
office::IRibbonControlPtr Control(const std::string& id, const std::string& tag = {},
                                  office::ObjectRef context = office::ObjectRef()) {
  return std::make_shared<office::RibbonControl>(id, tag, std::move(context));
}

// --- Invalidation ------------------------------------------------------------------

struct InvalidationCase {
  std::int32_t version;
  std::string id;
  // Bits that choose the groups of prefixes: 1 the categorize groups, 2 the two inspector groups,
  // 4 the search groups, 8 "tabExplorerQuillory." and 16 "tabInspectorQuillory.". On version 12
  // the bits 1, 4 and 8 reach nothing.
  std::int32_t mask;
  std::vector<std::string> expected;  // the requests' ids in order ("*" for Invalidate)
};

// Each prefix already ends in a dot, so the control's id is simply appended. The order of the
// prefixes is kept because the tests compare whole lists.
std::vector<std::string> Prefixed(const std::vector<std::string>& prefixes, const std::string& id) {
  std::vector<std::string> out;
  for (const auto& p : prefixes) out.push_back(p + id);
  return out;
}

// Twelve prefixes in the order in which they are asked for. Version 15 adds
// "TabMessage.grpQYDerazozade." after them, which the cases append themselves.
const std::vector<std::string> kCategorize2010 = {"tabExplorerQuillory.grpQYDerazozade.",
                                                  "TabMail.grpQYDerazozade.",
                                                  "TabCalendar.grpQYDerazozade.",
                                                  "TabCalendarTableView.grpQYDerazozade.",
                                                  "TabContacts.grpQYDerazozade.",
                                                  "TabTasks.grpQYDerazozade.",
                                                  "TabNotes.grpQYDerazozade.",
                                                  "TabJournals.grpQYDerazozade.",
                                                  "TabAppointment.grpQYDerazozade.",
                                                  "TabRecurringAppointment.grpQYDerazozade.",
                                                  "TabTaskList.grpQYDerazozade.",
                                                  "TabDailyTaskList.grpQYDerazozade."};
// Nine prefixes. The drop-down tests count on this size as well as on the first and last entry, so
// a new search tab changes their expectations too.
const std::vector<std::string> kSearch = {"tabExplorerQuillory.grpQYSearch.",
                                          "TabSearchQuery.grpQYSearch.",
                                          "TabMail.grpQYSearch.",
                                          "TabCalendar.grpQYSearch.",
                                          "TabCalendarTableView.grpQYSearch.",
                                          "TabContacts.grpQYSearch.",
                                          "TabTasks.grpQYSearch.",
                                          "TabNotes.grpQYSearch.",
                                          "TabJournals.grpQYSearch."};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class InvalidationTest : public CoreTest, public ::testing::WithParamInterface<InvalidationCase> {};

TEST_P(InvalidationTest, ReachesThePrefixesOfTheMaskInOrder) {
  const InvalidationCase& c = GetParam();
  G().glOutlookVersion = c.version;
  auto ui = std::make_shared<office::RibbonUI>(nullptr);
  mRibbonBar::Ribbon(ui);
  mRibbonBar::InvalidateRibbons(c.id, c.mask);
  std::vector<std::string> got;
  // A request for the whole ribbon concerns no single control, so it is written as "*" to fit into
  // the same list as the ids.
  for (const auto& r : ui->Requests()) got.push_back(r.kind == "Invalidate" ? "*" : r.id);
  EXPECT_EQ(got, c.expected);
}

// An empty id asks for the whole ribbon once, whatever the mask, even 0. With an id, the order of
// the groups is not that of the bits: mask 31 on version 15 goes through 2, 16, 8, 1 and then 4.
INSTANTIATE_TEST_SUITE_P(
    Masks, InvalidationTest,
    ::testing::Values(
        InvalidationCase{14, "", 31, {"*"}}, InvalidationCase{14, "", 0, {"*"}},
        InvalidationCase{12,
                         "RootMenu",
                         2,
                         {"tabInspector.grpQYDerazozade.RootMenu", "tabInspectorQuillory.grpQYDerazozade.RootMenu"}},
        InvalidationCase{12, "X", 1 | 4 | 8, {}}, InvalidationCase{12, "X", 16, {"tabInspectorQuillory.X"}},
        InvalidationCase{14, "RibbonUndo", 1, Prefixed(kCategorize2010, "RibbonUndo")},
        InvalidationCase{15, "RibbonUndo", 1,
                         Join({Prefixed(kCategorize2010, "RibbonUndo"), {"TabMessage.grpQYDerazozade.RibbonUndo"}})},
        InvalidationCase{14, "ItemDropDown", 4, Prefixed(kSearch, "ItemDropDown")},
        InvalidationCase{14, "grpQYCategoryEditor.Close", 8, {"tabExplorerQuillory.grpQYCategoryEditor.Close"}},
        InvalidationCase{15, "R", 31,
                         Join({{"tabInspector.grpQYDerazozade.R", "tabInspectorQuillory.grpQYDerazozade.R",
                                "tabInspectorQuillory.R", "tabExplorerQuillory.R"},
                               Prefixed(kCategorize2010, "R"),
                               {"TabMessage.grpQYDerazozade.R"},
                               Prefixed(kSearch, "R")})}));

TEST_F(CoreTest, InvalidationWithoutARibbonOrWithARefusingOneNeverFails) {
  G().glOutlookVersion = 14;
  mRibbonBar::Ribbon(nullptr);
  mRibbonBar::InvalidateRibbons("RootMenu", 31);  // nothing held: nothing happens
  auto ui = std::make_shared<office::RibbonUI>(nullptr);
  // Only the first call is refused. Mask 31 on version 14 makes 2 + 1 + 1 + 12 + 9 = 25 requests,
  // so 24 remain, and the list starts with the second inspector id.
  ui->faults.Fail("InvalidateControl", 0x80004005, "Unspecified error", 1);
  mRibbonBar::Ribbon(ui);
  mRibbonBar::InvalidateRibbons("RootMenu", 31);
  // The refused id is passed over: every other id of the request is asked
  // for, and nothing is recorded.
  const std::vector<std::string> asked = ui->InvalidatedControls();
  ASSERT_EQ(asked.size(), 24u);
  EXPECT_EQ(asked.front(), "tabInspectorQuillory.grpQYDerazozade.RootMenu");
  EXPECT_EQ(asked.back(), "TabJournals.grpQYSearch.RootMenu");
  EXPECT_EQ(ReadAnsi(AppFolder() / "Error.log"), "");
  ui->ClearRequests();
  // The ribbon is still held after the refusal: with the single fault used up, both inspector ids
  // of mask 2 get through.
  mRibbonBar::InvalidateRibbons("RootMenu", 2);
  EXPECT_EQ(ui->Requests().size(), 2u);
}

// --- Callbacks ----------------------------------------------------------------------

class RibbonCallbackTest : public AddInTest {
protected:
  // Outlook 2010 connected, the main window's ribbon not yet asked for: the
  // add-in is not initialised.
  void ConnectWithoutChain() {
    StartOutlook(14);
    // Without the main window's ribbon the connection succeeds but gbInit stays false, the state
    // in which the callbacks that test for it have to answer False.
    MakeHost(/*loadExplorerRibbon=*/false);
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    ASSERT_FALSE(G().gbInit);
  }
  void ConnectAndStart() {
    // Two main windows, so that a callback's context can name one that is not the first.
    StartOutlook(14, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
    MakeHost();
    ASSERT_TRUE(host->Connect(office::ext_cm_Startup));
    ASSERT_TRUE(G().gbInit);
  }
  // The index is the one of the Explorers collection and starts at 1: ExplorerRef(2) is the
  // Calendar window.
  office::ObjectRef ExplorerRef(std::int32_t index) {
    return office::ObjectRef(office::ObjectKind::Explorer, app->Explorers()->Item(index), "Explorer");
  }
};

TEST_F(RibbonCallbackTest, StateCallbacksAnswerFalseBeforeTheChainAndTheOthersWork) {
  ConnectWithoutChain();
  auto ctrl = Control("TabMail.grpQYDerazozade.RootMenu", "Explorer.grpQYDerazozade.RootMenu", ExplorerRef(1));
  EXPECT_FALSE(addIn->Quillory_GetEnabledRibbonCatMenu(ctrl));
  EXPECT_FALSE(addIn->LoadMenusTimer());
  EXPECT_FALSE(addIn->Quillory_GetEnabledRecentCatMenu(ctrl));
  EXPECT_FALSE(addIn->Quillory_GetEnabledRecentSearchMenu(ctrl));
  EXPECT_FALSE(addIn->Quillory_GetEnabledRibbonUndo(ctrl));
  EXPECT_FALSE(addIn->Quillory_GetEnabledRibbonRedo(ctrl));
  EXPECT_FALSE(addIn->Quillory_GetEnabledCategoryEditorClose(ctrl));
  EXPECT_EQ(ErrorLog(), "");
  // Callbacks without the test work at any time.
  EXPECT_EQ(addIn->Quillory_GetSelectedDropDownItemIndex(Control("TabMail.grpQYSearch.GroupDropDown")), 2);
  EXPECT_EQ(addIn->Quillory_GetSelectedDropDownItemIndex(Control("TabMail.grpQYSearch.ItemDropDown")), 0);
  EXPECT_EQ(addIn->Quillory_GetSelectedDropDownItemIndex(Control("TabMail.grpQYSearch.Other")), 0);
  G().gbDisableCatActions = true;
  EXPECT_TRUE(addIn->Quillory_GetPressedDisableCatActions(ctrl));
  EXPECT_FALSE(addIn->Quillory_GetShowLabel(ctrl));
}

TEST_F(RibbonCallbackTest, DropDownsStoreTheOperatorAndInvalidateTheirControls) {
  ConnectAndStart();
  auto ui = host->Ribbon()->Ui();
  // Starting the add-in may already have left requests here; they are cleared so that the counts
  // below belong to the handler alone.
  ui->ClearRequests();
  addIn->Quillory_RibbonDropDownHandler(Control("TabMail.grpQYSearch.GroupDropDown"), "TabMail.grpQYSearch.Any", 2);
  // Office numbers the entries from 0 and the add-in keeps them from 1: entry 2 is stored as 3,
  // and the callback for the selected index gives 2 back.
  EXPECT_EQ(mRibbonBar::GroupDropDownIndex(), 3);
  EXPECT_EQ(addIn->Quillory_GetSelectedDropDownItemIndex(Control("x.GroupDropDown")), 2);
  auto ids = ui->InvalidatedControls();
  // A new group operator asks for two controls under each of the nine search prefixes, 18 requests
  // in all, with RootMenu last. The item operator below asks only for its own drop-down, nine
  // requests.
  ASSERT_EQ(ids.size(), 2 * kSearch.size());
  EXPECT_EQ(ids.front(), "tabExplorerQuillory.grpQYSearch.GroupDropDown");
  EXPECT_EQ(ids.back(), "TabJournals.grpQYSearch.RootMenu");

  ui->ClearRequests();
  addIn->Quillory_RibbonDropDownHandler(Control("TabMail.grpQYSearch.ItemDropDown"), "TabMail.grpQYSearch.Or", 2);
  EXPECT_EQ(mRibbonBar::ItemDropDownIndex(), 3);
  EXPECT_EQ(mRibbonBar::GroupDropDownIndex(), 3);
  ids = ui->InvalidatedControls();
  ASSERT_EQ(ids.size(), kSearch.size());
  for (const auto& id : ids) EXPECT_TRUE(text::EndsWith(id, ".ItemDropDown")) << id;

  ui->ClearRequests();
  // The ending is compared with regard to case, so this id matches neither drop-down: nothing is
  // stored and nothing is asked for.
  addIn->Quillory_RibbonDropDownHandler(Control("TabMail.grpQYSearch.itemdropdown"), "x", 0);
  EXPECT_TRUE(ui->Requests().empty());
  EXPECT_EQ(mRibbonBar::ItemDropDownIndex(), 3);
}

TEST_F(RibbonCallbackTest, DialogLauncherOpensTheOptionsOnTheRibbonPageOnlyForTheSearchGroup) {
  ConnectAndStart();
  forms::User& user = forms::User::Attach(*machine);
  std::vector<int> pages;
  // One scripted answer for each of the two openings, set up before the handlers are called. The
  // page is read while the dialog is open, before Cancel closes it.
  for (int i = 0; i < 2; ++i) {
    user.When("Quillory Options")
        .Do([&](forms::UserTarget& t) { pages.push_back(dynamic_cast<frmOptions&>(t).TabControl.SelectedItem()); })
        .Press("Cancel");
  }
  addIn->Quillory_RibbonDialogHandler(Control("TabMail.grpQYDerazozade", "DerazozadeGroup"));
  addIn->Quillory_RibbonDialogHandler(Control("TabMail.grpQYSearch", "SearchGroup"));
  forms::User::Detach(*machine);
  EXPECT_THAT(pages, ::testing::ElementsAre(0, 1)) << "only the search group's launcher opens on \"Ribbon Menus\"";
  EXPECT_FALSE(frmOptions::Instance().DisplayRibbonTab()) << "the request is used up by the load";
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(RibbonCallbackTest, ToggleBehavesAsTheButtonWhateverThePressedState) {
  ConnectAndStart();
  const bool bBefore = G().gbDisableCatActions;
  addIn->Quillory_RibbonButtonHandler(
      Control("tabExplorerQuillory.grpQYActions.DisableCatActions", "DisableCatActions", ExplorerRef(1)));
  EXPECT_EQ(G().gbDisableCatActions, !bBefore);
  // The toggle's pressed state is not what counts: the flag is inverted.
  addIn->Quillory_RibbonToggleHandler(
      Control("tabExplorerQuillory.grpQYActions.DisableCatActions", "DisableCatActions", ExplorerRef(1)), !bBefore);
  // The flag was !bBefore and the pressed state passed is also !bBefore. A handler that copied the
  // pressed state would have left the flag alone; inverting it brings bBefore back.
  EXPECT_EQ(G().gbDisableCatActions, bBefore);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(RibbonCallbackTest, CloseButtonFollowsTheTaskPaneOfTheContextsWindow) {
  ConnectAndStart();
  auto ctrl = Control("tabExplorerQuillory.grpQYCategoryEditor.Close", "CloseCE", ExplorerRef(2));
  EXPECT_TRUE(addIn->Quillory_GetEnabledCategoryEditorClose(ctrl));
  // The second wrapper belongs to the window of ExplorerRef(2). Hiding its task pane is enough to
  // disable the button, while the wrapper itself stays.
  mSinkExpl::ExplWraps().at(1)->TaskPane()->Visible(false);
  EXPECT_FALSE(addIn->Quillory_GetEnabledCategoryEditorClose(ctrl));
  // A window without a wrapper: a silent False.
  mSinkExpl::ResetExplWraps();
  EXPECT_FALSE(addIn->Quillory_GetEnabledCategoryEditorClose(ctrl));
  // A context that is no main window: the same.
  EXPECT_FALSE(addIn->Quillory_GetEnabledCategoryEditorClose(Control("x", "y")));
  EXPECT_EQ(ErrorLog(), "");
}

// The names the add-in object answers are the command table's, in the
// order of its dispatch interface.
TEST_F(RibbonCallbackTest, TheObjectAnswersTheCallbackNamesOfTheCommandTable) {
  EXPECT_EQ(dsrAddIn::CallbackNames(),
            std::vector<std::string>(std::begin(commands::kCallbacks), std::end(commands::kCallbacks)));
}

TEST_F(RibbonCallbackTest, OfficeCallsEveryCallbackByItsName) {
  ConnectAndStart();
  // Most callbacks take just the control. The branches supply what the others need: the ribbon
  // object, an image name, the pressed state, or the chosen entry's id and index.
  for (const std::string& name : dsrAddIn::CallbackNames()) {
    std::vector<office::CallbackArg> args;
    if (name == "Quillory_Ribbon") {
      args.push_back(office::IRibbonUIPtr(host->Ribbon()->Ui()));
    } else if (name == "Quillory_GetImage") {
      args.push_back(std::string("Null"));
    } else {
      args.push_back(Control("TabMail.grpQYSearch.GroupDropDown", "SearchGroup", ExplorerRef(1)));
      if (name == "Quillory_RibbonToggleHandler") args.push_back(true);
      if (name == "Quillory_RibbonDropDownHandler") {
        // The explicit types settle the kind of each argument. A kind that a callback does not
        // expect is refused, as the last check of this test shows.
        args.push_back(std::string("TabMail.grpQYSearch.All"));
        args.push_back(std::int32_t{0});
      }
    }
    office::CallbackResult result;
    EXPECT_TRUE(addIn->Invoke(name, args, result)) << name;
  }
  std::vector<office::CallbackArg> args{Control("x")};
  office::CallbackResult result;
  // An unknown name is reported by the return value, whereas a known name with a wrong argument
  // throws a ComError.
  EXPECT_FALSE(addIn->Invoke("Quillory_Unknown", args, result));
  ASSERT_TRUE(addIn->Invoke("Quillory_GetSelectedDropDownItemIndex", args = {Control("a.GroupDropDown")}, result));
  // The loop called the drop-down handler with index 0 on this control. Without that call the
  // answer would be the starting value 2.
  EXPECT_EQ(std::get<std::int32_t>(result), 0);  // the All chosen above
  // A wrong argument kind is refused towards Office.
  args = {std::string("not a control")};
  EXPECT_THROW(addIn->Invoke("Quillory_GetShowLabel", args, result), platform::ComError);
}

// --- Pictures ---------------------------------------------------------------------

// The image names of the customUI and the size each comes in, for a version
// (12, 14 or 15) at the small and large icon sizes.
std::vector<std::pair<std::string, int>> ImagesOf(std::int32_t v, int small, int large) {
  // Gives 44 names common to the versions: 26 colours, 13 further small pictures and 5 large ones.
  // With the additions below, version 12 has 46, version 14 has 48 and version 15 has 46. The
  // total must match the add-in's own list exactly, so a picture added there has to be added here.
  std::vector<std::pair<std::string, int>> images;
  for (int i = 100; i <= 125; ++i) images.emplace_back("Color" + std::to_string(i), small);
  for (const char* name : {"QuillorySmall", "GroupCategory", "CategoryRed", "Actions", "DisableActions", "ApplyActions",
                           "CategoryEditor", "Copy", "Paste", "Undo", "Redo", "Tools", "Layout"})
    images.emplace_back(name, small);
  for (const char* name :
       {"Quillory", "ActionsLarge", "DisableActionsLarge", "ApplyActionsLarge", "CategoryEditorLarge"})
    images.emplace_back(name, large);
  // These are the differences between the versions. The picture size test also relies on them for
  // the names that a version must refuse.
  if (v == 12) images.emplace_back("Options", large);
  if (v == 12 || v == 14) images.emplace_back("Recent", small);
  if (v == 14) images.emplace_back("GroupContact", small);
  if (v == 14 || v == 15) {
    images.emplace_back("GroupSearch", small);
    images.emplace_back("QYSearch", large);
  }
  return images;
}

struct PictureSizeCase {
  std::int32_t version;
  // The large pictures have this width and the small ones half of it: 40 gives 20 and 40.
  int iconWidth;  // the system's icon width
  int small, large;
};

class PictureSizeTest : public AddInTest, public ::testing::WithParamInterface<PictureSizeCase> {};

TEST_P(PictureSizeTest, EveryImageOfTheVersionComesFromTheIconsOfItsSize) {
  const PictureSizeCase& c = GetParam();
  platform::MachineConfig config = machine->config();
  // Version and icon size are set before the first picture is asked for, because that request
  // loads the whole list for them.
  config.iconSize = c.iconWidth;
  machine->SetConfig(config);
  G().glOutlookVersion = c.version;
  // Versions after 15 use the pictures of 15, so the case with version 16 expects the names and
  // resources of 15.
  const std::int32_t v = std::min(c.version, 15);
  const auto images = ImagesOf(v, c.small, c.large);
  dsrAddIn addInObject;
  for (const auto& [name, size] : images) {
    const office::PicturePtr picture = addInObject.Quillory_GetImage(name);
    ASSERT_TRUE(picture) << name << "\n" << ErrorLog();
    EXPECT_EQ(picture->width, size) << name;
    EXPECT_EQ(picture->height, size) << name;
    // Image names compare without regard to case.
    EXPECT_EQ(addInObject.Quillory_GetImage(text::Fold(name)), picture) << name;
  }
  // The cached list is filed under the small size as text, "16" for instance, and holds the large
  // pictures as well. Hence its size is compared with all the names, not just the small ones.
  const dsrAddIn::PictureList* list = addInObject.PictureCacheList(std::to_string(c.small));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), images.size());
  EXPECT_EQ(ErrorLog(), "");

  // Outlook 2007 shows the Outlook 2010 pictures of these three.
  const std::string prefix = std::to_string(v == 12 ? 14000 + c.small : v * 1000 + c.small);
  for (const char* name : {"Recent", "Tools", "Layout"}) {
    // Version 15 has no "Recent" picture, so there is nothing to compare.
    if (v == 15 && std::string(name) == "Recent") continue;
    EXPECT_TRUE(addInObject.Quillory_GetImage(name)->pixels ==
                mGraphics::LoadImageFromResource(prefix + "_" + name)->pixels)
        << name;
  }

  // An image the version does not carry: recorded, no picture, and the whole
  // cache goes.
  for (const char* name : {"Options", "GroupContact", "QYSearch"}) {
    // Only names the version lacks go on: GroupContact and QYSearch for 12, Options for 14,
    // Options and GroupContact for 15.
    if (std::any_of(images.begin(), images.end(), [&](const auto& image) { return image.first == name; })) continue;
    EXPECT_FALSE(addInObject.Quillory_GetImage(name)) << name;
    EXPECT_THAT(ErrorLog(), HasSubstr("dsrAddIn.Quillory_GetImage(sImage='" + std::string(name) + "')")) << name;
    EXPECT_FALSE(addInObject.HasPictureCache()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(VersionsAndSizes, PictureSizeTest,
                         ::testing::Values(PictureSizeCase{15, 32, 16, 32}, PictureSizeCase{15, 64, 32, 64},
                                           PictureSizeCase{14, 40, 20, 40}, PictureSizeCase{14, 32, 16, 32},
                                           PictureSizeCase{12, 48, 24, 48}, PictureSizeCase{12, 32, 16, 32},
                                           PictureSizeCase{16, 64, 32, 64}));

struct PictureCase {
  std::int32_t version;
  int iconSize;
  // The number is again version * 1000 + half the icon width: 11 with 32 gives 11016, and 13 with
  // 40 gives 13020.
  const char* firstResource;
};

class PictureCacheTest : public AddInTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureCacheTest, MissingResourceIsRecordedAndReleasesTheCache) {
  const PictureCase& c = GetParam();
  platform::MachineConfig config = machine->config();
  config.iconSize = c.iconSize;
  machine->SetConfig(config);
  G().glOutlookVersion = c.version;
  dsrAddIn addInObject;
  // "Quillory" is asked for, yet the log names the CAT100 resource: the first request loads the
  // list from its start and stops at the first picture it cannot find.
  EXPECT_FALSE(addInObject.Quillory_GetImage("Quillory"));
  // The add-in carries pictures for 12, 14 and 15 only: on any other version
  // the first picture of the list is missing.
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("Resource with identifier '" + std::string(c.firstResource) + "' not found")) << log;
  EXPECT_THAT(log, HasSubstr("dsrAddIn.Quillory_GetImage(sImage='Quillory')")) << log;
  EXPECT_THAT(log, HasSubstr(std::string("sIconSizeSmall")));
  // A list that failed to load is not kept, so no half-filled cache can answer a later request.
  EXPECT_FALSE(addInObject.HasPictureCache());
}

INSTANTIATE_TEST_SUITE_P(Versions, PictureCacheTest,
                         ::testing::Values(PictureCase{11, 32, "11016_CAT100"}, PictureCase{13, 40, "13020_CAT100"}));

}  // namespace
}  // namespace qy::test
