// The host program's requests to the add-in: each runs on the active main
// window as the add-in's own control would and ends in the central error
// handler when it fails.
#include "addin/HostCommands.h"

#include <cctype>
#include <sstream>

#include "addin/ExplWrap.h"
#include "addin/mSinkExpl.h"
#include "builder/HostCommandsReport.h"
#include "categories/frmDerazozade.h"
#include "categories/frmFolders.h"
#include "categories/mActionsCopy.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mSpecialDocs.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "menus/CBar.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "settings_ui/frmAbout.h"
#include "settings_ui/frmOptions.h"
#include "settings_ui/frmUD.h"

namespace qy::HostCommands {
namespace {

// The panes of the Category Editor's status bar that show a read's progress:
// its caption and its bar.
using CBar::kProgressPane;
constexpr std::int32_t kProgressCaptionPane = CBar::kCaptionPane;

// The trigger number of a pick.
constexpr std::int32_t kMenu = 2;

outlook::ExplorerPtr ActiveExplorer() {
  outlook::ExplorerPtr olExplorer;
  if (G().golApp) olExplorer = G().golApp->ActiveExplorer();
  if (!olExplorer) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
  return olExplorer;
}

std::string DocumentText(const XmlDocPtr& doc, const std::string& missing) {
  if (!doc || !doc->document_element()) return missing;
  std::ostringstream text;
  doc->document_element().print(text, "  ", pugi::format_indent);
  return text.str();
}

// The data file whose document in memory the host's request prints.
const dataFiles::DataFile* PrintedDataFile(const std::string& request) {
  for (const dataFiles::DataFile& row : dataFiles::All())
    if (!row.hostRequest.empty() && row.hostRequest == request) return &row;
  return nullptr;
}

// One request with its procedure text; a failure is recorded and handled.
template <typename Body>
void Request(std::string_view signature, const std::string& argument, Body&& body) {
  TopLevel({signature, [&] { return Values{argument}; }}, [&] { body(); });
}

// The wrapper of the active main window.
mSinkExpl::ExplWrapPtr ActiveExplWrap() {
  outlook::ExplorerPtr olExplorer = ActiveExplorer();
  office::CommandBarPtr olComboBar;
  std::string sKey;
  return mSinkExpl::GetExplWrap(olExplorer, olComboBar, sKey, false);
}

// The user in the active main window's Category Editor: a left press on the
// check box of the named category's row (editor-check), or Enter in its grid
// (editor-apply, with the modifier keys as the keyboard holds them).
void EditorRequest(const std::string& request, const std::string& argument, std::string& answer) {
  Request("HostCommands.Editor(sCategory)", argument, [&] {
    const std::shared_ptr<frmCategories> form = ActiveExplWrap()->frmCategories();
    if (!form || !form->Loaded()) {
      answer = "the Category Editor is not shown: nothing changes";
      return;
    }
    codejock::ReportControl& grid = form->CategoryEditor;
    if (request == "editor-apply") {
      grid.UserKey(platform::VK_RETURN, 0);
      return;
    }
    for (const codejock::ReportRowPtr& row : grid.Rows()) {
      const codejock::ReportRecordPtr& record = row->Record();
      if (record->Item(2)->Caption() != argument) continue;
      // The user scrolls a row out of view into view first.
      if (row->Index() < grid.TopRowIndex() || row->Index() >= grid.TopRowIndex() + grid.RowsPerPage())
        grid.TopRowIndex(row->Index());
      const platform::RECT r = row->ItemRect(record->Item(0));
      const std::int32_t x = (r.left + r.right) / 2;
      const std::int32_t y = (r.top + r.bottom) / 2;
      grid.UserMouseDown(1, 0, x, y);
      grid.UserMouseUp(1, 0, x, y);
      const codejock::ReportValue& value = record->Item(0)->Value();
      const std::int32_t lValue = std::holds_alternative<std::int32_t>(value) ? std::get<std::int32_t>(value) : 0;
      answer = "\"" + argument + "\" is now " +
               (lValue == kCategoryChecked ? "checked"
                : lValue == kCategoryMixed ? "mixed"
                                           : "unchecked");
      return;
    }
    answer = "the Category Editor shows no row \"" + argument + "\": nothing changes";
  });
}

// The caption of a menu entry as the user reads it: no access-key marks and
// no quotes, without regard to case.
std::string MenuCaption(const std::string& sCaption) {
  std::string sText;
  for (char c : sCaption)
    if (c != '&' && c != '"') sText += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return sText;
}

// The user picks an entry of the Category Editor's "Tools" menu (or of one
// of its submenus) by its caption.
void EditorMenuRequest(const std::string& argument, std::string& answer) {
  Request("HostCommands.EditorMenu(sCaption)", argument, [&] {
    const std::shared_ptr<frmCategories> form = ActiveExplWrap()->frmCategories();
    if (!form || !form->Loaded()) {
      answer = "the Category Editor is not shown: nothing changes";
      return;
    }
    codejock::CommandBars& bars = form->CommandBars;
    const std::string sWanted = MenuCaption(argument);
    // The menu's entries, submenus opened as the user opens them.
    std::vector<std::int32_t> pending = bars.PopupControls(CategoryEditorCommand::ID_CATEGORIES);
    for (std::size_t i = 0; i < pending.size() && i < 256; ++i) {
      const codejock::CommandBarActionPtr action = bars.Action(pending[i]);
      if (!action || !action->Visible()) continue;
      const std::vector<std::int32_t>& sub = bars.PopupControls(pending[i]);
      if (!sub.empty()) {
        pending.insert(pending.end(), sub.begin(), sub.end());
        continue;
      }
      if (MenuCaption(action->Caption()) != sWanted) continue;
      if (!action->Enabled()) {
        answer = "\"" + action->Caption() + "\" is greyed out: nothing happens";
        return;
      }
      answer = "picked \"" + action->Caption() + "\"";
      bars.UserExecute(action->Id());
      return;
    }
    answer = "the Tools menu shows no entry \"" + argument + "\": nothing happens";
  });
}

// The active main window's Category Editor as the host looks at it: the
// window of its grid, the text of its filter box and the idle text of its
// status bar, a line each ("grid 1234", "filter ...", "idle ..."), and
// whether it reads the selection as a large one ("large 1"), the caption of
// the status bar's last progress ("caption Scanning") and, while the status
// bar shows a progress, its value and caption ("progress 40 Reading"); or
// that it is not shown.
// --- The Category Editor's pane ---------------------------------------------------
// Where the active main window's Category Editor sits: the dock position
// of its pane with its container and Outlook's pane beside it (Outlook 2003
// and 2007), or the task pane (later); "editor-close" is the user closing
// the pane with its caption's close button.
void EditorDockRequest(const std::string& request, std::string& answer) {
  Request("HostCommands.EditorDock(sRequest)", request, [&] {
    const mSinkExpl::ExplWrapPtr oExplWrap = ActiveExplWrap();
    const std::shared_ptr<frmCategories> form = oExplWrap->frmCategories();
    const bool bTaskPane = G().glOutlookVersion > 12;
    if (request == "editor-close") {
      if (bTaskPane) {
        if (const office::CustomTaskPanePtr& oTaskPane = oExplWrap->TaskPane()) oTaskPane->UserClose();
      } else if (form && form->Loaded() && !form->Tag().empty()) {
        form->DockAt(vb::CLng(Variant(form->Tag()))).UserClose(1);
      }
      return;
    }
    if (bTaskPane) {
      const office::CustomTaskPanePtr& oTaskPane = oExplWrap->TaskPane();
      const bool bShown = form && form->Loaded() && oTaskPane && oTaskPane->Visible();
      answer = bShown ? "in the task pane \"Categories\"" : "not shown";
      return;
    }
    if (!form || !form->Loaded() || form->Tag().empty()) {
      answer = "not shown";
      return;
    }
    if (request == "editor-containers") {
      // Where the pane sits and the windows of the dock positions, for the
      // user's drags of its caption.
      const codejock::PanePtr pane = form->DockAt(vb::CLng(Variant(form->Tag()))).FindPane(1);
      static const char* const kSides[] = {"left", "right", "top", "bottom"};
      if (pane && pane->Floating()) {
        answer = "side floating";
      } else if (pane && pane->Position() >= 0 && pane->Position() <= 3) {
        answer = std::string("side ") + kSides[pane->Position()];
      }
      // Where the editor's pane lies against Outlook's window beside it
      // (its pane at positions 0 and 2, the item list at 1).
      const std::int32_t lPosition = vb::CLng(Variant(form->Tag()));
      if (const std::optional<mDockData::DockData> entry = form->DockData().Item(lPosition);
          entry && pane && !pane->Floating() && !pane->Closed()) {
        platform::Windows& w = P().machine().windows();
        platform::RECT rEditor{}, rClient{};
        w.GetWindowRect(w.GetParent(form->hWnd()), rEditor);
        w.GetWindowRect(entry->hWndClient, rClient);
        const char* relation = rEditor.right <= rClient.left   ? "left-of"
                               : rEditor.left >= rClient.right ? "right-of"
                               : rEditor.bottom <= rClient.top ? "above"
                               : rEditor.top >= rClient.bottom ? "below"
                                                               : "over";
        answer += std::string("\nbeside ") + relation;
      }
      for (const mDockData::DockData& entry : form->DockData().Entries())
        answer += "\ncontainer " + std::to_string(entry.DockPosition) + " " +
                  std::to_string(static_cast<std::int64_t>(entry.hWndContainer));
      return;
    }
    static const char* const kPlaces[] = {"beside the navigation pane", "beside the item list", "beside the To-Do Bar"};
    const std::int32_t lPosition = vb::CLng(Variant(form->Tag()));
    codejock::DockingPane& oDock = form->DockAt(lPosition);
    const codejock::PanePtr pane = oDock.FindPane(1);
    answer = std::string("docked ") + kPlaces[lPosition] + " (position " + form->Tag() + ")";
    if (pane && pane->Closed()) answer += ", its pane closed";
    if (const codejock::PanePtr client = oDock.FindPane(2))
      answer += ", beside Outlook's pane \"" + client->Title() + "\"";
  });
}

void EditorState(std::string& answer) {
  Request("HostCommands.EditorState", "editor-state", [&] {
    const mSinkExpl::ExplWrapPtr oExplWrap = ActiveExplWrap();
    const std::shared_ptr<frmCategories> form = oExplWrap->frmCategories();
    // On Outlook 2010 and later the editor is shown while its task pane is.
    const office::CustomTaskPanePtr& oTaskPane = oExplWrap->TaskPane();
    if (!form || !form->Loaded() || (oTaskPane && !oTaskPane->Visible())) {
      answer = "not shown";
      return;
    }
    const codejock::CommandBarActionPtr filter = form->CommandBars.Action(CategoryEditorCommand::ID_FILTERBAR_FILTER);
    answer = "grid " + std::to_string(form->CategoryEditor.hWnd()) + "\nfilter " +
             (filter ? filter->Text() : std::string()) + "\nidle " + form->CommandBars.GetStatusBar().IdleText() +
             "\nlarge " + (form->LargeSelection() ? "1" : "0");
    // The filter box, for the user to type into, while its bar shows it.
    if (filter && filter->Visible() && form->CommandBars.BarOf(CategoryEditorCommand::ID_FILTERBAR_FILTER) != 0 &&
        form->CommandBars.Bar(form->CommandBars.BarOf(CategoryEditorCommand::ID_FILTERBAR_FILTER)).Visible)
      answer += "\nfilter-box " + std::to_string(CategoryEditorCommand::ID_FILTERBAR_FILTER);
    // The status bar's progress pane while it is shown: its bar's value and
    // the caption beside it.
    codejock::StatusBar& status = form->CommandBars.GetStatusBar();
    const codejock::StatusBarPane* progress = status.FindPane(kProgressPane);
    const codejock::StatusBarPane* caption = status.FindPane(kProgressCaptionPane);
    // The caption of the last progress, also once it is hidden again.
    if (caption) answer += "\ncaption " + caption->Text;
    if (progress && progress->Visible)
      answer += "\nprogress " + std::to_string(static_cast<std::int32_t>(form->ProgressBar.Value())) + " " +
                (caption && caption->Visible ? caption->Text : std::string());
  });
}

}  // namespace

void CategorizeWithKeys(const outlook::ExplorerPtr& olExplorer, std::string sCategories, std::int32_t lActionSetting) {
  bool bProgressBar = false;
  PassOn({"HostCommands.CategorizeWithKeys(olExplorer,sCategories,lActionSetting)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), sCategories, lActionSetting};
          },
          "bProgressBar", [&] { return Values{bProgressBar}; }},
         [&] {
           platform::Windows& win = P().machine().windows();
           // Ctrl first: with both keys held the categories are removed.
           if (win.GetAsyncKeyState(platform::VK_CONTROL) < 0) {
             mActions::TagItems(olExplorer, sCategories, false, true, lActionSetting, bProgressBar);
           } else if (win.GetAsyncKeyState(platform::VK_SHIFT) < 0) {
             mActions::TagItems(olExplorer, sCategories, G().gbShiftReplace, false, lActionSetting, bProgressBar);
           } else {
             mActions::TagItems(olExplorer, sCategories, !G().gbShiftReplace, false, lActionSetting, bProgressBar);
           }
         });
}

