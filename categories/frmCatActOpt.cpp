#include "categories/frmCatActOpt.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "categories/frmCatActions.h"
#include "categories/frmFolders.h"
#include "categories/mCatActions.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"

namespace qy::frmCatActOpt {
namespace {

constexpr std::int32_t kAllTriggers = 8190;
constexpr std::int32_t kSelectedTab = 0;
constexpr std::int32_t kDefaultTab = 1;

struct CatActOptState {
  std::shared_ptr<Form> form;
};

CatActOptState& State() {
  return P().State<CatActOptState>();
}

const char* const kTriggerCaptions[12] = {"Menu: When using the Derazozade menu",
                                          "Editor: When using the Category Editor",
                                          "Paste: When copying and pasting categories",
                                          "Inside: When categorizing inside Outlook items",
                                          "Close: When closing Outlook items",
                                          "Send: When sending Outlook items",
                                          "Inbox: When items arrive in the Inbox folder",
                                          "Calendar: When items arrive in the Calendar folder",
                                          "Task: When items arrive in the Task folder",
                                          "Sent: When items arrive in the Sent Items folder",
                                          "Manual: When applying actions manually",
                                          "Folders: When items arrive in select folders"};
// The row of each box in its column, by index.
constexpr std::int32_t kTriggerRows[12] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 7, 12};

const char* const kOptionCaptions[3] = {"Always apply the Category Action", "Never apply the Category Action",
                                        "Use the settings below"};

// The numeric value of a Setting cell: its text read as the number it
// begins with.
std::int32_t SettingOf(const codejock::ReportRecordItemPtr& item) {
  const codejock::ReportValue& v = item->Value();
  if (const auto* n = std::get_if<std::int32_t>(&v)) return *n;
  if (const auto* d = std::get_if<double>(&v)) return vb::CLng(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return vb::CLng(vb::Val(*s));
  return 0;
}

void Show(bool bDefaultOnly, frmCatActions::Form* owner) {
  CatActOptState& state = State();
  state.form = forms::New<Form>(P().machine());
  const std::shared_ptr<Form> form = state.form;
  form->DefaultOnly(bDefaultOnly);
  if (owner)
    form->Show(forms::vbModal, *owner);
  else
    form->Show(forms::vbModal);
  // The dialog object ends with its opening.
  if (form->IsLoaded()) form->Unload();
  state.form.reset();
}

}  // namespace

void ShowFor(frmCatActions::Form& owner) {
  Show(false, &owner);
}

void ShowDefaultOnly() {
  Show(true, nullptr);
}

Form* Current() {
  return State().form.get();
}

Form::Form(platform::Machine& machine) : forms::Form(machine, "frmCatActOpt") {
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdApply.Click = [this] { cmdApply_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  for (int i = 0; i < 2; ++i) {
    cmdLearn[i].Click = [this, i] { cmdLearn_Click(i); };
    cmdSelectFolders[i].Click = [this, i] { cmdSelectFolders_Click(i); };
  }
  for (int i = 0; i < 3; ++i) {
    optDefault[i].Click = [this, i] { optDefault_Click(i); };
    optDefault1[i].Click = [this, i] { optDefault1_Click(i); };
  }
  for (int i = 0; i < 12; ++i) {
    chkDefault[i].Click = [this, i] { chkDefault_Click(i); };
    chkDefault1[i].Click = [this, i] { chkDefault1_Click(i); };
  }
  chkUseDefault.Click = [this] { chkUseDefault_Click(); };
  ActionTimer.TimerEvent = [this] { ActionTimer_Timer(); };
  TabControl.SelectedChanged = [this](std::int32_t) { TabControl_SelectedChanged(); };
  mlTriggerState.fill(-1);
}

Form::~Form() = default;

std::int32_t Form::TriggerState(std::int32_t lIndex) const {
  if (lIndex < 0 || lIndex > 11) Raise(9, "Subscript out of range");
  return mlTriggerState[static_cast<std::size_t>(lIndex)];
}

void Form::Design() {
  Caption("Category Action Settings");
  BorderStyle(forms::vbFixedDialog);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  ClientWidth(5310);
  ClientHeight(7650);
  ActionTimer.Enabled(false);
  TabControl.Move(60, 60, 5190, 7020);
  for (int i = 0; i < 2; ++i) TabControlPage[i].Move(60, 360, 5070, 6600);
  lblTitle.Caption("Select default settings for when to apply Category Actions");
  grpIgnore.Caption("Use Default Settings");
  chkUseDefault.Caption("Use the default settings");
  grpDefaultSettings[0].Caption("Default Global Settings");
  grpDefaultSettings[1].Caption("Global Settings");
  grpIndividualSettings[0].Caption("Default Individual Settings");
  grpIndividualSettings[1].Caption("Individual Settings");
  for (int i = 0; i < 2; ++i) {
    cmdLearn[i].Caption("Learn More");
    cmdSelectFolders[i].Caption("Select...");
    lblIndividualSettings[i].Caption("Apply the Category Action...");
    imgActions[i].Move(120, 120, 480, 480);
  }
  for (int i = 0; i < 3; ++i) {
    optDefault[i].Caption(kOptionCaptions[i]);
    optDefault1[i].Caption(kOptionCaptions[i]);
  }
  for (int i = 0; i < 12; ++i) {
    for (forms::CheckBox* box : {&chkDefault[i], &chkDefault1[i]}) {
      box->Caption(kTriggerCaptions[i]);
      box->Move(240, 300.0 * kTriggerRows[i], 4200, 195);
    }
  }
  cmdOK.Caption("OK");
  cmdCancel.Caption("Cancel");
  cmdCancel.Cancel(true);
  cmdApply.Caption("&Apply");
  cmdOK.Move(2100, 7170, 975, 375);
  cmdCancel.Move(3150, 7170, 975, 375);
  cmdApply.Move(4200, 7170, 975, 375);
  for (const std::int32_t lId : {12, 14, 15}) {
    for (const std::int32_t lSize : {32, 40, 48, 64})
      ImageManager.AddIcon(lId,
                           std::make_shared<forms::Picture>(forms::Picture{
                               forms::vbPicTypeIcon, lSize, lSize, "CategoryActions " + std::to_string(lId), {}, 0}));
  }
}

frmCatActions::Form& Form::Owner() {
  return frmCatActions::Instance();
}

void Form::SetValue(forms::CheckBox& box, int value) {
  mbFromCode = true;
  box.Value(value);
  mbFromCode = false;
}

void Form::SetValue(forms::OptionButton& option) {
  mbFromCode = true;
  option.Value(true);
  mbFromCode = false;
}

// --- Load ------------------------------------------------------------------------------

void Form::Form_Load() {
  std::int32_t lIconSize = 0;
  const bool bLoaded = TopLevel({"frmCatActOpt.Form_Load", {}, "lIconSize", [&] { return Values{lIconSize}; }}, [&] {
    HuntERR31::Trace("frmCatActOpt.Form_Load");
    mbLoaded = false;
    ActionTimer.Enabled(false);
    if (TabControl.ItemCount() == 0) {
      TabControl.InsertItem("Selected Action(s) Settings", &TabControlPage[0], "Current Category Action Settings");
      TabControl.InsertItem("Default Settings", &TabControlPage[1], "Default Category Action Settings");
    }
    {
      const forms::Font addInFont = errorwindows::WindowsFont();
      forms::Font windowsFont = Font();
      windowsFont.Name = addInFont.Name;
      windowsFont.Size = static_cast<float>(addInFont.Size);
      Font(windowsFont);
      for (forms::Control* c : std::vector<forms::Control*>{&cmdOK, &cmdApply, &cmdCancel, &cmdLearn[0], &cmdLearn[1],
                                                            &cmdSelectFolders[0], &cmdSelectFolders[1], &TabControl})
        c->Font(windowsFont);
    }
    const std::int32_t lVersion = G().glOutlookVersion;
    if (lVersion >= 12) TabControl.Appearance(5);
    SizeCheckBoxes();
    lIconSize = mGraphics::FormIconSize();
    mlPictureId = lVersion == 11 ? 12 : lVersion > 15 ? 15 : lVersion;
    for (forms::Image& image : imgActions) image.Picture(ImageManager.Icon(mlPictureId, lIconSize));
    if (mbDefaultOnly) TabControl.ItemVisible(kSelectedTab, false);
    LoadSettings();
    cmdApply.Enabled(false);
    mbLoaded = true;
    if (!TabControl.Item(kSelectedTab).Visible) {
      ActionTimer.Interval(1);
      ActionTimer.Enabled(true);
    }
  });
  if (bLoaded) return;
  mbLoaded = false;
  ActionTimer.Interval(100);
  ActionTimer.Enabled(true);
}

void Form::SizeCheckBoxes() {
  std::int32_t lHeight = 0;
  Handled({"frmCatActOpt.SizeCheckBoxes", {}, "lHeight", [&] { return Values{lHeight}; }, ERR_SAVE_ONLY},
          [&] {
            const double t = TwipsPerPixelY();
            const double n = std::nearbyint(195.0 / t);
            lHeight = static_cast<std::int32_t>(n * t);
            std::vector<forms::CheckBox*> boxes{&chkUseDefault};
            for (int i = 0; i < 12; ++i) {
              boxes.push_back(&chkDefault[i]);
              boxes.push_back(&chkDefault1[i]);
            }
            for (forms::CheckBox* box : boxes) {
              box->Height(lHeight);
              const bool bVisible = box->Visible();
              box->Visible(false);
              box->Visible(bVisible);
            }
          },
          {});
}

void Form::LoadSettings() {
  std::int32_t lIndex = -1;
  bool bFirstRow = true;
  PassOn({"frmCatActOpt.LoadSettings",
          {},
          "lIndex,bFirstRow",
          [&] {
            return Values{lIndex, bFirstRow};
          }},
         [&] {
           mlUseDefaultState = -1;
           mlTriggerState.fill(-1);
           const std::int32_t d = mCatActions::GetDefaultActionSetting();
           if (d == 0) {
             SetValue(optDefault[1]);
           } else if (d == kAllTriggers) {
             SetValue(optDefault[0]);
           } else {
             SetValue(optDefault[2]);
             for (lIndex = 0; lIndex < 12; ++lIndex)
               if (d & kTriggerBits[static_cast<std::size_t>(lIndex)]) SetValue(chkDefault[lIndex], forms::vbChecked);
           }
           SetDefaultEnable();

           codejock::ReportControl& grid = Owner().CatActions;
           const std::vector<codejock::ReportRowPtr> selected = grid.SelectedRows();
           if (selected.empty()) {
             TabControl.ItemVisible(kSelectedTab, false);
           } else {
             SetValue(optDefault1[1]);
             for (const codejock::ReportRecordPtr& record : grid.Records().All()) record->Tag("");
             for (const codejock::ReportRowPtr& row : selected)
               if (row->Record()) row->Record()->Tag("Selected");
             bool bAnyTrigger = false, bAllTriggers = true;
             bFirstRow = true;
             for (const codejock::ReportRowPtr& row : selected) {
               if (!row->Record()) continue;
               const std::int32_t v = SettingOf(row->Record()->Item(frmCatActions::kColSetting));
               if ((v & kAllTriggers) != 0) bAnyTrigger = true;
               if ((v & kAllTriggers) != kAllTriggers) bAllTriggers = false;
               auto visit = [&](forms::CheckBox& box, std::int32_t bit, std::int32_t& remembered) {
                 const bool bHas = (v & bit) != 0;
                 if (bFirstRow) {
                   if (bHas) SetValue(box, forms::vbChecked);
                   return;
                 }
                 if (box.Value() == forms::vbGrayed) return;
                 if ((box.Value() == forms::vbUnchecked && bHas) || (box.Value() == forms::vbChecked && !bHas)) {
                   SetValue(box, forms::vbGrayed);
                   remembered = 2;
                 }
               };
               visit(chkUseDefault, 1, mlUseDefaultState);
               for (lIndex = 0; lIndex < 12; ++lIndex)
                 visit(chkDefault1[lIndex], kTriggerBits[static_cast<std::size_t>(lIndex)],
                       mlTriggerState[static_cast<std::size_t>(lIndex)]);
               bFirstRow = false;
             }
             if (bAllTriggers)
               SetValue(optDefault1[0]);
             else if (!bAnyTrigger)
               SetValue(optDefault1[1]);
             else
               SetValue(optDefault1[2]);
           }
           SetDefault1Enable();
         });
}

// --- Enabling --------------------------------------------------------------------------

void Form::SetDefaultEnable() {
  std::int32_t lIndex = -1;
  bool bEnable = false;
  PassOn({"frmCatActOpt.SetDefaultEnable",
          {},
          "lIndex,bEnable",
          [&] {
            return Values{lIndex, bEnable};
          }},
         [&] {
           bEnable = optDefault[2].Value();
           for (lIndex = 0; lIndex < 12; ++lIndex) chkDefault[lIndex].Enabled(bEnable);
           cmdSelectFolders[1].Enabled(bEnable);
         });
}

void Form::SetDefault1Enable() {
  std::int32_t lIndex = -1;
  bool bEnable = false;
  PassOn({"frmCatActOpt.SetDefault1Enable",
          {},
          "lIndex,bEnable",
          [&] {
            return Values{lIndex, bEnable};
          }},
         [&] {
           bEnable = chkUseDefault.Value() != forms::vbChecked;
           for (lIndex = 0; lIndex < 3; ++lIndex) optDefault1[lIndex].Enabled(bEnable);
           bEnable = bEnable && optDefault1[2].Value();
           for (lIndex = 0; lIndex < 12; ++lIndex) chkDefault1[lIndex].Enabled(bEnable);
           cmdSelectFolders[0].Enabled(bEnable);
         });
}

// --- The user ----------------------------------------------------------------------------

void Form::optDefault_Click(int Index) {
  if (mbFromCode) return;
  TopLevel({"frmCatActOpt.optDefault_Click(Index)", [&] { return Values{Index}; }}, [&] {
    cmdApply.Enabled(true);
    SetDefaultEnable();
  });
}

void Form::optDefault1_Click(int Index) {
  if (mbFromCode) return;
  TopLevel({"frmCatActOpt.optDefault1_Click(Index)", [&] { return Values{Index}; }}, [&] {
    cmdApply.Enabled(true);
    SetDefault1Enable();
  });
}

void Form::chkDefault_Click(int Index) {
  (void)Index;
  if (mbFromCode) return;
  cmdApply.Enabled(true);
}

void Form::chkDefault1_Click(int Index) {
  if (mbFromCode) return;
  TopLevel({"frmCatActOpt.chkDefault1_Click(Index)", [&] { return Values{Index}; }}, [&] {
    cmdApply.Enabled(true);
    if (Index < 0 || Index > 11) Raise(9, "Subscript out of range");
    std::int32_t& remembered = mlTriggerState[static_cast<std::size_t>(Index)];
    if (remembered == -1) return;
    remembered = remembered == 0 ? 1 : remembered == 1 ? 2 : 0;
    SetValue(chkDefault1[Index], remembered);
  });
}

void Form::chkUseDefault_Click() {
  if (mbFromCode) return;
  TopLevel({"frmCatActOpt.chkUseDefault_Click"}, [&] {
    cmdApply.Enabled(true);
    if (mlUseDefaultState != -1) {
      mlUseDefaultState = mlUseDefaultState == 0 ? 1 : mlUseDefaultState == 1 ? 2 : 0;
      SetValue(chkUseDefault, mlUseDefaultState);
    }
    SetDefault1Enable();
  });
}

// --- Save --------------------------------------------------------------------------------

void Form::SaveSettings() {
  PassOn({"frmCatActOpt.SaveSettings"}, [&] {
    std::int32_t lDefault = 0;
    if (optDefault[1].Value()) {
      lDefault = 0;
    } else if (optDefault[0].Value()) {
      lDefault = kAllTriggers;
    } else {
      for (int i = 0; i < 12; ++i)
        if (chkDefault[i].Value() == forms::vbChecked) lDefault |= kTriggerBits[static_cast<std::size_t>(i)];
    }
    mCatActions::SaveDefaultActionSetting(lDefault);

    frmCatActions::Form& owner = Owner();
    if (TabControl.Item(kSelectedTab).Visible) {
      codejock::ReportControl& grid = owner.CatActions;
      for (const codejock::ReportRowPtr& row : grid.SelectedRows()) {
        if (!row->Record()) continue;
        const codejock::ReportRecordItemPtr item = row->Record()->Item(frmCatActions::kColSetting);
        std::int32_t v = SettingOf(item);
        if (chkUseDefault.Value() == forms::vbChecked) v |= 1;
        if (chkUseDefault.Value() == forms::vbUnchecked) v &= ~1;
        if (optDefault1[1].Value()) {
          v &= 1;
        } else if (optDefault1[0].Value()) {
          v = kAllTriggers;
        } else {
          for (int i = 0; i < 12; ++i) {
            const std::int32_t bit = kTriggerBits[static_cast<std::size_t>(i)];
            if (chkDefault1[i].Value() == forms::vbChecked) v |= bit;
            if (chkDefault1[i].Value() == forms::vbUnchecked) v &= ~bit;
          }
        }
        item->Value(v);
        item->Caption(mCatActions::ActionSettingCaption(v));
      }
      grid.Populate();
      grid.ClearSelection();
      bool bFirst = true;
      for (const codejock::ReportRowPtr& row : grid.Rows()) {
        if (!row->Record() || row->Record()->Tag() != "Selected") continue;
        if (bFirst) grid.FocusedRow(row);
        bFirst = false;
        row->Selected(true);
      }
    }
    if (mbDefaultOnly)
      owner.SaveChanges();
    else
      owner.Changes(true);
  });
}

// --- Buttons ------------------------------------------------------------------------------

void Form::cmdOK_Click() {
  TopLevel({"frmCatActOpt.cmdOK_Click"}, [&] {
    if (cmdApply.Enabled()) SaveSettings();
    Unload();
  });
}

void Form::cmdApply_Click() {
  TopLevel({"frmCatActOpt.cmdApply_Click"}, [&] {
    SaveSettings();
    cmdApply.Enabled(false);
  });
}

void Form::cmdCancel_Click() {
  Unload();
}

void Form::cmdLearn_Click(int Index) {
  TopLevel({"frmCatActOpt.cmdLearn_Click(Index)", [&] { return Values{Index}; }}, [&] {
    const std::string sHelp = G().gsAppFolder.string() + "\\Quillory.chm::/html\\Category Actions Settings Dialog.htm";
    const bool bShown = mShared::ShellEx(hWnd(), "hh.exe", sHelp, "", "open", 1, false);
    HuntERR31::Check(bShown, ERR_SAVE_ONLY, "Error opening Help file");
  });
}

void Form::cmdSelectFolders_Click(int Index) {
  TopLevel({"frmCatActOpt.cmdSelectFolders_Click(Index)", [&] { return Values{Index}; }},
           [&] { frmFolders::ShowDialog(); });
}

void Form::ActionTimer_Timer() {
  TopLevel({"frmCatActOpt.ActionTimer_Timer"}, [&] {
    ActionTimer.Enabled(false);
    if (mbLoaded)
      TabControl.SelectedItem(kDefaultTab);
    else
      Unload();
  });
}

void Form::Form_Activate() {
  IgnoreErrors([&] {
    if (Enabled()) cmdOK.SetFocus();
  });
}

void Form::TabControl_SelectedChanged() {
  IgnoreErrors([&] {
    if (IsLoaded() && Enabled() && Visible()) cmdOK.SetFocus();
  });
}

// --- Close -------------------------------------------------------------------------------

void Form::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmCatActOpt.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             if (UnloadMode != forms::vbFormControlMenu || !cmdApply.Enabled()) return;
             const std::int32_t lAnswer =
                 mTools::DialogBox("Do you want to apply the changes before closing?", 51, "Apply Changes?",
                                   mShared::WindowObject::OfForm(*this, "frmCatActOpt"));
             if (lAnswer == 6)
               SaveSettings();
             else if (lAnswer == 2)
               Cancel = 1;
           });
}

void Form::Form_Unload(int& Cancel) {
  TopLevel({"frmCatActOpt.Form_Unload(Cancel)", [&] { return Values{Cancel}; }}, [&] {
    HuntERR31::Trace("frmCatActOpt.Form_Unload");
    mbLoaded = false;
    mbDefaultOnly = false;
  });
}

}  // namespace qy::frmCatActOpt
