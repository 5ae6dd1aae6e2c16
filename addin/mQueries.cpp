/*
 * Category strings are treated as plain text: they are brought to single commas without blanks,
 * wrapped in a comma at each end, and searched for ",name,". That wrapping lets the first and last
 * names match like those in the middle and keeps "Red" from matching inside "Redwood". RemoveComma
 * takes the outer commas off again at the end.
 */
#include "addin/mQueries.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"

namespace qy::mQueries {
namespace {

// Repeats until nothing is left to find, since one pass can leave a new match: ",,,," becomes ",,"
// and then ",". The replacement must not contain the searched text, or the loop would not end.
std::string ReplaceAll(std::string s, std::string_view find, std::string_view with) {
  while (s.find(find) != std::string::npos) s = text::Replace(s, find, with);
  return s;
}

// No blank next to a comma, no two commas together.
std::string Collapse(std::string s) {
  // Blanks go before double commas, because removing them can bring commas together: "a, ,b"
  // becomes "a,,b" and only then "a,b".
  s = ReplaceAll(std::move(s), ", ", ",");
  s = ReplaceAll(std::move(s), " ,", ",");
  return ReplaceAll(std::move(s), ",,", ",");
}

// 1-based code-point position of find in s, without regard to case; 0 when
// absent.
std::size_t InStrNoCase(const std::string& s, const std::string& find) {
  const std::size_t length = text::Len(s);
  const std::size_t findLength = text::Len(find);
  if (findLength > length) return 0;
  // The last start tried is length - findLength + 1; with 5 characters and a find of 3 that is
  // position 3.
  for (std::size_t i = 1; i + findLength <= length + 1; ++i) {
    if (text::EqualsNoCase(text::Mid(s, i, findLength), find)) return i;
  }
  return 0;
}

}  // namespace

std::string RemoveComma(const std::string& sString) {
  return PassOn({"mQueries.RemoveComma(sString)", [&] { return Values{sString}; }}, [&] {
    std::string s = text::Trim(sString);
    if (!s.empty() && s.front() == ',') s.erase(0, 1);
    if (!s.empty() && s.back() == ',') s.pop_back();
    return text::Trim(s);
  });
}

std::string RemoveRepeats(const std::string& sString, bool& bAllRepeats) {
  std::string sRemaining;
  std::string sName;
  std::string sResult;
  return PassOn({"mQueries.RemoveRepeats(sString,bAllRepeats)",
                 [&] {
                   return Values{sString, bAllRepeats};
                 },
                 "sRemaining,sName,sResult",
                 [&] {
                   return Values{sRemaining, sName, sResult};
                 }},
                [&]() -> std::string {
                  // The flag is both the request for test mode and its answer. An early return in
                  // test mode gives the partial sResult, its leading ", " still there; an empty
                  // input leaves the flag True.
                  const bool bTest = bAllRepeats;
                  sRemaining = Collapse(RemoveComma(sString));
                  // Example "a,b,A": "a" is taken, ",A," is cut from ",b,A,", and "b" is left as
                  // the last name, giving ", a, b" and finally "a, b".
                  while (sName != sRemaining) {
                    if (sRemaining.find(',') != std::string::npos) {
                      sName = sRemaining.substr(0, sRemaining.find(','));
                      sRemaining = "," + RemoveComma(sRemaining.substr(sName.size())) + ",";
                      const std::string sFind = "," + sName + ",";
                      std::size_t lPos = InStrNoCase(sRemaining, sFind);
                      if (bTest && lPos == 0) {
                        bAllRepeats = false;
                        return sResult;
                      }
                      while (lPos != 0) {
                        // The search ignores case, so the found spelling is cut out of sRemaining
                        // and passed to Replace instead of sFind.
                        const std::string sExact = text::Mid(sRemaining, lPos, text::Len(sFind));
                        sRemaining = text::Replace(sRemaining, sExact, ",");
                        lPos = InStrNoCase(sRemaining, sFind);
                        if (bTest && lPos != 0) {
                          bAllRepeats = false;
                          return sResult;
                        }
                      }
                      sRemaining = RemoveComma(sRemaining);
                    } else {
                      // After "a,a" sRemaining is empty here, so an empty name is appended and the
                      // loop ends; the final RemoveComma drops the trailing comma this leaves.
                      sName = sRemaining;
                      if (bTest && !sName.empty()) {
                        bAllRepeats = false;
                        return sResult;
                      }
                    }
                    sResult += ", " + sName;
                  }
                  return RemoveComma(sResult);
                });
}

std::string RemoveCategories(const std::string& sCategories, const std::string& sRemoveCategories) {
  return PassOn({"mQueries.RemoveCategories(sCategories,sRemoveCategories)",
                 [&] {
                   return Values{sCategories, sRemoveCategories};
                 }},
                [&]() -> std::string {
                  if (sCategories.empty()) return {};
                  // Removing "b" from "a, b,c" turns ",a,b,c," into ",a,c,"; each match is
                  // replaced by one comma so that its neighbours stay separated.
                  std::string sResult = "," + text::Trim(Collapse(sCategories)) + ",";
                  for (const std::string& part : text::Split(Collapse(sRemoveCategories), ",")) {
                    sResult = text::Replace(sResult, "," + text::Trim(part) + ",", ",");
                  }
                  return RemoveComma(sResult);
                });
}

void ReApplySearch(const outlook::ExplorerPtr& olExplorer) {
  (void)olExplorer;
  // Only Outlook 2007 with its Instant Search re-runs anything. That re-run
  // comes with the query and search subsystem; until then a call leaves the
  // window's search as it is.
  const Globals& g = G();
  if (g.glOutlookVersion != 12 || g.gSearchEngineType != 4) return;
  HuntERR31::Trace("mQueries.ReApplySearch: the search re-run is not available yet; nothing done");
}

}  // namespace qy::mQueries
