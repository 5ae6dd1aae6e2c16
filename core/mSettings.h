// mSettings: the settings document Settings.xml, the search-syntax
// localization file, the application paths fixed at start-up and the
// run-time registry branch.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Process.h"
#include "core/Variant.h"

namespace qy::mSettings {

// --- Settings document -----------------------------------------------------
void LoadSettingsDoc();
void UpgradeSettingsDoc(pugi::xml_node oElement);
void CreateXMLSection(XmlDoc& oDoc, const std::string& sSectionName, const std::string& sSectionVersion,
                      const std::string& sPropertiesVersion, const std::string& sReportsVersion);
// The key's text, or vDefault (as passed) when the section or key is missing.
Variant GetXMLSetting(const std::string& sSectionName, const std::string& sProperty, const Variant& vDefault);
// Convenience readers over GetXMLSetting.
std::string GetXMLSettingText(const std::string& sSectionName, const std::string& sProperty,
                              const std::string& sDefault);
bool GetXMLSettingFlag(const std::string& sSectionName, const std::string& sProperty, bool bDefault);
void SaveXMLSetting(const std::string& sSectionName, const std::string& sProperty, const Variant& vValue);

// --- Search-syntax localization ---------------------------------------------
std::string GetLocalization(const std::string& sSectionName, const std::string& sProperty, const std::string& sDefault);
void SaveLocalization(const std::string& sSectionName, const std::string& sProperty, const std::string& sValue);
void LoadLocalizationDoc();
std::string GetLocalizationLanguage(const XmlDocPtr& oLocalizationsDoc);
// The Languages element; the handle keeps its document alive.
struct ElementRef {
  XmlDocPtr doc;
  pugi::xml_node node;
};
ElementRef GetLanguagesElement();
void ResetLocalizationDoc();
std::string OSLanguageID();
std::string OSLanguageName();
std::string SearchLanguageName();
std::string OutlookLanguageID();
std::string OutlookLanguageName();

// --- Application paths and start-up environment ------------------------------
void InitAppSettings(const std::shared_ptr<outlook::Application>& olApp);
void GetAppFolder();
std::string OutlookAddins(const std::shared_ptr<outlook::Application>& olApp);
void CorrectLocalizationsFilename();

// --- Run-time registry branch ---------------------------------------------------
void RestoreRegSettings();
void SaveRestartInfo(std::int32_t lStartupCount);
void RemoveRegSettings();
void DeleteHKCUBranch(const std::string& sRegPath);

}  // namespace qy::mSettings
