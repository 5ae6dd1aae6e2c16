// The user in front of the emulated machine, as far as system message boxes
// go: every box shown is recorded, and the answer comes from what a test or
// the host's script said the user will press (OK when nobody said anything).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace qy::platform {

// Message-box styles and answers.
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_ICONSTOP = 0x10;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct ShownMessageBox {
  std::uint32_t owner = 0;
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  std::uint32_t style = 0;
  int answer = 0;
};

class Ui {
public:
  // Shows a system message box and waits for the user's answer.
  int MessageBox(std::uint32_t owner, const std::string& text, const std::string& caption, std::uint32_t style) {
    int answer = IDOK;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    } else if ((style & 0xF) == MB_YESNO) {
      answer = IDYES;
    }
    shown_.push_back({owner, text, caption, style, answer});
    return answer;
  }

  // The user will press these buttons, in order, in the next boxes.
  void WillAnswer(int answer) { answers_.push_back(answer); }
  const std::vector<ShownMessageBox>& Shown() const { return shown_; }
  void ClearShown() { shown_.clear(); }

private:
  std::deque<int> answers_;
  std::vector<ShownMessageBox> shown_;
};

}  // namespace qy::platform
