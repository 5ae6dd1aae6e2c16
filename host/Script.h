// The host's script language: one command a line, each a user action, an
// Outlook event or a look at the state. Scripts and the interactive prompt
// use the same commands; `help` (and --help) lists them.
#pragma once
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/OfficeTypes.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/peers/ContactManager.h"
#include "platform/peers/Lookeen.h"
#include "platform/peers/Taglocity.h"

namespace qy::forms {
class User;
struct WindowInfo;
}  // namespace qy::forms

namespace qy::host {

class OutlookHost;
class Output;
struct LoadedAddIn;

// Where command lines come from: a script file or the user at the prompt.
class LineSource {
public:
  // A script: lines are echoed as "> command", comments are shown.
  LineSource(std::istream& in, bool script, bool prompt);
  // The next line, or nothing at the end. The prompt (if any) is written
  // to out first.
  std::optional<std::string> Next(Output& out);
  bool Script() const { return script_; }
  bool Echo() const { return echo_; }
  int LineNumber() const { return lineNumber_; }

private:
  std::istream& in_;
  bool script_;
  bool prompt_;
  bool echo_;
  int lineNumber_ = 0;
};

class ScriptRunner {
public:
  ScriptRunner(OutlookHost& outlook, Output& out);
  // The other makers' add-ins the script installed, and look-alike boxes
  // of another program.
  struct Peers {
    std::shared_ptr<peers::ContactManager> contactManager;
    std::shared_ptr<peers::Taglocity> taglocity;
    std::shared_ptr<peers::Lookeen> lookeen;
    std::vector<std::pair<platform::HWND, peers::ReceivedPtr>> lookAlikes;
  };

  // Runs the lines of the source (inside a modal loop of Outlook the next
  // lines run there); at its end a running Outlook quits. Answers whether
  // every command worked.
  bool Run(LineSource& source);
  int Failures() const { return failures_; }

  // The commands, for `help` and --help.
  static std::string HelpText();

private:
  // One line: echo, run, the loop's turn, the report.
  void RunLine(const std::string& line, LineSource& source);
  // Runs a command (its words); false when it failed (the reason printed).
  bool Execute(const std::vector<std::string>& words);
  void Dispatch(const std::vector<std::string>& words);

  // The command list (Script.cpp): every command once, with its help.
  struct Command;
  static std::span<const Command> Commands();
  // The first command whose first word is word (print: print windows); the
  // command of two words word second. Null when there is none.
  static const Command* Named(std::string_view word);
  static const Command* Named(std::string_view word, std::string_view second);

  // Window and item commands.
  void OpenCommand(const std::vector<std::string>& words);
  void CloseCommand(const std::vector<std::string>& words);
  void ActivateCommand(const std::vector<std::string>& words);
  void SelectCommand(const std::vector<std::string>& words);
  void FolderCommand(const std::vector<std::string>& words);
  void ViewCommand(const std::vector<std::string>& words);
  void FilterCommand(const std::vector<std::string>& words);
  void DeliverCommand(const std::vector<std::string>& words);
  void SendCommand(const std::vector<std::string>& words);
  // One item at a time (ScriptItems.cpp).
  void DeleteCommand(const std::vector<std::string>& words);
  void MoveCommand(const std::vector<std::string>& words);
  void SelectConversations(const std::vector<std::string>& words);
  void PrintItem(const std::vector<std::string>& words);
  void EditCommand(const std::vector<std::string>& words);
  void ClickCommand(const std::vector<std::string>& words);
  void RibbonCommand(const std::vector<std::string>& words);
  void RibbonXmlCommand(const std::vector<std::string>& words);
  // The ribbon of the active window that holds the control (fails when none
  // does); window is set to the active window (ScriptRibbon.cpp).
  office::RibbonWindowPtr RibbonWith(const std::string& id, office::ObjectRef& window) const;
  // The entries of an opened menu as Office shows them.
  void MenuLines(const office::RibbonWindowPtr& ribbon, const std::vector<office::RibbonControlInfo>& shown);
  void AdvanceCommand(const std::vector<std::string>& words);
  void AnswerCommand(const std::vector<std::string>& words);
  void ConnectCommand(const std::vector<std::string>& words, bool connect);
  void TraceCommand(const std::vector<std::string>& words);
  void RemoveCommand(const std::vector<std::string>& words);
  void UserCommand(const std::vector<std::string>& words, bool dialog);
  // A modal window no user line answers and that has no default to take
  // stops the script: the error names the window and the line, and the user
  // leaves Outlook with the window still open.
  void WatchUnanswered(forms::User& user);
  void Unanswered(const forms::WindowInfo& window);
  // The user leaves Outlook (ScriptQuit.cpp). Inside a modal loop the loop's
  // windows close first, the innermost first, each as its close box closes
  // it; Outlook quits once the last loop has ended.
  void QuitCommand();
  // The quit outside any loop: Outlook closes its windows and shuts its
  // add-ins down.
  void QuitOutlook();
  // Inside a loop: the quit waits until the loops' windows have closed.
  void LeaveModalLoops();
  // Inside a loop while a quit is pending: closes the loop's window (true:
  // something happened); a window that does not close leaves Outlook to quit
  // under the loop.
  bool CloseModalWindow();
  // Back outside every loop: the pending quit runs.
  void FinishPendingQuit();
  // The enabled, visible top-level window of Outlook's process that is no
  // main or item window: the window of the innermost modal loop (0: none).
  platform::HWND ModalWindow() const;

