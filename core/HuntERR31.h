// HuntERR31: the one way the add-in records failures.
//
// A failure travels as a PendingError exception (the "Err object" of the
// running procedure). Every procedure runs its body inside one of the
// handler shapes below; when the body fails, the shape preserves the error,
// records it with the procedure's signature, argument and variable values
// (building the error report on the first record, adding one call-stack line
// per level), and then either raises it on to the caller (flags 35) or ends it
// in the central handler mActions::HandleError (flags 42).
//
//   PassOn(site, body)          recorded and passed on
//   TopLevel(site, body[, v])   recorded only, then the central handler
//   Handled(site, body, steps)  the procedure's own steps around the record:
//                               clean-up first, then recorded and passed on
//                               or recorded only, ended by the module's end
//                               handler, then the steps after it
//   IgnoreErrors(body)          every failure ignored (no record)
//   TallyErrors(body, tally)    every failure kept from the record and handed
//                               to tally (a run's count of failed items)
//   ContinueOnError(statement, number, method, varNames, vars)
//                               one statement whose failure is reported as
//                               CheckContinue reports; the caller goes on
//
// Lines: each level records the line of the failure in its own procedure.
// Where the failure was raised (Raise or Check), the source line of that
// statement; at each level that it passes on the way up, the source line
// where that procedure's handler shape is written (the line of the
// procedure: which statement of the body made the failing call is not known
// to the handler). A failure of the platform (an Outlook error) carries no
// line where it happens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/HuntERR31Callable.h"
#include "core/Variant.h"

namespace qy {

// Error numbers of the application (offsets from the object-error base).
inline constexpr std::int32_t ERR_APP_FIRST = static_cast<std::int32_t>(0x80041065u);
inline constexpr std::int32_t ERR_APP_WARNING = static_cast<std::int32_t>(0x80041066u);
inline constexpr std::int32_t ERR_APP_MESSAGE = static_cast<std::int32_t>(0x80041067u);
inline constexpr std::int32_t ERR_CANCEL = static_cast<std::int32_t>(0x80041068u);
inline constexpr std::int32_t ERR_APP_LAST = static_cast<std::int32_t>(0x8004144Du);
inline constexpr std::int32_t ERR_GENERAL = static_cast<std::int32_t>(0x8004144Eu);
inline constexpr std::int32_t ERR_MESSAGE = static_cast<std::int32_t>(0x8004144Fu);
inline constexpr std::int32_t ERR_MESSAGE_DIALOG = static_cast<std::int32_t>(0x80041450u);
inline constexpr std::int32_t ERR_MESSAGE_EMAIL = static_cast<std::int32_t>(0x80041451u);
inline constexpr std::int32_t ERR_MENU_LOAD = static_cast<std::int32_t>(0x80041452u);
inline constexpr std::int32_t ERR_SAVE_ONLY = static_cast<std::int32_t>(0x80041453u);
inline constexpr std::int32_t ERR_VALIDATION = static_cast<std::int32_t>(0x80041454u);
inline constexpr std::int32_t ERR_INFORMATION = static_cast<std::int32_t>(0x80041455u);
inline constexpr std::int32_t ERR_DISASTER = static_cast<std::int32_t>(0x80041456u);

// Run-time error numbers that keep their classic values.
inline constexpr std::int32_t VBERR_INVALID_CALL = 5;
inline constexpr std::int32_t VBERR_OVERFLOW = 6;
inline constexpr std::int32_t VBERR_OUT_OF_MEMORY = 7;
inline constexpr std::int32_t VBERR_SUBSCRIPT = 9;
inline constexpr std::int32_t VBERR_TYPE_MISMATCH = 13;
inline constexpr std::int32_t VBERR_BAD_FILE_NAME = 52;
inline constexpr std::int32_t VBERR_FILE_NOT_FOUND = 53;
inline constexpr std::int32_t VBERR_BAD_FILE_MODE = 54;
inline constexpr std::int32_t VBERR_FILE_ALREADY_OPEN = 55;
inline constexpr std::int32_t VBERR_FILE_EXISTS = 58;
inline constexpr std::int32_t VBERR_PERMISSION_DENIED = 70;
inline constexpr std::int32_t VBERR_PATH_FILE_ACCESS = 75;
inline constexpr std::int32_t VBERR_PATH_NOT_FOUND = 76;
inline constexpr std::int32_t VBERR_OBJECT_NOT_SET = 91;
inline constexpr std::int32_t VBERR_NOT_CREATABLE = 429;
inline constexpr std::int32_t VBERR_AUTOMATION = 440;

// Recording flags of ErrorIn.
inline constexpr std::int32_t EA_RAISE = 1;
inline constexpr std::int32_t EA_RECORD = 2;
inline constexpr std::int32_t EA_DEFAULT = 35;      // recorded and passed on
inline constexpr std::int32_t EA_RECORD_ONLY = 42;  // recorded only

// The pending error: what a failure carries from the raising statement to
// the handler of the procedure it runs in, and from there to the caller.
class PendingError : public std::exception {
public:
  PendingError() = default;
  PendingError(std::int32_t number, std::string description, std::string source = {}, std::string helpFile = {},
               std::int32_t helpContext = 0, std::int32_t line = 0, std::uint32_t systemError = 0)
      : number(number),
        description(std::move(description)),
        source(std::move(source)),
        helpFile(std::move(helpFile)),
        helpContext(helpContext),
        line(line),
        systemError(systemError) {}
  const char* what() const noexcept override { return description.c_str(); }

