// The suite-control tab control of the emulated forms (window class
// "XTPTabControl"): a row of tab items, each showing one page. A page is any
// container control of the same form (usually a PictureBox standing where
// the tab control's client area is); the tab control shows the page of the
// selected item and hides the others.
//
// Items keep their index when hidden, as the real control keeps them: a
// hidden item cannot be selected by the user, and hiding the selected item
// selects the first visible one. Selecting an item from code or by the user
// raises SelectedChanged (with the item's index) when the selection changes.
// The user reaches an item with the scripted steps "choose TabControl
// "caption"" and "pick TabControl N".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"

namespace qy::forms {

class TabControl : public Control {
public:
  using Control::Control;
  std::string TypeName() const override { return "TabControl"; }

  // Adds an item at the end showing `page` (nullptr: no page); answers its
  // index. The first item added becomes the selected one (no event).
  int InsertItem(const std::string& caption, Control* page, const std::string& toolTip = {});
  int ItemCount() const;
  const std::string& ItemCaption(int index) const;
  const std::string& ItemToolTip(int index) const;
  bool ItemVisible(int index) const;
  void ItemVisible(int index, bool visible);
  // The selected item's index (-1: none).
  int SelectedItem() const;
  // 381 for an index outside the items; selecting a hidden item fails with 5.
  void SelectedItem(int index);
  // The look of the item tooltips (the control's tooltip-context style code;
  // 5 is the Office 2007 look).
  int ToolTipStyle() const;
  void ToolTipStyle(int style);

  std::function<void(int index)> SelectedChanged;

  // The user clicks the item with that caption (compared without regard to
  // ASCII case) or index.
  void UserSelect(const std::string& caption);
  void UserSelectIndex(int index);
  bool CanFocus() const override { return true; }
  ControlInfo Describe() const override;

protected:
  std::string ClassName() const override { return "XTPTabControl"; }
  void ResetProperties() override { p_ = {}; }
  void OnVisibleChanged() override { ShowPages(); }

private:
  struct Item {
    std::string caption;
    std::string toolTip;
    Control* page = nullptr;
    bool visible = true;
  };
  void CheckIndex(int index) const;
  void Select(int index);
  void ShowPages();
  struct Props {
    std::vector<Item> items;
    int selected = -1;
    int toolTipStyle = 0;
  } p_;
};

}  // namespace qy::forms
