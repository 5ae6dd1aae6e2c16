// The first step of the start-up chain: the add-in folder and the paths,
// names and texts that must be known before anything is recorded or loaded.
#include <string>

#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Installation.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/Machine.h"
#include "platform/Ui.h"
#include "platform/office/AddIn.h"
#include "platform/outlook/Application.h"

namespace qy::mSettings {

// Fixes the paths, names and texts of the add-in at start-up, then compares the Outlook version
// stored in the settings with the running one. InitAppSettings takes the folder from the module
// path and falls back on GetAppFolder, which looks it up in the registry.
// CorrectLocalizationsFilename copies to the localization path, so that path is assigned just
// before the call. G().glOutlookVersion must be set beforehand, since it is only read here.
void InitAppSettings(const std::shared_ptr<outlook::Application>& olApp) {
  Globals& g = G();
  // These locals live outside the work lambda because the value list for error reports reads them
  // by reference. The values in that list must stay in the order of the names beside it.
  std::string sOutlookExtendedVersion;
  std::int32_t lOutlookVersion = 0;
  PassOn({"mSettings.InitAppSettings(olApp)", [&] { return Values{Variant::Object("Application", olApp != nullptr)}; },
          "sOutlookExtendedVersion,lOutlookVersion,gsAppTitle,gsAppVersion,gsAppFolder,gsOutlookExtendedVersion,"
          "glOutlookVersion",
          [&] {
            return Values{sOutlookExtendedVersion, lOutlookVersion,        g.gsAppTitle,
                          g.gsAppVersion,          g.gsAppFolder.string(), g.gsOutlookExtendedVersion,
                          g.glOutlookVersion};
          }},
         [&] {
           g.gsAppFolder = P().module.path.parent_path();
           if (g.gsAppFolder.empty()) GetAppFolder();
           // Without its folder the add-in has nowhere to keep anything: it
           // stays inactive rather than writing at the root of a drive.
           HuntERR31::Check(!g.gsAppFolder.empty(), ERR_CANCEL, "The AppPath could not be found.");
           g.gsErrorFileName = g.gsAppFolder / "Error.log";
           g.gsSettingsFileName = dataFiles::DefaultPath(dataFiles::kSettings);
           g.gsThemesFolder = g.gsAppFolder / "Themes";
           P().settings.msLocalizationsFileName = dataFiles::DefaultPath(dataFiles::kLocalizations);
           CorrectLocalizationsFilename();
           g.ghAppInstance = P().module.instance;
           HuntERR31::Check(g.ghAppInstance != 0, ERR_GENERAL, "The handle to the Application Instance was not found.");
           const ModuleInfo& m = P().module;
           g.gsAppVersion = std::to_string(m.major) + "." + std::to_string(m.minor) + "." + std::to_string(m.revision);
           g.gsAppTitle = std::string(installation::kProductTitle);
           g.gsOutlookAddins = OutlookAddins(olApp);
           g.gsEmailAddress = std::string(installation::kSupportEmail);
           g.gsHelpFile = (g.gsAppFolder / "Quillory.chm").string();

           // A newer Outlook than at the last start (or a first start) shows
           // the Search menu again.
           sOutlookExtendedVersion = GetXMLSettingText("Settings", "OutlookExtendedVersion", "1.0.0.1111");
           // Without a dot, find gives npos and substr takes the whole text. The default
           // 1.0.0.1111 gives 1.
           const std::size_t dot = sOutlookExtendedVersion.find('.');
           lOutlookVersion = vb::CLng(vb::Val(sOutlookExtendedVersion.substr(0, dot)));
           // Only the number before the first dot counts: with 15.0 stored and 16 running the menu
           // is switched on, while a change behind the dot does nothing.
           if (lOutlookVersion < g.glOutlookVersion) SaveXMLSetting("Options", "SearchMenu", true);
         });
}

// Finds the folder through the COM registration: the program id leads to the class id, the class
// id to the registered path of the server module, and the parent of that path is the folder.
void GetAppFolder() {
  Globals& g = G();
  std::string sClassID, sAppPath;
  TopLevel({"mSettings.GetAppFolder",
            {},
            "gsAppFolder,sAppPath,sClassID",
            [&] {
              return Values{g.gsAppFolder.string(), sAppPath, sClassID};
            }},
           [&] {
             using platform::HKEY_CLASSES_ROOT;
             sClassID = mShared::ReadRegistry(HKEY_CLASSES_ROOT, std::string(installation::kProgId) + "\\Clsid", "",
                                              std::string(), true)
                            .Text();
             // The second key path is built from the class id, so without one there is nothing to
             // look up and sAppPath stays empty.
             if (!sClassID.empty()) {
               sAppPath = mShared::ReadRegistry(HKEY_CLASSES_ROOT, "CLSID\\" + sClassID + "\\InprocServer32", "",
                                                std::string(), true)
                              .Text();
             }
             if (!sAppPath.empty()) g.gsAppFolder = mFiles::GetParentFolderName(sAppPath);
             if (g.gsAppFolder.empty()) {
               P().machine().ui().MessageBox(0, "The default application path could not be found for Quillory",
                                             "Quillory Load Error", platform::MB_OK | platform::MB_ICONSTOP);
               HuntERR31::Check(false, ERR_CANCEL, "The AppPath could not be found.");
             }
             // InitAppSettings assigns both names again after the return, but the note recorded
             // below comes before that.
             g.gsSettingsFileName = dataFiles::DefaultPath(dataFiles::kSettings);
             g.gsErrorFileName = g.gsAppFolder / "Error.log";
             // The module's own folder was unknown; note quietly that the
             // registered path was used.
             HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The AppFolder was not found", "dsrAddIn.GetAppFolder.1",
                                      "gsAppFolder,sAppPath,sClassID",
                                      Values{g.gsAppFolder.string(), sAppPath, sClassID});
           });
}

