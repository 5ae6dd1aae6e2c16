// The category terms of the view filter and of Instant Search against the
// emulated Outlook, and Outlook 2003's master category list.
#include <algorithm>
#include <string>
#include <vector>

#include "categories/mCategories.h"
#include "categories/mQueries.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/Mailbox.h"
#include "query/mExplorerBarSearch.h"
#include "tests/fuzz/Fuzz.h"

namespace qy::fuzz {

namespace {

std::string XmlAttribute(const std::string& s) {
  return text::Replace(text::Replace(text::Replace(s, "&", "&amp;"), "\"", "&quot;"), "<", "&lt;");
}

// Names beside the fuzzed one: characters that the filter and search
// languages read as patterns or quotes.
const std::vector<std::string> kOthers = {"%",   "Q3%",  "50% off", "Q3 plan", "Q3", "Q_3",     "QX3",
                                          "[x]", "x",    "a*",      "ab",      "?",  "Tom's",   "Say \"Hi\"",
                                          "A'B", "a''b", "*",       "\\",      "\"", "Business"};

// One category name as the harnesses take it: UTF-8 without controls,
// commas or semicolons, no blank at either end.
bool UsableName(const std::string& name) {
  if (name.empty() || name.size() > 255 || !IsUtf8(name) || name.front() == ' ' || name.back() == ' ') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == ',' || c == ';') return false;
  return true;
}

std::string Listed(const std::vector<outlook::ItemPtr>& items) {
  std::vector<std::string> s;
  for (const auto& item : items) s.push_back(item->Subject());
  std::sort(s.begin(), s.end());
  return text::Join(s, "|");
}

}  // namespace

// The category name of the input (one name: UTF-8 without controls, commas
// or semicolons, no blank at either end): the view filter and the Instant
// Search of the name list the items of that category and no other; their
// negated terms every other item.
void FilterSearch(std::string_view input) {
  const std::string name(input);
  if (!UsableName(name)) return;
  World world;
  Globals& g = P().g;
  g.glOutlookVersion = 15;
  g.gSearchEngineType = 4;
  // Each item has one category, named as its subject.
  std::vector<std::string> names{name};
  for (const std::string& other : kOthers)
    if (!text::EqualsNoCase(other, name)) names.push_back(other);
  std::string xml =
      "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">";
  for (const std::string& n : names)
    xml += "<Item Subject=\"" + XmlAttribute(n) + "\" Categories=\"" + XmlAttribute(n) + "\"/>";
  xml += "</Folder></Store><Explorer Folder=\"Inbox\"/></Mailbox>";
  outlook::ApplicationPtr app;
  MustNotFail("Outlook starts on the mailbox", input, [&] {
    app = outlook::LoadMailboxText(xml, 15, world.machine());
    app->SetQuitWhenLastWindowCloses(false);
  });
  const outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  for (const std::int32_t lListIndex : {1, 2}) {
    std::vector<std::string> expected;
    for (const std::string& n : names)
      if ((n == name) != (lListIndex == 2)) expected.push_back(n);
    std::sort(expected.begin(), expected.end());
    const std::string sExpected = text::Join(expected, "|");
    for (const std::int32_t lComboType : {1, 2}) {
      std::string term, listed;
      MustNotFail("the term of a category is made and applied", input, [&] {
        term = mQueries::BuildQueryString(name, "Category", lComboType, lListIndex);
        Expect(term.rfind(" AND ", 0) == 0, "a term starts with its operator", input, term, " AND ...");
        if (lComboType == 1) {
          const outlook::ViewPtr view = explorer->CurrentFolder()->CurrentView();
          view->Filter(term.substr(5));
          listed = Listed(view->Rows());
        } else {
          explorer->Search(term.substr(5), outlook::olSearchScopeCurrentFolder);
          listed = Listed(explorer->HostListedItems());
        }
      });
      ExpectEqual(std::string(lComboType == 1 ? "the view filter " : "the search ") + term +
                      " lists exactly the items it names",
                  input, listed, sExpected);
    }
  }
  MustNotFail("Outlook quits", input, [&] { app->Quit(); });
}

