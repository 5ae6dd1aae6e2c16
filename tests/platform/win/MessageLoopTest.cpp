#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/win/WinFixture.h"

namespace qy::platform::testing {
namespace {

using MessageTest = WinTest;
using TimerTest = WinTest;

TEST_F(MessageTest, SendMessageTimeoutToAHungWindowTimesOut) {
  WindowSpec spec;
  spec.font = 0x1234;
  only_ = {WM_GETFONT};
  const HWND hwnd = Make("Edit", "", 0, {}, spec);

  LRESULT result = 0;
  EXPECT_NE(win().SendMessageTimeout(hwnd, WM_GETFONT, 0, 0, SMTO_BLOCK, 1000, &result), 0);
  EXPECT_EQ(result, 0x1234);
  EXPECT_EQ(log_.size(), 1u);

  win().SetHung(hwnd, true);
  result = 77;
  machine_->system().SetLastError(0);
  const std::uint64_t start = Now();
  EXPECT_EQ(win().SendMessageTimeout(hwnd, WM_GETFONT, 0, 0, SMTO_BLOCK, 1000, &result), 0);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_TIMEOUT));
  EXPECT_EQ(Now() - start, 1000u);  // the caller waited the whole time-out
  EXPECT_EQ(result, 77);
  EXPECT_EQ(log_.size(), 1u);  // the window never saw it

  // Asked not to wait for a hung window, the call returns at once.
  machine_->system().SetLastError(0);
  EXPECT_EQ(win().SendMessageTimeout(hwnd, WM_LBUTTONDOWN, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 1000, &result), 0);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_TIMEOUT));
  EXPECT_EQ(Now() - start, 1000u);

  // A plain send would wait for ever.
  EXPECT_THROW(win().SendMessage(hwnd, WM_GETFONT, 0, 0), LoopStuck);

  win().SetHung(hwnd, false);
  EXPECT_NE(win().SendMessageTimeout(hwnd, WM_GETFONT, 0, 0, SMTO_BLOCK, 1000, &result), 0);

  EXPECT_EQ(win().SendMessageTimeout(0xBAD, WM_GETFONT, 0, 0, SMTO_BLOCK, 1000, &result), 0);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageTest, PostedMessagesRunInOrderInTheLoop) {
  only_ = {WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_TIMER};
  const HWND a = Make("A", "");
  const HWND b = Make("B", "");
  win().SetWindowProc(a, [&, old = win().GetWindowProc(a)](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER) win().PostMessage(b, WM_USER + 3, 0, 0);  // runs after the ones already queued
    return win().CallWindowProc(old, h, msg, wp, lp);
  });

  EXPECT_TRUE(win().PostMessage(a, WM_USER, 1, 10));
  EXPECT_TRUE(win().PostMessage(b, WM_USER + 1, 2, 20));
  EXPECT_TRUE(win().PostMessage(a, WM_USER + 2, 3, 30));
  EXPECT_TRUE(log_.empty());  // nothing runs before the loop does
  EXPECT_EQ(win().DoEvents(), 4u);
  EXPECT_EQ(log_, (std::vector<Logged>{
                      {a, WM_USER, 1, 10}, {b, WM_USER + 1, 2, 20}, {a, WM_USER + 2, 3, 30}, {b, WM_USER + 3, 0, 0}}));

  // A posted message goes before a due timer, even when posted after it fell due.
  log_.clear();
  win().SetTimer(a, 9, 100);
  clock_.Advance(100);
  win().PostMessage(b, WM_USER + 1, 0, 0);
  win().DoEvents();
  EXPECT_EQ(log_, (std::vector<Logged>{{b, WM_USER + 1, 0, 0}, {a, WM_TIMER, 9, 0}}));

  // Thread messages are taken out but reach no window.
  win().PostMessage(0, WM_USER + 5, 1, 2);
  win().DoEvents();
  ASSERT_EQ(win().ThreadMessages().size(), 1u);
  EXPECT_EQ(win().ThreadMessages()[0].msg, WM_USER + 5u);

  EXPECT_FALSE(win().PostMessage(0xBAD, WM_USER, 0, 0));
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageTest, AHungWindowsQueuedMessagesWaitUntilItAnswers) {
  only_ = {WM_USER, WM_TIMER};
  const HWND hung = Make("Hung", "");
  const HWND live = Make("Live", "");
  win().SetHung(hung, true);
  win().PostMessage(hung, WM_USER, 1, 0);
  win().PostMessage(live, WM_USER, 2, 0);
  win().SetTimer(hung, 1, 100);
  win().Advance(250);
  EXPECT_EQ(log_, (std::vector<Logged>{{live, WM_USER, 2, 0}}));
  win().SetHung(hung, false);
  win().DoEvents();
  EXPECT_EQ(log_, (std::vector<Logged>{{live, WM_USER, 2, 0}, {hung, WM_USER, 1, 0}, {hung, WM_TIMER, 1, 0}}));
}

