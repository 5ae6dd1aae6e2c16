#include "platform/forms/User.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <regex>
#include <sstream>

#include "platform/Machine.h"
#include "platform/forms/DialogWindow.h"
#include "platform/forms/Dialogs.h"
#include "platform/win/Windows.h"

namespace qy::forms {
using namespace qy::platform;

namespace {

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// --- Script tokens ---------------------------------------------------------------

struct Token {
  std::string text;
  bool quoted = false;
  bool separator = false;  // "," or ";"
};

std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == ',' || c == ';') {
      out.push_back({std::string(1, c), false, true});
      ++i;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        text += line[i++];
      }
      if (!closed) throw ScriptError("a quoted text is not closed: " + line);
      out.push_back({text, true, false});
    } else {
      std::string text;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != ';' &&
             line[i] != '"' && line[i] != '\r' && line[i] != '\n') {
        text += line[i++];
      }
      out.push_back({text, false, false});
    }
  }
  return out;
}

class Reader {
public:
  explicit Reader(std::vector<Token> tokens) : t_(std::move(tokens)) {}
  bool AtEnd() const { return i_ >= t_.size(); }
  bool AtStepEnd() const { return AtEnd() || t_[i_].separator; }
  const Token& Peek() const { return t_[i_]; }
  bool PeekWord(const char* word) const {
    return !AtEnd() && !t_[i_].quoted && !t_[i_].separator && Lower(t_[i_].text) == word;
  }
  std::string Word(const char* what) {
    if (AtStepEnd()) throw ScriptError(std::string("expected ") + what);
    return t_[i_++].text;
  }
  std::int64_t Number(const char* what) {
    const std::string w = Word(what);
    try {
      std::size_t used = 0;
      const long long n = std::stoll(w, &used);
      if (used != w.size()) throw ScriptError(std::string("expected a number for ") + what + ", not " + w);
      return n;
    } catch (const std::logic_error&) {
      throw ScriptError(std::string("expected a number for ") + what + ", not " + w);
    }
  }
  void Skip() { ++i_; }

private:
  std::vector<Token> t_;
  std::size_t i_ = 0;
};