  // The add-in's categorize engine (ScriptCategorize.cpp).
  void CategorizeCommand(const std::vector<std::string>& words);
  void TagItemsCommand(const std::vector<std::string>& words);
  void PasteCommand(const std::vector<std::string>& words);
  void UndoCommand(const std::vector<std::string>& words, bool undo);
  void FoldersCommand(const std::vector<std::string>& words);
  void CopyCommand(const std::vector<std::string>& words);
  void WizardCommand(const std::vector<std::string>& words);
  // The add-in's options dialog and about box (host/ScriptOptions.cpp).
  void OptionsCommand(const std::vector<std::string>& words);
  void AboutCommand(const std::vector<std::string>& words);
  void LayoutsCommand(const std::vector<std::string>& words);
  // The update check from the add-in's entries, and the setup's publisher
  // key (host/ScriptUpdates.cpp).
  void UpdatesCommand(const std::vector<std::string>& words);
  void PrintUpdates();
  // Prints the windows the user saw from number `from` on whose caption is
  // `caption`, as they showed when they opened.
  void PrintSeenWindows(std::size_t from, const std::string& caption);
  void EditorCommand(const std::vector<std::string>& words);
  // The user at the Category Editor's pane caption (ScriptEditorPane.cpp).
  void EditorPaneCommand(const std::vector<std::string>& words);
  // The user at an add-in's task pane of the active main window (ScriptTaskPane.cpp).
  void TaskPaneCommand(const std::vector<std::string>& words);
  // The Menu Builder (ScriptBuilder.cpp).
  void BuilderCommand(const std::vector<std::string>& words);
  void DialogCommand(const std::vector<std::string>& words);
  // The add-in's Category Actions window (ScriptActions.cpp).
  void ActionsCommand(const std::vector<std::string>& words);
  // The window on the screen, worked as the user does (ScriptActionsWindow.cpp).
  void ActionsWindowCommand(const std::vector<std::string>& words);
  void PrintAddInDocument(const std::string& request, const std::string& title);
  // The update check's state as the add-in has it (ScriptUpdateStatus.cpp).
  void PrintUpdateCheck();
  // The request with the modifier keys that words name from keysFrom on held
  // down while it runs; shows the action, the add-in's answer and the
  // selection afterwards.
  void RequestWithKeys(const std::vector<std::string>& words, std::size_t keysFrom, const std::string& usage,
                       const std::string& action, const std::vector<std::string>& request);
  // Hands the request to the connected add-in; its answer (fails when the
  // add-in is not connected or does not take it).
  std::string AddInRequest(const std::vector<std::string>& request);
  // The items selected in the main window, a line each.
  void SelectionLines(const outlook::ExplorerPtr& explorer);

  // The peer commands: search boxes, other makers' add-ins with boxes, the
  // add-in at the boxes (ScriptPeers.cpp).
  void PeerInstall(const std::vector<std::string>& words);
  void PeerType(const std::vector<std::string>& words);
  void PeerEnter(const std::vector<std::string>& words);
  void PeerSearch(const std::vector<std::string>& words);
  void PeerRead(const std::vector<std::string>& words);
  void PeerWindow(const std::vector<std::string>& words);
  void PeerLookAlike(const std::vector<std::string>& words);
  void PeerAddIn(const std::vector<std::string>& words);
  // The box of that name in the active main window (fails when it has none).
  platform::HWND PeerBox(const std::string& name, std::string& description) const;
  // Outlook's search in force in the active main window, when there is one.
  void PeerSearchInForce();
  void PrintPeers();
  void PrintWrapper();