  std::int32_t number = 0;
  std::string description;
  std::string source;
  std::string helpFile;  // the user message of the message-type numbers
  std::int32_t helpContext = 0;
  std::int32_t line = 0;
  std::uint32_t systemError = 0;
  // Raised on by the handler of a called procedure: the handler that takes
  // it next gives it the line of its own procedure.
  bool passedOn = false;
};

// Raises number with the description; the line is the caller's source line.
[[noreturn]] void Raise(std::int32_t number, std::string description, std::string source = {},
                        std::string helpFile = {}, std::int32_t helpContext = 0,
                        std::source_location where = std::source_location::current());

// A plain value of a handler's site or steps. Its constructor is not
// constexpr on purpose: GCC clears the whole of an aggregate (the callables'
// storage, 600 to 800 bytes) before filling it in whenever a member is left
// with a constant, at every call; a value it cannot fold keeps it from that.
template <class T>
struct HandlerValue {
  // Anything that converts to T (a captureless lambda for a function pointer).
  template <class U, class = std::enable_if_t<std::is_convertible_v<U, T>>>
  HandlerValue(U&& v) noexcept : value(std::forward<U>(v)) {}  // NOLINT(google-explicit-constructor)
  operator T() const noexcept { return value; }                // NOLINT(google-explicit-constructor)
  T value;
};

// What a procedure's handler records: its signature text ("mFiles.CopyFile
// (sFromFile,sToFile,bOverWrite)" without the blank), its argument values and
// its chief variables, read at the moment of the failure. Every call of a
// procedure builds one; it allocates nothing, and its readers run only when
// the body fails.
struct ErrSite {
  std::string_view signature;
  SiteCallable<Values()> args = {};
  std::string_view varNames = {};
  SiteCallable<Values()> vars = {};
  // Step 1 of a handler: give the failure this number first (0: keep it).
  HandlerValue<std::int32_t> number = 0;
  // Step 4: the user message put into the help-file field (empty: keep it).
  std::string userMessage = {};
};

namespace HuntERR31 {

// --- The pending error ("Err") --------------------------------------------
// Takes the exception being handled as the pending error; a failure passed
// on by a called procedure's handler gets the line of where. Call only
// inside a catch block; the handler shapes do it for you.
void Catch(std::source_location where = std::source_location::current());
// Pending error: the failure being handled, as raised.
const PendingError& Pending();
// Makes error the pending error (a handler puts back the failure it holds).
void Pending(PendingError error);
// Pending error: cleared (no failure).
void ClearPending();

// --- Recording --------------------------------------------------------------
bool ErrMustStop();
void ErrPreserve();
void ErrRestore();
// Names the set references among objects in the released-objects list.
void ReleaseObjects(const Values& objects);
// Records the pending error; with EA_RAISE in flags it raises it on.
std::string ErrorIn(std::string_view signature, const Values& args, std::int32_t flags, std::string_view varNames = {},
                    const Values& vars = {});
// Runs the handler steps for site on the pending error: renumber, ErrMustStop,
// user message, ErrorIn(flags).
std::string Handle(const ErrSite& site, std::int32_t flags);

void Check(bool condition, std::int32_t number, std::string_view description, const Values& params = {},
           std::string_view userMessage = {}, std::int32_t helpContext = 0,
           std::source_location where = std::source_location::current());
void CheckContinue(bool condition, std::int32_t number, std::string_view description, std::string_view method,
                   std::string_view varNames = {}, const Values& vars = {},
                   std::source_location where = std::source_location::current());

// --- Accessors --------------------------------------------------------------
// The preserved error is the copy a handler takes of the pending error; it
// keeps its values after the record, so that the central handler reads them.
// The report state is the report text with what the last header kept.

// Preserved error: its number lies in the application range.
bool IsAppError();
// No state: number lies in the application range (expected outcomes).
bool IsAppErrorNumber(std::int32_t number);
// Preserved error: its source is "HuntERR.ErrorIn", that is, it has been recorded.
bool IsPropagated();
// No state: the add-in never runs in development mode.
inline bool InDevelopment() {
  return false;
}
// Report state: a report header is being built.
bool BuildingReport();
// Preserved error: its number; the setter replaces it.
std::int32_t ErrNumber();
void ErrNumber(std::int32_t number);
// Preserved error: its help-file field, the user message; the setter replaces it.
std::string ErrHelpFile();
void ErrHelpFile(std::string_view message);
// Preserved error: its source.
std::string ErrSource();
// Preserved error: its description; after a record, the report.
std::string ErrDescription();
// Preserved error: its line.
std::int32_t ErrLine();
// Report state: the report text; without one the preserved description of a
// recorded error; else empty.
std::string ErrReport();
// Report state: the method the last header was built for.
std::string ErrMethod();
// Report state: the preserved source, description and line as the last
// header kept them (the origin of the failure).
std::string ReportSource();
std::string ReportDescription();
std::int32_t ReportLine();

// --- The report -------------------------------------------------------------
void BuildReportHeader(std::string_view methodName);
void AddApiError();
void AddCallStack(std::string_view methodName, std::string_view argNames, const Values& args, std::string_view varNames,
                  const Values& vars);
void AddReleasedObjects();
void AddReportLine(std::string_view text);
std::string ErrName(std::int32_t number = 0);
std::string ValueText(const Variant& value);
// The value list of names and values; long or multi-line values go to block.
std::string FormatValues(std::string_view names, const Values& values, std::string& block);
std::string IndentXml(std::string_view valueText);
std::string PadRight(std::string_view text, std::string_view fill, std::size_t length);
std::string ApiErrorText(std::uint32_t code);
std::string ComputerName();
std::string AppVersion();
std::string GetWinVersion(std::string& versionNumbers);

// --- The module's part of the report header -----------------------------------
// The add-in and the Dialog program record alike but head their reports
// differently: each module links one definition of these two (the add-in's
// in core/HuntERR31Module.cpp, the program's in dialog_program/).
// The header template: "%Name%" fields, "%nl%" line breaks.
std::string HeaderTemplate();
// The template both modules build theirs with: the same lines but for the
// system line and the search-language line, which each module words itself.
std::string HeaderTemplateWith(std::string_view osLine, std::string_view searchLine);
// The value of a header field that only the module knows: the start and
// close times, the screen's DPI, the languages, the menus file and the
// loaded windows and menus. May raise; the header then ends there.
std::string ModuleField(std::string_view name);

// --- Files ------------------------------------------------------------------
bool LogError(const std::filesystem::path& fileName = {});
void WriteErrorText(std::string_view text, std::string_view source);
// Appends ANSI text to a file, retrying every 200 ms for about a second while
// the file cannot be opened. False when it never opened.
bool AppendWithRetry(const std::filesystem::path& path, std::string_view utf8Text);
// Appends one trace line to DebugCurrent.log, stamped with the time or as
// it is, whether diagnostics are on or not; never raises. Callers trace
// with the two below; only the start-up's rotation of the trace logs
// (HuntERR31::CleanUpDebugLogs, core/TraceLogs.cpp) writes with it directly.
void DebugLog(std::string_view text, bool stamped);
// The trace: a stamped line ("Time: ..., Source: " + text), written only
// while diagnostics are on.
void Trace(std::string_view text);
// Whether the trace is written (diagnostics are on).
bool Tracing();
// The trace of text and the parts (texts and whole numbers) joined, the line
// built only while diagnostics are on: hot paths (a view switch, every item
// of a run) pay nothing for their trace otherwise.
template <class... Parts>
requires(sizeof...(Parts) > 0) void Trace(std::string_view text, const Parts&... parts) {
  if (!Tracing()) return;
  std::string line(text);
  const auto append = [&line](const auto& part) {
    if constexpr (std::is_integral_v<std::decay_t<decltype(part)>>)
      line += std::to_string(part);
    else
      line += std::string_view(part);
  };
  (append(parts), ...);
  Trace(std::string_view(line));
}
// The trace line as it is, without the stamp, only while diagnostics are on.
void TraceUnstamped(std::string_view text);
// Raises 91, "Object variable or With block variable not set".
[[noreturn]] void RaiseObjectNotSet(std::source_location where = std::source_location::current());

}  // namespace HuntERR31

namespace mActions {
// The central error handler: ends a failure recorded with EA_RECORD_ONLY.
void HandleError();
}  // namespace mActions

// --- Handler shapes -----------------------------------------------------------

// Recorded and passed on (flags 35).
template <class Body>
auto PassOn(const ErrSite& site, Body&& body, std::source_location where = std::source_location::current())
    -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    HuntERR31::Catch(where);
  }
  HuntERR31::Handle(site, EA_DEFAULT);
  // Handle raises on; it returns only while a report header is being built,
  // and the procedure then ends with its default result.
  using R = decltype(body());
  if constexpr (!std::is_void_v<R>) return R{};
}

