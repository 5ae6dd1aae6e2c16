// Services that other work builds; the least bodies here stand in until then.
#include <string>

#include "addin/mComboDoc.h"
#include "addin/mLayoutScopes.h"
#include "addin/mSettingsTaskPane.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "platform/win/Windows.h"

namespace qy {

namespace mLayouts {

// provisional: built by the window events work
bool LoadLayoutsDoc() {
  return PassOn({"mLayouts.LoadLayoutsDoc"}, [&] {
    Globals& g = G();
    if (g.goLayoutsDoc) return false;
    bool bNewFile = false;
    XmlDocPtr oDoc;
    mFiles::LoadDoc(oDoc, g.gsLayoutsFileName, "Layouts", bNewFile);
    pugi::xml_node oRoot = oDoc->document_element();
    if (!oRoot.attribute("Version")) oRoot.append_attribute("Version").set_value("1.0");
    if (!oRoot.attribute("CategoryEditorSharedPosition"))
      oRoot.append_attribute("CategoryEditorSharedPosition").set_value("0");
    g.goLayoutsDoc = oDoc;
    return bNewFile;
  });
}

}  // namespace mLayouts

namespace mSettings {

// provisional: built by the window events work
void SaveTaskPaneFloatPosition(const office::TaskPaneContentPtr& qyTaskPane) {
  TopLevel({"mSettings.SaveTaskPaneFloatPosition(qyTaskPane)", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    platform::RECT rect{};
    HuntERR31::Check(Win().GetWindowRect(TaskPaneTopWindow(qyTaskPane), rect), ERR_SAVE_ONLY,
                     "The task pane's window rectangle could not be read.");
    SaveXMLSetting("Category Editor", "Left", rect.left);
    SaveXMLSetting("Category Editor", "Top", rect.top);
  });
}

}  // namespace mSettings

namespace mComboDoc {

// provisional: built by the window events work
void UpdateRecentExplCatMenu(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                             std::int32_t PopupType) {
  PassOn({"mComboDoc.UpdateRecentExplCatMenu(olExplorer,olComboBar,PopupType)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr),
                          Variant::Object("CommandBar", olComboBar != nullptr), PopupType};
          }},
         [&] { Raise(ERR_SAVE_ONLY, "The toolbar's recent categorizations are not built yet."); });
}

}  // namespace mComboDoc

}  // namespace qy
