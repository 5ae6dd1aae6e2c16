// mMenus: the Standard criteria popup of the menu document and the fixed
// entries of its child popups (status, item types, importance, sensitivity,
// tasks, flags, size and the periods of each date field). Every entry is
// created as "Node." with Priority 4 and named by the renumbering that
// follows the generation.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "menus/mMenus.h"

namespace qy::mMenus {
namespace {

using HuntERR31::Trace;

constexpr const char* kNodeName = "Node.";
constexpr const char* kAddPath = "AddPathToComboBar";
constexpr const char* kAddDate = "AddDateToComboBar";

// One fixed entry: the texts and the two numbers it is written with.
struct Entry {
  const char* caption;
  const char* criteria;
  const char* action;
  const char* menuType;
  std::int32_t popupType;
  std::int16_t beginGroup;
};

// Appends one entry as the last child of oParent, its seven attributes in
// their order.
pugi::xml_node AppendEntry(pugi::xml_node oParent, const std::string& sCaption, const std::string& sCriteria,
                           const std::string& sAction, const std::string& sMenuType, std::int32_t lPopupType,
                           std::int16_t iBeginGroup) {
  return xml::Append(oParent, kNodeName,
                     {{"Caption", sCaption},
                      {"Criteria", sCriteria},
                      {"DescriptionText", sAction},
                      {"MenuType", sMenuType},
                      {"PopupType", std::to_string(lPopupType)},
                      {"Priority", "4"},
                      {"BeginGroup", std::to_string(iBeginGroup)}});
}

void AppendEntry(pugi::xml_node oParent, const Entry& e) {
  AppendEntry(oParent, e.caption, e.criteria, e.action, e.menuType, e.popupType, e.beginGroup);
}

ErrSite FillSite(const char* sSignature, const pugi::xml_node& rptElement, const XmlDocPtr& rptDoc) {
  return {sSignature, [&rptElement, &rptDoc] {
            return Values{Variant::Object("IXMLDOMElement", static_cast<bool>(rptElement)),
                          Variant::Object("DOMDocument", rptDoc != nullptr)};
          }};
}

// A fill procedure whose entries are one fixed table.
template <std::size_t N>
void FillFromTable(const char* sSignature, const char* sTrace, pugi::xml_node& rptElement, XmlDocPtr& rptDoc,
                   const Entry (&entries)[N]) {
  PassOn(FillSite(sSignature, rptElement, rptDoc), [&] {
    Trace(sTrace);
    for (const Entry& e : entries) AppendEntry(rptElement, e);
  });
}

}  // namespace

void AddStatusMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  PassOn(FillSite("mMenus.AddStatusMenu(rptElement,rptDoc)", rptElement, rptDoc), [&] {
    Trace("mMenus.AddStatusMenu");
    std::int32_t lPopupType = 22;
    AppendEntry(rptElement, "&Read", "Read", kAddPath, "Read Status", lPopupType, 0);
    AppendEntry(rptElement, "&Unread", "Read", kAddPath, "Read Status", lPopupType, 0);
    lPopupType = 30;
    AppendEntry(rptElement, "&Attachments", "Attachments", kAddPath, "Has Attachments", lPopupType, 0);
    AppendEntry(rptElement, "&No Attachments", "Attachments", kAddPath, "Has Attachments", lPopupType, 0);
    // Before Outlook 2010 the search menus cannot look for categories.
    lPopupType = G().glOutlookVersion > 13 ? 30 : 2;
    AppendEntry(rptElement, "&Categories", "Categories", kAddPath, "Has Categories", lPopupType, 0);
    AppendEntry(rptElement, "&No Categories", "Categories", kAddPath, "Has Categories", lPopupType, 0);
  });
}

void AddOutlookItemTypesMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  static constexpr const char* kType = "Outlook Item Type";
  static constexpr Entry kEntries[] = {
      {"Outlook &Appointment", "Outlook Appointment", kAddPath, kType, 16, 0},
      {"Outlook &Contact", "Outlook Contact", kAddPath, kType, 16, 0},
      {"Outlook &Email", "Outlook E-Mail Message", kAddPath, kType, 16, 0},
      {"Outlook &Journal Entry", "Outlook Journal Entry", kAddPath, kType, 16, 0},
      {"Outlook &Note", "Outlook Note", kAddPath, kType, 16, 0},
      {"Outlook &Task", "Outlook Task", kAddPath, kType, 16, 0},
      {"BMP File", "BMP File", kAddPath, kType, 16, 1},
      {"GIF File", "GIF File", kAddPath, kType, 16, 0},
      {"JPG File", "JPG File", kAddPath, kType, 16, 0},
      {"PNG File", "PNG File", kAddPath, kType, 16, 0},
      {"Adobe Acrobat Document", "Adobe Acrobat Document", kAddPath, kType, 16, 1},
      {"Text Document", "Text Document", kAddPath, kType, 16, 0},
      {"XML Document", "XML Document", kAddPath, kType, 16, 0},
  };
  FillFromTable("mMenus.AddOutlookItemTypesMenu(rptElement,rptDoc)", "mMenus.AddOutlookItemTypesMenu", rptElement,
                rptDoc, kEntries);
}

void AddImportanceMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  static constexpr Entry kEntries[] = {
      {"&High", "High", kAddPath, "Importance", 22, 0},
      {"&Normal", "Normal", kAddPath, "Importance", 22, 0},
      {"&Low", "Low", kAddPath, "Importance", 22, 0},
  };
  FillFromTable("mMenus.AddImportanceMenu(rptElement,rptDoc)", "mMenus.AddImportanceMenu", rptElement, rptDoc,
                kEntries);
}

void AddSensitivityMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  static constexpr Entry kEntries[] = {
      {"&Normal", "Normal", kAddPath, "Sensitivity", 22, 0},
      {"&Personal", "Personal", kAddPath, "Sensitivity", 22, 0},
      {"&Private", "Private", kAddPath, "Sensitivity", 22, 0},
      {"&Confidential", "Confidential", kAddPath, "Sensitivity", 22, 0},
  };
  FillFromTable("mMenus.AddSensitivityMenu(rptElement,rptDoc)", "mMenus.AddSensitivityMenu", rptElement, rptDoc,
                kEntries);
}

void AddTaskMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  static constexpr Entry kEntries[] = {
      {"Not &Started", "Not Started", kAddPath, "Task", 22, 0},
      {"&In Progress", "In Progress", kAddPath, "Task", 22, 0},
      {"&Completed", "Completed", kAddPath, "Task", 22, 0},
      {"&Not Completed", "Not Completed", kAddPath, "Task", 22, 0},
      {"&Waiting on Someone", "Waiting on Someone", kAddPath, "Task", 22, 0},
      {"&Deferred", "Deferred", kAddPath, "Task", 22, 0},
  };
  FillFromTable("mMenus.AddTaskMenu(rptElement,rptDoc)", "mMenus.AddTaskMenu", rptElement, rptDoc, kEntries);
}

void AddFlagsMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  PassOn(FillSite("mMenus.AddFlagsMenu(rptElement,rptDoc)", rptElement, rptDoc), [&] {
    Trace("mMenus.AddFlagsMenu");
    static constexpr Entry kFlagged[] = {{"&Flagged", "Flagged", kAddPath, "Flag", 22, 0}};
    // Outlook 2003 flags by colour.
    static constexpr Entry kColored[] = {
        {"&Colored Flag", "Colored Flag", kAddPath, "Flag", 22, 0},
        {"&Red Flag", "Red Flag", kAddPath, "Flag", 22, 0},
        {"&Blue Flag", "Blue Flag", kAddPath, "Flag", 22, 0},
        {"&Yellow Flag", "Yellow Flag", kAddPath, "Flag", 22, 0},
        {"&Green Flag", "Green Flag", kAddPath, "Flag", 22, 0},
        {"&Orange Flag", "Orange Flag", kAddPath, "Flag", 22, 0},
        {"&Purple Flag", "Purple Flag", kAddPath, "Flag", 22, 0},
    };
    static constexpr Entry kEvery[] = {
        {"&Completed Flag", "Completed Flag", kAddPath, "Flag", 22, 0},
        {"&No Flag", "No Flag", kAddPath, "Flag", 22, 0},
    };
    if (G().glOutlookVersion > 11) {
      for (const Entry& e : kFlagged) AppendEntry(rptElement, e);
    } else {
      for (const Entry& e : kColored) AppendEntry(rptElement, e);
    }
    for (const Entry& e : kEvery) AppendEntry(rptElement, e);
  });
}

void AddSizeMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  static constexpr Entry kEntries[] = {
      {"&Tiny: <10Kb", "Tiny", kAddPath, "Size", 22, 0},
      {"&Small: >10Kb <25Kb", "Small", kAddPath, "Size", 22, 0},
      {"&Medium: >25Kb <100Kb", "Medium", kAddPath, "Size", 22, 0},
      {"&Large: >100Kb <500Kb", "Large", kAddPath, "Size", 22, 0},
      {"&Very Large: >500Kb <1Mb", "Very Large", kAddPath, "Size", 22, 0},
      {"&Enormous: >5Mb", "Enormous", kAddPath, "Size", 22, 0},
  };
  FillFromTable("mMenus.AddSizeMenu(rptElement,rptDoc)", "mMenus.AddSizeMenu", rptElement, rptDoc, kEntries);
}

void AddDateOptionsMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  PassOn(FillSite("mMenus.AddDateOptionsMenu(rptElement,rptDoc)", rptElement, rptDoc), [&] {
    Trace("mMenus.AddDateOptionsMenu");
    struct Period {
      const char* caption;
      const char* period;
      const char* action;
      std::int32_t popupType;
      bool future;
    };
    static constexpr Period kPeriods[] = {
        {"&Today", "Today", kAddPath, 30, false},
        {"&Tomorrow", "Tomorrow", kAddPath, 30, true},
        {"&Yesterday", "Yesterday", kAddPath, 30, false},
        {"This &Week", "This Week", kAddPath, 30, false},
        {"&Next Week", "Next Week", kAddPath, 30, true},
        {"&Last Week", "Last Week", kAddPath, 30, false},
        {"Next 7 &Days", "Next 7 Days", kAddPath, 10, true},
        {"Last 7 &Days", "Last 7 Days", kAddPath, 10, false},
        {"This &Month", "This Month", kAddPath, 30, false},
        {"Next Mo&nth", "Next Month", kAddPath, 30, true},
        {"Last Mo&nth", "Last Month", kAddPath, 30, false},
        {"&On", "On", kAddDate, 30, false},
        {"On or &Before", "On or Before", kAddDate, 30, false},
        {"On or &After", "On or After", kAddDate, 30, false},
        {"Date Not &Set", "Date Not Set", kAddPath, 2, false},
    };
    if (!rptElement) HuntERR31::RaiseObjectNotSet();
    for (const Period& p : kPeriods) {
      // Only the fields that can lie ahead offer the future periods.
      const std::string_view sField = rptElement.attribute("Criteria").value();
      if (p.future && sField != "Start" && sField != "Expires" && sField != "Due") continue;
      AppendEntry(rptElement, p.caption, std::string(sField) + "." + p.period, p.action, "Date", p.popupType, 0);
    }
  });
}

