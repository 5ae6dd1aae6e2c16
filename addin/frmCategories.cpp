/*
 * Tracks whether the category editor form is loaded and notes the requests made to it. Most
 * methods only pass their name to Note, which lists it in received_ unless the fault point of that
 * name fails first. Load and Unload switch mbLoaded_, and ForceLoad does both: it is noted and
 * then loads the form if needed.
 */
#include "addin/frmCategories.h"

#include "core/HuntERR31.h"
#include "core/Process.h"

namespace qy {

frmCategories::~frmCategories() = default;

// The fault point comes first, so received_ lists only calls that got past it.
void frmCategories::Note(const char* member) {
  faults.MaybeFail(member);
  received_.emplace_back(member);
}

void frmCategories::Load() {
  PassOn({"frmCategories.Form_Load"}, [&] {
    // Failing before the flag is set leaves the form unloaded, so a later ForceLoad tries again.
    faults.MaybeFail("Load");
    mbLoaded_ = true;
  });
}

void frmCategories::Unload() {
  // Unloading twice is harmless: the second call reaches neither the fault point nor the counter.
  if (!mbLoaded_) return;
  faults.MaybeFail("Unload");
  Form_Unload();
}

void frmCategories::Form_Unload() {
  // The editor's timers, command-bar layout, docking and window hooks go
  // with its content, which is not built yet; the form is unloaded.
  mbClosing_ = true;
  mbLoaded_ = false;
  mbClosing_ = false;
  ++unloadCount_;
}

void frmCategories::UpdateCETheme(const std::string& sSource) {
  PassOn({"frmCategories.UpdateCETheme(sSource)", [&] { return Values{sSource}; }}, [&] { Note("UpdateCETheme"); });
}

void frmCategories::ResetDisableCatActions() {
  PassOn({"frmCategories.ResetDisableCatActions"}, [&] { Note("ResetDisableCatActions"); });
}

void frmCategories::ReloadMasterCategories() {
  PassOn({"frmCategories.ReloadMasterCategories"}, [&] { Note("ReloadMasterCategories"); });
}

void frmCategories::ReloadConstraints() {
  PassOn({"frmCategories.ReloadConstraints"}, [&] { Note("ReloadConstraints"); });
}

void frmCategories::RefreshIcons() {
  PassOn({"frmCategories.RefreshIcons"}, [&] { Note("RefreshIcons"); });
}

void frmCategories::RedrawLockedClientWindow() {
  PassOn({"frmCategories.RedrawLockedClientWindow"}, [&] { Note("RedrawLockedClientWindow"); });
}

void frmCategories::Selection(const outlook::SelectionPtr& olSelection) {
  // Stored before Note, so the new selection, even a null one, replaces the old one although Note
  // may fail.
  molSelection_ = olSelection;
  Note("Selection");
}

// The three arguments only go into the record; the call is noted the same way whatever they are.
void frmCategories::ReadCategories(bool bLoadCategories, bool bForceRead, const std::string& sSource) {
  PassOn({"frmCategories.ReadCategories(bLoadCategories,bForceRead,sSource)",
          [&] {
            return Values{bLoadCategories, bForceRead, sSource};
          }},
         [&] { Note("ReadCategories"); });
}

void frmCategories::Startup() {
  PassOn({"frmCategories.Startup"}, [&] { Note("Startup"); });
}

void frmCategories::ClearCategoryEditor() {
  PassOn({"frmCategories.ClearCategoryEditor"}, [&] { Note("ClearCategoryEditor"); });
}

void frmCategories::ReloadCategories() {
  PassOn({"frmCategories.ReloadCategories"}, [&] { Note("ReloadCategories"); });
}

void frmCategories::ForceLoad() {
  PassOn({"frmCategories.ForceLoad"}, [&] {
    Note("ForceLoad");
    // A form that is already loaded is only noted, and a failing Note keeps the load from
    // starting.
    if (!mbLoaded_) Load();
  });
}

void frmCategories::SaveCEDockLayouts() {
  PassOn({"frmCategories.SaveCEDockLayouts"}, [&] { Note("SaveCEDockLayouts"); });
}

void frmCategories::InstallNoDragDialog() {
  PassOn({"frmCategories.InstallNoDragDialog"}, [&] { Note("InstallNoDragDialog"); });
}

void frmCategories::ReloadView(bool bReload) {
  // The flag keeps the latest request, also when Note fails after it.
  mbReloadView_ = bReload;
  Note("ReloadView");
}

// Reading the flag clears it, so one request skips one reload: with the flag set, the first call
// answers true and the next false.
bool frmCategories::SkipReload() {
  const bool bSkip = mbSkipReload_;
  mbSkipReload_ = false;
  return bSkip;
}

}  // namespace qy
