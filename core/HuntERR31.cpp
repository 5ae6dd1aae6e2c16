#include "core/HuntERR31.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/ComError.h"
#include "platform/Machine.h"
#include "platform/System.h"

namespace qy {

namespace {

constexpr char kMarker = '\x08';
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kRecordedSource = "HuntERR.ErrorIn";
constexpr std::string_view kCheckSource = "HuntERR.Check";
constexpr std::string_view kProjectSource = "Quillory";

ErrState& E() {
  return P().err;
}

std::uint32_t LastSystemError() {
  std::uint32_t code = 0;
  IgnoreErrors([&] { code = P().machine().system().GetLastError(); });
  return code;
}

// Classic file-error numbers for failures of the C++ file system.
PendingError FromFileSystemError(const std::filesystem::filesystem_error& e) {
  const std::error_code ec = e.code();
  if (ec == std::errc::no_such_file_or_directory) return {VBERR_FILE_NOT_FOUND, "File not found"};
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
    return {VBERR_PERMISSION_DENIED, "Permission denied"};
  if (ec == std::errc::file_exists) return {VBERR_FILE_EXISTS, "File already exists"};
  if (ec == std::errc::device_or_resource_busy || ec == std::errc::text_file_busy)
    return {VBERR_FILE_ALREADY_OPEN, "File already open"};
  if (ec == std::errc::not_a_directory || ec == std::errc::filename_too_long)
    return {VBERR_PATH_NOT_FOUND, "Path not found"};
  return {VBERR_PATH_FILE_ACCESS, "Path/File access error"};
}

}  // namespace

void Raise(std::int32_t number, std::string description, std::string source, std::string helpFile,
           std::int32_t helpContext, std::source_location where) {
  if (source.empty()) source = std::string(kProjectSource);
  throw PendingError(number, std::move(description), std::move(source), std::move(helpFile), helpContext,
                     static_cast<std::int32_t>(where.line()), LastSystemError());
}

namespace HuntERR31 {

void Catch(std::source_location where) {
  PendingError pe;
  try {
    throw;
  } catch (const PendingError& e) {
    pe = e;
  } catch (const platform::ComError& e) {
    pe = PendingError(e.number(), e.what(), e.source());
  } catch (const std::filesystem::filesystem_error& e) {
    pe = FromFileSystemError(e);
  } catch (const std::bad_alloc&) {
    pe = PendingError(VBERR_OUT_OF_MEMORY, "Out of memory");
  } catch (const std::out_of_range& e) {
    pe = PendingError(VBERR_SUBSCRIPT, "Subscript out of range");
  } catch (const std::exception& e) {
    pe = PendingError(ERR_GENERAL, e.what());
  } catch (...) {
    pe = PendingError(ERR_GENERAL, "Unknown failure");
  }
  if (pe.passedOn) {
    pe.line = static_cast<std::int32_t>(where.line());
    pe.passedOn = false;
  }
  if (pe.source.empty()) pe.source = std::string(kProjectSource);
  if (pe.systemError == 0) pe.systemError = LastSystemError();
  E().pending = std::move(pe);
}

const PendingError& Pending() {
  return E().pending;
}
void Pending(PendingError error) {
  E().pending = std::move(error);
}
void ClearPending() {
  E().pending = PendingError();
}

bool ErrMustStop() {
  const Globals& g = G();
  if (!g.golApp && g.gbOLAppSet) E().pending.number = ERR_CANCEL;
  ErrPreserve();
  return false;
}

void ErrPreserve() {
  ErrState& e = E();
  if (e.pending.number == 0 || e.preserved.held || e.building) return;
  PreservedError& p = e.preserved;
  IgnoreErrors([&] { p.time = vb::TimeStamp(vb::Now()); });
  p.number = e.pending.number;
  p.description = e.pending.description;
  p.source = e.pending.source;
  p.helpFile = e.pending.helpFile;
  p.helpContext = std::to_string(e.pending.helpContext);
  p.line = e.pending.line;
  p.systemError = e.pending.systemError;
  p.held = true;
}

void ErrRestore() {
  ErrState& e = E();
  if (!e.preserved.held) return;
  const PreservedError& p = e.preserved;
  std::int32_t context = 0;
  IgnoreErrors([&] { context = std::stoi(p.helpContext); });
  e.pending = PendingError(p.number, p.description, p.source, p.helpFile, context);
}

void ReleaseObjects(const Values& objects) {
  ErrPreserve();
  ErrState& e = E();
  e.releasedObjects.clear();
  for (const Variant& v : objects) {
    if (!v.is<VObject>() || !v.as<VObject>().isSet) continue;
    if (!e.releasedObjects.empty()) e.releasedObjects += ", ";
    e.releasedObjects += "[" + v.as<VObject>().typeName + "]";
  }
  ErrRestore();
}

std::string ErrorIn(std::string_view signature, const Values& args, std::int32_t flags, std::string_view varNames,
                    const Values& vars) {
  ErrState& e = E();
  if (e.building) return {};
  if (e.pending.number == 0 && !e.preserved.held) {
    e.pending = PendingError(ERR_GENERAL,
                             "ErrorIn: Error information was lost. "
                             "To fix: call ErrPreserve before doing anything in error handler.",
                             std::string(kProjectSource));
  }
  ErrPreserve();
  std::string result;
  if (IsAppError()) {
    e.report.clear();
    e.releasedObjects.clear();
  } else if (flags & EA_RECORD) {
    std::string_view method = signature;
    std::string_view argNames;
    if (auto paren = signature.find('('); paren != std::string_view::npos) {
      method = signature.substr(0, paren);
      argNames = signature.substr(paren + 1);
      if (!argNames.empty()) argNames.remove_suffix(1);
    }
    if (IsPropagated()) {
      e.report = e.preserved.description;
    } else {
      BuildReportHeader(method);
      AddApiError();
    }
    AddCallStack(method, argNames, args, varNames, vars);
    AddReleasedObjects();
    e.preserved.source = std::string(kRecordedSource);
    e.preserved.description = e.report;
    result = e.report;
  }
  ErrRestore();
  e.preserved.held = false;
  if (flags & EA_RAISE) {
    PendingError raised(e.pending);
    raised.passedOn = true;
    throw raised;
  }
  return result;
}

std::string Handle(const ErrSite& site, std::int32_t flags) {
  if (site.number != 0) E().pending.number = site.number;
  ErrMustStop();
  if (!site.userMessage.empty()) ErrHelpFile(site.userMessage);
  Values args, vars;
  if (site.args) IgnoreErrors([&] { args = site.args(); });
  if (site.vars) IgnoreErrors([&] { vars = site.vars(); });
  return ErrorIn(site.signature, args, flags, site.varNames, vars);
}

void Check(bool condition, std::int32_t number, std::string_view description, const Values& params,
           std::string_view userMessage, std::int32_t helpContext, std::source_location where) {
  if (condition) return;
  std::string desc = text::Replace(description, "||", kCrLf);
  if (!params.empty()) {
    desc = text::Replace(desc, "%", std::string(1, kMarker));
    for (std::size_t i = 0; i < params.size(); ++i) {
      std::string value;
      IgnoreErrors([&] { value = params[i].Text(); });
      std::string placeholder(1, kMarker);
      placeholder.append(std::to_string(i + 1));
      desc = text::Replace(desc, placeholder, value);
    }
    desc = text::Replace(desc, std::string(1, kMarker), "%");
  }
  Raise(number, std::move(desc), std::string(kCheckSource), std::string(userMessage), helpContext, where);
}

void CheckContinue(bool condition, std::int32_t number, std::string_view description, std::string_view method,
                   std::string_view varNames, const Values& vars, std::source_location where) {
  if (condition) return;
  try {
    Check(false, number, description, {}, {}, 0, where);
  } catch (...) {
    Catch();
  }
  ErrorIn("CheckContinue: " + std::string(method), {}, EA_RECORD_ONLY, varNames, vars);
  mActions::HandleError();
}

bool IsAppErrorNumber(std::int32_t number) {
  return number >= ERR_APP_FIRST && number <= ERR_APP_LAST;
}
bool IsAppError() {
  return IsAppErrorNumber(E().preserved.number);
}
bool IsPropagated() {
  return E().preserved.source == kRecordedSource;
}
bool BuildingReport() {
  return E().building;
}
std::int32_t ErrNumber() {
  return E().preserved.number;
}
void ErrNumber(std::int32_t number) {
  E().preserved.number = number;
}
std::string ErrHelpFile() {
  return E().preserved.helpFile;
}
void ErrHelpFile(std::string_view message) {
  E().preserved.helpFile = std::string(message);
}
std::string ErrSource() {
  return E().preserved.source;
}
std::string ErrDescription() {
  return E().preserved.description;
}
std::int32_t ErrLine() {
  return E().preserved.line;
}
std::string ErrReport() {
  if (!E().report.empty()) return E().report;
  if (IsPropagated()) return E().preserved.description;
  return {};
}
std::string ErrMethod() {
  return E().method;
}
std::string ReportSource() {
  return E().reportSource;
}
std::string ReportDescription() {
  return E().reportDescription;
}
std::int32_t ReportLine() {
  return E().reportLine;
}

// --- The report -------------------------------------------------------------

namespace {

void ReplaceField(std::string& report, std::string_view name, const std::string& value) {
  std::string field;
  field += kMarker;
  field += name;
  field += kMarker;
  report = text::Replace(report, field, value);
}

}  // namespace

std::string HeaderTemplateWith(std::string_view osLine, std::string_view searchLine) {
  const std::string_view lines[] = {
      "Error: %Descr%",
      "    Time: %Time%    Computer: %Comp%",
      "    Start Times:%StartTimes%",
      "    Close Times:%CloseTimes%",
      osLine,
      "    Language: %OSLanguage%  ID: %OSLanguageID%",
      "    Outlook Language: %OLLanguage%  ID: %OLLanguageID%",
      searchLine,
      "    %appTitle% %QYVer%   Outlook %olVer%",
      "      Addin:  %olAddins%",
      "    Menus Filename: %Filename%",
      "    Report Loaded: %ReportLoaded%",
      "    Derazozade Menu Loaded: %DerazozadeLoaded%",
      "    Filter Menu Loaded: %FilterLoaded%",
      "    Search Menu Loaded: %SearchLoaded%",
      "    Error Application: %App% %Ver%",
      "    Error Source: %Source%",
      "    Error Method: %MethodName%",
      "    Error Name: %ErrName%",
      "    Error Number: %ErrNum%",
      "    Error Hex: %ErrHex%",
  };
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += " %nl%";
  }
  return out;
}

void BuildReportHeader(std::string_view methodName) {
  ErrState& e = E();
  e.method = std::string(methodName);
  e.building = true;
  try {
    const Globals& g = G();
    const PreservedError& p = e.preserved;
    std::string& r = e.report;
    r = text::Replace(HeaderTemplate(), "%", std::string(1, kMarker));
    ReplaceField(r, "nl", std::string(kCrLf));
    ReplaceField(r, "Descr", p.description);
    ReplaceField(r, "Time", p.time);
    ReplaceField(r, "Comp", ComputerName());
    ReplaceField(r, "StartTimes", ModuleField("StartTimes"));
    ReplaceField(r, "CloseTimes", ModuleField("CloseTimes"));
    std::string numbers;
    ReplaceField(r, "OS", GetWinVersion(numbers));
    ReplaceField(r, "DPI", ModuleField("DPI"));
    ReplaceField(r, "OSLanguage", ModuleField("OSLanguage"));
    ReplaceField(r, "OSLanguageID", ModuleField("OSLanguageID"));
    ReplaceField(r, "OLLanguage", ModuleField("OLLanguage"));
    ReplaceField(r, "OLLanguageID", ModuleField("OLLanguageID"));
    ReplaceField(r, "SearchLanguage", ModuleField("SearchLanguage"));
    ReplaceField(r, "appTitle", g.gsAppTitle);
    ReplaceField(r, "QYVer", g.gsAppVersion);
    ReplaceField(r, "olVer", g.gsOutlookExtendedVersion);
    ReplaceField(r, "olAddins", text::Replace(g.gsOutlookAddins, ",", "\r\n      Addin:  "));
    ReplaceField(r, "Filename", ModuleField("Filename"));
    ReplaceField(r, "ReportLoaded", ModuleField("ReportLoaded"));
    ReplaceField(r, "DerazozadeLoaded", ModuleField("DerazozadeLoaded"));
    ReplaceField(r, "FilterLoaded", ModuleField("FilterLoaded"));
    ReplaceField(r, "SearchLoaded", ModuleField("SearchLoaded"));
    ReplaceField(r, "App", P().module.path.stem().string());
    ReplaceField(r, "Ver", AppVersion());
    ReplaceField(r, "Source", p.source);
    ReplaceField(r, "MethodName", e.method);
    ReplaceField(r, "ErrName", ErrName(0));
    ReplaceField(r, "ErrNum", std::to_string(p.number));
    ReplaceField(r, "ErrHex", vb::Hex(p.number));
    e.reportSource = p.source;
    e.reportDescription = p.description;
    e.reportLine = p.line;
    r = text::Replace(r, std::string(1, kMarker), "%");
  } catch (...) {
    // The header keeps what was filled in so far.
  }
  e.building = false;
}

void AddApiError() {
  std::uint32_t code = E().preserved.systemError;
  if (code == 0 || code == 203) return;
  AddReportLine("    API Error: (" + std::to_string(code) + ") " + ApiErrorText(code));
}

void AddCallStack(std::string_view methodName, std::string_view argNames, const Values& args, std::string_view varNames,
                  const Values& vars) {
  std::string block;
  std::string line = "    Call Stack: " + std::string(methodName) + "(" + FormatValues(argNames, args, block) + ")";
  if (E().preserved.line != 0) line += "  at Line " + std::to_string(E().preserved.line) + " ";
  AddReportLine(PadRight(line, "-", 100));
  if (!block.empty()) AddReportLine(block);
  if (!varNames.empty()) {
    block.clear();
    AddReportLine("        Env: " + FormatValues(varNames, vars, block));
    if (!block.empty()) AddReportLine(block);
  }
}

void AddReleasedObjects() {
  ErrState& e = E();
  if (e.releasedObjects.empty()) return;
  AddReportLine("    Released Objects: " + e.releasedObjects);
  e.releasedObjects.clear();
}

void AddReportLine(std::string_view line) {
  if (IsAppError()) return;
  E().report += line;
  E().report += kCrLf;
}

std::string ErrName(std::int32_t number) {
  if (number == 0) number = E().preserved.number;
  switch (number) {
    case ERR_GENERAL:
      return "ERR_GENERAL";
    case ERR_MESSAGE:
      return "ERR_MESSAGE";
    case ERR_MESSAGE_DIALOG:
      return "ERR_MESSAGE_DIALOG";
    case ERR_MENU_LOAD:
      return "ERR_MENU_LOAD";
    case ERR_SAVE_ONLY:
      return "ERR_SAVE_ONLY";
    case ERR_VALIDATION:
      return "ERR_VALIDATION";
    case ERR_INFORMATION:
      return "ERR_INFORMATION";
    case ERR_DISASTER:
      return "ERR_DISASTER";
    default:
      return "Not a defined error.";
  }
}

std::string ValueText(const Variant& value) {
  try {
    if (value.is<VariantArray>() || value.is<ByteArray>()) return "{Array}";
    if (value.is<VEmpty>()) return "{Empty}";
    if (value.is<VNull>()) return "{Null}";
    if (value.is<VMissing>()) return {};
    if (value.is<bool>() || value.IsNumeric()) return value.Text();
    if (value.is<OleDate>()) return "'" + value.Text() + "'";
    if (value.is<std::string>()) return "'" + value.as<std::string>() + "'";
    if (value.is<VObject>()) {
      const VObject& o = value.as<VObject>();
      return "{" + (o.isSet ? o.typeName : std::string("Nothing")) + "}";
    }
  } catch (...) {
  }
  return "{?}";
}

std::string FormatValues(std::string_view names, const Values& values, std::string& block) {
  std::vector<std::string> nameList = text::Split(names, ",");
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string name = i < nameList.size() ? nameList[i] : std::string();
    std::string vt = ValueText(values[i]);
    if (vt.find(kCrLf) != std::string::npos || text::Len(vt) > 40) {
      if (text::StartsWith(name, "xml") && text::StartsWith(vt, "'<")) vt = IndentXml(vt);
      if (!block.empty()) block += kCrLf;
      block += "        Value Of " + name + ":" + std::string(kCrLf) + std::string(11, ' ') +
               text::Replace(vt, kCrLf, std::string(kCrLf) + std::string(6, ' '));
      vt = "{Text}";
    }
    if (i) out += ", ";
    out += name.empty() ? vt : name + "=" + vt;
  }
  return out;
}