int KeyCode(const std::string& word) {
  const std::string w = Lower(word);
  if (w == "enter" || w == "return") return VK_RETURN;
  if (w == "escape" || w == "esc") return VK_ESCAPE;
  if (w == "tab") return VK_TAB;
  if (w == "space") return VK_SPACE;
  if (w == "backspace") return VK_BACK;
  if (w == "delete") return VK_DELETE;
  if (word.size() == 1 && ((word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z'))) {
    return word[0] >= 'a' ? word[0] - 'a' + 'A' : word[0];
  }
  try {
    std::size_t used = 0;
    const int n = std::stoi(word, &used);
    if (used == word.size()) return n;
  } catch (const std::logic_error&) {
  }
  throw ScriptError("unknown key " + word);
}

int AnswerCode(const std::string& word) {
  const std::string w = Lower(word);
  if (w == "ok") return IDOK;
  if (w == "cancel") return IDCANCEL;
  if (w == "abort") return IDABORT;
  if (w == "retry") return IDRETRY;
  if (w == "ignore") return IDIGNORE;
  if (w == "yes") return IDYES;
  if (w == "no") return IDNO;
  try {
    std::size_t used = 0;
    const int n = std::stoi(word, &used);
    if (used == word.size()) return n;
  } catch (const std::logic_error&) {
  }
  throw ScriptError("unknown answer " + word);
}

Step ReadStep(Reader& r) {
  Step s;
  const std::string verb = Lower(r.Word("a step"));
  if (verb == "press") {
    s.kind = Step::Kind::Press;
    s.target = r.Word("a button");
  } else if (verb == "click") {
    s.kind = Step::Kind::Click;
    s.target = r.Word("a control");
  } else if (verb == "tick") {
    s.kind = Step::Kind::Tick;
    s.target = r.Word("a check box");
  } else if (verb == "untick") {
    s.kind = Step::Kind::Untick;
    s.target = r.Word("a check box");
  } else if (verb == "check") {
    s.kind = Step::Kind::Check;
    s.target = r.Word("a check box");
    s.number = r.Number("the check value");
  } else if (verb == "type") {
    s.kind = Step::Kind::Type;
    s.target = r.Word("a text box");
    s.text = r.Word("the text to type");
  } else if (verb == "choose") {
    const std::string first = r.Word("a list or a file");
    if (r.AtStepEnd()) {
      s.kind = Step::Kind::File;
      s.text = first;
    } else {
      s.kind = Step::Kind::Choose;
      s.target = first;
      s.text = r.Word("the item");
    }
  } else if (verb == "pick") {
    s.kind = Step::Kind::Pick;
    s.target = r.Word("a list");
    s.number = r.Number("the item's index");
  } else if (verb == "key") {
    s.kind = Step::Kind::Key;
    s.number = KeyCode(r.Word("a key"));
  } else if (verb == "close") {
    s.kind = Step::Kind::Close;
  } else if (verb == "cancel") {
    s.kind = Step::Kind::Cancel;
  } else if (verb == "wait") {
    s.kind = Step::Kind::Wait;
    s.number = r.Number("the milliseconds");
    if (s.number < 0) throw ScriptError("wait needs a positive number");
  } else if (verb == "answer") {
    s.kind = Step::Kind::Answer;
    s.number = AnswerCode(r.Word("an answer"));
  } else if (verb == "file") {
    s.kind = Step::Kind::File;
    s.text = r.Word("a path");
  } else if (verb == "leave") {
    s.kind = Step::Kind::Leave;
  } else if (verb == "look") {
    s.kind = Step::Kind::Look;
  } else {
    throw ScriptError("unknown step \"" + verb + "\"");
  }
  if (!r.AtStepEnd()) throw ScriptError("unexpected \"" + r.Peek().text + "\" after the step " + verb);
  return s;
}

std::vector<Step> ReadSteps(Reader& r) {
  std::vector<Step> steps;
  while (!r.AtEnd()) {
    if (r.Peek().separator) {
      r.Skip();
      continue;
    }
    steps.push_back(ReadStep(r));
  }
  return steps;
}

// One line of a script: an expectation, a policy, or nothing.
struct ScriptLine {
  std::unique_ptr<Expectation> expectation;
  std::optional<Unexpected> policy;
};

ScriptLine ParseLine(const std::string& text) {
  ScriptLine out;
  std::string trimmed = text;
  while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' ' || trimmed.back() == '\t'))
    trimmed.pop_back();
  std::size_t start = trimmed.find_first_not_of(" \t");
  if (start == std::string::npos || trimmed[start] == '#') return out;
  Reader r(Tokenize(trimmed));
  if (r.PeekWord("unexpected")) {
    r.Skip();
    const std::string p = Lower(r.Word("fail, default or ask"));
    if (p == "fail")
      out.policy = Unexpected::Fail;
    else if (p == "default")
      out.policy = Unexpected::DefaultButton;
    else if (p == "ask")
      out.policy = Unexpected::Ask;
    else
      throw ScriptError("unknown policy \"" + p + "\"");
    return out;
  }
  bool always = false;
  if (r.PeekWord("always")) {
    always = true;
    r.Skip();
  }
  if (!r.PeekWord("when")) throw ScriptError("a line starts with \"when\", \"always when\" or \"unexpected\"");
  r.Skip();
  WindowKind kind = WindowKind::Any;
  if (r.PeekWord("form"))
    kind = WindowKind::Form, r.Skip();
  else if (r.PeekWord("messagebox"))
    kind = WindowKind::MessageBox, r.Skip();
  else if (r.PeekWord("file"))
    kind = WindowKind::File, r.Skip();
  else if (r.PeekWord("any"))
    r.Skip();
  Match how = Match::Exact;
  if (r.PeekWord("exact"))
    r.Skip();
  else if (r.PeekWord("prefix"))
    how = Match::Prefix, r.Skip();
  else if (r.PeekWord("regex"))
    how = Match::Regex, r.Skip();
  const std::string caption = r.Word("the window's caption");
  auto e = std::make_unique<Expectation>(CaptionMatch(how, caption), kind);
  if (r.PeekWord("containing")) {
    r.Skip();
    e->Containing(r.Word("the text the window shows"));
  }
  if (always) e->Always();
  for (Step& s : ReadSteps(r)) e->Add(std::move(s));
  out.expectation = std::move(e);
  return out;
}

