#include "builder/frmMBCaption.h"

#include "builder/frmReport.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mTools.h"
#include "platform/Machine.h"

namespace qy {
namespace {

struct CaptionFormState {
  forms::Instance<frmMBCaption> form{[] { return forms::New<frmMBCaption>(P().machine()); }};
};

constexpr std::int32_t kYes = 6;
constexpr std::int32_t kNo = 7;
constexpr std::int32_t kCancel = 2;

}  // namespace

frmMBCaption& frmMBCaption::Instance() {
  return *P().State<CaptionFormState>().form.Get();
}

frmMBCaption::frmMBCaption(platform::Machine& machine) : Form(machine, "frmMBCaption") {
  editCaption.Change = [this] { editCaption_Change(); };
  cmdOk.Click = [this] { cmdOk_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmMBCaption::Design() {
  Caption("Menu Builder Caption");
  BorderStyle(3);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  Width(6000);
  Height(2900);
  lblInstructions0.Caption("Edit the Menu Builder caption displayed at the bottom of each Quillory drop down menu.");
  lblInstructions0.Move(240, 180, 5400, 420);
  lblInstructions1.Caption(
      "Modifying the character following the \"&&\" will also change the item's keyboard accelerator.");
  lblInstructions1.Move(240, 660, 5400, 420);
  lblCaption.Caption("Menu Builder Caption:");
  lblCaption.Move(240, 1200, 5400, 240);
  editCaption.Move(240, 1470, 5400, 300);
  grpRightButtons.Move(2940, 1920, 2700, 480);
  cmdOk.Caption("OK");
  cmdOk.Move(0, 60, 1290, 375);
  cmdCancel.Caption("Cancel");
  cmdCancel.Move(1410, 60, 1290, 375);
}

void frmMBCaption::Form_Load() {
  const bool bChanges = mbChanges;
  const bool bLoaded = TopLevel({"frmMBCaption.Form_Load",
                                 {},
                                 "bChanges,mbChanges,mbNewChanges,msMenuBuilderCaption",
                                 [&] {
                                   return Values{bChanges, mbChanges, mbNewChanges, msMenuBuilderCaption};
                                 }},
                                [&] {
                                  Font(errorwindows::WindowsFont());
                                  cmdOk.Font(Font());
                                  cmdCancel.Font(Font());
                                  editCaption.Text(msMenuBuilderCaption);
                                  // Putting the text in is no edit of the user's.
                                  mbNewChanges = false;
                                });
  if (!bLoaded) IgnoreErrors([&] { Unload(); });
}

void frmMBCaption::editCaption_Change() {
  mbNewChanges = true;
}

void frmMBCaption::TakeCaption() {
  msMenuBuilderCaption = editCaption.Text();
  mbChanges = true;
  MB().gbChanges = true;
}

void frmMBCaption::cmdOk_Click() {
  TopLevel({"frmMBCaption.cmdOk_Click"}, [&] {
    if (mbNewChanges) TakeCaption();
    Unload();
  });
}

void frmMBCaption::cmdCancel_Click() {
  TopLevel({"frmMBCaption.cmdCancel_Click"}, [&] { Unload(); });
}

void frmMBCaption::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmMBCaption.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             if (UnloadMode == forms::vbFormControlMenu) Cancel = CloseForm() ? 0 : 1;
           });
}

bool frmMBCaption::CloseForm() {
  return PassOn({"frmMBCaption.CloseForm"}, [&] {
    // It is only called for the close box: the close under way unloads the
    // dialog whenever the answer lets it go on.
    if (!mbNewChanges) return true;
    const mShared::WindowObject objOwner = mShared::WindowObject::OfForm(*this, "frmMBCaption");
    switch (mTools::DialogBox("Save changes to the Menu Builder caption?", 563, "Save Changes?", objOwner)) {
      case kYes:
        TakeCaption();
        return true;
      case kNo:
        return true;
      case kCancel:
        return false;
      default:
        // The close under way goes on and the edit is dropped.
        return true;
    }
  });
}

}  // namespace qy
