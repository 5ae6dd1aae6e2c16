// A fixture for the main-window toolbar of Outlook 2003 and 2007: the add-in
// connected to an emulated Outlook whose main window carries the toolbar,
// with the menu options set by each case, and helpers that read the toolbar
// as the user sees it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Process.h"
#include "core/Text.h"
#include "menus/mExplorerBar.h"
#include "platform/Processes.h"
#include "platform/forms/User.h"
#include "platform/office/CommandBars.h"
#include "tests/addin/ExplWrapFixture.h"

namespace qy::test {

struct MenuOptions {
  bool derazozade = true;
  bool filter = true;
  bool search = true;
  std::int32_t engine = 4;
};

class ToolbarTest : public ExplWrapTest {
protected:
  void Begin(std::int32_t version, MenuOptions options = {}) {
    Start(version);
    Options(options);
  }
  static void Options(MenuOptions options) {
    Globals& g = G();
    g.gbDerazozadeMenu = options.derazozade;
    g.gbFilterMenu = options.filter;
    g.gbSearchMenu = options.search;
    g.gSearchEngineType = options.engine;
  }
  // The window's toolbar, named by the product title.
  office::CommandBarPtr ComboBar(std::int32_t index = 1) {
    return Explorer(index)->CommandBars()->Item(G().gsAppTitle);
  }
  // A new, empty temporary bar of the window.
  office::CommandBarPtr NewBar() {
    return Explorer()->CommandBars()->Add(std::string("Toolbar Test"), office::msoBarTop, false, true);
  }
  static office::CommandBarControlPtr Find(const office::CommandBarPtr& bar, const std::string& tag) {
    return bar->FindControl({}, {}, tag);
  }
  static office::CommandBarPopupPtr Popup(const office::CommandBarPtr& bar, const std::string& tag) {
    return std::dynamic_pointer_cast<office::CommandBarPopup>(bar->FindControl(office::msoControlPopup, {}, tag));
  }
  static office::CommandBarButtonPtr Button(const office::CommandBarPtr& bar, const std::string& tag) {
    return std::dynamic_pointer_cast<office::CommandBarButton>(bar->FindControl({}, {}, tag));
  }
  // The tags of the bar's controls in order; a combo box shows as
  // "combo<type>:<caption>".
  static std::vector<std::string> Tags(const office::CommandBarPtr& bar) {
    std::vector<std::string> out;
    for (const auto& c : bar->Controls()->All()) {
      if (c->Type() == office::msoControlComboBox) {
        out.push_back("combo" + std::to_string(c->HelpContextId()) + ":" + c->Caption());
      } else {
        out.push_back(c->Tag());
      }
    }
    return out;
  }
  // The tags of the controls that have a separator ahead of them.
  static std::vector<std::string> GroupStarts(const office::CommandBarPtr& bar) {
    std::vector<std::string> out;
    for (const auto& c : bar->Controls()->All())
      if (c->BeginGroup()) out.push_back(c->Tag());
    return out;
  }
  // The name of a button's picture ("" without one).
  static std::string PictureName(const office::CommandBarButtonPtr& button) {
    const office::PicturePtr picture = button->Picture();
    return picture ? picture->name : std::string();
  }
  // A root popup with the Tools popup the menu document gives it, holding
  // the built-in entries of the kind (tags "<prefix>.<name>").
  office::CommandBarPopupPtr RootPopup(const office::CommandBarPtr& bar, const std::string& prefix,
                                       const std::string& description, const std::vector<std::string>& toolEntries,
                                       const std::vector<std::string>& rootEntries = {}) {
    office::CommandBarPopupPtr root = Popup(bar, prefix + ".RootMenu");
    if (!root) {
      root = std::dynamic_pointer_cast<office::CommandBarPopup>(
          bar->Controls()->Add(office::msoControlPopup, {}, {}, {}, true));
      root->Tag(prefix + ".RootMenu");
    }
    root->DescriptionText(description);
    for (const std::string& name : rootEntries) {
      const auto type = name.rfind("Recent", 0) == 0 ? office::msoControlPopup : office::msoControlButton;
      root->CommandBar()
          ->Controls()
          ->Add(type, {}, {}, {}, true)
          ->Tag(type == office::msoControlPopup ? name : prefix + "." + name);
    }
    auto tools = std::dynamic_pointer_cast<office::CommandBarPopup>(
        root->CommandBar()->Controls()->Add(office::msoControlPopup, {}, {}, {}, true));
    tools->Tag("Tools");
    for (const std::string& name : toolEntries)
      tools->CommandBar()->Controls()->Add(office::msoControlButton, {}, {}, {}, true)->Tag(prefix + "." + name);
    return root;
  }
  // The Dialog program's user: the lines it will follow, those it left.
  void DialogWill(const std::string& lines) {
    forms::User::AppendScript(forms::User::ScriptFileFor(machine->folder()), lines + "\n");
  }
  std::string DialogScriptLeft() {
    std::string left;
    std::istringstream in(ReadBytes(forms::User::ScriptFileFor(machine->folder())));
    for (std::string line; std::getline(in, line);)
      if (!text::Trim(line).empty()) left += line + "\n";
    return left;
  }
  std::size_t DialogRuns() { return machine->processes().Started().size(); }

  static office::CommandBarButtonPtr ToolsEntry(const office::CommandBarPopupPtr& root, const std::string& tag) {
    const auto tools = Popup(root->CommandBar(), "Tools");
    return tools ? Button(tools->CommandBar(), tag) : nullptr;
  }
};

}  // namespace qy::test