  // Filters and searches picked from the add-in's menus (ScriptQuery.cpp).
  void QueryCommand(const std::vector<std::string>& words);
  // From an opened toolbar menu, opens the menus along the caption path and
  // picks the entry that ends it, as the user does; fails with what a menu
  // shows where the path leaves it. True when an entry was picked.
  bool PickAlongPath(office::CommandBarPopupPtr popup, const std::vector<std::string>& path);
  // Picks the entry at the caption path of one of the add-in's menus in the
  // main window, as the user does: on Outlook 2003 and 2007 the toolbar's
  // root popup tagged "<menuName>.RootMenu", on 2010 and later the dynamic
  // menu of the ribbon's group (grpQYSearch, grpQYDerazozade) on the Home
  // tab of the folder shown. True when an entry was picked.
  // Clicks the add-in's button: the toolbar's by tag (2003, 2007), the
  // Derazozade group's on the Home tab shown (2010 and later).
  void ClickDerazozadeButton(const outlook::ExplorerPtr& explorer, const std::string& toolbarTag,
                             const std::string& ribbonSuffix, const std::string& what, const std::string& described);
  bool PickInAddInMenu(const outlook::ExplorerPtr& explorer, const std::string& menuName, const std::string& group,
                       const std::vector<std::string>& path);
  // The add-in's toolbar of the active item window: a button clicked with
  // keys held, a pick in its Categorize menu (ScriptItemBar.cpp).
  void ItemBarCommand(const std::vector<std::string>& words);
  // A right-click on the selection: the item context menu, an entry picked
  // from it (ScriptContext.cpp).
  void RightClickCommand(const std::vector<std::string>& words);

  // print ...
  void PrintWindows();
  void PrintItems(const std::vector<std::string>& words);
  void PrintView();
  void PrintList();
  void PrintCategories();
  void PrintCommandBars();
  void PrintRibbon(const std::vector<std::string>& words);
  void PrintRibbonControl(const std::string& id);
  void PrintPanes();
  void PrintRegistry(const std::vector<std::string>& words);
  void PrintFiles();
  void PrintFile(const std::vector<std::string>& words);
  void PrintLog(const std::string& name, const std::string& missing);
  void PrintCalls(bool callbacks);
  void PrintMessages();
  void PrintTime();
  // The looks of the add-in's themed windows; Office's colour scheme picked
  // in another Office program (ScriptThemes.cpp).
  void ThemeCommand(const std::vector<std::string>& words);
  void OfficeThemeCommand(const std::vector<std::string>& words);

  // Helpers.
  void RequireRunning() const;
  outlook::ExplorerPtr ActiveExplorer() const;
  office::ObjectRef ActiveWindow() const;
  outlook::ExplorerPtr ExplorerByNumber(const std::string& word) const;
  outlook::InspectorPtr InspectorByNumber(const std::string& word) const;
  outlook::FolderPtr FindFolder(const std::string& name) const;
  outlook::ItemPtr FindItem(const std::string& id) const;
  LoadedAddIn& AddInFor(const std::vector<std::string>& words, std::size_t index) const;
  std::string Describe(const office::ObjectRef& window) const;
  std::string Describe(const outlook::ExplorerPtr& explorer) const;
  std::string Describe(const outlook::InspectorPtr& inspector) const;
  std::string ItemLine(const outlook::ItemPtr& item) const;
  std::string Now() const;

  OutlookHost& outlook_;
  Output& out_;
  LineSource* source_ = nullptr;
  std::string line_;  // the line being run, as written (the user's lines keep their quotes)
  // The text after the command word of the line being run, as written.
  std::string RestOfLine() const;
  int failures_ = 0;
  int nesting_ = 0;
  // Time an advance inside a modal loop still lets pass: the loop waits it
  // out a timer at a time, so that each of its windows can end between two
  // events as it would while the user does nothing.
  std::uint64_t idleMs_ = 0;
  // A quit asked for inside a modal loop, and the window last closed for it.
  bool quitPending_ = false;
  platform::HWND closing_ = 0;
  // The script stopped at a window nobody answered: no more lines are read.
  bool stopped_ = false;
  Peers peers_;
  // The redraws of each Category Editor's progress bar (by its window) the
  // last editor print saw.
  std::map<platform::HWND, int> editorProgressDraws_;
  // The windows the user had seen when the last update check started.
  std::size_t updatesSeenFrom_ = 0;
};

}  // namespace qy::host
