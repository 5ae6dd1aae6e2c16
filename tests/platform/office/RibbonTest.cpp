/*
 * Plays the part of Office and of its user against a RibbonHost and checks what the host asks of
 * an add-in, what it keeps and what it reports. SetUp fills a TestAddIn with customUI XML and
 * named callbacks; a test then makes a host for one Office version, usually opens an Explorer
 * window, and acts on the window as the user or on ribbon_ as the add-in. The callbacks write to
 * fixture fields, so the entries in seen_ and the number in the Undo label show which answers were
 * asked afresh and which were kept. ribbon_ stays null until a ribbon has loaded and its onLoad
 * callback has run, so tests assert it before using it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/office/Ribbon.h"
#include "tests/platform/office/OfficeAddInFixture.h"

namespace qy::office {
namespace {

using testing::ControlArg;
using testing::TestAddIn;

// Empty because the tests need only its identity: a context is checked by asking whether it is
// this same object.
struct FakeExplorer {};

// Control order matters here: the tests compare the window's control list with it, and the
// drop-down's items get their indexes from it (All 0, None 1, Any 2). TabMail and
// ContextMenuMailItem carry an idMso and no id, which the lookup tests rely on. RootMenu takes its
// picture by name through loadImage, while Undo names a built-in one with imageMso.
const char* kExplorerXml = R"(<?xml version="1.0" encoding="utf-8"?>
<customUI xmlns="http://schemas.microsoft.com/office/2009/07/customui" onLoad="Quillory_Ribbon" loadImage="Quillory_GetImage">
  <ribbon>
    <tabs>
      <tab idMso="TabMail">
        <group id="grpQYCategorize" label="Quillory" tag="CategorizeGroup" getVisible="Quillory_GetVisibleCategorizingGroup">
          <dynamicMenu id="RootMenu" tag="Derazozade" label="Derazozade" image="Quillory"
                       getContent="Quillory_CreateDynamicMenu" getEnabled="Quillory_GetEnabledRibbonCatMenu"/>
          <toggleButton id="DisableCatActions" tag="DisableCatActions" label="Disable"
                        getPressed="Quillory_GetPressedDisableCatActions" onAction="Quillory_RibbonToggleHandler"/>
          <button id="Undo" tag="ExplorerUndo" getLabel="GetUndoLabel" imageMso="Undo"
                  getEnabled="Quillory_GetEnabledRibbonUndo" onAction="Quillory_RibbonButtonHandler"/>
        </group>
        <group id="grpQYSearch" label="Search">
          <dropDown id="Explorer.grpQYSearch.GroupDropDown" onAction="Quillory_RibbonDropDownHandler"
                    getSelectedItemIndex="Quillory_GetSelectedDropDownItemIndex" getShowLabel="Quillory_GetShowLabel">
            <item id="All" label="All"/>
            <item id="None" label="None"/>
            <item id="Any" label="Any"/>
          </dropDown>
        </group>
      </tab>
    </tabs>
  </ribbon>
  <contextMenus>
    <contextMenu idMso="ContextMenuMailItem">
      <button id="CtxCategorize" tag="Context.Categorize" label="Categorize" onAction="Quillory_RibbonButtonHandler"/>
    </contextMenu>
  </contextMenus>
</customUI>)";

// Two levels on purpose: opening the menu must list Cat1, Sub and Cat2, the last with Sub as its
// parent.
const char* kMenuXml = R"(<menu xmlns="http://schemas.microsoft.com/office/2009/07/customui">
  <button id="Cat1" tag="Derazozade.Red" label="Red" onAction="Quillory_RibbonButtonHandler"/>
  <menu id="Sub" label="More">
    <button id="Cat2" tag="Derazozade.Blue" label="Blue" onAction="Quillory_RibbonButtonHandler"/>
  </menu>
</menu>)";

// The lambdas registered in SetUp capture this and read the fields when called, so a test can
// change an answer midway by setting a field. The host sees the new answer once it asks again,
// which usually takes an invalidation.
class RibbonTest : public ::testing::Test {
protected:
  // Only the Explorer ribbon has XML here; for other ids the add-in answers with an empty string
  // until a test adds an entry.
  void SetUp() override {
    addIn_ = std::make_shared<TestAddIn>();
    addIn_->xml["Microsoft.Outlook.Explorer"] = kExplorerXml;
    explorer_ = std::make_shared<FakeExplorer>();
    auto& a = *addIn_;
    // This is the onLoad callback. Its single argument is the ribbon object, which the test keeps
    // to send invalidations as an add-in would.
    a.Add("Quillory_Ribbon", [this](std::vector<CallbackArg>& args) {
      ribbon_ = std::get<IRibbonUIPtr>(args.at(0));
      return CallbackResult{};
    });
    // Notes the context as well as the id and tag, so that a test can tell which window the
    // question was asked for.
    a.Add("Quillory_GetVisibleCategorizingGroup", [this](std::vector<CallbackArg>& args) {
      auto ctrl = ControlArg(args);
      seen_.push_back("visible:" + ctrl->Id() + ":" + ctrl->Tag());
      contexts_.push_back(ctrl->Context());
      return CallbackResult{groupVisible_};
    });
    a.Add("Quillory_GetEnabledRibbonCatMenu",
          [this](std::vector<CallbackArg>&) { return CallbackResult{menuEnabled_}; });
    // Reads menuXml_ at the time of the call, so content swapped by a test shows up at the next
    // request and not before.
    a.Add("Quillory_CreateDynamicMenu", [this](std::vector<CallbackArg>& args) {
      seen_.push_back("content:" + ControlArg(args)->Tag());
      return CallbackResult{menuXml_};
    });
    a.Add("Quillory_GetPressedDisableCatActions",
          [this](std::vector<CallbackArg>&) { return CallbackResult{disabled_}; });
    // Leaves disabled_ alone. If Pressed changes after a Toggle, the new state therefore comes
    // from the host and not from getPressed.
    a.Add("Quillory_RibbonToggleHandler", [this](std::vector<CallbackArg>& args) {
      seen_.push_back("toggle:" + ControlArg(args)->Id() + ":" + (std::get<bool>(args.at(1)) ? "True" : "False"));
      return CallbackResult{};
    });
    a.Add("Quillory_RibbonButtonHandler", [this](std::vector<CallbackArg>& args) {
      auto ctrl = ControlArg(args);
      seen_.push_back("click:" + ctrl->Id() + ":" + ctrl->Tag());
      contexts_.push_back(ctrl->Context());
      return CallbackResult{};
    });
    // The counter makes each answer different: "Undo 1" seen twice means the label was kept, "Undo
    // 2" means the callback ran a second time.
    a.Add("GetUndoLabel",
          [this](std::vector<CallbackArg>&) { return CallbackResult{"Undo " + std::to_string(++undoLabels_)}; });
    // Fails on each call, so the tests can see which default stands in for the answer and how the
    // error is reported.
    a.Add("Quillory_GetEnabledRibbonUndo",
          [](std::vector<CallbackArg>&) -> CallbackResult { throw platform::ComError(13, "Type mismatch"); });
    // Gets the control, then the id of the chosen item, then its index: choosing the third item
    // records "select:Any:2".
    a.Add("Quillory_RibbonDropDownHandler", [this](std::vector<CallbackArg>& args) {
      seen_.push_back("select:" + std::get<std::string>(args.at(1)) + ":" +
                      std::to_string(std::get<std::int32_t>(args.at(2))));
      return CallbackResult{};
    });
    a.Add("Quillory_GetSelectedDropDownItemIndex",
          [](std::vector<CallbackArg>&) { return CallbackResult{std::int32_t{1}}; });
    a.Add("Quillory_GetShowLabel", [](std::vector<CallbackArg>&) { return CallbackResult{false}; });
    // Unlike the control callbacks, loadImage gets the image's name as its first argument. images_
    // records each load, so a repeated one would show.
    a.Add("Quillory_GetImage", [this](std::vector<CallbackArg>& args) {
      auto picture = std::make_shared<Picture>();
      picture->name = std::get<std::string>(args.at(0));
      images_.push_back(picture->name);
      return CallbackResult{PicturePtr(picture)};
    });
  }

  // Each call makes a new host with its own errors and counts, but all of them share addIn_ and
  // its log. The ui pointer is not owned here, so a test that passes one must keep it alive longer
  // than the host.
  std::unique_ptr<RibbonHost> Host(std::int32_t version, bool showErrors = false, platform::Ui* ui = nullptr) {
    RibbonHost::Options o;
    o.officeVersion = version;
    o.addInName = "TWQuillory.dsrAddIn";
    o.showAddInUIErrors = showErrors;
    o.ui = ui;
    return std::make_unique<RibbonHost>(o, addIn_);
  }

  // Builds a new ObjectRef on each call around the same explorer_, so checks with Is hold only if
  // it goes by the wrapped object and not by the reference.
  ObjectRef Explorer() { return ObjectRef(ObjectKind::Explorer, explorer_, "Explorer"); }

  std::shared_ptr<TestAddIn> addIn_;
  std::shared_ptr<FakeExplorer> explorer_;
  IRibbonUIPtr ribbon_;
  // What the callbacks were asked, in order. Opening a window already adds entries, so tests clear
  // it before the steps they want to compare exactly.
  std::vector<std::string> seen_;
  // Filled by the group's visibility callback and the button handler alone, so its indexes do not
  // line up with those of seen_.
  std::vector<ObjectRef> contexts_;
  std::vector<std::string> images_;
  std::string menuXml_ = kMenuXml;
  bool groupVisible_ = true;
  bool menuEnabled_ = true;
  bool disabled_ = false;
  int undoLabels_ = 0;
};

// The log holds one GetCustomUI entry per id asked, so its size is the number of ids: none for
// version 11, 19 for 12 and 25 for 14 and 15. Version 12 does not ask for the Explorer ribbon, so
// opening that window gives null even though the add-in has XML for it.
TEST_F(RibbonTest, OfficeAsksForTheRibbonIdsOfItsVersion) {
  struct Case {
    std::int32_t version;
    std::size_t asked;
    bool explorer;
  } cases[] = {{11, 0, false}, {12, 19, false}, {14, 25, true}, {15, 25, true}};
  for (auto& c : cases) {
    // The add-in is shared by all cases; without this the 19 entries of version 12 would be added
    // to the 25 of version 14.
    addIn_->log.clear();
    auto host = Host(c.version);
    host->LoadAll();
    EXPECT_EQ(addIn_->log.size(), c.asked) << c.version;
    const bool askedExplorer = !addIn_->log.empty() && addIn_->log.front() == "GetCustomUI(Microsoft.Outlook.Explorer)";
    EXPECT_EQ(askedExplorer, c.explorer) << c.version;
    EXPECT_EQ(host->OpenWindow("Microsoft.Outlook.Explorer", Explorer()) != nullptr, c.explorer) << c.version;
    // Each id is asked once.
    host->LoadAll();
    EXPECT_EQ(addIn_->log.size(), c.asked) << c.version;
  }
  auto ids = RibbonIdsFor(12);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "Microsoft.Outlook.Response.CounterPropose"), ids.end());
}

TEST_F(RibbonTest, LoadsTheXmlCallsOnLoadAndAsksTheCallbacksByName) {
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window);
  // Displaying the window may already ask whether Undo is enabled, and that callback throws.
  // Either no error or that one is accepted here, so the test does not depend on when the question
  // is asked.
  EXPECT_TRUE(host->Errors().empty() || host->Errors().front().message == "Type mismatch");
  ASSERT_TRUE(ribbon_);
  EXPECT_EQ(ribbon_, host->Ui());

  // Displaying the window asked the group, with the window as context.
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.front(), "visible:grpQYCategorize:CategorizeGroup");
  ASSERT_FALSE(contexts_.empty());
  EXPECT_TRUE(contexts_.front().Is(Explorer()));
  EXPECT_EQ(contexts_.front().Kind(), ObjectKind::Explorer);

  auto controls = window->Controls();
  std::vector<std::string> ids;
  for (auto& c : controls) ids.push_back(c.id.empty() ? c.idMso : c.id);
  // The list runs depth first in document order, with the context menus after the ribbon. The
  // drop-down's items are not controls of their own and do not appear in it.
  EXPECT_EQ(ids, (std::vector<std::string>{"TabMail", "grpQYCategorize", "RootMenu", "DisableCatActions", "Undo",
                                           "grpQYSearch", "Explorer.grpQYSearch.GroupDropDown", "ContextMenuMailItem",
                                           "CtxCategorize"}));
  EXPECT_EQ(controls[2].type, "dynamicMenu");
  EXPECT_EQ(controls[2].tag, "Derazozade");
  EXPECT_EQ(controls[2].parentId, "grpQYCategorize");

  // The number 1 shows that nothing before this line asked for the label: it is fetched when first
  // needed.
  EXPECT_EQ(window->Label("Undo"), "Undo 1");
  EXPECT_EQ(window->Image("Undo").imageMso, "Undo");
  auto image = window->Image("RootMenu");
  ASSERT_TRUE(image.picture);
  EXPECT_EQ(image.picture->name, "Quillory");
  EXPECT_EQ(images_, (std::vector<std::string>{"Quillory"}));  // loaded once
  EXPECT_EQ(window->SelectedItemIndex("Explorer.grpQYSearch.GroupDropDown"), 1);
  EXPECT_FALSE(window->ShowLabel("Explorer.grpQYSearch.GroupDropDown"));
  EXPECT_EQ(window->ItemCount("Explorer.grpQYSearch.GroupDropDown"), 3);
  EXPECT_EQ(window->ItemLabel("Explorer.grpQYSearch.GroupDropDown", 2), "Any");

  // A failing callback costs its default answer and is reported.
  EXPECT_TRUE(window->Enabled("Undo"));
  ASSERT_FALSE(host->Errors().empty());
  const RibbonError& error = host->Errors().back();
  EXPECT_EQ(error.message, "Type mismatch");
  EXPECT_EQ(error.text, "An error occurred while calling the callback: \"Quillory_GetEnabledRibbonUndo\"");
  EXPECT_FALSE(error.shown);
}

TEST_F(RibbonTest, InvalidationMakesOfficeAskAgain) {
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window && ribbon_);
  EXPECT_EQ(window->Label("Undo"), "Undo 1");
  EXPECT_EQ(window->Label("Undo"), "Undo 1");  // kept
  EXPECT_EQ(host->CallCount("GetUndoLabel"), 1);

  // Invalidating one control drops the answers of that control alone: Undo keeps its label, though
  // the window as a whole now needs to be drawn again.
  ribbon_->InvalidateControl("RootMenu");
  EXPECT_EQ(window->Label("Undo"), "Undo 1");
  EXPECT_TRUE(window->NeedsDisplay());
  ribbon_->InvalidateControl("Undo");
  EXPECT_EQ(window->Label("Undo"), "Undo 2");

  // A full invalidation drops the answers, and Idle then draws the window, which asks for the
  // group's visibility once more. The count is taken beforehand because earlier displays have
  // already added to it.
  const auto visibleCalls = host->CallCount("Quillory_GetVisibleCategorizingGroup");
  ribbon_->Invalidate();
  host->Idle();
  EXPECT_EQ(host->CallCount("Quillory_GetVisibleCategorizingGroup"), visibleCalls + 1);
  EXPECT_EQ(window->Label("Undo"), "Undo 3");

  auto ui = host->Ui();
  // A full invalidation names no control, so it is missing from this list but still counts as the
  // third request, at index 2.
  EXPECT_EQ(ui->InvalidatedControls(), (std::vector<std::string>{"RootMenu", "Undo"}));
  ASSERT_EQ(ui->Requests().size(), 3u);
  EXPECT_EQ(ui->Requests()[2].kind, "Invalidate");
}

TEST_F(RibbonTest, ALongSessionKeepsOnlyTheRecentCallbacksAndRequestsButCountsThemAll) {
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window && ribbon_);
  // One round: the add-in invalidates its ribbon (as on a folder switch) and
  // Office draws it again.
  const auto round = [&] {
    ribbon_->Invalidate();
    host->Idle();
  };
  // Also has to reset the counts: opening the window asked for the visibility already, and the
  // total checked below starts from the first round after this line.
  host->ClearCalls();
  round();
  // A copy, because the host drops these first calls from its record during the rounds that
  // follow.
  const std::vector<RibbonHost::CallbackCall> oneRound(host->Calls().begin(), host->Calls().end());
  const std::int32_t visiblePerRound = host->CallCount("Quillory_GetVisibleCategorizingGroup");
  ASSERT_GT(visiblePerRound, 0);

  // Enough rounds to go well past the calls kept.
  const int rounds = static_cast<int>(RibbonHost::kKeptCalls / oneRound.size()) + 20;
  for (int i = 0; i < rounds; ++i) round();
  // The first batch has filled the record, so its size is at the limit now and a second batch of
  // the same length must leave it unchanged.
  const std::size_t calls = host->Calls().size();
  for (int i = 0; i < rounds; ++i) round();
  EXPECT_EQ(host->Calls().size(), calls) << "the record of callbacks grows with every round";
  // The two batches plus the single measured round: with 270 rounds each, that is 541 times the
  // calls of one round.
  EXPECT_EQ(host->CallCount("Quillory_GetVisibleCategorizingGroup"), (2 * rounds + 1) * visiblePerRound)
      << "the counts cover every call, kept or not";
  ASSERT_GE(host->Calls().size(), oneRound.size());
  for (std::size_t i = 0; i < oneRound.size(); ++i) {
    // Lines up the end of the record with the first round: with 1000 calls kept and 4 in a round,
    // i = 0 reads entry 996. This works because each round asks the same questions in the same
    // order.
    const RibbonHost::CallbackCall& kept = host->Calls()[host->Calls().size() - oneRound.size() + i];
    EXPECT_EQ(kept.name + " " + kept.controlId, oneRound[i].name + " " + oneRound[i].controlId)
        << "the record keeps the latest calls in order";
  }

  // The add-in's requests alike, one per invalidation.
  auto ui = host->Ui();
  // Ten requests past the limit fill the record whatever it held before, so one more must push out
  // an old entry and leave the size as it is.
  for (std::size_t i = 0; i < RibbonUI::kKeptRequests + 10; ++i) ribbon_->InvalidateControl("Undo");
  const std::size_t requests = ui->Requests().size();
  ribbon_->InvalidateControl("RootMenu");
  EXPECT_EQ(ui->Requests().size(), requests) << "the record of requests grows with every request";
  EXPECT_EQ(ui->Requests().back().id, "RootMenu");
}

// Follows one dynamic menu through its life: content fetched on opening, kept, dropped on
// invalidation, refused while the menu is disabled, and rejected when the XML breaks the schema.
TEST_F(RibbonTest, DynamicMenusAskForTheirContentAndPassClicksWithTheControl) {
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window && ribbon_);
  seen_.clear();
  contexts_.clear();

  auto shown = window->OpenMenu("RootMenu");
  // Three entries although the menu element has two children: the contents of the submenu Sub are
  // listed along with it, in document order.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].id, "Cat1");
  EXPECT_EQ(shown[2].id, "Cat2");
  EXPECT_EQ(shown[2].parentId, "Sub");
  EXPECT_EQ(window->MenuContent("RootMenu"), kMenuXml);

  EXPECT_TRUE(window->Click("Cat2"));
  // No "visible" entry may come between these two: the click relies on the visibility answer kept
  // from the display.
  EXPECT_EQ(seen_, (std::vector<std::string>{"content:Derazozade", "click:Cat2:Derazozade.Blue"}));
  ASSERT_EQ(contexts_.size(), 1u);
  EXPECT_TRUE(contexts_[0].Is(Explorer()));

  // The content is kept until the menu is invalidated.
  window->OpenMenu("RootMenu");
  EXPECT_EQ(host->CallCount("Quillory_CreateDynamicMenu"), 1);
  menuXml_ =
      R"(<menu xmlns="http://schemas.microsoft.com/office/2009/07/customui"><button id="Cat1" label="Green"/></menu>)";
  ribbon_->InvalidateControl("RootMenu");
  // The old entries go at the invalidation itself, before the menu is opened again and new content
  // is fetched.
  EXPECT_FALSE(window->Has("Cat2"));
  shown = window->OpenMenu("RootMenu");
  EXPECT_EQ(host->CallCount("Quillory_CreateDynamicMenu"), 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(window->Label("Cat1"), "Green");

  // A disabled menu does not open, and its entries cannot be clicked.
  menuEnabled_ = false;
  ribbon_->InvalidateControl("RootMenu");
  EXPECT_TRUE(window->OpenMenu("RootMenu").empty());

  // Bad content is reported like bad customUI and shows nothing.
  menuEnabled_ = true;
  // Well-formed XML, but a tab may not stand inside a menu, so the content fails the schema check
  // and not the parser.
  menuXml_ = R"(<menu xmlns="http://schemas.microsoft.com/office/2009/07/customui"><tab id="x"/></menu>)";
  ribbon_->InvalidateControl("RootMenu");
  EXPECT_TRUE(window->OpenMenu("RootMenu").empty());
  ASSERT_FALSE(host->Errors().empty());
  EXPECT_EQ(host->Errors().back().message,
            "The element 'tab' is unexpected according to content model of parent element 'menu'.");
}

// The menu's content reuses two names from the customUI, "Undo" as an id and "TabMail" as an
// idMso, so that each lookup has two candidates and the order of the search decides.
TEST_F(RibbonTest, AControlIsFoundByIdBeforeIdMsoAndInTheCustomUIBeforeTheMenusContents) {
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window && ribbon_);
  menuXml_ = R"(<menu xmlns="http://schemas.microsoft.com/office/2009/07/customui">
  <button id="Undo" label="Undo of the menu" onAction="Quillory_RibbonButtonHandler"/>
  <button id="TabMail" tag="Named.Like.The.Tab" label="Like the tab" onAction="Quillory_RibbonButtonHandler"/>
  <button id="Cat3" label="Third"/>
</menu>)";
  ASSERT_EQ(window->OpenMenu("RootMenu").size(), 3u);
  // The customUI's own Undo comes first; an id of the menu's content comes
  // before the customUI's idMso of the same name.
  EXPECT_EQ(window->Label("Undo"), "Undo 1");
  EXPECT_EQ(window->Label("TabMail"), "Like the tab");
  EXPECT_EQ(window->Label("Cat3"), "Third");
  seen_.clear();
  EXPECT_TRUE(window->Click("TabMail"));
  EXPECT_EQ(seen_, (std::vector<std::string>{"click:TabMail:Named.Like.The.Tab"}));
  // Once the content is dropped its controls are no longer found.
  ribbon_->InvalidateControl("RootMenu");
  EXPECT_FALSE(window->Has("Cat3"));
  // The name now leads back to the built-in tab, found by its idMso. That tab has no label in the
  // XML, hence the empty text below.
  EXPECT_TRUE(window->Has("TabMail"));
  EXPECT_EQ(window->Label("TabMail"), "");
}

TEST_F(RibbonTest, ToggleButtonsDropDownsAndContextMenus) {
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window);
  seen_.clear();

  EXPECT_TRUE(window->Toggle("DisableCatActions"));
  // getPressed would still answer false here, so true can only be the state the host kept from the
  // toggle.
  EXPECT_TRUE(window->Pressed("DisableCatActions"));
  EXPECT_TRUE(window->Toggle("DisableCatActions"));
  EXPECT_TRUE(window->SelectItem("Explorer.grpQYSearch.GroupDropDown", 2));
  // The drop-down has three items, so 3 is one past the last index. The call is refused and runs
  // no handler, which is why seen_ holds a single "select" entry.
  EXPECT_FALSE(window->SelectItem("Explorer.grpQYSearch.GroupDropDown", 3));
  EXPECT_FALSE(window->Toggle("Undo"));  // a button is no toggle button
  EXPECT_EQ(seen_, (std::vector<std::string>{"toggle:DisableCatActions:True", "toggle:DisableCatActions:False",
                                             "select:Any:2"}));

  // After invalidation the state comes from getPressed again.
  disabled_ = true;
  ribbon_->InvalidateControl("DisableCatActions");
  EXPECT_TRUE(window->Pressed("DisableCatActions"));

  // A context menu gets its context as given when it opens.
  seen_.clear();
  auto items = window->OpenMenu("ContextMenuMailItem");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(window->Click("CtxCategorize"));
  EXPECT_EQ(seen_, (std::vector<std::string>{"click:CtxCategorize:Context.Categorize"}));

  // The application names what was right-clicked when the menu opens: its
  // controls get that as their context, the ribbon's controls the window.
  struct FakeSelection {};
  auto selection = std::make_shared<FakeSelection>();
  std::vector<std::string> askedFor;
  window->SetContextMenuContext([&](const std::string& idMso) {
    askedFor.push_back(idMso);
    return ObjectRef(ObjectKind::Selection, selection, "Selection");
  });
  contexts_.clear();
  // The provider was set after the menu had been opened, and setting it does not change the
  // context of an open menu. It is asked at the next OpenMenu, once, with the menu's idMso.
  EXPECT_TRUE(window->Click("CtxCategorize"));  // opened before: the window's context
  ASSERT_FALSE(contexts_.empty());
  EXPECT_TRUE(contexts_.back().Is(Explorer()));
  ASSERT_EQ(window->OpenMenu("ContextMenuMailItem").size(), 1u);
  EXPECT_EQ(askedFor, (std::vector<std::string>{"ContextMenuMailItem"}));
  contexts_.clear();
  EXPECT_TRUE(window->Click("CtxCategorize"));
  ASSERT_FALSE(contexts_.empty());
  EXPECT_TRUE(contexts_.back().Is(ObjectRef(ObjectKind::Selection, selection, "Selection")));
  EXPECT_EQ(contexts_.back().TypeName(), "Selection");

  // A hidden group hides its controls from the user.
  groupVisible_ = false;
  ribbon_->Invalidate();
  // Undo itself counts as enabled, since its failing callback gives the default, so the refusal
  // comes from its hidden group.
  EXPECT_FALSE(window->Click("Undo"));
}

// Covers one fault per case: broken tags, wrong namespace, misplaced element, unknown attribute,
// invalid value, duplicate id and missing attribute. The 2009 namespace appears as a fault too,
// because version 12 accepts only the 2006 one, while version 14 accepts both.
TEST_F(RibbonTest, FaultyCustomUIIsRejectedAndReported) {
  const std::string ns2009 = "http://schemas.microsoft.com/office/2009/07/customui";
  const std::string ns2006 = "http://schemas.microsoft.com/office/2006/01/customui";
  struct Case {
    std::int32_t version;
    std::string xml;
    std::string message;
    std::int32_t line;
  } cases[] = {
      {14, "<customUI xmlns=\"" + ns2009 + "\">\n<ribbon>\n</customUI>", "Start-end tags mismatch.", 3},
      {14, "<customUI xmlns=\"http://example.com/ui\"/>",
       "The root element must be 'customUI' in the namespace '" + ns2009 + "' or '" + ns2006 +
           "'; found 'customUI' in the namespace 'http://example.com/ui'.",
       1},
      {12, "<customUI xmlns=\"" + ns2009 + "\"/>",
       "The root element must be 'customUI' in the namespace '" + ns2006 + "'; found 'customUI' in the namespace '" +
           ns2009 + "'.",
       1},
      {14, "<customUI xmlns=\"" + ns2009 + "\">\n  <ribbon><tabs><group id=\"g\"/></tabs></ribbon></customUI>",
       "The element 'group' is unexpected according to content model of parent element 'tabs'.", 2},
      {14, "<customUI xmlns=\"" + ns2009 + "\"><ribbon><tabs><tab id=\"t\" lable=\"x\"/></tabs></ribbon></customUI>",
       "The attribute 'lable' on the element 'tab' is not defined in the DTD/Schema.", 1},
      {14,
       "<customUI xmlns=\"" + ns2009 +
           "\"><ribbon><tabs><tab id=\"t\"><group id=\"g\"><button id=\"b\" size=\"huge\"/></group></tab></tabs>"
           "</ribbon></customUI>",
       "The attribute 'size' has an invalid value according to its data type.", 1},
      {14,
       "<customUI xmlns=\"" + ns2009 +
           "\"><ribbon><tabs><tab id=\"t\"><group id=\"t\"/></tab></tabs></ribbon></customUI>",
       "The ID 't' is duplicated.", 1},
      {14,
       "<customUI xmlns=\"" + ns2009 +
           "\"><ribbon><tabs><tab id=\"t\"><group id=\"g\"><dynamicMenu id=\"d\"/></group></tab></tabs></ribbon>"
           "</customUI>",
       "Required attribute 'getContent' is missing.", 1},
  };
  for (auto& c : cases) {
    addIn_->xml["Microsoft.Outlook.Mail.Read"] = c.xml;
    ribbon_.reset();
    // A new host for each case starts with no errors, so the count of one below belongs to this
    // XML alone.
    auto host = Host(c.version);
    EXPECT_FALSE(host->LoadRibbon("Microsoft.Outlook.Mail.Read")) << c.xml;
    EXPECT_FALSE(ribbon_) << "onLoad was called for " << c.xml;
    ASSERT_EQ(host->Errors().size(), 1u) << c.xml;
    EXPECT_EQ(host->Errors()[0].message, c.message);
    EXPECT_EQ(host->Errors()[0].line, c.line) << c.xml;
    EXPECT_FALSE(host->Errors()[0].shown);
  }
}

TEST_F(RibbonTest, ErrorsAreShownWhenTheOptionIsOn) {
  addIn_->xml["Microsoft.Outlook.Mail.Read"] =
      "<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\">\n  <ribbon>\n    <tabz/>\n"
      "  </ribbon>\n</customUI>";
  // Declared before the host, so it is destroyed after it; the host's options hold a plain pointer
  // to it.
  platform::Ui ui;
  auto host = Host(14, true, &ui);
  EXPECT_FALSE(host->LoadRibbon("Microsoft.Outlook.Mail.Read"));
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].caption, "Custom UI Error");
  // The position is that of the element's name: tabz stands on the third line after four spaces
  // and the opening bracket, which makes column 6.
  EXPECT_EQ(ui.Shown()[0].text,
            "Error found in Custom UI XML of \"TWQuillory.dsrAddIn\"\r\n\r\nLine: 3\r\nColumn: 6\r\n"
            "Error Code 0x80004005\r\n"
            "The element 'tabz' is unexpected according to content model of parent element 'ribbon'.");
  EXPECT_TRUE(host->Errors()[0].shown);
}

// The two unknown ids have different effects. An unknown idMso on a tab removes the tab with its
// group g1, while an unknown insertAfterMso is merely reported and its group g2 stays. Neither
// makes the load fail, so onLoad still runs.
TEST_F(RibbonTest, UnknownBuiltInControlIdsAreReportedAndLeftOut) {
  const std::string xml =
      "<customUI xmlns=\"http://schemas.microsoft.com/office/2009/07/customui\" onLoad=\"Quillory_Ribbon\">"
      "<ribbon><tabs><tab idMso=\"TabNoSuchTab\"><group id=\"g1\"/></tab>"
      "<tab idMso=\"TabMail\"><group id=\"g2\" insertAfterMso=\"GroupNoSuch\"/></tab></tabs></ribbon></customUI>";
  addIn_->xml["Microsoft.Outlook.Explorer"] = xml;
  auto host15 = Host(15);
  auto window = host15->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window);
  EXPECT_TRUE(ribbon_);
  EXPECT_FALSE(window->Has("g1"));
  EXPECT_TRUE(window->Has("g2"));
  ASSERT_EQ(host15->Errors().size(), 2u);
  EXPECT_EQ(host15->Errors()[0].message, "Unknown Office control ID: TabNoSuchTab");
  EXPECT_EQ(host15->Errors()[1].message, "Unknown Office control ID: GroupNoSuch");

  // Outlook 2010 has no list to check against.
  auto host14 = Host(14);
  auto window14 = host14->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window14);
  EXPECT_TRUE(window14->Has("g1"));
  EXPECT_TRUE(host14->Errors().empty());

  ASSERT_TRUE(FindMsoControl("TabMail"));
  EXPECT_EQ(FindMsoControl("TabMail")->ribbons, (std::vector<std::string>{"outlookexplorer"}));
  EXPECT_GT(MsoControlCount(), 1900u);
}

TEST_F(RibbonTest, AMissingCallbackIsReportedAndAnUnloadedRibbonGoesQuiet) {
  addIn_->xml["Microsoft.Outlook.Explorer"] =
      "<customUI xmlns=\"http://schemas.microsoft.com/office/2009/07/customui\" onLoad=\"Quillory_Ribbon\">"
      "<ribbon><tabs><tab id=\"t\" label=\"Quillory\"><group id=\"g\"><button id=\"b\" onAction=\"NoSuchMethod\"/>"
      "</group></tab></tabs></ribbon></customUI>";
  auto host = Host(14);
  auto window = host->OpenWindow("Microsoft.Outlook.Explorer", Explorer());
  ASSERT_TRUE(window && ribbon_);
  // The click itself counts as done, because the button exists and can be clicked; the missing
  // handler shows up only in the error list.
  EXPECT_TRUE(window->Click("b"));
  ASSERT_EQ(host->Errors().size(), 1u);
  EXPECT_EQ(host->Errors()[0].message, "The callback was not found.");
  EXPECT_EQ(host->Errors()[0].text, "An error occurred while calling the callback: \"NoSuchMethod\"");

  host->Unload();
  // The add-in can still hold its ribbon object after the host has unloaded, so a late request
  // must not fail.
  ribbon_->InvalidateControl("b");  // recorded, reaches no window
  EXPECT_TRUE(host->Windows().empty());
  EXPECT_FALSE(host->LoadRibbon("Microsoft.Outlook.Mail.Read"));
}

TEST_F(RibbonTest, Office2007HasOnlyTheInvalidationOfItsTime) {
  addIn_->xml["Microsoft.Outlook.Mail.Read"] =
      "<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" onLoad=\"Quillory_Ribbon\"/>";
  auto host = Host(12);
  ASSERT_TRUE(host->LoadRibbon("Microsoft.Outlook.Mail.Read"));
  ASSERT_TRUE(ribbon_);
  // The id names no control of this ribbon, and no window is open; the request is accepted all the
  // same.
  EXPECT_NO_THROW(ribbon_->InvalidateControl("x"));
  // Under version 12 these two methods fail with a ComError instead of being ignored, so an add-in
  // that supports that version has to avoid them or catch the error.
  EXPECT_THROW(ribbon_->InvalidateControlMso("TabMail"), platform::ComError);
  EXPECT_THROW(ribbon_->ActivateTab("x"), platform::ComError);
}

}  // namespace
}  // namespace qy::office
