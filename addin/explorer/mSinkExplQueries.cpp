/*
 * Reads the state of one Outlook main window: view, folder, selection, window handle and search
 * text. The text readers share ReadText, which turns an unreadable value into an empty string,
 * while the queries run through PassOn let a failure reach their caller. CurrentViewOf and
 * CurrentFolderOf hide Outlook's errors behind a null pointer, so their callers test that pointer
 * before using it. Window handles come from a toolbar button before version 14 and from the
 * window's wrapper from then on. The path text of ExplFolderElementPath and the variable set of
 * FolderElementVariables belong together in one query.
 */
#include "addin/explorer/mSinkExplQueries.h"

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"

namespace qy {

namespace mainwin {
namespace {

using HuntERR31::Trace;

// Records get only the type name and whether the pointer is set, so building the argument list
// never calls into Outlook.
Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}
Variant ComboBarArg(const office::CommandBarPtr& olComboBar) {
  return Variant::Object("CommandBar", olComboBar != nullptr);
}
// The handle is cast to 32 bits for the text of a record only; the handle that the queries return
// does not pass through here.
std::string HexHandle(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

const char* const kViewTypeMessage =
    "Quillory was unable to read the current Outlook view type.\r\n"
    "If this error repeats, then try restarting Outlook and/or your computer.\r\n"
    "If this error still repeats, then try re-installing Quillory.";

}  // namespace

namespace {

// The pattern of the name and path readers: "" for no Explorer and for a
// view or folder that cannot be read; other failures are recorded and
// handled, with the result "".
template <class Read>
std::string ReadText(std::string_view signature, const outlook::ExplorerPtr& olExplorer, std::string_view varName,
                     Read&& read) {
  // Declared outside the body so that the record's lambda can show whatever text had been read
  // when a failure struck.
  std::string sResult;
  const bool bDone = TopLevel(
      {signature, [&] { return Values{ExplorerArg(olExplorer)}; }, varName, [&] { return Values{sResult}; }}, [&] {
        // A missing Explorer is a normal outcome: the body just ends and the result stays empty.
        // The read callbacks rely on this test and use the Explorer without one of their own.
        if (!olExplorer) return;
        read(sResult);
      });
  // Text that was assigned before a failure is dropped, so a caller gets a complete value or an
  // empty string.
  return bDone ? sResult : std::string();
}

// Needs a non-null Explorer. If CurrentView fails, the assignment does not happen and the pointer
// stays null.
outlook::ViewPtr CurrentViewOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::ViewPtr olView;
  IgnoreErrors([&] { olView = olExplorer->CurrentView(); });
  return olView;
}

outlook::FolderPtr CurrentFolderOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::FolderPtr olFolder;
  IgnoreErrors([&] { olFolder = olExplorer->CurrentFolder(); });
  return olFolder;
}

}  // namespace

std::string ExplViewXML(const outlook::ExplorerPtr& olExplorer) {
  Trace("mSinkExpl.ExplViewXML");
  return ReadText("mSinkExpl.ExplViewXML(olExplorer)", olExplorer, "sXML", [&](std::string& sXML) {
    const outlook::ViewPtr olView = CurrentViewOf(olExplorer);
    if (!olView) return;
    // This read is not wrapped in IgnoreErrors, unlike the name and path reads below, so a view
    // that is there but fails to give its XML goes through TopLevel as a failure.
    sXML = olView->XML();
  });
}

std::string ExplViewName(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplViewName(olExplorer)", olExplorer, "sViewName", [&](std::string& sViewName) {
    const outlook::ViewPtr olView = CurrentViewOf(olExplorer);
    if (!olView) return;
    IgnoreErrors([&] { sViewName = olView->Name(); });
  });
}

std::string ExplItemType(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplItemType(olExplorer)", olExplorer, "sItemType", [&](std::string& sItemType) {
    const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
    if (!olFolder) return;
    // The type is returned as decimal digits, so mail folders, whose type is 0, give "0" and
    // remain distinct from the empty string of an unreadable folder.
    IgnoreErrors([&] { sItemType = std::to_string(olFolder->DefaultItemType()); });
  });
}

