// The scripted user: the person in front of the emulated machine, for every
// window that waits for an answer (a form shown modally, a system message
// box, a file window) and for modeless forms when they are shown.
//
// Tests and the host fill a queue of expectations: "when the window captioned
// X opens, tick chkRemind, then press &OK". When such a window opens, the
// first expectation in the queue that matches it is used up (Always() keeps
// it) and its steps run inside the window's own message loop, so timers and
// posted messages keep running between the steps (Wait(ms) lets clock time
// pass). A window that matches no expectation is handled by the policy for
// unexpected windows: Fail (tests: UnexpectedWindow names the window and what
// it shows), DefaultButton (press the default button, the message box's
// default answer, cancel a file window), or Ask (the host: a callback shows
// the window to the person at the terminal and reads the steps to do).
//
// One User serves one machine: User::Attach(machine) makes it the one the
// machine's Ui (system message boxes) and forms consult. A modal form, file
// window or message box shown while no User is attached fails with
// UnexpectedWindow for forms and file windows; message boxes keep Ui's own
// rule (queued answers, then OK or Yes).
//
// Scripts as text (files, the terminal), one expectation a line:
//
//   # comment
//   when "Quillory Error" press "Close"
//   when prefix "Quillory" containing "support" tick chkRemind, press "&OK"
//   when regex "^Update .*" wait 500, close
//   when messagebox "Quillory" answer yes
//   when file "Open" choose "/tmp/menus/Menus.xml"
//   always when messagebox "Email Sent" answer ok
//   unexpected fail            (or: default, ask)
//
// Steps: press X | click X | tick X | untick X | check X N | type X "text" |
// choose X "item" | pick X N | key enter|escape|tab|space|N | close | cancel |
// wait MS | answer ok|cancel|yes|no|abort|retry|ignore|N | choose "path"
// (file windows) | leave | look (the window as it is now joins the windows
// the user saw, Windows()). On a calendar, choose X takes a day "yyyy-mm-dd"
// (scrolling to its month first), a month "yyyy-mm" (scrolled to), "none" or
// "today" (the buttons). X is a control's name (Name or Name(Index)) or a
// button's caption (with or without its "&"). Words may be quoted with "..."
// ("" inside stands for one quote); steps are separated by "," or ";".
//
// The Dialog program's windows: the Dialog program runs in its own process on
// the shared machine folder. The host writes the expectations meant for it
// into a script file (ScriptFileFor(machine folder), "user-script.txt" in
// that folder, or the file named by the environment variable QY_USER_SCRIPT);
// the Dialog program calls AttachScriptFile(ScriptPathFromEnvironment(...))
// on its own User. Each process that uses an expectation from the file
// removes it from the file (under an exclusive lock), so a sequence of Dialog
// runs takes the lines one after the other; "always" lines stay.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/forms/Controls.h"
#include "platform/win/Types.h"

namespace qy::platform {
class Machine;
}

namespace qy::forms {

// File: an open or save file window (WindowInfo::saveFile tells which).
enum class WindowKind { Any, Form, MessageBox, File };
// The word a script uses for a kind ("form", "messagebox", "file", ...).
std::string KindName(WindowKind kind);

// What the user sees of a window.
struct WindowInfo {
  WindowKind kind = WindowKind::Form;
  platform::HWND hwnd = 0;
  std::string caption;
  std::string className;
  std::string formName;            // forms: the form's Name
  std::vector<std::string> texts;  // the message, the labels' captions
  std::vector<ControlInfo> controls;
  std::uint32_t style = 0;  // message boxes: the MB_ style
  std::string filter;       // file windows
  std::string initialDir;
  std::string fileName;
  bool saveFile = false;
  bool modal = true;
  // A description for people: caption, texts, buttons, boxes, lists.
  std::string Describe() const;
};

// Raised when a window opens that no expectation answers and the policy is
// Fail (or no user is attached), and when Ask gets no usable answer.
class UnexpectedWindow : public std::runtime_error {
public:
  explicit UnexpectedWindow(const std::string& what) : std::runtime_error(what) {}
};

// A script text that cannot be read.
class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One thing the user does.
struct Step {
  enum class Kind {
    Press,
    Click,
    Tick,
    Untick,
    Check,
    Type,
    Choose,
    Pick,
    Key,
    Close,
    Cancel,
    Wait,
    Answer,
    File,
    Leave,
    Look,
    Custom
  };
  Kind kind = Kind::Press;
  std::string target;       // control name or caption
  std::string text;         // typed text, item, path
  std::int64_t number = 0;  // check value, list index, key code, ms, answer
  std::function<void(class UserTarget&)> custom;
  std::string Describe() const;
};

// A window the user can act on: forms, message boxes and file windows
// implement it. Perform throws UserActionError for a step the window does
// not allow.
class UserTarget {
public:
  UserTarget() : token_(std::make_shared<UserTarget*>(this)) {}
  virtual ~UserTarget() { *token_ = nullptr; }
  UserTarget(const UserTarget&) = delete;
  UserTarget& operator=(const UserTarget&) = delete;

