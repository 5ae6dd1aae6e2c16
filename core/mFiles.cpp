#include "core/mFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"

namespace qy::mFiles {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Comments and processing instructions are kept, as the platform's DOM keeps
// them; document type declarations are skipped and never resolved.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-16" standalone="no"?>)";
constexpr char kSep = '/';

// --- Writing the indented form ------------------------------------------------

// Escapes a value for an attribute (quote = true) or for element text. Line
// breaks and tabs in attribute values, and carriage returns in text, go out
// as character references so that a reader's white-space and line-end
// normalisation gives the same value back.
void AppendEscaped(std::string& out, std::string_view s, bool quote) {
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (quote)
          out += "&quot;";
        else
          out += c;
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        if (quote)
          out += "&#10;";
        else
          out += c;
        break;
      case '\t':
        if (quote)
          out += "&#9;";
        else
          out += c;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
          out += c;
        }
        break;
    }
  }
}

void AppendCData(std::string& out, std::string_view s) {
  // "]]>" cannot stand inside a section: it is split over two sections.
  out += "<![CDATA[";
  out += text::Replace(s, "]]>", "]]]]><![CDATA[>");
  out += "]]>";
}

void AppendComment(std::string& out, std::string_view s) {
  out += "<!--";
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    // "--" and a final "-" would end or break the comment.
    if (s[i] == '-' && (i + 1 == s.size() || s[i + 1] == '-')) out += ' ';
  }
  out += "-->";
}

void AppendPi(std::string& out, pugi::xml_node n) {
  out += "<?";
  out += n.name();
  const std::string_view value = n.value();
  if (!value.empty()) {
    out += ' ';
    out += text::Replace(value, "?>", "? >");
  }
  out += "?>";
}

void AppendStartTag(std::string& out, pugi::xml_node n) {
  out += '<';
  out += n.name();
  for (pugi::xml_attribute a : n.attributes()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    AppendEscaped(out, a.value(), true);
    out += '"';
  }
}

bool HoldsText(pugi::xml_node n) {
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return true;
  return false;
}

// A node and everything below it on the current line, without line breaks.
void AppendInline(std::string& out, pugi::xml_node n) {
  switch (n.type()) {
    case pugi::node_element:
      AppendStartTag(out, n);
      if (!n.first_child()) {
        out += "/>";
        return;
      }
      out += '>';
      for (pugi::xml_node c : n.children()) AppendInline(out, c);
      out += "</";
      out += n.name();
      out += '>';
      return;
    case pugi::node_pcdata:
      AppendEscaped(out, n.value(), false);
      return;
    case pugi::node_cdata:
      AppendCData(out, n.value());
      return;
    case pugi::node_comment:
      AppendComment(out, n.value());
      return;
    case pugi::node_pi:
      AppendPi(out, n);
      return;
    case pugi::node_doctype:
      out += "<!DOCTYPE ";
      out += n.value();
      out += '>';
      return;
    default:
      return;  // declarations: the writer puts its own first
  }
}

// One node per line, each level indented by one tab. An element that holds
// text is written whole on its line, so that its text stays as it is.
void AppendIndented(std::string& out, pugi::xml_node n, std::size_t depth) {
  if (n.type() == pugi::node_declaration || n.type() == pugi::node_null) return;
  out.append(depth, '\t');
  if (n.type() != pugi::node_element || !n.first_child() || HoldsText(n)) {
    AppendInline(out, n);
    out += kCrLf;
    return;
  }
  AppendStartTag(out, n);
  out += '>';
  out += kCrLf;
  for (pugi::xml_node c : n.children()) AppendIndented(out, c, depth + 1);
  out.append(depth, '\t');
  out += "</";
  out += n.name();
  out += '>';
  out += kCrLf;
}

// The document's text as it stands in memory, for Error.txt.
std::string RawXml(const XmlDoc& doc) {
  std::ostringstream os;
  doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return os.str();
}

// --- Paths and files ----------------------------------------------------------

// Everything before the last separator, after one trailing separator is
// dropped; raises 5 when there is none. A path directly below the root
// gives the root.
std::string ParentText(std::string s) {
  if (!s.empty() && s.back() == kSep) s.pop_back();
  const std::size_t pos = s.rfind(kSep);
  if (pos == std::string::npos) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
  if (pos == 0) return std::string(1, kSep);
  return s.substr(0, pos);
}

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