std::string ExplFolderName(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplFolderName(olExplorer)", olExplorer, "sFolderName", [&](std::string& sFolderName) {
    const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
    if (!olFolder) return;
    IgnoreErrors([&] { sFolderName = olFolder->Name(); });
  });
}

std::string ExplFolderPath(const outlook::ExplorerPtr& olExplorer) {
  return ReadText("mSinkExpl.ExplFolderPath(olExplorer)", olExplorer, "sFolderPath", [&](std::string& sFolderPath) {
    const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
    if (!olFolder) return;
    IgnoreErrors([&] { sFolderPath = olFolder->FolderPath(); });
  });
}

// Both identifiers are results as well as the path. Pass them in empty: a read that fails leaves
// the string as it was, and the test below takes a non-empty string as read.
std::string ExplFolderElementPath(const outlook::ExplorerPtr& olExplorer, std::string& sEntryID,
                                  std::string& sStoreID) {
  std::string sFolderElementPath;
  const bool bDone = TopLevel({"mSinkExpl.ExplFolderElementPath(olExplorer,sEntryID,sStoreID)",
                               [&] {
                                 return Values{ExplorerArg(olExplorer), sEntryID, sStoreID};
                               },
                               "sFolderElementPath", [&] { return Values{sFolderElementPath}; }},
                              [&] {
                                if (!olExplorer) return;
                                const outlook::FolderPtr olFolder = CurrentFolderOf(olExplorer);
                                if (!olFolder) return;
                                // The store's identifier is asked for only once the entry's was
                                // read, as the path needs both.
                                if (IgnoreErrors([&] { sEntryID = olFolder->EntryID(); }))
                                  IgnoreErrors([&] { sStoreID = olFolder->StoreID(); });
                                // The identifiers stay out of the path text: the path names
                                // them as variables that the query binds.
                                if (!sEntryID.empty() && !sStoreID.empty())
                                  sFolderElementPath = "/Folder[@EntryID=$EntryID and @StoreID=$StoreID]";
                              });
  return bDone ? sFolderElementPath : std::string();
}

// The names are set without the dollar sign and must match $EntryID and $StoreID in the path text.
// Because the identifiers are bound as values, quotes in them cannot break the expression. The
// caller must keep the returned set alive for as long as a query compiled with it is in use.
pugi::xpath_variable_set FolderElementVariables(const std::string& sEntryID, const std::string& sStoreID) {
  pugi::xpath_variable_set vars;
  vars.set("EntryID", sEntryID.c_str());
  vars.set("StoreID", sStoreID.c_str());
  return vars;
}

std::int32_t ExplViewType(outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mSinkExpl.ExplViewType(olExplorer)",
                 [&] { return Values{ExplorerArg(olExplorer)}; },
                 {},
                 {},
                 ERR_MESSAGE_DIALOG,
                 kViewTypeMessage},
                [&]() -> std::int32_t {
                  // Works on the caller's own pointer, so an Explorer filled in here is also what
                  // the caller holds afterwards.
                  EnsureExplorer(olExplorer);
                  HuntERR31::Check(olExplorer != nullptr, ERR_MESSAGE_DIALOG, "The olExplorer was nothing");
                  outlook::ViewPtr olView = CurrentViewOf(olExplorer);
                  if (!olView) {
                    // Second attempt, through the folder, when the Explorer gives no view.
                    // CurrentFolder is called directly here, so its error is not swallowed as in
                    // CurrentFolderOf but leaves through PassOn with the view type message.
                    const outlook::FolderPtr olFolder = olExplorer->CurrentFolder();
                    if (olFolder) olView = olFolder->CurrentView();
                  }
                  HuntERR31::Check(olView != nullptr, ERR_MESSAGE_DIALOG, "The Current Explorer View was not found");
                  return olView->ViewType();
                });
}

// Only asks whether a Selection object can be had. A selection with no items in it passes, so
// callers that need an item must check the count themselves.
void ValidateExplorerSelection(const outlook::ExplorerPtr& olExplorer, const std::string& sMessage) {
  PassOn({"mSinkExpl.ValidateExplorerSelection(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; }}, [&] {
    outlook::SelectionPtr olSelection;
    IgnoreErrors([&] {
      // Without an Explorer the pointer stays null, which ends in the same error as a selection
      // that cannot be read.
      if (olExplorer) olSelection = olExplorer->Selection();
    });
    if (olSelection) return;
    // Raise does not return, so the line after it is reached only with a message to show.
    if (sMessage.empty()) Raise(ERR_CANCEL, "Canceled due to an invalid Explorer.Selection");
    Raise(ERR_APP_MESSAGE, sMessage);
  });
}

