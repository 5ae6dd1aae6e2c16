#include "editor/mSettingsDock.h"

#include <cstddef>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "editor/EditorHooks.h"
#include "platform/codejock/DockingPane.h"

namespace qy::mSettings {
namespace {

// The library's output of an element appended to a text, without a stream.
class TextWriter : public pugi::xml_writer {
public:
  explicit TextWriter(std::string& sText) : sText_(sText) {}
  void write(const void* data, std::size_t size) override { sText_.append(static_cast<const char*>(data), size); }

private:
  std::string& sText_;
};

}  // namespace

void SaveCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t LastDockPosition, std::int32_t& DockPosition) {
  PassOn({"mSettings.SaveCEDockLayout(xDock,olExplorer,LastDockPosition,DockPosition)",
          [&] {
            return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr),
                          LastDockPosition, DockPosition};
          }},
         [&] {
           if (DockPosition == -1) DockPosition = xDock.Index();
           HuntERR31::Trace("mSettings.SaveCEDockLayout Position:" + std::to_string(DockPosition));
           bool bTaskPane = false;
           pugi::xml_node oDocks = hooks::editor::GetLayoutDocksElement(olExplorer, true, bTaskPane);
           if (!oDocks) return;
           if (pugi::xml_attribute a = oDocks.attribute("LastDockPosition")) {
             a.set_value(std::to_string(LastDockPosition).c_str());
           } else {
             oDocks.append_attribute("LastDockPosition") = std::to_string(LastDockPosition).c_str();
           }
           mSettings::SaveDockLayout(xDock, oDocks, DockPosition);
         });
}

void LoadCEDockLayout(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer,
                      std::int32_t& DockPosition) {
  std::string sXMLString;
  PassOn({"mSettings.LoadCEDockLayout(xDock,olExplorer,DockPosition)",
          [&] {
            return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr),
                          DockPosition};
          },
          "sXMLString", [&] { return Values{sXMLString}; }},
         [&] {
           if (DockPosition == -1) DockPosition = xDock.Index();
           HuntERR31::Trace("mSettings.LoadCEDockLayout Position:" + std::to_string(DockPosition));
           const pugi::xml_node oDock = hooks::editor::GetLayoutDockElement(olExplorer, DockPosition);
           if (!oDock) return;
           TextWriter out(sXMLString);
           oDock.print(out, "", pugi::format_raw);
           mSettings::LoadDockLayout(xDock, sXMLString);
         });
}

}  // namespace qy::mSettings