// An exclusive lock on the script file, through a lock file beside it.
class FileLock {
public:
  explicit FileLock(const std::filesystem::path& file) {
    const std::string lock = file.string() + ".lock";
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int fd_ = -1;
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  const std::filesystem::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
}

}  // namespace

// ---------------------------------------------------------------------------
// Descriptions
// ---------------------------------------------------------------------------

std::string KindName(WindowKind kind) {
  switch (kind) {
    case WindowKind::Form:
      return "form";
    case WindowKind::MessageBox:
      return "messagebox";
    case WindowKind::File:
      return "file";
    default:
      return "any";
  }
}

std::string WindowInfo::Describe() const {
  std::ostringstream out;
  out << "Window " << Quote(caption) << " (";
  switch (kind) {
    case WindowKind::Form:
      out << "form " << formName;
      break;
    case WindowKind::MessageBox:
      out << "message box";
      break;
    case WindowKind::File:
      out << (saveFile ? "save file window" : "open file window");
      break;
    default:
      out << "window";
      break;
  }
  out << (modal ? ", modal" : ", modeless") << ")\n";
  for (const std::string& t : texts) out << "  text: " << Quote(t) << "\n";
  for (const ControlInfo& c : controls) {
    if (!c.visible) continue;
    const std::string state = c.enabled ? "" : " (disabled)";
    if (c.type == "CommandButton" || c.type == "PushButton" || c.type == "Button") {
      out << "  button " << c.name << " " << Quote(c.caption) << (c.isDefault ? " (default)" : "")
          << (c.isCancel ? " (cancel)" : "") << state << "\n";
    } else if (c.type == "CheckBox") {
      out << "  check box " << c.name << " " << Quote(c.caption)
          << (c.value == 1   ? " [x]"
              : c.value == 2 ? " [-]"
                             : " [ ]")
          << state << "\n";
    } else if (c.type == "OptionButton") {
      out << "  option " << c.name << " " << Quote(c.caption) << (c.value ? " (o)" : " ( )") << state << "\n";
    } else if (c.type == "TextBox" || c.type == "FlatEdit" || c.type == "Edit") {
      out << "  text box " << c.name << " = " << Quote(c.caption) << state << "\n";
    } else if (c.type == "Frame" || c.type == "GroupBox") {
      if (!c.caption.empty()) out << "  group " << c.name << " " << Quote(c.caption) << state << "\n";
    } else if (c.type == "TabControl") {
      out << "  tabs " << c.name << ":";
      for (std::size_t i = 0; i < c.items.size(); ++i) out << (i ? ", " : " ") << Quote(c.items[i]);
      out << (c.value >= 0 ? " (chosen: " + Quote(c.caption) + ")" : std::string()) << state << "\n";
    } else if (c.type == "Image") {
      if (!c.caption.empty()) out << "  picture " << c.name << " " << Quote(c.caption) << "\n";
    } else if (c.type == "DatePicker") {
      out << "  calendar " << c.name << ": " << c.caption << state << "\n";
    } else if (c.type == "ListBox" || c.type == "ComboBox") {
      out << "  list " << c.name << ":";
      for (std::size_t i = 0; i < c.items.size(); ++i) out << (i ? ", " : " ") << Quote(c.items[i]);
      out << (c.value >= 0 ? " (chosen: " + Quote(c.caption) + ")" : std::string()) << state << "\n";
    }
  }
  if (kind == WindowKind::File) {
    out << "  filter: " << Quote(filter) << "\n  folder: " << Quote(initialDir) << "\n  name: " << Quote(fileName)
        << "\n";
  }
  return out.str();
}