TEST_F(MessageTest, DefaultHandlingOfTextFontRedrawAndCommands) {
  const HWND hwnd = Make("Edit", "old");
  EXPECT_EQ(win().SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new text")), 1);
  char buffer[32];
  EXPECT_EQ(win().SendMessage(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 8);
  EXPECT_STREQ(buffer, "new text");
  EXPECT_EQ(win().SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 8);

  EXPECT_EQ(win().SendMessage(hwnd, WM_GETFONT, 0, 0), 0);  // the system font
  win().SendMessage(hwnd, WM_SETFONT, 0x5678, 1);
  EXPECT_EQ(win().SendMessage(hwnd, WM_GETFONT, 0, 0), 0x5678);

  win().SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(win().IsIconic(hwnd));
  win().SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(win().IsWindow(hwnd));
  EXPECT_EQ(win().SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
}

// A Unicode window takes any text, from the W form as it is and from the A
// form converted out of the code page; an ANSI window gets every text
// through the code page, what it lacks as "?". Reading gives each form its
// own encoding.
TEST_F(MessageTest, TextsReachUnicodeAndAnsiWindowsAsWindowsConvertsThem) {
  const std::string kRussian = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82";  // Проект
  const std::string kCafe = "Caf\xC3\xA9";                                          // Café
  const std::string kCafeAnsi = "Caf\xE9";
  const std::string kMarked = "Red\xE2\x80\x8FTeam";  // with U+200F
  const struct {
    bool unicode;
    bool ansiForm;
    std::string sent;  // UTF-8 for the W form, code-page bytes for the A form
    std::string held;  // the window's text, as UTF-8
    std::string readA;
  } cases[] = {
      {true, false, kRussian, kRussian, "??????"}, {true, false, kMarked, kMarked, "Red?Team"},
      {true, true, kCafeAnsi, kCafe, kCafeAnsi},   {false, false, kRussian, "??????", "??????"},
      {false, false, kCafe, kCafe, kCafeAnsi},     {false, false, kMarked, "Red?Team", "Red?Team"},
      {false, true, kCafeAnsi, kCafe, kCafeAnsi},
  };
  for (const auto& c : cases) {
    WindowSpec spec;
    spec.unicode = c.unicode;
    std::vector<std::string> received;
    spec.proc = [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
      if (msg == WM_SETTEXT) received.emplace_back(reinterpret_cast<const char*>(lp));
      return win().DefWindowProc(h, msg, wp, lp);
    };
    const HWND hwnd = Make("Edit", "", 0, {0, 0, 100, 100}, spec);
    EXPECT_EQ(win().IsWindowUnicode(hwnd), c.unicode);
    LRESULT result = 0;
    const auto lp = reinterpret_cast<LPARAM>(c.sent.c_str());
    EXPECT_EQ(c.ansiForm ? win().SendMessageTimeoutA(hwnd, WM_SETTEXT, 0, lp, SMTO_BLOCK, 1000, &result)
                         : win().SendMessageTimeout(hwnd, WM_SETTEXT, 0, lp, SMTO_BLOCK, 1000, &result),
              1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(received, std::vector<std::string>{c.held}) << c.sent;
    EXPECT_EQ(win().GetWindowText(hwnd), c.held) << c.sent;
    EXPECT_EQ(win().GetWindowTextA(hwnd), c.readA) << c.sent;
    char buffer[4];
    EXPECT_EQ(win().SendMessageA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::string(buffer), c.readA.substr(0, 3));
    EXPECT_EQ(win().SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(c.readA.size()));
    win().DestroyWindow(hwnd);
  }
  // A character typed in the code page reaches a Unicode window as Unicode;
  // one the code page lacks reaches an ANSI window as "?".
  std::vector<WPARAM> chars;
  for (const bool unicode : {true, false}) {
    WindowSpec spec;
    spec.unicode = unicode;
    spec.proc = [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
      if (msg == WM_CHAR) chars.push_back(wp);
      return win().DefWindowProc(h, msg, wp, lp);
    };
    const HWND hwnd = Make("Edit", "", 0, {0, 0, 100, 100}, spec);
    win().SendMessageA(hwnd, WM_CHAR, 0xE9, 0);
    win().SendMessage(hwnd, WM_CHAR, 0x41F, 0);
  }
  EXPECT_EQ(chars, (std::vector<WPARAM>{0xE9, 0x41F, 0xE9, '?'}));
}

TEST_F(TimerTest, AdvanceFiresTimersAtTheirDueTimesInOrder) {
  std::vector<std::pair<std::uint64_t, WPARAM>> fired;
  const HWND hwnd = Make("Timers", "");
  win().SetWindowProc(hwnd, [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) fired.emplace_back(Now(), wp);
    return win().DefWindowProc(h, msg, wp, lp);
  });
  EXPECT_EQ(win().SetTimer(hwnd, 1, 300), 1u);
  EXPECT_EQ(win().SetTimer(hwnd, 2, 500), 2u);

  EXPECT_EQ(win().DoEvents(), 0u);  // nothing is due yet, and time stands still
  EXPECT_EQ(Now(), 0u);
  win().Advance(1500);
  using F = std::vector<std::pair<std::uint64_t, WPARAM>>;
  EXPECT_EQ(fired, (F{{300, 1}, {500, 2}, {600, 1}, {900, 1}, {1000, 2}, {1200, 1}, {1500, 1}, {1500, 2}}));
  EXPECT_EQ(Now(), 1500u);
}

TEST_F(TimerTest, HandlersMaySetAndKillTimersWhileTheLoopRuns) {
  std::vector<std::pair<std::uint64_t, WPARAM>> fired;
  const HWND hwnd = Make("Timers", "");
  int thirdFires = 0;
  win().SetWindowProc(hwnd, [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_TIMER) return win().DefWindowProc(h, msg, wp, lp);
    fired.emplace_back(Now(), wp);
    if (wp == 1) {  // once: hands over to timer 2
      win().KillTimer(h, 1);
      win().SetTimer(h, 2, 50);
    } else if (wp == 3 && ++thirdFires == 2) {
      win().KillTimer(h, 2);
      win().SetTimer(h, 3, 500);  // resetting starts the period again
    }
    return LRESULT{0};
  });
  win().SetTimer(hwnd, 1, 100);
  win().SetTimer(hwnd, 3, 120);
  win().Advance(1000);
  using F = std::vector<std::pair<std::uint64_t, WPARAM>>;
  EXPECT_EQ(fired, (F{{100, 1}, {120, 3}, {150, 2}, {200, 2}, {240, 3}, {740, 3}}));
  EXPECT_EQ(win().TimerCount(), 1u);
  EXPECT_FALSE(win().KillTimer(hwnd, 2));
}

TEST_F(TimerTest, IntervalsAndMissedPeriods) {
  std::vector<std::pair<std::uint64_t, WPARAM>> fired;
  const HWND hwnd = Make("Timers", "");
  bool slow = true;
  win().SetWindowProc(hwnd, [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_TIMER) return win().DefWindowProc(h, msg, wp, lp);
    fired.emplace_back(Now(), wp);
    if (wp == 5 && slow) {
      slow = false;
      clock_.Sleep(350);  // busy past three more periods
    }
    return LRESULT{0};
  });
  // Below 10 ms counts as 10 ms, 0 and 1 alike.
  win().SetTimer(hwnd, 1, 0);
  win().SetTimer(hwnd, 2, 1);
  win().Advance(25);
  using F = std::vector<std::pair<std::uint64_t, WPARAM>>;
  EXPECT_EQ(fired, (F{{10, 1}, {10, 2}, {20, 1}, {20, 2}}));
  win().KillTimer(hwnd, 1);
  win().KillTimer(hwnd, 2);

  // The periods missed while a handler was busy give one WM_TIMER only, and
  // the timer keeps its rhythm.
  fired.clear();
  win().SetTimer(hwnd, 5, 100);  // due at 125, 225, ...
  win().Advance(600);
  EXPECT_EQ(fired, (F{{125, 5}, {475, 5}, {525, 5}, {625, 5}}));
}

TEST_F(TimerTest, CallbacksThreadTimersAndFailures) {
  only_ = {WM_TIMER};
  const HWND hwnd = Make("Timers", "");
  std::vector<std::tuple<HWND, std::uintptr_t, std::uint32_t>> calls;
  const TIMERPROC proc = [&](HWND h, std::uint32_t msg, std::uintptr_t id, std::uint32_t time) {
    EXPECT_EQ(msg, WM_TIMER);
    calls.emplace_back(h, id, time);
  };
  EXPECT_EQ(win().SetTimer(hwnd, 4, 200, proc), 4u);
  const std::uintptr_t threadTimer = win().SetTimer(0, 0, 300, proc);
  EXPECT_NE(threadTimer, 0u);
  win().Advance(300);
  using C = std::vector<std::tuple<HWND, std::uintptr_t, std::uint32_t>>;
  EXPECT_EQ(calls, (C{{hwnd, 4, 200}, {0, threadTimer, 300}}));
  EXPECT_TRUE(log_.empty());  // the callback replaces the window procedure
  EXPECT_TRUE(win().KillTimer(0, threadTimer));

  WindowSpec foreign;
  foreign.processId = 717171;
  const HWND theirs = Make("Foreign", "", 0, {}, foreign);
  EXPECT_EQ(win().SetTimer(theirs, 1, 100), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(win().SetTimer(0xBAD, 1, 100), 0u);
  EXPECT_EQ(LastError(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));

  // A timer dies with its window.
  const HWND child = Make("Child", "", hwnd);
  win().SetTimer(child, 1, 100);
  win().DestroyWindow(hwnd);
  EXPECT_EQ(win().TimerCount(), 0u);
  calls.clear();
  win().Advance(1000);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log_.empty());
}

// What a timer's callback holds may kill or set timers when it goes (a form
// its armed timer kept alive): the timer list stays whole through that.
TEST_F(TimerTest, ACallbackReleasedByKillResetOrTheWindowsEndMayChangeTheTimers) {
  const HWND hwnd = Make("Timers", "");
  std::vector<std::string> fired;
  // Kills `victim` and sets a few thread timers when the last callback
  // holding it goes.
  std::vector<std::uintptr_t> threadTimers;
  struct Held {
    Windows& win;
    HWND hwnd;
    std::uintptr_t victim;
    std::vector<std::uintptr_t>& threadTimers;
    ~Held() {
      win.KillTimer(hwnd, victim);
      for (int i = 0; i < 8; ++i)
        threadTimers.push_back(win.SetTimer(0, 0, 50, [](HWND, std::uint32_t, std::uintptr_t, std::uint32_t) {}));
    }
  };
  const auto holding = [&](std::uintptr_t victim) {
    auto held = std::make_shared<Held>(win(), hwnd, victim, threadTimers);
    return TIMERPROC(
        [held, &fired](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) { fired.push_back(std::to_string(id)); });
  };
  const TIMERPROC plain = [&](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
    fired.push_back(std::to_string(id));
  };
  struct Case {
    const char* name;
    std::function<void()> release;  // lets the callback of timer 1 go
  };
  const Case cases[] = {
      {"killed", [&] { EXPECT_TRUE(win().KillTimer(hwnd, 1)); }},
      {"reset with another callback", [&] { EXPECT_EQ(win().SetTimer(hwnd, 1, 100, plain), 1u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired.clear();
    win().SetTimer(hwnd, 1, 100, holding(3));
    for (std::uintptr_t id : {2, 3, 4}) win().SetTimer(hwnd, id, 100, plain);
    c.release();
    // Timer 3 went with the callback, thread timers came; the others keep
    // their order.
    win().Advance(100);
    const bool reset = std::string(c.name) != "killed";
    EXPECT_EQ(fired, reset ? (std::vector<std::string>{"1", "2", "4"}) : (std::vector<std::string>{"2", "4"}));
    for (std::uintptr_t id : {1, 2, 4}) win().KillTimer(hwnd, id);
    EXPECT_EQ(win().TimerCount(), 8u);
    for (std::uintptr_t id : threadTimers) EXPECT_TRUE(win().KillTimer(0, id));
    threadTimers.clear();
    EXPECT_EQ(win().TimerCount(), 0u);
  }
  // The window's end releases its timers' callbacks the same way.
  const HWND other = Make("Other", "");
  win().SetTimer(hwnd, 1, 100, holding(5));
  win().SetTimer(hwnd, 5, 100, plain);
  win().SetTimer(other, 7, 100, plain);
  win().DestroyWindow(hwnd);
  EXPECT_EQ(win().TimerCount(), 9u);  // the other window's and the thread timers
  fired.clear();
  win().Advance(100);
  EXPECT_EQ(fired, std::vector<std::string>{"7"});
}

TEST_F(TimerTest, NestedModalLoopInsideATimerHandler) {
  const HWND hwnd = Make("Timers", "");
  std::vector<std::string> trace;
  bool inDialog = false;
  bool done = false;
  int dialogTicks = 0;
  win().SetWindowProc(hwnd, [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_TIMER) return win().DefWindowProc(h, msg, wp, lp);
    trace.push_back(std::to_string(Now()) + (wp == 1 ? " main" : " dialog") + " depth " +
                    std::to_string(win().LoopDepth()));
    if (wp == 1 && !inDialog && !done) {
      inDialog = true;
      win().SetTimer(h, 2, 30);
      EXPECT_TRUE(win().RunModal([&] { return done; }));
      win().KillTimer(h, 2);
      trace.push_back(std::to_string(Now()) + " dialog closed");
      inDialog = false;
    } else if (wp == 2 && ++dialogTicks == 5) {
      done = true;
    }
    return LRESULT{0};
  });
  win().SetTimer(hwnd, 1, 100);
  win().Advance(300);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "100 main depth 1", "130 dialog depth 2", "160 dialog depth 2", "190 dialog depth 2",
                       "200 main depth 2",  // the outer timer goes on inside the dialog's loop
                       "220 dialog depth 2", "250 dialog depth 2", "250 dialog closed", "300 main depth 1"}));
  EXPECT_EQ(Now(), 300u);
}

