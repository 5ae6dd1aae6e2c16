// The search-syntax localization: the file Localizations.xml with the
// keywords of every search language, the small cache that holds the chosen
// language only, and the language facts of Windows and Outlook that the
// error report and the options read.
#include <memory>
#include <sstream>
#include <string>

#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mFiles.h"
#include "core/mHardware.h"
#include "core/mSettings.h"
#include "core/mTools.h"
#include "platform/outlook/Application.h"

namespace qy::mSettings {

namespace {

namespace fs = std::filesystem;

// The document element and the embedded first copy, by the data-file row.
const char* const kRootName = dataFiles::Row(dataFiles::kLocalizations).root.data();
// Used as C strings, so the texts in the data-file row must be zero-terminated and last as long as
// these pointers.
const char* const kResourceName = dataFiles::Row(dataFiles::kLocalizations).name.data();
// Compared as text with the Version of the file on disk. The embedded resource must carry the same
// text; otherwise each fresh load of the cache would replace the file again.
constexpr const char* kCurrentVersion = "2.0";
// The option value that leaves the choice to the Windows language; GetLocalizationLanguage
// translates it into a real language name.
constexpr const char* kSystemDefault = "(System Default)";
constexpr const char* kUniversal = "(Universal)";
constexpr const char* kEnglishUS = "English - US";
// A language entry with this text counts as no language at all, like an empty one.
constexpr const char* kUndefined = "Undefined";

// The state these functions share: the path of the localization file, the cache moLocalizationDoc
// with the syntax section of one language, and the language ids and names, where an empty text
// means not yet known.
SettingsState& S() {
  return P().settings;
}

// The first node that path selects under node, with $name bound to name.
// Names come from files and options: they are never spliced into the path.
pugi::xml_node SelectByName(pugi::xml_node node, const char* path, const std::string& name) {
  // A null node gives a null result, so a missing document or language falls through to the
  // caller's own check.
  if (!node) return {};
  pugi::xpath_variable_set vars;
  vars.set("name", name.c_str());
  // The variable must be in the set before the query is compiled, because pugixml resolves names
  // at that point. The set must also outlive the query, which the order of declaration ensures.
  const pugi::xpath_query query(path, &vars);
  return node.select_node(query).node();
}

pugi::xml_node Root(const XmlDocPtr& oDoc) {
  return oDoc ? oDoc->document_element() : pugi::xml_node();
}

// The first Property child of oProperties that carries the attribute sProperty
// (matched exactly, case included).
pugi::xml_node FindProperty(pugi::xml_node oProperties, const std::string& sProperty) {
  for (pugi::xml_node oProperty : oProperties.children("Property"))
    if (oProperty.attribute(sProperty.c_str())) return oProperty;
  return {};
}

// The Properties element of a section of the cache.
pugi::xml_node CachedProperties(const std::string& sSectionName) {
  // Null both when nothing is cached and when the section is not there; this function does not
  // load the cache.
  return SelectByName(Root(S().moLocalizationDoc), "Section[@Name=$name]/Properties", sSectionName);
}

// Compact text without a declaration, used to put the whole cache into the error record.
std::string XmlText(const XmlDoc& oDoc) {
  std::ostringstream out;
  oDoc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

// Replaces the file by the add-in's resource and loads it into a new
// document. A file that cannot be deleted stays in use as it is.
XmlDocPtr RewriteFromResource(const fs::path& sFileName) {
  IgnoreErrors([&] { mFiles::DeleteFile(sFileName); });
  mTools::LoadDataIntoFile(kResourceName, sFileName, true);
  auto oDoc = std::make_shared<XmlDoc>();
  bool bNewFile = false;
  mFiles::LoadDoc(oDoc, sFileName, kRootName, bNewFile);
  // Here a new file means that the resource did not arrive on disk, so it is an error. In
  // LoadLocalizationDoc the same flag is what leads to this function.
  HuntERR31::Check(!bNewFile, ERR_GENERAL, "The Localizations.xml file could not be created.");
  return oDoc;
}

}  // namespace

// --- Keywords --------------------------------------------------------------------

std::string GetLocalization(const std::string& sSectionName, const std::string& sProperty,
                            const std::string& sDefault) {
  return PassOn({"mSettings.GetLocalization(sSectionName,sProperty,sDefault)",
                 [&] {
                   return Values{sSectionName, sProperty, sDefault};
                 }},
                [&]() -> std::string {
                  // Must come first: it fills the cache that the lookups below search, and returns
                  // at once when the cache exists.
                  LoadLocalizationDoc();
                  const std::string sFileName = S().msLocalizationsFileName.string();
                  // Shared by both kinds of miss: it records the cache as evidence, then either
                  // raises an error or notes the miss and lets the caller go on with the default.
                  const auto missing = [&](const char* source, const std::string& sText) {
                    if (S().moLocalizationDoc) HuntERR31::WriteErrorText(XmlText(*S().moLocalizationDoc), source);
                    // An empty default means that there is no keyword to fall back on, so the miss
                    // becomes an error instead of an empty answer.
                    if (sDefault.empty()) Raise(ERR_GENERAL, sText);
                    HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, sText, source, "sSectionName,sProperty,sDefault",
                                             {sSectionName, sProperty, sDefault});
                  };

                  const pugi::xml_node oProperties = CachedProperties(sSectionName);
                  if (!oProperties) {
                    missing("mSettings.GetLocalization.1",
                            "The section element could not be found in the following localization file..." +
                                std::string(text::kCrLf) + sFileName + ".");
                    // Not remembered, unlike a missing property: there is no section to put it in,
                    // so each further request reports the miss again.
                    return sDefault;
                  }
                  const pugi::xml_node oProperty = FindProperty(oProperties, sProperty);
                  if (!oProperty) {
                    missing("mSettings.GetLocalization.2",
                            "The property element could not be found in the following localization file..." +
                                std::string(text::kCrLf) + sFileName + ".");
                    // Remembered in the cache, so that the next request is answered silently.
                    SaveLocalization(sSectionName, sProperty, sDefault);
                    return sDefault;
                  }
                  return oProperty.attribute(sProperty.c_str()).value();
                });
}

// Writes to the cache only, not to Localizations.xml, so the value is gone after
// ResetLocalizationDoc. The cache must be loaded already; without it the section check below
// fails.
void SaveLocalization(const std::string& sSectionName, const std::string& sProperty, const std::string& sValue) {
  PassOn({"mSettings.SaveLocalization(sSectionName,sProperty,sValue)",
          [&] {
            return Values{sSectionName, sProperty, sValue};
          }},
         [&] {
           pugi::xml_node oProperties = CachedProperties(sSectionName);
           HuntERR31::Check(static_cast<bool>(oProperties), ERR_GENERAL,
                            "The " + sSectionName +
                                " section could not be found in the following localizations file..." +
                                std::string(text::kCrLf) + S().msLocalizationsFileName.string() + ".");
           pugi::xml_node oProperty = FindProperty(oProperties, sProperty);
           if (!oProperty) oProperty = oProperties.append_child("Property");
           pugi::xml_attribute oAttribute = oProperty.attribute(sProperty.c_str());
           if (!oAttribute) oAttribute = oProperty.append_attribute(sProperty.c_str());
           oAttribute.set_value(sValue.c_str());
         });
}

// --- The cache ------------------------------------------------------------------

void LoadLocalizationDoc() {
  // The cache is built from local documents and stored in the last step, so a load that fails
  // part-way leaves it empty and the next call starts afresh.
  if (S().moLocalizationDoc) return;
  bool bNewFile = false;
  fs::path sBackupFolder;
  std::string sLanguage, sLanguageID;
  PassOn({"mSettings.LoadLocalizationDoc",
          {},
          "bNewFile,sBackupFolder,sLanguage,sLanguageID",
          [&] {
            return Values{bNewFile, sBackupFolder.string(), sLanguage, sLanguageID};
          }},
         [&] {
           const fs::path sFileName = S().msLocalizationsFileName;
           auto oDoc = std::make_shared<XmlDoc>();
           mFiles::LoadDoc(oDoc, sFileName, kRootName, bNewFile);

           // A root without a Version is taken as current.
           const pugi::xml_attribute oVersion = Root(oDoc).attribute("Version");
           // A new file or one with the Version "1.0" is replaced by the resource; one with "2.0"
           // goes to the backup branch.
           if (bNewFile || (oVersion && std::string(oVersion.value()) != kCurrentVersion)) {
             oDoc = RewriteFromResource(sFileName);
           } else {
             // Only a file that was accepted is backed up, so a replacement from the resource does
             // not overwrite the earlier backup.
             sBackupFolder = sFileName.parent_path() / "Backup";
             if (!mFiles::FolderExists(sBackupFolder)) mFiles::CreateFolder(sBackupFolder);
             if (mFiles::FileExists(sFileName)) mFiles::CopyFile(sFileName, sBackupFolder / sFileName.filename(), true);
           }

           sLanguage = GetLocalizationLanguage(oDoc);
           // Read after GetLocalizationLanguage, which fills msOSLanguageID; before that call it
           // could still be empty.
           sLanguageID = S().msOSLanguageID;
           // With no usable language the Windows version code decides: 16 gives the universal
           // keywords, 15 the US English ones.
           if (sLanguage.empty() || sLanguage == kUndefined)
             sLanguage = mHardware::OSVersion() > 15 ? kUniversal : kEnglishUS;

           pugi::xml_node oLanguage = SelectByName(Root(oDoc), "Languages/Language[@Name=$name]", sLanguage);
           if (!oLanguage) {
             // Copied before sLanguage can change below, so both notes name the language that was
             // first looked for.
             const Values vars{sLanguage, sFileName.string()};
             HuntERR31::CheckContinue(false, ERR_SAVE_ONLY,
                                      "The '" + sLanguage + "' element could not be found in the localization file.",
                                      "mSettings.LoadLocalizationDoc.1", "sLanguage, msLocalizationsFileName", vars);
             oDoc = RewriteFromResource(sFileName);
             // Searched again because nodes belong to their document, and oDoc is now a different
             // one.
             oLanguage = SelectByName(Root(oDoc), "Languages/Language[@Name=$name]", sLanguage);
             // Only US English has a further fallback. Any other language still missing after the
             // replacement, say "German", ends at the check below.
             if (!oLanguage && sLanguage == kEnglishUS) {
               HuntERR31::CheckContinue(
                   false, ERR_SAVE_ONLY,
                   "The '" + std::string(kEnglishUS) + "' element still could not be found in the localization file.",
                   "mSettings.LoadLocalizationDoc.2", "sLanguage, msLocalizationsFileName", vars);
               sLanguage = kUniversal;
               oLanguage = SelectByName(Root(oDoc), "Languages/Language[@Name=$name]", sLanguage);
               // Stored as the option too, so that a later load asks for the universal keywords
               // directly.
               SaveXMLSetting("Options", "SearchLanguageName", std::string(kUniversal));
             }
             HuntERR31::Check(static_cast<bool>(oLanguage), ERR_SAVE_ONLY,
                              "The '%1' element could not be found in the following localization file...||%2",
                              {sLanguage, sFileName.string()});
           }

           const pugi::xml_node oSection = SelectByName(oLanguage, "Section[@Name=$name]", "Search Syntax");
           HuntERR31::Check(static_cast<bool>(oSection), ERR_GENERAL,
                            "The 'Search Syntax' element could not be found under the '%1' element in the following "
                            "localization file...||%2",
                            {sLanguage, sFileName.string()});

           auto oCache = std::make_shared<XmlDoc>();
           // A deep copy under a new root, so the full document with all its languages can be
           // released when this function ends. CachedProperties relies on the section being a
           // direct child of this root.
           oCache->append_child("Localization").append_copy(oSection);
           S().moLocalizationDoc = oCache;
         });
}

// Returns the name of the search language to load and on the way records the Windows language id
// and name, in the shared state and in the settings. LoadLocalizationDoc depends on both the
// result and the recorded id.
std::string GetLocalizationLanguage(const XmlDocPtr& oLocalizationsDoc) {
  SettingsState& s = S();
  return TopLevel(
      {"mSettings.GetLocalizationLanguage(oLocalizationsDoc)",
       [&] { return Values{Variant::Object("DOMDocument", oLocalizationsDoc != nullptr)}; },
       "msOSLanguageID,msOSLanguageName,msSearchLanguageName",
       [&] {
         return Values{s.msOSLanguageID, s.msOSLanguageName, s.msSearchLanguageName};
       }},
      [&]() -> std::string {
        if (s.msOSLanguageID.empty()) s.msOSLanguageID = mHardware::GetOSLanguageID();
        const pugi::xml_node oOSLanguage =
            SelectByName(Root(oLocalizationsDoc), "OSLanguages/OSLanguage[@ID=$name]", s.msOSLanguageID);
        // A Windows language that the file does not list ends the work here; an empty result makes
        // LoadLocalizationDoc choose its own fallback.
        HuntERR31::Check(static_cast<bool>(oOSLanguage), ERR_SAVE_ONLY,
                         "The localized 'OSLanguage' element could not be found.");
        // Replaces a name that OSLanguageName may have taken from the built-in table, so the
        // file's wording wins once it has been read.
        s.msOSLanguageName = oOSLanguage.attribute("Name").value();
        SaveXMLSetting("Settings", "OSLanguageID", s.msOSLanguageID);
        SaveXMLSetting("Settings", "OSLanguageName", s.msOSLanguageName);
        s.msSearchLanguageName = GetXMLSettingText("Options", "SearchLanguageName", kSystemDefault);
        // The default maps through the Windows language entry; any other option text is returned
        // unchanged, and whether the file has it is checked by the caller.
        if (s.msSearchLanguageName == kSystemDefault) return oOSLanguage.attribute("Language").value();
        return s.msSearchLanguageName;
      },
      std::string());
}

// The cache holds a single section, so the list of languages is read from the file again. Loading
// the cache first gives an outdated or missing file the chance to be replaced before that.
ElementRef GetLanguagesElement() {
  return PassOn({"mSettings.GetLanguagesElement"}, [&]() -> ElementRef {
    LoadLocalizationDoc();
    const fs::path sFileName = S().msLocalizationsFileName;
    auto oDoc = std::make_shared<XmlDoc>();
    bool bNewFile = false;
    mFiles::LoadDoc(oDoc, sFileName, kRootName, bNewFile);
    const pugi::xml_node oLanguages = Root(oDoc).child("Languages");
    HuntERR31::Check(static_cast<bool>(oLanguages), ERR_GENERAL,
                     "The 'Languages' element could not be found in the following localization file...||%1",
                     {sFileName.string()});
    return ElementRef{oDoc, oLanguages};
  });
}

// Needed after the search language changes: the next request builds the cache anew and reads the
// option again. The language ids and names in the shared state are kept.
void ResetLocalizationDoc() {
  S().moLocalizationDoc.reset();
}

// --- Language facts, computed once per run ---------------------------------------

std::string OSLanguageID() {
  SettingsState& s = S();
  if (s.msOSLanguageID.empty()) s.msOSLanguageID = mHardware::GetOSLanguageID();
  return s.msOSLanguageID;
}

// Gives the name that loading the localization file recorded, or the one from the built-in table
// if no load has set it yet.
std::string OSLanguageName() {
  SettingsState& s = S();
  if (s.msOSLanguageName.empty()) s.msOSLanguageName = mHardware::LanguageName(OSLanguageID());
  return s.msOSLanguageName;
}

// May return "(System Default)" itself, since the option is not translated here. Once filled, the
// text stays until GetLocalizationLanguage reads the option again.
std::string SearchLanguageName() {
  SettingsState& s = S();
  if (s.msSearchLanguageName.empty())
    s.msSearchLanguageName = GetXMLSettingText("Options", "SearchLanguageName", kSystemDefault);
  return s.msSearchLanguageName;
}

// Returns the id as decimal text or, on failure, a description of the error in its place. Callers
// tell the two apart by msOutlookLanguageID, which is filled only on success.
std::string OutlookLanguageID() {
  SettingsState& s = S();
  if (!s.msOutlookLanguageID.empty()) return s.msOutlookLanguageID;
  std::string sResult;
  return Handled({"mSettings.OutlookLanguageID",
                  {},
                  "msOutlookLanguageID",
                  [&] { return Values{s.msOutlookLanguageID}; },
                  ERR_SAVE_ONLY},
                 [&] {
                   const std::shared_ptr<outlook::Application> olApp = G().golApp;
                   if (!olApp) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
                   s.msOutlookLanguageID = std::to_string(olApp->LanguageID(outlook::msoLanguageIDUI));
                   SaveXMLSetting("Settings", "OutlookLanguageID", s.msOutlookLanguageID);
                   return s.msOutlookLanguageID;
                 },
                 // The failure becomes the answer; nothing is kept, so the next call asks again.
                 {.cleanUp =
                      [&](Failure& failure) {
                        // Kept in the local text and not in the shared state, so that the error
                        // report can show it while the id still counts as unknown.
                        sResult = "'" + failure.error.description + "' at Line " + std::to_string(failure.error.line);
                      },
                  .after = [&] { return sResult; }});
}

std::string OutlookLanguageName() {
  SettingsState& s = S();
  if (s.msOutlookLanguageName.empty()) {
    // This call must come before the test below, because it is what fills msOutlookLanguageID.
    const std::string sLanguageID = OutlookLanguageID();
    // While Outlook cannot tell its language (before the hub holds Outlook,
    // or when the query fails) the name is not kept: a later call, with
    // Outlook at hand, finds the real one.
    if (s.msOutlookLanguageID.empty()) return mHardware::LanguageName(sLanguageID);
    s.msOutlookLanguageName = mHardware::LanguageName(sLanguageID);
    // Reached only with a real id, so a failure text never gets into the settings as a language
    // name.
    SaveXMLSetting("Settings", "OutlookLanguageName", s.msOutlookLanguageName);
  }
  return s.msOutlookLanguageName;
}

}  // namespace qy::mSettings
