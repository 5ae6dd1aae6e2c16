#include "core/frmShowError.h"

#include <algorithm>

#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy {

namespace {

struct ShowErrorState {
  forms::Instance<frmShowError> form{[] { return forms::New<frmShowError>(P().machine()); }};
  // A window still open when the process state ends closes with it.
  ~ShowErrorState() {
    if (const std::shared_ptr<frmShowError> f = form.Peek(); f && f->IsLoaded()) {
      f->mbEnding = true;
      IgnoreErrors([&] { f->Unload(); });
    }
  }
};

ShowErrorState& State() {
  return P().State<ShowErrorState>();
}

std::string ReadmeCaption() {
  return G().gsAppTitle + " for Outlook Readme";
}

}  // namespace

std::shared_ptr<frmShowError> frmShowError::Instance() {
  return State().form.Get();
}
bool frmShowError::Exists() {
  return State().form.Exists();
}

frmShowError::frmShowError(platform::Machine& machine) : Form(machine, "frmShowError") {}

void frmShowError::Design() {
  Caption(ReadmeCaption());
  BorderStyle(forms::vbSizable);
  ControlBox(true);
  MinButton(true);
  MaxButton(true);
  StartUpPosition(forms::vbStartUpOwner);
  Font(forms::Font{"Tahoma", 8.25});
  Icon(errorwindows::IconPicture("Quillory", 32));
  Move(0, 0, 12270, 5925);

  txtError.MultiLine(true);
  txtError.ScrollBars(2);  // vertical
  txtError.Locked(true);   // read-only: the text can be selected and copied
  txtError.Font(forms::Font{"Tahoma", 9.75});
  txtError.Move(0, 0, 12270, 5925);
}

void frmShowError::ErrorReport(const std::string& sCaption, const std::string& sText) {
  const auto keep = Instance();
  txtError.Text(sText);
  Caption(sCaption.empty() ? ReadmeCaption() : sCaption);
  if (!Visible()) ShowForm();
  if (IsLoaded() && Enabled()) IgnoreErrors([&] { SetFocus(); });
}

void frmShowError::ShowForm() {
  try {
    Show(forms::vbModeless);
  } catch (const platform::ComError&) {
    // A modal window of the add-in is open: the viewer is shown modal too.
    Show(forms::vbModal);
  }
}

void frmShowError::Form_Resize() {
  txtError.Move(0, 0, std::max(0.0, ScaleWidth()), std::max(0.0, ScaleHeight()));
}

void frmShowError::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Closing the viewer ends it: the process-wide reference goes.
  if (mbEnding) return;
  ShowErrorState& s = State();
  if (s.form.Peek().get() == this) s.form.Release();
}

}  // namespace qy
