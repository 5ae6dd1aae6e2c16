/*
 * Plays a scripted user against forms, message boxes and file windows and checks what each window
 * returned and recorded. Expectations are queued first, because a modal call returns only once its
 * window has been answered; the steps then run while that call is waiting. An ordinary expectation
 * is used up by one window, while one marked "always" stays. A window without a match falls to the
 * policy for unexpected ones, which throws unless a test changes it. The same expectations can
 * come from chained calls, script text or a file shared between machines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/TempFolder.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using ::testing::HasSubstr;

using namespace qy::platform;
using ScriptedUserTest = FormsTest;
using UserFileWindowTest = FormsTest;

TEST_F(ScriptedUserTest, AnswersAFormByCaptionWithTheStepsInOrder) {
  auto frm = New<frmSample>(machine());
  user()
      .When(CaptionMatch::Prefix("Sample"))
      .Type("txtName", "Anna")
      .Choose("lstItems", "Beta")
      .Tick("Remind me")  // a check box by its caption
      .Press("&OK");
  frm->Show(vbModal);
  EXPECT_EQ(frm->txtName.Text(), "Anna");
  // List positions count from zero, and Form_Load adds Alpha, Beta, Gamma in that order, so Beta
  // is 1.
  EXPECT_EQ(frm->lstItems.ListIndex(), 1);
  EXPECT_EQ(frm->chkRemind.Value(), vbChecked);
  EXPECT_EQ(frm->log.back(), "cmdOK_Click user");
  ASSERT_EQ(user().Windows().size(), 1u);
  EXPECT_EQ(user().Windows()[0].window.caption, "Sample Window");
  EXPECT_EQ(user().Windows()[0].window.formName, "frmSample");

  // Used up: the same window again is unexpected, and the error names it and what it shows.
  try {
    // The form was only hidden, not unloaded, so the tick from the first showing is still there
    // and appears as [x] in the error text.
    frm->Show(vbModal);
    ADD_FAILURE() << "the second showing was answered";
  } catch (const UnexpectedWindow& e) {
    const std::string what = e.what();
    EXPECT_THAT(what, HasSubstr("\"Sample Window\"")) << what;
    EXPECT_THAT(what, HasSubstr("chkRemind \"Remind me\" [x]")) << what;
    EXPECT_THAT(what, HasSubstr("\"&OK\" (default)")) << what;
  }
  // The failed show leaves no window disabled behind.
  EXPECT_TRUE(frm->IsLoaded());
}

// Three kinds of impossible step: a button the form does not have, a tick on a control that is no
// check box, and a step left over after the window has closed. In the first two no click hides the
// form, so the test hides it before the next modal Show.
TEST_F(ScriptedUserTest, StepsThatCannotBeDoneFailLoudly) {
  auto frm = New<frmSample>(machine());
  user().When("Sample Window").Press("Apply");
  EXPECT_THROW(frm->Show(vbModal), UserActionError);
  frm->Hide();
  user().When("Sample Window").Untick("cmdOK");
  EXPECT_THROW(frm->Show(vbModal), UserActionError);
  frm->Hide();
  user().When("Sample Window").Press("OK").Press("Cancel");  // the window is gone after OK
  EXPECT_THROW(frm->Show(vbModal), UserActionError);
}

TEST_F(ScriptedUserTest, PoliciesForWindowsNobodyExpected) {
  auto frm = New<frmSample>(machine());
  user().OnUnexpected(Unexpected::DefaultButton);
  frm->Show(vbModal);
  EXPECT_EQ(frm->log.back(), "cmdOK_Click user");
  // MB_DEFBUTTON2 makes No the default of a Yes/No box, so IDNO shows that the policy follows the
  // default mark and does not simply take the first button.
  EXPECT_EQ(machine().ui().MessageBox(0, "Proceed?", "Quillory", MB_YESNO | MB_DEFBUTTON2), IDNO);

  // Ask: the host's terminal describes the window and reads what to do.
  user().OnUnexpected(Unexpected::Ask);
  // The terminal keeps reading until a line can be carried out. The third line holds two steps,
  // separated by a comma, and the quotes keep the caption with its ampersand together.
  std::istringstream in("frobnicate now\nwhat\ntick chkRemind, press \"&Cancel\"\n");
  std::ostringstream out;
  user().SetAsk(User::TerminalAsk(in, out));
  frm->Show(vbModal);
  EXPECT_EQ(frm->chkRemind.Value(), vbChecked);
  EXPECT_EQ(frm->log.back(), "cmdCancel_Click");
  EXPECT_THAT(out.str(), HasSubstr("Window \"Sample Window\" (form frmSample, modal)")) << out.str();
  EXPECT_THAT(out.str(), HasSubstr("Not understood"));  // "what" is no step
}

TEST_F(ScriptedUserTest, NoUserAttachedFailsForModalForms) {
  User::Detach(machine());
  auto frm = New<frmSample>(machine());
  // Without a user nobody could ever end the modal loop, so Show throws instead of waiting.
  EXPECT_THROW(frm->Show(vbModal), UnexpectedWindow);
  // Message boxes keep the machine's own rule without a user.
  EXPECT_EQ(machine().ui().MessageBox(0, "Text", "Caption", MB_YESNO), IDYES);
}

TEST_F(ScriptedUserTest, SystemMessageBoxesAreWindowsTheUserAnswers) {
  const HWND main = MainWindow();
  // Both start with the value that would fail the checks below, so the test passes only if the Do
  // step really ran while the box was open.
  bool mainEnabled = true;
  HWND box = 0;
  user()
      .WhenMessageBox("Quillory")
      .Containing("support")
      .Do([&](UserTarget& t) {
        box = t.DescribeWindow().hwnd;
        mainEnabled = win().IsWindowEnabled(main);
      })
      .Answer(IDNO);
  Ui& ui = machine().ui();
  // The owner is disabled for as long as the box is up and enabled again afterwards; the Do step
  // samples the first state, the lines below check the second.
  EXPECT_EQ(ui.MessageBox(main, "Send the log to support?", "Quillory", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(win().IsWindowEnabled(main));
  EXPECT_NE(box, 0u);
  EXPECT_FALSE(win().IsWindow(box));  // gone with its answer
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].answer, IDNO);

  // Queued answers still come first, without a window.
  ui.WillAnswer(IDCANCEL);
  EXPECT_EQ(ui.MessageBox(0, "x", "Quillory", MB_OKCANCEL), IDCANCEL);

  // Buttons by caption, closing, and what cannot be done with a box.
  user().When("A").Press("Retry");
  EXPECT_EQ(ui.MessageBox(0, "t", "A", MB_ABORTRETRYIGNORE), IDRETRY);
  user().When("B").Close();
  // Closing a box that has only OK counts as OK. A Yes/No box has no Cancel and so cannot be
  // closed, which is why the same step throws for "C".
  EXPECT_EQ(ui.MessageBox(0, "t", "B", MB_OK), IDOK);
  user().When("C").Close();
  EXPECT_THROW(ui.MessageBox(0, "t", "C", MB_YESNO), UserActionError);
  EXPECT_THROW(ui.MessageBox(0, "t", "D", MB_OK), UnexpectedWindow);
}

TEST_F(ScriptedUserTest, AMessageBoxFromAFormsButtonRunsInsideTheFormsLoop) {
  auto frm = New<frmSample>(machine());
  int answer = 0;
  // Replaces the fixture's handler, so this one must hide the form itself; otherwise the modal
  // Show would not return.
  frm->cmdOK.Click = [&] {
    answer = machine().ui().MessageBox(frm->hWnd(), "Sure?", "Confirm", MB_OKCANCEL);
    frm->Hide();
  };
  user().When("Sample Window").Press("OK");
  user().WhenMessageBox("Confirm").Wait(250).Answer(IDOK);
  const std::uint64_t start = Now();
  frm->Show(vbModal);
  EXPECT_EQ(answer, IDOK);
  // Only the scripted wait moves the virtual clock here, so the difference is exactly 250 and no
  // real time has to pass.
  EXPECT_EQ(Now() - start, 250u);
  EXPECT_TRUE(user().Unused().empty());
}

TEST_F(ScriptedUserTest, ScriptTextGivesTheSameExpectations) {
  // The first rule matches on the caption's start and on the label text "Hello". Inside a quoted
  // word a doubled quote stands for one, so the typed name becomes Ben "B". Commas and semicolons
  // both separate steps.
  user().LoadScript(
      "# the user's plan\n"
      "when form prefix \"Sample\" containing \"Hello\" tick chkRemind; type txtName \"Ben \"\"B\"\"\", press OK\n"
      "always when messagebox regex \"^Quill\" answer yes\n"
      "unexpected default\n");
  auto frm = New<frmSample>(machine());
  frm->Show(vbModal);
  EXPECT_EQ(frm->chkRemind.Value(), vbChecked);
  EXPECT_EQ(frm->txtName.Text(), "Ben \"B\"");
  // Two rounds, because a rule without "always" would be used up by the first box.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(machine().ui().MessageBox(0, "?", "Quillory", MB_YESNO), IDYES);
  }
  EXPECT_EQ(user().Policy(), Unexpected::DefaultButton);
  // Bad scripts are refused when they are loaded, not when a window appears: an unknown step, a
  // step with no "when" before it, and a wait without a number.
  EXPECT_THROW(user().LoadScript("when \"X\" frobnicate"), ScriptError);
  EXPECT_THROW(user().LoadScript("press OK"), ScriptError);
  EXPECT_THROW(User::ParseSteps("wait soon"), ScriptError);
  EXPECT_EQ(User::ParseSteps("key escape, answer retry; choose \"/tmp/a b.xml\"").size(), 3u);
}

// The Dialog program's channel: a file beside the machine that every process
// takes its expectations from, one line each.
TEST_F(ScriptedUserTest, TheScriptFileIsSharedAndUsedUpLineByLine) {
  platform::testing::TempFolder folder;
  const auto file = User::ScriptFileFor(folder.path());
  User::AppendScript(file, "when messagebox \"First\" answer ok\nwhen messagebox \"First\" answer cancel\n");
  User::AppendScript(file, "always when messagebox \"Any\" answer no");
  // A line that does not parse is refused and never reaches the file, as the check of the
  // remaining text below confirms.
  EXPECT_THROW(User::AppendScript(file, "when"), ScriptError);

  // Two processes: two machines with their own users on the same file.
  auto other = Machine::InMemory();
  User& second = User::Attach(*other);
  user().AttachScriptFile(file);
  second.AttachScriptFile(file);
  // Each machine takes the first matching line and removes it for both: the first box gets OK from
  // line one, the other machine's box gets Cancel from line two. The fifth box finds no "First"
  // line left and throws.
  EXPECT_EQ(machine().ui().MessageBox(0, "1", "First", MB_OKCANCEL), IDOK);
  EXPECT_EQ(other->ui().MessageBox(0, "2", "First", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(other->ui().MessageBox(0, "3", "Any", MB_YESNO), IDNO);
  EXPECT_EQ(machine().ui().MessageBox(0, "4", "Any", MB_YESNO), IDNO);
  EXPECT_THROW(machine().ui().MessageBox(0, "5", "First", MB_OKCANCEL), UnexpectedWindow);
  std::ifstream in(file);
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the "always" line remains. It was appended without a line end, and the file holds one all
  // the same.
  EXPECT_EQ(rest, "always when messagebox \"Any\" answer no\n");

  ::setenv("QY_USER_SCRIPT", "/somewhere/else.txt", 1);
  // The environment variable wins over the folder; once it is unset, the path falls back to the
  // script file of that folder.
  EXPECT_EQ(User::ScriptPathFromEnvironment(folder.path()), std::filesystem::path("/somewhere/else.txt"));
  ::unsetenv("QY_USER_SCRIPT");
  EXPECT_EQ(User::ScriptPathFromEnvironment(folder.path()), file);
}

TEST_F(UserFileWindowTest, TheUserChoosesAFileOrCancels) {
  platform::testing::TempFolder folder;
  { std::ofstream(folder.path() / "Menus.xml") << "<Menus/>"; }
  const HWND main = MainWindow();
  OpenFileName ofn;
  ofn.hwndOwner = main;
  ofn.Filter = "Menu Files (*.xml)|*.xml|All Files (*.*)|*.*";
  ofn.InitialDir = folder.path().string();
  ofn.Title = "Open New File";
  // Added to names typed without an extension: "Missing" is looked up as Missing.xml and "Menus"
  // finds Menus.xml.
  ofn.DefExt = "xml";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;

  // A missing file is refused with the system's box; the window waits for the next answer.
  user().WhenFile("Open New File").File("Missing");
  user().WhenMessageBox("Open New File").Containing("File not found.").Answer(IDOK);
  bool ownerDisabled = false;
  user().WhenFile("Open New File").Do([&](UserTarget&) { ownerDisabled = !win().IsWindowEnabled(main); }).File("Menus");
  ASSERT_TRUE(GetOpenFileName(machine(), ofn));
  EXPECT_EQ(std::filesystem::path(ofn.FileName), folder.path() / "Menus.xml");
  EXPECT_EQ(ofn.FileTitle, "Menus.xml");
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(win().IsWindowEnabled(main));
  // Only the "File not found." box is recorded here; the file window itself is not counted among
  // the message boxes.
  ASSERT_EQ(machine().ui().Shown().size(), 1u);
  EXPECT_EQ(machine().ui().Shown()[0].text,
            (folder.path() / "Missing.xml").string() + "\r\nFile not found.\r\nCheck the file name and try again.");

  user().WhenFile("Open New File").Cancel();
  OpenFileName again = ofn;
  EXPECT_FALSE(GetOpenFileName(machine(), again));
  // A cancelled window returns false and leaves the file name that was passed in as it was.
  EXPECT_EQ(again.FileName, ofn.FileName);

  // Saving over a file asks first; No keeps the window open.
  OpenFileName save;
  save.InitialDir = folder.path().string();
  save.Flags = OFN_OVERWRITEPROMPT;
  // No Title is set, so the window is matched by its default caption "Save As". Menus.xml exists
  // and brings up the question; No returns to the same window, where the second file rule enters
  // Other.xml, which does not exist and is saved without asking.
  user().LoadScript(
      "when file \"Save As\" choose Menus.xml\n"
      "when messagebox \"Save As\" containing \"already exists\" answer no\n"
      "when file \"Save As\" type FileName \"Other.xml\", press Save\n");
  ASSERT_TRUE(GetSaveFileName(machine(), save));
  EXPECT_EQ(std::filesystem::path(save.FileName), folder.path() / "Other.xml");
  EXPECT_TRUE(user().Unused().empty());
}

}  // namespace
}  // namespace qy::forms::testing