std::string Step::Describe() const {
  switch (kind) {
    case Kind::Press:
      return "press " + Quote(target);
    case Kind::Click:
      return "click " + Quote(target);
    case Kind::Tick:
      return "tick " + Quote(target);
    case Kind::Untick:
      return "untick " + Quote(target);
    case Kind::Check:
      return "check " + Quote(target) + " " + std::to_string(number);
    case Kind::Type:
      return "type " + Quote(target) + " " + Quote(text);
    case Kind::Choose:
      return "choose " + Quote(target) + " " + Quote(text);
    case Kind::Pick:
      return "pick " + Quote(target) + " " + std::to_string(number);
    case Kind::Key:
      return "key " + std::to_string(number);
    case Kind::Close:
      return "close";
    case Kind::Cancel:
      return "cancel";
    case Kind::Wait:
      return "wait " + std::to_string(number);
    case Kind::Answer:
      return "answer " + std::to_string(number);
    case Kind::File:
      return "file " + Quote(text);
    case Kind::Leave:
      return "leave";
    case Kind::Look:
      return "look";
    case Kind::Custom:
      return "(custom step)";
  }
  return {};
}

bool UserTarget::PerformCommonStep(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Leave:
    case Step::Kind::Wait:
      return true;
    case Step::Kind::Custom:
      if (step.custom) step.custom(*this);
      return true;
    default:
      return false;
  }
}

void UserTarget::NotAStepFor(const Step& step, const std::string& window) {
  throw UserActionError("\"" + step.Describe() + "\" is no step for " + window);
}

