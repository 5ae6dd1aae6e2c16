// qy-outlook: plays Outlook for the add-in. It sets up an emulated machine,
// installs the add-in on it as its setup does, starts Outlook of a chosen
// version with a chosen mailbox (Outlook loads the add-in through its
// registration), and then follows a script of user actions and Outlook
// events, or the user at a prompt, printing what happens.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "host/Installation.h"
#include "host/OutlookHost.h"
#include "host/Output.h"
#include "host/Script.h"
#include "platform/Machine.h"
#include "platform/forms/User.h"
#include "platform/outlook/Mailbox.h"
#include "platform/win/Shell.h"

namespace fs = std::filesystem;
using namespace qy;
using namespace qy::host;

namespace {

struct Options {
  std::int32_t version = 15;
  fs::path mailbox = QY_SAMPLE_MAILBOX;
  fs::path machine;
  fs::path addIn = QY_ADDIN_LIBRARY;
  fs::path script;
  std::string start = "03/07/2012 09:00:00";
  // The machine's list separator (regional sList) when given; empty leaves
  // the machine's own.
  std::string listSeparator;
  bool diagnostics = false;
  bool help = false;
  // The machine's regional short date (sShortDate); empty: as it is.
  std::string shortDate;
  // The scripted user's lines from before the start: for Outlook's windows
  // and for the Dialog program's.
  std::vector<std::string> users;
  std::vector<std::string> dialogUsers;
};

const char* const kUsage = R"(Usage: qy-outlook [options]

Plays Outlook for the Quillory add-in on an emulated Windows machine. It sets
up the machine (a folder holding its registry and files), installs the add-in
there as its setup does (the library in <machine>/Program Files/Tarnwick/
Quillory, the entry TWQuillory.dsrAddIn under Outlook's add-in key with
LoadBehavior 3, the class registration naming the library), starts Outlook of
the chosen version with the mailbox, which loads the add-in through that
registration in Office's order for the version, and then runs the script's
user actions and Outlook events (or the commands typed at the prompt), and
finally leaves Outlook in its order. Everything the add-in writes lands in
the machine's folder.

Options:
  --outlook 11|12|14|15   the Outlook to play: 2003, 2007, 2010 or 2013 (default 15)
  --mailbox FILE          the mailbox (default: the sample mailbox
                          platform/outlook/mailboxes/sample.xml)
  --machine DIR           the machine's folder; an existing one keeps its registry and
                          files, the add-in is installed over the old copy
                          (default: a new folder in the system's temp folder)
  --addin PATH            the add-in library to install (default: the libQuillory.so
                          built with this program)
  --script FILE           the commands to run (default: read them from the terminal)
  --start "mm/dd/yyyy hh:nn:ss"
                          the machine's clock at the start (default 03/07/2012 09:00:00);
                          time only moves when the script lets it (advance)
  --list-separator SEP    the machine's list separator (its regional sList, 1 to 3
                          characters, e.g. ";" as on most of continental Europe):
                          Outlook joins and splits an item's categories at it; kept
                          in the machine's folder (default: the machine's own, ","
                          on a new machine). A mailbox file writes categories with
                          commas on every machine
  --short-date FORMAT     the machine's short date (its regional sShortDate), day, month
                          and year once each (d or dd, M or MM, yy or yyyy) with a
                          separator between them: M/d/yyyy (the default), dd.MM.yyyy,
                          dd/MM/yyyy, yyyy-MM-dd; kept in the machine's folder
  --diagnostics           switch the add-in's trace (DebugCurrent.log) on before the start
  --user LINE             what the user will do in Outlook's windows from the start on,
                          as the script command user (for windows of the start-up);
                          may be given more than once
  --dialog-user LINE      the same for the Dialog program's windows (dialog-user)
  --help                  this text

Output: each command is echoed as "> command", followed by what happened,
indented; comment lines of a script are shown as they are. "Office -> add-in"
lines are the calls Office makes on the add-in object. Message boxes, ribbon
errors and failures the add-in records in its Error.log are shown when they
happen.

Exit code: 0 when everything worked, 1 when a command failed or the add-in
could not be loaded, 2 when the machine or Outlook could not be set up.

)";

bool ParseStart(const std::string& text, platform::SystemTime& t) {
  char rest = 0;
  const int n = std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &t.month, &t.day, &t.year, &t.hour, &t.minute,
                            &t.second, &rest);
  if (n != 6) return false;
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1900 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > days[t.month - 1])
    return false;
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  if (t.month == 2 && t.day == 29 && !leap) return false;
  return t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