std::string IndentXml(std::string_view valueText) {
  std::string_view inner = valueText;
  if (inner.size() >= 2) inner = inner.substr(1, inner.size() - 2);
  std::vector<std::string> parts = text::Split(inner, "<");
  if (parts.empty()) return {};
  std::string out = parts[0];
  int level = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (i > 1) out += kCrLf;
    if (text::StartsWith(part, "/")) {
      --level;
      out += std::string(2 * static_cast<std::size_t>(std::max(level, 0)), ' ') + "<" + part;
    } else {
      out += std::string(2 * static_cast<std::size_t>(std::max(level, 0)), ' ') + "<" + part;
      if (part.find("/>") == std::string::npos) ++level;
    }
  }
  return out;
}

std::string PadRight(std::string_view text, std::string_view fill, std::size_t length) {
  std::string out(text);
  std::size_t n = text::Len(text);
  while (n < length) {
    out += fill;
    ++n;
  }
  return out;
}

std::string ApiErrorText(std::uint32_t code) {
  std::string out;
  IgnoreErrors([&] {
    std::string ansi = P().machine().system().FormatMessage(code);
    if (ansi.size() > 512) ansi.resize(512);
    std::string clean;
    for (char c : ansi)
      if (c != '\r' && c != '\n' && c != '\0') clean += c;
    out = platform::ansi::ToUtf8(clean);
  });
  return out;
}

