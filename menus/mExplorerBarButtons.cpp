#include "menus/mExplorerBarButtons.h"

#include <functional>
#include <memory>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mGraphics.h"
#include "menus/CBar.h"
#include "menus/Commands.h"

namespace qy::mExplorerBar {
namespace {

// What a control gets when it is created (the tag first).
struct Creation {
  std::int32_t type = office::msoControlButton;
  std::string tag = {};
  std::string tooltip = {};
  std::string action = {};  // DescriptionText
  bool beginGroup = false;
  std::int32_t faceId = 0;
  std::string caption = {};
  std::int32_t style = -1;  // -1: not set
  // The face's bitmap resource on Outlook 2007 and on Outlook 2003 (its
  // mask is the resource of the name followed by "Mask"); empty: none.
  std::string bitmap2007 = {};
  std::string bitmap2003 = {};
  std::int32_t priority = 1;
};

// A fixed button of the toolbar gets its wrapper: one per Tag, serving the
// button in every main window.
void SinkButton(const office::CommandBarControlPtr& control) {
  hooks::AddIn().SinkButton(hooks::ButtonFamily::ExplorerBar, control);
}

// The face of the running Outlook version: the picture and its mask.
void SetBitmapFace(const office::CommandBarButtonPtr& button, const Creation& c) {
  const std::string& sBitmap = G().glOutlookVersion > 11 ? c.bitmap2007 : c.bitmap2003;
  if (sBitmap.empty()) return;
  button->Picture(mGraphics::LoadResBitmap(sBitmap));
  button->Mask(mGraphics::LoadResBitmap(sBitmap + "Mask"));
}

// The control of the type and tag among the bar's own controls, or a new
// temporary one at the end with its creation values.
office::CommandBarControlPtr FindOrCreate(
    const office::CommandBarPtr& bar, const Creation& c,
    const std::function<void(const office::CommandBarControlPtr&)>& created = {}) {
  office::CommandBarControlPtr control = bar->FindControl(c.type, {}, c.tag);
  if (control) return control;
  control = bar->Controls()->Add(c.type, {}, {}, {}, true);
  control->Tag(c.tag);
  if (!c.tooltip.empty()) control->TooltipText(c.tooltip);
  control->DescriptionText(c.action);
  control->BeginGroup(c.beginGroup);
  control->Priority(c.priority);
  if (!c.caption.empty()) control->Caption(c.caption);
  if (auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control)) {
    if (c.faceId) button->FaceId(c.faceId);
    SetBitmapFace(button, c);
    if (c.style >= 0) button->Style(c.style);
  }
  if (created) created(control);
  return control;
}

// The tags of the toolbar's own buttons and of the Tools entries.
constexpr const char* kBarButtons[] = {"ExplorerUndo",   "ExplorerRedo",       "ExplorerCopy",  "ExplorerPaste",
                                       "EditCategories", "RemoveExplorerTags", "RemoveFilters", "RemoveSearches"};
constexpr const char* kToolsEntries[] = {
    "EditCatActions", "DisableCatActions", "ApplyCatActions", "DerazozadeBySubject", "Help", "Updates", "About",
    "Layout",         "Configure"};

}  // namespace

void SinkExplorerBarButtons(const office::CommandBarPtr& olComboBar) {
  IgnoreErrors([&] {
    if (!olComboBar) return;
    const auto sink = [](const office::CommandBarPtr& bar, const char* sTag) {
      IgnoreErrors([&] {
        if (const office::CommandBarControlPtr button =
                bar->FindControl(office::msoControlButton, {}, std::string(sTag)))
          SinkButton(button);
      });
    };
    for (const char* sTag : kBarButtons) sink(olComboBar, sTag);
    const auto oTools = std::dynamic_pointer_cast<office::CommandBarPopup>(
        olComboBar->FindControl(office::msoControlPopup, {}, std::string("Tools")));
    if (!oTools) return;
    for (const char* sTag : kToolsEntries) sink(oTools->CommandBar(), sTag);
  });
}

