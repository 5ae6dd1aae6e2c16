#include "settings_ui/layouts/mSettingsTaskPaneFloat.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "platform/win/Windows.h"

namespace qy::mSettings {

namespace {
constexpr const char* kMainWindowClass = "rctrl_renwnd32";
}  // namespace

void SaveTaskPaneFloatPosition(const office::TaskPaneContentPtr& qyTaskPane) {
  platform::HWND hWndTaskPane = 0;
  TopLevel({"mSettings.SaveTaskPaneFloatPosition(qyTaskPane)",
            [&] { return Values{Variant::Object("qyTaskPane", qyTaskPane != nullptr)}; }, "hWndTaskPane",
            [&] { return Values{vb::Hex(static_cast<std::int32_t>(hWndTaskPane))}; }, ERR_SAVE_ONLY},
           [&] {
             if (!qyTaskPane) HuntERR31::RaiseObjectNotSet();
             hWndTaskPane = Win().GetAncestor(qyTaskPane->Hwnd(), platform::GA_ROOT);
             platform::RECT rect{};
             HuntERR31::Check(hWndTaskPane != 0 && Win().GetWindowRect(hWndTaskPane, rect), ERR_SAVE_ONLY,
                              "The task pane's window was not found.");
             // A pane set floating is still inside its main window until
             // Office gives it a window of its own: the main window's place
             // is no floating place.
             if (Win().GetClassName(hWndTaskPane) == kMainWindowClass) return;
             SaveXMLSetting("Category Editor", "Left", rect.left);
             SaveXMLSetting("Category Editor", "Top", rect.top);
           });
}

}  // namespace qy::mSettings
