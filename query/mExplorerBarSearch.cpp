// The bridge from a finished query text to the search engine in use: Outlook's Instant Search, Taglocity's
// search box (shown in Taglocity's own search folder) and the quick-search box of Lookeen's toolbar (Outlook
// 2003 and 2007). Text and keys go to the other windows by messages that give up after 1000 ms, only to windows
// of Outlook's own process.
#include "query/mExplorerBarSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "addin/explorer/mSinkExplQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/frmMessage.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"
#include "query/mQueries.h"

namespace qy::mExplorerBar {

namespace {

using HuntERR31::Trace;
using platform::HWND;

// A message to another window gives up when the window hangs, and the
// sender takes no other message while it waits.
constexpr std::uint32_t kSendFlags = platform::SMTO_ABORTIFHUNG | platform::SMTO_BLOCK;

constexpr std::size_t kInstantSearchLimit = 1024;
constexpr std::size_t kTaglocityLimit = 3522;
constexpr std::size_t kLookeenLimit = 255;

constexpr const char* kTaglocityFolderName = "Taglocity Search";
constexpr const char* kTaglocityCue = "Type your search keywords here";
constexpr const char* kLookeenBarName = "Axonic Lookeen";

constexpr const char* kInstantSearchTimedOut =
    "SendMessage timed out when attempting to send the search string to the Instant Search window.";
constexpr const char* kTaglocityTimedOut =
    "SendMessage timed out when attempting to send the search string to Taglocity Search.";
constexpr const char* kLookeenTimedOut =
    "SendMessage timed out when attempting to send the search string to Lookeen Search.";

// A window handle as the error records show it.
std::string HexHandle(HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}

// The break a long message carries where a line may end: CR LF on Windows
// XP and older, nothing on later Windows.
std::string MessageBreak() {
  platform::OsVersionInfo info;
  if (P().machine().system().GetVersionEx(info) && info.majorVersion < 6) return std::string(text::kCrLf);
  return {};
}

// A leading " AND " or " OR " goes (its first occurrence), with the blanks
// around what is left.
std::string StripLeadingOperator(std::string s) {
  if (text::StartsWith(s, " AND ")) {
    s.erase(s.find(" AND "), 5);
    return text::Trim(s);
  }
  if (text::StartsWith(s, " OR ")) {
    s.erase(s.find(" OR "), 4);
    return text::Trim(s);
  }
  return s;
}

// The operator of the ribbon's item drop-down: And keeps the text; every
// other value brackets it (without its first " AND "), Not and the Or
// operators putting their own words in front.
std::string ApplyOperator(const std::string& s, std::int32_t lIndex) {
  if (lIndex == 1) return s;
  std::string sInner = s;
  const std::size_t at = sInner.find(" AND ");
  if (at != std::string::npos) sInner.erase(at, 5);
  const std::string sWrapped = "(" + sInner + ")";
  switch (lIndex) {
    case 2:
      return " AND NOT " + sWrapped;
    case 3:
      return " OR " + sWrapped;
    case 4:
      return " OR NOT " + sWrapped;
    default:
      return sWrapped;
  }
}

std::string LengthWarning(const char* sEngine, std::size_t lLength, std::size_t lLimit, bool bFilterHint) {
  const std::string sLength = std::to_string(lLength);
  const std::string sLimit = std::to_string(lLimit);
  if (!bFilterHint) {
    return std::string("Your ") + sEngine + " query string contains " + sLength +
           " characters,\r\nand this exceeds the maximum allowed string length of " + sLimit +
           " characters.\r\n\r\nTo fix this problem, please reduce the number of search criteria.";
  }
  return std::string("Your ") + sEngine + " query string contains " + sLength +
         " characters, and\r\nthis exceeds the maximum allowed string length of " + sLimit +
         " characters.\r\n\r\nTo fix this problem, either reduce the number of search criteria,\r\n"
         "or apply the same query using filters instead of a search.";
}

void CheckLength(const std::string& s, const char* sEngine, std::size_t lLimit, bool bFilterHint) {
  const std::size_t lLength = text::Len(s);
  HuntERR31::Check(lLength < lLimit, ERR_APP_WARNING, LengthWarning(sEngine, lLength, lLimit, bFilterHint));
}

// Whether the system's code page holds every character of the text.
bool InCodePage(const std::string& s) {
  return platform::ansi::ToUtf8(platform::ansi::FromUtf8(s)) == s;
}

// Characters that show nothing or turn the text around (marks of direction,
// joiners, the byte-order mark): shown by their code in a message.
bool Invisible(char16_t unit) {
  return unit == 0x061C || (unit >= 0x200B && unit <= 0x200F) || (unit >= 0x202A && unit <= 0x202E) ||
         (unit >= 0x2060 && unit <= 0x2069) || unit == 0xFEFF;
}

std::string Shown(const std::string& sName) {
  std::u16string shown;
  for (const char16_t unit : text::ToUtf16(sName)) {
    if (!Invisible(unit)) {
      shown += unit;
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : std::string("[U+") + kHex[(unit >> 12) & 15] + kHex[(unit >> 8) & 15] + kHex[(unit >> 4) & 15] +
                            kHex[unit & 15] + "]")
      shown += static_cast<char16_t>(c);
  }
  return "\"" + text::FromUtf16(shown) + "\"";
}

// The names of the query (a quoted text, else a word between the marks of
// the search syntax) that hold characters outside the code page, each once.
std::vector<std::string> NamesOutsideCodePage(const std::string& s) {
  static constexpr const char* kMarks = " ():=,;<>\"";
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t start = i, end = 0;
    if (s[i] == '"') {
      start = i + 1;
      end = std::min(s.find('"', start), s.size());
      i = end + 1;
    } else if (std::strchr(kMarks, s[i]) != nullptr) {
      ++i;
      continue;
    } else {
      end = std::min(s.find_first_of(kMarks, i), s.size());
      i = end;
    }
    const std::string sName = s.substr(start, end - start);
    if (!InCodePage(sName) && std::find(names.begin(), names.end(), sName) == names.end()) names.push_back(sName);
  }
  return names;
}

// One message to another window; 0 stands for a time-out.
platform::LRESULT Send(HWND hWnd, std::uint32_t msg, platform::WPARAM wParam, platform::LPARAM lParam) {
  platform::LRESULT lResult = 0;
  return Win().SendMessageTimeout(hWnd, msg, wParam, lParam, kSendFlags, 1000, &lResult);
}

// The text in the window's own character set: Unicode for a Unicode window
// (the caller made sure that an ANSI window's text fits its code page).
void SendText(HWND hWnd, const std::string& s, const char* sTimedOut) {
  HuntERR31::Check(Send(hWnd, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(s.c_str())) != 0,
                   ERR_SAVE_ONLY, sTimedOut);
}

// A key pressed and let go; a refused press skips the release and, with
// bRaise, fails with the text.
void SendKey(HWND hWnd, int vk, bool bRaise, const char* sTimedOut) {
  const platform::LRESULT lDown = Send(hWnd, platform::WM_KEYDOWN, static_cast<platform::WPARAM>(vk), 0);
  if (bRaise) HuntERR31::Check(lDown != 0, ERR_SAVE_ONLY, sTimedOut);
  if (lDown != 0) Send(hWnd, platform::WM_KEYUP, static_cast<platform::WPARAM>(vk), 0);
}

// The click that puts the focus into the box: the press must arrive.
void SendClick(HWND hWnd, const char* sTimedOut) {
  Win().SetFocus(hWnd);
  HuntERR31::Check(Send(hWnd, platform::WM_LBUTTONDOWN, 0, 0) != 0, ERR_SAVE_ONLY, sTimedOut);
  Send(hWnd, platform::WM_LBUTTONUP, 0, 0);
}

// The prompt of a peer's failure with its Help button; Help opens the page
// of the add-in's help file, owned by hWndHelpOwner. A help page that
// cannot be opened fails with ERR_SAVE_ONLY in place of the first failure.
void ShowPeerPrompt(Failure& failure, const std::string& sTitle, const std::string& sMessage, HWND hWndOwner,
                    HWND hWndHelpOwner, const std::string& sHelpPage) {
  if (!ShowErrorPromptWithHelp(sTitle, sMessage, hWndOwner)) return;
  if (!mShared::ShellEx(hWndHelpOwner, "hh.exe", (G().gsAppFolder / "Quillory.chm").string() + "::/html\\" + sHelpPage,
                        "", "open", platform::SW_SHOWNORMAL, false)) {
    failure.error.number = ERR_SAVE_ONLY;
    failure.error.description = "Error opening Help file";
  }
}

MainWindowPtr WrapOf(const outlook::ExplorerPtr& olExplorer) {
  outlook::ExplorerPtr olWindow = olExplorer;
  office::CommandBarPtr olNoComboBar;
  std::string sNoKey;
  return hooks::AddIn().GetExplWrap(olWindow, olNoComboBar, sNoKey, false);
}

// A window of Outlook's process (the add-ins named here run inside it).
bool OutlooksWindow(HWND hWnd) {
  if (hWnd == 0) return false;
  std::uint32_t pid = 0;
  Win().GetWindowThreadProcessId(hWnd, &pid);
  return pid == Win().GetCurrentProcessId();
}

// The first window below hWndParent (0: the top-level windows) of the class
// and text that belongs to Outlook's process; windows of other programs are
// passed over.
HWND FindOutlookWindow(HWND hWndParent, const char* sClass, const char* sText) {
  for (HWND hWnd = Win().FindWindowEx(hWndParent, 0, sClass, sText); hWnd != 0;
       hWnd = Win().FindWindowEx(hWndParent, hWnd, sClass, sText))
    if (OutlooksWindow(hWnd)) return hWnd;
  return 0;
}

}  // namespace

