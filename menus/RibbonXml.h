// What the customUI builders of mRibbonBar share: the element building of
// core/XmlBuild.h, the values a builder's error record shows for its
// document and element arguments, the callback names most controls carry,
// the picture of the recent menus and the explorer groups' element.
#pragma once
#include <sstream>
#include <string>

#include "core/Process.h"
#include "core/Variant.h"
#include "core/XmlBuild.h"
#include "menus/Commands.h"
#include "platform/office/Ribbon.h"

namespace qy::mRibbonBar {

// The add-in object's callbacks named by many controls (menus/Commands.h).
inline constexpr const char* kButtonHandler = commands::kButtonCallback;
inline constexpr const char* kToggleHandler = commands::kToggleCallback;
inline constexpr const char* kGetVisible = commands::kGetVisibleCallback;
inline constexpr const char* kGetPressedDisable = commands::kGetPressedDisableCallback;

// The own explorer tab's id.
inline constexpr const char* kOwnExplorerTab = "tabExplorerQuillory";

}  // namespace qy::mRibbonBar

namespace qy::mRibbonBar::xml {

using qy::xml::Append;
using qy::xml::Attribute;
using qy::xml::Set;

// The argument values of an error record.
inline Variant DocArg() {
  return Variant::Object("DOMDocument");
}
inline Variant ElementArg(const pugi::xml_node& oElement) {
  return Variant::Object("IXMLDOMElement", static_cast<bool>(oElement));
}
inline Variant ControlArg(const office::IRibbonControlPtr& Ctrl) {
  return Variant::Object("IRibbonControl", Ctrl != nullptr);
}

// The customUI namespace Office of the running version reads: Outlook 2007
// only the first schema's, later versions the 2009 one.
inline const char* CustomUINamespace() {
  return G().glOutlookVersion < 14 ? office::kCustomUINamespace2006 : office::kCustomUINamespace2009;
}

// The text handed to Office: no declaration, no whitespace.
inline std::string DocumentText(const XmlDoc& oDoc) {
  std::ostringstream text;
  oDoc.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return text.str();
}

// A recent menu's picture: Office's own "AnimationDuration" from Outlook
// 2013 on, the add-in's "Recent" before.
inline void SetRecentImage(pugi::xml_node oMenu) {
  if (G().glOutlookVersion > 14) {
    Set(oMenu, "imageMso", "AnimationDuration");
  } else {
    Set(oMenu, "image", "Recent");
  }
}

// A group of the explorer ribbon with the add-in's small picture, its id as
// its tag and the shared visibility callback; in a built-in tab (not the
// add-in's own) it stands before the built-in group sBefore.
inline pugi::xml_node AppendExplorerGroup(pugi::xml_node oTab, const std::string& sGroupID, const std::string& sLabel,
                                          const std::string& sBefore, bool bSeparateTab) {
  pugi::xml_node oGroup = Append(oTab, "group",
                                 {{"id", sGroupID},
                                  {"label", sLabel},
                                  {"image", "QuillorySmall"},
                                  {"tag", sGroupID},
                                  {"getVisible", kGetVisible}});
  if (!bSeparateTab) Set(oGroup, "insertBeforeMso", sBefore);
  return oGroup;
}

}  // namespace qy::mRibbonBar::xml
