// The main-window wrapper's life: creation and loading on each Outlook
// version, the toolbar with its saved place and settings, the menus loaded on
// timers, the run's update check, the end of the wrapper, and the watch of
// Outlook's dialogs after the window lost the activation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "core/Vb.h"
#include "core/mShared.h"
#include "editor/frmCategories.h"
#include "menus/CBar.h"
#include "platform/forms/User.h"
#include "platform/office/OfficeDialogs.h"
#include "settings_ui/frmUpdates.h"
#include "settings_ui/layouts/mThemes.h"
#include "tests/addin/mSinkInspFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each test starts the emulated Outlook with Start, moves the clock with Advance and then reads
// the wrapper's state, the globals and the two logs. The wrappers belong to the registry in
// mSinkExpl, so a test reaches them through Wrap and ends them with ResetExplWraps.
class ExplWrapLifeTest : public OutlookTest {
protected:
  // Outlook with the windows of the fixture's main windows; the wrappers are
  // made as the registry makes them, before or after Outlook's start-up.
  void Start(std::int32_t version, bool bStartupComplete, const std::string& windows = "<Explorer Folder=\"Inbox\"/>") {
    std::string xml = kRegistryMailbox;
    xml = text::Replace(xml, "</Mailbox>", windows + "</Mailbox>");
    StartOutlook(version, xml);
    Globals& g = G();
    // The globals have to be set before the loop below, because AddExpl can load a window at once
    // and its toolbar is then built from these flags.
    g.gbOLStartupComplete = bStartupComplete;
    g.gbDerazozadeMenu = true;
    g.gbFilterMenu = true;
    g.gbSearchMenu = true;
    g.gSearchEngineType = 4;
    // Outlook counts its windows from 1 and Wrap counts from 0, so Wrap(0) belongs to Item(1).
    for (std::int32_t i = 1; i <= app->Explorers()->Count(); ++i) mSinkExpl::AddExpl(app->Explorers()->Item(i));
  }
  void TearDown() override {
    // The wrappers end before the base fixture takes Outlook down, and none stays in the registry
    // for the next test.
    mSinkExpl::ResetExplWraps();
    OutlookTest::TearDown();
  }
  // An index without a wrapper throws, so the test fails there instead of reading past the end.
  // The returned pointer shares ownership: a test that keeps it also keeps the wrapper alive.
  std::shared_ptr<ExplWrap> Wrap(std::size_t index = 0) { return mSinkExpl::ExplWraps().at(index); }
  // Searches by tag alone, with the control type and id left open. Callers check the result for
  // null before they use it.
  office::CommandBarControlPtr Control(const office::CommandBarPtr& bar, const std::string& tag) {
    return bar->FindControl({}, {}, tag);
  }
  // Menus to build from: a loaded menu document.
  void MenusAvailable() {
    // A document with nothing but its root is enough here. The menu timers look for a document in
    // goGlobalDoc, and the popups are enabled once one is there.
    auto doc = std::make_shared<pugi::xml_document>();
    doc->append_child("Menus");
    G().goGlobalDoc = doc;
  }
  // Makes a top-level window with one child of the given class and dialog id, and gives it the
  // activation. Unlike the modal dialogs opened through Outlook, it does not block the test and
  // nobody closes it.
  platform::HWND Dialog(const std::string& cls, const std::string& text, const std::string& childClass, int id) {
    platform::WindowSpec spec;
    spec.className = cls;
    spec.text = text;
    spec.rect = {100, 100, 500, 400};
    const platform::HWND dialog = Win().CreateWindowEx(spec);
    platform::WindowSpec child;
    child.className = childClass;
    child.parent = dialog;
    child.dialogId = id;
    child.rect = {110, 110, 300, 300};
    Win().CreateWindowEx(child);
    // Taking the activation away from the main window is what arms the wrapper's CBarTimer, so
    // this step starts the watch in the tests that use the helper.
    Win().SetActiveWindow(dialog);
    Win().SetForegroundWindow(dialog);
    return dialog;
  }
};

// --- Creation and loading, per version -----------------------------------------------

