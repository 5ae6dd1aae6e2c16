// The update dialogs on their own: the schedule dialog's options and what
// OK, Cancel and the close box leave in the setting; the result box's icon,
// sound, width and Send Email button; the progress window's texts while the
// installer arrives, and the short-file box that follows a short download.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/ErrorWindows.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/Machine.h"
#include "platform/Shell.h"
#include "platform/forms/User.h"
#include "settings_ui/frmUD.h"
#include "settings_ui/frmUpdatesInstall.h"
#include "settings_ui/mUpdates.h"
#include "settings_ui/qyDownload.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class frmUDTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    mSettings::LoadSettingsDoc();
    G().gbAutomaticUpdateCheck = false;
  }
  void TearDown() override {
    frmUD::UnloadAll();
    ErrorUiTest::TearDown();
  }
  std::string Frequency() { return Setting("Settings", "UpdateFrequency"); }
};

struct ScheduleCase {
  const char* label;
  const char* stored;    // the setting before
  const char* selected;  // the option selected at load ("" none)
  const char* click;     // the option the user clicks ("" none)
  const char* close;     // "&OK", "&Cancel" or "close box"
  const char* after;     // the setting after
};

class frmUDScheduleTest : public frmUDTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(frmUDScheduleTest, OptionsWriteAtOnceAndCancelPutsTheValueOfTheLoadBack) {
  const ScheduleCase& c = GetParam();
  mSettings::SaveXMLSetting("Settings", "UpdateFrequency", c.stored);
  std::string selected = "(not seen)";
  forms::Expectation& e = user->When("Auto Update Schedule").Do([&](forms::UserTarget& t) {
    frmUDSchedule& f = dynamic_cast<frmUDSchedule&>(t);
    selected.clear();
    for (forms::OptionButton* o : {&f.optStartup, &f.optEachDay, &f.opt7Days, &f.opt30Days, &f.optNever})
      if (o->Value()) selected = o->Name();
  });
  if (*c.click) e.Click(c.click);
  if (std::string(c.close) == "close box") {
    e.Close();
  } else {
    e.Press(c.close);
  }
  frmUD::ShowModal(frmUDSchedule::Instance());
  EXPECT_EQ(selected, c.selected);
  EXPECT_EQ(Frequency(), c.after);
  EXPECT_FALSE(frmUDSchedule::Exists()) << "the unload releases the instance";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, frmUDScheduleTest,
    ::testing::Values(ScheduleCase{"OtherValueKeptByOK", "14", "", "", "&OK", "14"},
                      ScheduleCase{"OtherValueWrittenBackByCancel", "14", "", "opt30Days", "&Cancel", "14"},
                      ScheduleCase{"ClickThenOK", "30", "opt30Days", "opt7Days", "&OK", "7"},
                      ScheduleCase{"ClickThenCancel", "30", "opt30Days", "opt7Days", "&Cancel", "30"},
                      ScheduleCase{"ClickThenCloseBox", "-1", "optStartup", "optNever", "close box", "-1"},
                      ScheduleCase{"EachDay", "1", "optEachDay", "optStartup", "&OK", "-1"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(frmUDTest, AScheduleThatIsNoSmallWholeNumberFailsTheLoadAndIsOnlyLogged) {
  for (const char* stored : {"weekly", "40000"}) {
    G().gbAutomaticUpdateCheck = true;  // logged only, no message
    mSettings::SaveXMLSetting("Settings", "UpdateFrequency", stored);
    frmUD::ShowModal(frmUDSchedule::Instance());
    EXPECT_THAT(Log(), HasSubstr("frmUDSchedule.Form_Load")) << stored;
    EXPECT_EQ(Frequency(), stored);
  }
  EXPECT_TRUE(Unanswered().empty()) << "no window was shown";
  EXPECT_TRUE(user->Windows().empty());
}

TEST_F(frmUDTest, TheResultBoxShowsItsIconAndSoundAndGrowsWithItsMessage) {
  struct Look {
    double width = 0, okLeft = 0, okWidth = 0, scheduleLeft = 0, inner = 0;
    std::string icon;
  };
  const auto show = [&](bool bFileRead, const std::string& message) {
    mUpdates::U().gbUpdateFileRead = bFileRead;
    mUpdates::U().gsUpdateMessage = message;
    Look look;
    user->When("Quillory for Outlook")
        .Do([&](forms::UserTarget& t) {
          frmUDFalse& f = dynamic_cast<frmUDFalse&>(t);
          look = {f.Width(),       f.cmdOK.Left(),
                  f.cmdOK.Width(), f.cmdSchedule.Left(),
                  f.ScaleWidth(),  f.imgIcon.Icon() ? f.imgIcon.Icon()->Name : ""};
        })
        .Press("&OK");
    frmUD::ShowModal(frmUDFalse::Instance());
    return look;
  };
  const Look info = show(true, "There are no newer versions to download.");
  const Look error = show(false, "Failed to establish a connection with the download server, " + std::string(60, 'x'));
  EXPECT_EQ(info.icon, "Information");
  EXPECT_EQ(error.icon, "Error");
  EXPECT_EQ(errorwindows::SoundsPlayed(), (std::vector<std::uint32_t>{0x40, 0x10}));
  EXPECT_GT(error.width, info.width) << "a long message widens the window";
  for (const Look& l : {info, error}) {
    EXPECT_DOUBLE_EQ(l.okLeft + l.okWidth + 37.5, l.inner / 2) << "OK ends left of the centre";
    EXPECT_DOUBLE_EQ(l.scheduleLeft, l.okLeft + l.okWidth + 75) << "Schedule follows with a gap of 75";
  }
}

TEST_F(frmUDTest, SendEmailOpensTheMailLinkInPlaceOfTheSchedule) {
  mUpdates::U().gsUpdateMessage = "An unhandled error occurred";
  mUpdates::U().gsMailToLink = mUpdates::MailToLink("help@mail.tarnwick.example", "Unhandled Error", "a & b");
  frmUDFalse& box = frmUDFalse::Instance();
  box.Load();
  box.Caption("Quillory Download Error");
  box.cmdSchedule.Caption(frmUDFalse::kSendEmail);
  user->When("Quillory Download Error").Press("&Send Email");
  frmUD::ShowModal(box);
  const auto& runs = machine->shell().Executions();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].verb, "open");
  EXPECT_EQ(runs[0].file, "mailto:help@mail.tarnwick.example?subject=Unhandled%20Error&body=a%20%26%20b");
  EXPECT_FALSE(frmUDFalse::Exists()) << "the box closed";
  EXPECT_TRUE(user->Windows().size() == 1u) << "no schedule dialog";
}

TEST_F(frmUDTest, TheProgressWindowCountsMegabytesAndAShortFileEndsInTheSizeErrorBox) {
  const std::filesystem::path installer = AppFolder() / "Quillory.msi";
  struct Shown {
    std::string status, caption;
    double bar = 0;
  };
  std::vector<Shown> shown;
  const auto look = [&] {
    frmUDProgress& p = frmUDProgress::Instance();
    shown.push_back({p.lblStatus.Caption(), p.Caption(), p.ProgressBar.Value()});
  };
  user->When("Download File Size Error").Press("&Send Email");
  user->When("Downloading").Do([&](forms::UserTarget&) {
    frmUpdatesInstall::FileDownload_DownloadProgress(2500000);
    look();
    frmUpdatesInstall::FileDownload_DownloadProgress(6000000);
    look();
    // The file arrives shorter than the update file said.
    std::ofstream(installer, std::ios::binary) << std::string(4999999, 'm');
    frmUpdatesInstall::InstallerArrived();
    // (Without the update form, whose unload closes it, the window
    // goes by itself.)
    frmUDProgress::Instance().Unload();
  });
  qyDownload download;
  frmUpdatesInstall::StartInstallerDownload(download, "https://localhost/Quillory.msi", 5000000, installer);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].status, "Status:  Downloading 2.44 Mb / 4.88 Mb");
  EXPECT_EQ(shown[0].caption, "Downloading 50%");
  EXPECT_EQ(shown[0].bar, 50);
  EXPECT_EQ(shown[1].caption, "Downloading 100%") << "more than expected stays at 100";
  EXPECT_EQ(mUpdates::U().glDownloadType, 1);
  EXPECT_FALSE(mUpdates::U().gbUpdateFileRead);
  EXPECT_THAT(mUpdates::U().gsUpdateMessage, HasSubstr("less than the expected file size"));
  const auto& runs = machine->shell().Executions();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_THAT(runs[0].file, HasSubstr("mailto:help@mail.tarnwick.example?subject=Download%20File%20Size%20Error%20in%20"
                                      "Quillory%202.1.197&body=The%20downloaded"));
  EXPECT_TRUE(std::filesystem::exists(installer)) << "the file stays";
  EXPECT_TRUE(machine->processes().Started().empty()) << "nothing was started";
}

TEST_F(frmUDTest, MegabytesHaveTwoDecimalsAndDigitGroupsInTheUsersFormat) {
  EXPECT_EQ(frmUpdatesInstall::MegabytesText(0), "0.00");
  EXPECT_EQ(frmUpdatesInstall::MegabytesText(4.8828125), "4.88");
  EXPECT_EQ(frmUpdatesInstall::MegabytesText(1234567.891), "1,234,567.89");
  platform::MachineConfig config = machine->config();
  config.regional.decimalSeparator = ",";
  machine->SetConfig(config);
  EXPECT_EQ(frmUpdatesInstall::MegabytesText(1234.5), "1.234,50");
}

}  // namespace
}  // namespace qy::test
