#include "core/mFiles.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "core/CallsUp.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/XmlFile.h"
#include "platform/Files.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/System.h"
#include "platform/Win32.h"
#include "platform/win/Windows.h"

namespace qy::mFiles {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kSep = '/';

// The document's text as it stands in memory, for Error.txt.
std::string RawXml(const XmlDoc& doc) {
  std::ostringstream os;
  doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return os.str();
}

}  // namespace

// --- Paths and files ----------------------------------------------------------

std::string ParentText(std::string s) {
  if (!s.empty() && s.back() == kSep) s.pop_back();
  const std::size_t pos = s.rfind(kSep);
  if (pos == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
  if (pos == 0) return std::string(1, kSep);
  return s.substr(0, pos);
}

namespace {

std::string FileNameText(const std::string& s) {
  const std::size_t pos = s.rfind(kSep);
  return pos == std::string::npos ? s : s.substr(pos + 1);
}

bool IsLocked(const fs::path& path) {
  bool locked = false;
  IgnoreErrors([&] { locked = P().machine().files().IsLocked(path); });
  return locked;
}

// A file that another process holds open cannot be opened, replaced or deleted.
void CheckNotLocked(const fs::path& path) {
  if (IsLocked(path)) Raise(VBERR_PERMISSION_DENIED, "Permission denied");
}

}  // namespace

void CreateFolderLevel(const fs::path& folder) {
  if (FolderExists(folder)) return;
  const std::string parent = ParentText(folder.string());
  if (!FolderExists(parent)) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
  if (const std::error_code ec = P().machine().files().CreateFolder(folder))
    throw fs::filesystem_error("The folder could not be created", folder, ec);
}

namespace {

// Copies and writes replace their target in one step (through a temporary
// file beside it): a reader, also one in another process, never sees a part
// of a file, and a failed copy or write leaves the old target as it was.
void CopyBytes(const fs::path& from, const fs::path& to) {
  CheckNotLocked(from);
  CheckNotLocked(to);
  if (to.has_parent_path() && !FolderExists(to.parent_path())) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
  if (const std::error_code ec = P().machine().files().Copy(from, to))
    throw fs::filesystem_error("The file could not be copied", from, to, ec);
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  CheckNotLocked(path);
  if (path.has_parent_path() && !FolderExists(path.parent_path())) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
  if (const std::error_code ec = P().machine().files().Write(path, bytes))
    throw fs::filesystem_error("The file could not be written", path, ec);
}

// The data files this run knows to be whole: read without a fault, or
// written whole. Only such a file replaces the backup copy, which holds the
// last good generation.
struct DataFileState {
  std::set<std::string> whole;
};

std::string WholeKey(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

void NoteWhole(const fs::path& path, bool whole) {
  std::set<std::string>& files = P().State<DataFileState>().whole;
  if (whole)
    files.insert(WholeKey(path));
  else
    files.erase(WholeKey(path));
}

XmlDocPtr NewDoc(const std::string& sDocNodeName) {
  auto doc = std::make_shared<XmlDoc>();
  doc->append_child(sDocNodeName.c_str());
  return doc;
}

fs::path BackupFolder(const fs::path& sFileName) {
  return fs::path(ParentText(sFileName.string())) / "Backup";
}

// The damaged copy beside the backup copy: ".xml" in the file name becomes
// ".err" (Settings.xml gives Settings.err). Only the name is changed, and a
// name without ".xml" gets ".err" added, so the damaged copy never takes the
// place of the backup copy.
fs::path ErrFileName(const fs::path& sFileBak) {
  const std::string name = FileNameText(sFileBak.string());
  std::string errName = text::Replace(name, ".xml", ".err");
  if (errName == name) errName += ".err";
  return sFileBak.parent_path() / errName;
}

bool IsCopyFileError(std::int32_t number) {
  switch (number) {
    case VBERR_BAD_FILE_NAME:
    case VBERR_FILE_NOT_FOUND:
    case VBERR_BAD_FILE_MODE:
    case VBERR_FILE_ALREADY_OPEN:
    case VBERR_PERMISSION_DENIED:
    case VBERR_PATH_FILE_ACCESS:
    case VBERR_PATH_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

Variant DocArg(const XmlDocPtr& oDoc) {
  return Variant::Object("DOMDocument", oDoc != nullptr);
}

}  // namespace

// --- Loader and saver -----------------------------------------------------------

void LoadDoc(XmlDocPtr& oDoc, const fs::path& sFileName, const std::string& sDocNodeName, bool& bNewFile) {
  fs::path sFileBak, sFileErr;
  bool bLoadDoc = false, bBackupFile = false, bFailed = false;
  PassOn({"mFiles.LoadDoc(oDoc,sFileName,sDocNodeName,bNewFile)",
          [&] {
            return Values{DocArg(oDoc), sFileName.string(), sDocNodeName, bNewFile};
          },
          "sFileBak,sFileErr,bLoadDoc,bBackupFile,bFailed",
          [&] {
            return Values{sFileBak.string(), sFileErr.string(), bLoadDoc, bBackupFile, bFailed};
          }},
         [&] {
           HuntERR31::Trace("mFiles.LoadDoc File:" + sFileName.string());

           const fs::path folder = ParentText(sFileName.string());
           CreateFolder(folder);
           CreateFolder(folder / "Backup");

           sFileBak = folder / "Backup" / FileNameText(sFileName.string());
           sFileErr = ErrFileName(sFileBak);
           bNewFile = false;

           if (!FileExists(sFileName)) {
             if (FileExists(sFileBak)) {
               CopyFile(sFileBak, sFileName, true);
               bBackupFile = true;
             } else {
               oDoc = NewDoc(sDocNodeName);
               bFailed = true;
               bNewFile = true;
             }
           }

           while (!bLoadDoc && !bFailed) {
             if (!oDoc) oDoc = std::make_shared<XmlDoc>();
             std::string sErrorReason = ReadDataFile(*oDoc, sFileName);
             if (sErrorReason.empty()) {
               bLoadDoc = true;
               continue;
             }
             sErrorReason = text::Replace(text::Replace(sErrorReason, "\r", ""), "\n", "");
             HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "LoadDoc Error Report '" + sErrorReason + "'",
                                      "mFiles.LoadDoc", "sErrorReason,sFileName,sDocNodeName,bBackupFile,bFailed",
                                      {sErrorReason, sFileName.string(), sDocNodeName, bBackupFile, bFailed});
             if (bBackupFile) {
               CopyFile(sFileName, sFileErr, true);
               oDoc = NewDoc(sDocNodeName);
               bFailed = true;
             } else if (FileExists(sFileBak)) {
               CopyFile(sFileName, sFileErr, true);
               CopyFile(sFileBak, sFileName, true);
               bBackupFile = true;
             } else {
               CopyFile(sFileName, sFileErr, true);
               oDoc = NewDoc(sDocNodeName);
               bFailed = true;
             }
           }
         });
}

std::string IndentedXml(const XmlDoc& oDoc) {
  return xmlfile::IndentedText(oDoc);
}

void SaveIndentedDoc(const XmlDocPtr& oDoc, fs::path& sFileName, bool bBackup, bool bTestFileName) {
  Handled({"mFiles.SaveIndentedDoc(oDoc,sFileName,bBackup,bTestFileName)",
           [&] {
             return Values{DocArg(oDoc), sFileName.string(), bBackup, bTestFileName};
           }},
          [&] {
            if (sFileName.empty() || !oDoc) return;

            // The file form is what a reader gets back, and only a document that a
            // reader takes is written; the caller's document stays as it is.
            const xmlfile::FileText text = xmlfile::FileForm(*oDoc);
            const std::string_view bytes = text.Bytes();

            if (bBackup) {
              const fs::path backupFolder = BackupFolder(sFileName);
              CreateFolder(backupFolder);
              // A file that failed to load, or that this run never read, is not
              // known to be whole: it never takes the place of a backup copy.
              const fs::path backup = backupFolder / FileNameText(sFileName.string());
              if (MayReplaceBackup(sFileName, backup)) CopyFile(sFileName, backup, true);
            }

            if (!bTestFileName) {
              WriteBytes(sFileName, bytes);
            } else if (!IgnoreErrors([&] { WriteBytes(sFileName, bytes); })) {
              hooks::MenuBuilder().CreateNewFileName();
              sFileName = G().gsMenusFileName;
              WriteBytes(sFileName, bytes);
            }
            NoteWhole(sFileName, true);
          },
          // The document that could not be saved is kept in the error text.
          {.cleanUp =
               [&](Failure&) {
                 HuntERR31::ErrMustStop();
                 std::string xml;
                 IgnoreErrors([&] {
                   if (oDoc) xml = RawXml(*oDoc);
                 });
                 HuntERR31::WriteErrorText(xml, "mFiles.SaveIndentedDoc");
               },
           .flags = EA_DEFAULT});
}

std::string ReadDataFile(XmlDoc& oDoc, const fs::path& sFileName, std::string* pBytes) {
  std::ifstream in(sFileName, std::ios::binary | std::ios::ate);
  std::string bytes;
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
  }
  std::string sReason = !in || size < 0 ? "The file could not be read." : xmlfile::Read(oDoc, bytes);
  NoteWhole(sFileName, sReason.empty());
  if (pBytes != nullptr) *pBytes = std::move(bytes);
  return sReason;
}

bool KnownWhole(const fs::path& path) {
  return P().State<DataFileState>().whole.count(WholeKey(path)) != 0;
}

bool MayReplaceBackup(const fs::path& file, const fs::path& backup) {
  return FileExists(file) && (KnownWhole(file) || !FileExists(backup));
}

bool SaveIndentedDocOrRecord(const XmlDocPtr& oDoc, const fs::path& sFileName) {
  ErrState handled = P().err;
  fs::path name = sFileName;
  const bool bSaved = IgnoreErrors([&] { SaveIndentedDoc(oDoc, name, true, false); });
  if (!bSaved) IgnoreErrors([] { HuntERR31::LogError(G().gsErrorFileName); });
  P().err = std::move(handled);
  return bSaved;
}

void RemoveOldDocFiles(const fs::path& sFileName) {
  fs::path sFileBak;
  PassOn({"mFiles.RemoveOldDocFiles(sFileName)", [&] { return Values{sFileName.string()}; }, "sFileBak",
          [&] { return Values{sFileBak.string()}; }},
         [&] {
           const fs::path backupFolder = BackupFolder(sFileName);
           if (FolderExists(backupFolder)) sFileBak = backupFolder / FileNameText(sFileName.string());
           if (FileExists(sFileName)) DeleteFile(sFileName);
           if (!sFileBak.empty() && FileExists(sFileBak)) DeleteFile(sFileBak);
         });
}

namespace {

// Whether the process of this id runs; one that cannot be asked about is
// taken as running.
bool ProcessRuns(std::uint32_t pid) {
  platform::Machine& machine = P().machine();
  platform::Processes& processes = machine.processes();
  const platform::HANDLE process = processes.OpenProcess(platform::PROCESS_QUERY_LIMITED_INFORMATION, false, pid);
  if (process == 0) return machine.system().GetLastError() != platform::ERROR_INVALID_PARAMETER;
  std::uint32_t exitCode = 0;
  const bool read = processes.GetExitCodeProcess(process, exitCode);
  processes.CloseHandle(process);
  return !read || exitCode == platform::STILL_ACTIVE;
}

// The folders the add-in writes its files to, each once.
std::vector<fs::path> DataFolders() {
  const Globals& g = G();
  std::vector<fs::path> folders;
  const auto add = [&folders](const fs::path& folder) {
    if (folder.empty()) return;
    for (const fs::path& f : {folder, folder / "Backup"}) {
      const fs::path key = f.lexically_normal();
      if (std::find(folders.begin(), folders.end(), key) == folders.end()) folders.push_back(key);
    }
  };
  add(g.gsAppFolder);
  // The folders of the data files, by their rows.
  for (const dataFiles::DataFile& row : dataFiles::All()) add(g.gsAppFolder / row.folder);
  if (!g.gsMenusFileName.empty()) add(fs::path(g.gsMenusFileName).parent_path());
  // Word's templates of the e-mail windows (no Backup folder of their own).
  const fs::path templates = (g.gsAppFolder / "Settings" / "Templates").lexically_normal();
  if (!g.gsAppFolder.empty() && std::find(folders.begin(), folders.end(), templates) == folders.end())
    folders.push_back(templates);
  return folders;
}

}  // namespace

void RemoveLeftoverFiles() {
  fs::path sFolder;
  TopLevel({.signature = "mFiles.RemoveLeftoverFiles",
            .varNames = "sFolder",
            .vars = [&] { return Values{sFolder.string()}; },
            .number = ERR_SAVE_ONLY},
           [&] {
             if (G().gsAppFolder.empty()) return;
             platform::Files& files = P().machine().files();
             for (const fs::path& folder : DataFolders()) {
               sFolder = folder;
               std::error_code ec;
               // A folder that is a link, or that leads outside the tree the
               // add-in may write to, is not the add-in's own.
               if (!fs::is_directory(fs::symlink_status(folder, ec)) || !files.MayWrite(folder)) continue;
               for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                 const std::optional<std::uint32_t> pid =
                     platform::TemporaryFileProcess(it->path().filename().string());
                 if (!pid) continue;
                 // Only a file: a link or a folder of that name is not one of
                 // the writes' temporary files.
                 std::error_code statError;
                 if (!fs::is_regular_file(it->symlink_status(statError)) || ProcessRuns(*pid)) continue;
                 files.Delete(it->path());
               }
             }
           });
}

// --- File and folder helpers ------------------------------------------------------

bool FileExists(const fs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FolderExists(const fs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

fs::path GetParentFolderName(const fs::path& sFolderPath) {
  return PassOn({"mFiles.GetParentFolderName(sFolderPath)", [&] { return Values{sFolderPath.string()}; }},
                [&] { return fs::path(ParentText(sFolderPath.string())); });
}

std::int32_t GetFileSize(const fs::path& sFilePath) {
  return TopLevel(
      {.signature = "mFiles.GetFileSize(sFilePath)",
       .args = [&] { return Values{sFilePath.string()}; },
       .number = ERR_SAVE_ONLY},
      [&]() -> std::int32_t {
        if (!FileExists(sFilePath)) return 0;
        const std::uintmax_t size = fs::file_size(sFilePath);
        if (size > static_cast<std::uintmax_t>(INT32_MAX)) Raise(VBERR_OVERFLOW, "Overflow");
        return static_cast<std::int32_t>(size);
      },
      std::int32_t{0});
}

std::string GetFileName(const fs::path& sFilePath) {
  return PassOn({"mFiles.GetFileName(sFilePath)", [&] { return Values{sFilePath.string()}; }},
                [&] { return FileNameText(sFilePath.string()); });
}

std::string GetBaseName(const fs::path& sFilePath) {
  return PassOn({"mFiles.GetBaseName(sFilePath)", [&] { return Values{sFilePath.string()}; }}, [&] {
    const std::string name = FileNameText(sFilePath.string());
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
  });
}

void CreateFolder(const fs::path& sFolderPath) {
  PassOn({"mFiles.CreateFolder(sFolderPath)", [&] { return Values{sFolderPath.string()}; }},
         [&] { CreateFolderLevel(sFolderPath); });
}

void DeleteFolder(const fs::path& sFolderPath) {
  TopLevel({.signature = "mFiles.DeleteFolder(sFolderPath)",
            .args = [&] { return Values{sFolderPath.string()}; },
            .number = ERR_SAVE_ONLY},
           [&] {
             if (!FolderExists(sFolderPath)) return;
             // A file held open elsewhere keeps the whole folder: nothing is
             // deleted then.
             for (const fs::directory_entry& e : fs::recursive_directory_iterator(sFolderPath)) {
               if (!e.is_directory() && IsLocked(e.path())) Raise(VBERR_PERMISSION_DENIED, "Permission denied");
             }
             if (const std::error_code ec = P().machine().files().Delete(sFolderPath))
               throw fs::filesystem_error("The folder could not be deleted", sFolderPath, ec);
           });
}

void CopyFile(const fs::path& sFromFile, const fs::path& sToFile, bool bOverWrite) {
  Handled({"mFiles.CopyFile(sFromFile,sToFile,bOverWrite)",
           [&] {
             return Values{sFromFile.string(), sToFile.string(), bOverWrite};
           }},
          [&] {
            if (!FileExists(sFromFile)) return;
            // With bOverWrite the copy replaces the target in one step.
            if (!bOverWrite && FileExists(sToFile)) return;
            CopyBytes(sFromFile, sToFile);
          },
          {.cleanUp =
               [&](Failure&) {
                 HuntERR31::ErrMustStop();
                 if (IsCopyFileError(HuntERR31::ErrNumber())) {
                   const std::string crlf(kCrLf);
                   const std::string message = "The operation failed when attempting to copy the following files." +
                                               crlf + crlf + "Copy From:" + crlf + sFromFile.string() + crlf + crlf +
                                               "Copy To: " + crlf + sToFile.string() + crlf + crlf +
                                               "Error Description:  " + HuntERR31::ErrDescription();
                   HuntERR31::ErrNumber(ERR_VALIDATION);
                   HuntERR31::ErrHelpFile(message);
                 }
               },
           .flags = EA_DEFAULT});
}

void DeleteFile(const fs::path& path) {
  if (!FileExists(path)) return;
  CheckNotLocked(path);
  if (const std::error_code ec = P().machine().files().Delete(path))
    throw fs::filesystem_error("The file could not be deleted", path, ec);
}

}  // namespace qy::mFiles