class LoadByVersionTest : public ExplWrapLifeTest, public ::testing::WithParamInterface<std::int32_t> {};

// Versions 11 and 12 get a toolbar and finish their start on timers. Versions 14 and 15 have no
// toolbar and are finished as soon as they are loaded.
TEST_P(LoadByVersionTest, AWindowLoadsOnceAfterStartupAndBuildsItsToolbarOrPaneOnTimers) {
  const std::int32_t version = GetParam();
  Start(version, false);
  const auto wrap = Wrap();
  // Before Outlook's start-up is over nothing is loaded.
  EXPECT_FALSE(wrap->ExplorerLoaded());
  EXPECT_FALSE(wrap->ComboBar());
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: ExplWrap.Explorer ID:1\r\n"));
  // Only the first five characters are compared, since a time stamp follows them.
  EXPECT_EQ(G().startTimes[2].substr(0, 5), "  E1:");

  // The test plays the end of Outlook's start-up itself: first the flag, then the call that loads
  // the waiting wrappers.
  G().gbOLStartupComplete = true;
  mSinkExpl::LoadExplorers();
  mSinkExpl::LoadExplorers();  // a second call changes nothing
  EXPECT_TRUE(wrap->ExplorerLoaded());
  // ExplorerLoaded would be true after one load or two, so the count of trace lines is what proves
  // that the second call did not load again.
  EXPECT_EQ(Count(DebugLogText(), "Source: ExplWrap.LoadExplorer ID:1\r\n"), 1u);
  if (version >= 14) {
    EXPECT_FALSE(wrap->ComboBar());
    EXPECT_TRUE(wrap->StartupCompleted());
    EXPECT_FALSE(wrap->TimerArmed("ExplorerTimer"));
  } else {
    const office::CommandBarPtr bar = wrap->ComboBar();
    ASSERT_TRUE(bar) << ErrorLogText();
    EXPECT_TRUE(wrap->ComboBarLoaded());
    EXPECT_EQ(bar->Name(), "Quillory");
    EXPECT_TRUE(bar->Temporary());
    EXPECT_TRUE(bar->Visible());
    const auto key = Control(bar, "Key");
    ASSERT_TRUE(key);
    // The hidden Key control carries the wrapper's key, the same 1 that appears as "ID:1" in the
    // trace.
    EXPECT_EQ(key->Caption(), "1");
    EXPECT_FALSE(key->Visible());
    // The root popups wait for their menus.
    for (const char* tag : {"Derazozade.RootMenu", "Filter.RootMenu", "Search.RootMenu"}) {
      ASSERT_TRUE(Control(bar, tag)) << tag;
      EXPECT_FALSE(Control(bar, tag)->Enabled()) << tag;
    }
    EXPECT_TRUE(wrap->TimerArmed("ExplorerTimer"));
    EXPECT_FALSE(wrap->StartupCompleted());
    // ExplorerTimer runs for 1000 ms: at 999 it must not have fired, and the single millisecond
    // further down completes the second.
    Advance(999);
    EXPECT_FALSE(wrap->StartupCompleted());
    // No menus file yet: the popups stay disabled, the file is looked for
    // every ten seconds.
    Advance(1);
    EXPECT_TRUE(wrap->StartupCompleted());
    EXPECT_FALSE(wrap->TimerArmed("ExplorerTimer"));
    // The timers hand over here. ExplorerTimer fires once and is disarmed, and LoadMenusTimer
    // takes up the wait because no menu document exists yet.
    EXPECT_TRUE(wrap->TimerArmed("LoadMenusTimer"));
    EXPECT_FALSE(Control(bar, "Derazozade.RootMenu")->Enabled());
    Advance(10000);
    EXPECT_TRUE(wrap->TimerArmed("LoadMenusTimer"));
    MenusAvailable();
    // Counted from loading, the looks come at 1000 and 11000 ms without a document and at 21000 ms
    // with one. The last look enables the popups and ends the retries.
    Advance(10000);
    EXPECT_FALSE(wrap->TimerArmed("LoadMenusTimer"));
    for (const char* tag : {"Derazozade.RootMenu", "Filter.RootMenu", "Search.RootMenu"})
      EXPECT_TRUE(Control(bar, tag)->Enabled()) << tag;
    EXPECT_THAT(DebugLogText(), HasSubstr("Source: ExplWrap.ExplorerTimer_Timer ID:1\r\n"));
  }
  EXPECT_TRUE(G().gbUpdatesChecked);
}

