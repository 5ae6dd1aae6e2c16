// The Codejock command bars of a form, as far as the add-in's windows use
// them: the command set ("actions": id, caption, category, check and enabled
// state) and the Execute event a picked command raises. Menus and toolbars
// show the actions; a command is picked by its id, as the user picks it from
// a menu, a toolbar or a key binding.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Faults.h"
#include "platform/codejock/Themes.h"
#include "platform/forms/Types.h"

namespace qy::forms {
class Form;
class ImageManager;
}  // namespace qy::forms

namespace qy::codejock {

class CommandBarAction {
public:
  std::int32_t Id() const { return id_; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& text) { caption_ = text; }
  const std::string& Category() const { return category_; }
  bool Checked() const { return checked_; }
  void Checked(bool value) { checked_ = value; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool value) { enabled_ = value; }
  bool Visible() const { return visible_; }
  void Visible(bool value) { visible_ = value; }
  // The id of the image-store icon the command shows (0: its own id).
  std::int32_t IconId() const { return iconId_ == 0 ? id_ : iconId_; }
  void IconId(std::int32_t id) { iconId_ = id; }
  const std::string& TooltipText() const { return tooltip_; }
  void TooltipText(const std::string& text) { tooltip_ = text; }
  const std::string& DescriptionText() const { return description_; }
  void DescriptionText(const std::string& text) { description_ = text; }
  // The text of the command's edit box (an edit control on a bar).
  const std::string& Text() const { return text_; }
  void Text(const std::string& text) { text_ = text; }
  // The grey text an empty edit box shows in place of its text; its
  // tooltip and description are apart from it.
  const std::string& EditHint() const { return editHint_; }
  void EditHint(const std::string& text) { editHint_ = text; }
  // The key text a menu shows beside the caption ("Ctrl+S").
  const std::string& ShortcutText() const { return shortcut_; }
  void ShortcutText(const std::string& text) { shortcut_ = text; }

private:
  friend class CommandBars;
  std::string text_;
  std::string editHint_;
  std::string shortcut_;
  std::int32_t id_ = 0;
  std::string caption_;
  std::string category_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::int32_t iconId_ = 0;
  std::string tooltip_;
  std::string description_;
};
using CommandBarActionPtr = std::shared_ptr<CommandBarAction>;

class CommandBars;

// The bar position of a popup bar (XTPBarPosition xtpBarPopup): a context
// menu or the sub-menu of a popup control, never laid out as a toolbar.
inline constexpr std::int32_t xtpBarPopup = 5;
// The control types (XTPControlType) the bars tell apart: a plain command,
// and the three kinds that carry a sub-menu of their own.
inline constexpr std::int32_t xtpControlButton = 1;
inline constexpr std::int32_t xtpControlPopup = 2;
inline constexpr std::int32_t xtpControlButtonPopup = 3;
inline constexpr std::int32_t xtpControlSplitButtonPopup = 4;

// One bar of the set (menu bar, toolbar), a popup control's sub-menu or a
// context popup: its title, its controls in order (each a command id),
// where it may dock (XTPBarFlags) and whether it is shown.
struct CommandBar {
  std::string Title;
  std::vector<std::int32_t> Controls;
  std::vector<std::int32_t> DesignedControls;
  bool Visible = true;
  std::int32_t EnableDocking = 0;
  // A floating bar takes no room of the client area.
  bool Floating = false;
  // Whether the bar shows its gripper (the flat looks have none).
  bool ShowGripper = true;
  // Puts the designed controls back, with their groups (Reset).
  void Reset() {
    Controls = DesignedControls;
    BeginGroups = DesignedBeginGroups;
  }
  // --- Groups (CommandBarControl.BeginGroup) ---------------------------------------
  // A control that begins a group has a separator line drawn before it
  // (above it in a menu, to its left on a toolbar). The flag belongs to the
  // control of the command id on this bar; the first control of a bar shows
  // no line. The designed groups are what Reset puts back.
  std::set<std::int32_t> BeginGroups;
  std::set<std::int32_t> DesignedBeginGroups;
  bool BeginGroup(std::int32_t id) const { return BeginGroups.count(id) != 0; }
  void BeginGroup(std::int32_t id, bool value) {
    if (value) {
      BeginGroups.insert(id);
    } else {
      BeginGroups.erase(id);
    }
  }
  // Whether a separator line shows before the control at the position (from
  // 0): it begins a group and a control stands before it.
  bool SeparatorBefore(std::size_t index) const {
    return index > 0 && index < Controls.size() && BeginGroup(Controls[index]);
  }
  // Its position (XTPBarPosition): 0 a toolbar of the set, xtpBarPopup a
  // popup bar.
  std::int32_t Position = 0;

