// The support mail: its recipient, texts and attachments, the logs that
// start afresh only once a mail has been sent, and its failure paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "core/mDateTime.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "platform/ComError.h"
#include "platform/outlook/Inspector.h"
#include "tests/core/ErrorUiFixture.h"
#include "tests/core/OutlookVersions.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

struct SentMail {
  std::string to, subject, body;
  std::vector<std::string> attachments;
};

class SupportMailTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    Globals& g = G();
    const fs::path settings = AppFolder() / "Settings";
    g.gsMenusFileName = (AppFolder() / "Menus" / "Menus.xml").string();
    g.gsCombosFileName = settings / "ComboBar.xml";
    g.gsLayoutsFileName = settings / "Layouts.xml";
    g.gsActionsFileName = settings / "Actions.xml";
    g.gsFoldersFileName = settings / "Folders.xml";
    g.gsCategoriesFileName = settings / "Categories.xml";
  }

  // Every file the mail may carry, in the mail's order.
  std::vector<fs::path> AllFiles() {
    const Globals& g = G();
    const fs::path a = AppFolder();
    return {g.gsErrorFileName,      fs::path(g.gsMenusFileName), g.gsCombosFileName,     g.gsSettingsFileName,
            g.gsLayoutsFileName,    g.gsActionsFileName,         g.gsFoldersFileName,    g.gsCategoriesFileName,
            a / "DebugCurrent.log", a / "DebugPrevious.log",     a / "DebugRestart.log", a / "Error.txt"};
  }
  // Every file in place; the settings file as the settings document saves it.
  void WriteAll() {
    for (const fs::path& p : AllFiles())
      if (p != G().gsSettingsFileName) WriteBytes(p, "content of " + p.filename().string());
    mSettings::SaveXMLSetting("Options", "Marker", "saved");
    fs::path settings = G().gsSettingsFileName;
    mFiles::SaveIndentedDoc(G().goSettingsDoc, settings, false, false);
  }
  std::string SettingsFileText() {
    const std::string bytes = ReadBytes(G().gsSettingsFileName);
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return text::FromUtf16(units);
  }
  std::vector<std::string> Names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const fs::path& p : paths) out.push_back(p.filename().string());
    return out;
  }
  std::vector<std::string> Existing() {
    std::vector<std::string> out;
    for (const fs::path& p : AllFiles())
      if (fs::exists(p)) out.push_back(p.filename().string());
    return out;
  }
  // Captures the mails Outlook is asked to send.
  void WatchSends() {
    sendConnection = app->events.ItemSend.Connect([this](outlook::ItemPtr item, bool&) {
      SentMail m{item->To(), item->Subject(), item->Body(), {}};
      for (const auto& a : item->HostAttachments().All()) m.attachments.push_back(a->FileName());
      sent.push_back(m);
    });
  }

  std::vector<SentMail> sent;
  platform::Connection sendConnection;
};

const std::vector<std::string> kSentLogs = {"Error.log", "DebugPrevious.log", "DebugRestart.log", "Error.txt"};

TEST_F(SupportMailTest, SendsToTheConfiguredAddressWithTheFilesAndClearsTheSentLogs) {
  HubHoldsOutlook();
  WatchSends();
  WriteAll();
  mSettings::SaveXMLSetting("Options", "Marker", "in memory only");

  EXPECT_TRUE(mActions::SendEmail({}, false, "Error Handler 3"));

  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].to, "help@mail.tarnwick.example");
  EXPECT_EQ(sent[0].subject, "Error in Quillory Version 2.1.197");
  EXPECT_EQ(sent[0].body, "This error report was sent from the Quillory Error Handler 3.");
  EXPECT_EQ(sent[0].attachments, Names(AllFiles()));
  // The settings file shows the state in memory.
  EXPECT_THAT(SettingsFileText(), HasSubstr("in memory only"));
  // The logs a mail carried start afresh; DebugCurrent.log and the data
  // files stay.
  for (const std::string& name : kSentLogs) {
    EXPECT_FALSE(fs::exists(AppFolder() / name)) << name;
  }
  EXPECT_TRUE(fs::exists(AppFolder() / "DebugCurrent.log"));
  EXPECT_TRUE(fs::exists(G().gsMenusFileName));
  EXPECT_EQ(Setting("Errors", "ErrorLogLastSent"), mDateTime::StrFromDate(mDateTime::UTC(vb::Now())));
  EXPECT_TRUE(user->Windows().empty());
  EXPECT_EQ(DialogRuns(), 0u);
}