INSTANTIATE_TEST_SUITE_P(Versions, LoadByVersionTest, ::testing::Values(11, 12, 14, 15),
                         [](const auto& info) { return "Outlook" + std::to_string(info.param); });

TEST_F(ExplWrapLifeTest, AWrapperMadeAfterStartupLoadsAtOnceAndOnlyTheLastStartLineStays) {
  Start(12, true, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  EXPECT_TRUE(Wrap(0)->ExplorerLoaded());
  EXPECT_TRUE(Wrap(1)->ExplorerLoaded());
  // Both windows write to the same slot, so the line of E2 replaces that of E1. The exact
  // comparison needs a clock that stands still between the load and this check.
  EXPECT_EQ(G().startTimes[2], "  E2: " + vb::TimeStamp(vb::Now()));
}

TEST_F(ExplWrapLifeTest, WithTheMenusThereThePopupsAreEnabledOneSecondLaterWithoutRetries) {
  Start(11, true);
  // The document arrives after the toolbar was built but before ExplorerTimer fires, so the first
  // look at 1000 ms already finds it.
  MenusAvailable();
  Advance(1000);
  const office::CommandBarPtr bar = Wrap()->ComboBar();
  for (const char* tag : {"Derazozade.RootMenu", "Filter.RootMenu", "Search.RootMenu"})
    EXPECT_TRUE(Control(bar, tag)->Enabled()) << tag;
  EXPECT_FALSE(Wrap()->TimerArmed("LoadMenusTimer"));
  EXPECT_TRUE(Wrap()->StartupCompleted());
}

TEST_F(ExplWrapLifeTest, WithEveryMenuOffNoMenuIsBuiltAndTheWindowStillStarts) {
  Start(12, false);
  // Start turns the three menus on, so they are turned off after it and before LoadExplorers
  // builds the toolbar. That is why this test starts with start-up not yet complete.
  G().gbDerazozadeMenu = G().gbFilterMenu = G().gbSearchMenu = false;
  G().gbOLStartupComplete = true;
  mSinkExpl::LoadExplorers();
  Advance(1000);
  EXPECT_TRUE(Wrap()->StartupCompleted());
  // There is no menu document in this test either, yet no retry is armed: with no menu wanted
  // there is nothing to wait for.
  EXPECT_FALSE(Wrap()->TimerArmed("LoadMenusTimer"));
  // Without root menus the toolbar shows its own Tools popup.
  EXPECT_TRUE(Wrap()->ComboBar()->FindControl(office::msoControlPopup, {}, std::string("Tools"))->Visible());
}

// --- The update check of the run ----------------------------------------------------

TEST_F(ExplWrapLifeTest, OnlyTheFirstWindowStartsTheAutomaticUpdateCheck) {
  Start(14, true, "<Explorer Folder=\"Inbox\"/><Explorer Folder=\"Calendar\"/>");
  EXPECT_TRUE(G().gbUpdatesChecked);
  EXPECT_TRUE(G().gbAutomaticUpdateCheck);
  EXPECT_TRUE(frmUpdates::Loaded());
  // An automatic check waits 60000 ms before it acts, while the form a user opened runs at 100 ms,
  // as the next test shows. The interval therefore tells the two kinds of check apart.
  EXPECT_EQ(frmUpdates::ActionTimerInterval(), 60000);
  EXPECT_EQ(Count(DebugLogText(), "Source: frmUpdates.Form_Load\r\n"), 1u);
}

TEST_F(ExplWrapLifeTest, ACheckTheUserStartedIsLeftAloneButTheRunCountsAsChecked) {
  // The form is loaded before any window exists, as if the user had opened it. The window then
  // finds it loaded and must change neither its interval nor the automatic flag.
  frmUpdates::Load();
  Start(15, true);
  EXPECT_TRUE(G().gbUpdatesChecked);
  EXPECT_FALSE(G().gbAutomaticUpdateCheck);
  EXPECT_EQ(frmUpdates::ActionTimerInterval(), 100);
}

// --- The toolbar's place and its leftover ------------------------------------------

TEST_F(ExplWrapLifeTest, ALeftoverToolbarIsSavedAndReplacedNotDuplicated) {
  Start(12, false);
  const outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  // The leftover has the name the wrapper gives its own toolbar and stands at the bottom, so its
  // place can be recognised later in the settings and on the new toolbar.
  const office::CommandBarPtr left = explorer->CommandBars()->Add("Quillory", office::msoBarBottom, false, true);
  left->Visible(true);
  G().gbOLStartupComplete = true;
  mSinkExpl::LoadExplorers();
  EXPECT_TRUE(left->Deleted());
  const office::CommandBarPtr bar = Wrap()->ComboBar();
  ASSERT_TRUE(bar);
  EXPECT_NE(bar, left);
  // The default of -9 is no toolbar position, so a setting that was never saved cannot pass for
  // the right one. The place must be saved before the new toolbar is made, or the new one could
  // not take it over.
  EXPECT_EQ(vb::CLng(mSettings::GetXMLSetting("ComboBar Explorer", "ComboBarPosition", -9)), office::msoBarBottom);
  EXPECT_EQ(bar->Position(), office::msoBarBottom);
  std::int32_t named = 0;
  // Deleted bars are left out, so the count covers live toolbars only; a duplicate would make it
  // 2.
  for (const auto& b : explorer->CommandBars()->Bars())
    if (!b->Deleted() && b->Name() == "Quillory") ++named;
  EXPECT_EQ(named, 1);
}

TEST_F(ExplWrapLifeTest, AFloatingHiddenToolbarIsFoundDockedThenFloatsAndHides) {
  Start(11, false);
  // The value 4 is msoBarFloating. Both settings are written before loading, because the toolbar
  // takes its place and visibility from them while it is being built.
  mSettings::SaveXMLSetting("ComboBar Explorer", "ComboBarPosition", 4);
  mSettings::SaveXMLSetting("ComboBar Explorer", "ComboBarVisible", false);
  G().gbOLStartupComplete = true;
  mSinkExpl::LoadExplorers();
  const office::CommandBarPtr bar = Wrap()->ComboBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->Position(), office::msoBarFloating);
  EXPECT_FALSE(bar->Visible());
  EXPECT_EQ(bar->Protection(), office::msoBarNoProtection);
}