  // --- Icon sizes (SetIconSize): 0 by 0 takes the size of the level above ---------
  // The icons of the bar's controls (the bar's SetIconSize).
  std::int32_t IconWidth = 0;
  std::int32_t IconHeight = 0;
  void SetIconSize(std::int32_t cx, std::int32_t cy) { IconWidth = cx, IconHeight = cy; }
  // The sizes that controls of the bar were given of their own (the
  // control's SetIconSize), by command id.
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> ControlIconSizes;
  void SetControlIconSize(std::int32_t id, std::int32_t cx, std::int32_t cy) { ControlIconSizes[id] = {cx, cy}; }

  // --- Popup bars (CommandBars.Add with xtpBarPopup) ------------------------------
  // Appends a copy of the control id of the bar from (Copy with no position):
  // the copy keeps its command id, so a pick raises Execute with that id, its
  // sub-menu, its group and the icon size it had of its own.
  void AddCopy(const CommandBar& from, std::int32_t id);
  // Shows the popup bar as a context menu at the mouse pointer (ShowPopup
  // without flags or position); the bars keep it among the popups shown.
  // A bar that is no popup bar of a set fails with 5.
  void ShowPopup() const;

private:
  friend class CommandBars;
  CommandBars* owner_ = nullptr;
};

// A pane's style flag: the pane takes the width the other panes leave.
inline constexpr std::int32_t SBPS_STRETCH = 0x08000000;

// A pane of the status bar.
struct StatusBarPane {
  std::int32_t Id = 0;
  std::string Text;
  bool Visible = true;
  std::uintptr_t Handle = 0;  // the window shown in the pane (0: text)
  std::int32_t Width = 0;     // pixels (0: sized by its text)
  std::int32_t Style = 0;     // SBPS_* flags
  // 1: the pane is drawn in the bar's own themed look (the older command-bar
  // looks); 0: plain.
  std::int32_t ThemeFlag = 0;
};

// The status bar: the idle text shown in its first text pane while no
// command is described, and its panes.
class StatusBar {
public:
  bool Visible() const { return visible_; }
  void Visible(bool value) { visible_ = value; }
  const std::string& IdleText() const { return idleText_; }
  void IdleText(const std::string& text) { idleText_ = text; }
  StatusBarPane& AddPane(std::int32_t id);
  // The pane of an id (nullptr: none).
  StatusBarPane* FindPane(std::int32_t id);
  // The pane at a 0-based position, left to right (nullptr: none).
  StatusBarPane* PaneAt(std::int32_t index) {
    return index >= 0 && index < PaneCount() ? &panes_[static_cast<std::size_t>(index)] : nullptr;
  }
  std::int32_t PaneCount() const { return static_cast<std::int32_t>(panes_.size()); }
  void RemoveAll() { panes_.clear(); }
  // The font of the panes' texts.
  const forms::Font& Font() const { return font_; }
  void Font(const forms::Font& font) { font_ = font; }
  // Whether the bar draws the size gripper at its right end (the flat
  // looks draw none).
  bool ShowSizeGripper() const { return sizeGripper_; }
  void ShowSizeGripper(bool value) { sizeGripper_ = value; }

private:
  forms::Font font_;
  bool sizeGripper_ = true;
  bool visible_ = true;
  std::string idleText_;
  std::vector<StatusBarPane> panes_;
};

// A key that runs a command (KeyBindings): the virtual key, the modifier
// flags (FCONTROL 8, FSHIFT 4, FALT 16) and the command id.
struct KeyBinding {
  std::int32_t Flags = 0;
  std::int32_t Key = 0;
  std::int32_t Command = 0;
};

class CommandBars {
public:
  // Adds the command id (an id already there is replaced).
  CommandBarActionPtr AddAction(std::int32_t id, const std::string& caption, const std::string& category);
  // The command of an id (nullptr: none): the bars' own handle, valid while
  // the command is neither replaced nor removed (keep a copy to hold it).
  const CommandBarActionPtr& Action(std::int32_t id) const;
  std::int32_t ActionCount() const { return static_cast<std::int32_t>(actions_.size()); }
  void DeleteAllActions() { actions_.clear(); }
  // Whether the commands are addressed through the action list
  // (EnableActions) and whether the user may customise the bars.
  bool ActionsEnabled() const { return actionsEnabled_; }
  void EnableActions() { actionsEnabled_ = true; }
  bool EnableCustomization() const { return customization_; }
  void EnableCustomization(bool value) { customization_ = value; }
  // The icon size of the options for normal icons, in pixels (icons are
  // square): what a bar or control without a size of its own shows.
  std::int32_t IconSize() const { return options_.IconWidth; }
  // The size a control of the bar shows: its own, else its bar's, else the
  // options' normal size.
  std::pair<std::int32_t, std::int32_t> ControlIconSize(const CommandBar& bar, std::int32_t id) const;
  // The image store the commands' icons come from (by IconId; an id it
  // does not hold shows no icon). The form owns it.
  forms::ImageManager* Icons() const { return icons_; }
  void Icons(forms::ImageManager* icons) { icons_ = icons; }

