// The query language of Outlook's Instant Search (Windows' Advanced Query
// Syntax as Outlook 2007-2013 take it).
//
// Operators are AND, OR and NOT in upper case only (in any other case they
// are words to search for), "-" before a term negates it, juxtaposition is
// AND, AND and OR bind left to right without precedence, parentheses group.
// A term is a word (every word of the query must start a word of the
// subject, the body or the sender's name or address), a "phrase" ("" for a
// quote inside: its words in a row), or key:value. The keys are Outlook's
// English words and the canonical Windows names (category: /
// System.Category:, from:, to:, cc:, bcc:, subject:, body:, read:,
// hasattachments:, size:, importance:, taskstatus:, followupflag:,
// sensitivity:, received:, sent:, created:, modified:, datecompleted:,
// due:, start:, type:). A value may carry an operator (= exact, <> < > <=
// >=), be a range a..b (inclusive), or [] for "no value". Text values
// match word starts, "=" the whole value; a multi-valued property (the
// categories) matches when one of its values does. Sizes take b, kb, mb, gb
// and Outlook's size words; dates the regional short date, a month name with
// its year, or a relative word (today, yesterday, this week, last month,
// ..., or System.StructuredQueryType.DateTime#Today), in local time. Known
// values of several words ("not started", "followup flag", "this week") are
// taken whole. A key the language does not know makes its term plain text.
// Instant Search refuses nothing: what it cannot read it searches as words.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/System.h"
#include "platform/outlook/Dasl.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook {

class SearchQuery {
public:
  static std::shared_ptr<const SearchQuery> Parse(std::string_view text, const platform::RegionalSettings& regional);
  bool Matches(const Item& item, const FilterTime& time) const;

  struct Node;
  SearchQuery();
  ~SearchQuery();

private:
  friend class SearchParser;
  bool Eval(std::int32_t node, const Item& item, const FilterTime& time) const;
  std::vector<Node> nodes_;
  std::int32_t root_ = -1;  // -1: an empty query, which every item matches
};
using SearchQueryPtr = std::shared_ptr<const SearchQuery>;

// The folders an Instant Search over the scope (OlSearchScope) covers, seen
// from the folder shown: that folder; every folder of its item type; every
// folder; it and its subfolders; every folder of its store. Deleted Items
// (and what lies below it) is left out unless it is the folder shown.
std::vector<FolderPtr> SearchFolders(const FolderPtr& shown, std::int32_t scope);

}  // namespace qy::outlook
