// The recent searches of the combo-bar document: the texts the add-in put
// into a search box, newest last, at most 60.
#include <string>
#include <vector>

#include "categories/mActionsIDString.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "core/mActions.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"

namespace qy::mComboDoc {

namespace {
constexpr std::size_t kMaxRecentSearches = 60;
}  // namespace

void SaveRecentSearch(const std::string& sSearchString, const std::string& sSource) {
  Handled({"mComboDoc.SaveRecentSearch(sSearchString,sSource)",
           [&] {
             return Values{sSearchString, sSource};
           },
           {},
           {},
           ERR_SAVE_ONLY},
          [&] {
            if (sSearchString.empty()) return;
            LoadComboDoc();
            const std::string sID = mActions::CreateIDString(sSearchString);
            pugi::xml_node oRecent = G().goComboDoc->document_element().child("SearchStrings").child("Recent");
            if (!oRecent) HuntERR31::RaiseObjectNotSet();
            std::vector<pugi::xml_node> oSearches;
            for (pugi::xml_node oSearch : oRecent.children("Search")) oSearches.push_back(oSearch);
            for (pugi::xml_node& oSearch : oSearches) {
              if (sID == oSearch.attribute("ID").value()) {
                oRecent.remove_child(oSearch);
                oSearch = pugi::xml_node();
              }
            }
            std::erase_if(oSearches, [](const pugi::xml_node& n) { return !n; });
            for (std::size_t i = 0; oSearches.size() - i >= kMaxRecentSearches; ++i) oRecent.remove_child(oSearches[i]);
            pugi::xml_node oSearch = xml::Append(oRecent, "Search");
            xml::Set(oSearch, "ID", sID);
            xml::Set(oSearch, "SearchString", sSearchString);
            mRibbonBar::InvalidateRibbons("RecentSearches", 4);
          },
          {});
}

std::string GetRecentSearchString(const std::string& sSearchString, std::int32_t lIndex) {
  return PassOn({"mComboDoc.GetRecentSearchString(sSearchString,lIndex)",
                 [&] {
                   return Values{sSearchString, lIndex};
                 }},
                [&]() -> std::string {
                  LoadComboDoc();
                  const pugi::xml_node oRecent =
                      G().goComboDoc->document_element().child("SearchStrings").child("Recent");
                  std::vector<pugi::xml_node> oSearches;
                  for (pugi::xml_node oSearch : oRecent.children("Search")) oSearches.push_back(oSearch);
                  const std::int64_t lAt = static_cast<std::int64_t>(oSearches.size()) - lIndex;
                  pugi::xml_node oRecentElement;
                  if (lAt >= 0 && lAt < static_cast<std::int64_t>(oSearches.size()))
                    oRecentElement = oSearches[static_cast<std::size_t>(lAt)];
                  HuntERR31::Check(static_cast<bool>(oRecentElement), ERR_CANCEL, "The oRecentElement is Nothing");
                  const std::string sFound = oRecentElement.attribute("SearchString").value();
                  SaveRecentSearch(sFound, "mComboDoc.GetRecentSearchString");
                  return sFound;
                });
}

}  // namespace qy::mComboDoc
