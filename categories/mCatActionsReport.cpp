// The rules as the Category Actions window's grid shows them: the grid is
// filled from the report part of the rules document, with the texts that
// differ between Outlook versions brought to the running one and the names
// of the folders of Move to Folder rules; the save writes the grid back as
// the report, rebuilds the index by trigger from it and writes the file.
// The default trigger mask is read and written here too.
#include <string>
#include <vector>

#include "categories/mCatActions.h"
#include "categories/mCatActionsDoc.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "platform/codejock/ReportControl.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mCatActions {
namespace {

using detail::ActionsDoc;
using detail::FindSection;
using detail::RuleAttribute;

constexpr const char* kNoReport = "The Action Report element could not be found in the moActionsDoc";
constexpr const char* kNoSection = "The action setting element could not be found in the moActionsDoc";

pugi::xml_node ActionReport() {
  const pugi::xml_node report = ActionsDoc()->document_element().child("ActionReport");
  HuntERR31::Check(static_cast<bool>(report), ERR_GENERAL, kNoReport);
  return report;
}

// The leading number of a text, rounded (0 when it begins with none).
std::int32_t LeadingNumber(const std::string& sText) {
  return vb::CLng(vb::Val(sText));
}

// A value of the grid as the document keeps it.
std::string ValueText(const codejock::ReportValue& v) {
  if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* d = std::get_if<double>(&v)) return vb::CStr(*d);
  return {};
}

// A stored value of a version-dependent action as the running Outlook
// offers it.
std::string ConvertedValue(std::int32_t lCatAction, const std::string& sValue) {
  const bool b2003 = G().glOutlookVersion == 11;
  if (lCatAction == 16 || lCatAction == 32) {
    if (!b2003) {
      if (sValue == "Not Applicable") return "Add Both";
      if (sValue == "No Attachment") return "Add Neither";
    } else {
      if (sValue == "Not Applicable") return "Add Attachment";
      if (sValue == "Add Neither" || sValue == "Add Email Text") return "No Attachment";
    }
  } else if (lCatAction == 128) {
    if (b2003) {
      for (const char* dated : {"Today", "Tomorrow", "This Week", "Next Week", "No Date"})
        if (sValue == dated) return "Add Flag";
    } else if (sValue == "Add Flag") {
      return "Today";
    }
  }
  return sValue;
}

// The texts of one rule as the save writes them.
struct RuleTexts {
  std::string categories, action, value, setting;
};

void SaveActionSetting(const RuleTexts& xRecord, std::int32_t lActionSetting) {
  PassOn({"mCatActions.SaveActionSetting(xRecord,lActionSetting)",
          [&] {
            return Values{Variant::Object("ReportRecord"), lActionSetting};
          }},
         [&] {
           pugi::xml_node section = FindSection(ActionsDoc()->document_element(), lActionSetting);
           HuntERR31::Check(static_cast<bool>(section), ERR_GENERAL, kNoSection);
           pugi::xml_node action = section.append_child("Action");
           action.append_attribute("Categories").set_value(xRecord.categories.c_str());
           action.append_attribute("Action").set_value(xRecord.action.c_str());
           action.append_attribute("Value").set_value(xRecord.value.c_str());
         });
}

void SaveActionSettings(const RuleTexts& xRecord) {
  std::int32_t lActionSetting = 0;
  PassOn({"mCatActions.SaveActionSettings(xRecord)", [&] { return Values{Variant::Object("ReportRecord")}; },
          "lActionSetting", [&] { return Values{lActionSetting}; }},
         [&] {
           lActionSetting = LeadingNumber(xRecord.setting);
           if (lActionSetting & 1) lActionSetting = GetDefaultActionSetting();
           for (std::int32_t bit = 2; bit <= 4096; bit <<= 1)
             if (lActionSetting & bit) SaveActionSetting(xRecord, bit);
         });
}

// Writes one rule into the report and the sections of its mask.
void SaveRule(pugi::xml_node report, const RuleTexts& rule) {
  pugi::xml_node record = report.append_child("ReportRecord");
  record.append_attribute("Categories").set_value(rule.categories.c_str());
  record.append_attribute("Action").set_value(rule.action.c_str());
  record.append_attribute("Value").set_value(rule.value.c_str());
  record.append_attribute("Setting").set_value(rule.setting.c_str());
  SaveActionSettings(rule);
}

}  // namespace

std::string CatActionCaption(std::int32_t lCatAction) {
  switch (lCatAction) {
    case 1:
      return "Move to Folder";
    case 2:
      return "Add Categories";
    case 4:
      return "Remove Categories";
    case 8:
      return "Read Status";
    case 16:
      return "Create Task";
    case 32:
      return "Create Appointment";
    case 64:
      return "Importance";
    case 128:
      return "Follow Up Flag";
    case 256:
      return "Follow Up Text";
    case 512:
      return "Follow Up Days";
    default:
      return std::to_string(lCatAction);
  }
}

std::int32_t GetDefaultActionSetting() {
  return PassOn({"mCatActions.GetDefaultActionSetting"}, [&] {
    LoadActionsDoc();
    // A report without the mask (written by hand or by an older release)
    // stands for the initial default, so its default rules save and run.
    const pugi::xml_attribute mask = ActionReport().attribute("DefaultActionSetting");
    return mask ? LeadingNumber(mask.value()) : detail::kInitialDefaultActionSetting;
  });
}

