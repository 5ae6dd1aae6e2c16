#include "builder/frmFields.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

struct FieldsFormState {
  forms::Instance<frmFields> form{[] { return forms::New<frmFields>(P().machine()); }};
};

FieldsFormState& State() {
  return P().State<FieldsFormState>();
}

constexpr const char* kSection = "Menu Builder";

}  // namespace

frmFields& frmFields::Instance() {
  return *State().form.Get();
}

bool frmFields::Exists() {
  return State().form.Exists();
}

bool frmFields::IsOpen() {
  return Exists() && Instance().IsLoaded();
}

bool frmFields::IsShown() {
  return IsOpen() && Instance().Visible();
}

void frmFields::Close() {
  if (!Exists()) return;
  if (Instance().IsLoaded()) Instance().Unload();
  State().form.Release();
}

void frmFields::StorePosition() {
  if (IsOpen()) Instance().SavePosition();
}

void frmFields::SavePosition() {
  mSettings::SaveXMLSetting(kSection, "FieldChooserLeft", Left());
  mSettings::SaveXMLSetting(kSection, "FieldChooserTop", Top());
}

void frmFields::ShowFor(forms::Form& owner, codejock::ReportControl& grid) {
  Close();
  frmFields& fields = Instance();
  fields.Show(forms::vbModeless, owner);
  grid.FieldChooser(&fields.wndFieldChooser);
}

void frmFields::FollowFocus(forms::Form& owner, codejock::ReportControl& grid) {
  IgnoreErrors([&] {
    if (!IsShown() || Instance().wndFieldChooser.Grid() == &grid) return;
    ShowFor(owner, grid);
  });
}

frmFields::frmFields(platform::Machine& machine) : Form(machine, "frmFields") {}

void frmFields::Design() {
  Caption("Field Chooser");
  BorderStyle(forms::vbFixedToolWindow);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  FontName("Tahoma");
  FontSize(8.25);
}

void frmFields::Form_Load() {
  mbLoaded = true;
  TopLevel({"frmFields.Form_Load"}, [&] {
    Width(1920);
    Height(2000);
    platform::Windows& win = machine().windows();
    const double dScreenWidth = win.GetSystemMetrics(platform::SM_CXSCREEN) * TwipsPerPixelX();
    const double dScreenHeight = win.GetSystemMetrics(platform::SM_CYSCREEN) * TwipsPerPixelY();
    Left(vb::CLng(mSettings::GetXMLSetting(kSection, "FieldChooserLeft", dScreenWidth / 8)));
    Top(vb::CLng(mSettings::GetXMLSetting(kSection, "FieldChooserTop", dScreenHeight / 8)));
    // A window off its monitor's work area comes back in; it stays on top.
    mShared::CenterWindowToSelf(hWnd(), static_cast<std::int32_t>(platform::HWND_TOPMOST), 0);
  });
}

void frmFields::Form_Resize() {
  // The list fills the window within a margin; a failing step is skipped.
  IgnoreErrors([&] { wndFieldChooser.Move(8, 8, ScaleWidth() - 16, ScaleHeight() - 16); });
  IgnoreErrors([&] {
    wndFieldChooser.Visible(false);
    wndFieldChooser.Visible(true);
  });
}

void frmFields::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The window closes even when its position cannot be kept.
  IgnoreErrors([&] { SavePosition(); });
  mbLoaded = false;
}

}  // namespace qy
