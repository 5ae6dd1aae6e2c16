// mFiles: the loader and saver of every XML data file (with the Backup
// folder, the damaged-file copy and the fresh-document fallback) and the
// small file and folder helpers of the add-in. The menus file's own
// operations are menus/MenuDoc.h.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/Process.h"

namespace qy::mFiles {

// Loads sFileName into oDoc (replaced by a new document on the fallback
// paths); bNewFile is True only when neither the file nor its backup copy
// existed. Never fails for a missing or damaged file.
void LoadDoc(XmlDocPtr& oDoc, const std::filesystem::path& sFileName, const std::string& sDocNodeName, bool& bNewFile);
// Reads a data file strictly (core/XmlFile.h) into oDoc. Answers why it was
// not taken, "" when it was; a file taken is known whole from then on. With
// pBytes the bytes read come back there.
std::string ReadDataFile(XmlDoc& oDoc, const std::filesystem::path& sFileName, std::string* pBytes = nullptr);
// Whether this run knows the file to be whole: read without a fault or
// written whole, and not found damaged since. Only such a file may replace
// the backup copy, which holds the last good generation.
bool KnownWhole(const std::filesystem::path& path);
// Whether a save may copy the file over its backup copy first: the file
// exists and is known whole, or there is no backup copy yet (then the copy
// keeps the only earlier generation, whatever its state).
bool MayReplaceBackup(const std::filesystem::path& file, const std::filesystem::path& backup);
// Saves oDoc indented (UTF-16LE with byte-order mark, tabs, CR LF). With
// bBackup the existing file is first copied to the Backup folder. With
// bTestFileName a failed save is retried under a new menus-file name, which
// comes back in sFileName.
void SaveIndentedDoc(const XmlDocPtr& oDoc, std::filesystem::path& sFileName, bool bBackup, bool bTestFileName);
// SaveIndentedDoc with a backup copy, for callers that cannot pass a failure
// on (the central error handler's own saves, the shut-down): a failed save is
// written to the error log at once, and the error being handled, if any,
// stays as it was. Answers whether the document was saved.
bool SaveIndentedDocOrRecord(const XmlDocPtr& oDoc, const std::filesystem::path& sFileName);
// The indented text form of a document, as SaveIndentedDoc writes it (UTF-8).
std::string IndentedXml(const XmlDoc& oDoc);
void RemoveOldDocFiles(const std::filesystem::path& sFileName);
// Removes what whole-file writes cut short in earlier runs left beside the
// add-in's files: temporary files of the writes' own form
// (platform::TemporaryFileName) in the add-in folder, its Settings and
// Menus folders, the menus file's folder and their Backup folders, and
// Word's templates folder (Settings\Templates), whose writing process no
// longer runs. Only such files themselves go, never
// anything a link leads to; one that cannot be removed stays.
void RemoveLeftoverFiles();
// The backup of a menus file: its ".xml" extension (any letter case) becomes
// ".bak" followed by the extension as written ("Menus.xml" -> "Menus.bak.xml",
// "Menus.XML" -> "Menus.bak.XML"); a name without that extension gets
// ".bak.xml" added. Folder names are left alone.
std::string MenuBackupName(const std::string& sMenusFileName);

// Names that come from a data file, a mail item or the registry go below a
// folder only through PathInFolder. Windows reads "\" and "/" alike as
// separators, so such a name never carries a "." or ".." part, a drive
// ("C:"), a network or rooted path, a device name (CON, PRN, AUX, NUL, COM
// and LPT with a digit or a superscript 1, 2 or 3; any case, also with an
// extension after it: "nul.txt" is NUL), a
// reserved character (< > : " | ? * or one below U+0020) or a part that ends
// with a dot or a blank.
// Why sName is refused, "" when it may be joined.
std::string NameRefusal(std::string_view sName);
// A whole path Windows takes without the long-path prefix: MAX_PATH, its
// terminating null counted.
inline constexpr std::size_t kMaxPath = 260;
// sFolder joined with sName, its parts split at "\" or "/"; nothing when
// NameRefusal refuses sName or the path would reach kMaxPath UTF-16 code
// units. sRefusal receives the reason ("" for a path).
std::optional<std::filesystem::path> PathInFolder(const std::filesystem::path& sFolder, std::string_view sName,
                                                  std::string& sRefusal);

// Everything before the last separator, after one trailing separator is
// dropped; raises 5 when there is none. A path directly below the root
// gives the root.
std::string ParentText(std::string s);
// Creates the folder when it is missing and its parent folder exists (else
// raises 76, or the file system's failure).
void CreateFolderLevel(const std::filesystem::path& folder);

bool FileExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);
std::filesystem::path GetParentFolderName(const std::filesystem::path& sFolderPath);
std::int32_t GetFileSize(const std::filesystem::path& sFilePath);
std::string GetFileName(const std::filesystem::path& sFilePath);
std::string GetBaseName(const std::filesystem::path& sFilePath);
void CreateFolder(const std::filesystem::path& sFolderPath);
void DeleteFolder(const std::filesystem::path& sFolderPath);
void CopyFile(const std::filesystem::path& sFromFile, const std::filesystem::path& sToFile, bool bOverWrite);
// Deletes a file when it exists; failures raise (file errors 53, 70, 75).
void DeleteFile(const std::filesystem::path& path);

}  // namespace qy::mFiles