platform::HWND GetExplorerHandleFromComboBar(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar) {
  platform::HWND hWndExplorer = 0;
  return PassOn({"mSinkExpl.GetExplorerHandleFromComboBar(olExplorer,olComboBar)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), ComboBarArg(olComboBar)};
                 },
                 "hWndExplorer", [&] { return Values{HexHandle(hWndExplorer)}; }},
                [&]() -> platform::HWND {
                  // A toolbar handed in by the caller is used as it is; the Explorer matters only
                  // when there is none. The toolbar found here is stored in the caller's pointer.
                  if (!olComboBar) {
                    EnsureExplorer(olExplorer);
                    if (olExplorer) olComboBar = olExplorer->CommandBars()->Item(G().gsAppTitle);
                  }
                  if (!olComboBar) return 0;
                  const office::CommandBarControlPtr oKey = olComboBar->FindControl({}, {}, std::string("Key"));
                  if (!oKey) return 0;
                  // The button's Parameter carries the window handle as decimal text: "1234" gives
                  // the handle 1234.
                  hWndExplorer = static_cast<platform::HWND>(vb::CLng(std::string_view(oKey->Parameter())));
                  // A Parameter of 0 means the button holds no handle. The wrapper is then looked
                  // up by the button's caption alone, which is why the Explorer and toolbar passed
                  // along are empty.
                  if (hWndExplorer == 0) {
                    std::string sKey = oKey->Caption();
                    outlook::ExplorerPtr olNoExplorer;
                    office::CommandBarPtr olNoComboBar;
                    hWndExplorer = hooks::AddIn().GetExplWrap(olNoExplorer, olNoComboBar, sKey, false)->hWndExplorer();
                  }
                  return hWndExplorer;
                });
}

// sSource does not influence the search; it only appears among the values of the record.
platform::HWND GetExplorerHandle(const std::string& sSource, outlook::ExplorerPtr& olExplorer,
                                 office::CommandBarPtr& olComboBar) {
  platform::HWND hWndExplorer = 0;
  return TopLevel(
      {"mSinkExpl.GetExplorerHandle(sSource,olExplorer,olComboBar)",
       [&] {
         return Values{sSource, ExplorerArg(olExplorer), ComboBarArg(olComboBar)};
       },
       "hWndExplorer", [&] { return Values{HexHandle(hWndExplorer)}; }, ERR_SAVE_ONLY},
      [&]() -> platform::HWND {
        // Version 12 takes the toolbar route, version 14 asks the wrapper registered for the
        // Explorer.
        if (G().glOutlookVersion < 14) {
          hWndExplorer = GetExplorerHandleFromComboBar(olExplorer, olComboBar);
        } else {
          office::CommandBarPtr olNoComboBar;
          std::string sNoKey;
          hWndExplorer = hooks::AddIn().GetExplWrap(olExplorer, olNoComboBar, sNoKey, false)->hWndExplorer();
        }
        // The toolbar route answers a plain 0 for a missing toolbar or button. The check turns
        // that into a failure, so it is recorded too, and the caller then gets the 0 given as
        // TopLevel's last argument.
        HuntERR31::Check(hWndExplorer != 0, ERR_SAVE_ONLY, "The handle to the Explorer Window could not be found.");
        return hWndExplorer;
      },
      platform::HWND{0});
}

// Has no fallback value: unlike the text readers above, a failure goes on to the caller, so an
// empty result means that the wrapper answered with empty text.
std::string GetCurrentSearchString(outlook::ExplorerPtr& olExplorer) {
  return PassOn({"mSinkExpl.GetCurrentSearchString(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; }},
                [&]() -> std::string {
                  office::CommandBarPtr olNoComboBar;
                  std::string sNoKey;
                  return hooks::AddIn().GetExplWrap(olExplorer, olNoComboBar, sNoKey, false)->CurrentSearchString(0);
                });
}

}  // namespace mainwin
}  // namespace qy
