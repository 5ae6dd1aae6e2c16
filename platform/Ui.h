// The user in front of the emulated machine, as far as system message boxes
// go: every box shown is recorded, and the answer comes from what a test or
// the host's script said the user will press: the answers queued with
// WillAnswer first, then the scripted user when one is attached
// (platform/forms/User.h: it shows the box as a window with its own modal
// loop), otherwise OK (Yes for a Yes/No box).
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qy::platform {

// Message-box styles and answers.
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr std::uint32_t MB_ICONSTOP = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct ShownMessageBox {
  std::uint32_t owner = 0;
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  std::uint32_t style = 0;
  int answer = 0;
};

// The scripted user behind the message boxes (forms::User).
class UiUser {
public:
  virtual ~UiUser() = default;
  virtual int MessageBox(std::uint32_t owner, const std::string& text, const std::string& caption,
                         std::uint32_t style) = 0;
};

class Ui {
public:
  // Shows a system message box and waits for the user's answer.
  int MessageBox(std::uint32_t owner, const std::string& text, const std::string& caption, std::uint32_t style) {
    int answer = IDOK;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    } else if (user_) {
      const std::shared_ptr<UiUser> user = user_;  // the box may outlive a detach
      const std::size_t at = shown_.size();
      shown_.push_back({owner, text, caption, style, 0});
      answer = user->MessageBox(owner, text, caption, style);
      shown_[at].answer = answer;
      return answer;
    } else if ((style & 0xF) == MB_YESNO) {
      answer = IDYES;
    }
    shown_.push_back({owner, text, caption, style, answer});
    return answer;
  }

  // The scripted user (nullptr: none).
  void SetUser(std::shared_ptr<UiUser> user) { user_ = std::move(user); }
  UiUser* user() const { return user_.get(); }

  // What other parts of the emulated user interface keep for this machine
  // (the loaded forms); released with the machine, before the user.
  std::shared_ptr<void>& Slot(const std::string& key) { return slots_[key]; }

  // The user will press these buttons, in order, in the next boxes.
  void WillAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<ShownMessageBox>& Shown() const { return shown_; }
  void ClearShown() { shown_.clear(); }

private:
  std::deque<int> answers_;
  std::vector<ShownMessageBox> shown_;
  std::shared_ptr<UiUser> user_;
  std::map<std::string, std::shared_ptr<void>> slots_;
};

}  // namespace qy::platform
