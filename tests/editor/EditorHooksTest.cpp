// The editor's calls to the folders above it while none of them has
// registered its answers (a process without the connected add-in): the
// calls that need an object of theirs fail as its absence does, the others
// give the neutral answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CallsUp.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

using ::testing::HasSubstr;

class EditorHooksTest : public CoreTest {};

struct FailingCall {
  const char* name;
  std::function<void()> call;
  std::int32_t number;
  const char* description;
};

TEST_F(EditorHooksTest, CallsThatNeedAnObjectOfAHigherFolderFailWithoutIt) {
  const FailingCall cases[] = {
      {"the Menu Builder window", [] { hooks::MenuBuilder().Report(); }, 91, "Object variable"},
      {"the Clipboard pane", [] { hooks::MenuBuilder().Clipboard(); }, 91, "Object variable"},
      {"a wrapper's Category Editor", [] { hooks::AddIn().CategoryEditorOf(nullptr); }, ERR_SAVE_ONLY,
       "Explorer Wrap was not found."},
  };
  for (const FailingCall& c : cases) {
    const PendingError e = RaisedBy(c.call);
    EXPECT_EQ(e.number, c.number) << c.name;
    EXPECT_THAT(e.description, HasSubstr(c.description)) << c.name;
  }
}

TEST_F(EditorHooksTest, OtherCallsGiveTheNeutralAnswerWithoutTheirFolder) {
  EXPECT_FALSE(hooks::MenuBuilder().Exists()) << "no Menu Builder window was made";
  EXPECT_EQ(hooks::MenuBuilder().GetIdleText(), "");
}

}  // namespace
}  // namespace qy::test