void SaveDefaultActionSetting(std::int32_t lDefaultActionSetting) {
  PassOn({"mCatActions.SaveDefaultActionSetting(lDefaultActionSetting)", [&] { return Values{lDefaultActionSetting}; }},
         [&] {
           LoadActionsDoc();
           pugi::xml_node report = ActionReport();
           pugi::xml_attribute a = report.attribute("DefaultActionSetting");
           if (!a) a = report.append_attribute("DefaultActionSetting");
           a.set_value(std::to_string(lDefaultActionSetting).c_str());
         });
}

std::string GetFolderName(const std::string& sFolderID) {
  std::string sFolderName, sEntryID, sStoreID, sDescription;
  std::int32_t lComma = 0;
  return Handled({"mCatActions.GetFolderName(sFolderID)", [&] { return Values{sFolderID}; },
                  "sFolderName,sEntryID,sStoreID,lComma",
                  [&] {
                    return Values{sFolderName, sEntryID, sStoreID, lComma};
                  }},
                 [&]() -> std::string {
                   const outlook::NameSpacePtr olNS = G().golApp->GetNamespace("MAPI");
                   const std::size_t comma = sFolderID.find(',');
                   if (sFolderID.empty() || comma == std::string::npos) return "Folder not found";
                   lComma = static_cast<std::int32_t>(comma) + 1;
                   sEntryID = sFolderID.substr(0, comma);
                   sStoreID = sFolderID.substr(comma + 1);
                   const outlook::FolderPtr olFolder = olNS->GetFolderFromID(sEntryID, sStoreID);
                   if (!olFolder) return "Folder not found";
                   sFolderName = olFolder->Name();
                   return sFolderName;
                 },
                 {.cleanUp =
                      [&](Failure& failure) {
                        sDescription = failure.error.description;
                        failure.error.number = static_cast<std::uint32_t>(failure.error.number) == 0x80020009u
                                                   ? ERR_CANCEL
                                                   : ERR_SAVE_ONLY;
                      },
                  .after = [&] { return sDescription; }});
}

void LoadActionReport(codejock::ReportControl& xReport) {
  std::int32_t lCatAction = 0, lActionSetting = 0;
  PassOn({"mCatActions.LoadActionReport(xReport)", [&] { return Values{Variant::Object("ReportControl")}; },
          "lCatAction,lActionSetting",
          [&] {
            return Values{lCatAction, lActionSetting};
          }},
         [&] {
           LoadActionsDoc();
           const pugi::xml_node report = ActionReport();
           for (pugi::xml_node rule : report.children()) {
             if (rule.type() != pugi::node_element) continue;
             lCatAction = LeadingNumber(RuleAttribute(rule, "Action"));
             lActionSetting = LeadingNumber(RuleAttribute(rule, "Setting"));
             if (G().glOutlookVersion == 11 && (lCatAction == 512 || lCatAction == 256)) continue;
             const codejock::ReportRecordPtr record = xReport.Records().Add();
             record->AddItem(std::string(rule.attribute("Categories").value()));
             record->AddItem(lCatAction)->Caption(CatActionCaption(lCatAction));
             const codejock::ReportRecordItemPtr value = record->AddItem(std::string(rule.attribute("Value").value()));
             const codejock::ReportRecordItemPtr setting = record->AddItem(lActionSetting);
             const std::string sValue = std::get<std::string>(value->Value());
             if (lCatAction == 1) {
               value->Caption(GetFolderName(sValue));
             } else {
               value->Value(ConvertedValue(lCatAction, sValue));
             }
             setting->Caption(ActionSettingCaption(lActionSetting));
           }
           xReport.Populate();
         });
}

void SaveActionReport(codejock::ReportControl& xReport) {
  PassOn({"mCatActions.SaveActionReport(xReport)", [&] { return Values{Variant::Object("ReportControl")}; }}, [&] {
    LoadActionsDoc();
    pugi::xml_node root = ActionsDoc()->document_element();
    while (pugi::xml_node section = root.child("ActionSetting")) root.remove_child(section);
    detail::CreateActionSettingSections();
    pugi::xml_node report = ActionReport();
    // Outlook 2003 does not show the Follow Up Days and Follow Up Text rules:
    // they are kept as they are, after the rules of the grid.
    std::vector<RuleTexts> kept;
    if (G().glOutlookVersion == 11) {
      for (pugi::xml_node record : report.children("ReportRecord")) {
        const std::int32_t lCatAction = LeadingNumber(record.attribute("Action").value());
        if (lCatAction != 256 && lCatAction != 512) continue;
        kept.push_back({record.attribute("Categories").value(), record.attribute("Action").value(),
                        record.attribute("Value").value(), record.attribute("Setting").value()});
      }
    }
    while (pugi::xml_node record = report.child("ReportRecord")) report.remove_child(record);

    const codejock::ReportRecords& records = xReport.Records();
    for (std::int32_t i = 0; i < records.Count(); ++i) {
      const codejock::ReportRecordPtr xRecord = records.Record(i);
      const RuleTexts rule{ValueText(xRecord->Item(0)->Value()), ValueText(xRecord->Item(1)->Value()),
                           ValueText(xRecord->Item(2)->Value()), ValueText(xRecord->Item(3)->Value())};
      if (rule.categories.empty() || rule.value.empty()) continue;
      SaveRule(report, rule);
    }
    for (const RuleTexts& rule : kept) SaveRule(report, rule);
    std::filesystem::path sFileName = G().gsActionsFileName;
    mFiles::SaveIndentedDoc(ActionsDoc(), sFileName, true, false);
  });
}

}  // namespace qy::mCatActions