  // The bars, by position from 1 (the menu bar first).
  CommandBar& AddBar(const std::string& title, std::vector<std::int32_t> controls);
  // Removes every bar with its popups and split buttons (DeleteAll); the
  // commands, the key bindings and the status bar stay.
  void DeleteAll();
  std::int32_t Count() const { return static_cast<std::int32_t>(bars_.size()); }
  // Error 9 outside 1 to Count.
  CommandBar& Bar(std::int32_t index);
  StatusBar& GetStatusBar() { return statusBar_; }

  std::vector<KeyBinding>& KeyBindings() { return keyBindings_; }
  // The command a key runs (0: none).
  std::int32_t BoundCommand(std::int32_t key, std::int32_t flags) const;

  // The user picks the command: Execute is raised with its id when the
  // command exists, is visible and is enabled; answers whether it was.
  bool UserExecute(std::int32_t id);
  std::function<void(std::int32_t id)> Execute;

  // A new popup bar of the set (Add with the position xtpBarPopup), empty,
  // held by the caller: it is not one of the set's bars (not counted, not
  // laid out) and goes when it is released, unless it is shown.
  std::shared_ptr<CommandBar> AddPopupBar(const std::string& title);
  // The popup bars shown as context menus (ShowPopup), in order: the last
  // is the one on the screen until the user picks an entry or clicks away.
  const std::vector<std::shared_ptr<const CommandBar>>& ShownPopups() const { return shownPopups_; }
  // Whether a menu of the bars is open: a shortcut menu shown stays on the
  // screen, in the menu's modal loop, until the user picks one of its
  // enabled entries or clicks away (a pick of a greyed entry leaves it
  // open), and meanwhile the form's other windows go on receiving their
  // messages and timers.
  bool MenuOpen() const { return menuOpen_; }
  // The user clicks away from the open menu: it closes, nothing picked.
  void UserDismissMenu() { menuOpen_ = false; }
  // The command whose edit box has the keyboard focus (0: none); giving an
  // edit box the focus.
  std::int32_t FocusedEdit() const { return focusedEdit_; }
  void FocusEdit(std::int32_t id) { focusedEdit_ = id; }

  platform::Faults faults;