std::string JoinWithBox(const std::string& sSearchString, std::int32_t lIndex, bool bShiftKey,
                        const std::string& sBoxText) {
  std::string s = ApplyOperator(sSearchString, lIndex);
  const bool bShiftNow = Win().GetAsyncKeyState(platform::VK_SHIFT) < 0;
  if (!(bShiftKey || bShiftNow)) s = sBoxText + s;
  return StripLeadingOperator(s);
}

bool ShowErrorPromptWithHelp(const std::string& sTitle, const std::string& sMessage, platform::HWND hWndOwner) {
  const std::shared_ptr<frmMessage> prompt = frmMessage::Instance();
  if (prompt->Loaded()) return false;
  bool bHelp = false;
  IgnoreErrors([&] {
    prompt->Title(sTitle);
    prompt->Message(sMessage);
    prompt->RemindCaption("");
    prompt->MsgStyle(2);
    prompt->hWndOwner(hWndOwner);
    prompt->Canceled(true);
    prompt->cmdOkDefault(true);
    prompt->MsgType(3);
    prompt->Show(forms::vbModal);
    bHelp = prompt->Canceled();
  });
  IgnoreErrors([&] { prompt->Unload(); });
  return bHelp;
}

void TaglocityErrorPrompt(Failure& failure, bool bFolderDisplayed) {
  const std::string sMessage = bFolderDisplayed
                                   ? std::string(
                                         "Quillory was unable to send the search string to the\r\n"
                                         "Taglocity Search window.  To troubleshoot this problem,\r\n"
                                         "then please select \"Help\" for further information.")
                                   : std::string(
                                         "Quillory was unable to find the Taglocity Search folder.\r\n"
                                         "For Quillory to work with Taglocity, the Taglocity Search folder\r\n"
                                         "must be installed in the user's default mailbox folder.\r\n\r\n"
                                         "Therefore, please ensure that Taglocity is properly installed in Outlook.\r\n"
                                         "Please select \"Help\" for further information.");
  ShowPeerPrompt(failure, "Taglocity Search Folder Error", sMessage, 0, Win().GetForegroundWindow(),
                 "Taglocity Search Engine.htm");
}

