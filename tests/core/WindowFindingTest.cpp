/*
 * Checks how mTools finds dialogs and child windows, reads captions and class names, turns key
 * codes into characters, scales points and repaints Outlook's client window. The tests build their
 * windows on the fixture machine's own desktop through W(), so they decide which window is active,
 * hung or without a caption. Many end by looking at Error.log, because a lookup that finds nothing
 * must stay distinct from a failure that is recorded. Where a PendingError is caught, the pending
 * state is cleared before the next call. The repaint tests extend the same fixture with a client
 * window that is already locked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Text.h"
#include "core/mTools.h"
#include "platform/win/Windows.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

using platform::HWND;

class WindowFindingTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    FixLanguageFacts();
    // The tests start from version 14; the category dialog test changes it, because that lookup
    // depends on the version.
    G().glOutlookVersion = 14;
  }
  platform::Windows& W() { return machine->windows(); }

  // A parent of 0 makes a top-level window. All windows made here share one rectangle, so only
  // class, caption, parent and dialog id can tell them apart.
  HWND Make(const std::string& cls, const std::string& text, HWND parent = 0, int id = 0) {
    platform::WindowSpec spec;
    spec.className = cls;
    spec.text = text;
    spec.parent = parent;
    spec.dialogId = id;
    spec.rect = {100, 100, 500, 400};
    return W().CreateWindowEx(spec);
  }
  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }
  bool Logged() { return std::filesystem::exists(AppFolder() / "Error.log"); }
};

TEST_F(WindowFindingTest, ColorCategoriesDialogIsKnownByItsListAndCaption) {
  const HWND dialog = Make("#32770", "Color Categories");
  // This child stays in place for the whole test, so the refusals further down come from the
  // version or the caption alone.
  Make("SysListView32", "", dialog, 4640);
  W().SetActiveWindow(dialog);
  EXPECT_EQ(mTools::ColorCategoriesHandle(), dialog);

  G().glOutlookVersion = 11;  // Outlook 2003 has no such dialog
  EXPECT_EQ(mTools::ColorCategoriesHandle(), 0u);
  // Back to a version that has the dialog, otherwise the next refusal would prove nothing about
  // the caption.
  G().glOutlookVersion = 12;

  W().SetWindowText(dialog, "Outlook Categories");
  EXPECT_EQ(mTools::ColorCategoriesHandle(), 0u);
  EXPECT_FALSE(Logged());

  // Without a caption the failed read is recorded once.
  W().SetWindowText(dialog, "");
  EXPECT_EQ(mTools::ColorCategoriesHandle(), 0u);
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("GetWindowText failed"));
  // Searching again from one character past the first hit would find a second entry; npos means
  // there is none.
  EXPECT_EQ(log.find("Error: ", log.find("Error: ") + 1), std::string::npos) << log;
}

TEST_F(WindowFindingTest, OptionsAndCustomizeDialogsAreKnownByTheirChildren) {
  const HWND options = Make("NUIDialog", "Outlook Options");
  const HWND first = Make("NetUIHWND", "", options);
  W().SetForegroundWindow(options);
  EXPECT_EQ(mTools::EditorOptionsHandle(), options);
  // Only the child is exchanged. Caption and foreground window stay as they were, so the 0 that
  // follows is due to the child's class.
  W().DestroyWindow(first);
  Make("Button", "OK", options);
  EXPECT_EQ(mTools::EditorOptionsHandle(), 0u);

  const HWND customize = Make("bosa_sdm_Mso96", "Customize");
  const HWND edit = Make("RichEdit20W", "", customize, 36);
  W().SetActiveWindow(customize);
  EXPECT_EQ(mTools::CustomizeDialogHandle(), customize);
  W().DestroyWindow(edit);
  // The id is still 36, so the different class alone makes the lookup fail.
  Make("RichEdit20A", "", customize, 36);
  EXPECT_EQ(mTools::CustomizeDialogHandle(), 0u);
  EXPECT_FALSE(Logged());
}

TEST_F(WindowFindingTest, ChildSearchMatchesFragmentsDepthFirst) {
  const HWND top = Make("rctrl_renwnd32", "Inbox - Outlook");
  const HWND pane = Make("AfxWndW", "Pane", top);
  const HWND search = Make("RichEdit20WPT", "Search Inbox", pane);
  const HWND other = Make("Button", "OK", top);

  struct Case {
    const char* cls;
    const char* caption;
    HWND expected;
  };
  // An empty fragment sets no condition, and both fragments have to fit the same window:
  // "RichEdit" with "Inbox x" finds nothing although the class fits the search box.
  const Case cases[] = {
      {"", "", pane},                  // the first child visited
      {"RichEdit", "", search},        // a grandchild
      {"richedit", "", 0},             // case-sensitive
      {"", "OK", other},               //
      {"RichEdit", "Search", search},  //
      {"RichEdit", "Inbox x", 0},      //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mTools::FindEnumeratedChildWindow(top, c.cls, c.caption), c.expected) << c.cls << "/" << c.caption;
  }
  // A missing parent gives 0 and, like the searches without a match, leaves no log entry.
  EXPECT_EQ(mTools::FindEnumeratedChildWindow(0, "", ""), 0u);
  EXPECT_FALSE(Logged());
}

TEST_F(WindowFindingTest, AMatchingChildWithoutCaptionDoesNotEndTheSearch) {
  const HWND top = Make("OpusApp", "Message");
  Make("_WwG", "", top);  // the class matches, but it has no caption
  const HWND captioned = Make("_WwG", "Document Body", top);
  EXPECT_EQ(mTools::FindEnumeratedChildWindow(top, "_WwG", "Body"), captioned);
  // Reading an empty caption through GetWndCaption raises an error, as the next test shows, but
  // during a search it must leave no trace.
  EXPECT_FALSE(Logged());
}

TEST_F(WindowFindingTest, CaptionsAndClassNames) {
  const HWND empty = Make("Static", "");
  try {
    mTools::GetWndCaption(empty);
    ADD_FAILURE() << "no error";
  } catch (const PendingError& e) {
    EXPECT_EQ(e.number, ERR_SAVE_ONLY);
    EXPECT_EQ(HuntERR31::ReportDescription(), "GetWindowText failed");
  }
  // The error details outlive the exception, which is why ReportDescription could still read them
  // in the handler. They are cleared so that they do not leak into the calls below.
  HuntERR31::ClearPending();

  const HWND longText = Make("Static", std::string(300, 'x'));
  EXPECT_EQ(mTools::GetWndCaption(longText), std::string(254, 'x'));
  // The accented letter takes two bytes in UTF-8, so the limit shows itself to be in characters: 5
  // for the accented word and its space plus 249 times y make 254 characters, but 255 bytes.
  const HWND accented = Make("Static", "Caf\xC3\xA9 " + std::string(300, 'y'));
  EXPECT_EQ(text::Len(mTools::GetWndCaption(accented)), 254u);

  EXPECT_EQ(mTools::GetWndClassName(longText), "Static");
  // A handle without a window gives an empty class name instead of an exception, unlike the empty
  // caption above.
  EXPECT_EQ(mTools::GetWndClassName(0xDEAD), "");
  EXPECT_FALSE(Logged());  // ERR_CANCEL: neither logged nor shown
}

TEST_F(WindowFindingTest, CharFromKeyCodeFollowsShiftAndTheLayout) {
  EXPECT_EQ(mTools::CharFromKeyCode('A'), "a");
  EXPECT_EQ(mTools::CharFromKeyCode(platform::VK_OEM_1), ";");
  W().SetKeyState(platform::VK_SHIFT, true);
  EXPECT_EQ(mTools::CharFromKeyCode('A'), "A");
  EXPECT_EQ(mTools::CharFromKeyCode(platform::VK_OEM_1), ":");
  W().SetKeyState(platform::VK_SHIFT, false);

  // Neither key types a character, so the call raises ERR_CANCEL rather than returning an empty
  // string. The state is cleared on each pass.
  for (int vk : {platform::VK_F1, platform::VK_LEFT}) {
    try {
      mTools::CharFromKeyCode(static_cast<std::int16_t>(vk));
      ADD_FAILURE() << vk;
    } catch (const PendingError& e) {
      EXPECT_EQ(e.number, ERR_CANCEL);
    }
    HuntERR31::ClearPending();
  }

  // A dead key is translated again until it types its character, and leaves
  // no accent waiting for the next key.
  W().SetKeyboardLayout(platform::kLayoutUSInternational);
  EXPECT_EQ(mTools::CharFromKeyCode(platform::VK_OEM_7), "'");
  EXPECT_EQ(mTools::CharFromKeyCode('E'), "e");
  // An accent the user typed before combines with the key.
  std::uint8_t keys[256] = {};
  char16_t units[2];
  // A result of -1 is how ToUnicodeEx reports a dead key, which now waits in the keyboard state.
  // The zeroed key array means that Shift is up. The check is an ASSERT because the next line
  // depends on the waiting accent.
  ASSERT_EQ(W().ToUnicodeEx(platform::VK_OEM_7, 0, keys, units, 2, 0, platform::kLayoutUSInternational), -1);
  EXPECT_EQ(mTools::CharFromKeyCode('E'), "\xC3\xA9");
  EXPECT_FALSE(Logged());
}

TEST_F(WindowFindingTest, ScalePointRoundsHalvesToEven) {
  struct Case {
    int dpi;
    bool toTwips;
    platform::POINT in;
    platform::POINT out;
  };
  // An inch has 1440 twips, so a pixel is 15 twips at 96 dpi, 12 at 120 and 10 at 144. At 120 dpi
  // 30 / 12 = 2.5 becomes 2 and 42 / 12 = 3.5 becomes 4; at 144 dpi 1.5 and 2.5 both become 2.
  const Case cases[] = {
      {96, true, {10, 20}, {150, 300}}, {96, false, {155, 300}, {10, 20}}, {120, false, {30, 42}, {2, 4}},
      {120, true, {-3, 7}, {-36, 84}},  {144, false, {15, 25}, {2, 2}},
  };
  for (const Case& c : cases) {
    auto cfg = machine->config();
    cfg.screenLogPixelsX = cfg.screenLogPixelsY = c.dpi;
    machine->SetConfig(cfg);
    platform::POINT p = c.in;
    mTools::ScalePoint(p, c.toTwips);
    EXPECT_EQ(p, c.out) << c.dpi << " " << c.in.x << "," << c.in.y;
  }

  // The loop leaves the screen at 144 dpi, so this would be 3,000,000,000 twips, more than a
  // 32-bit integer holds. The call has to raise an error instead of wrapping round.
  platform::POINT huge{300000000, 0};
  EXPECT_THROW(mTools::ScalePoint(huge, true), PendingError);
  HuntERR31::ClearPending();
}

class RedrawClientTest : public WindowFindingTest {
protected:
  // Outlook's client window at (100, 50), 800 x 600, locked by its caller,
  // and the Category Editor pane in a frame docked inside it.
  void SetUp() override {
    WindowFindingTest::SetUp();
    platform::WindowSpec spec;
    spec.className = "rctrl_renwnd32";
    spec.text = "Inbox";
    spec.rect = {100, 50, 900, 650};
    client = W().CreateWindowEx(spec);
    W().SendMessage(client, platform::WM_SETREDRAW, 0, 0);
  }
  // The rectangle is in screen coordinates. One spec serves the frame, the holder and the pane,
  // with only the parent changing, and the innermost window is returned.
  HWND Pane(platform::RECT frameRect) {
    platform::WindowSpec spec;
    spec.className = "MsoWorkPane";
    spec.text = "Category Editor";
    spec.parent = client;
    spec.rect = frameRect;
    const HWND frame = W().CreateWindowEx(spec);
    spec.parent = frame;
    const HWND holder = W().CreateWindowEx(spec);
    spec.parent = holder;
    return W().CreateWindowEx(spec);
  }
  HWND client = 0;
};

TEST_F(RedrawClientTest, APaneAlongTheFullLeftEdgeIsLeftOut) {
  const HWND pane = Pane({100, 50, 300, 650});
  mTools::RedrawClient(client, pane);
  const platform::PaintRecord paint = W().Painting(client);
  ASSERT_TRUE(paint.lastRedrawRect.has_value());
  // The expected rectangle is relative to the client: the pane ends at 300 - 100 = 200, and the
  // rest reaches to 900 - 100 = 800 and 650 - 50 = 600.
  EXPECT_EQ(*paint.lastRedrawRect, (platform::RECT{200, 0, 800, 600}));
  EXPECT_EQ(paint.lastRedrawFlags, 0x0181u);
  // Redrawing is switched on once for the repaint and off again afterwards, since the lock belongs
  // to the caller.
  EXPECT_EQ(paint.redrawOnCount, 1);
  EXPECT_FALSE(paint.redrawOn);  // still locked for the caller
}

TEST_F(RedrawClientTest, APaneThatDoesNotSpanASideLeavesTheWholeClient) {
  // The frame ends at 400 while the client goes down to 650, so what is left beside it is not one
  // rectangle and the whole client is repainted.
  const HWND pane = Pane({100, 50, 300, 400});
  mTools::RedrawClient(client, pane);
  ASSERT_TRUE(W().Painting(client).lastRedrawRect.has_value());
  EXPECT_EQ(*W().Painting(client).lastRedrawRect, (platform::RECT{0, 0, 800, 600}));
}

TEST_F(RedrawClientTest, AHungClientIsNotRepainted) {
  const HWND pane = Pane({100, 50, 300, 650});
  W().SetHung(client, true);
  // The set-up has already sent a lock message, so the counters are compared with this snapshot
  // rather than with zero.
  const platform::PaintRecord before = W().Painting(client);
  mTools::RedrawClient(client, pane);
  const platform::PaintRecord after = W().Painting(client);
  EXPECT_EQ(after.redrawWindowCount, before.redrawWindowCount);
  EXPECT_EQ(after.redrawOffCount, before.redrawOffCount);
  EXPECT_EQ(after.redrawOnCount, before.redrawOnCount);
}

}  // namespace
}  // namespace qy::test