// Two category names of the input (its first two lines): on Outlook 2013 the
// box searches the first one's term, and the second one's term picked with
// each of the ribbon's item operators is joined to the box's text; that
// search lists exactly the items the operator combines (A AND B, A AND NOT
// B, A OR B, A OR NOT B) of four items: one of each category, one of both
// and one of neither.
void SearchJoin(std::string_view input) {
  const std::size_t lBreak = input.find('\n');
  if (lBreak == std::string_view::npos) return;
  const std::string a(input.substr(0, lBreak));
  std::string b(input.substr(lBreak + 1));
  if (const std::size_t lEnd = b.find('\n'); lEnd != std::string::npos) b.resize(lEnd);
  if (!UsableName(a) || !UsableName(b) || text::EqualsNoCase(a, b)) return;
  World world;
  Globals& g = P().g;
  g.glOutlookVersion = 15;
  g.gSearchEngineType = 4;
  const std::string sA = XmlAttribute(a), sB = XmlAttribute(b);
  const std::string xml =
      "<Mailbox><Store Name=\"Mailbox - Anna Lee\" Default=\"True\"><Folder Name=\"Inbox\" Default=\"Inbox\">"
      "<Item Subject=\"a\" Categories=\"" +
      sA + "\"/><Item Subject=\"b\" Categories=\"" + sB +
      "\"/>"
      "<Item Subject=\"ab\" Categories=\"" +
      sA + ", " + sB +
      "\"/><Item Subject=\"none\"/>"
      "</Folder></Store><Explorer Folder=\"Inbox\"/></Mailbox>";
  outlook::ApplicationPtr app;
  MustNotFail("Outlook starts on the mailbox", input, [&] {
    app = outlook::LoadMailboxText(xml, 15, world.machine());
    app->SetQuitWhenLastWindowCloses(false);
  });
  const outlook::ExplorerPtr explorer = app->Explorers()->Item(1);
  static const char* const kExpected[] = {"", "ab", "a", "a|ab|b", "a|ab|none"};
  for (std::int32_t lIndex = 1; lIndex <= 4; ++lIndex) {
    std::string joined, listed;
    MustNotFail("the terms are made, joined and searched", input, [&] {
      const std::string sBox = mQueries::BuildQueryString(a, "Category", 2, 1).substr(5);
      const std::string sTerm = mQueries::BuildQueryString(b, "Category", 2, 1);
      joined = mExplorerBar::JoinWithBox(sTerm, lIndex, false, sBox);
      explorer->Search(joined, outlook::olSearchScopeCurrentFolder);
      listed = Listed(explorer->HostListedItems());
    });
    ExpectEqual("the joined search " + joined + " lists what its operator combines", input, listed, kExpected[lIndex]);
  }
  MustNotFail("Outlook quits", input, [&] { app->Quit(); });
}

// The input as the MasterList value of Outlook 2003: read, it gives each
// name once; written back as the list it gave, it reads back the same.
void MasterList2003(std::string_view input) {
  World world;
  P().g.glOutlookVersion = 11;
  MustNotFail("the master list is stored", input, [&] {
    mCategories::WriteRegMasterCategories("MasterList", Variant(ByteArray(input.begin(), input.end())));
  });
  std::vector<std::string> names;
  std::string list;
  MustNotFail("the master list is read", input, [&] { mCategories::GetRegMasterCategories(names, list); });
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      Expect(!text::EqualsNoCase(names[i], names[j]), "each name is read once", input, names[j], names[i]);
  std::string joined;
  for (const std::string& n : names) joined += n + ";";
  std::vector<std::string> again;
  std::string listAgain;
  MustNotFail("the names read are stored and read again", input, [&] {
    mCategories::WriteRegMasterCategories("MasterList", Variant(mCategories::MasterListBytes(joined)));
    mCategories::GetRegMasterCategories(again, listAgain);
  });
  // An empty name (two semicolons) stays one; the names stand in their order.
  ExpectEqual("the names read back as they were stored", input, text::Join(again, ";"), text::Join(names, ";"));
}

}  // namespace qy::fuzz