  // --- Keys of the form (the accelerators) -----------------------------------------
  // The bars attached to a form see its keys before the form's focused
  // control does, as Windows translates accelerators in the message loop:
  // a key bound in KeyBindings (its Shift, Ctrl and Alt as the binding's
  // FSHIFT, FCONTROL and FALT) raises Execute with the bound id, unless the
  // id's command exists and is disabled; the key is then used up. A form has
  // at most one attached set; it is detached when the bars go.
  CommandBars() = default;
  CommandBars(const CommandBars&) = delete;
  CommandBars& operator=(const CommandBars&) = delete;
  ~CommandBars();
  void AttachToForm(const forms::Form& form);
  static CommandBars* OfForm(const forms::Form& form);
  // Runs the command bound to the key (VB Shift flags: 1 Shift, 2 Ctrl, 4
  // Alt); false when no binding takes the key.
  bool TranslateKey(std::int32_t keyCode, std::int32_t shift);

private:
  friend struct CommandBar;
  const forms::Form* attachedForm_ = nullptr;
  std::unordered_map<std::int32_t, CommandBarActionPtr> actions_;
  bool actionsEnabled_ = false;
  bool customization_ = false;
  forms::ImageManager* icons_ = nullptr;
  std::vector<CommandBar> bars_;
  StatusBar statusBar_;
  std::vector<KeyBinding> keyBindings_;
  std::vector<std::shared_ptr<const CommandBar>> shownPopups_;
  std::int32_t focusedEdit_ = 0;
  bool menuOpen_ = false;

public:
  // --- Popups, visibility of bars, layout and the user at the bars -------------------
  // The controls of a popup (a menu, a submenu or a drop-down button) in
  // order; a command without popup has none.
  void SetPopup(std::int32_t id, std::vector<std::int32_t> controls);
  const std::vector<std::int32_t>& PopupControls(std::int32_t id) const;
  // The sub-menu (a popup bar) of the command's popup controls (nullptr:
  // the command is no popup).
  CommandBar* PopupBar(std::int32_t id);
  const CommandBar* PopupBar(std::int32_t id) const;
  // Whether the command is a popup (it may hold no controls).
  bool HasPopup(std::int32_t id) const { return popups_.count(id) != 0; }
  // A popup control added with a caption of its own and no command behind
  // it (a menu bar's "&File"): the bar shows that caption.
  void SetPopupCaption(std::int32_t id, const std::string& caption) { popupCaptions_[id] = caption; }
  // The popup's own caption (empty: none; a command's caption is its action's).
  std::string PopupCaption(std::int32_t id) const {
    const auto it = popupCaptions_.find(id);
    return it == popupCaptions_.end() ? std::string() : it->second;
  }
  // The command's control on the bar at the position (from 1) is a split
  // button: a click runs the command, its arrow drops down these controls.
  // A control of the same command elsewhere stays a plain one.
  void SetSplitPopup(std::int32_t bar, std::int32_t id, std::vector<std::int32_t> controls);
  // The drop-down of the split button (empty: the control is no split
  // button there).
  const std::vector<std::int32_t>& SplitPopupControls(std::int32_t bar, std::int32_t id) const;
  // The type (xtpControl*) of the control id on the bar parent (a bar of the
  // set, a sub-menu or a popup bar): a split button there, a popup wherever
  // the command is one, else a plain button.
  std::int32_t ControlType(const CommandBar& parent, std::int32_t id) const;
  // The sub-menu of that control (CommandBarControl.CommandBar): the
  // split button's drop-down or the popup's menu; nullptr for a plain
  // control.
  CommandBar* SubMenu(const CommandBar& parent, std::int32_t id);
  // Shows or hides the bar at the position (from 1): a change raises
  // ToolBarVisibleChanged with the position and lays the bars out again.
  void ShowBar(std::int32_t index, bool visible);
  // The bars lay themselves out in a client area of the size (pixels): the
  // visible bars take their rows at the top (the menu bar 22 pixels, each
  // other bar 26), the visible status bar 22 pixels at the bottom; Resize
  // reports the rectangle left free. The size is kept for later layouts.
  static constexpr std::int32_t kMenuBarHeight = 22;
  static constexpr std::int32_t kToolBarHeight = 26;
  static constexpr std::int32_t kStatusBarHeight = 22;
  void RecalcLayout(std::int32_t width, std::int32_t height);
  void RecalcLayout();
  // The text of an edit box changes (typed by the user or set): the box's
  // text becomes it and ControlNotify is raised for the box, whether it
  // has the focus or not.
  void ChangeEditText(std::int32_t id, const std::string& text);
  // The user clicks into the edit box (it takes the keyboard focus) and
  // types the text character by character, each change notified.
  void UserType(std::int32_t id, const std::string& text);
  // A key goes down in the form (shift 1 Shift, 2 Ctrl, 4 Alt): while an
  // edit box of the bars has the keyboard focus CommandBarKeyDown is raised
  // with the bar of that box; a key left (KeyCode not 0) that a key binding
  // holds runs its command; Backspace that is left (without modifiers) takes
  // the focused edit box's last character away (the caret stays at the end
  // of what was typed), its change notified.
  // Answers the KeyCode as the handler left it (0 once something used it).
  std::int32_t UserKeyDown(std::int32_t keyCode, std::int32_t shift);
  // The user highlights a control in an open menu (ControlSelected).
  void UserHighlight(std::int32_t id);
  // The user shows or hides a bar in the customization dialog and closes
  // it (ToolBarVisibleChanged, then CustomizationDone).
  void UserCustomizeBar(std::int32_t index, bool visible);
  // The position (from 1) of the bar that holds the command, directly or
  // in one of its popups (0: none).
  std::int32_t BarOf(std::int32_t id) const;