TEST_F(SupportMailTest, MissingFilesAreLeftOutAndOutlook2003GetsNoCategoryCopy) {
  HubHoldsOutlook(true, 11);
  WatchSends();
  WriteAll();
  fs::remove(G().gsErrorFileName);
  fs::remove(AppFolder() / "DebugRestart.log");
  G().gsLayoutsFileName.clear();  // no path: not attached

  ASSERT_TRUE(mActions::SendEmail({}, false, "Auto Send Option"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].attachments,
            (std::vector<std::string>{"Menus.xml", "ComboBar.xml", "Settings.xml", "Actions.xml", "Folders.xml",
                                      "DebugCurrent.log", "DebugPrevious.log", "Error.txt"}));
  EXPECT_TRUE(fs::exists(G().gsCategoriesFileName));
}

TEST_F(SupportMailTest, AnEmptyConfiguredAddressFallsBackToTheBuiltInOne) {
  HubHoldsOutlook();
  WatchSends();
  G().gsEmailAddress.clear();
  ASSERT_TRUE(mActions::SendEmail({}, false, "Error Handler 1"));
  EXPECT_EQ(sent.at(0).to, "support@tarnwick.example");
}

// No mail item, a failed attachment or a failed Send: logged as
// ERR_SAVE_ONLY, nothing deleted, nothing stamped, nothing shown.
// How the mail fails: what is arranged on Outlook (and the connection that
// keeps a handler), and the text the log then holds.
struct FailureCase {
  const char* name;
  std::function<void(outlook::Application&, platform::Connection&)> arrange;
  const char* logged;
};
const std::vector<FailureCase> kFailureCases = {
    {"NoMailItem",
     [](outlook::Application& app, platform::Connection&) {
       app.faults.Fail("CreateItem", 287, "Application-defined or object-defined error");
     },
     "Application-defined or object-defined error"},
    {"SendRefused",
     [](outlook::Application& app, platform::Connection& connection) {
       connection = app.events.ItemSend.Connect(
           [](outlook::ItemPtr, bool&) { throw platform::ComError(-2147467259, "The message could not be sent."); });
     },
     "The message could not be sent."},
};
using SupportMailFailureTest = PerParam<SupportMailTest, FailureCase>;
INSTANTIATE_TEST_SUITE_P(Failures, SupportMailFailureTest, ::testing::ValuesIn(kFailureCases), CaseName<FailureCase>);

TEST_P(SupportMailFailureTest, AFailedMailKeepsEveryLog) {
  const FailureCase& c = GetParam();
  HubHoldsOutlook();
  WriteAll();
  c.arrange(*app, sendConnection);

  EXPECT_FALSE(mActions::SendEmail({}, false, "Error Handler 3"));

  EXPECT_EQ(Existing(), Names(AllFiles()));
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr(c.logged));
  EXPECT_THAT(log, HasSubstr("    Error Name: ERR_SAVE_ONLY \r\n"));
  EXPECT_THAT(log, HasSubstr("    Call Stack: mActions.SendEmail(objWindow={Nothing}, bDialog=False, "
                             "sSource='Error Handler 3')"));
  EXPECT_THAT(log, HasSubstr("        Env: bSendEmail=True\r\n"));
  EXPECT_EQ(Setting("Errors", "ErrorLogLastSent"), "(none)");
  EXPECT_TRUE(user->Windows().empty());
  EXPECT_EQ(DialogRuns(), 0u);
}

TEST_F(SupportMailTest, TheUserConfirmsInAWindowAndLearnsHowItWent) {
  // Cancelled: nothing saved, attached, deleted or sent.
  HubHoldsOutlook();
  WatchSends();
  WriteAll();
  const std::string settingsBefore = ReadBytes(G().gsSettingsFileName);
  DialogWill("when messagebox \"Email Support\" containing \"apologize for any inconvenience\" answer cancel");
  EXPECT_FALSE(mActions::SendEmail({}, true, "Error Dialog"));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Existing(), Names(AllFiles()));
  EXPECT_EQ(ReadBytes(G().gsSettingsFileName), settingsBefore);
  EXPECT_EQ(DialogScriptLeft(), "");

  // OK: sent, then the sent notice.
  DialogWill("when messagebox \"Email Support\" answer ok");
  DialogWill(
      "when messagebox \"Email Sent\" containing \"You will be contacted when the problem is resolved.\" "
      "answer ok");
  EXPECT_TRUE(mActions::SendEmail({}, true, "Error Dialog"));
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(DialogScriptLeft(), "");

  // OK, but the mail fails: told that it was not sent; the logs stay.
  WriteAll();
  app->faults.Fail("CreateItem", 287, "Application-defined or object-defined error");
  DialogWill("when messagebox \"Email Support\" answer ok");
  DialogWill("when messagebox \"Email Not Sent\" containing \"The email could not be sent.\" answer ok");
  EXPECT_FALSE(mActions::SendEmail({}, true, "Error Dialog"));
  EXPECT_EQ(DialogScriptLeft(), "");
  EXPECT_EQ(Existing(), Names(AllFiles()));
}

