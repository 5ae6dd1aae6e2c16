// A fresh in-memory machine with a virtual clock, a scripted user attached,
// and a small form with one control of each common kind whose events are
// logged.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"

namespace qy::forms::testing {

using platform::HWND;

// Each handler is a lambda set in the constructor that writes a line to log, so a test reads the
// order of events there instead of watching the form. Where ByUser() is asked, the line ends in or
// contains "user" or "code", which tells a scripted click from a value set by code.
class frmSample : public Form {
public:
  explicit frmSample(platform::Machine& machine) : Form(machine, "frmSample") {
    // Hide, not Unload: the form stays loaded after a modal Show returns, so a test can still read
    // the controls and the log.
    cmdOK.Click = [this] {
      Log("cmdOK_Click" + std::string(cmdOK.ByUser() ? " user" : " code"));
      Hide();
    };
    cmdCancel.Click = [this] {
      Log("cmdCancel_Click");
      Hide();
    };
    chkRemind.Click = [this] {
      Log(std::string("chkRemind_Click ") + (chkRemind.ByUser() ? "user " : "code ") +
          std::to_string(chkRemind.Value()));
    };
    chkRemind.MouseDown = [this](int, int, double, double) { Log("chkRemind_MouseDown"); };
    chkRemind.MouseUp = [this](int, int, double, double) { Log("chkRemind_MouseUp"); };
    chkRemind.GotFocus = [this] { Log("chkRemind_GotFocus"); };
    txtName.Change = [this] { Log("txtName_Change " + txtName.Text()); };
    txtName.KeyPress = [this](int& key) { Log("txtName_KeyPress " + std::to_string(key)); };
    lstItems.Click = [this] {
      Log(std::string("lstItems_Click ") + (lstItems.ByUser() ? "user " : "code ") +
          std::to_string(lstItems.ListIndex()));
    };
    optA.Click = [this] { Log("optA_Click"); };
    optB.Click = [this] { Log("optB_Click"); };
    // Ticks are counted and not logged, so a running timer does not disturb tests that look at the
    // last log line.
    tmrTick.TimerEvent = [this] { ++ticks; };
  }

  Label lblMessage{*this, "lblMessage"};
  CheckBox chkRemind{*this, "chkRemind"};
  TextBox txtName{*this, "txtName"};
  ListBox lstItems{*this, "lstItems"};
  // Members are built in declaration order, so the frame has to stand before the two option
  // buttons that receive a pointer to it.
  Frame fraChoice{*this, "fraChoice"};
  OptionButton optA{*this, "optA", &fraChoice};
  OptionButton optB{*this, "optB", &fraChoice};
  CommandButton cmdOK{*this, "cmdOK"};
  CommandButton cmdCancel{*this, "cmdCancel"};
  forms::Timer tmrTick{*this, "tmrTick"};

  std::vector<std::string> log;
  int memberValue = 0;
  bool cancelQueryUnload = false;
  int ticks = 0;

  void Log(const std::string& line) { log.push_back(line); }

  void Form_Initialize() override { Log("Initialize"); }
  void Form_Load() override {
    Log("Load");
    lstItems.AddItem("Alpha");
    lstItems.AddItem("Beta");
    lstItems.AddItem("Gamma");
  }
  void Form_Activate() override { Log("Activate"); }
  void Form_Resize() override { Log("Resize"); }
  // The line is logged before the refusal, so a test sees the request, with its mode number, even
  // when cancelQueryUnload stops the unload.
  void Form_QueryUnload(int& Cancel, int UnloadMode) override {
    Log("QueryUnload " + std::to_string(UnloadMode));
    if (cancelQueryUnload) Cancel = 1;
  }
  void Form_Unload(int& Cancel) override {
    (void)Cancel;
    Log("Unload");
  }
  void Form_Terminate() override {
    if (terminated) *terminated = true;
  }

  // Shared with the test because the form, and its log with it, is gone by the time the result
  // matters. Left null, Form_Terminate reports nothing.
  std::shared_ptr<bool> terminated;

protected:
  void Design() override {
    Caption("Sample Window");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    Font({"Tahoma", 8.25});
    ClientWidth(4500);
    ClientHeight(3000);
    lblMessage.Move(120, 120, 3000, 195);
    lblMessage.AutoSize(true);
    lblMessage.Caption("Hello");
    chkRemind.Move(120, 600, 3000, 255);
    chkRemind.Caption("Remind me");
    txtName.Move(120, 960, 3000, 315);
    lstItems.Move(120, 1380, 1800, 900);
    fraChoice.Move(2040, 1380, 1800, 900);
    fraChoice.Caption("Choice");
    // Places inside the frame count from the frame's own corner: optB ends at 540 + 255 = 795,
    // within the frame's height of 900.
    optA.Move(120, 240, 1500, 255);
    optA.Caption("A");
    optB.Move(120, 540, 1500, 255);
    optB.Caption("B");
    cmdOK.Move(1560, 2460, 1320, 390);
    cmdOK.Caption("&OK");
    // The Default and Cancel marks matter to the tests: a policy of pressing the default button
    // ends up in cmdOK's handler.
    cmdOK.Default(true);
    cmdCancel.Move(3000, 2460, 1320, 390);
    cmdCancel.Caption("&Cancel");
    cmdCancel.Cancel(true);
    // Off at the start, so ticks stays 0 until a test enables the timer.
    tmrTick.Enabled(false);
  }
};

// Every test gets its own machine, clock and user, so expectations and windows do not carry over
// from one test to the next.
class FormsTest : public ::testing::Test {
protected:
  FormsTest()
      : machine_(platform::Machine::InMemory()),
        clock_(machine_->UseVirtualClock({2012, 3, 7, 14, 30, 15, 0})),
        user_(User::Attach(*machine_)) {}

  platform::Windows& win() { return machine_->windows(); }
  platform::Machine& machine() { return *machine_; }
  User& user() { return user_; }
  // Virtual time in milliseconds, so differences are exact: a scripted wait of 250 shows up as
  // 250.
  std::uint64_t Now() { return clock_.TickCount(); }

  // A visible top-level window of this process standing for Outlook's main window.
  HWND MainWindow() {
    platform::WindowSpec spec;
    spec.className = "rctrl_renwnd32";
    spec.text = "Inbox - Outlook";
    spec.rect = {100, 100, 1100, 800};
    const HWND h = win().CreateWindowEx(spec);
    win().SetForegroundWindow(h);
    return h;
  }

  // Has to stay the first member: clock_ and user_ are references obtained from this machine, and
  // members are initialised in declaration order.
  std::unique_ptr<platform::Machine> machine_;
  platform::VirtualClock& clock_;
  User& user_;
};

}  // namespace qy::forms::testing
