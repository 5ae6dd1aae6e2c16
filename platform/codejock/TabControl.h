// The suite controls' tab control as the add-in's dialogs use it: tabs with
// a caption, a tooltip and a page (a container control of the same form)
// each, any of them hidden, one of them selected. The control shows the page
// of the selected tab and hides the others; SelectedChanged follows every
// change of the selection, by code or by the user.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"

namespace qy::codejock {

class TabControl : public forms::Control {
public:
  using forms::Control::Control;
  std::string TypeName() const override { return "TabControl"; }

  struct Tab {
    std::string Caption;
    std::string Tooltip;
    forms::Control* Page = nullptr;
    bool Visible = true;
  };
  // Adds a tab at the end; answers its position.
  std::int32_t InsertItem(const std::string& caption, forms::Control* page, const std::string& tooltip = {});
  std::int32_t ItemCount() const { return static_cast<std::int32_t>(tabs_.size()); }
  // Error 9 outside 0 to ItemCount - 1.
  const Tab& Item(std::int32_t index) const;
  // Shows or hides the tab (its page is hidden with it).
  void ItemVisible(std::int32_t index, bool visible);
  // The selected tab (-1: none); selecting one shows its page.
  std::int32_t SelectedItem() const { return selected_; }
  void SelectedItem(std::int32_t index);
  // The look of the tabs (the library's appearance number).
  std::int32_t Appearance() const { return appearance_; }
  void Appearance(std::int32_t value) { appearance_ = value; }

  // The user clicks the tab (it must be shown).
  void UserSelect(std::int32_t index);

  std::function<void(std::int32_t index)> SelectedChanged;

protected:
  std::string ClassName() const override { return "SuiteTabControl"; }

private:
  void ShowPages();
  std::vector<Tab> tabs_;
  std::int32_t selected_ = -1;
  std::int32_t appearance_ = 0;
};

}  // namespace qy::codejock
