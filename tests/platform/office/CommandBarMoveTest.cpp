// CommandBarControl.Move: a control moved within its bar, to another bar,
// and the positions Office refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ComError.h"
#include "platform/office/CommandBars.h"

namespace qy::office {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct FakeExplorer {};

class CommandBarMoveTest : public ::testing::Test {
protected:
  void SetUp() override { MakeBar(); }
  // A fresh toolbar with the buttons A, B, C and D.
  void MakeBar() {
    system_ = CommandBarSystem::Create(11);
    explorer_ = std::make_shared<FakeExplorer>();
    bars_ = CommandBars::Create(system_, ObjectRef(ObjectKind::Explorer, explorer_, "Explorer"));
    bar_ = bars_->Add("Quillory", msoBarTop, false, true);
    for (const char* tag : {"A", "B", "C", "D"}) bar_->Controls()->Add(msoControlButton, {}, {}, {}, true)->Tag(tag);
  }
  static std::vector<std::string> Tags(const CommandBarPtr& bar) {
    std::vector<std::string> out;
    for (const auto& c : bar->Controls()->All()) out.push_back(c->Tag());
    return out;
  }
  CommandBarControlPtr Control(const std::string& tag) { return bar_->FindControl({}, {}, tag, false, true); }

  std::shared_ptr<CommandBarSystem> system_;
  std::shared_ptr<FakeExplorer> explorer_;
  CommandBarsPtr bars_;
  CommandBarPtr bar_;
};

TEST_F(CommandBarMoveTest, BeforeNamesThePositionCountedBeforeTheMove) {
  const struct {
    const char* tag;
    std::optional<std::int32_t> before;
    std::vector<std::string> order;
  } cases[] = {
      {"A", std::nullopt, {"B", "C", "D", "A"}},  // omitted: to the end
      {"A", 5, {"B", "C", "D", "A"}},             // one above the count: the end
      {"A", 3, {"B", "A", "C", "D"}},             // ahead of C
      {"D", 1, {"D", "A", "B", "C"}},
      {"B", 2, {"A", "B", "C", "D"}},  // ahead of itself: stays
      {"B", 3, {"A", "B", "C", "D"}},  // ahead of its neighbour: stays
  };
  for (const auto& c : cases) {
    MakeBar();
    Control(c.tag)->Move(nullptr, c.before);
    EXPECT_THAT(Tags(bar_), ElementsAreArray(c.order)) << c.tag << " before " << c.before.value_or(0);
    EXPECT_EQ(Control(c.tag)->Parent(), bar_);
  }
}

TEST_F(CommandBarMoveTest, PositionsOutsideTheBarFailAndChangeNothing) {
  for (const std::int32_t before : {0, -1, 6}) {
    EXPECT_THROW(Control("B")->Move(nullptr, before), platform::ComError) << before;
    EXPECT_THAT(Tags(bar_), ElementsAre("A", "B", "C", "D"));
  }
}

TEST_F(CommandBarMoveTest, AControlMovesIntoAnotherBarButAPopupNeverIntoItsOwnMenu) {
  auto popup = std::dynamic_pointer_cast<CommandBarPopup>(bar_->Controls()->Add(msoControlPopup, {}, {}, {}, true));
  popup->Tag("P");
  Control("B")->Move(popup->CommandBar());
  EXPECT_THAT(Tags(bar_), ElementsAre("A", "C", "D", "P"));
  EXPECT_THAT(Tags(popup->CommandBar()), ElementsAre("B"));
  EXPECT_EQ(popup->CommandBar()->FindControl({}, {}, std::string("B"))->Parent(), popup->CommandBar());
  EXPECT_THROW(popup->Move(popup->CommandBar()), platform::ComError);
  // A deleted control cannot move.
  const auto c = Control("C");
  c->Delete();
  EXPECT_THROW(c->Move(), platform::ComError);
}

}  // namespace
}  // namespace qy::office