std::string ComputerName() {
  std::string name;
  IgnoreErrors([&] {
    std::string ansi;
    if (P().machine().system().GetComputerName(ansi)) name = platform::ansi::ToUtf8(ansi.substr(0, 255));
  });
  return name;
}

std::string AppVersion() {
  const ModuleInfo& m = P().module;
  return std::to_string(m.major) + "." + std::to_string(m.minor) + "." + std::to_string(m.revision);
}

std::string GetWinVersion(std::string& versionNumbers) {
  platform::OsVersionInfo info;
  bool ok = false;
  IgnoreErrors([&] { ok = P().machine().system().GetVersionEx(info); });
  if (!ok) {
    versionNumbers = ".";
    return " Version:. Build: ()";
  }
  std::string name;
  const std::uint32_t major = info.majorVersion, minor = info.minorVersion;
  switch (info.platformId) {
    case platform::VER_PLATFORM_WIN32s:
      name = "Win32";
      break;
    case platform::VER_PLATFORM_WIN32_WINDOWS:
      name = minor == 0 ? "Windows 95" : minor == 90 ? "Windows ME" : "Windows 98";
      break;
    case platform::VER_PLATFORM_WIN32_NT:
      if (major == 4)
        name = "Windows NT";
      else if (major == 5 && minor == 0)
        name = "Windows 2000";
      else if (major == 5 && minor == 1)
        name = "Windows XP";
      else if (major == 6 && minor == 0)
        name = "Windows Vista";
      else if (major == 6 && minor == 1)
        name = "Windows 7";
      else if (major == 6 && minor == 2)
        name = "Windows 8";
      else
        name = "Windows NT";
      break;
    default:
      break;
  }
  const std::uint32_t build = info.buildNumber & 0xFFFFu;
  std::string csd;
  const void* nul = std::memchr(info.szCSDVersion, 0, sizeof info.szCSDVersion);
  if (nul) csd = platform::ansi::ToUtf8(std::string(info.szCSDVersion));
  versionNumbers = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
  return name + " Version:" + std::to_string(major) + "." + std::to_string(minor) + " Build:" + std::to_string(build) +
         " (" + csd + ")";
}