void AddExplorerBarButtons(const office::CommandBarPtr& olComboBar, bool bEnableDropDowns) {
  std::int32_t PopupType = 0;
  PassOn(
      {"mExplorerBar.AddExplorerBarButtons(olComboBar,bEnableDropDowns)",
       [&] {
         return Values{Variant::Object("CommandBar", olComboBar != nullptr), bEnableDropDowns};
       },
       "PopupType", [&] { return Values{PopupType}; }},
      [&] {
        HuntERR31::Trace("mExplorerBar.AddExplorerBarButtons");
        if (!olComboBar) HuntERR31::RaiseObjectNotSet();
        const Globals& g = G();
        const auto button = [&](const Creation& c, bool bHide) {
          const office::CommandBarControlPtr control = FindOrCreate(olComboBar, c);
          if (bHide) control->Visible(false);
          SinkButton(control);
        };
        const auto popup = [&](const Creation& c, std::int32_t lPopupType) {
          PopupType = lPopupType;
          FindOrCreate(olComboBar, c, [&](const office::CommandBarControlPtr& p) { p->Enabled(bEnableDropDowns); });
          PopupType = 0;
        };
        const auto disabled = [](const office::CommandBarControlPtr& b) { b->Enabled(false); };
        const Creation undoRedo[] = {
            {.tag = "ExplorerUndo", .tooltip = "Undo Categorization", .action = commands::kExplorerUndo, .faceId = 128},
            {.tag = "ExplorerRedo",
             .tooltip = "Redo Categorization",
             .action = commands::kExplorerRedo,
             .faceId = 129}};
        for (const Creation& c : undoRedo) SinkButton(FindOrCreate(olComboBar, c, disabled));
        button({.tag = "ExplorerCopy",
                .tooltip = "Copy Categories",
                .action = commands::kCopyExplorerCategories,
                .beginGroup = true,
                .bitmap2007 = "Copy2007",
                .bitmap2003 = "Copy"},
               false);
        button({.tag = "ExplorerPaste",
                .tooltip = "Paste Categories",
                .action = commands::kPasteExplorerCategories,
                .bitmap2007 = "Paste2007",
                .bitmap2003 = "Paste"},
               false);
        button({.tag = "EditCategories",
                .tooltip = "Display Category Editor",
                .action = commands::kEditCategories,
                .beginGroup = true,
                .bitmap2007 = "EditCategories2007",
                .bitmap2003 = "EditCategories"},
               false);
        if (g.gbDerazozadeMenu)
          popup({.type = office::msoControlPopup,
                 .tag = "Derazozade.RootMenu",
                 .tooltip = g.gsAppTitle + " Derazozade Menu",
                 .action = "1",
                 .beginGroup = true},
                1);
        button({.tag = "RemoveExplorerTags",
                .tooltip = "Remove Category ComboBoxes",
                .action = commands::kRemoveExplorerTags,
                .beginGroup = true,
                .bitmap2007 = "RemoveTag2007",
                .bitmap2003 = "RemoveTag"},
               true);
        if (g.gbFilterMenu)
          popup({.type = office::msoControlPopup,
                 .tag = "Filter.RootMenu",
                 .tooltip = g.gsAppTitle + " Filter Menu",
                 .action = "2",
                 .beginGroup = true},
                2);
        button({.tag = "RemoveFilters",
                .tooltip = "Remove Filter ComboBoxes",
                .action = commands::kRemoveFilterBoxes,
                .beginGroup = true,
                .bitmap2007 = "RemoveFilter",
                .bitmap2003 = "RemoveFilter"},
               true);
        if (g.gSearchEngineType != 0) {
          if (g.gbSearchMenu)
            popup({.type = office::msoControlPopup,
                   .tag = "Search.RootMenu",
                   .tooltip = g.gsAppTitle + " Search Menu",
                   .action = std::to_string(g.gSearchEngineType),
                   .beginGroup = true},
                  g.gSearchEngineType);
          button({.tag = "RemoveSearches",
                  .tooltip = "Remove Search ComboBoxes",
                  .action = commands::kRemoveSearchBoxes,
                  .beginGroup = true,
                  .bitmap2007 = "RemoveSearch",
                  .bitmap2003 = "RemoveSearch"},
                 true);
        }
        CBar::GetComboBarSettings(olComboBar, "Explorer");
        const office::CommandBarControlPtr oTools = FindOrCreate(olComboBar, {.type = office::msoControlPopup,
                                                                              .tag = "Tools",
                                                                              .tooltip = g.gsAppTitle + " Tools Menu",
                                                                              .beginGroup = true,
                                                                              .caption = "Tools"});
        oTools->Visible(!g.gbDerazozadeMenu && !g.gbFilterMenu && !g.gbSearchMenu);
        const office::CommandBarPtr oToolsBar = std::static_pointer_cast<office::CommandBarPopup>(oTools)->CommandBar();
        const Creation entries[] = {
            {.tag = "EditCatActions",
             .action = commands::kEditCatActions,
             .caption = "&Create Category Actions...",
             .style = office::msoButtonIconAndCaption,
             .bitmap2007 = "Actions2007",
             .bitmap2003 = "Actions2007",
             .priority = 4},
            {.tag = "DisableCatActions",
             .action = commands::kDisableCatActions,
             .caption = "&Disable All Category Actions",
             .style = office::msoButtonIconAndCaption,
             .bitmap2007 = "DisableActions2007",
             .bitmap2003 = "DisableActions2007"},
            {.tag = "ApplyCatActions",
             .action = commands::kApplyCatActions,
             .caption = "&Apply Actions to Selected Item(s)",
             .style = office::msoButtonIconAndCaption,
             .bitmap2007 = "ApplyActions2007",
             .bitmap2003 = "ApplyActions2007"},
            {.tag = "DerazozadeBySubject",
             .action = commands::kDerazozadeBySubject,
             .beginGroup = true,
             .caption = "Apply Categories by &Subject",
             .style = office::msoButtonIconAndCaption},
            {.tag = "Help",
             .action = commands::kHelp,
             .beginGroup = true,
             .faceId = 984,
             .caption = g.gsAppTitle + " &Help",
             .style = office::msoButtonIconAndCaption},
            {.tag = "Updates",
             .action = commands::kUpdates,
             .faceId = 1922,
             .caption = "Check for &Updates",
             .style = office::msoButtonIconAndCaption},
            {.tag = "About",
             .action = commands::kAbout,
             .faceId = 1922,
             .caption = "About " + g.gsAppTitle,
             .style = office::msoButtonCaption},
            {.tag = "Layout",
             .action = commands::kLayout,
             .beginGroup = true,
             .caption = "&Category Editor Layout...",
             .style = office::msoButtonIconAndCaption,
             .bitmap2007 = "OutlookView",
             .bitmap2003 = "OutlookView"},
            {.tag = "Configure",
             .action = commands::kConfigure,
             .caption = "&Options...",
             .style = office::msoButtonCaption},
        };
        for (const Creation& c : entries) {
          const office::CommandBarControlPtr entry =
              FindOrCreate(oToolsBar, c, [&](const office::CommandBarControlPtr& e) {
                if (c.tag == "DisableCatActions")
                  std::static_pointer_cast<office::CommandBarButton>(e)->State(
                      g.gbDisableCatActions ? office::msoButtonDown : office::msoButtonUp);
              });
          SinkButton(entry);
        }
        CBar::OrderComboBar(olComboBar);
        CBar::SetBeginGroups(olComboBar);
      });
}

}  // namespace qy::mExplorerBar