// --- The toolbar's captions and styles -------------------------------------------

TEST_F(ExplWrapLifeTest, SavedCaptionsAndStylesComeBackAndEmptyOnesGiveWayToTheDefaults) {
  Start(12, true);
  const office::CommandBarPtr bar = Wrap()->ComboBar();
  // Style belongs to buttons and not to controls in general, hence the cast; it gives null if the
  // control is of another kind.
  const auto undo = std::dynamic_pointer_cast<office::CommandBarButton>(Control(bar, "ExplorerUndo"));
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->Caption(), "&Undo");
  EXPECT_EQ(undo->Style(), office::msoButtonIcon);
  undo->Caption("Back");
  undo->Style(office::msoButtonCaption);
  // An empty caption at the time of saving must not leave a blank button later: reading the
  // settings back gives "Cop&y", the default.
  Control(bar, "ExplorerCopy")->Caption("");
  CBar::SaveComboBarSettings(bar, "Explorer");
  EXPECT_EQ(mSettings::GetXMLSettingText("ComboBar Explorer", "UndoCaption", "?"), "Back");
  // The style is stored as the text of its number, so msoButtonCaption becomes "2". The default
  // "?" would show up if the key were missing.
  EXPECT_EQ(mSettings::GetXMLSettingText("ComboBar Explorer", "UndoStyle", "?"), "2");
  EXPECT_EQ(mSettings::GetXMLSettingText("ComboBar Explorer", "ComboBarVisible", "?"), "True");

  // Both values are changed after saving, so that "Back" and the caption style below can only have
  // come from the settings and not from what the button still held.
  undo->Caption("Other");
  undo->Style(office::msoButtonIcon);
  CBar::GetComboBarSettings(bar, "Explorer");
  EXPECT_EQ(undo->Caption(), "Back");
  EXPECT_EQ(undo->Style(), office::msoButtonCaption);
  EXPECT_EQ(Control(bar, "ExplorerCopy")->Caption(), "Cop&y");
  EXPECT_EQ(Control(bar, "Filter.RootMenu")->Caption(), "F&ilter");
}