// Recorded only, then the central handler (flags 42). Answers whether the
// body completed.
template <class Body>
bool TopLevel(const ErrSite& site, Body&& body, std::source_location where = std::source_location::current()) {
  try {
    body();
    return true;
  } catch (...) {
    HuntERR31::Catch(where);
  }
  HuntERR31::Handle(site, EA_RECORD_ONLY);
  mActions::HandleError();
  return false;
}

// Recorded only, then the central handler; answers fallback on failure.
template <class Body, class T>
auto TopLevel(const ErrSite& site, Body&& body, T fallback,
              std::source_location where = std::source_location::current()) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    HuntERR31::Catch(where);
  }
  HuntERR31::Handle(site, EA_RECORD_ONLY);
  mActions::HandleError();
  return fallback;
}

// What a Handled handler holds of its failure while its clean-up runs: the
// clean-up may read the failure, give it a new number or a user message
// (error.number, error.helpFile), or let it be passed on (flags).
struct Failure {
  PendingError error;
  std::int32_t flags;  // EA_DEFAULT or EA_RECORD_ONLY
};

// The steps of a Handled handler besides the record, in the order they run.
template <class R>
struct ErrSteps {
  // 1. Right after the failure, before anything is recorded: releasing
  // objects, leaving a registry, the error text, decisions on the failure.
  // Whatever the clean-up itself records or ignores, the failure it was
  // given is the one recorded. A clean-up that works on the preserved copy
  // (ErrNumber, ErrDescription, ErrHelpFile) takes it first with
  // HuntERR31::ErrMustStop, as a handler's second step does.
  SiteCallable<void(Failure&)> cleanUp = {};
  // 2. The record: EA_RECORD_ONLY goes on with the steps below; EA_DEFAULT
  // passes the failure on, and nothing below runs.
  HandlerValue<std::int32_t> flags = EA_RECORD_ONLY;
  // 3. After the record, before the end.
  SiteCallable<void()> recorded = {};
  // 4. The end of a failure recorded only (the Dialog program names its own).
  HandlerValue<void (*)()> end = mActions::HandleError;
  // 5. Last; answers the procedure's result (R{} without it).
  SiteCallable<R()> after = {};
};