// The confirmation runs its last two sentences on from Vista on and breaks
// the line before Vista (the message line break of the hidden form).
TEST_F(SupportMailTest, TheConfirmationBreaksTheLineOnlyBeforeVista) {
  HubHoldsOutlook();
  const std::string runOn =
      "when messagebox \"Email Support\" containing \"at Tarnwick.  Information in these files\" answer cancel";
  // Before Vista the run-on text is not shown: the broken one is.
  G().gsMsgBreak = "\r\n";
  DialogWill(runOn);
  DialogWill(
      "when messagebox \"Email Support\" containing \"help the team to troubleshoot the error.\" answer "
      "cancel");
  EXPECT_FALSE(mActions::SendEmail({}, true, "Error Dialog"));
  EXPECT_EQ(DialogScriptLeft(), runOn + "\n");
  // From Vista on it is.
  G().gsMsgBreak.clear();
  EXPECT_FALSE(mActions::SendEmail({}, true, "Error Dialog"));
  EXPECT_EQ(DialogScriptLeft(), "");
}

// After the hub released Outlook the error mail goes through the mail's own
// application object (made once and kept); the support request has none and
// fails towards its caller.
TEST_F(SupportMailTest, AfterTheHubReleasedOutlookOnlyTheErrorMailStillGoes) {
  HubHoldsOutlook();
  WatchSends();
  int made = 0;
  struct MadeOutlook : hooks::AddInView {
    int& made;
    outlook::ApplicationPtr app;
    MadeOutlook(int& n, outlook::ApplicationPtr a) : made(n), app(std::move(a)) {}
    outlook::ApplicationPtr CreateOutlookApplication() override {
      ++made;
      return app;
    }
  };
  views::Register<hooks::AddInView>(std::make_unique<MadeOutlook>(made, app));
  G().golApp.reset();
  EXPECT_TRUE(mActions::SendEmail({}, false, "Error Handler 1"));
  EXPECT_TRUE(mActions::SendEmail({}, false, "Error Handler 1"));
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(made, 1);

  try {
    mActions::RequestSupport();
    ADD_FAILURE() << "RequestSupport went on without Outlook";
  } catch (const PendingError& e) {
    // Once Outlook is gone every trapped failure is a silent cancel.
    EXPECT_EQ(e.number, ERR_CANCEL);
  }
}

TEST_F(SupportMailTest, WithoutAnyOutlookTheErrorMailFailsAsNotCreatable) {
  WriteAll();
  EXPECT_FALSE(mActions::SendEmail({}, false, "Error Handler 1"));
  EXPECT_THAT(Log(), HasSubstr("ActiveX component can't create object"));
  EXPECT_EQ(Existing(), Names(AllFiles()));
}

// The support request opens for the user; its logs go only when the user
// sends it, never when the user discards it.
using SupportRequestTest = PerParam<SupportMailTest, bool>;
INSTANTIATE_TEST_SUITE_P(User, SupportRequestTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "Sends" : "Discards");
});

TEST_P(SupportRequestTest, TheSupportRequestKeepsItsLogsUntilTheUserSendsIt) {
  const bool userSends = GetParam();
  HubHoldsOutlook();
  WatchSends();
  WriteAll();

  mActions::RequestSupport();

  ASSERT_EQ(app->OpenInspectors().size(), 1u);
  const outlook::InspectorPtr inspector = app->OpenInspectors().front();
  const outlook::ItemPtr item = inspector->CurrentItem();
  EXPECT_EQ(item->To(), "help@mail.tarnwick.example");
  EXPECT_EQ(item->Subject(), "Support request for Quillory Version 2.1.197");
  EXPECT_EQ(item->Body(),
            "Attached to this email are several data files that will help the Support Team at Tarnwick to "
            "resolve any problems that you may be experiencing.  Please describe the specifics of your support "
            "request and the support team will respond promptly.\r\n\r\nDescription of Support Request:  \r\n");
  EXPECT_EQ(item->HostAttachments().All().size(), AllFiles().size());
  EXPECT_EQ(Existing(), Names(AllFiles())) << "nothing goes before the user sends";

  if (userSends) {
    ASSERT_TRUE(item->HostSend());
    EXPECT_EQ(sent.size(), 1u);
    for (const std::string& name : kSentLogs) EXPECT_FALSE(fs::exists(AppFolder() / name)) << name;
    EXPECT_TRUE(fs::exists(AppFolder() / "DebugCurrent.log"));
  } else {
    item->Close(outlook::olDiscard);
    EXPECT_EQ(Existing(), Names(AllFiles()));
  }
  EXPECT_EQ(Setting("Errors", "ErrorLogLastSent"), "(none)") << "only the error mail records its sending";
}

}  // namespace
}  // namespace qy::test