TEST_F(ExplWrapLifeTest, TheWordToolbarSharesTheItemWindowSectionWithoutPositionKeys) {
  Start(11, false);
  const office::CommandBarPtr bar = app->Explorers()->Item(1)->CommandBars()->Add("Word bar", office::msoBarTop);
  const auto copy = bar->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
  // The prefix of the tag is dropped in the key: "WordCopy" is saved as CopyCaption, just as
  // "ExplorerUndo" above is saved as UndoCaption. The section is the one named Inspector although
  // the name passed is "Word".
  copy->Tag("WordCopy");
  copy->Caption("Take");
  CBar::SaveComboBarSettings(bar, "Word");
  EXPECT_EQ(mSettings::GetXMLSettingText("ComboBar Inspector", "CopyCaption", "?"), "Take");
  // The default "none" comes back, which shows that no position was written for this toolbar.
  EXPECT_EQ(mSettings::GetXMLSettingText("ComboBar Inspector", "ComboBarPosition", "none"), "none");
  // A toolbar that is absent: nothing happens either way.
  CBar::SaveComboBarSettings(nullptr, "Explorer");
  CBar::GetComboBarSettings(nullptr, "Explorer");
  EXPECT_EQ(ErrorLogText(), "");
}

// --- Quiet failures and the end of a wrapper ----------------------------------------

TEST_F(ExplWrapLifeTest, AFailedToolbarBuildIsLoggedOnlyAndTheWindowIsNotRetried) {
  Start(12, false);
  // The fault is set before loading, so it hits the Add call that creates the wrapper's toolbar.
  app->Explorers()->Item(1)->CommandBars()->faults.Fail("Add", 0x800A01A8, "Bar refused");
  G().gbOLStartupComplete = true;
  mSinkExpl::LoadExplorers();
  EXPECT_THAT(ErrorLogText(), HasSubstr("Error: Bar refused"));
  EXPECT_THAT(ErrorLogText(), HasSubstr("Call Stack: ExplWrap.LoadExplorer(sSource='mSinkExpl.LoadExplorers')"));
  // The window counts as loaded even though its toolbar failed. No timer is armed, so nothing
  // later tries to fill a toolbar that is not there.
  EXPECT_TRUE(Wrap()->ExplorerLoaded());
  EXPECT_FALSE(Wrap()->TimerArmed("ExplorerTimer"));
}

TEST_F(ExplWrapLifeTest, TheEndOfAWrapperTracesAndReleasesItsTimersWithoutError) {
  Start(12, true);
  // A weak pointer does not keep the wrapper alive. It expires after the reset only if the
  // registry held the last reference, so a form or timer that owned the wrapper would be noticed
  // here.
  const std::weak_ptr<ExplWrap> weak = Wrap();
  EXPECT_TRUE(Wrap()->TimerArmed("ExplorerTimer"));
  Wrap()->frmCategories();
  // Asking for the form creates it without loading it, and the following line shows that each
  // wrapper keeps one form and returns it again.
  EXPECT_FALSE(Wrap()->frmCategories()->Loaded());
  EXPECT_EQ(Wrap()->frmCategories(), Wrap()->frmCategories());
  mSinkExpl::ResetExplWraps();
  EXPECT_TRUE(weak.expired());
  EXPECT_THAT(DebugLogText(), HasSubstr("Source: ExplWrap.Class_Terminate ID:1\r\n"));
  Advance(2000);  // the released timer never fires
  EXPECT_THAT(DebugLogText(), Not(HasSubstr("ExplorerTimer_Timer")));
  EXPECT_EQ(ErrorLogText(), "");
}