  virtual WindowInfo DescribeWindow() = 0;
  virtual void Perform(const Step& step) = 0;
  // Whether the window is gone (closed, hidden, answered).
  virtual bool Finished() = 0;
  // The answer of a user who takes the default (DefaultButton policy).
  virtual void PerformDefault() = 0;
  // Whether PerformDefault can answer the window (a form without a default
  // button the user can press and without a close box cannot).
  virtual bool HasDefault() { return true; }
  // Stays valid; reads nullptr once the target is destroyed.
  std::shared_ptr<UserTarget*> Token() const { return token_; }

protected:
  // The steps every window takes alike, for Perform to do first: Leave and
  // Wait leave the window as it is, Custom runs its own code on the window.
  // Answers false for any other step.
  bool PerformCommonStep(const Step& step);
  // Fails a step the window does not take; window names it ("the form \"Options\"").
  [[noreturn]] static void NotAStepFor(const Step& step, const std::string& window);

private:
  std::shared_ptr<UserTarget*> token_;
};

enum class Match { Exact, Prefix, Regex };

// How an expectation finds its window by caption. A plain text matches
// exactly (case and all).
struct CaptionMatch {
  Match how = Match::Exact;
  std::string text;
  CaptionMatch(const char* exact) : text(exact) {}
  CaptionMatch(std::string exact) : text(std::move(exact)) {}
  CaptionMatch(Match m, std::string t) : how(m), text(std::move(t)) {}
  static CaptionMatch Prefix(std::string t) { return {Match::Prefix, std::move(t)}; }
  static CaptionMatch Regex(std::string t) { return {Match::Regex, std::move(t)}; }
  bool Matches(const std::string& caption) const;
};

class Expectation {
public:
  Expectation(CaptionMatch caption, WindowKind kind) : caption_(std::move(caption)), kind_(kind) {}

  // The window also shows this text (in its message or a label).
  Expectation& Containing(std::string text);
  // Answers every matching window, not only the next one.
  Expectation& Always();

  Expectation& Press(std::string button);     // a button by caption or name
  Expectation& Click(std::string control);    // any control
  Expectation& Tick(std::string checkBox);    // to 1 (nothing when ticked)
  Expectation& Untick(std::string checkBox);  // to 0
  Expectation& Check(std::string checkBox, int value);
  Expectation& Type(std::string control, std::string text);
  Expectation& Choose(std::string list, std::string item);  // list or combo box item by text
  Expectation& Pick(std::string list, int index);
  Expectation& Key(int virtualKey);     // Enter presses the default button, Escape the cancel button
  Expectation& Close();                 // the control box
  Expectation& Cancel();                // the cancel button / IDCANCEL / the file window's Cancel
  Expectation& Wait(std::uint32_t ms);  // lets the clock run before the next step
  Expectation& Answer(int id);          // message boxes: IDOK, IDYES, ...
  Expectation& File(std::string path);  // file windows: choose this file
  Expectation& Leave();                 // do nothing: the code closes the window
  Expectation& Do(std::function<void(UserTarget&)> step);
  Expectation& Add(Step step);

  bool Matches(const WindowInfo& window) const;
  const std::vector<Step>& Steps() const { return steps_; }
  bool Repeats() const { return always_; }
  int Uses() const { return uses_; }
  std::string Describe() const;

private:
  friend class User;
  CaptionMatch caption_;
  WindowKind kind_;
  std::string containing_;
  bool always_ = false;
  std::vector<Step> steps_;
  int uses_ = 0;
  bool fromFile_ = false;
  std::string line_;  // the script line it came from
};

enum class Unexpected { Fail, DefaultButton, Ask };

class User : public platform::UiUser {
public:
  explicit User(platform::Machine& machine);
  ~User() override;

