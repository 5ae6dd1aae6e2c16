// The rules document as the units of mCatActions share it among themselves.
#pragma once
#include <cstdint>
#include <string>

#include "core/Process.h"

namespace qy::mCatActions::detail {

// The default trigger mask of a new rules document: Menu, Editor, Paste,
// Close and Manual.
inline constexpr std::int32_t kInitialDefaultActionSetting = 1070;

// moActionsDoc: the document held in memory (none while not loaded).
XmlDocPtr& ActionsDoc();
// The root's ActionSetting section of one trigger bit (none: empty node).
pugi::xml_node FindSection(pugi::xml_node root, std::int32_t lActionSetting);
// A rule's attribute; a missing one fails as a Null text does (94).
std::string RuleAttribute(const pugi::xml_node& rule, const char* name);
// Appends the ActionReport element (default trigger mask 1070) after the
// root's children when the root has none; an existing one stays as it is.
void CreateActionReportSection();
// Appends the trigger section of one bit, named by its caption, after the
// root's children when the root has none of that Type.
void CreateActionSettingSection(std::int32_t lActionSetting);
// Appends the missing trigger sections after the root's children, in bit
// order, each named by its caption; sections already there stay as they are.
void CreateActionSettingSections();

}  // namespace qy::mCatActions::detail