// --- The watch of Outlook's dialogs -----------------------------------------------

TEST_F(ExplWrapLifeTest, SwitchingToAnotherProgramLooksOnceAndWatchesNothing) {
  Start(14, true);
  Dialog("Notepad", "Untitled - Notepad", "Edit", 15);
  // The change of activation alone arms the timer. Which window has come to the front is examined
  // only when it fires, 500 ms later.
  EXPECT_TRUE(Wrap()->TimerArmed("CBarTimer"));
  Advance(500);
  EXPECT_FALSE(Wrap()->TimerArmed("CBarTimer"));
  EXPECT_EQ(Wrap()->WatchedEditorOptions(), 0u);
  EXPECT_EQ(Wrap()->WatchedCategoriesDialog(), 0u);
}

TEST_F(ExplWrapLifeTest, TheColourCategoriesDialogIsPolledAndItsCloseRefreshesTheColours) {
  Start(12, true);
  Advance(1000);
  // The user opens Outlook's "Color Categories" for an item and keeps it
  // open for a while: the wrapper finds it and polls it.
  platform::HWND seen = 0;
  bool armed = false;
  std::string traceWhileOpen;
  // The script runs while ShowCategoriesDialog blocks the test. Its wait of 800 ms lies past the
  // first look at 500 ms, so the dialog is already being watched when the lambda reads the state.
  forms::User::Attach(*machine)
      .When("Color Categories", forms::WindowKind::Form)
      .Wait(800)
      .Do([&](forms::UserTarget&) {
        seen = Wrap()->WatchedCategoriesDialog();
        EXPECT_NE(Win().GetDlgItem(seen, 4640), 0u);
        armed = Wrap()->TimerArmed("CBarTimer");
        // The trace is copied while the dialog is open, to prove that the colours are refreshed on
        // its close and not when it is found.
        traceWhileOpen = DebugLogText();
      })
      .Press("OK");
  Item("mail")->ShowCategoriesDialog();
  EXPECT_NE(seen, 0u);
  EXPECT_TRUE(armed);
  EXPECT_THAT(traceWhileOpen, Not(HasSubstr("mSinkExpl.RefreshColorIcons")));
  // The dialog is gone when the call above returns, and 100 ms are enough for the next poll to
  // notice it, refresh once and stop.
  Advance(100);
  EXPECT_EQ(Wrap()->WatchedCategoriesDialog(), 0u);
  EXPECT_FALSE(Wrap()->TimerArmed("CBarTimer"));
  EXPECT_EQ(Count(DebugLogText(), "Source: mSinkExpl.RefreshColorIcons"), 1u);
}

TEST_F(ExplWrapLifeTest, ADialogClosedWithinHalfASecondIsNeverSeen) {
  Start(12, true);
  Advance(1000);
  // The dialog lives for 200 ms, less than the 500 ms before the first look. Its closing is
  // therefore never noticed and no refresh follows.
  forms::User::Attach(*machine).When("Color Categories", forms::WindowKind::Form).Wait(200).Press("OK");
  Item("mail")->ShowCategoriesDialog();
  Advance(1000);
  EXPECT_EQ(Wrap()->WatchedCategoriesDialog(), 0u);
  EXPECT_THAT(DebugLogText(), Not(HasSubstr("mSinkExpl.RefreshColorIcons")));
}

TEST_F(ExplWrapLifeTest, ADialogTitledOutlookCategoriesIsNotWatched) {
  Start(12, true);
  // Class, child and child id are the same as in the "Color Categories" window of the last test;
  // only the title differs, so the title must be what rules this one out.
  Dialog("#32770", "Outlook Categories", "SysListView32", 4640);
  Advance(500);
  EXPECT_EQ(Wrap()->WatchedCategoriesDialog(), 0u);
  EXPECT_FALSE(Wrap()->TimerArmed("CBarTimer"));
}