// A short date of day, month and year once each (d dd, M MM, yy yyyy),
// a separator of other characters than letters, digits and quotes between
// them and nothing before or after; the separator of the first two is the
// date separator. False for anything else.
bool ReadShortDate(const std::string& format, std::string& separator) {
  if (format.size() > 80) return false;
  std::string seen;
  std::vector<std::string> separators;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    std::size_t j = i;
    while (j < format.size() && format[j] == c) ++j;
    const std::size_t n = j - i;
    if (c == 'd' || c == 'M' || c == 'y') {
      if (seen.find(c) != std::string::npos) return false;
      if (c == 'y' ? n != 2 && n != 4 : n > 2) return false;
      if (!seen.empty() && separators.size() != seen.size()) return false;
      seen += c;
    } else {
      std::size_t k = i;
      while (k < format.size() && format[k] != 'd' && format[k] != 'M' && format[k] != 'y') {
        const auto u = static_cast<unsigned char>(format[k]);
        if (std::isalnum(u) || u == '\'' || u == '"' || u < 0x20 || u >= 0x80) return false;
        ++k;
      }
      if (seen.empty() || k == format.size()) return false;
      separators.push_back(format.substr(i, k - i));
      j = k;
    }
    i = j;
  }
  if (seen.size() != 3) return false;
  separator = separators.front();
  return true;
}

