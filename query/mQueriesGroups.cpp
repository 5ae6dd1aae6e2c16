// Lists and groups of criteria turned into one query term: a comma list of
// one menu entry, and the leaves of a menu group copied for a walk.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/office/CommandBars.h"
#include "query/mQueries.h"

namespace qy::mQueries {
namespace {

constexpr const char* kGroupString = "#Group.Menu.Item#";

void CopyEntry(const pugi::xml_node& oMenuChild, pugi::xml_node oComboElement, pugi::xml_node& oCopy) {
  oCopy = oComboElement.append_child(oMenuChild.name());
  oCopy.append_attribute("Criteria").set_value(oMenuChild.attribute("Criteria").value());
  oCopy.append_attribute("MenuType").set_value(oMenuChild.attribute("MenuType").value());
}

// The six families of menu types a group leaf must share with its box: the
// five search and category kinds each on its own, every other type together.
int Family(const std::string& sMenuType) {
  static const char* const kFamilies[] = {"Category", "Outlook Filter", "Outlook Search", "Lookeen Search",
                                          "Taglocity Search"};
  for (int i = 0; i < 5; ++i)
    if (sMenuType == kFamilies[i]) return i;
  return 5;
}

// The visible combo boxes of a bar, in the bar's order.
std::vector<office::CommandBarControlPtr> VisibleComboBoxes(const office::CommandBarPtr& olComboBar) {
  std::vector<office::CommandBarControlPtr> boxes;
  const office::CommandBarControlsPtr olControls = olComboBar->Controls();
  const std::int32_t lCount = olControls->Count();
  for (std::int32_t i = 1; i <= lCount; ++i) {
    const office::CommandBarControlPtr oControl = olControls->Item(i);
    if (oControl->Type() == office::msoControlComboBox && oControl->Visible()) boxes.push_back(oControl);
  }
  return boxes;
}

std::string TextBeforeLastDot(const std::string& s) {
  const std::size_t dot = s.rfind('.');
  return dot == std::string::npos ? s : s.substr(0, dot);
}

}  // namespace

bool ComboBarMatch(const office::CommandBarPtr& olComboBar, const std::string& sCriteria) {
  std::string sComboCriteria;
  return PassOn(
      {"mQueries.ComboBarMatch(olComboBar,sCriteria)",
       [&] {
         return Values{Variant::Object("CommandBar", olComboBar != nullptr), sCriteria};
       },
       "sComboCriteria", [&] { return Values{sComboCriteria}; }},
      [&] {
        if (!olComboBar) return false;
        const bool bExplorerBar = olComboBar->Parent().Kind() == office::ObjectKind::Explorer;
        for (const office::CommandBarControlPtr& oBox : VisibleComboBoxes(olComboBar)) {
          sComboCriteria = bExplorerBar ? hooks::Menus().GetExplCombo(oBox->Tag())->Criteria() : oBox->Parameter();
          if (sComboCriteria.find(',') != std::string::npos) {
            if (sCriteria.find(',') != std::string::npos && IdenticalMultiCriterias(sComboCriteria, sCriteria))
              return true;
          } else if (sComboCriteria == sCriteria) {
            return true;
          }
        }
        return false;
      });
}

bool ChildMatch(const office::CommandBarPtr& olComboBar, const std::string& sNodeName) {
  return PassOn({"mQueries.ChildMatch(olComboBar,sNodeName)",
                 [&] {
                   return Values{Variant::Object("CommandBar", olComboBar != nullptr), sNodeName};
                 }},
                [&] {
                  if (!olComboBar) return false;
                  for (const office::CommandBarControlPtr& oBox : VisibleComboBoxes(olComboBar)) {
                    const std::string sCriteria = hooks::Menus().GetExplCombo(oBox->Tag())->Criteria();
                    if (sCriteria != kGroupString && oBox->TooltipText() != "Email Address") continue;
                    if (TextBeforeLastDot(oBox->DescriptionText()) == sNodeName) return true;
                  }
                  return false;
                });
}

void BuildChildGroupString(const std::string& sMenuType, std::int32_t ComboType, std::int32_t lListIndex,
                           const pugi::xml_node& oElement, std::string& sBuildGroupString,
                           const office::CommandBarPtr& olComboBar, std::string& sCriteriaMatchingString) {
  std::string sCriteria, sChildElementMenuType;
  PassOn({"mQueries.BuildChildGroupString(sMenuType,ComboType,lListIndex,oElement,sBuildGroupString,olComboBar,"
          "sCriteriaMatchingString)",
          [&] {
            return Values{sMenuType,
                          ComboType,
                          lListIndex,
                          std::string(oElement.name()),
                          sBuildGroupString,
                          Variant::Object("CommandBar", olComboBar != nullptr),
                          sCriteriaMatchingString};
          },
          "sCriteria,sChildElementMenuType",
          [&] {
            return Values{sCriteria, sChildElementMenuType};
          }},
         [&] {
           for (pugi::xml_node child = oElement.first_child(); child; child = child.next_sibling()) {
             if (child.type() != pugi::node_element) continue;
             // A sub-group's leaves are taken at its place, unless a box of
             // that sub-group is on the bar.
             if (child.first_child() && !ChildMatch(olComboBar, child.name()))
               BuildChildGroupString(sMenuType, ComboType, lListIndex, child, sBuildGroupString, olComboBar,
                                     sCriteriaMatchingString);
             sCriteria = child.attribute("Criteria").value();
             sChildElementMenuType = child.attribute("MenuType").value();
             if (sCriteria == kGroupString || sChildElementMenuType == "Email Address" ||
                 Family(sChildElementMenuType) != Family(sMenuType))
               continue;
             if (ComboBarMatch(olComboBar, sCriteria) || CriteriaMatch(sCriteriaMatchingString, sCriteria)) continue;
             sCriteriaMatchingString += (sCriteriaMatchingString.empty() ? "" : ";") + sCriteria;
             if (ComboType == 0) {
               sBuildGroupString += ", " + sCriteria;
             } else if (sCriteria.find(',') != std::string::npos) {
               sBuildGroupString += BuildMultiString(sCriteria, sMenuType, ComboType, lListIndex);
             } else {
               sBuildGroupString += BuildQueryString(sCriteria, sMenuType, ComboType, lListIndex);
             }
           }
         });
}

std::string BuildGroupString(const office::CommandBarPtr& olComboBar, const office::CommandBarComboBoxPtr& oComboBox) {
  std::string sBuildGroupString, sMenusFileName, sCriteria;
  return PassOn(
      {"mQueries.BuildGroupString(olComboBar,oComboBox)",
       [&] {
         return Values{Variant::Object("CommandBar", olComboBar != nullptr),
                       Variant::Object("CommandBarComboBox", oComboBox != nullptr)};
       },
       "sBuildGroupString,sMenusFileName,sCriteria",
       [&] {
         return Values{sBuildGroupString, sMenusFileName, sCriteria};
       }},
      [&] {
        const QueryComboPtr oExplCombo = hooks::Menus().GetExplCombo(oComboBox->Tag());
        // The copy of the box's element, never put into any document.
        pugi::xml_document oCopyDoc;
        pugi::xml_node oGroup;
        if (const pugi::xml_node oComboElement = oExplCombo->ComboElement()) {
          oGroup = oCopyDoc.append_child(oComboElement.name());
          for (const pugi::xml_attribute& a : oComboElement.attributes())
            oGroup.append_attribute(a.name()).set_value(a.value());
        }
        HuntERR31::Check(static_cast<bool>(oGroup), ERR_GENERAL, "The Combo element is missing from the Combo Box");
        sMenusFileName = oExplCombo->MenusFileName();
        HuntERR31::Check(!sMenusFileName.empty(), ERR_GENERAL, "The menus filename is missing from the Combo Box");
        const pugi::xml_node oMenuElement =
            hooks::Menus().GetMenuElement(hooks::Menus().GetMenuDoc(sMenusFileName), oComboBox->DescriptionText());
        HuntERR31::Check(static_cast<bool>(oMenuElement), ERR_GENERAL, "The menu element could not be found.");
        sCriteria = oExplCombo->Criteria();
        HuntERR31::Check(!sCriteria.empty(), ERR_GENERAL, "The criteria is missing from the Combo Box");
        const std::string sMenuType = oComboBox->TooltipText();
        if (sCriteria == kGroupString) {
          AttachGroupChildElements(oMenuElement.parent(), oGroup);
        } else if (sMenuType == "Email Address") {
          AttachContactChildElements(oMenuElement.parent(), oGroup);
        }
        std::string sCriteriaMatchingString;
        BuildChildGroupString(sMenuType, oComboBox->HelpContextId(), oComboBox->ListIndex(), oGroup, sBuildGroupString,
                              olComboBar, sCriteriaMatchingString);
        return sBuildGroupString;
      });
}

std::string BuildMultiString(std::string sCriterias, const std::string& sMenuType, std::int32_t ComboType,
                             std::int32_t lListIndex) {
  std::string sPrefix, sString;
  return PassOn({"mQueries.BuildMultiString(sCriterias,sMenuType,ComboType,lListIndex)",
                 [&] {
                   return Values{sCriterias, sMenuType, ComboType, lListIndex};
                 },
                 "sPrefix,sString",
                 [&] {
                   return Values{sPrefix, sString};
                 }},
                [&]() -> std::string {
                  // "MenuType.<kind>.": every address of the list gets the kind.
                  if (text::Left(sCriterias, 9) == "MenuType.") {
                    const std::size_t dot = sCriterias.find('.', 9);
                    if (dot != std::string::npos) {
                      sPrefix = sCriterias.substr(0, dot + 1);
                      sCriterias.erase(sCriterias.find(sPrefix), sPrefix.size());
                    }
                  }
                  for (const std::string& sItem : text::Split(sCriterias, ",")) {
                    const std::string sTerm = BuildQueryString(sPrefix + text::Trim(sItem), sMenuType, ComboType, 1);
                    if (!sTerm.empty() && sString.find(sTerm) == std::string::npos) sString += sTerm;
                  }
                  if (text::Left(sString, 5) == " AND ") sString = text::Trim(sString.substr(5));
                  const bool bLookeen = ComboType == 2 && G().gSearchEngineType == 8;
                  switch (lListIndex) {
                    case 1:
                      return " AND (" + sString + ")";
                    case 2:
                      return (bLookeen ? " AND -(" : " AND Not (") + sString + ")";
                    case 3:
                      return " OR (" + sString + ")";
                    case 4:
                      return (bLookeen ? " OR -(" : " OR Not (") + sString + ")";
                    default:
                      return {};
                  }
                });
}

std::string GroupQueryString(std::int32_t ComboType, std::string sQueryString) {
  return PassOn({"mQueries.GroupQueryString(ComboType,sQueryString)",
                 [&] {
                   return Values{ComboType, sQueryString};
                 }},
                [&]() -> std::string {
                  if (sQueryString.empty()) return {};
                  if (text::Left(sQueryString, 5) == " AND ") {
                    sQueryString.erase(0, 5);
                  } else if (text::Left(sQueryString, 4) == " OR ") {
                    sQueryString.erase(0, 4);
                  }
                  return " AND (" + text::Trim(sQueryString) + ")";
                });
}

void AttachGroupChildElements(const pugi::xml_node& oMenuElement, pugi::xml_node oComboElement) {
  PassOn({"mQueries.AttachGroupChildElements(oMenuElement,oComboElement)",
          [&] {
            return Values{std::string(oMenuElement.name()), std::string(oComboElement.name())};
          }},
         [&] {
           for (pugi::xml_node child = oMenuElement.first_child(); child; child = child.next_sibling()) {
             if (child.type() != pugi::node_element) continue;
             const std::string sCriteria = child.attribute("Criteria").value();
             // The generated All or Any entry of a group, and entries without
             // a criterion, stand for nothing of their own.
             if (vb::Val(child.attribute("Priority").value()) == 2 || sCriteria.empty()) continue;
             pugi::xml_node oCopy;
             CopyEntry(child, oComboElement, oCopy);
             if (sCriteria == kGroupString || std::string_view(child.attribute("MenuType").value()) == "Email Address")
               AttachGroupChildElements(child, oCopy);
           }
         });
}

void AttachContactChildElements(const pugi::xml_node& oMenuElement, pugi::xml_node oComboElement) {
  PassOn({"mQueries.AttachContactChildElements(oMenuElement,oComboElement)",
          [&] {
            return Values{std::string(oMenuElement.name()), std::string(oComboElement.name())};
          }},
         [&] {
           // The From, To, CC and BCC entries that follow the address's Any entry.
           std::int32_t lIndex = 0;
           for (pugi::xml_node child = oMenuElement.first_child(); child; child = child.next_sibling()) {
             if (child.type() != pugi::node_element) continue;
             if (lIndex >= 1 && lIndex <= 4) {
               pugi::xml_node oCopy;
               CopyEntry(child, oComboElement, oCopy);
             }
             ++lIndex;
           }
         });
}

}  // namespace qy::mQueries
