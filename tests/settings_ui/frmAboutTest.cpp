// The about box: its load, the diagnostics switch with its explanation, and
// the uninstall: the two questions, the data files it removes (only inside
// the add-in's folder), the view filters it takes away per version, the
// closing of Outlook's windows and the installer started by its full path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/NameSpace.h"
#include "settings_ui/frmAbout.h"
#include "tests/settings_ui/OptionsFixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class AboutTest : public OptionsTest {
protected:
  void OpenAbout(const std::function<void(frmAbout&)>& look, bool bClose = true) {
    forms::Expectation& e =
        user->When("About Quillory").Do([look](forms::UserTarget& t) { look(dynamic_cast<frmAbout&>(t)); });
    if (bClose) e.Press("&OK");
    frmAbout::ShowDialog();
  }
  std::vector<std::vector<std::string>> Installers() {
    std::vector<std::vector<std::string>> out;
    for (const auto& p : machine->processes().Started()) {
      if (p.program.filename() == "msiexec.exe") out.push_back(p.arguments);
    }
    return out;
  }
  // The Inbox's view with a filter, as the filter commands leave it.
  outlook::ViewPtr FilteredView() {
    const outlook::ViewPtr view = app->GetNamespace("MAPI")->GetDefaultFolder(6)->Views()->Item(1);
    std::string xml = view->XML();
    xml.insert(xml.rfind("</view>"), "<filter>\"urn:schemas:httpmail:subject\" LIKE '%Budget%'</filter>");
    view->XML(xml);
    view->Save();
    return view;
  }
};

TEST_F(AboutTest, LoadsTheBannerVersionAndTheDiagnosticsState) {
  Start(15);
  mShared::SaveRegSetting("Settings", "Version", "2.1.197");
  for (const bool diagnostics : {false, true}) {
    G().gbDiagnostics = diagnostics;
    int checked = -1;
    std::string version, banner;
    bool progress = true;
    OpenAbout([&](frmAbout& f) {
      checked = f.chkDiagnostics.Value();
      version = f.lblVersion.Caption();
      banner = f.imgBanner.Picture() ? f.imgBanner.Picture()->Name : "";
      progress = f.ProgressBar.Visible();
    });
    EXPECT_EQ(checked, diagnostics ? 1 : 0);
    EXPECT_EQ(version, "Quillory Version:  2.1.197");
    EXPECT_THAT(banner, HasSubstr("AboutBanner_"));
    EXPECT_FALSE(progress);
  }
  EXPECT_EQ(Setting("Diagnostics", "Errors"), "(missing)") << "opening the box writes nothing";
  EXPECT_EQ(Log(), "");
}

struct DiagnosticsCase {
  const char* button;  // in "Enable Diagnostics"
  bool remind;
  bool on;  // diagnostics afterwards
};

TEST_F(AboutTest, SwitchingDiagnosticsOnExplainsItAndSavesAtOnce) {
  const std::vector<DiagnosticsCase> cases = {
      {"&Cancel", false, false}, {"&Cancel", true, false}, {"&OK", true, true}, {"&OK", false, true}};
  Start(15);
  for (const DiagnosticsCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.remind ? " reminded" : ""));
    G().gbDiagnostics = false;
    mSettings::SaveXMLSetting("Settings", "PromptEnableDiagnostics", true);
    forms::Expectation& prompt = user->When("Enable Diagnostics");
    if (c.remind) prompt.Tick("chkRemind");
    prompt.Press(c.button);
    int checked = -1;
    OpenAbout([&](frmAbout& f) {
      f.chkDiagnostics.UserClick();
      checked = f.chkDiagnostics.Value();
    });
    EXPECT_EQ(checked, c.on ? 1 : 0);
    EXPECT_EQ(G().gbDiagnostics, c.on);
    EXPECT_EQ(SavedSetting("Diagnostics", "Errors"), c.on ? "True" : "False");
    EXPECT_EQ(SavedSetting("PromptEnableDiagnostics", "Settings"), c.remind ? "False" : "True");
  }
}

TEST_F(AboutTest, TheClickIsTracedAfterSwitchingOnAndBeforeSwitchingOff) {
  Start(15);
  mSettings::SaveXMLSetting("Settings", "PromptEnableDiagnostics", false);
  G().gbDiagnostics = false;
  const std::filesystem::path trace = AppFolder() / "DebugCurrent.log";
  OpenAbout([](frmAbout& f) { f.chkDiagnostics.UserClick(); });
  const std::string on = ReadAnsi(trace);
  EXPECT_THAT(on, HasSubstr("Source: frmAbout.chkDiagnostics_Click"));
  EXPECT_THAT(on, Not(HasSubstr("frmAbout.Form_Load"))) << "off while it loaded";
  std::filesystem::remove(trace);
  OpenAbout([](frmAbout& f) { f.chkDiagnostics.UserClick(); });
  const std::string off = ReadAnsi(trace);
  EXPECT_THAT(off, HasSubstr("frmAbout.Form_Load"));
  // Once before the switch; none after it (nor the unload's).
  const auto count = [](const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(off, "frmAbout.chkDiagnostics_Click"), 1u);
  EXPECT_THAT(off, Not(HasSubstr("frmAbout.Form_Unload")));
}

