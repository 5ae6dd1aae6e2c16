#include "platform/office/OfficeDialogs.h"

#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/Names.h"
#include "platform/Registry.h"
#include "platform/forms/DialogWindow.h"
#include "platform/forms/User.h"
#include "platform/win/Windows.h"

namespace qy::office {
namespace {

using forms::ControlInfo;
using forms::Step;
using forms::UserActionError;
using forms::WindowInfo;
using platform::HWND;

constexpr int kDescriptionId = 36;  // the Customize dialog's description box
constexpr int kCloseId = 2;         // IDCANCEL
constexpr int kThemeListId = 1001;
constexpr const char* kThemeList = "Office Theme";

class CustomizeDialog : public forms::detail::DialogWindow {
public:
  CustomizeDialog(platform::Machine& machine, HWND owner)
      : DialogWindow(machine, owner, "Customize", "bosa_sdm_Mso96") {
    Open(420, 360);
    AddChild("Static", "Toolbars", 0xFFFF, {12, 12, 400, 30});
    AddChild("RichEdit20W", "", kDescriptionId, {12, 270, 400, 318});
    SetDefaultChild(AddChild("Button", "Close", kCloseId, {325, 327, 400, 350}));
  }

  WindowInfo DescribeWindow() override {
    WindowInfo info;
    info.kind = forms::WindowKind::Form;
    info.hwnd = hwnd();
    info.caption = caption();
    info.className = className();
    ControlInfo close;
    close.type = "Button";
    close.name = close.caption = "Close";
    close.isDefault = close.isCancel = true;
    info.controls.push_back(close);
    return info;
  }

  void Perform(const Step& step) override {
    if (PerformCommonStep(step)) return;
    switch (step.kind) {
      case Step::Kind::Press:
      case Step::Kind::Click:
        if (!platform::names::EqualNoCase(step.target, "Close")) {
          throw UserActionError("The window \"Customize\" has no button \"" + step.target + "\"");
        }
        done_ = true;
        return;
      case Step::Kind::Close:
      case Step::Kind::Cancel:
        done_ = true;
        return;
      case Step::Kind::Key:
        if (step.number == platform::VK_RETURN || step.number == platform::VK_ESCAPE) done_ = true;
        return;
      default:
        NotAStepFor(step, "the window \"Customize\"");
    }
  }
  bool Finished() override { return done_; }
  void PerformDefault() override { done_ = true; }

protected:
  void OnCommand(int id) override {
    if (id == kCloseId || id == 1) done_ = true;
  }

private:
  bool done_ = false;
};

std::string ThemeKey(std::int32_t officeVersion) {
  return "Software\\Microsoft\\Office\\" + std::to_string(officeVersion) + ".0\\Common";
}
const char* ThemeValue(std::int32_t officeVersion) {
  return officeVersion < 15 ? "Theme" : "UI Theme";
}

class OptionsDialog : public forms::detail::DialogWindow {
public:
  OptionsDialog(platform::Machine& machine, HWND owner, std::int32_t officeVersion, const std::string& appName)
      : DialogWindow(machine, owner, appName + " Options", "NUIDialog"),
        version_(officeVersion),
        themes_(OfficeThemes(officeVersion)) {
    const std::uint32_t current = ReadTheme();
    for (std::size_t i = 0; i < themes_.size(); ++i)
      if (themes_[i].code == current) selected_ = static_cast<int>(i);
    shown_ = selected_;
    Open(640, 480);
    // Office draws the whole dialog in one window of its own.
    AddChild("NetUIHWND", "", 0, {0, 0, 640, 440});
    AddChild("Static", kThemeList, 0xFFFF, {12, 12, 200, 30});
    list_ = AddChild("ComboBox", ThemeName(), kThemeListId, {210, 12, 400, 30});
    forms::detail::AddOkCancel(*this, 448);
  }

  WindowInfo DescribeWindow() override {
    WindowInfo info = forms::detail::DescribeListWindow(
        *this, "General options for working with " + caption().substr(0, caption().find(' ')) + ".");
    ControlInfo list;
    list.type = "ComboBox";
    list.name = kThemeList;
    for (const OfficeTheme& t : themes_) list.items.push_back(t.name);
    list.value = selected_;
    list.caption = ThemeName();
    info.controls.push_back(list);
    forms::detail::DescribeAcceptCancel(info, "OK");
    return info;
  }

