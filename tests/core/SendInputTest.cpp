#include <gtest/gtest.h>

#include "core/MSendInput.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using platform::HWND;

class SendInputTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    platform::WindowSpec spec;
    spec.className = "rctrl_renwnd32";
    spec.text = "Inbox - Outlook";
    spec.rect = {0, 0, 800, 600};
    spec.proc = [this](HWND h, std::uint32_t msg, platform::WPARAM wp, platform::LPARAM lp) -> platform::LRESULT {
      if (msg == platform::WM_CHAR) typed += static_cast<char>(wp);
      return W().DefWindowProc(h, msg, wp, lp);
    };
    outlook = W().CreateWindowEx(spec);
    W().SetFocus(outlook);
    W().ClearSentInputs();
  }
  platform::Windows& W() { return machine->windows(); }

  // The records sent, as "vk" plus "d" (down) or "u" (up) and the flags
  // when they are not the plain down 0 / up 2.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const platform::INPUT& in : W().SentInputs()) {
      EXPECT_EQ(in.type, platform::INPUT_KEYBOARD);
      const bool up = in.ki.dwFlags & platform::KEYEVENTF_KEYUP;
      std::string s = std::to_string(in.ki.wVk) + (up ? "u" : "d");
      if (in.ki.dwFlags != (up ? 2u : 0u)) s += std::to_string(in.ki.dwFlags);
      out.push_back(s);
    }
    return out;
  }
  std::vector<std::string> SendAndRead(const std::string& keys) {
    W().ClearSentInputs();
    EXPECT_TRUE(MSendInput::MySendKeys(keys, 0)) << keys;
    return Sent();
  }
  // The records of a key press; a shifted one inside Shift.
  static std::vector<std::string> Press(int vk, bool shifted = false, bool extended = false) {
    std::vector<std::string> v;
    if (shifted) v.push_back("16d");
    v.push_back(std::to_string(vk) + (extended ? "d1" : "d"));
    v.push_back(std::to_string(vk) + "u");
    if (shifted) v.push_back("16u");
    return v;
  }
  static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }

  HWND outlook = 0;
  std::string typed;
};

TEST_F(SendInputTest, TheKeyNotation) {
  using V = std::vector<std::string>;
  struct Case {
    const char* keys;
    V expected;
  };
  const int kPlus = platform::VK_OEM_PLUS, kTilde = platform::VK_OEM_3, kBrace = platform::VK_OEM_6;
  const Case cases[] = {
      {"+{LEFT}", V{"16d", "37d1", "37u", "16u"}},
      {"^+l", V{"17d", "16d", "76d", "76u", "16u", "17u"}},
      {"A", Press('A', true)},
      {"+a", Press('A', true)},
      {"+A", Press('A', true)},
      {"^A", Join({V{"17d"}, Press('A', true), V{"17u"}})},
      {"%zz", Join({V{"18d"}, Press('Z'), V{"18u"}, Press('Z')})},
      {"{LEFT 3}", Join({Press(37, false, true), Press(37, false, true), Press(37, false, true)})},
      {"{TAB 0}", Press(9)},
      {"{TAB x}", Press(9)},
      {"{TAB  3}", Press(9)},
      {"{TAB 3 x}", Join({Press(9), Press(9), Press(9)})},
      {"{tab 2.6}", Join({Press(9), Press(9), Press(9)})},
      {"{ENTER}", Press(13)},
      {"{~}", Press(13)},
      {"~", Press(kTilde, true)},
      {"{PAUSE}{BREAK}", Join({Press(19), Press(19, false, true)})},
      {"{F16}", Press(127)},
      {"+(ab)", Join({V{"16d"}, Press('A'), Press('B'), V{"16u"}})},
      {"(+a)", Join({Press(kPlus, true), Press('A')})},
      {"{+ 3}", Join({Press(kPlus, true), Press(kPlus, true), Press(kPlus, true)})},
      {"{NOSUCHKEY}", Press('N', true)},
      {"{}", Press(kBrace, true)},
      {"()", Press('0', true)},
      {"(ab", Join({Press('A'), Press('B')})},
      {"{ab", Join({Press('A'), Press('B')})},
      {"nosendkeys", Join({Press('N'), Press('O'), Press('S'), Press('E'), Press('N'), Press('D'), Press('K'),
                           Press('E'), Press('Y'), Press('S')})},
      {"\xC3\xA9", Press(255, true)},  // no key of the layout types it
      {"+", V{"16d", "16u"}},          // nothing left to hold Shift for
  };
  for (const Case& c : cases) EXPECT_EQ(SendAndRead(c.keys), c.expected) << c.keys;
  EXPECT_FALSE(std::filesystem::exists(AppFolder() / "Error.log"));
}

