// The run-time registry branch HKEY_CURRENT_USER\Software\Tarnwick\<title>:
// created at start-up, deleted at a clean shut-down, so that a branch found at
// start-up tells that the previous run of Outlook ended without the shut-down.
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/MakerHosts.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/qyRegistry.h"

namespace qy::mSettings {

namespace {

constexpr const char* kMakerKey = "Software\\Tarnwick";

// Deletes the add-in's own branch, then the maker's key when nothing at all
// is left in it: other products of the maker keep their keys.
void DeleteAppBranch() {
  DeleteHKCUBranch(std::string(kMakerKey) + "\\" + G().gsAppTitle);
  qyRegistry oReg;
  oReg.ClassKey(platform::HKEY_CURRENT_USER);
  oReg.SectionKey(kMakerKey);
  if (oReg.KeyIsEmpty()) oReg.DeleteKey();
}

// The Properties element of the section "Outlook Addins" of the settings
// document; empty when there is none.
pugi::xml_node OutlookAddinsProperties() {
  const XmlDocPtr& doc = G().goSettingsDoc;
  if (!doc) return {};
  for (pugi::xml_node section : doc->document_element().children("Section")) {
    if (std::string_view(section.attribute("Name").value()) == "Outlook Addins") return section.child("Properties");
  }
  return {};
}

// Rewrites the section "Outlook Addins": one Property per entry of the add-in
// list, trimmed of blanks.
void RebuildOutlookAddins(std::string& vAddin) {
  const Globals& g = G();
  pugi::xml_node oProperties = OutlookAddinsProperties();
  HuntERR31::Check(static_cast<bool>(oProperties), ERR_GENERAL,
                   "The Outlook Addins section could not be found in the following settings file..." +
                       std::string(text::kCrLf) + g.gsSettingsFileName.string() + ".");
  for (pugi::xml_node oProperty = oProperties.child("Property"); oProperty;) {
    pugi::xml_node next = oProperty.next_sibling("Property");
    if (oProperty.attribute("OutlookAddin")) oProperties.remove_child(oProperty);
    oProperty = next;
  }
  for (const std::string& piece : text::Split(g.gsOutlookAddins, ",")) {
    vAddin = piece;
    oProperties.append_child("Property").append_attribute("OutlookAddin").set_value(text::Trim(piece).c_str());
  }
}

// Outlook's own values that let the add-in work with categories and keep it
// off the list of add-ins Outlook may disable.
void WriteOutlookValues() {
  const std::int32_t v = G().glOutlookVersion;
  if (v < 12) return;
  const std::string office = "Software\\Microsoft\\Office\\" + std::to_string(v) + ".0\\Outlook\\";
  const std::string preferences = office + "Preferences";
  mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, preferences, "AcceptCategories", std::int32_t{1}, true);
  mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, preferences, "SendPersonalCategories", std::int32_t{1}, true);
  if (v < 15) return;
  mShared::WriteRegistry(4, platform::HKEY_CURRENT_USER, office + "Resiliency\\DoNotDisableAddinList",
                         "TWQuillory.dsrAddIn", std::int32_t{1}, true);
}

// The number of starts since the last clean shut-down that the run-time
// branch holds; 0 when it holds none. A value that gives no such number (text
// that is no number, a number below 0 or too large to count on, a value of
// another type) cannot tell how the previous run ended: it is recorded and
// taken as one start that ended without its shut-down, so that the stale
// branch goes and the start-up goes on.
std::int32_t ReadStartupCount() {
  const Variant vStartupCount = mShared::GetRegSetting("Settings", "StartupCount", "0");
  std::int32_t lStartupCount = -1;
  IgnoreErrors([&] { lStartupCount = vb::CLng(vStartupCount); });
  if (lStartupCount >= 0 && lStartupCount < std::numeric_limits<std::int32_t>::max()) return lStartupCount;
  HuntERR31::CheckContinue(false, ERR_SAVE_ONLY,
                           "The start-up count of the run-time registry branch cannot be read; the previous run "
                           "is taken as ended without its shut-down",
                           "mSettings.RestoreRegSettings", "StartupCount", {vStartupCount});
  return 1;
}

}  // namespace

