// The run-time registry branch: the values the add-in reads back from it at
// the start and after a dialog of the Dialog program, and the request the
// Dialog program reads from it. Another process writes that branch (the
// Dialog program, a previous run, anyone with the user's rights), so every
// value may hold any text.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/Ansi.h"
#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/pellwin/DialogHost.h"
#include "platform/win/Windows.h"
#include "tests/fuzz/Fuzz.h"

namespace qy::fuzz {

namespace {

// The input's lines, at most count of them, each as a string value of the
// registry keeps it (up to its first NUL); missing ones are empty.
std::vector<std::string> Lines(std::string_view input, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (lines.size() < count && begin <= input.size()) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(begin, end - begin);
    line = line.substr(0, line.find('\0'));
    lines.emplace_back(line);
    begin = end + 1;
  }
  lines.resize(count);
  return lines;
}

// A count of plain digits below the largest 32-bit number (the start
// counts one more).
bool PlainCount(const std::string& s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return std::stoll(s) < 2147483647LL;
}

bool Digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// The input's lines as the branch's values that the add-in reads: the
// start-up count, the version, and a dialog's status, answer and error. The
// start reads them without a failure and counts on: a count of plain digits
// goes up by one, a text without a digit is taken as one start without its
// shut-down. A dialog's answer read back either passes the status check or
// fails with its own error, and a message's answer is the text the branch
// held (in the code page, as the registry's text values are).
void RunTimeBranch(std::string_view input) {
  const std::vector<std::string> v = Lines(input, 5);
  World world;
  Globals& g = P().g;
  g.glOutlookVersion = 12;
  MustNotFail("the settings load", input, [] { mSettings::LoadSettingsDoc(); });
  mShared::SaveRegSetting("Settings", "StartupCount", v[0]);
  mShared::SaveRegSetting("Settings", "Version", v[1]);
  MustNotFail("the start reads the run-time branch", input, [] { mSettings::RestoreRegSettings(); });
  const std::string sCount = mShared::GetRegSetting("Settings", "StartupCount", "").Text();
  if (PlainCount(v[0])) {
    ExpectEqual("the start-up count goes on from the one stored", input, sCount, std::to_string(std::stoll(v[0]) + 1));
  } else if (v[0].find_first_of("0123456789") == std::string::npos) {
    ExpectEqual("a start-up count that is no number counts one start without its shut-down", input, sCount, "2");
  } else {
    // (A number as the conversion reads one, "6." or " 6", counts on from it.)
    Expect(Digits(sCount) && sCount != "0", "the start-up count is a count of starts", input, sCount, "1 or more");
  }

  mShared::SaveRegSetting("Dialog", "DialogStatus", v[2]);
  mShared::SaveRegSetting("Dialog", "DialogAction", v[3]);
  mShared::SaveRegSetting("Dialog", "DialogError", v[4]);
  // (-2 and -3 show the failure in a message of the Dialog program, which
  // this process does not run.)
  if (v[3] == "-2" || v[3] == "-3") return;
  std::string sMsg = "Save the changes?";
  const std::int32_t lFailure = FailureOf([&] { mTools::DialogMessageCheck(sMsg); });
  if (v[2] != "Dialog Closed") {
    Expect(lFailure != 0, "a dialog that did not close is a failure", input, sMsg, "a failure");
  } else {
    Expect(lFailure == 0, "a closed dialog's answer is read", input, std::to_string(lFailure), "0");
    ExpectEqual("a message's answer is the branch's", input, sMsg,
                platform::ansi::ToUtf8(platform::ansi::FromUtf8(v[3])));
  }
}

// The input's lines as a request of the Dialog program: key "Dialog"'s
// action, type and caption, key "Progress Bar"'s caption, value, font, Cancel
// button and owner rectangle. The program shows what was asked for (the user
// takes each window's default answer) or fails with an error of its own,
// never with a fault; shown, it leaves no window, and a dialog's request ends
// "Dialog Closed" with an answer the add-in can read: a button number, a
// chosen path or one of the failure codes.
void DialogRequest(std::string_view input) {
  std::vector<std::string> v = Lines(input, 12);
  World world;
  platform::Machine& m = world.machine();
  // The progress window stays until its value turns negative: the request
  // asks for it with the action "Progress Bar" and a negative value, or the
  // timer below ends it.
  const bool bProgress = v[0] == "Progress Bar";
  mShared::SaveRegSetting("Dialog", "DialogAction", v[0]);
  mShared::SaveRegSetting("Dialog", "DialogType", v[1]);
  mShared::SaveRegSetting("Dialog", "DialogCaption", v[2]);
  mShared::SaveRegSetting("Dialog", "DialogStatus", "");
  mShared::SaveRegSetting("Settings", "MenusFileName", (world.AppFolder() / "Menus" / "Menus.xml").string());
  const char* const kProgress[] = {"Caption",   "Value",    "FontName",   "FontSize",   "CancelButton",
                                   "OwnerLeft", "OwnerTop", "OwnerRight", "OwnerBottom"};
  for (std::size_t i = 0; i < 9; ++i) mShared::SaveRegSetting("Progress Bar", kProgress[i], v[3 + i]);
  forms::User& user = forms::User::Attach(m);
  user.OnUnexpected(forms::Unexpected::DefaultButton);
  m.windows().SetTimer(0, 0, 250, [&m](platform::HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    m.windows().KillTimer(0, id);
    mShared::SaveRegSetting("Progress Bar", "Value", "-1");
  });
  pellwin::DialogHost host(m);
  std::int32_t mode = 1;
  // A request the dialog cannot show (a font size no font has, say) fails
  // with its error, which the Dialog program reports back as "Dialog Error".
  std::int32_t lFailure = 0;
  try {
    host.ShowShellDialog(mode);
  } catch (const platform::ComError& e) {
    lFailure = e.number();
  }
  if (lFailure != 0) {
    forms::User::Detach(m);
    return;
  }
  Expect(forms::LoadedForms(m).empty(), "no window is left", input, "a window", "none");
  if (!bProgress) {
    ExpectEqual("a dialog ends closed", input, mShared::GetRegSetting("Dialog", "DialogStatus", "").Text(),
                "Dialog Closed");
    const std::string sAnswer = mShared::GetRegSetting("Dialog", "DialogAction", "").Text();
    const bool bFile = v[0] == "Open New File" || v[0] == "Save New File" || v[0] == "Save File As";
    const bool bReadable = sAnswer == "-1" || sAnswer == "-2" || sAnswer == "-3" || (!bFile && Digits(sAnswer)) ||
                           (bFile && !sAnswer.empty());
    Expect(bReadable, "the answer is a button, a path or a failure code", input, sAnswer, "a readable answer");
  }
  forms::User::Detach(m);
}

}  // namespace qy::fuzz
