#include <gmock/gmock.h>
// Outlook quits while only an item window is open: the window's wrapper
// leaves its part of the shut-down to a timer, and Outlook closes the window
// and disconnects its add-ins without another turn of the message loop. The
// add-in still shuts down: the run-time registry branch goes and the
// documents of the session are saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "addin/mSinkInsp.h"
#include "core/qyRegistry.h"
#include "platform/outlook/Item.h"
#include "tests/addin/dsrAddInTestFixture.h"

using ::testing::HasSubstr;

namespace qy::test {
namespace {

bool KeyExists(const std::string& key) {
  qyRegistry reg;
  reg.ClassKey(platform::HKEY_CURRENT_USER);
  reg.SectionKey(key);
  return reg.KeyExists();
}

// UTF-16LE, as the data files keep their text.
std::string Utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

class ItemWindowQuitTest : public AddInTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ItemWindowQuitTest, QuittingWithOnlyAnItemWindowShutsTheAddInDown) {
  const std::int32_t version = GetParam();
  StartOutlook(version, "<Inspector Item=\"m1\"/>");
  MakeHost(/*loadExplorerRibbon=*/false);
  ASSERT_TRUE(host->Connect(office::ext_cm_Startup)) << host->LoadError();
  // From Outlook 2010 on the item window's ribbon starts the add-in.
  if (version >= 14) {
    ASSERT_TRUE(host->Ribbon()->LoadRibbon("Microsoft.Outlook.Mail.Read"));
  }
  host->StartupComplete();
  ASSERT_TRUE(G().gbInit);
  ASSERT_EQ(mSinkInsp::InspWrapKeys().size(), 1u);
  ASSERT_TRUE(KeyExists("Software\\Tarnwick\\Quillory"));

  // The user categorized the message in its window.
  const outlook::ItemPtr item = app->FixtureItem("m1");
  item->Categories("Red Category");
  item->Save();

  // Outlook closes the window, raises Quit and shuts its add-ins down at
  // once: no timer fires in between.
  app->Quit();
  host->Shutdown();

  EXPECT_FALSE(G().gbInit);
  EXPECT_FALSE(G().golApp);
  EXPECT_FALSE(KeyExists("Software\\Tarnwick"));
  // The conversation the closing window noted is on disk.
  const std::string conversations = ReadBytes(AppFolder() / "Settings" / "Conversations.xml");
  EXPECT_THAT(conversations, HasSubstr(Utf16("ConversationTopic=\"Budget\"")));
  EXPECT_THAT(conversations, HasSubstr(Utf16("Categories=\"Red Category\"")));
  EXPECT_TRUE(std::filesystem::exists(AppFolder() / "Settings" / "Settings.xml"));
  EXPECT_TRUE(mSinkInsp::InspWrapKeys().empty());

  // The wrapper's tick never comes after the shut-down, and nothing fails.
  Win().Advance(1000);
  EXPECT_FALSE(G().gbInit);
  EXPECT_EQ(ErrorLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, ItemWindowQuitTest, ::testing::Values(11, 12, 14, 15),
                         [](const auto& info) { return "Outlook" + std::to_string(info.param); });

}  // namespace
}  // namespace qy::test