// Reads the options; false with the reason on a bad command line.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--diagnostics") {
      o.diagnostics = true;
    } else if (arg == "--outlook") {
      if (!value(v)) return false;
      if (v != "11" && v != "12" && v != "14" && v != "15") {
        error = "--outlook takes 11, 12, 14 or 15, not " + v;
        return false;
      }
      o.version = std::stoi(v);
    } else if (arg == "--mailbox") {
      if (!value(v)) return false;
      o.mailbox = v;
    } else if (arg == "--machine") {
      if (!value(v)) return false;
      o.machine = v;
    } else if (arg == "--addin") {
      if (!value(v)) return false;
      o.addIn = v;
    } else if (arg == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (arg == "--start") {
      if (!value(v)) return false;
      o.start = v;
    } else if (arg == "--list-separator") {
      if (!value(v)) return false;
      if (v.empty() || v.size() > 3 || v.find_first_of(" \t\r\n") != std::string::npos) {
        error = "--list-separator takes 1 to 3 characters without blanks, not \"" + v + "\"";
        return false;
      }
      o.listSeparator = v;
    } else if (arg == "--short-date") {
      if (!value(v)) return false;
      std::string separator;
      if (!ReadShortDate(v, separator)) {
        error =
            "--short-date takes day, month and year once each (d or dd, M or MM, yy or yyyy) with a separator "
            "between them, such as dd.MM.yyyy, not \"" +
            v + "\"";
        return false;
      }
      o.shortDate = v;
    } else if (arg == "--user") {
      if (!value(v)) return false;
      o.users.push_back(v);
    } else if (arg == "--dialog-user") {
      if (!value(v)) return false;
      o.dialogUsers.push_back(v);
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

fs::path NewMachineFolder() {
  std::string pattern = (fs::temp_directory_path() / "qy-outlook-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    throw std::runtime_error("cannot make a folder in " + fs::temp_directory_path().string());
  return fs::path(buffer.data());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::cerr << "qy-outlook: " << error << "\n(qy-outlook --help explains the options)\n";
    return 2;
  }
  if (options.help) {
    std::cout << kUsage << "Script language\n" << ScriptRunner::HelpText();
    return 0;
  }
  platform::SystemTime start;
  if (!ParseStart(options.start, start)) {
    std::cerr << "qy-outlook: --start takes \"mm/dd/yyyy hh:nn:ss\", not \"" << options.start << "\"\n";
    return 2;
  }
  std::ifstream scriptFile;
  std::error_code ec;
  if (!options.script.empty()) {
    // A folder opens as a stream that reads nothing: it is no script.
    if (!fs::is_directory(options.script, ec)) scriptFile.open(options.script);
    if (!scriptFile.is_open()) {
      std::cerr << "qy-outlook: cannot read the script " << options.script
                << (fs::is_directory(options.script, ec) ? ": it is a folder" : "") << "\n";
      return 2;
    }
  }
  if (fs::is_directory(options.mailbox, ec)) {
    std::cerr << "qy-outlook: the mailbox " << options.mailbox << " cannot be used: it is a folder\n";
    return 2;
  }

  Output out(std::cout);
  std::unique_ptr<platform::Machine> machine;
  Installation installation;
  // A machine this run made for itself goes again when Outlook cannot be
  // set up on it: nothing of a start that never happened is left behind.
  bool madeMachine = false;
  const auto dropMadeMachine = [&] {
    machine.reset();
    std::error_code ignored;
    if (madeMachine) fs::remove_all(options.machine, ignored);
  };
  try {
    if (options.machine.empty()) {
      options.machine = NewMachineFolder();
      madeMachine = true;
    }
    options.machine = fs::absolute(options.machine);
    machine = platform::Machine::Open(options.machine);
    machine->UseVirtualClock(start);
    // The regional settings the options name, kept in the machine's folder.
    if (!options.listSeparator.empty() || !options.shortDate.empty()) {
      platform::MachineConfig config = machine->config();
      if (!options.listSeparator.empty()) config.regional.listSeparator = options.listSeparator;
      if (!options.shortDate.empty()) {
        // As the Region settings do: the short date and with it the date
        // separator (sDate) between its first two parts.
        config.regional.shortDate = options.shortDate;
        ReadShortDate(options.shortDate, config.regional.dateSeparator);
      }
      machine->SetConfig(config);
    }
    // The Windows shell runs before Outlook starts: its taskbar is there.
    platform::StartShellTaskbar(machine->windows());
    out.Line("The machine: " + options.machine.string() + " (its clock starts at " + options.start + ")");
    installation = Install(*machine, options.addIn);
    {
      Output::Nest nest(out);
      if (!options.listSeparator.empty())
        out.Line("its list separator (regional sList) is \"" + options.listSeparator + "\"");
      if (!options.shortDate.empty()) out.Line("its short date (regional sShortDate) is \"" + options.shortDate + "\"");
      out.Line("the add-in's setup copied " + options.addIn.filename().string() + " to " +
               installation.library.string());
      out.Line("and registered " + std::string(kAddInProgId) + " under HKCU\\" + kOutlookAddInsKey +
               " (LoadBehavior 3, \"" + kAddInFriendlyName + "\") and its class " + kAddInClsid);
      if (options.diagnostics) {
        EnableDiagnostics(installation.addInFolder);
        out.Line("diagnostics on: Settings/Settings.xml has Diagnostics=True in its Errors section");
      }
      // The user's lines for the windows of the start-up, as the script
      // commands user and dialog-user read them.
      if (!options.users.empty()) {
        forms::User& user = forms::User::Attach(*machine);
        user.OnUnexpected(forms::Unexpected::DefaultButton);
        for (const std::string& line : options.users) {
          user.LoadScript(line);
          out.Line("the user will do in Outlook's windows: " + line);
        }
      }
      for (const std::string& line : options.dialogUsers) {
        forms::User probe(*machine);
        probe.LoadScript(line);
        forms::User::AppendScript(forms::User::ScriptFileFor(machine->folder()), line);
        out.Line("the user will do in the Dialog program's windows: " + line);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "qy-outlook: " << e.what() << "\n";
    dropMadeMachine();
    return 2;
  }
  out.Blank();

  bool ok = true;
  int setupFailure = 0;
  std::vector<std::unique_ptr<AddInLibrary>> libraries;
  {
    OutlookHost outlook(*machine, out, installation.addInFolder);
    try {
      outlook.Start(options.mailbox, options.version);
    } catch (const outlook::MailboxError& e) {
      std::cerr << "qy-outlook: the mailbox " << options.mailbox << " cannot be used: " << e.what() << "\n";
      setupFailure = 2;
    } catch (const std::exception& e) {
      std::cerr << "qy-outlook: Outlook could not start: " << e.what() << "\n";
      setupFailure = 2;
    }
    if (setupFailure) {
      // Outlook's objects go now; the machine goes after Outlook, below.
      libraries = outlook.Release();
    } else {
      for (const auto& a : outlook.AddIns())
        if (a->registration.progId == kAddInProgId && !(a->host && a->host->Connected())) ok = false;
      out.Blank();

      ScriptRunner runner(outlook, out);
      const bool interactive = options.script.empty();
      LineSource source(interactive ? std::cin : scriptFile, !interactive, interactive && isatty(STDIN_FILENO));
      if (interactive && isatty(STDIN_FILENO)) out.Line("Type commands (help lists them; quit or Ctrl-D ends).");
      if (!runner.Run(source)) ok = false;
      out.Blank();
      out.Line("Outlook has ended; the machine's folder stays: " + options.machine.string());
      if (runner.Failures() > 0) out.Line(std::to_string(runner.Failures()) + " command(s) failed");
      out.Flush();
      // Outlook's objects go while the add-in's library is still loaded.
      libraries = outlook.Release();
    }
  }
  // The machine (its windows and timers may still hold the add-in's code)
  // goes after Outlook and before the libraries are closed.
  machine.reset();
  libraries.clear();
  if (setupFailure) {
    dropMadeMachine();
    return setupFailure;
  }
  return ok ? 0 : 1;
}