// --- Files ------------------------------------------------------------------

bool AppendWithRetry(const std::filesystem::path& path, std::string_view utf8Text) {
  platform::Machine& m = P().machine();
  const std::string ansi = platform::ansi::FromUtf8(utf8Text);
  const std::uint64_t start = m.clock().TickCount();
  for (;;) {
    if (m.files().Append(path, ansi)) return true;
    if (m.clock().TickCount() - start > 1000) return false;
    m.clock().Sleep(200);
  }
}

bool LogError(const std::filesystem::path& fileName) {
  try {
    const std::string report = ErrReport();
    if (report.empty()) return true;
    Globals& g = G();
    if (g.gsAppFolder.empty()) g.gsAppFolder = P().module.path.parent_path();
    // Without the add-in's folder there is no place for the log: nothing is
    // written anywhere else.
    if (g.gsAppFolder.empty()) return true;
    std::filesystem::path path;
    if (fileName.empty())
      path = g.gsAppFolder / "Error.log";
    else if (fileName.has_parent_path())
      path = fileName;
    else
      path = g.gsAppFolder / fileName;
    AppendWithRetry(path, report + std::string(kCrLf));
    return true;
  } catch (...) {
    return false;
  }
}

void Trace(std::string_view text) {
  if (G().gbDiagnostics) DebugLog(text, true);
}

bool Tracing() {
  return G().gbDiagnostics;
}

void TraceUnstamped(std::string_view text) {
  if (G().gbDiagnostics) DebugLog(text, false);
}

void RaiseObjectNotSet(std::source_location where) {
  Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set", {}, {}, 0, where);
}

void DebugLog(std::string_view textLine, bool stamped) {
  IgnoreErrors([&] {
    if (G().gsAppFolder.empty()) return;
    std::string line;
    if (stamped) {
      const platform::SystemTime t = P().machine().clock().LocalTime();
      const OleDate now = OleDate::FromParts({t.year, t.month, t.day, t.hour, t.minute, t.second, 0});
      const double timer = t.hour * 3600.0 + t.minute * 60.0 + t.second + (t.milliseconds / 10) / 100.0;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", timer);
      const std::string fixed = buf;
      line =
          "Time: " + vb::TimeStamp(now) + "." + fixed.substr(fixed.size() - 2) + ", Source: " + std::string(textLine);
    } else {
      line = std::string(textLine);
    }
    AppendWithRetry(G().gsAppFolder / "DebugCurrent.log", line + std::string(kCrLf));
  });
}

}  // namespace HuntERR31
}  // namespace qy
