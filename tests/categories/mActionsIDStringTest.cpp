// The identifier the combo-box document gives a text, character by character.
#include <gtest/gtest.h>

#include "categories/mActionsIDString.h"

namespace qy {
namespace {

TEST(CreateIDStringTest, JoinsTheAnsiCodesOfTheCharacters) {
  struct Case {
    const char* text;
    const char* id;
  } cases[] = {
      {"abc", "979899"},
      {"", ""},
      {"Ab, c", "6598443299"},
      {"\xC3\xA9", "233"},           // é
      {"\xE2\x82\xAC", "128"},       // the euro sign of the code page
      {"\xE4\xB8\xAD", "63"},        // not in the code page: "?"
      {"\xF0\x9F\x98\x80", "6363"},  // outside the basic plane: two characters
  };
  for (const Case& c : cases) EXPECT_EQ(mActions::CreateIDString(c.text), c.id) << c.text;
}

}  // namespace
}  // namespace qy
