// Which docking-pane controls a form has sited: the hosts of a form in the
// order they were sited, a host sited again on another form only there,
// and a host that is gone no longer listed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/codejock/DockingPane.h"
#include "tests/platform/forms/FormsFixture.h"

namespace qy::forms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class frmDocks : public Form {
public:
  explicit frmDocks(platform::Machine& machine, const char* name) : Form(machine, name) {}
};

class DockingPaneLooksTest : public FormsTest {};

TEST_F(DockingPaneLooksTest, AFormListsTheHostsSitedOnItWhileTheyLive) {
  auto first = New<frmDocks>(machine(), "frmFirst");
  auto second = New<frmDocks>(machine(), "frmSecond");
  codejock::DockingPane left;
  auto right = std::make_unique<codejock::DockingPane>();
  EXPECT_THAT(codejock::DockingPane::OfForm(*first), IsEmpty());

  right->AttachToForm(*first);
  left.AttachToForm(*first);
  EXPECT_THAT(codejock::DockingPane::OfForm(*first), ElementsAre(right.get(), &left));

  left.AttachToForm(*second);
  EXPECT_THAT(codejock::DockingPane::OfForm(*first), ElementsAre(right.get()));
  EXPECT_THAT(codejock::DockingPane::OfForm(*second), ElementsAre(&left));

  right.reset();
  EXPECT_THAT(codejock::DockingPane::OfForm(*first), IsEmpty()) << "a host that is gone is not read";
  EXPECT_THAT(codejock::DockingPane::OfForm(*second), ElementsAre(&left));
}

}  // namespace
}  // namespace qy::forms::testing