void CheckSearchTextFitsWindow(platform::HWND hWnd, const std::string& sSearchString, const std::string& sEngine) {
  if (hWnd == 0 || Win().IsWindowUnicode(hWnd) || InCodePage(sSearchString)) return;
  std::vector<std::string> names = NamesOutsideCodePage(sSearchString);
  if (names.empty()) names.push_back(sSearchString);
  std::string sNames;
  for (const std::string& sName : names) sNames += (sNames.empty() ? "" : ", ") + Shown(sName);
  Raise(ERR_APP_WARNING, "Quillory cannot search for " + sNames + " in " + sEngine +
                             ":\r\nits search box takes only the characters of the system's code page,\r\n"
                             "and the search would look for question marks instead.\r\n\r\nNothing was searched.");
}

void ShowInstantSearchHiddenInfo() {
  mTools::DialogBox("The Outlook Instant Search text input box is currently not visible.  " + MessageBreak() +
                        "Please switch to a view where the input box is visible and try again.",
                    64, "");
}

// --- Instant Search --------------------------------------------------------------------

void AddInstantSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                            std::int32_t lRibbonItemDropDownIndex, bool bShiftKey) {
  HWND hWndInstantSearch = 0;
  Globals& g = G();
  PassOn({"mExplorerBar.AddInstantSearchString(olExplorer,sSearchString,lRibbonItemDropDownIndex,bShiftKey)",
          [&] {
            return Values{ExplorerArg(olExplorer), sSearchString, lRibbonItemDropDownIndex, bShiftKey};
          },
          "hWndInstantSearch", [&] { return Values{HexHandle(hWndInstantSearch)}; }},
         [&] {
           Trace("mExplorerBar.AddInstantSearchString String:" + sSearchString);
           if (g.glOutlookVersion == 12) {
             if (sSearchString.empty() && g.gbMenusReloading) {
               mQueries::ReApplySearch(olExplorer);
               return;
             }
             mQueries::ApplySearch(olExplorer, "");
             sSearchString = StripLeadingOperator(sSearchString);
             CheckLength(sSearchString, "Instant Search", kInstantSearchLimit, false);
             if (!sSearchString.empty()) {
               mQueries::ApplySearch(olExplorer, sSearchString);
               return;
             }
             if (mQueries::IsAllItemsSearchFolder(mainwin::ExplFolderPath(olExplorer)) &&
                 !mQueries::CurrentFilterString(olExplorer).empty()) {
               mQueries::ApplySearch(olExplorer, mQueries::kMatchAllSearch);
             } else {
               olExplorer->ClearSearch();
               Win().DoEvents();
             }
             return;
           }
           const MainWindowPtr wrap = WrapOf(olExplorer);
           hWndInstantSearch = wrap->hWndInstantSearch();
           if (hWndInstantSearch == 0) {
             ShowInstantSearchHiddenInfo();
             return;
           }
           sSearchString = JoinWithBox(sSearchString, lRibbonItemDropDownIndex, bShiftKey,
                                       wrap->CurrentSearchString(hWndInstantSearch));
           CheckLength(sSearchString, "Instant Search", kInstantSearchLimit, false);
           Win().SetFocus(hWndInstantSearch);
           wrap->CurrentSearchString(hWndInstantSearch, sSearchString);
           SendKey(hWndInstantSearch, platform::VK_RETURN, true, kInstantSearchTimedOut);
           hooks::Menus().SaveRecentSearch(sSearchString, "mExplorerBar.AddInstantSearchString");
         });
}