  void Perform(const Step& step) override {
    if (PerformCommonStep(step)) return;
    switch (step.kind) {
      case Step::Kind::Choose:
      case Step::Kind::Pick: {
        if (!platform::names::EqualNoCase(step.target, kThemeList)) {
          throw UserActionError("The window \"" + caption() + "\" has no list \"" + step.target + "\"");
        }
        int index = -1;
        if (step.kind == Step::Kind::Pick) {
          index = static_cast<int>(step.number);
        } else {
          for (std::size_t i = 0; i < themes_.size(); ++i)
            if (platform::names::EqualNoCase(themes_[i].name, step.text)) index = static_cast<int>(i);
        }
        if (index < 0 || index >= static_cast<int>(themes_.size())) {
          throw UserActionError("The list \"Office Theme\" has no item \"" +
                                (step.kind == Step::Kind::Pick ? std::to_string(step.number) : step.text) + "\"");
        }
        selected_ = index;
        win_.SetWindowText(list_, ThemeName());
        return;
      }
      default:
        if (!PerformAcceptCancelStep(step)) NotAStepFor(step, "the window \"" + caption() + "\"");
    }
  }
  bool Finished() override { return done_; }
  void PerformDefault() override { done_ = true; }

protected:
  void OnCommand(int id) override {
    if (id == platform::IDOK) {
      // Only a changed option is stored.
      if (selected_ >= 0 && selected_ != shown_) WriteTheme(themes_[static_cast<std::size_t>(selected_)].code);
      done_ = true;
    } else if (id == platform::IDCANCEL) {
      done_ = true;
    }
  }

private:
  std::string ThemeName() const { return selected_ >= 0 ? themes_[static_cast<std::size_t>(selected_)].name : ""; }
  // The theme in force; Office's default (the first of the list) when none
  // was stored.
  std::uint32_t ReadTheme() {
    std::uint32_t value = themes_.empty() ? 0 : themes_.front().code;
    platform::Registry& reg = machine_.registry();
    platform::HKEY key = 0;
    if (reg.RegOpenKeyEx(platform::HKEY_CURRENT_USER, ThemeKey(version_), platform::KEY_READ, &key) !=
        platform::ERROR_SUCCESS)
      return value;
    std::uint32_t type = 0;
    std::uint32_t data = 0;
    std::uint32_t size = sizeof data;
    if (reg.RegQueryValueEx(key, ThemeValue(version_), &type, reinterpret_cast<std::uint8_t*>(&data), &size) ==
            platform::ERROR_SUCCESS &&
        type == platform::REG_DWORD)
      value = data;
    reg.RegCloseKey(key);
    return value;
  }
  void WriteTheme(std::uint32_t code) {
    platform::Registry& reg = machine_.registry();
    platform::HKEY key = 0;
    if (reg.RegCreateKeyEx(platform::HKEY_CURRENT_USER, ThemeKey(version_), platform::KEY_SET_VALUE, &key, nullptr) !=
        platform::ERROR_SUCCESS)
      return;
    reg.RegSetValueEx(key, ThemeValue(version_), platform::REG_DWORD, reinterpret_cast<const std::uint8_t*>(&code),
                      sizeof code);
    reg.RegCloseKey(key);
  }

  std::int32_t version_;
  std::vector<OfficeTheme> themes_;
  int selected_ = -1;
  int shown_ = -1;  // the theme in force when the dialog opened
  HWND list_ = 0;
  bool done_ = false;
};

}  // namespace

std::vector<OfficeTheme> OfficeThemes(std::int32_t officeVersion) {
  if (officeVersion < 14) return {};
  if (officeVersion == 14) return {{1, "Blue"}, {2, "Silver"}, {3, "Black"}};
  return {{0, "White"}, {1, "Light Gray"}, {2, "Dark Gray"}};
}

void ShowCustomizeDialog(platform::Machine& machine, HWND owner) {
  CustomizeDialog dialog(machine, owner);
  dialog.RunModal();
}

void ShowOptionsDialog(platform::Machine& machine, HWND owner, std::int32_t officeVersion, const std::string& appName) {
  OptionsDialog dialog(machine, owner, officeVersion, appName);
  dialog.RunModal();
}

}  // namespace qy::office