TEST_F(ExplWrapLifeTest, ClosingTheOptionsDialogRefreshesTheThemeOnlyWhenItChanged) {
  Start(14, true);
  // The theme in force is recorded as the starting point, because the wrapper compares with
  // glOfficeTheme when the dialog closes. Without it the first round could look like a change.
  G().glOfficeTheme = mThemes::CurrentOfficeTheme();
  const std::int32_t before = G().glOfficeTheme;
  const platform::HWND explorer = app->Explorers()->Item(1)->Hwnd();
  platform::HWND seen = 0;
  forms::User& user = forms::User::Attach(*machine);
  // Looked at and left with OK, the theme unchanged: nothing is refreshed.
  user.When("Outlook Options", forms::WindowKind::Form)
      .Wait(600)
      .Do([&](forms::UserTarget&) { seen = Wrap()->WatchedEditorOptions(); })
      .Press("OK");
  office::ShowOptionsDialog(*machine, explorer, 14, "Outlook");
  EXPECT_NE(seen, 0u);
  Advance(100);
  EXPECT_EQ(Wrap()->WatchedEditorOptions(), 0u);
  EXPECT_THAT(DebugLogText(), Not(HasSubstr("mSinkExpl.UpdateCEThemes")));

  // Silver picked: the editors take the new theme once.
  user.When("Outlook Options", forms::WindowKind::Form).Wait(600).Choose("Office Theme", "Silver").Press("OK");
  office::ShowOptionsDialog(*machine, explorer, 14, "Outlook");
  Advance(300);
  // Guards the test itself: had Silver been the theme from the start, choosing it would have
  // changed nothing.
  EXPECT_NE(G().glOfficeTheme, before);
  EXPECT_EQ(G().glOfficeTheme, 2 + 4);
  EXPECT_EQ(Count(DebugLogText(), "Source: mSinkExpl.UpdateCEThemes"), 1u);
}

TEST_F(ExplWrapLifeTest, ClosingCustomizeRebuildsADeadToolbarAndLogsTheValidation) {
  Start(12, true);
  Advance(1000);
  // Keeping the old toolbar alive makes the later comparison reliable, since a new object cannot
  // be given the address of one that still exists.
  const office::CommandBarPtr first = Wrap()->ComboBar();
  platform::HWND seen = 0;
  // The user deletes the add-in's toolbar in Office's Customize dialog.
  forms::User::Attach(*machine)
      .When("Customize", forms::WindowKind::Form)
      .Wait(600)
      .Do([&](forms::UserTarget&) {
        seen = Wrap()->WatchedCustomizeDialog();
        // The toolbar is deleted while the dialog is open, so the wrapper still refers to the dead
        // one when it sees the dialog close.
        first->Delete();
      })
      .Press("Close");
  office::ShowCustomizeDialog(*machine, app->Explorers()->Item(1)->Hwnd());
  EXPECT_NE(seen, 0u);
  Advance(100);
  ASSERT_TRUE(Wrap()->ComboBar());
  EXPECT_NE(Wrap()->ComboBar(), first);
  EXPECT_FALSE(Wrap()->ComboBar()->Deleted());
  EXPECT_THAT(ErrorLogText(), HasSubstr("ExplWrap.CreateComboBar failed to validate the ComboBar"));
  // The rebuilt toolbar's root popups are enabled at once.
  EXPECT_TRUE(Control(Wrap()->ComboBar(), "Derazozade.RootMenu")->Enabled());
}

TEST_F(ExplWrapLifeTest, AClosingWindowStopsTheWatchAtItsNextTick) {
  Start(12, true);
  Dialog("#32770", "Color Categories", "SysListView32", 4640);
  // The wrapper is held here, so the checks after the close do not depend on whether the registry
  // still lists it.
  const std::shared_ptr<ExplWrap> wrap = Wrap();
  app->Explorers()->Item(1)->Close();
  // The first look comes 500 ms after the activation changed. By then the window is closing, so
  // the dialog is not taken up although its title and list would fit.
  Advance(500);
  EXPECT_TRUE(wrap->Closing());
  EXPECT_EQ(wrap->WatchedCategoriesDialog(), 0u);
  EXPECT_THAT(DebugLogText(), Not(HasSubstr("mSinkExpl.RefreshColorIcons")));
}

}  // namespace
}  // namespace qy::test