void RestoreRegSettings() {
  std::int32_t lStartupCount = 0;
  std::string vAddin;
  PassOn({"mSettings.RestoreRegSettings",
          {},
          "lStartupCount,vAddin,gsMenusFileName,gsEmailAddress",
          [&] {
            return Values{lStartupCount, vAddin, G().gsMenusFileName, G().gsEmailAddress};
          }},
         [&] {
           Globals& g = G();
           HuntERR31::Trace("mSettings.RestoreRegSettings");

           lStartupCount = ReadStartupCount();
           if (lStartupCount != 0) {
             // The previous run ended without its shut-down step.
             DeleteAppBranch();
             SaveRestartInfo(lStartupCount);
           }
           ++lStartupCount;
           mShared::SaveRegSetting("Settings", "StartupCount", lStartupCount);

           g.gsMenusFileName = GetXMLSetting("Settings", "MenusFileName", "").Text();
           g.gsEmailAddress = makerhosts::CheckedSupportAddress(
               GetXMLSetting("Settings", "EmailAddress", g.gsEmailAddress).Text(), "Settings\\EmailAddress");

           const std::string sAppFolder = g.gsAppFolder.string();
           mShared::SaveRegSetting("Settings", "AppFolder", sAppFolder);
           SaveXMLSetting("Settings", "AppFolder", sAppFolder);

           mShared::SaveRegSetting("Settings", "Version", GetXMLSetting("Settings", "Version", "1.0"));
           SaveXMLSetting("Settings", "Version", g.gsAppVersion);

           mShared::SaveRegSetting("Settings", "OutlookExtendedVersion", g.gsOutlookExtendedVersion);
           SaveXMLSetting("Settings", "OutlookExtendedVersion", g.gsOutlookExtendedVersion);

           mShared::SaveRegSetting("Settings", "OutlookAddins", g.gsOutlookAddins);
           RebuildOutlookAddins(vAddin);

           WriteOutlookValues();
         });
}

void SaveRestartInfo(std::int32_t lStartupCount) {
  TopLevel({"mSettings.SaveRestartInfo(lStartupCount)", [&] { return Values{lStartupCount}; }, {}, {}, ERR_SAVE_ONLY},
           [&] {
             SaveXMLSetting("Settings", "RestartCount", std::to_string(lStartupCount));
             SaveXMLSetting("Settings", "RestartTime", vb::GeneralDate(vb::Now()));
             if (G().gbDiagnostics) {
               // The trace of the run that ended uncleanly.
               const std::filesystem::path& folder = G().gsAppFolder;
               mFiles::CopyFile(folder / "DebugPrevious.log", folder / "DebugRestart.log", true);
               if (mFiles::FileExists(folder / "DebugPrevious.log")) mFiles::DeleteFile(folder / "DebugPrevious.log");
             }
           });
}

void RemoveRegSettings() {
  PassOn({"mSettings.RemoveRegSettings", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    SaveXMLSetting("Settings", "MenusFileName", G().gsMenusFileName);
    DeleteAppBranch();
  });
}

void DeleteHKCUBranch(const std::string& sRegPath) {
  std::string Key;
  std::vector<std::string> sKey;
  std::int32_t lKeyCount = 0;
  TopLevel({"mSettings.DeleteHKCUBranch(sRegPath)", [&] { return Values{sRegPath}; }, "Key,sKey,lKeyCount",
            [&] {
              VariantArray names(sKey.begin(), sKey.end());
              return Values{Key, Variant(std::move(names)), lKeyCount};
            },
            ERR_SAVE_ONLY},
           [&] {
             qyRegistry oReg;
             oReg.ClassKey(platform::HKEY_CURRENT_USER);
             oReg.SectionKey(sRegPath);
             // A key that cannot be opened has been reported there; nothing goes.
             if (!oReg.EnumerateSections(sKey, lKeyCount)) return;
             // Deepest first: every sub-key's tree before the key itself.
             for (const std::string& name : sKey) {
               Key = name;
               DeleteHKCUBranch(sRegPath + "\\" + Key);
             }
             HuntERR31::Check(oReg.DeleteKey(), ERR_SAVE_ONLY, "Failed to delete the registry key");
           });
}

}  // namespace qy::mSettings