std::string OutlookAddins(const std::shared_ptr<outlook::Application>& olApp) {
  std::string sOutlookAddins;
  TopLevel({"mSettings.OutlookAddins()", {}, "sOutlookAddins", [&] { return Values{sOutlookAddins}; }, ERR_SAVE_ONLY},
           [&] {
             if (!olApp) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
             office::COMAddInsPtr addIns;
             std::int32_t count = 0;
             // If the collection or its count cannot be had, count stays 0 and the loop below does
             // not run.
             IgnoreErrors([&] {
               addIns = olApp->COMAddIns();
               count = addIns->Count();
             });
             for (std::int32_t i = 1; i <= count; ++i) {
               // Guarded one by one, so an add-in that fails is left out and the others are still
               // listed. The collection counts from 1.
               IgnoreErrors([&] {
                 auto addIn = addIns->Item(i);
                 if (addIn) sOutlookAddins += addIn->Description() + ",";
               });
             }
             // Two add-ins A and B give "A,B," and this takes off the last comma. The test is
             // needed because pop_back on an empty string is undefined.
             if (!sOutlookAddins.empty()) sOutlookAddins.pop_back();
           });
  return sOutlookAddins;
}

// Brings a localization file stored as Localizatons.xml over to the configured name. The path
// variable serves both files in turn, so an error report shows the one being handled.
void CorrectLocalizationsFilename() {
  std::filesystem::path sLocalizatonsFileName;
  Handled({"mSettings.CorrectLocalizationsFilename",
           {},
           "sLocalizatonsFileName,msLocalizationsFileName",
           [&] {
             return Values{sLocalizatonsFileName.string(), P().settings.msLocalizationsFileName.string()};
           }},
          [&] {
            const std::filesystem::path settings = G().gsAppFolder / "Settings";
            sLocalizatonsFileName = settings / "Localizatons.xml";
            if (mFiles::FileExists(sLocalizatonsFileName)) {
              mFiles::CopyFile(sLocalizatonsFileName, P().settings.msLocalizationsFileName, false);
              // Comes after the copy, so that a copy that raises an error leaves the old file in
              // place.
              mFiles::DeleteFile(sLocalizatonsFileName);
            }
            // The old backup is dropped without a copy, since LoadLocalizationDoc makes a backup
            // under the configured name when it loads a current file.
            sLocalizatonsFileName = settings / "Backup" / "Localizatons.xml";
            if (mFiles::FileExists(sLocalizatonsFileName)) mFiles::DeleteFile(sLocalizatonsFileName);
          },
          // Recorded with its own number; the user is not troubled with it.
          {.recorded = [] { HuntERR31::ErrNumber(ERR_SAVE_ONLY); }});
}

}  // namespace qy::mSettings