  // The machine's user, attached (created) when there is none.
  static User& Attach(platform::Machine& machine);
  // The attached user, or nullptr.
  static User* Of(platform::Machine& machine);
  static void Detach(platform::Machine& machine);

  // --- Expectations ----------------------------------------------------------
  Expectation& When(CaptionMatch caption, WindowKind kind = WindowKind::Any);
  Expectation& WhenMessageBox(CaptionMatch caption) { return When(std::move(caption), WindowKind::MessageBox); }
  Expectation& WhenFile(CaptionMatch caption) { return When(std::move(caption), WindowKind::File); }
  // Adds the expectations of a script text (see above); ScriptError names the
  // line that cannot be read.
  void LoadScript(const std::string& script);
  // Parses one line of steps (what Ask answers).
  static std::vector<Step> ParseSteps(const std::string& steps);
  // Expectations not used yet (Always ones count once used).
  std::vector<std::string> Unused() const;
  void Clear();

  // --- Unexpected windows ----------------------------------------------------
  void OnUnexpected(Unexpected policy) { policy_ = policy; }
  Unexpected Policy() const { return policy_; }
  // The Ask policy's callback: shown the window, answers a line of steps
  // (script syntax). An empty answer leaves the window as it is.
  void SetAsk(std::function<std::string(const WindowInfo&)> ask) { ask_ = std::move(ask); }
  // A callback for the host: describes the window on out and reads lines of
  // steps from in until one parses (end of input: "cancel").
  static std::function<std::string(const WindowInfo&)> TerminalAsk(std::istream& in, std::ostream& out);
  // Under DefaultButton, a modal window that has no default to take
  // (HasDefault false): when set, the callback is told and the window is
  // left as it is (seen as "unanswered"), instead of UnexpectedWindow
  // failing into the code that showed it. The host stops its script there.
  void OnNoDefault(std::function<void(const WindowInfo&)> noDefault) { noDefault_ = std::move(noDefault); }

  // --- The shared script file (the Dialog program's channel) -----------------
  // Expectations are read from the file each time a window finds no
  // expectation in memory; used ones are removed from it.
  void AttachScriptFile(const std::filesystem::path& file);
  static std::filesystem::path ScriptFileFor(const std::filesystem::path& machineFolder);
  // The file named by QY_USER_SCRIPT (the process environment), else
  // ScriptFileFor(machineFolder).
  static std::filesystem::path ScriptPathFromEnvironment(const std::filesystem::path& machineFolder);
  // Appends script lines to the file (under the lock).
  static void AppendScript(const std::filesystem::path& file, const std::string& script);

  // --- What happened ---------------------------------------------------------
  struct Seen {
    WindowInfo window;
    // the expectation, "default", "asked: <steps>", "unexpected" or
    // "unanswered" (no default to take, see OnNoDefault); "look":
    // the window as it was at a look step of the user's (not when it opened)
    std::string answeredBy;
  };
  const std::vector<Seen>& Windows() const { return seen_; }
  const std::vector<Seen>& History() const { return seen_; }  // the same list

  // --- Called by the windows -------------------------------------------------
  // A window opened: finds what to do and runs the steps (the first at once,
  // the rest after any Wait, through timers). Raises UnexpectedWindow under
  // the Fail policy. stepsDone (when given) runs once the steps are over
  // while the window still exists.
  void WindowOpened(UserTarget& target, bool modal, std::function<void()> stepsDone = {});
  // platform::UiUser: a system message box (a window of class "#32770" with
  // its own modal loop).
  int MessageBox(std::uint32_t owner, const std::string& text, const std::string& caption,
                 std::uint32_t style) override;

  platform::Machine& machine() const { return machine_; }

private:
  class Run;
  Expectation* Find(const WindowInfo& window);
  Expectation* FindInFile(const WindowInfo& window);
  void Start(UserTarget& target, std::vector<Step> steps, std::function<void()> stepsDone);

  platform::Machine& machine_;
  std::list<std::unique_ptr<Expectation>> queue_;
  std::list<std::unique_ptr<Expectation>> fileOnes_;  // taken from the file, kept for Always lines
  Unexpected policy_ = Unexpected::Fail;
  std::function<std::string(const WindowInfo&)> ask_;
  std::function<void(const WindowInfo&)> noDefault_;
  std::optional<std::filesystem::path> scriptFile_;
  std::vector<Seen> seen_;
  std::vector<std::shared_ptr<Run>> runs_;
};

}  // namespace qy::forms
