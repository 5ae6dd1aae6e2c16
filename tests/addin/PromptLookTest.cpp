// The look of the add-in's prompt window in the connected add-in: the
// suite controls' Aero theme that the hidden form reports and the message
// icon from the hidden form's image list of the running Windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/frmHidden.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/frmMessage.h"
#include "platform/forms/User.h"
#include "tests/addin/ExplWrapFixture.h"

namespace qy::test {
namespace {

struct LookCase {
  const char* name;
  std::int32_t theme;
  bool aero;
};

class PromptLookTest : public ExplWrapTest, public ::testing::WithParamInterface<LookCase> {
protected:
  void TearDown() override {
    frmHidden::SuiteControlsTheme(0);
    forms::User::Detach(*machine);
    ExplWrapTest::TearDown();
  }
};

const LookCase kLookCases[] = {
    {"Aero", 5, true},
    {"ClassicWindows", 0, false},
    {"OtherTheme", 3, false},
};
INSTANTIATE_TEST_SUITE_P(Themes, PromptLookTest, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An error prompt of the central handler (Send Email offered): with the
// Aero theme its message band stays white, at least 1200 twips high, and
// both buttons sit at its right edge; otherwise the band takes the window's
// colour and the pair is centred. The error icon is the one of the hidden
// form's message-icon list.
TEST_P(PromptLookTest, TheErrorPromptTakesTheSuiteThemeAndTheHiddenFormsIcon) {
  const LookCase& c = GetParam();
  Start(12);
  if (HasFatalFailure()) return;
  frmHidden::SuiteControlsTheme(c.theme);
  bool shown = false;
  std::uint32_t band = 0, window = 0;
  double bandHeight = 0, inner = 0, okLeft = 0, okWidth = 0, sendLeft = 0, sendWidth = 0;
  std::string icon;
  forms::User::Attach(*machine)
      .When("Quillory Critical Error", forms::WindowKind::Form)
      .Do([&](forms::UserTarget&) {
        const std::shared_ptr<frmMessage> m = frmMessage::Instance();
        shown = true;
        band = m->pbFrame.BackColor();
        window = m->BackColor();
        bandHeight = m->pbFrame.Height();
        inner = m->ScaleWidth();
        okLeft = m->cmdOK.Left();
        okWidth = m->cmdOK.Width();
        sendLeft = m->cmdCancel.Left();
        sendWidth = m->cmdCancel.Width();
        icon = m->imgIcon.Icon() ? m->imgIcon.Icon()->Name : "(none)";
      })
      .Press("&OK");
  TopLevel({"Test.Procedure"}, [] { Raise(ERR_MESSAGE_DIALOG, "Failed", {}, "The file could not be read."); });
  ASSERT_TRUE(shown);
  if (c.aero) {
    EXPECT_EQ(band, forms::vbWhite);
    EXPECT_GE(bandHeight, 1200);
    EXPECT_EQ(sendLeft, inner - 150 - sendWidth);
    EXPECT_EQ(okLeft, sendLeft - 135 - okWidth);
  } else {
    EXPECT_EQ(band, window);
    EXPECT_EQ(sendLeft, okLeft + okWidth + 135);
    EXPECT_LT(sendLeft + sendWidth, inner - 150);
  }
  ASSERT_NE(G().glMessageIconImages, 0) << "the hidden form is loaded";
  EXPECT_EQ(icon, "CheckBoxImages(" + std::to_string(G().glMessageIconImages) + "):32513");
}

}  // namespace
}  // namespace qy::test
