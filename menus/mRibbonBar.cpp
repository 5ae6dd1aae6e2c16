#include "menus/mRibbonBar.h"

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/office/CommandBars.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mRibbonBar {
namespace {

// The module's state while the add-in runs.
struct RibbonState {
  office::IRibbonUIPtr moRibbon;
  std::int32_t GroupDropDownIndex = 3;  // 1 All, 2 None, 3 Any
  std::int32_t ItemDropDownIndex = 1;   // 1 And, 2 Not, 3 Or, 4 OrNot
  // The master categories as last read from Outlook: name and colour.
  bool bCategoriesCached = false;
  std::vector<std::pair<std::string, std::int32_t>> colCategories;
};

RibbonState& S() { return P().State<RibbonState>(); }

using HuntERR31::Trace;

Variant ControlArg(const office::IRibbonControlPtr& Ctrl) { return Variant::Object("IRibbonControl", Ctrl != nullptr); }

// The add-in's twenty ribbon names.
constexpr std::array<const char*, 20> kRibbonNames = {
    "Quillory_Explorer",          "Quillory_Appointment",           "Quillory_Contact",
    "Quillory_DistributionList",  "Quillory_Journal",               "Quillory_MailCompose",
    "Quillory_MailRead",          "Quillory_MeetingRequestRead",    "Quillory_MeetingRequestSend",
    "Quillory_PostCompose",       "Quillory_PostRead",              "Quillory_RSS",
    "Quillory_Report",            "Quillory_Resend",                "Quillory_ResponseCompose",
    "Quillory_ResponseCounterPropose", "Quillory_ResponseRead",     "Quillory_SharingCompose",
    "Quillory_SharingRead",       "Quillory_Task"};

// The built-in main-window tabs that hold a categorize group.
constexpr std::array<const char*, 11> kCategorizeTabs = {
    "TabMail",        "TabCalendar",   "TabCalendarTableView",    "TabContacts",
    "TabTasks",       "TabNotes",      "TabJournals",             "TabAppointment",
    "TabRecurringAppointment", "TabTaskList", "TabDailyTaskList"};
// The built-in main-window tabs that hold a search group.
constexpr std::array<const char*, 7> kSearchTabs = {"TabMail",  "TabCalendar", "TabCalendarTableView", "TabContacts",
                                                    "TabTasks", "TabNotes",    "TabJournals"};

// The control ids an invalidation of sControlID with the mask reaches, in
// the order they are asked for.
std::vector<std::string> InvalidationIds(const std::string& sControlID, std::int32_t lRibbonType) {
  std::vector<std::string> ids;
  const std::int32_t lVersion = G().glOutlookVersion;
  if (lRibbonType & 2) {
    ids.push_back("tabInspector.grpQYDerazozade." + sControlID);
    ids.push_back("tabInspectorQuillory.grpQYDerazozade." + sControlID);
  }
  if (lRibbonType & 16) ids.push_back("tabInspectorQuillory." + sControlID);
  if (lVersion > 12) {
    if (lRibbonType & 8) ids.push_back("tabExplorerQuillory." + sControlID);
    if (lRibbonType & 1) {
      ids.push_back("tabExplorerQuillory.grpQYDerazozade." + sControlID);
      for (const char* tab : kCategorizeTabs) ids.push_back(std::string(tab) + ".grpQYDerazozade." + sControlID);
      if (lVersion > 14) ids.push_back("TabMessage.grpQYDerazozade." + sControlID);
    }
    if (lRibbonType & 4) {
      ids.push_back("tabExplorerQuillory.grpQYSearch." + sControlID);
      ids.push_back("TabSearchQuery.grpQYSearch." + sControlID);
      for (const char* tab : kSearchTabs) ids.push_back(std::string(tab) + ".grpQYSearch." + sControlID);
    }
  }
  return ids;
}

[[noreturn]] void NotBuilt(const std::string& sWhat) {
  Raise(ERR_SAVE_ONLY, sWhat + " is not built yet.");
}

}  // namespace

std::string RibbonMenu(const std::string& sRibbonID) {
  return PassOn({"mRibbonBar.RibbonMenu(sRibbonID)", [&] { return Values{sRibbonID}; }}, [&]() -> std::string {
    bool bKnown = false;
    for (const char* name : kRibbonNames)
      if (sRibbonID == name) bKnown = true;
    if (!bKnown) return {};
    // Outlook 2007 reads only the first customUI schema; later versions the
    // 2009 one.
    const char* sNamespace =
        G().glOutlookVersion >= 14 ? office::kCustomUINamespace2009 : office::kCustomUINamespace2006;
    return std::string("<customUI xmlns=\"") + sNamespace +
           "\" onLoad=\"Quillory_Ribbon\" loadImage=\"Quillory_GetImage\"/>";
  });
}

void Ribbon(const office::IRibbonUIPtr& oRibbon) {
  Trace("mRibbonBar.Ribbon");
  S().moRibbon = oRibbon;
}

office::IRibbonUIPtr Ribbon() { return S().moRibbon; }

void InvalidateRibbons(const std::string& sControlID, std::int32_t lRibbonType) {
  IgnoreErrors([&] {
    Trace("mRibbonBar.InvalidateRibbons ControlID:" + sControlID + " RibbonType:" + std::to_string(lRibbonType));
    const office::IRibbonUIPtr oRibbon = S().moRibbon;
    if (!oRibbon) return;
    if (sControlID.empty()) {
      oRibbon->Invalidate();
      return;
    }
    // The first refused request ends the whole request silently.
    for (const std::string& id : InvalidationIds(sControlID, lRibbonType)) oRibbon->InvalidateControl(id);
  });
}

std::int32_t GroupDropDownIndex() { return S().GroupDropDownIndex; }
void GroupDropDownIndex(std::int32_t value) { S().GroupDropDownIndex = value; }
std::int32_t ItemDropDownIndex() { return S().ItemDropDownIndex; }
void ItemDropDownIndex(std::int32_t value) { S().ItemDropDownIndex = value; }

std::string CreateRibbonRootMenu(const office::IRibbonControlPtr& Ctrl) {
  return PassOn({"mRibbonBar.CreateRibbonRootMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
                [&]() -> std::string { NotBuilt("The ribbon's root menu"); });
}

std::string CreateRecentRibbonCatMenu(const office::IRibbonControlPtr& Ctrl) {
  return PassOn({"mRibbonBar.CreateRecentRibbonCatMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
                [&]() -> std::string { NotBuilt("The ribbon's recent categorizations menu"); });
}

std::string CreateRecentRibbonSearchMenu(const office::IRibbonControlPtr& Ctrl) {
  return PassOn({"mRibbonBar.CreateRecentRibbonSearchMenu(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
                [&]() -> std::string { NotBuilt("The ribbon's recent searches menu"); });
}

bool EnableRecentRibbonCatMenu() {
  return PassOn({"mRibbonBar.EnableRecentRibbonCatMenu"},
                [&]() -> bool { NotBuilt("The recent categorizations list"); });
}

bool EnableRecentRibbonSearchMenu() {
  return PassOn({"mRibbonBar.EnableRecentRibbonSearchMenu"}, [&]() -> bool { NotBuilt("The recent searches list"); });
}

bool Quillory_RibbonVisible(const std::string& sCtrlTag) {
  return PassOn({"mRibbonBar.Quillory_RibbonVisible(sCtrlTag)", [&] { return Values{sCtrlTag}; }},
                [&]() -> bool { NotBuilt("The ribbon's visibility rules"); });
}

void RibbonControlReturn(const office::IRibbonControlPtr& Ctrl) {
  PassOn({"mRibbonBar.RibbonControlReturn(Ctrl)", [&] { return Values{ControlArg(Ctrl)}; }},
         [&] { NotBuilt("The ribbon's command dispatcher"); });
}

void DisplayContextMenu() {
  PassOn({"mRibbonBar.DisplayContextMenu"}, [&] {
    const office::CommandBarPtr olContextMenu = G().goContextMenuBar;
    HuntERR31::Check(olContextMenu != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    const office::CommandBarControlsPtr olControls = olContextMenu->Controls();
    office::CommandBarControlPtr olCategorize;
    const std::int32_t lCount = olControls->Count();
    for (std::int32_t i = 1; i <= lCount && !olCategorize; ++i) {
      const office::CommandBarControlPtr olControl = olControls->Item(i);
      if (olControl->Caption() == "Categor&ize") olCategorize = olControl;
    }
    std::int32_t lBefore = 1;
    bool bBeginGroup = false;
    if (olCategorize) {
      lBefore = olCategorize->Index();
      if (mSettings::GetXMLSettingFlag("Options", "RemoveContextMenu", true)) {
        bBeginGroup = olCategorize->BeginGroup();
        olCategorize->Delete();
      } else {
        ++lBefore;
      }
    }
    std::optional<std::int32_t> before;
    if (lBefore <= olControls->Count()) before = lBefore;
    const office::CommandBarControlPtr olPopup = olControls->Add(office::msoControlPopup, {}, {}, before, true);
    olPopup->Caption(G().gsAppTitle);
    olPopup->Tag("Derazozade.RootMenu");
    olPopup->DescriptionText("32");
    olPopup->BeginGroup(bBeginGroup);
    olPopup->Visible(true);
  });
}

bool Load2007CategoriesCollection(const std::string& sSource, const std::string& sCallingSource,
                                  const outlook::CategoriesPtr& olCategories, bool bTest) {
  bool bIconChanges = false;
  bool bColor = false;
  return TopLevel(
      {"mRibbonBar.Load2007CategoriesCollection(sSource,sCallingSource,olCategories,bTest)",
       [&] { return Values{sSource, sCallingSource, Variant::Object("Categories", olCategories != nullptr), bTest}; },
       "bIconChanges,olCatColor", [&] { return Values{bIconChanges, bColor}; }, ERR_SAVE_ONLY},
      [&]() -> bool {
        Trace("mRibbonBar.Load2007CategoriesCollection Source:" + sSource);
        outlook::CategoriesPtr oCategories = olCategories;
        if (!oCategories) {
          const outlook::ApplicationPtr olApp = G().golApp;
          HuntERR31::Check(olApp != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
          oCategories = olApp->Session()->Categories();
        }
        std::vector<std::pair<std::string, std::int32_t>> colNew;
        const std::int32_t lCount = oCategories->Count();
        for (std::int32_t i = 1; i <= lCount; ++i) {
          const outlook::CategoryPtr olCategory = oCategories->Item(i);
          colNew.emplace_back(olCategory->Name(), olCategory->Color());
        }
        RibbonState& s = S();
        const bool bTestNow = bTest && s.bCategoriesCached;
        if (bTestNow) {
          bool bNamesChanged = colNew.size() != s.colCategories.size();
          for (const auto& entry : colNew) {
            bool bFound = false;
            for (const auto& cached : s.colCategories) {
              if (cached.first != entry.first) continue;
              bFound = true;
              if (cached.second != entry.second) bColor = true;
            }
            if (!bFound) bNamesChanged = true;
          }
          if (bNamesChanged) mSinkExpl::ReloadCEMasterCategories();
          if (!bNamesChanged && !bColor) return false;
        }
        // A new list: the icons change when a name or a colour differs from
        // what was cached (a first list counts as a change).
        bIconChanges = !s.bCategoriesCached || colNew != s.colCategories;
        s.colCategories = std::move(colNew);
        s.bCategoriesCached = true;
        return bIconChanges;
      },
      false);
}

}  // namespace qy::mRibbonBar