// --- Taglocity ---------------------------------------------------------------------------

void AddTaglocitySearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                              std::int32_t lRibbonItemDropDownIndex, bool bShiftKey) {
  HWND hWndTaglocitySearch = 0;
  bool bFolderDisplayed = false;
  Handled({"mExplorerBar.AddTaglocitySearchString(olExplorer,sSearchString,lRibbonItemDropDownIndex,bShiftKey)",
           [&] {
             return Values{ExplorerArg(olExplorer), sSearchString, lRibbonItemDropDownIndex, bShiftKey};
           },
           "hWndTaglocitySearch,bFolderDisplayed",
           [&] {
             return Values{HexHandle(hWndTaglocitySearch), bFolderDisplayed};
           }},
          [&] {
            Trace("mExplorerBar.AddTaglocitySearchString String:" + sSearchString);
            if (sSearchString.empty()) return;
            DisplayTaglocityFolder(olExplorer);
            bFolderDisplayed = true;
            hWndTaglocitySearch = WrapOf(olExplorer)->hWndTaglocitySearch();
            if (G().glOutlookVersion < 14) {
              sSearchString = StripLeadingOperator(sSearchString);
            } else {
              sSearchString = JoinWithBox(sSearchString, lRibbonItemDropDownIndex, bShiftKey,
                                          GetCurrentTaglocitySearchString(hWndTaglocitySearch));
            }
            CheckLength(sSearchString, "Taglocity Search", kTaglocityLimit, true);
            CheckSearchTextFitsWindow(hWndTaglocitySearch, sSearchString, "Taglocity Search");
            SendClick(hWndTaglocitySearch, kTaglocityTimedOut);
            SendText(hWndTaglocitySearch, sSearchString, kTaglocityTimedOut);
            SendKey(hWndTaglocitySearch, platform::VK_END, false, kTaglocityTimedOut);
            SendKey(hWndTaglocitySearch, platform::VK_RETURN, true, kTaglocityTimedOut);
            hooks::Menus().SaveRecentSearch(sSearchString, "mExplorerBar.AddTaglocitySearchString");
          },
          {.cleanUp =
               [&](Failure& failure) {
                 if (failure.error.number == ERR_SAVE_ONLY) TaglocityErrorPrompt(failure, bFolderDisplayed);
               },
           .flags = EA_DEFAULT});
}

