// The boxes of the other makers' add-ins take typed characters as an edit
// control does: at the caret, with Backspace, Delete, the arrows, Home and
// End.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/peers/PeerWindows.h"
#include "platform/win/Windows.h"

namespace qy::peers {
namespace {

using platform::HWND;
using platform::WPARAM;

// One thing the user does in the box: a character typed, a key pressed, or
// the box's text set by code.
struct Input {
  enum Kind { Type, Char, Key, SetText } kind;
  WPARAM value = 0;
  std::string text;
};
// Each byte a WM_CHAR, as an ANSI window gets the keys typed.
Input Typed(const std::string& text) {
  return {Input::Type, 0, text};
}
Input Char(int ch) {
  return {Input::Char, static_cast<WPARAM>(ch), ""};
}
Input KeyDown(int key) {
  return {Input::Key, static_cast<WPARAM>(key), ""};
}
Input Text(const std::string& text) {
  return {Input::SetText, 0, text};
}

struct TypingCase {
  const char* name;
  std::vector<Input> inputs;
  std::string shows;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<TypingCase>& Cases() {
  using platform::VK_BACK;
  static const std::vector<TypingCase> cases = {
      {"TypedInOrder", {Typed("abc")}, "abc"},
      {"AfterCodeSetTheTextTheCaretIsAtTheStart", {Text("xyz"), Typed("ab")}, "abxyz"},
      {"EndThenTypeAppends", {Text("xyz"), KeyDown(platform::VK_END), Typed("ab")}, "xyzab"},
      {"LeftMovesBackOneCharacter", {Typed("ac"), KeyDown(platform::VK_LEFT), Typed("b")}, "abc"},
      {"HomeThenRight", {Typed("bc"), KeyDown(platform::VK_HOME), KeyDown(platform::VK_RIGHT), Typed("X")}, "bXc"},
      {"BackspaceDeletesBeforeTheCaret", {Typed("abcd"), KeyDown(platform::VK_LEFT), Char(VK_BACK)}, "abd"},
      {"BackspaceAtTheStartDeletesNothing", {Typed("ab"), KeyDown(platform::VK_HOME), Char(VK_BACK)}, "ab"},
      {"DeleteTakesTheCharacterAfterTheCaret",
       {Typed("abc"), KeyDown(platform::VK_HOME), KeyDown(platform::VK_DELETE)},
       "bc"},
      {"BackspaceTakesAWholeUtf8Character", {Typed("a\xC3\xA9"), Char(VK_BACK)}, "a"},
      {"LeftStepsOverAWholeUtf8Character", {Typed("\xC3\xA9"), KeyDown(platform::VK_LEFT), Typed("x")}, "x\xC3\xA9"},
      {"ControlCharactersTypeNothing", {Typed("a"), Char(13), Char(27), Char(9), Typed("b")}, "ab"},
  };
  return cases;
}

class PeerBoxTypingTest : public ::testing::TestWithParam<TypingCase> {
protected:
  PeerBoxTypingTest() : machine_(platform::Machine::InMemory()) {}

  std::string Run(const std::string& className) {
    platform::Windows& w = machine_->windows();
    const HWND parent = MakeWindow(w, 0, kFormsWindow, "peer");
    const HWND box = MakeRecordingControl(w, parent, className, "", log_);
    for (const Input& in : GetParam().inputs) {
      if (in.kind == Input::Key) {
        w.SendMessage(box, platform::WM_KEYDOWN, in.value, 0);
      } else if (in.kind == Input::Char) {
        w.SendMessage(box, platform::WM_CHAR, in.value, 0);
      } else if (in.kind == Input::Type) {
        for (const char c : in.text) w.SendMessage(box, platform::WM_CHAR, static_cast<unsigned char>(c), 0);
      } else {
        w.SetWindowText(box, in.text);
      }
    }
    return w.GetWindowText(box);
  }

  std::unique_ptr<platform::Machine> machine_;
  ReceivedPtr log_ = std::make_shared<Received>();
};

TEST_P(PeerBoxTypingTest, AnEditBoxShowsWhatWasTyped) {
  EXPECT_EQ(Run(kFormsEdit), GetParam().shows);
  // What code set is recorded; what the user typed is not.
  for (const std::string& set : log_->texts) EXPECT_TRUE(set == "" || set == "xyz") << set;
}

TEST_P(PeerBoxTypingTest, AComboBoxShowsWhatWasTyped) {
  EXPECT_EQ(Run(kFormsComboBox), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Keys, PeerBoxTypingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qy::peers
