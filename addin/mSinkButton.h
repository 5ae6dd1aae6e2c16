// mSinkButton: the registry of button wrappers. Every command-bar button and
// menu entry that the add-in creates on its toolbars and menus is bound to one
// small wrapper (ExplButton, InspButton, WordButton, ContextButton) that
// receives its Click; the registry holds the only reference to each.
//
// Fixed toolbar buttons are kept one wrapper per Tag for all windows: Office
// raises Click on every button of the application with the clicked button's
// Tag, so the one wrapper serves the button in every window, and sinking a
// button whose Tag is held already replaces the older wrapper. Menu entries
// are kept per family under a running number and released as a whole before
// the family's menu is built again.
//
// A click therefore reaches every wrapper whose control shares the clicked
// control's Tag: with two main windows, each window's wrapper of the same
// menu entry hears a pick made in either window. One of them acts on it
// (ActsOnClick): the wrapper of the clicked control itself, or, while that
// control has none (a fixed button of an older window, an entry whose family
// was released when another window built its menus), the first registered
// wrapper of the Tag. The one that acts runs the click in the clicked
// control's window.
//
// The registered wrappers sit on the controls of the window that was set up
// last; that window may close first. A wrapper that left the registry while
// its control is still on the screen (replaced, or released with its
// family) therefore stands by: once no registered wrapper's control of the
// Tag is left, it serves the clicks of that Tag in the other windows, its
// own control's first. While a family is released and not filled again,
// the wrappers standing by for it stay silent.
//
// No operation fails towards its caller: a step that fails leaves the
// control without a wrapper.
#pragma once
#include <string>
#include <vector>

#include "core/CallsUp.h"
#include "platform/office/CommandBars.h"

namespace qy::mSinkButton {

// Fixed buttons, one wrapper per Tag.
void SinkExplBarButton(const office::CommandBarControlPtr& Button);
void SinkInspBarButton(const office::CommandBarControlPtr& Button);
void SinkWordBarButton(const office::CommandBarControlPtr& Button);

// Menu families.
void AddDerazozadeButton(const office::CommandBarControlPtr& Button);
void ClearDerazozadeButtons();
void AddFilterButton(const office::CommandBarControlPtr& Button);
void ClearFilterButtons();
void AddSearchButton(const office::CommandBarControlPtr& Button);
void ClearSearchButtons();
void AddInspectorButton(const office::CommandBarControlPtr& Button);
void ClearInspectorButtons();
void AddWordMailButton(const office::CommandBarControlPtr& Button);
void ClearWordMailButtons();
void AddRecentTagButton(const office::CommandBarControlPtr& Button);
void ClearRecentTagButtons();
void AddRecentFilterButton(const office::CommandBarControlPtr& Button);
void ClearRecentFilterButtons();
void AddRecentSearchButton(const office::CommandBarControlPtr& Button);
void ClearRecentSearchButtons();
void AddRecentExplCatButton(const office::CommandBarControlPtr& Button);
void ClearRecentExplCatButtons();
void AddRecentInspCatButton(const office::CommandBarControlPtr& Button);
void ClearRecentInspCatButtons();
void AddRecentWordCatButton(const office::CommandBarControlPtr& Button);
void ClearRecentWordCatButtons();
void AddContextButton(const office::CommandBarControlPtr& Button);
void ClearContextButtons();
// The same by the family the menus name (ButtonFamily's order: the main
// window's fixed buttons, whose clear does nothing, then each family).
void Sink(hooks::ButtonFamily family, const office::CommandBarControlPtr& Button);
void Clear(hooks::ButtonFamily family);

// Whether the wrapper (bound to ownButton) is the one that acts on a click of
// Ctrl, as said above; a click without Ctrl is left to every wrapper's own
// handler, and a click on a control that is gone meanwhile to none.
bool ActsOnClick(const void* wrapper, const office::CommandBarButtonPtr& ownButton,
                 const office::CommandBarButtonPtr& Ctrl);

// Diagnostics: the keys held by one of the fifteen registries, in the order
// they were added. Registries: "ExplBar", "InspBar", "WordBar" (fixed
// buttons) and "Derazozade", "Filter", "Search", "Inspector", "WordMail",
// "RecentTag", "RecentFilter", "RecentSearch", "RecentExplCat",
// "RecentInspCat", "RecentWordCat", "Context" (families).
std::vector<std::string> RegisteredKeys(const std::string& sRegistry);

}  // namespace qy::mSinkButton