struct UninstallCase {
  const char* name;
  std::vector<const char*> answers;  // to "Uninstall Quillory?", "Remove Application Files?"
  bool runs;
  bool removesData;
};

class UninstallTest : public AboutTest, public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(UninstallTest, FollowsTheAnswers) {
  const UninstallCase& c = GetParam();
  Start(15);
  G().gsCombosFileName = AppFolder() / "Settings" / "ComboBar.xml";
  WriteBytes(AppFolder() / "Settings" / "Settings.xml", "x");
  WriteBytes(AppFolder() / "Menus" / "Menus.xml", "x");
  WriteBytes(AppFolder() / "Quillory.msi", "x");
  // A link inside the add-in's folder that leads out of it is not followed.
  const std::filesystem::path outside = root / "Outside";
  WriteBytes(outside / "keep.txt", "x");
  std::filesystem::create_directory_symlink(outside, AppFolder() / "Backup");
  const outlook::ViewPtr view = FilteredView();
  DialogWill(std::string("when messagebox \"Uninstall Quillory?\" answer ") + c.answers[0]);
  if (c.answers.size() > 1) {
    DialogWill(std::string("when messagebox \"Remove Application Files?\" answer ") + c.answers[1]);
  }
  if (c.runs) DialogWill("when messagebox \"Shutting Down Outlook\" answer ok");
  OpenAbout([](frmAbout& f) { f.cmdUninstall.UserClick(); }, /*bClose=*/!c.runs);

  EXPECT_EQ(DialogScriptLeft(), "");
  if (!c.runs) {
    EXPECT_TRUE(Installers().empty());
    EXPECT_THAT(view->XML(), HasSubstr("<filter>"));
    return;
  }
  ASSERT_EQ(Installers().size(), 1u);
  EXPECT_EQ(Installers().front(),
            (std::vector<std::string>{(windows / "System32" / "msiexec.exe").string(), "/x", frmAbout::kProductCode,
                                      "/passive", "REBOOT=ReallySuppress"}));
  EXPECT_THAT(view->XML(), Not(HasSubstr("<filter>")));
  EXPECT_EQ(app->Explorers()->Count(), 0) << "Outlook's windows are closed";
  EXPECT_EQ(std::filesystem::exists(AppFolder() / "Settings"), !c.removesData);
  EXPECT_EQ(std::filesystem::exists(AppFolder() / "Menus"), !c.removesData);
  EXPECT_EQ(std::filesystem::exists(AppFolder() / "Quillory.msi"), !c.removesData);
  EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt")) << "nothing outside the add-in's folder is removed";
  EXPECT_EQ(G().gsSettingsFileName.empty(), c.removesData);
  EXPECT_EQ(G().gsCombosFileName.empty(), c.removesData);
}

INSTANTIATE_TEST_SUITE_P(Answers, UninstallTest,
                         ::testing::Values(UninstallCase{"NoAtFirst", {"no"}, false, false},
                                           UninstallCase{"YesThenCancel", {"yes", "cancel"}, false, false},
                                           UninstallCase{"YesThenNo", {"yes", "no"}, true, false},
                                           UninstallCase{"YesThenYes", {"yes", "yes"}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutTest, WithItemWindowsOnlyTheInstallerStartsBeforeTheyClose) {
  Start(15, true, /*bMainWindow=*/false);
  const outlook::ItemPtr mail = app->CreateItem(0);
  mail->Save();
  const outlook::InspectorPtr window = app->OpenInspector(mail, true);
  std::size_t startedAtClose = 99;
  platform::Connection closing = window->events.Close.Connect([&] { startedAtClose = Installers().size(); });
  DialogWill("when messagebox \"Uninstall Quillory?\" answer yes");
  DialogWill("when messagebox \"Remove Application Files?\" answer no");
  DialogWill("when messagebox \"Shutting Down Outlook\" answer ok");
  OpenAbout([](frmAbout& f) { f.cmdUninstall.UserClick(); }, /*bClose=*/false);
  EXPECT_EQ(startedAtClose, 1u) << "the installer runs first, then the item window closes";
  EXPECT_EQ(app->Inspectors()->Count(), 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(AboutTest, Outlook2003KeepsAMatchAllConditionInPlaceOfTheFilter) {
  Start(11);
  const outlook::ViewPtr view = FilteredView();
  OpenAbout([](frmAbout& f) { f.RemoveAllFolderFilters(); });
  EXPECT_THAT(view->XML(),
              HasSubstr("<filter>\"http://schemas.microsoft.com/mapi/proptag/0x0e080003\" &gt;= 0</filter>"));
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace qy::test