  // The control's notification (NotifyData and Handled are not emulated).
  std::function<void(std::int32_t id, std::int32_t code)> ControlNotify;
  // The bar position of the focused control, the key (0 consumes it), the
  // modifier mask.
  std::function<void(std::int32_t bar, std::int32_t& keyCode, std::int32_t shift)> CommandBarKeyDown;
  std::function<void(std::int32_t id)> ControlSelected;
  std::function<void()> CustomizationDone;
  std::function<void(std::int32_t bar)> ToolBarVisibleChanged;
  std::function<void(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)> Resize;

private:
  // The position (from 1) of a bar of the set (0: the bar is none of them).
  std::int32_t IndexOf(const CommandBar& bar) const;
  std::map<std::int32_t, CommandBar> popups_;
  std::map<std::int32_t, std::string> popupCaptions_;
  std::map<std::pair<std::int32_t, std::int32_t>, CommandBar> splitPopups_;
  std::int32_t layoutWidth_ = -1;
  std::int32_t layoutHeight_ = -1;

public:
  // --- Looks and saved state (CommandBarsTheme.cpp) ---------------------------------
  // The visual theme (XTPPaintTheme): 0 Office 2000, 1 Office XP, 2 Office
  // 2003, 3 Windows XP, 4 Whidbey, 5 Office 2007, 6 the ribbon look of
  // Office 2010 and later. The bars start with 0.
  std::int32_t VisualTheme() const { return visualTheme_; }
  void VisualTheme(std::int32_t theme);
  // The tooltips of the bars: their style (2 the Office 2003 look, 5 the
  // Office 2007 look) and font.
  struct ToolTips {
    std::int32_t Style = 0;
    forms::Font Font;
  };
  ToolTips& ToolTipContext() { return toolTips_; }
  // The options of the bars: the font of menus and toolbars, whether a
  // toolbar always shows its expand button, and the icon sizes of normal
  // and large icons (SetIconSize), 16 and 32 pixels at first.
  struct BarOptions {
    forms::Font Font;
    bool ShowExpandButtonAlways = true;
    std::int32_t IconWidth = 16;
    std::int32_t IconHeight = 16;
    std::int32_t LargeIconWidth = 32;
    std::int32_t LargeIconHeight = 32;
    void SetIconSize(bool bLargeIcons, std::int32_t cx, std::int32_t cy) {
      (bLargeIcons ? LargeIconWidth : IconWidth) = cx;
      (bLargeIcons ? LargeIconHeight : IconHeight) = cy;
    }
  };
  BarOptions& Options() { return options_; }
  // The paint manager: flat toolbars (no gradient, no border) and the
  // metrics it measures the bars with, refreshed on demand.
  struct Painter {
    bool FlatToolBar = false;
    std::int32_t MetricsRefreshes = 0;
    void RefreshMetrics() { ++MetricsRefreshes; }
  };
  Painter& PaintManager() { return paint_; }
  // The library's process-wide settings (the style file).
  codejock::GlobalSettings& GetGlobalSettings() const { return CommandBarsGlobalSettings(); }
  // Whether the form's frame is drawn by the bars in the Office 2007 and
  // later looks (EnableOffice2007Frame).
  bool Office2007Frame() const { return office2007Frame_; }
  void EnableOffice2007Frame(bool value) { office2007Frame_ = value; }

  // What a state exchange takes in (StateOptions): the bars' places and
  // visibility, their controls; the others are kept for the caller.
  struct StateOptionSet {
    bool SerializeLayout = true;
    bool SerializeControls = false;
    bool SerializeDesignerControls = false;
    bool SerializeImages = false;
    bool SerializeOptions = false;
  };
  StateOptionSet& StateOptions() { return stateOptions_; }
  // Writes the bars' state into an exchange opened for writing, or takes
  // it from one opened for reading: each bar by its position and title
  // (shown or hidden, floating, where it may dock, its gripper; with
  // SerializeControls its controls, those of known commands only) and the
  // status bar's visibility. Bars the text does not name keep their state.
  // An unusable exchange fails with 5 and changes nothing.
  void DoPropExchange(PropExchange& px, const StateOptionSet& options);

private:
  std::int32_t visualTheme_ = 0;
  bool office2007Frame_ = false;
  ToolTips toolTips_;
  BarOptions options_;
  Painter paint_;
  StateOptionSet stateOptions_;
};

}  // namespace qy::codejock
