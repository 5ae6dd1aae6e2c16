// The add-in's side of the progress protocol that needs no Dialog program:
// the paced percent of UpdateProgressBar and UpdateProgressPane, the
// settings a progress window starts from, and an empty request. The
// requests that the Dialog program answers run end to end in
// tests/host/DialogProgramTest.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Processes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class ProgressProtocolTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
  }
  std::string Progress(const std::string& value) {
    return mShared::GetRegSetting("Progress Bar", value, "(missing)").Text();
  }
  // Runs UpdateProgressBar and answers the pending error's number (0: none).
  std::int32_t Update(std::int32_t& item, std::int32_t count) {
    try {
      mTools::UpdateProgressBar(nullptr, "Do you want to cancel removing categories?", item, count, false);
    } catch (const PendingError& e) {
      return e.number;
    }
    return 0;
  }
};

TEST_F(ProgressProtocolTest, WritesTheWholePercentHalvesToEvenAndClampsTheCallersItem) {
  struct Case {
    std::int32_t item, count;
    std::string written;
    std::int32_t itemAfter;
  };
  const std::vector<Case> cases = {
      {1, 8, "12", 1}, {3, 8, "38", 3}, {2, 3, "67", 2}, {3, 2, "100", 2}, {1, 2, "50", 1}, {0, 5, "0", 0},
  };
  for (const Case& c : cases) {
    std::int32_t item = c.item;
    EXPECT_EQ(Update(item, c.count), 0);
    EXPECT_EQ(Progress("Value"), c.written) << c.item << " of " << c.count;
    EXPECT_EQ(item, c.itemAfter) << c.item << " of " << c.count;
  }
  EXPECT_TRUE(machine->processes().Started().empty());
}

TEST_F(ProgressProtocolTest, AnUnchangedPercentTouchesNothingNotEvenAPendingCancel) {
  std::int32_t item = 1;
  ASSERT_EQ(Update(item, 4), 0);  // 25
  // A new run starts from "0" and a pending cancel; its first percent equals
  // the last one of the earlier run.
  mTools::SaveProgressBarSettings("Removing categories", {}, true);
  mShared::SaveRegSetting("Progress Bar", "Cancel", "True");
  item = 2;
  ASSERT_EQ(Update(item, 8), 0);  // 25 again
  EXPECT_EQ(Progress("Value"), "0");
  EXPECT_EQ(Progress("Cancel"), "True");
  EXPECT_TRUE(machine->processes().Started().empty()) << "no cancel prompt was asked for";

  // An item beyond the count is the last one for the caller as well, also
  // when its percent is the one already shown.
  mShared::SaveRegSetting("Progress Bar", "Cancel", "False");
  item = 4;
  ASSERT_EQ(Update(item, 4), 0);  // 100
  EXPECT_EQ(Progress("Value"), "100");
  mShared::SaveRegSetting("Progress Bar", "Value", "unchanged");
  item = 7;
  ASSERT_EQ(Update(item, 4), 0);  // 100 again
  EXPECT_EQ(item, 4);
  EXPECT_EQ(Progress("Value"), "unchanged");
}

// The percent of every item of a run, walked forwards, backwards and by
// jumps and for runs of other lengths in between: what the window shows is
// always the item's own whole percent (halves to even), however the items
// before it were asked.
TEST_F(ProgressProtocolTest, EveryItemShowsItsOwnPercentInWhateverOrderTheItemsAsk) {
  const auto expected = [](std::int32_t item, std::int32_t count) {
    return std::to_string(static_cast<std::int64_t>(std::nearbyint(static_cast<double>(item) / count * 100.0)));
  };
  const auto check = [&](std::int32_t item, std::int32_t count) {
    std::int32_t asked = item;
    ASSERT_EQ(Update(asked, count), 0);
    ASSERT_EQ(Progress("Value"), expected(item, count)) << item << " of " << count;
  };
  // The window's settings start from 0 percent, as a run writes them.
  mTools::SaveProgressBarSettings("Removing categories", {}, true);
  for (const std::int32_t count : {1, 2, 3, 7, 8, 40, 99, 100, 101, 199, 200, 201, 333, 1000, 10000}) {
    for (std::int32_t item = 0; item <= count; ++item) check(item, count);
    if (count > 1000) continue;
    for (std::int32_t item = count; item >= 0; --item) check(item, count);
    for (std::int32_t item = 0; item <= count; item += 1 + item % 7) {
      check(item, count);
      check(count - item, count);
    }
  }
}

TEST_F(ProgressProtocolTest, ACountOfZeroFailsAsTheDivisionDoesAndIsRecorded) {
  struct Case {
    std::int32_t item;
    std::int32_t number;
  };
  // 1 of 0 is clamped to 0 of 0 first.
  for (const Case& c : std::vector<Case>{{0, VBERR_OVERFLOW}, {1, VBERR_OVERFLOW}, {-1, 11}}) {
    std::int32_t item = c.item;
    EXPECT_EQ(Update(item, 0), c.number) << c.item;
    const std::string report = HuntERR31::ErrReport();
    EXPECT_THAT(
        report,
        HasSubstr("    Call Stack: mTools.UpdateProgressBar(olExplorer={Nothing}, sCaption={Text}, lItemNumber="))
        << report;
    EXPECT_THAT(report, HasSubstr("lProgressCounter=0, lLastProgressCounter=0")) << report;
  }
  EXPECT_EQ(Progress("Value"), "(missing)");
}