// The procedure's own steps around the record (flags 35 or 42). A failure of
// a step itself goes to the caller.
template <class Body>
auto Handled(const ErrSite& site, Body&& body, const ErrSteps<std::invoke_result_t<Body&>>& steps,
             std::source_location where = std::source_location::current()) -> std::invoke_result_t<Body&> {
  using R = std::invoke_result_t<Body&>;
  try {
    return body();
  } catch (...) {
    HuntERR31::Catch(where);
  }
  Failure failure{HuntERR31::Pending(), steps.flags};
  if (steps.cleanUp) {
    steps.cleanUp(failure);
    HuntERR31::Pending(failure.error);
  }
  HuntERR31::Handle(site, failure.flags);
  // Passed on: Handle returns only while a report header is being built.
  if (!(failure.flags & EA_RAISE)) {
    if (steps.recorded) steps.recorded();
    steps.end();
    if (steps.after) return steps.after();
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

// Every failure of body ignored, as a statement run with errors suppressed.
// Answers whether it completed.
template <class Body>
bool IgnoreErrors(Body&& body) noexcept {
  try {
    body();
    return true;
  } catch (...) {
    return false;
  }
}

// Every failure of body kept from the record and handed, as the pending
// error, to tally: the categorize runs count the failure of one item in
// their error tally and show it in one summary instead of raising it.
// Answers whether body completed.
template <class Body, class Tally>
bool TallyErrors(Body&& body, Tally&& tally, std::source_location where = std::source_location::current()) {
  try {
    body();
    return true;
  } catch (...) {
    HuntERR31::Catch(where);
  }
  tally(HuntERR31::Pending());
  HuntERR31::ClearPending();
  return false;
}

// Runs statement; its failure does not stop the caller: it is reported as
// CheckContinue reports a failed condition (the failure's description under
// number and method, with the variables that vars(failure) gives). Answers
// whether the statement completed.
template <class Statement, class Vars>
bool ContinueOnError(Statement&& statement, std::int32_t number, std::string_view method, std::string_view varNames,
                     Vars&& vars, std::source_location where = std::source_location::current()) {
  try {
    statement();
    return true;
  } catch (...) {
    HuntERR31::Catch(where);
  }
  const PendingError failure = HuntERR31::Pending();
  HuntERR31::CheckContinue(false, number, failure.description, method, varNames, vars(failure), where);
  return false;
}

}  // namespace qy
