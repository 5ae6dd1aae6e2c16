// A fresh in-memory machine with a virtual clock, and helpers to build
// windows whose procedures log the messages they get.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy::platform::testing {

struct Logged {
  HWND hwnd;
  std::uint32_t msg;
  WPARAM wParam;
  LPARAM lParam;
  friend bool operator==(const Logged&, const Logged&) = default;
};

inline void PrintTo(const Logged& m, std::ostream* os) {
  *os << "{hwnd " << m.hwnd << ", msg 0x" << std::hex << m.msg << std::dec << ", wp " << m.wParam << ", lp " << m.lParam
      << "}";
}

class WinTest : public ::testing::Test {
protected:
  WinTest() : machine_(Machine::InMemory()), clock_(machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0})) {}

  Windows& win() { return machine_->windows(); }
  std::uint64_t Now() { return clock_.TickCount(); }
  std::uint32_t LastError() { return machine_->system().GetLastError(); }

  // A window whose procedure logs every message in `only` (all when empty)
  // and hands everything to DefWindowProc.
  HWND Make(const std::string& className, const std::string& text, HWND parent = 0, RECT rect = {0, 0, 100, 100},
            WindowSpec spec = {}) {
    spec.className = className;
    spec.text = text;
    spec.parent = parent;
    spec.rect = rect;
    if (!spec.proc) {
      spec.proc = [this](HWND h, std::uint32_t msg, WPARAM wp, LPARAM lp) {
        if (only_.empty() || std::find(only_.begin(), only_.end(), msg) != only_.end())
          log_.push_back({h, msg, wp, lp});
        return win().DefWindowProc(h, msg, wp, lp);
      };
    }
    const HWND hwnd = win().CreateWindowEx(spec);
    EXPECT_NE(hwnd, 0u);
    return hwnd;
  }

  // The top-level windows in z-order.
  std::vector<HWND> TopLevel() {
    std::vector<HWND> order;
    win().EnumWindows([&](HWND h) {
      order.push_back(h);
      return true;
    });
    return order;
  }

  std::unique_ptr<Machine> machine_;
  VirtualClock& clock_;
  std::vector<std::uint32_t> only_;  // the messages to log
  std::vector<Logged> log_;
};

}  // namespace qy::platform::testing
