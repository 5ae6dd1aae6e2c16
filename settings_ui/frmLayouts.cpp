// The layout dialog: its window and pages, the load that shows the stored
// choices of the window's scope, the saving that writes them and has the
// window apply the column settings, and the buttons and the close box.
#include "settings_ui/frmLayouts.h"

#include <array>
#include <string>
#include <string_view>

#include "addin/explorer/mSinkExplQueries.h"
#include "core/CallsUp.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/XmlBuild.h"
#include "core/mGraphics.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "query/mQueries.h"
#include "settings_ui/layouts/mLayouts.h"

namespace qy {
namespace {

// State kept once for the process. The window named through Explorer waits here until LoadSteps
// copies it into the form's molExplorer, which the rest of the dialog works with.
struct LayoutsFormState {
  // The main window named for the next dialog.
  outlook::ExplorerPtr explorer;
  forms::Instance<frmLayouts> form{[] { return forms::New<frmLayouts>(P().machine()); }};
};

// The position in this list is the number stored as CategoryEditorSharedPosition, so 2 means the
// third text. Changing the order would change the meaning of documents already saved.
constexpr std::array<std::string_view, 4> kCEPosition{
    "Same for all views and all item types", "Same for all views that share the same item type",
    "Same for views that share the same name and item type", "Unique for each folder"};
// The index is stored as ColumnWidthsSetting. SaveSettings relies on 0 being Outlook's own
// handling and 2 being the locked widths.
constexpr std::array<std::string_view, 3> kColumnWidthSetting{"Let Outlook manage column widths",
                                                              "Use Quillory to force automatic column sizing",
                                                              "Use Quillory to lock the current column widths"};
// The index is stored as ColumnWidthsApply: with 0 the setting sits on the view's own element,
// with 1 on an element for the folder.
constexpr std::array<std::string_view, 2> kColumnWidthApply{"All views with same name, item type and column layout",
                                                            "This folder only"};

// The page size the dialog keeps at most, in twips.
constexpr double kPageWidth = 5400;
constexpr double kPageHeight = 3300;
// The delay between a save and the unload (or the dialog's enabling), and
// the one after a failed load, in ms.
constexpr std::int32_t kSavedDelay = 500;
constexpr std::int32_t kFailedLoadDelay = 100;

// A picture of the dialog's own artwork.
forms::PicturePtr LayoutPicture(std::int32_t lId, std::int32_t lSize) {
  return std::make_shared<forms::Picture>(
      forms::Picture{forms::vbPicTypeIcon, lSize, lSize, "LayoutImages " + std::to_string(lId), {}, 0});
}

// The index of the first selected button of a group, -1 when none is.
template <std::size_t N>
std::int32_t Selected(const forms::OptionButton (&options)[N]) {
  // The callers treat -1 differently: SaveSettings leaves the stored position as it is, but turns
  // a missing column choice into 0.
  for (std::size_t i = 0; i < N; ++i) {
    if (options[i].Value()) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t AttributeNumber(const pugi::xml_node& oElement, const char* sName) {
  // pugixml gives an empty text for a missing attribute, so LoadSteps makes sure that the two
  // column attributes exist before it has them converted.
  return vb::CLng(Variant(std::string(oElement.attribute(sName).value())));
}

}  // namespace

// --- The instance -------------------------------------------------------------

void frmLayouts::Explorer(const outlook::ExplorerPtr& olExplorer) {
  P().State<LayoutsFormState>().explorer = olExplorer;
}

outlook::ExplorerPtr frmLayouts::Explorer() {
  return P().State<LayoutsFormState>().explorer;
}

frmLayouts& frmLayouts::Instance() {
  return *P().State<LayoutsFormState>().form;
}

void frmLayouts::Show() {
  if (!Explorer()) {
    HuntERR31::Trace("frmLayouts.Show: no main window was named; nothing shown");
    return;
  }
  HuntERR31::Trace("frmLayouts.Show");
  frmLayouts& form = Instance();
  // An earlier OK still waiting for its unload ends now.
  if (form.IsLoaded() && !form.Visible()) form.UnloadTimer_Timer();
  // Covers a form that is still loaded here, so that the Show below runs Form_Load afresh for the
  // named window.
  if (form.IsLoaded()) form.Unload();
  // The static Show of this class hides the base class's Show, so the call has to name the base.
  form.forms::Form::Show(forms::vbModal);
}

// Connects the controls to the handlers. All option buttons share Option_Click, since any change
// only has to enable Apply.
frmLayouts::frmLayouts(platform::Machine& machine) : Form(machine, "frmLayouts") {
  TabControl.SelectedChanged = [this](int) { TabControl_SelectedChanged(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdApply.Click = [this] { cmdApply_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdLearn.Click = [this] { cmdLearn_Click(); };
  for (forms::OptionButton& option : optCEPosition) option.Click = [this] { Option_Click(); };
  for (forms::OptionButton& option : optColumnWidthSetting) option.Click = [this] { Option_Click(); };
  for (forms::OptionButton& option : optColumnWidthApply) option.Click = [this] { Option_Click(); };
  UnloadTimer.TimerEvent = [this] { UnloadTimer_Timer(); };
}

// Defined here because the header only declares WindowLock, and the unique_ptr needs the complete
// type to destroy it.
frmLayouts::~frmLayouts() = default;

// --- Design -------------------------------------------------------------------

void frmLayouts::Design() {
  Caption("Category Editor Layout");
  Icon(errorwindows::IconPicture("Quillory", 32));
  BorderStyle(forms::vbFixedDialog);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  // Sizes and positions are in twips, 15 to a pixel at 96 dpi, so this width is 386 pixels.
  ClientWidth(5790);
  ClientHeight(4380);
  TabControl.Move(120, 120, 5550, 3720);
  for (forms::PictureBox& page : TabControlPage) {
    page.BorderStyle(0);
    page.Move(195, 450, kPageWidth, kPageHeight);
  }

  imgDocking.Move(120, 120, 480, 480);
  lblCEPosition.Caption(
      "The Category Editor docking position can be saved uniquely for each folder or shared based on the view name "
      "and item type.  Please select an option below.");
  lblCEPosition.WordWrap(true);
  lblCEPosition.Move(780, 120, 4500, 650);
  grpCEPosition.Caption("Category Editor Position");
  grpCEPosition.Move(120, 900, 5160, 1500);
  // The rows are 270 twips apart: the fourth button starts at 300 + 3 * 270 = 1110 and ends at
  // 1350, within the group's height of 1500. A fifth choice would need a taller group.
  for (std::size_t i = 0; i < kCEPosition.size(); ++i) {
    optCEPosition[i].Caption(std::string(kCEPosition[i]));
    optCEPosition[i].Move(240, 300 + static_cast<double>(i) * 270, 4800, 240);
  }

  imgColumnWidths.Move(120, 120, 480, 480);
  lblColumnWidths.Caption("Use Quillory to manage table view column widths.");
  lblColumnWidths.Move(780, 180, 3120, 240);
  cmdLearn.Caption("Learn More");
  // The right edge, 4080 + 1200 = 5280, lines up with that of the groups below, 120 + 5160.
  cmdLearn.Move(4080, 120, 1200, 330);
  grpColumnWidthSetting.Caption("Column Width Setting");
  grpColumnWidthSetting.Move(120, 660, 5160, 1170);
  for (std::size_t i = 0; i < kColumnWidthSetting.size(); ++i) {
    optColumnWidthSetting[i].Caption(std::string(kColumnWidthSetting[i]));
    optColumnWidthSetting[i].Move(240, 300 + static_cast<double>(i) * 270, 4800, 240);
  }
  grpColumnWidthApply.Caption("Apply Setting to");
  grpColumnWidthApply.Move(120, 1950, 5160, 900);
  for (std::size_t i = 0; i < kColumnWidthApply.size(); ++i) {
    optColumnWidthApply[i].Caption(std::string(kColumnWidthApply[i]));
    optColumnWidthApply[i].Move(240, 300 + static_cast<double>(i) * 270, 4800, 240);
  }

  cmdOK.Caption("OK");
  cmdOK.Move(2130, 3930, 1095, 360);
  cmdCancel.Caption("Cancel");
  // Makes the Esc key press this button.
  cmdCancel.Cancel(true);
  cmdCancel.Move(3345, 3930, 1095, 360);
  cmdApply.Caption("&Apply");
  cmdApply.Move(4560, 3930, 1095, 360);
  // The timer rests until a save or a failed load gives it an interval and starts it.
  UnloadTimer.Enabled(false);
  UnloadTimer.Interval(0);
  // Three pictures in four sizes make twelve icons. LoadSteps fetches them by number and size, so
  // a size returned by FormIconSize has to be among these.
  for (const std::int32_t lId : {1, 14, 15}) {
    for (const std::int32_t lSize : {32, 40, 48, 64}) LayoutImages.AddIcon(lId, LayoutPicture(lId, lSize));
  }
}

// --- Loading --------------------------------------------------------------------

void frmLayouts::Form_Load() {
  // Declared outside the guarded steps so that the failure report can show how far LoadSteps got;
  // it fills them by reference.
  std::int32_t lIconSize = 0;
  std::string sViewName, sItemType;
  const bool bLoaded = TopLevel(
      {"frmLayouts.Form_Load",
       {},
       "lIconSize,sViewName,sItemType,sFolderPath,CategoryEditorSharedPosition,ColumnWidthsApply,ColumnWidthsSetting",
       [&] {
         Values values{lIconSize, sViewName, sItemType};
         std::string sFolderPath, sPosition, sApply, sSetting;
         // Reading the details for the report may fail for the same reason as the load did, so
         // such failures are ignored and the values not reached stay empty.
         IgnoreErrors([&] {
           sFolderPath = mainwin::ExplFolderPath(molExplorer);
           if (G().goLayoutsDoc)
             sPosition = G().goLayoutsDoc->document_element().attribute("CategoryEditorSharedPosition").value();
           sApply = moView.attribute("ColumnWidthsApply").value();
           sSetting = moView.attribute("ColumnWidthsSetting").value();
         });
         values.insert(values.end(), {sFolderPath, sPosition, sApply, sSetting});
         return values;
       }},
      [&] { LoadSteps(lIconSize, sViewName, sItemType); });
  if (bLoaded) return;
  // The dialog closes itself.
  mbCloseAfterSave = true;
  // The unload is left to the timer so that it does not run inside the load event. The flag set
  // above makes UnloadTimer_Timer unload the form instead of enabling it.
  UnloadTimer.Interval(kFailedLoadDelay);
  UnloadTimer.Enabled(true);
}

void frmLayouts::LoadSteps(std::int32_t& lIconSize, std::string& sViewName, std::string& sItemType) {
  HuntERR31::Trace("frmLayouts.Form_Load");
  const Globals& g = G();
  // The same form object serves each showing, so what an earlier one left in the flag, the timer
  // and the view element is reset first.
  mbCloseAfterSave = false;
  UnloadTimer.Enabled(false);
  molExplorer = Explorer();
  moView = {};

  Font(errorwindows::WindowsFont());
  for (forms::PushButton* button : {&cmdApply, &cmdCancel, &cmdLearn, &cmdOK}) button->Font(Font());
  TabControl.Font(Font());
  // The tabs are inserted once; a later load of the same object finds them and must not add them
  // again.
  if (TabControl.ItemCount() == 0) {
    TabControl.InsertItem("Category Editor Layout", &TabControlPage[0]);
    TabControl.InsertItem("Table View Column Widths", &TabControlPage[1]);
  }

  lIconSize = mGraphics::FormIconSize();
  imgColumnWidths.Picture(LayoutImages.Icon(1, lIconSize));
  imgDocking.Picture(LayoutImages.Icon(g.glOutlookVersion < 15 ? 14 : 15, lIconSize));

  // The main window's rectangle is saved under "Dialog" first, because the centring below works
  // from that entry. If that fails, the dialog is centred on the screen.
  mShared::SaveObjRect("Dialog", mShared::WindowObject(molExplorer), false);
  if (!mShared::CenterToRegRect(hWnd(), "Dialog", -1, 0)) {
    mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmLayouts"));
  }

  sItemType = mainwin::ExplItemType(molExplorer);
  sViewName = mainwin::ExplViewName(molExplorer);
  // A view is known by its item type and name together. If either is empty, the column page has
  // nothing to edit and stays hidden.
  const bool bColumnPage = !sItemType.empty() && !sViewName.empty();

  // Must come before the document is used below, as the root element is read from it without a
  // further test.
  mLayouts::LoadLayoutsDoc();
  const pugi::xml_node oRoot = g.goLayoutsDoc->document_element();
  SelectOption(optCEPosition, 4, AttributeNumber(oRoot, "CategoryEditorSharedPosition"));

  // The column page appears only for versions below 14 and for view type 0, the table view.
  // SaveSettings later asks for the page's visibility instead of repeating these tests.
  if (g.glOutlookVersion >= 14 || !bColumnPage || mainwin::ExplViewType(molExplorer) != 0) {
    TabControl.ItemVisible(1, false);
  } else {
    TabControl.ItemVisible(1, true);
    // A view never configured gets its element now; no choice is shown.
    moView = mLayouts::GetLayoutViewElement(molExplorer, true);
    // A newly made element lacks this attribute, so both column groups stay without a choice, and
    // SaveSettings would store 0 for each.
    if (moView.attribute("ColumnWidthsApply")) {
      const std::int32_t lApply = AttributeNumber(moView, "ColumnWidthsApply");
      SelectOption(optColumnWidthApply, 2, lApply);
      pugi::xml_node oSettings;
      // With ColumnWidthsApply 0 the setting is read from the view's element, with 1 from the
      // folder's. The false passed for the folder asks for no new element, so merely opening the
      // dialog adds none; if none comes back, no setting is selected.
      if (lApply == 0) {
        oSettings = moView;
      } else {
        std::string sEntryID, sStoreID;
        oSettings = mLayouts::GetLayoutFolderElement(molExplorer, moView, false, sEntryID, sStoreID);
      }
      if (oSettings.attribute("ColumnWidthsSetting"))
        SelectOption(optColumnWidthSetting, 3, AttributeNumber(oSettings, "ColumnWidthsSetting"));
    }
  }

  // Comes after the selections above, so that a Click raised by them, which enables Apply, does
  // not count as a change by the user.
  cmdApply.Enabled(false);
  if (TabControlPage[0].Width() > kPageWidth) {
    for (forms::PictureBox& page : TabControlPage) page.Move(page.Left(), page.Top(), kPageWidth, kPageHeight);
  }
}

// The groups differ in size, so the count comes with the pointer. A stored ColumnWidthsApply of 2,
// for example, has no button among two and raises error 340; Form_Load's guard catches it and the
// dialog closes.
void frmLayouts::SelectOption(forms::OptionButton* options, std::int32_t lCount, std::int32_t lIndex) {
  // A stored value without its button fails as the control array does.
  if (lIndex < 0 || lIndex >= lCount)
    Raise(340, "Control array element '" + std::to_string(lIndex) + "' doesn't exist");
  options[lIndex].Value(true);
}

// --- Saving -----------------------------------------------------------------------

void frmLayouts::SaveSettings() {
  // In a failure report, -1 means that the step was not reached or that the group had no choice.
  std::int32_t lPosition = -1, lApply = -1, lSetting = -1;
  std::string sEntryID, sStoreID;
  bool bInstallSizeHook = false;
  PassOn({"frmLayouts.SaveSettings",
          {},
          "CategoryEditorSharedPosition,ColumnWidthsApply,ColumnWidthsSetting,sEntryID,sStoreID,sFolderPath,"
          "bInstallSizeHook",
          [&] {
            std::string sFolderPath;
            IgnoreErrors([&] { sFolderPath = mainwin::ExplFolderPath(molExplorer); });
            return Values{lPosition, lApply, lSetting, sEntryID, sStoreID, sFolderPath, bInstallSizeHook};
          }},
         [&] {
           // Keeps the user from changing or saving again during the save. After a success the
           // dialog stays disabled until the timer runs.
           Enabled(false);
           try {
             const Globals& g = G();
             mLayouts::LoadLayoutsDoc();
             // Without a selected button the stored position is not touched.
             lPosition = Selected(optCEPosition);
             if (lPosition >= 0)
               xml::Set(g.goLayoutsDoc->document_element(), "CategoryEditorSharedPosition", std::to_string(lPosition));

             // With the column page hidden, neither the column attributes nor the main window are
             // touched, and no lock is taken.
             if (TabControl.ItemVisible(1)) {
               // The lookup gets a copy, so the form's own window pointer stays the same whatever
               // the call does with its argument.
               outlook::ExplorerPtr olExplorer = molExplorer;
               office::CommandBarPtr olComboBar;
               std::string sKey;
               const MainWindowPtr oExplWrap = hooks::AddIn().GetExplWrap(olExplorer, olComboBar, sKey, false);
               // A group left without a choice keeps Outlook's own handling
               // for the views of this name.
               lApply = std::max(Selected(optColumnWidthApply), 0);
               lSetting = std::max(Selected(optColumnWidthSetting), 0);
               // The lock is held in a member, so the failure path below and Form_Unload can let
               // it go too. It is taken before the view is refreshed, to keep the steps in between
               // from being drawn.
               moLock = std::make_unique<WindowLock>();
               moLock->LockWindow(oExplWrap->hWndExplorer(), "frmLayouts.SaveSettings");
               if (!moView) moView = mLayouts::GetLayoutViewElement(molExplorer, true);
               xml::Set(moView, "ColumnWidthsApply", std::to_string(lApply));
               // Unlike the load, this asks for the folder's element to be created when it is
               // missing, since there is now a setting to store in it.
               pugi::xml_node oSettings =
                   lApply == 0 ? moView
                               : mLayouts::GetLayoutFolderElement(molExplorer, moView, true, sEntryID, sStoreID);
               if (oSettings) {
                 xml::Set(oSettings, "ColumnWidthsSetting", std::to_string(lSetting));
                 if (lSetting != 0) {
                   // The view is refreshed before its columns are saved, so that they are taken
                   // from its current state.
                   oExplWrap->RefreshCurrentView();
                   mLayouts::SaveOutlookViewColumns(molExplorer, oSettings);
                   // Setting 2 asks for the hook in each version, and setting 1 only in version
                   // 11: on version 12 it gives false. With setting 0 this line is not reached and
                   // the value stays false.
                   bInstallSizeHook = lSetting == 2 || g.glOutlookVersion == 11;
                 }
               }
               // Called for setting 0 as well, so that the window also learns when column handling
               // is switched off.
               oExplWrap->SetExplViewColumns(bInstallSizeHook);
             }
           } catch (...) {
             // Without these two steps a failed save would leave the main window locked and the
             // dialog disabled. The timer is not started on this path, so the dialog stays open
             // for another try.
             moLock.reset();
             Enabled(true);
             throw;
           }
           moLock.reset();
           // Hiding ends the modal display, but the form stays loaded, and the timer started below
           // still reaches it.
           if (mbCloseAfterSave) Hide();
           UnloadTimer.Interval(kSavedDelay);
           UnloadTimer.Enabled(true);
         });
}

void frmLayouts::UnloadTimer_Timer() {
  TopLevel({"frmLayouts.UnloadTimer_Timer"}, [&] {
    // A form timer keeps firing until it is disabled, so it is stopped first and acts once for
    // each save. Show may also call this handler directly, ahead of the timer.
    UnloadTimer.Enabled(false);
    // Has to come before the unload, because Form_Unload lets go of molExplorer.
    if (molExplorer) mQueries::ReApplySearch(molExplorer);
    if (mbCloseAfterSave) {
      Unload();
    } else {
      Enabled(true);
    }
  });
}

// --- Buttons and events ---------------------------------------------------------

void frmLayouts::cmdOK_Click() {
  TopLevel({"frmLayouts.cmdOK_Click"}, [&] {
    // Set before the save, as SaveSettings reads it to decide whether to hide the dialog.
    mbCloseAfterSave = true;
    SaveSettings();
  });
}

void frmLayouts::cmdApply_Click() {
  TopLevel({"frmLayouts.cmdApply_Click"}, [&] {
    mbCloseAfterSave = false;
    SaveSettings();
    // Reached only when the save succeeded. After a failure Apply stays enabled, so the changes
    // still count as unsaved.
    cmdApply.Enabled(false);
  });
}

void frmLayouts::cmdCancel_Click() {
  // Unloading from code is not a close through the control menu, so Form_QueryUnload asks no
  // question and the choices are dropped.
  TopLevel({"frmLayouts.cmdCancel_Click"}, [&] { Unload(); });
}

void frmLayouts::cmdLearn_Click() {
  TopLevel({"frmLayouts.cmdLearn_Click"}, [&] {
    // The part after "::" names the topic inside the compiled help file, which hh.exe opens
    // directly.
    const std::string sHelp = (G().gsAppFolder / "Quillory.chm").string() + "::/html\\Table View Column Widths.htm";
    HuntERR31::Check(mShared::ShellEx(hWnd(), "hh.exe", sHelp, "", "open", 1, false), ERR_SAVE_ONLY,
                     "Error opening Help file");
  });
}

void frmLayouts::Option_Click() {
  // Apply's enabled state also serves as the dialog's mark for unsaved changes: Form_QueryUnload
  // reads it to decide whether to ask.
  TopLevel({"frmLayouts.Option_Click"}, [&] { cmdApply.Enabled(true); });
}

void frmLayouts::FocusOK() {
  // Setting the focus can fail while the form is not ready for it. That is no reason to disturb
  // the user, so the failure is ignored.
  IgnoreErrors([&] {
    if (Enabled()) cmdOK.SetFocus();
  });
}

void frmLayouts::Form_Activate() {
  FocusOK();
}

void frmLayouts::TabControl_SelectedChanged() {
  FocusOK();
}

void frmLayouts::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmLayouts.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             // The question is asked only for the close box or the control menu, and only with
             // unsaved changes. OK, Cancel and the timer unload from code and pass straight
             // through.
             if (UnloadMode != forms::vbFormControlMenu || !cmdApply.Enabled()) return;
             if (mTools::DialogBox("Do you want to apply the changes before closing?", 52, "Apply Changes?",
                                   mShared::WindowObject::OfForm(*this, "frmLayouts")) != 6)
               return;
             // Yes: the dialog hides now and unloads after the save's delay.
             Cancel = 1;
             mbCloseAfterSave = true;
             SaveSettings();
           });
}

void frmLayouts::Form_Unload(int& Cancel) {
  TopLevel({"frmLayouts.Form_Unload(Cancel)", [&] { return Values{Cancel}; }}, [&] {
    HuntERR31::Trace("frmLayouts.Form_Unload");
    // A timer still running must not fire for a form that is already unloaded.
    UnloadTimer.Enabled(false);
    moLock.reset();
    // The element is only a handle into the layouts document. Clearing it removes nothing there,
    // but keeps the form from holding on to a node that may be gone by the next load.
    moView = {};
    molExplorer.reset();
    P().State<LayoutsFormState>().explorer.reset();
  });
}

}  // namespace qy