namespace {

// The active main window's wrapper: its state, or the search box its
// searches go to read or written.
void SearchRequest(const std::string& request, const std::string& argument, std::string& answer) {
  outlook::ExplorerPtr olExplorer = ActiveExplorer();
  office::CommandBarPtr olNoComboBar;
  std::string sNoKey;
  std::shared_ptr<ExplWrap> oExplWrap;
  Request("HostCommands.Search(sRequest)", request,
          [&] { oExplWrap = mSinkExpl::GetExplWrap(olExplorer, olNoComboBar, sNoKey, false); });
  if (!oExplWrap) {
    answer = "the active main window has no wrapper";
  } else if (request == "wrapper-state") {
    answer = oExplWrap->DescribeState();
  } else if (request == "search-read") {
    Request("HostCommands.SearchRead", request, [&] {
      platform::HWND hWndBox = oExplWrap->hWndInstantSearch();
      answer = hWndBox == 0 ? "no search box is shown"
                            : "the search box holds \"" + oExplWrap->CurrentSearchString(hWndBox) + "\"";
    });
  } else {
    Request("HostCommands.SearchWrite(sSearchString)", argument, [&] {
      platform::HWND hWndBox = oExplWrap->hWndInstantSearch();
      oExplWrap->CurrentSearchString(hWndBox, argument);
      answer = "written into the search box";
    });
  }
}

}  // namespace