bool CaptionMatch::Matches(const std::string& caption) const {
  switch (how) {
    case Match::Exact:
      return caption == text;
    case Match::Prefix:
      return caption.compare(0, text.size(), text) == 0;
    case Match::Regex:
      try {
        return std::regex_search(caption, std::regex(text));
      } catch (const std::regex_error&) {
        throw ScriptError("the pattern \"" + text + "\" is no regular expression");
      }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Expectation
// ---------------------------------------------------------------------------

Expectation& Expectation::Containing(std::string text) {
  containing_ = std::move(text);
  return *this;
}
Expectation& Expectation::Always() {
  always_ = true;
  return *this;
}
Expectation& Expectation::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}
Expectation& Expectation::Press(std::string button) {
  Step s;
  s.kind = Step::Kind::Press;
  s.target = std::move(button);
  return Add(std::move(s));
}
Expectation& Expectation::Click(std::string control) {
  Step s;
  s.kind = Step::Kind::Click;
  s.target = std::move(control);
  return Add(std::move(s));
}
Expectation& Expectation::Tick(std::string checkBox) {
  Step s;
  s.kind = Step::Kind::Tick;
  s.target = std::move(checkBox);
  return Add(std::move(s));
}
Expectation& Expectation::Untick(std::string checkBox) {
  Step s;
  s.kind = Step::Kind::Untick;
  s.target = std::move(checkBox);
  return Add(std::move(s));
}
Expectation& Expectation::Check(std::string checkBox, int value) {
  Step s;
  s.kind = Step::Kind::Check;
  s.target = std::move(checkBox);
  s.number = value;
  return Add(std::move(s));
}
Expectation& Expectation::Type(std::string control, std::string text) {
  Step s;
  s.kind = Step::Kind::Type;
  s.target = std::move(control);
  s.text = std::move(text);
  return Add(std::move(s));
}
Expectation& Expectation::Choose(std::string list, std::string item) {
  Step s;
  s.kind = Step::Kind::Choose;
  s.target = std::move(list);
  s.text = std::move(item);
  return Add(std::move(s));
}
Expectation& Expectation::Pick(std::string list, int index) {
  Step s;
  s.kind = Step::Kind::Pick;
  s.target = std::move(list);
  s.number = index;
  return Add(std::move(s));
}
Expectation& Expectation::Key(int virtualKey) {
  Step s;
  s.kind = Step::Kind::Key;
  s.number = virtualKey;
  return Add(std::move(s));
}
Expectation& Expectation::Close() {
  Step s;
  s.kind = Step::Kind::Close;
  return Add(std::move(s));
}
Expectation& Expectation::Cancel() {
  Step s;
  s.kind = Step::Kind::Cancel;
  return Add(std::move(s));
}
Expectation& Expectation::Wait(std::uint32_t ms) {
  Step s;
  s.kind = Step::Kind::Wait;
  s.number = ms;
  return Add(std::move(s));
}
Expectation& Expectation::Answer(int id) {
  Step s;
  s.kind = Step::Kind::Answer;
  s.number = id;
  return Add(std::move(s));
}
Expectation& Expectation::File(std::string path) {
  Step s;
  s.kind = Step::Kind::File;
  s.text = std::move(path);
  return Add(std::move(s));
}
Expectation& Expectation::Leave() {
  Step s;
  s.kind = Step::Kind::Leave;
  return Add(std::move(s));
}
Expectation& Expectation::Do(std::function<void(UserTarget&)> step) {
  Step s;
  s.kind = Step::Kind::Custom;
  s.custom = std::move(step);
  return Add(std::move(s));
}

bool Expectation::Matches(const WindowInfo& window) const {
  if (kind_ != WindowKind::Any && kind_ != window.kind) return false;
  if (!caption_.Matches(window.caption)) return false;
  if (!containing_.empty()) {
    bool found = window.caption.find(containing_) != std::string::npos;
    for (const std::string& t : window.texts) found = found || t.find(containing_) != std::string::npos;
    if (!found) return false;
  }
  return true;
}

std::string Expectation::Describe() const {
  if (!line_.empty()) return line_;
  std::string out = always_ ? "always when " : "when ";
  if (kind_ != WindowKind::Any) out += KindName(kind_) + " ";
  if (caption_.how == Match::Prefix) out += "prefix ";
  if (caption_.how == Match::Regex) out += "regex ";
  out += Quote(caption_.text);
  if (!containing_.empty()) out += " containing " + Quote(containing_);
  for (std::size_t i = 0; i < steps_.size(); ++i) out += (i ? ", " : " ") + steps_[i].Describe();
  return out;
}

// ---------------------------------------------------------------------------
// The steps of one window, run one after the other
// ---------------------------------------------------------------------------

class User::Run : public std::enable_shared_from_this<User::Run> {
public:
  Run(platform::Windows& win, std::shared_ptr<UserTarget*> target, std::vector<Step> steps, std::function<void()> done,
      std::function<void(WindowInfo)> look)
      : win_(win),
        target_(std::move(target)),
        steps_(std::move(steps)),
        done_(std::move(done)),
        look_(std::move(look)) {}

  bool Over() const { return over_; }

  void Continue() {
    const auto keep = shared_from_this();
    while (next_ < steps_.size()) {
      UserTarget* target = *target_;
      if (!target) {  // the window is gone: what is left has nothing to act on
        over_ = true;
        return;
      }
      const Step& step = steps_[next_++];
      if (step.kind == Step::Kind::Wait) {
        std::weak_ptr<Run> weak = keep;
        platform::Windows* win = &win_;
        win_.SetTimer(0, 0, static_cast<std::uint32_t>(step.number),
                      [weak, win](HWND, std::uint32_t, std::uintptr_t id, std::uint32_t) {
                        win->KillTimer(0, id);
                        if (auto run = weak.lock()) run->Continue();
                      });
        return;
      }
      if (step.kind == Step::Kind::Look) {
        // The window as it is now joins the windows the user saw.
        if (!target->Finished()) look_(target->DescribeWindow());
        continue;
      }
      if (target->Finished() && step.kind != Step::Kind::Leave) {
        over_ = true;
        throw UserActionError("The window \"" + target->DescribeWindow().caption +
                              "\" was already closed when the user was to do: " + step.Describe());
      }
      try {
        target->Perform(step);
      } catch (...) {
        over_ = true;
        throw;
      }
    }
    over_ = true;
    if (*target_ && done_) {
      const auto done = std::move(done_);
      done();
    }
  }

private:
  platform::Windows& win_;
  std::shared_ptr<UserTarget*> target_;
  std::vector<Step> steps_;
  std::function<void()> done_;
  std::function<void(WindowInfo)> look_;
  std::size_t next_ = 0;
  bool over_ = false;
};

// ---------------------------------------------------------------------------
// User
// ---------------------------------------------------------------------------

User::User(Machine& machine) : machine_(machine) {}
User::~User() = default;

User& User::Attach(Machine& machine) {
  if (User* user = Of(machine)) return *user;
  auto user = std::make_shared<User>(machine);
  User& ref = *user;
  machine.ui().SetUser(std::move(user));
  return ref;
}

User* User::Of(Machine& machine) {
  return dynamic_cast<User*>(machine.ui().user());
}

void User::Detach(Machine& machine) {
  if (Of(machine)) machine.ui().SetUser(nullptr);
}

Expectation& User::When(CaptionMatch caption, WindowKind kind) {
  queue_.push_back(std::make_unique<Expectation>(std::move(caption), kind));
  return *queue_.back();
}

void User::LoadScript(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScriptLine parsed;
    try {
      parsed = ParseLine(line);
    } catch (const ScriptError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
    if (parsed.policy) policy_ = *parsed.policy;
    if (parsed.expectation) {
      parsed.expectation->line_ = line;
      queue_.push_back(std::move(parsed.expectation));
    }
  }
}

std::vector<Step> User::ParseSteps(const std::string& steps) {
  Reader r(Tokenize(steps));
  return ReadSteps(r);
}

std::vector<std::string> User::Unused() const {
  std::vector<std::string> out;
  for (const auto& e : queue_) {
    if (e->uses_ == 0) out.push_back(e->Describe());
  }
  return out;
}

void User::Clear() {
  queue_.clear();
  fileOnes_.clear();
}

std::function<std::string(const WindowInfo&)> User::TerminalAsk(std::istream& in, std::ostream& out) {
  return [&in, &out](const WindowInfo& window) -> std::string {
    out << "\n--- A window waits for an answer ---\n" << window.Describe();
    for (;;) {
      out << "What does the user do? (for example: press \"&OK\" | tick chkRemind, press OK | close | "
             "answer yes | choose \"/path/file.xml\" | cancel)\n> "
          << std::flush;
      std::string line;
      if (!std::getline(in, line)) return "cancel";
      try {
        if (ParseSteps(line).empty()) {
          out << "Nothing to do: the window stays open.\n";
        }
        return line;
      } catch (const ScriptError& e) {
        out << "Not understood: " << e.what() << "\n";
      }
    }
  };
}

void User::AttachScriptFile(const std::filesystem::path& file) {
  scriptFile_ = file;
  FileLock lock(file);
  for (const std::string& line : ReadLines(file)) {
    try {
      ScriptLine parsed = ParseLine(line);
      if (parsed.policy) policy_ = *parsed.policy;
    } catch (const ScriptError&) {
      // Read again (and reported) when a window looks for its expectation.
    }
  }
}

std::filesystem::path User::ScriptFileFor(const std::filesystem::path& machineFolder) {
  return machineFolder / "user-script.txt";
}

std::filesystem::path User::ScriptPathFromEnvironment(const std::filesystem::path& machineFolder) {
  const char* named = std::getenv("QY_USER_SCRIPT");
  if (named && *named) return std::filesystem::path(named);
  return ScriptFileFor(machineFolder);
}

void User::AppendScript(const std::filesystem::path& file, const std::string& script) {
  // Every line must read, before anything is written.
  std::istringstream check(script);
  std::string line;
  int number = 0;
  while (std::getline(check, line)) {
    ++number;
    try {
      ParseLine(line);
    } catch (const ScriptError& e) {
      throw ScriptError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  FileLock lock(file);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << script;
  if (!script.empty() && script.back() != '\n') out << '\n';
}

Expectation* User::Find(const WindowInfo& window) {
  for (auto& e : queue_) {
    if ((e->always_ || e->uses_ == 0) && e->Matches(window)) return e.get();
  }
  for (auto& e : fileOnes_) {
    if (e->always_ && e->Matches(window)) return e.get();
  }
  return FindInFile(window);
}

Expectation* User::FindInFile(const WindowInfo& window) {
  if (!scriptFile_) return nullptr;
  FileLock lock(*scriptFile_);
  std::vector<std::string> lines = ReadLines(*scriptFile_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ScriptLine parsed;
    try {
      parsed = ParseLine(lines[i]);
    } catch (const ScriptError& e) {
      throw ScriptError(scriptFile_->string() + ", line " + std::to_string(i + 1) + ": " + e.what());
    }
    if (parsed.policy) policy_ = *parsed.policy;
    if (!parsed.expectation || !parsed.expectation->Matches(window)) continue;
    parsed.expectation->fromFile_ = true;
    parsed.expectation->line_ = lines[i];
    if (!parsed.expectation->always_) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      WriteLines(*scriptFile_, lines);
    }
    fileOnes_.push_back(std::move(parsed.expectation));
    return fileOnes_.back().get();
  }
  return nullptr;
}

void User::Start(UserTarget& target, std::vector<Step> steps, std::function<void()> stepsDone) {
  runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const auto& r) { return r->Over(); }), runs_.end());
  auto run = std::make_shared<Run>(machine_.windows(), target.Token(), std::move(steps), std::move(stepsDone),
                                   [this](WindowInfo info) {
                                     // Modal as it was when it opened.
                                     for (auto it = seen_.rbegin(); it != seen_.rend(); ++it)
                                       if (it->window.caption == info.caption) {
                                         info.modal = it->window.modal;
                                         break;
                                       }
                                     seen_.push_back({std::move(info), "look"});
                                   });
  runs_.push_back(run);
  run->Continue();
}