void DisplayTaglocityFolder(const outlook::ExplorerPtr& olExplorer) {
  std::string sEntryID, sStoreID;
  outlook::FolderPtr olFolder;
  PassOn({"mExplorerBar.DisplayTaglocityFolder(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; },
          "sEntryID,sStoreID",
          [&] {
            return Values{sEntryID, sStoreID};
          }},
         [&] {
           Trace("mExplorerBar.DisplayTaglocityFolder");
           if (!G().golApp) HuntERR31::RaiseObjectNotSet();
           const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
           sEntryID = mSettings::GetXMLSettingText("Settings", "TaglocityEntryID", "");
           sStoreID = mSettings::GetXMLSettingText("Settings", "TaglocityStoreID", "");
           auto isTaglocityFolder = [](const outlook::FolderPtr& f) { return f && f->Name() == kTaglocityFolderName; };
           if (!sEntryID.empty() && !sStoreID.empty()) {
             IgnoreErrors([&] { olFolder = olNameSpace->GetFolderFromID(sEntryID, sStoreID); });
             if (!isTaglocityFolder(olFolder)) olFolder.reset();
           }
           // Calendar, To-Do List, Inbox, Junk E-mail, Drafts, Outbox, Sent
           // Items, Sync Issues, Contacts: the root of each one's store.
           static constexpr std::array<std::int32_t, 9> kDefaultFolders = {9, 28, 6, 23, 16, 4, 5, 20, 10};
           for (std::size_t i = 0; i < kDefaultFolders.size() && !olFolder; ++i) {
             outlook::FolderPtr olDefault;
             IgnoreErrors([&] { olDefault = olNameSpace->GetDefaultFolder(kDefaultFolders[i]); });
             if (!olDefault) continue;
             IgnoreErrors([&] {
               const outlook::FolderPtr olRoot = olDefault->Parent();
               if (!olRoot) return;
               const outlook::FoldersPtr olSubFolders = olRoot->Folders();
               const std::int32_t lCount = olSubFolders->Count();
               for (std::int32_t j = 1; j <= lCount; ++j) {
                 const outlook::FolderPtr olChild = olSubFolders->Item(j);
                 if (isTaglocityFolder(olChild)) {
                   olFolder = olChild;
                   return;
                 }
               }
             });
           }
           HuntERR31::Check(olFolder != nullptr, ERR_SAVE_ONLY, "The Taglocity Search folder could not be found");
           sEntryID = olFolder->EntryID();
           sStoreID = olFolder->StoreID();
           mSettings::SaveXMLSetting("Settings", "TaglocityEntryID", sEntryID);
           mSettings::SaveXMLSetting("Settings", "TaglocityStoreID", sStoreID);
           olExplorer->CurrentFolder(olFolder);
           Win().DoEvents();
         });
}

std::string GetCurrentTaglocitySearchString(platform::HWND hWndTaglocitySearch) {
  return PassOn({"mExplorerBar.GetCurrentTaglocitySearchString(hWndTaglocitySearch)",
                 [&] { return Values{HexHandle(hWndTaglocitySearch)}; }},
                [&]() -> std::string {
                  if (hWndTaglocitySearch == 0 || !Win().IsWindow(hWndTaglocitySearch)) return {};
                  // A buffer of 3522 characters, the terminating zero included.
                  const std::string sText = text::Left(Win().GetWindowText(hWndTaglocitySearch), kTaglocityLimit - 1);
                  if (sText.empty() || sText == kTaglocityCue) return {};
                  return sText;
                });
}

// --- Lookeen's toolbar ------------------------------------------------------------------

void AddLookeenSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString) {
  HWND hWndLookeen = 0;
  HWND hWndExplorer = 0;
  Handled({"mExplorerBar.AddLookeenSearchString(olExplorer,sSearchString)",
           [&] {
             return Values{ExplorerArg(olExplorer), sSearchString};
           },
           "hWndLookeen,hWndExplorer",
           [&] {
             return Values{HexHandle(hWndLookeen), HexHandle(hWndExplorer)};
           }},
          [&] {
            Trace("mExplorerBar.AddLookeenSearchString String:" + sSearchString);
            if (sSearchString.empty()) return;
            office::CommandBarPtr olBar;
            IgnoreErrors([&] { olBar = olExplorer->CommandBars()->Item(std::string(kLookeenBarName)); });
            HuntERR31::Check(olBar != nullptr && olBar->Visible(), ERR_SAVE_ONLY,
                             "The Lookeen search toolbar could not be found.");
            office::CommandBarControlPtr olCombo;
            IgnoreErrors([&] { olCombo = olBar->FindControl(office::msoControlComboBox); });
            HuntERR31::Check(olCombo != nullptr, ERR_SAVE_ONLY, "The Lookeen search combo box could not be found.");
            HuntERR31::Check(olCombo->Visible(), ERR_SAVE_ONLY,
                             "The Lookeen search command button could not be found.");
            HuntERR31::Check(!olCombo->IsPriorityDropped(), ERR_SAVE_ONLY,
                             "The Lookeen toolbar search input box is not visible.");
            hWndLookeen = GetLookeenHandle(olExplorer, olBar->Position(), hWndExplorer);
            sSearchString = StripLeadingOperator(sSearchString);
            CheckLength(sSearchString, "Lookeen Search", kLookeenLimit, true);
            CheckSearchTextFitsWindow(hWndLookeen, sSearchString, "Lookeen Search");
            // The two Backspaces take the " +" away again: the box holds
            // exactly the query when Enter arrives.
            SendClick(hWndLookeen, kLookeenTimedOut);
            SendText(hWndLookeen, sSearchString + " +", kLookeenTimedOut);
            SendKey(hWndLookeen, platform::VK_END, false, kLookeenTimedOut);
            SendKey(hWndLookeen, platform::VK_BACK, false, kLookeenTimedOut);
            SendKey(hWndLookeen, platform::VK_BACK, false, kLookeenTimedOut);
            SendKey(hWndLookeen, platform::VK_RETURN, true, kLookeenTimedOut);
          },
          {.cleanUp =
               [&](Failure& failure) {
                 if (failure.error.number != ERR_SAVE_ONLY) return;
                 ShowPeerPrompt(failure, "Lookeen Toolbar Error",
                                "Quillory was unable to send the search string to the Lookeen toolbar.\r\n"
                                "This usually occurs when the Lookeen quick search input box is not visible.\r\n"
                                "\r\n"
                                "For Quillory to work with Lookeen, the Lookeen quick search input box\r\n"
                                "must be visible in the toolbar.  Please select \"Help\" for further information.",
                                hWndExplorer, hWndExplorer, "Lookeen Search Engine.htm");
               },
           .flags = EA_DEFAULT});
}

platform::HWND GetLookeenHandle(const outlook::ExplorerPtr& olExplorer, std::int32_t lBarPosition,
                                platform::HWND& hWndExplorer) {
  HWND hWndDock = 0;
  HWND hWndBar = 0;
  HWND hWndLookeen = 0;
  return PassOn({"mExplorerBar.GetLookeenHandle(olExplorer,lBarPosition,hWndExplorer)",
                 [&] {
                   return Values{ExplorerArg(olExplorer), lBarPosition, HexHandle(hWndExplorer)};
                 },
                 "hWndDock,hWndBar,hWndLookeen",
                 [&] {
                   return Values{HexHandle(hWndDock), HexHandle(hWndBar), HexHandle(hWndLookeen)};
                 }},
                [&]() -> HWND {
                  outlook::ExplorerPtr olWindow = olExplorer;
                  office::CommandBarPtr olNoComboBar;
                  hWndExplorer = mainwin::GetExplorerHandle("mExplorerBar.GetLookeenHandle", olWindow, olNoComboBar);
                  HuntERR31::Check(hWndExplorer != 0, ERR_SAVE_ONLY,
                                   "The handle to the Outlook Explorer window could not be found.");
                  static constexpr std::array<const char*, 4> kDocks = {"MsoDockLeft", "MsoDockTop", "MsoDockRight",
                                                                        "MsoDockBottom"};
                  if (lBarPosition >= 0 && lBarPosition < static_cast<std::int32_t>(kDocks.size()))
                    hWndDock = Win().FindWindowEx(hWndExplorer, 0, "MsoCommandBarDock",
                                                  kDocks[static_cast<std::size_t>(lBarPosition)]);
                  // Without a dock the bar floats: a top-level window, taken only
                  // from Outlook's own.
                  hWndBar = FindOutlookWindow(hWndDock, "MsoCommandBar", kLookeenBarName);
                  if (hWndBar != 0) hWndLookeen = FindOutlookWindow(hWndBar, "RichEdit20W", nullptr);
                  HuntERR31::Check(hWndLookeen != 0, ERR_SAVE_ONLY,
                                   "The handle to the Lookeen search input box could not be found.");
                  return hWndLookeen;
                });
}

}  // namespace qy::mExplorerBar