bool Run(const std::vector<std::string>& words, std::string& answer) {
  answer.clear();
  if (words.empty()) return false;
  const std::string& request = words[0];
  const std::string argument = words.size() > 1 ? words[1] : std::string();
  if (request == "pick") {
    Request("HostCommands.Pick(sCategories)", argument, [&] { CategorizeWithKeys(ActiveExplorer(), argument, kMenu); });
  } else if (request == "copy-buffer") {
    // A look: what the copy buffer holds.
    answer = "the copy buffer holds " +
             (G().gsPasteCategories.empty() ? std::string("nothing") : "\"" + G().gsPasteCategories + "\"");
  } else if (request == "undo" || request == "redo") {
    const bool bUndo = request == "undo";
    Request("HostCommands.Undo(bUndo)", request, [&] { mSpecialDocs::UndoExplorer(ActiveExplorer(), bUndo); });
  } else if (request == "undo-selected" || request == "redo-selected") {
    const bool bUndo = request == "undo-selected";
    Request("HostCommands.UndoSelected(bUndo)", request, [&] { mSpecialDocs::UndoSelected(ActiveExplorer(), bUndo); });
  } else if (request == "folders") {
    Request("HostCommands.Folders", request, [] { frmFolders::ShowDialog(); });
  } else if (request == "wizard") {
    Request("HostCommands.Wizard", request, [] { frmDerazozade::ShowWizard(0); });
  } else if (request == "options" || request == "options-ribbon") {
    Request("HostCommands.Options", request, [&] {
      if (request == "options-ribbon") frmOptions::Instance().DisplayRibbonTab(true);
      frmOptions::ShowDialog();
    });
  } else if (request == "about") {
    Request("HostCommands.About", request, [] { frmAbout::ShowDialog(); });
  } else if (request == "wrapper-state" || request == "search-read" || request == "search-write") {
    SearchRequest(request, argument, answer);
  } else if (request == "lookeen-search") {
    // lookeen-search <operator index> <term>: a search picked from the
    // ribbon, its term given with the query builder's leading " AND ".
    std::string sQuery = " AND " + (words.size() > 2 ? words[2] : std::string());
    const auto lIndex = static_cast<std::int32_t>(argument.empty() ? 1 : vb::Val(argument));
    Request("HostCommands.LookeenSearch(sQuery)", sQuery,
            [&] { ActiveExplWrap()->AddLookeen2010SearchString(sQuery, lIndex, true, false); });
    if (ActiveExplWrap()->PeerSearch().lookeenRetryArmed)
      answer = "Lookeen's search window is opening (Ctrl+Shift+L): the query follows in a second";
    else
      answer = "the add-in's query: \"" + sQuery + "\"";
  } else if (request == "taglocity-reset") {
    Request("HostCommands.TaglocityReset", request, [] { ActiveExplWrap()->ResetTaglocitySearch(); });
  } else if (request == "peer-boxes") {
    Request("HostCommands.PeerBoxes", request, [&] {
      const mSinkExpl::ExplWrapPtr oExplWrap = ActiveExplWrap();
      std::ostringstream text;
      text << "Taglocity search box " << oExplWrap->hWndTaglocitySearch() << ", Lookeen pane box "
           << oExplWrap->hWndLookeenSearch();
      const ExplWrap::PeerSearchState state = oExplWrap->PeerSearch();
      text << ", Taglocity Reset button " << state.taglocityReset << ", Lookeen retry "
           << (state.lookeenRetryArmed ? "armed" : "not armed");
      answer = text.str();
    });
  } else if (request == "editor-check" || request == "editor-apply") {
    EditorRequest(request, argument, answer);
  } else if (request == "editor-state") {
    EditorState(answer);
  } else if (request == "editor-dock" || request == "editor-close" || request == "editor-containers") {
    EditorDockRequest(request, answer);
  } else if (request == "editor-menu") {
    EditorMenuRequest(argument, answer);
  } else if (request == "undo-document") {
    answer = DocumentText(G().goUndoDoc, "(the add-in holds no undo document)");
  } else if (request == "updates-state") {
    answer = frmUD::StateText();
  } else if (const dataFiles::DataFile* row = PrintedDataFile(request)) {
    answer = DocumentText(dataFiles::DocOf(*row), std::string(row->hostNone));
  } else if (RunUpdateStatus(words, answer)) {
    return true;
  } else if (RunMenuBuilder(words, answer)) {
    return true;
  } else {
    return RunCatActions(words, answer);
  }
  return true;
}

}  // namespace qy::HostCommands
