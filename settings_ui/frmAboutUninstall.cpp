// The about box's uninstall: the two questions, the removal of the data
// folders and files below the add-in's folder, the removal of every view
// filter, the closing of Outlook's windows and the start of the Windows
// Installer's removal of the package.
#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mFiles.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/System.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmAbout.h"

namespace qy {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kPublicFolders = 18;  // olPublicFoldersAllPublicFolders
constexpr std::int32_t kPromptForSave = 2;   // olPromptForSave
// The match-all condition Outlook 2003 keeps in place of a filter: the
// message size is at least 0.
constexpr const char* kMatchAll = "\"http://schemas.microsoft.com/mapi/proptag/0x0e080003\" >= 0";

// Whether path lies inside the add-in's folder once every link is followed
// (the folder itself excluded). Without an add-in folder nothing does.
bool InsideAppFolder(const fs::path& path) {
  // An empty path names no place, so it is refused here instead of being resolved. Any failure to
  // resolve a path below also answers false, which makes the callers keep the file or folder.
  const fs::path& appFolder = G().gsAppFolder;
  if (appFolder.empty() || path.empty()) return false;
  std::error_code ec;
  // weakly_canonical follows links in the part of the path that exists and only normalises the
  // rest, so a path not yet on disk can be judged too. A link that lies in the add-in's folder but
  // leads elsewhere is judged by where it leads.
  const fs::path base = fs::weakly_canonical(appFolder, ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // With the base C:\App, the target C:\App\Data gives "Data" and is inside, C:\Other gives
  // "..\Other" and is outside, the base itself gives ".", and a path on another drive gives an
  // empty result.
  const fs::path relative = target.lexically_relative(base);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The machine's Windows folder; empty when the machine names none.
fs::path WindowsFolder() {
  platform::System& system = P().machine().system();
  // SystemRoot is asked first and windir only when it is empty. If both are empty the result is an
  // empty path, which StartUninstaller refuses.
  std::string folder = system.GetEnvironmentVariable("SystemRoot");
  if (folder.empty()) folder = system.GetEnvironmentVariable("windir");
  return folder;
}

}  // namespace

void frmAbout::cmdUninstall_Click() {
  // Records whether the box was already hidden when a step failed. A refused question also ends
  // the body early, but without a failure and with the box still on screen, so nothing has to be
  // shown again.
  bool bHidden = false;
  const bool bDone = TopLevel({"frmAbout.cmdUninstall_Click"}, [&] {
    const Globals& g = G();
    if (mTools::DialogBox("Do you want to uninstall " + g.gsAppTitle + "?", 52, "Uninstall " + g.gsAppTitle + "?") != 6)
      return;
    const std::int32_t lAnswer = mTools::DialogBox(
        "Do you want to remove all of the application settings and data files?", 51, "Remove Application Files?");
    // The answer 2 stops here, before anything was changed. The answer 6 removes the data files
    // first; any other answer keeps them and goes straight on to the filters.
    if (lAnswer == 2) return;
    if (lAnswer == 6) RemoveDataFiles();
    // The filters go while Outlook's windows are still open, because the walk needs the running
    // session's stores and folders.
    RemoveAllFolderFilters();
    mTools::DialogBox("Outlook will now shutdown so that Quillory can be uninstalled.", 64, "Shutting Down Outlook");
    Hide();
    bHidden = true;
    const outlook::ApplicationPtr olApp = g.golApp;
    // Closing its last window can end Outlook, so the installer must be started before that. With
    // a main window open the item windows can go first and the main windows last; with none open
    // the item windows are the last ones and wait until after StartUninstaller.
    if (olApp->Explorers()->Count() > 0) CloseAllInspectors();
    StartUninstaller();
    if (olApp->Explorers()->Count() == 0) {
      CloseAllInspectors();
    } else {
      CloseAllExplorers();
    }
    // Closing the windows may already have unloaded the box, hence the test.
    if (IsLoaded()) Unload();
  });
  // A failed uninstall shows the about box again.
  if (!bDone && bHidden && IsLoaded()) mbShowAgain = true;
}

void frmAbout::RemoveDataFiles() {
  Globals& g = G();
  // Nothing outside the add-in's folder is ever removed: the data files'
  // folders (by their rows, each once) and the Backup folder.
  std::vector<fs::path> folders;
  for (const dataFiles::DataFile& row : dataFiles::All())
    if (std::find(folders.begin(), folders.end(), g.gsAppFolder / row.folder) == folders.end())
      folders.push_back(g.gsAppFolder / row.folder);
  folders.push_back(g.gsAppFolder / "Backup");
  for (const fs::path& folder : folders) {
    // Each folder has its own guard, so one that cannot be removed does not keep the later ones
    // from being tried.
    IgnoreErrors([&] {
      if (InsideAppFolder(folder)) mFiles::DeleteFolder(folder);
    });
  }
  // The error file's path is a setting of its own and may lead elsewhere; InsideAppFolder then
  // leaves that file alone.
  for (const fs::path& file : {g.gsErrorFileName, g.gsAppFolder / "Quillory.msi"}) {
    IgnoreErrors([&] {
      if (InsideAppFolder(file) && mFiles::FileExists(file)) mFiles::DeleteFile(file);
    });
  }
  // The saves at shutdown write nothing back into the removed folders.
  for (const dataFiles::DataFile& row : dataFiles::All())
    if (row.forgottenAtUninstall) dataFiles::ForgetPath(row);
}

void frmAbout::StartUninstaller() {
  PassOn({"frmAbout.StartUninstaller"}, [&] {
    // The product code is a braced GUID: nothing else reaches the installer.
    static const std::regex kGuid(R"(\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})");
    // regex_match must cover the whole text, so characters before or after the braces make the
    // check fail as well.
    HuntERR31::Check(std::regex_match(kProductCode, kGuid), ERR_GENERAL, "The product code is not valid.");
    const fs::path windows = WindowsFolder();
    HuntERR31::Check(!windows.empty(), ERR_GENERAL, "The Windows folder could not be found.");
    const fs::path msiexec = windows / "System32" / "msiexec.exe";
    platform::Processes& processes = P().machine().processes();
    platform::ProcessInformation info;
    // The first argument repeats the program's path, as is usual for an argument vector. /x
    // removes the package, /passive shows progress without asking questions, and
    // REBOOT=ReallySuppress keeps the installer from restarting the machine.
    const bool bStarted = processes.CreateProcess(
        msiexec, {msiexec.string(), "/x", kProductCode, "/passive", "REBOOT=ReallySuppress"}, {}, info);
    HuntERR31::Check(bStarted, ERR_GENERAL, "The Windows Installer could not be started.||%1",
                     Values{msiexec.string()});
    // Closing the handle does not end the installer; it runs on by itself while Outlook closes.
    processes.CloseHandle(info.hProcess);
  });
}

void frmAbout::CloseAllInspectors() {
  PassOn({"frmAbout.CloseAllInspectors"}, [&] {
    const outlook::InspectorsPtr olInspectors = G().golApp->Inspectors();
    // Counts down because a closed window leaves the collection. Counting up over three windows,
    // closing number 1 would turn the old number 2 into number 1, and it would be skipped.
    for (std::int32_t lIndex = olInspectors->Count(); lIndex >= 1; --lIndex) {
      olInspectors->Item(lIndex)->Close(kPromptForSave);
    }
  });
}

void frmAbout::CloseAllExplorers() {
  PassOn({"frmAbout.CloseAllExplorers"}, [&] {
    const outlook::ExplorersPtr olExplorers = G().golApp->Explorers();
    // Runs from the last to the first for the same reason as CloseAllInspectors.
    for (std::int32_t lIndex = olExplorers->Count(); lIndex >= 1; --lIndex) olExplorers->Item(lIndex)->Close();
  });
}

void frmAbout::RemoveAllFolderFilters() {
  PassOn({"frmAbout.RemoveAllFolderFilters"}, [&] {
    ProgressBar.Top(2460);
    ProgressBar.Visible(true);
    mbBusyBarShown = true;
    // Lets the bar be painted before the long walk starts.
    machine().windows().DoEvents();
    try {
      const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
      std::string sPublicStoreID;
      // A profile may have no public folders. The failure is ignored and the ID stays empty, and
      // then no store is left out on its account.
      IgnoreErrors([&] { sPublicStoreID = olNameSpace->GetDefaultFolder(kPublicFolders)->StoreID(); });
      const outlook::FoldersPtr olFolders = olNameSpace->Folders();
      for (std::int32_t i = 1; i <= olFolders->Count(); ++i) {
        const outlook::FolderPtr olFolder = olFolders->Item(i);
        std::string sStoreID;
        // Tells a store whose ID could not be read from one whose ID is empty. An unreadable store
        // is skipped with all its folders.
        bool bRead = false;
        IgnoreErrors([&] {
          sStoreID = olFolder->StoreID();
          bRead = true;
        });
        if (!bRead || (!sPublicStoreID.empty() && sStoreID == sPublicStoreID)) continue;
        RemoveFolderFilters(olFolder);
      }
    } catch (...) {
      // The bar must not stay on screen when the walk fails, so it is hidden before the failure
      // goes on to the caller.
      ProgressBar.Visible(false);
      throw;
    }
    ProgressBar.Visible(false);
  });
}

void frmAbout::RemoveFolderFilters(const outlook::FolderPtr& oFolder) {
  PassOn({"frmAbout.RemoveFolderFilters(oFolder)",
          [&] { return Values{Variant::Object("MAPIFolder", oFolder != nullptr)}; }},
         [&] {
           const std::int32_t lVersion = G().glOutlookVersion;
           // The views are collected before any of them is changed, so saving one cannot disturb
           // the counting. If reading fails halfway, the views collected so far are still handled.
           std::vector<outlook::ViewPtr> views;
           IgnoreErrors([&] {
             const outlook::ViewsPtr olViews = oFolder->Views();
             for (std::int32_t i = 1; i <= olViews->Count(); ++i) views.push_back(olViews->Item(i));
           });
           for (const outlook::ViewPtr& olView : views) {
             pugi::xml_document oDoc;
             bool bParsed = false;
             IgnoreErrors([&] { bParsed = static_cast<bool>(oDoc.load_string(olView->XML().c_str())); });
             if (!bParsed) continue;
             // Only a filter directly below the view's root element counts. A view without one is
             // neither written nor saved.
             pugi::xml_node oFilter = oDoc.child("view").child("filter");
             if (!oFilter) continue;
             // Version 12 loses the whole filter element, while version 11 keeps the element and
             // gets the match-all condition as its text.
             if (lVersion > 11) {
               oFilter.parent().remove_child(oFilter);
             } else {
               oFilter.text().set(kMatchAll);
             }
             std::ostringstream out;
             // Raw format without a declaration keeps pugixml from adding indentation or an XML
             // header to the text handed back to Outlook.
             oDoc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
             // A failure here is not ignored: it ends the walk over all stores. Failures of the
             // Apply and Save that follow concern this view only and are passed over.
             olView->XML(out.str());
             if (lVersion > 11) IgnoreErrors([&] { olView->Apply(); });
             IgnoreErrors([&] { olView->Save(); });
             machine().windows().DoEvents();
           }
           std::vector<outlook::FolderPtr> subfolders;
           IgnoreErrors([&] {
             const outlook::FoldersPtr olFolders = oFolder->Folders();
             for (std::int32_t i = 1; i <= olFolders->Count(); ++i) subfolders.push_back(olFolders->Item(i));
           });
           // Goes down depth first, so a folder's own views are done before those of its
           // subfolders.
           for (const outlook::FolderPtr& olSubfolder : subfolders) RemoveFolderFilters(olSubfolder);
         });
}

}  // namespace qy