void AddStandardMenu(pugi::xml_node& rptElement, XmlDocPtr& rptDoc) {
  PassOn(FillSite("mMenus.AddStandardMenu(rptElement,rptDoc)", rptElement, rptDoc), [&] {
    Trace("mMenus.AddStandardMenu");
    if (!rptElement) HuntERR31::RaiseObjectNotSet();
    const std::int32_t lVersion = G().glOutlookVersion;
    const pugi::xml_node oFirst = rptElement.first_child();
    pugi::xml_node oStandard =
        oFirst ? rptElement.insert_child_before(kNodeName, oFirst) : rptElement.append_child(kNodeName);
    if (!oStandard) HuntERR31::RaiseObjectNotSet();
    for (const auto& [name, value] : std::initializer_list<xml::Attribute>{{"Caption", "Standard"},
                                                                           {"Criteria", ""},
                                                                           {"DescriptionText", ""},
                                                                           {"MenuType", ""},
                                                                           {"PopupType", "30"},
                                                                           {"Priority", "4"},
                                                                           {"BeginGroup", "0"}})
      xml::Set(oStandard, name, value);

    pugi::xml_node oItemCategories = AppendEntry(oStandard, "Item Categories", "", "ByItemCategories", "", 286, 0);
    AppendEntry(oItemCategories, "Each Item", "", "EachItem", "", 286, 0);
    AppendEntry(oItemCategories, "Each Category", "", "EachItemCategory", "", 286, 0);

    using Fill = void (*)(pugi::xml_node&, XmlDocPtr&);
    struct Popup {
      Entry entry;
      Fill fill;
      bool present;
    };
    const Popup popups[] = {
        {{"St&atus", "Status", "", "", lVersion > 13 ? 20 : 30, 1}, &AddStatusMenu, true},
        {{"&Item Types", "Item Types", "", "", 16, 0}, &AddOutlookItemTypesMenu, true},
        {{"&Importance", "Importance", "", "Importance", 22, 0}, &AddImportanceMenu, true},
        {{"&Sensitivity", "Sensitivity", "", "Sensitivity", 6, 0}, &AddSensitivityMenu, true},
        {{"&Tasks", "Tasks", "", "Task", 22, 0}, &AddTaskMenu, true},
        {{"&Flags", "Flags", "", "Flag", 22, 0}, &AddFlagsMenu, true},
        {{"&Size", "Size", "", "Size", 22, 0}, &AddSizeMenu, true},
        {{"&Received", "Received", "", "Date", 22, 1}, &AddDateOptionsMenu, true},
        {{"&Sent", "Sent", "", "Date", 22, 0}, &AddDateOptionsMenu, true},
        {{"&Created", "Created", "", "Date", 22, 0}, &AddDateOptionsMenu, true},
        {{"&Modified", "Modified", "", "Date", 22, 0}, &AddDateOptionsMenu, true},
        {{"C&ompleted", "Completed", "", "Date", 22, 0}, &AddDateOptionsMenu, true},
        // Outlook 2003 has neither a flag completion date nor a start date.
        {{"F&lag Completed", "Flag Completed", "", "Date", 2, 0}, &AddDateOptionsMenu, lVersion > 11},
        {{"St&art", "Start", "", "Date", 22, 1}, &AddDateOptionsMenu, lVersion > 11},
        {{"&Due", "Due", "", "Date", 22, static_cast<std::int16_t>(lVersion > 11 ? 0 : 1)}, &AddDateOptionsMenu, true},
        {{"&Expires", "Expires", "", "Date", 2, 0}, &AddDateOptionsMenu, true},
        {{"&Date", "Date", "", "Date", 8, 1}, &AddDateOptionsMenu, true},
    };
    for (const Popup& p : popups) {
      if (!p.present) continue;
      // The fill procedure reads the popup's Criteria: it is written first.
      pugi::xml_node oPopup = AppendEntry(oStandard, p.entry.caption, p.entry.criteria, p.entry.action,
                                          p.entry.menuType, p.entry.popupType, p.entry.beginGroup);
      p.fill(oPopup, rptDoc);
    }
  });
}

}  // namespace qy::mMenus
