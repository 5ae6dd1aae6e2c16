// DataFiles: the one list of the add-in's XML data files. Each row says what
// the file is and what the add-in does with it; the units that set, save,
// mail, forget or print the files go through this list, so that a new data
// file is a new row (and its slots in Globals), not a search for every place.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/Process.h"

namespace qy::dataFiles {

// Whether the support mail attaches the file.
enum class Mailed : std::uint8_t {
  No,
  Yes,
  FromOutlook2007,  // only where Outlook keeps its categories apart (Outlook 2007 on)
};

struct DataFile {
  std::string_view name = {};    // the file's name ("Settings.xml"); the menus file's first name
  std::string_view folder = {};  // its folder below the add-in's folder
  std::string_view root = {};    // the document element of a fresh document ("" : its loader's own)
  // Where its path is kept: a path member of Globals, or for the menus file
  // (whose path the user chooses) a text member; neither: its loader's unit.
  std::filesystem::path Globals::*path = nullptr;
  std::string Globals::*pathText = nullptr;
  // Where the loaded document is kept (nullptr: inside its loader's unit).
  XmlDocPtr Globals::*doc = nullptr;
  std::string_view loader = {};  // the unit that loads it (LoadDoc with this row)
  // Written from memory at the shut-down; when mailed too, written before
  // the support mail attaches it, so that it shows the state in memory.
  bool savedAtClose = false;
  Mailed mailed = Mailed::No;
  // Its path forgotten when the uninstall removes the data files, so that the
  // saves at the shut-down write nothing back into the removed folders.
  bool forgottenAtUninstall = false;
  // The host's print request of the document in memory ("" : none), and the
  // answer while the add-in holds none.
  std::string_view hostRequest = {};
  std::string_view hostNone = {};
};

// The rows, in the order the shut-down saves and the support mail attaches.
enum Id : std::uint8_t {
  kMenus,
  kComboBar,
  kConversations,
  kSettings,
  kLayouts,
  kActions,
  kFolders,
  kCategories,
  kLocalizations,
  kCount
};

std::span<const DataFile> All();
const DataFile& Row(Id id);

// The file's place by its row below the add-in's folder (the folder given).
std::filesystem::path DefaultPath(Id id, const std::filesystem::path& appFolder);
std::filesystem::path DefaultPath(Id id);  // below gsAppFolder
// The path kept in the row's slot (empty when the row has none).
std::filesystem::path PathOf(const DataFile& row);
void ForgetPath(const DataFile& row);
// The document kept in the row's slot (nullptr when the row has none).
XmlDocPtr DocOf(const DataFile& row);

// Sets the kept paths of the files in the add-in's Settings folder that the
// user's settings do not choose (every row with a path member but the
// settings document, set at start-up already).
void SetSettingsPaths();
// Loads the row's file into its slot (or into oDoc) as mFiles::LoadDoc does.
void Load(Id id, XmlDocPtr& oDoc, bool& bNewFile);

}  // namespace qy::dataFiles