TEST_F(SendInputTest, NoSendKeysAndTheEmptyString) {
  W().SetKeyState(platform::VK_CAPITAL, false, true);
  EXPECT_TRUE(MSendInput::MySendKeys("NoSendKeys", 0));
  EXPECT_TRUE(W().SentInputs().empty());

  // Nothing to send, but caps lock goes off and on again.
  EXPECT_TRUE(MSendInput::MySendKeys("", 0));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"20d1", "20u3", "20d1", "20u3"}));
}

TEST_F(SendInputTest, CapsLockIsOffWhileTheKeysArrive) {
  W().SetKeyState(platform::VK_CAPITAL, false, true);
  EXPECT_TRUE(MSendInput::MySendKeys("abc", 0));
  W().DoEvents();
  EXPECT_EQ(typed, "abc");
  EXPECT_EQ(W().GetKeyState(platform::VK_CAPITAL) & 1, 1);

  // The scan code and flags of the toggle.
  const platform::INPUT& first = W().SentInputs().front();
  EXPECT_EQ(first.ki.wVk, platform::VK_CAPITAL);
  EXPECT_EQ(first.ki.wScan, 0x45);
}

TEST_F(SendInputTest, ALongStringIsSentWhole) {
  const std::string keys(300, 'A');  // 1200 records: the buffer grows twice
  const std::vector<std::string> sent = SendAndRead(keys);
  ASSERT_EQ(sent.size(), 1200u);
  EXPECT_EQ(std::vector<std::string>(sent.end() - 4, sent.end()), Press('A', true));
  W().DoEvents();
  EXPECT_EQ(typed, keys);
}

TEST_F(SendInputTest, KeysGoOnlyToThisProcesssWindows) {
  W().SetKeyState(platform::VK_CAPITAL, false, true);
  platform::WindowSpec spec;
  spec.className = "Notepad";
  spec.text = "Untitled - Notepad";
  spec.rect = {100, 100, 500, 400};
  spec.processId = 4711;
  const HWND other = W().CreateWindowEx(spec);
  W().SetForegroundWindow(other);

  EXPECT_FALSE(MSendInput::MySendKeys("^v", 0));
  EXPECT_TRUE(W().SentInputs().empty());  // not even the caps-lock toggles
  EXPECT_FALSE(MSendInput::MySendKeys("x", other));
  EXPECT_TRUE(W().SentInputs().empty());

  // Back in Outlook, without a focus window: still nothing.
  W().SetForegroundWindow(outlook);
  W().SetFocus(0);
  EXPECT_FALSE(MSendInput::MySendKeys("x", 0));
  EXPECT_TRUE(W().SentInputs().empty());

  // Given the focus window, the keys go to it.
  EXPECT_TRUE(MSendInput::MySendKeys("x", outlook));
  EXPECT_EQ(Sent(), Join({{"20d1", "20u3"}, Press('X'), {"20d1", "20u3"}}));
}

TEST_F(SendInputTest, AFailedParseSendsNothingAndGivesCapsLockBack) {
  W().SetKeyState(platform::VK_CAPITAL, false, true);
  try {
    MSendInput::MySendKeys("ab{TAB 99999999999}", 0);
    ADD_FAILURE() << "no error";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, VBERR_OVERFLOW);
  }
  HuntERR31::ClearPending();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"20d1", "20u3", "20d1", "20u3"}));
}

}  // namespace
}  // namespace qy::test
