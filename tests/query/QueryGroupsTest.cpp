// Comma lists of criteria and the copies of menu groups for a walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/mQueries.h"
#include "core/Process.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::ElementsAre;

const std::string kKeywords = "\"urn:schemas-microsoft-com:office:office#Keywords\"";

std::string Like(const std::string& name) {
  return kKeywords + " LIKE '" + name + "'";
}

class QueryGroupsTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    P().settings.msLocalizationsFileName = AppFolder() / "Settings" / "Localizations.xml";
    G().glOutlookVersion = 15;
    G().gSearchEngineType = 4;
  }
};

TEST_F(QueryGroupsTest, AListBecomesOneWrappedTermWithEachItemOnce) {
  const std::string both = Like("Red") + " AND " + Like("Blue");
  const struct {
    std::int32_t index;
    std::string wrapped;
  } cases[] = {{1, " AND (" + both + ")"},
               {2, " AND Not (" + both + ")"},
               {3, " OR (" + both + ")"},
               {4, " OR Not (" + both + ")"},
               {0, ""},
               {5, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(mQueries::BuildMultiString(" Red , Blue,Red", "Category", 1, c.index), c.wrapped) << c.index;
  EXPECT_EQ(mQueries::BuildMultiString("Red,Blue", "Category", 2, 4),
            " OR Not (category:=\"Red\" AND category:=\"Blue\")");
  G().gSearchEngineType = 8;
  EXPECT_EQ(mQueries::BuildMultiString("Red,Blue", "Category", 2, 2), " AND -(cat:\"Red\" AND cat:\"Blue\")");
  // Addresses share their kind.
  G().gSearchEngineType = 4;
  EXPECT_EQ(mQueries::BuildMultiString("MenuType.From Email Address.ann, bob", "Email Address", 2, 3),
            " OR (from:ann AND from:bob)");
  // A term inside an earlier, longer one is dropped too.
  EXPECT_EQ(mQueries::BuildMultiString("MenuType.From Email Address.anna, ann", "Email Address", 2, 1),
            " AND (from:anna)");
}

TEST_F(QueryGroupsTest, AGroupAlwaysJoinsWithAnd) {
  EXPECT_EQ(mQueries::GroupQueryString(1, ""), "");
  EXPECT_EQ(mQueries::GroupQueryString(1, " AND a AND b"), " AND (a AND b)");
  EXPECT_EQ(mQueries::GroupQueryString(2, " OR a OR b"), " AND (a OR b)");
  EXPECT_EQ(mQueries::GroupQueryString(1, " OR Not a OR Not b"), " AND (Not a OR Not b)");
}

TEST_F(QueryGroupsTest, GroupCopiesTakeTheEntriesWithCriteriaAndTheirOwnGroups) {
  pugi::xml_document menus;
  menus.load_string(
      "<Node.5>"
      "<Node.5.1 Criteria=\"#Group.Menu.Item#\" MenuType=\"Category\" Priority=\"2\"/>"
      "<Node.5.2 Criteria=\"#Group.Menu.Item#\" MenuType=\"Category\" Priority=\"1\">"
      "<Node.5.2.1 Criteria=\"#Group.Menu.Item#\" MenuType=\"Category\" Priority=\"2\"/>"
      "<Node.5.2.2 Criteria=\"A1\" MenuType=\"Category\" Priority=\"1\"/></Node.5.2>"
      "<Node.5.3 Criteria=\"T1\" MenuType=\"Category\" Priority=\"1\" Caption=\"dropped\"/>"
      "<Node.5.4 Criteria=\"\" MenuType=\"Category\" Priority=\"1\"/>"
      "<Node.5.5 Criteria=\"ann\" MenuType=\"Email Address\" Priority=\"1\">"
      "<Node.5.5.1 Criteria=\"ann\" MenuType=\"Email Address\" Priority=\"2\"/>"
      "<Node.5.5.2 Criteria=\"MenuType.From Email Address.ann\" MenuType=\"From Email Address\" Priority=\"3\"/>"
      "</Node.5.5></Node.5>");
  pugi::xml_document copy;
  pugi::xml_node root = copy.append_child("ComboBox");
  mQueries::AttachGroupChildElements(menus.document_element(), root);
  std::vector<std::string> out;
  for (const pugi::xpath_node& n : root.select_nodes(".//*")) {
    std::string attrs;
    for (const pugi::xml_attribute& a : n.node().attributes()) attrs += std::string(a.name()) + "=" + a.value() + " ";
    out.push_back(std::string(n.node().name()) + ": " + attrs);
  }
  EXPECT_THAT(out, ElementsAre("Node.5.2: Criteria=#Group.Menu.Item# MenuType=Category ",
                               "Node.5.2.2: Criteria=A1 MenuType=Category ", "Node.5.3: Criteria=T1 MenuType=Category ",
                               "Node.5.5: Criteria=ann MenuType=Email Address ",
                               "Node.5.5.2: Criteria=MenuType.From Email Address.ann MenuType=From Email Address "));

  // An address entry: the four entries after its Any entry.
  pugi::xml_document address;
  address.load_string(
      "<Node.7><Any/><From Criteria=\"f\" MenuType=\"From Email Address\"/><To Criteria=\"t\" MenuType=\"To Email "
      "Address\"/><CC Criteria=\"c\" MenuType=\"CC Email Address\"/><BCC Criteria=\"b\" MenuType=\"BCC Email "
      "Address\"/><Extra Criteria=\"x\"/></Node.7>");
  pugi::xml_document contacts;
  pugi::xml_node target = contacts.append_child("ComboBox");
  mQueries::AttachContactChildElements(address.document_element(), target);
  std::vector<std::string> names;
  for (pugi::xml_node n = target.first_child(); n; n = n.next_sibling()) names.push_back(n.name());
  EXPECT_THAT(names, ElementsAre("From", "To", "CC", "BCC"));
}

}  // namespace
}  // namespace qy::test