void User::WindowOpened(UserTarget& target, bool modal, std::function<void()> stepsDone) {
  WindowInfo info = target.DescribeWindow();
  info.modal = modal;
  if (Expectation* e = Find(info)) {
    ++e->uses_;
    seen_.push_back({info, e->Describe()});
    Start(target, e->steps_, std::move(stepsDone));
    return;
  }
  if (!modal) {
    seen_.push_back({info, "nothing (modeless, no expectation)"});
    return;
  }
  switch (policy_) {
    case Unexpected::DefaultButton:
      if (noDefault_ && !target.HasDefault()) {
        seen_.push_back({info, "unanswered"});
        noDefault_(info);
        return;
      }
      seen_.push_back({info, "default"});
      target.PerformDefault();
      return;
    case Unexpected::Ask: {
      if (!ask_) {
        seen_.push_back({info, "unexpected"});
        throw UnexpectedWindow("A window opened that no expectation answers, and nobody can be asked:\n" +
                               info.Describe());
      }
      const std::string answer = ask_(info);
      seen_.push_back({info, "asked: " + answer});
      std::vector<Step> steps;
      try {
        steps = ParseSteps(answer);
      } catch (const ScriptError& e) {
        throw UnexpectedWindow(std::string("The answer for the window \"") + info.caption +
                               "\" is not understood: " + e.what());
      }
      Start(target, std::move(steps), std::move(stepsDone));
      return;
    }
    case Unexpected::Fail:
    default: {
      seen_.push_back({info, "unexpected"});
      std::string left;
      for (const std::string& u : Unused()) left += "\n  " + u;
      throw UnexpectedWindow("A window opened that no expectation answers:\n" + info.Describe() +
                             "Expectations not used yet:" + (left.empty() ? std::string(" none") : left));
    }
  }
}

int User::MessageBox(std::uint32_t owner, const std::string& text, const std::string& caption, std::uint32_t style) {
  return detail::ShowMessageBoxWindow(machine_, *this, owner, text, caption, style);
}

}  // namespace qy::forms
