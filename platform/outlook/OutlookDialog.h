// Outlook's own dialog boxes (the Filter dialog, the New Search Folder
// dialog and those it opens): windows of class "#32770" in the window tree
// with their items as child windows under Outlook's item ids. Buttons,
// Enter and Escape reach the dialog as WM_COMMAND with the command id; list
// and combo boxes answer the LB_ / CB_ messages and move their selection with
// the Up and Down keys, telling the dialog by WM_COMMAND (the box's id with
// LBN_SELCHANGE / CBN_SELCHANGE).
//
// A dialog runs modally in one of two ways: for the user (the scripted user
// answers it: press a button by its caption, type into an edit box named by
// its id, choose a list entry) or driven from outside only (its loop runs
// until a window message closes it; the user is not asked).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/forms/DialogWindow.h"

namespace qy::outlook {

class OutlookDialog : public forms::detail::DialogWindow {
public:
  OutlookDialog(platform::Machine& machine, platform::HWND owner, std::string caption);
  // The window goes while the lists its controls answer from still exist.
  ~OutlookDialog() override;

  // Runs until the dialog closes: with the scripted user, or driven by
  // messages alone.
  void RunForUser() { RunModal(); }
  void RunDriven();
  bool Closed() const { return closed_; }

  forms::WindowInfo DescribeWindow() override;
  void Perform(const forms::Step& step) override;
  bool Finished() override { return closed_; }
  void PerformDefault() override;

protected:
  platform::HWND AddButton(int id, const std::string& caption, platform::RECT rect);
  platform::HWND AddEdit(int id, const std::string& text, platform::RECT rect);
  platform::HWND AddStatic(int id, const std::string& text, platform::RECT rect);
  // A list box (combo: a drop-down combo box) with its entries.
  platform::HWND AddList(int id, std::vector<std::string> items, bool combo, platform::RECT rect);
  std::vector<std::string>& ListItems(int id);
  int ListSelection(int id) const;
  void SelectListItem(int id, int index);
  std::string ItemText(int id) const;
  void ItemText(int id, const std::string& text);
  // The dialog ends; its modal loop returns.
  void End() { closed_ = true; }
  // A tick on a named entry (folder pickers); others refuse it.
  virtual void Tick(const std::string& target, bool on);

private:
  struct ListBox {
    std::vector<std::string> items;
    int selection = -1;
    bool combo = false;
  };
  platform::LRESULT ListProc(platform::HWND hwnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam);
  int IdNamed(const std::string& target) const;

  std::map<int, ListBox> lists_;
  std::map<int, std::string> labels_;  // button captions by id
  bool closed_ = false;
};

}  // namespace qy::outlook