TEST_F(MessageTest, RunModalEndsOnItsConditionItsLimitOrWhenNothingCanHappen) {
  const HWND hwnd = Make("Dialog", "");
  bool closed = false;
  win().SetWindowProc(hwnd, [&](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER) closed = true;
    return win().DefWindowProc(h, msg, wp, lp);
  });
  win().PostMessage(hwnd, WM_USER, 0, 0);
  EXPECT_TRUE(win().RunModal([&] { return closed; }));
  EXPECT_EQ(Now(), 0u);

  // Nothing queued, no timer, no outside input: the condition can never
  // come true.
  EXPECT_THROW(win().RunModal([] { return false; }), LoopStuck);

  // A limit ends the wait instead.
  EXPECT_FALSE(win().RunModal([] { return false; }, 5000));
  EXPECT_EQ(Now(), 5000u);

  // The host's outside input keeps the loop alive; it may wait until the
  // next timer is due.
  closed = false;
  std::vector<std::uint32_t> waits;
  win().SetIdleWait([&](std::uint32_t maxWait) {
    waits.push_back(maxWait);
    return waits.size() == 1 && win().PostMessage(hwnd, WM_USER, 0, 0);
  });
  EXPECT_TRUE(win().RunModal([&] { return closed; }));
  closed = false;
  bool ticked = false;
  win().SetTimer(hwnd, 1, 400, [&](HWND, std::uint32_t, std::uintptr_t, std::uint32_t) { ticked = true; });
  EXPECT_TRUE(win().RunModal([&] { return ticked; }));
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{INFINITE, 400}));
  EXPECT_EQ(Now(), 5400u);
}

}  // namespace
}  // namespace qy::platform::testing
