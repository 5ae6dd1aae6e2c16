// Lists and groups of criteria turned into one query term: a comma list of
// one menu entry, and the leaves of a menu group copied for a walk.
#include <cstdint>
#include <string>

#include "addin/mQueries.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"

namespace qy::mQueries {
namespace {

constexpr const char* kGroupString = "#Group.Menu.Item#";

void CopyEntry(const pugi::xml_node& oMenuChild, pugi::xml_node oComboElement, pugi::xml_node& oCopy) {
  oCopy = oComboElement.append_child(oMenuChild.name());
  oCopy.append_attribute("Criteria").set_value(oMenuChild.attribute("Criteria").value());
  oCopy.append_attribute("MenuType").set_value(oMenuChild.attribute("MenuType").value());
}

}  // namespace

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
