// What the two menu builders of mMenus share: the menu kinds, reading an
// entry's attributes and setting an entry control's properties.
#pragma once
#include <cstdint>
#include <string>

#include "core/CallsUp.h"
#include "core/Process.h"
#include "platform/office/CommandBars.h"

namespace qy::mMenus::detail {

// One menu kind, chosen by a PopupType.
struct MenuKind {
  std::int32_t popupType;
  const char* rootTag;         // the root popup's Tag
  const char* removeTag;       // the bar's control the root popup stands before ("": none)
  const char* section;         // the settings section of its caption
  const char* captionKey;      // and its key
  const char* caption;         // the caption when the setting is empty
  const char* tooltip;         // gsAppTitle + this: the root popup's TooltipText
  const char* prefix;          // the Tag prefix of its buttons ("": none)
  hooks::ButtonFamily family;  // its buttons' wrapper family
};

// The kind of a PopupType (4, 8 and 16 share the search kind); null for
// none of 1, 2, 4, 8, 16, 32, 64, 128.
const MenuKind* KindOf(std::int32_t PopupType);

// An attribute that a shown entry must carry: a missing one fails with 94
// "Invalid use of Null", as reading it into a text does.
std::string Attr(const pugi::xml_node& e, const char* name);
// Whether the entry is shown in a menu of PopupType: its PopupType attribute
// shares a bit with it (an entry without one is never shown).
bool Shown(const pugi::xml_node& e, std::int32_t PopupType);
bool HasChildNodes(const pugi::xml_node& e);
// The caption of a button: in the Filter and search menus a group entry's
// first "All" reads "Any".
std::string ButtonCaption(const pugi::xml_node& e, std::int32_t PopupType);
// A control that is second in its popup, begins no group and follows a
// group entry (Priority 2) begins a group.
void SecondPositionRule(const office::CommandBarControlPtr& ctrl);
// Adds a temporary control of type at the 1-based position (at the end
// without one).
office::CommandBarControlPtr AddControl(const office::CommandBarPtr& bar, std::int32_t type,
                                        std::optional<std::int32_t> before);
office::CommandBarPopupPtr AsPopup(const office::CommandBarControlPtr& ctrl);
office::CommandBarButtonPtr AsButton(const office::CommandBarControlPtr& ctrl);
// Failures of an empty object reference: a bar, control or window that
// vanished (91, 424).
bool IsObjectGone(std::int32_t number);

}  // namespace qy::mMenus::detail