TEST_F(ProgressProtocolTest, SettingsOfANewWindow) {
  mShared::SaveRegSetting("Progress Bar", "Cancel", "True");
  mShared::SaveRegSetting("Progress Bar", "Value", "-1");
  mTools::SaveProgressBarSettings("Removing categories", {}, false);
  EXPECT_EQ(Progress("FontName"), "Segoe UI");  // the message font of Windows 7
  EXPECT_EQ(Progress("FontSize"), "8");
  EXPECT_EQ(Progress("Caption"), "Removing categories");
  EXPECT_EQ(Progress("CancelButton"), "False");
  EXPECT_EQ(Progress("Cancel"), "False");
  EXPECT_EQ(Progress("Value"), "0");
  // Without a window: the foreground monitor's work area.
  EXPECT_EQ(Progress("OwnerRight"), "1920");
  EXPECT_EQ(Progress("OwnerBottom"), "1040");

  struct Tahoma : hooks::AddInView {
    forms::Font WindowsFont() override { return forms::Font{"Tahoma", 8}; }
  };
  views::Register<hooks::AddInView>(std::make_unique<Tahoma>());
  mTools::SaveProgressBarSettings("Second", {}, true);
  EXPECT_EQ(Progress("FontName"), "Tahoma");
  EXPECT_EQ(Progress("CancelButton"), "True");
}

TEST_F(ProgressProtocolTest, TheResultOfARequestIsReadBackFromTheDialogKey) {
  struct Case {
    std::string status, action, request;
    std::string msgAfter;   // "" : the check fails
    std::string menusFile;  // gsMenusFileName afterwards
  };
  const std::string menus = G().gsMenusFileName = "C:\\Menus\\Menus.xml";
  const std::vector<Case> cases = {
      {"Dialog Closed", "6", "Remove the category?", "6", menus},
      {"Dialog Closed", "-1", "Open New File", "-1", menus},
      {"Dialog Closed", "C:\\Menus\\Work.xml", "Save File As", "Save File As", "C:\\Menus\\Work.xml"},
      {"Dialog Closed", "Whatever", "Hello", "Whatever", menus},
      {"Dialog Error", "Open New File", "Open New File", "", menus},
      {"", "Open New File", "Open New File", "", menus},
  };
  for (const Case& c : cases) {
    G().gsMenusFileName = menus;
    mShared::SaveRegSetting("Dialog", "DialogStatus", c.status);
    mShared::SaveRegSetting("Dialog", "DialogAction", c.action);
    std::string sMsg = c.request;
    std::int32_t number = 0;
    try {
      mTools::DialogMessageCheck(sMsg);
    } catch (const PendingError& e) {
      number = e.number;
      EXPECT_THAT(e.description, HasSubstr("Error: The shell dialog did not succeed completing the dialog box. \r\n"));
      EXPECT_THAT(e.description, HasSubstr("        Env: sDialogStatus='" + c.status + "', sDialogAction='" + c.action +
                                           "', sDialogError='', sMsg='" + c.request + "'"))
          << e.description;
    }
    EXPECT_EQ(number, c.msgAfter.empty() ? ERR_GENERAL : 0) << c.status << "/" << c.action;
    if (!c.msgAfter.empty()) {
      EXPECT_EQ(sMsg, c.msgAfter);
    }
    EXPECT_EQ(G().gsMenusFileName, c.menusFile) << c.status << "/" << c.action;
  }
  EXPECT_TRUE(machine->processes().Started().empty());
}

class PaneForm : public forms::Form {
public:
  explicit PaneForm(platform::Machine& m) : forms::Form(m, "frmPane"), prgPane(*this, "prgPane") {}
  forms::ProgressBar prgPane;
};

TEST_F(ProgressProtocolTest, ThePaneRedrawsOnlyWhenItsOwnPercentChanges) {
  auto form = forms::New<PaneForm>(*machine);
  form->Load();
  platform::Windows& w = machine->windows();
  const platform::HWND hWnd = form->prgPane.hWnd();

  std::int32_t item = 1;
  ASSERT_EQ(Update(item, 8), 0);  // the progress window's own last percent: 12
  mTools::UpdateProgressPane(form->prgPane, 1, 8);
  EXPECT_EQ(form->prgPane.Value(), 12);
  const platform::PaintRecord first = w.Painting(hWnd);
  EXPECT_EQ(first.redrawWindowCount, 1);
  EXPECT_EQ(first.lastRedrawFlags, platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW);

  mTools::UpdateProgressPane(form->prgPane, 2, 16);  // 12 again
  EXPECT_EQ(w.Painting(hWnd).redrawWindowCount, 1);
  mTools::UpdateProgressPane(form->prgPane, 9, 8);  // clamped: 100
  EXPECT_EQ(form->prgPane.Value(), 100);
  EXPECT_EQ(w.Painting(hWnd).redrawWindowCount, 2);
  form->Unload();
}

TEST_F(ProgressProtocolTest, AnEmptyRequestShowsNothingAndWritesNothing) {
  EXPECT_EQ(mTools::DialogBox("", 64, "Title"), 0);
  EXPECT_EQ(mShared::GetRegSetting("Dialog", "DialogType", "(missing)").Text(), "(missing)");
  EXPECT_EQ(G().gsMessage, "");
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Dialog.exe"));
  EXPECT_TRUE(machine->processes().Started().empty());
}

}  // namespace
}  // namespace qy::test
