// mExplorerBar's bridge from a finished query text to the search engine in
// use: Outlook's Instant Search, Taglocity's search box (shown in
// Taglocity's own search folder) and the quick-search box of Lookeen's
// toolbar (Outlook 2003 and 2007). A text kept as a recent search goes to
// the toolbar code (core/CallsUp.h).
//
// A query text (its leading operator " AND " or " OR " included) handed to
// the engine; sSearchString is changed in place into the text finally sent.
// lRibbonItemDropDownIndex is the ribbon's item operator (1 And: the text as
// it is; 2 Not, 3 Or, 4 Or Not: bracketed behind " AND NOT ", " OR ",
// " OR NOT "; any other value: bracketed, nothing in front), bShiftKey: Shift
// was down at the user's pick (Shift down now counts the same). On Outlook
// 2010 and later the text is joined to what the box holds, unless Shift
// replaces it. A text as long as the engine's limit or longer (Instant
// Search 1024, Taglocity 3522, Lookeen's toolbar 255 characters) fails with
// ERR_APP_WARNING naming its length. Failures are passed on; the Taglocity
// and Lookeen senders first show a prompt with Help for their ERR_SAVE_ONLY
// failures.
#pragma once
#include <cstdint>
#include <string>

#include "core/HuntERR31.h"
#include "platform/outlook/OutlookTypes.h"
#include "platform/win/Types.h"

namespace qy::mExplorerBar {

// Outlook's Instant Search: on Outlook 2007 through the main window's search
// (an empty text ends the search, or searches "size:>=0" in an "All ..."
// search folder under a filter, or while the menus are reloaded runs the
// current search again); later by writing into the window's box and pressing
// Enter there, the text then kept as a recent search. A hidden box: an
// information box, nothing sent.
void AddInstantSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                            std::int32_t lRibbonItemDropDownIndex, bool bShiftKey);
// Outlook 2010 and later: the text the box will hold after a pick, the
// query text sSearchString (its leading operator included) joined to the
// box's text sBoxText by the ribbon's item operator lIndex, or replacing it
// when Shift was (or is) down; without a leading operator.
std::string JoinWithBox(const std::string& sSearchString, std::int32_t lIndex, bool bShiftKey,
                        const std::string& sBoxText);
// Taglocity's search box, after its search folder is shown; an empty text
// does nothing. The text is kept as a recent search.
void AddTaglocitySearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                              std::int32_t lRibbonItemDropDownIndex, bool bShiftKey);
// Shows Taglocity's search folder ("Taglocity Search" right below a store's
// root) in the window: the folder of the ids kept in the settings, else the
// first found below the roots of the default folders' stores, whose ids are
// then kept. None: ERR_SAVE_ONLY.
void DisplayTaglocityFolder(const outlook::ExplorerPtr& olExplorer);
// The text of Taglocity's box; "" for an empty box or its cue text.
std::string GetCurrentTaglocitySearchString(platform::HWND hWndTaglocitySearch);
// The quick-search box of Lookeen's toolbar (Outlook 2003 and 2007): the
// text replaces what the box holds; an empty text does nothing.
void AddLookeenSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString);
// The edit box of Lookeen's toolbar docked at lBarPosition (any other
// position: floating, found among Outlook's top-level windows);
// hWndExplorer receives the main window's handle. Not found: ERR_SAVE_ONLY.
platform::HWND GetLookeenHandle(const outlook::ExplorerPtr& olExplorer, std::int32_t lBarPosition,
                                platform::HWND& hWndExplorer);
// A search box that is an ANSI window holds only the characters of the
// system's code page: a text with others would reach it with question marks
// in their place and search for those. Such a text fails with
// ERR_APP_WARNING, naming the names that cannot be searched in sEngine (the
// box's name for the user); a Unicode window takes every text.
void CheckSearchTextFitsWindow(platform::HWND hWnd, const std::string& sSearchString, const std::string& sEngine);
// The error prompt of a search engine that is not there (unless the prompt
// window is open already): the title and message with OK and Help, owned by
// hWndOwner (0: none); answers whether the user left it with Help. The
// prompt is closed again either way; its own failures are dropped.
bool ShowErrorPromptWithHelp(const std::string& sTitle, const std::string& sMessage, platform::HWND hWndOwner);
// The information box of a hidden Instant Search box (Outlook 2010 and later).
void ShowInstantSearchHiddenInfo();
// The prompt of a Taglocity failure (unless the prompt window is open
// already): the text about the failed sending once the folder was shown,
// else the one about the missing folder; its Help opens the Taglocity page
// of the help file. A help page that cannot be opened turns the failure
// into ERR_SAVE_ONLY "Error opening Help file".
void TaglocityErrorPrompt(Failure& failure, bool bFolderDisplayed);

}  // namespace qy::mExplorerBar