void CreateFolderLevel(const fs::path& folder) {
  if (FolderExists(folder)) return;
  const std::string parent = ParentText(folder.string());
  if (!FolderExists(parent)) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
  fs::create_directory(folder);
}

void CopyBytes(const fs::path& from, const fs::path& to) {
  CheckNotLocked(from);
  CheckNotLocked(to);
  if (to.has_parent_path() && !FolderExists(to.parent_path())) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
  fs::copy_file(from, to, fs::copy_options::none);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  CheckNotLocked(path);
  if (path.has_parent_path() && !FolderExists(path.parent_path())) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Raise(VBERR_PATH_FILE_ACCESS, "Path/File access error");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Raise(VBERR_PATH_FILE_ACCESS, "Path/File access error");
}

// The file form of a document: UTF-16 little-endian with byte-order mark.
std::string FileBytes(const XmlDoc& doc) {
  const std::u16string wide = text::ToUtf16(IndentedXml(doc));
  std::string bytes;
  bytes.reserve(2 + wide.size() * 2);
  bytes += '\xFF';
  bytes += '\xFE';
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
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
             const pugi::xml_parse_result result =
                 oDoc->load_file(sFileName.c_str(), kParseOptions, pugi::encoding_auto);
             if (result) {
               bLoadDoc = true;
               continue;
             }
             std::string sErrorReason = result.description();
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
  std::string out(kDeclaration);
  out += kCrLf;
  for (pugi::xml_node n : oDoc.children()) AppendIndented(out, n, 0);
  return out;
}

void SaveIndentedDoc(const XmlDocPtr& oDoc, fs::path& sFileName, bool bBackup, bool bTestFileName) {
  Handled({"mFiles.SaveIndentedDoc(oDoc,sFileName,bBackup,bTestFileName)",
           [&] {
             return Values{DocArg(oDoc), sFileName.string(), bBackup, bTestFileName};
           }},
          [&] {
            if (sFileName.empty() || !oDoc) return;

            // The indented text goes through a second document, so that what is
            // written is what a reader will get back; the caller's document stays
            // as it is.
            const std::string indented = IndentedXml(*oDoc);
            XmlDoc second;
            const pugi::xml_parse_result parsed =
                second.load_buffer(indented.data(), indented.size(), kParseOptions, pugi::encoding_utf8);
            if (!parsed) {
              Raise(ERR_GENERAL, "The indented document could not be read back: " + std::string(parsed.description()));
            }
            const std::string bytes = FileBytes(second);

            if (bBackup) {
              const fs::path backupFolder = BackupFolder(sFileName);
              CreateFolder(backupFolder);
              if (FileExists(sFileName)) CopyFile(sFileName, backupFolder / FileNameText(sFileName.string()), true);
            }

            if (!bTestFileName) {
              WriteBytes(sFileName, bytes);
            } else if (!IgnoreErrors([&] { WriteBytes(sFileName, bytes); })) {
              CreateNewFileName();
              sFileName = G().gsMenusFileName;
              WriteBytes(sFileName, bytes);
            }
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

void CreateNewFileName() {
  fs::path folder;
  PassOn({"mFiles.CreateNewFileName",
          {},
          "gsMenusFileName,sFolder",
          [&] {
            return Values{G().gsMenusFileName, folder.string()};
          }},
         [&] {
           Globals& g = G();
           const bool usable = IgnoreErrors([&] {
             folder = ParentText(g.gsMenusFileName);
             CreateFolderLevel(folder);
           });
           if (!usable || !FolderExists(folder)) {
             folder = g.gsAppFolder / "Menus";
             CreateFolder(folder);
           }
           fs::path name = folder / "New Menus.xml";
           for (int i = 1; FileExists(name); ++i) name = folder / ("New Menus_" + std::to_string(i) + ".xml");
           g.gsMenusFileName = name.string();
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
             fs::remove_all(sFolderPath);
           });
}

void CopyFile(const fs::path& sFromFile, const fs::path& sToFile, bool bOverWrite) {
  Handled({"mFiles.CopyFile(sFromFile,sToFile,bOverWrite)",
           [&] {
             return Values{sFromFile.string(), sToFile.string(), bOverWrite};
           }},
          [&] {
            if (!FileExists(sFromFile)) return;
            if (bOverWrite) {
              if (FileExists(sToFile)) DeleteFile(sToFile);
            } else if (FileExists(sToFile)) {
              return;
            }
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
  fs::remove(path);
}

}  // namespace qy::mFiles
