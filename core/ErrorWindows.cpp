#include "core/ErrorWindows.h"

#include <memory>

#include "core/CallsUp.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "platform/Fonts.h"
#include "platform/Machine.h"

namespace qy::errorwindows {

namespace {

struct SoundState {
  std::vector<std::uint32_t> played;
};

constexpr std::int32_t kSuiteThemeAero = 5;

}  // namespace

forms::Font WindowsFont() {
  return hooks::AddIn().WindowsFont();
}

void DesignFrame(forms::Form& form, const std::string& sCaption, double width, double height) {
  form.Caption(sCaption);
  form.BorderStyle(forms::vbFixedSingle);
  form.ControlBox(true);
  form.MinButton(false);
  form.MaxButton(false);
  form.StartUpPosition(forms::vbStartUpManual);
  form.Font(forms::Font{"Tahoma", 8.25});
  form.ClientWidth(width);
  form.ClientHeight(height);
}

void StyleTitleBand(forms::PictureBox& band, forms::Label& title, const std::string& sTitle, forms::Label& software) {
  band.BackColor(forms::vbWindowBackground);
  band.BorderStyle(0);
  title.BackStyle(0);
  title.Font(forms::Font{"Tahoma", 14.25});
  title.Caption(sTitle);
  software.BackStyle(0);
  software.Font(forms::Font{"Tahoma", 12.75});
  software.Caption("in Quillory for Outlook");
}

forms::Font BoldFont() {
  forms::Font bold{"MS Sans Serif", 8.25};
  bold.Bold = true;
  return bold;
}

bool AeroTheme() {
  return hooks::AddIn().SuiteControlsTheme() == kSuiteThemeAero;
}

forms::PicturePtr IconPicture(const std::string& sName, std::int32_t lSize) {
  auto picture = std::make_shared<forms::Picture>();
  picture->Type = forms::vbPicTypeIcon;
  picture->Width = lSize;
  picture->Height = lSize;
  picture->Name = sName;
  return picture;
}

void AddIconSizes(forms::ImageManager& images, std::int32_t lId, const std::string& sName) {
  for (std::int32_t size : {16, 20, 24, 32, 40, 48, 50, 60, 64, 80}) images.AddIcon(lId, IconPicture(sName, size));
}

std::int32_t WarningIconWidth(std::int32_t lIconSize) {
  return vb::CLng(lIconSize * 40.0 / 32.0);
}

void MessageBeep(std::uint32_t uType) {
  P().State<SoundState>().played.push_back(uType);
}

const std::vector<std::uint32_t>& SoundsPlayed() {
  return P().State<SoundState>().played;
}

}  // namespace qy::errorwindows
