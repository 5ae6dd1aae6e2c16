// frmLayouts: the modal dialog "Category Editor Layout" for one Outlook main
// window. Page 1 chooses where the Category Editor's position is kept (the
// root's CategoryEditorSharedPosition in the layouts document); page 2, on
// Outlook 2003 and 2007 in a table view, chooses how the view's column
// widths are handled (ColumnWidthsSetting) and for which folders
// (ColumnWidthsApply), and has the window's wrapper apply them at once.
//
// The dialog edits the layouts document in memory only; the document
// reaches the disk at the add-in's shutdown. OK and the close box's "Yes"
// hide the dialog at once; Apply keeps it open. Either way the dialog stays
// disabled for 500 ms, then the window's search is run again and the
// dialog unloads (OK) or is enabled again (Apply).
//
// One instance for the whole process; the requester names the main window
// (Explorer) and asks for the dialog (Show).
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>

#include "platform/forms/Form.h"
#include "platform/forms/TabControl.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class WindowLock;

class frmLayouts : public forms::Form {
public:
  // The main window whose layout the next dialog edits (set before Show;
  // the dialog lets go of it when it unloads).
  static void Explorer(const outlook::ExplorerPtr& olExplorer);
  static outlook::ExplorerPtr Explorer();
  // Shows the dialog modally without owner for the window named by
  // Explorer; without one nothing is shown. A dialog still waiting for its
  // unload from an earlier OK finishes first.
  static void Show();
  // The one instance (made on first use, not loaded).
  static frmLayouts& Instance();

  explicit frmLayouts(platform::Machine& machine);
  ~frmLayouts() override;

  // Whether OK (or the close box's Yes) asked for the unload after saving.
  bool CloseAfterSaving() const { return mbCloseAfterSave; }

  // --- Controls -------------------------------------------------------------
  forms::TabControl TabControl{*this, "TabControl"};
  forms::PictureBox TabControlPage[2]{{*this, "TabControlPage", nullptr, 1}, {*this, "TabControlPage", nullptr, 2}};

  // Page "Category Editor Layout".
  forms::Image imgDocking{*this, "imgDocking", &TabControlPage[0]};
  forms::Label lblCEPosition{*this, "lblCEPosition", &TabControlPage[0]};
  forms::GroupBox grpCEPosition{*this, "grpCEPosition", &TabControlPage[0]};
  forms::OptionButton optCEPosition[4]{{*this, "optCEPosition", &grpCEPosition, 0},
                                       {*this, "optCEPosition", &grpCEPosition, 1},
                                       {*this, "optCEPosition", &grpCEPosition, 2},
                                       {*this, "optCEPosition", &grpCEPosition, 3}};

  // Page "Table View Column Widths".
  forms::Image imgColumnWidths{*this, "imgColumnWidths", &TabControlPage[1]};
  forms::Label lblColumnWidths{*this, "lblColumnWidths", &TabControlPage[1]};
  forms::PushButton cmdLearn{*this, "cmdLearn", &TabControlPage[1]};
  forms::GroupBox grpColumnWidthSetting{*this, "grpColumnWidthSetting", &TabControlPage[1]};
  forms::OptionButton optColumnWidthSetting[3]{{*this, "optColumnWidthSetting", &grpColumnWidthSetting, 0},
                                               {*this, "optColumnWidthSetting", &grpColumnWidthSetting, 1},
                                               {*this, "optColumnWidthSetting", &grpColumnWidthSetting, 2}};
  forms::GroupBox grpColumnWidthApply{*this, "grpColumnWidthApply", &TabControlPage[1]};
  forms::OptionButton optColumnWidthApply[2]{{*this, "optColumnWidthApply", &grpColumnWidthApply, 0},
                                             {*this, "optColumnWidthApply", &grpColumnWidthApply, 1}};

  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};
  forms::PushButton cmdApply{*this, "cmdApply"};
  forms::Timer UnloadTimer{*this, "UnloadTimer"};
  // The dialog's pictures: 1 (column widths), 14 and 15 (docking, before and
  // from Outlook 2013) in the four form icon sizes.
  forms::ImageManager LayoutImages{*this, "LayoutImages"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void TabControl_SelectedChanged();
  void cmdOK_Click();
  void cmdApply_Click();
  void cmdCancel_Click();
  void cmdLearn_Click();
  void Option_Click();
  void UnloadTimer_Timer();

  // Writes the choices into the layouts document and has the window apply
  // the column settings; then hides the dialog when it is to close and arms
  // the unload timer. Failures pass to the caller (the redraw lock is let go
  // and the dialog enabled again first).
  void SaveSettings();

protected:
  void Design() override;

private:
  void LoadSteps(std::int32_t& lIconSize, std::string& sViewName, std::string& sItemType);
  void SelectOption(forms::OptionButton* options, std::int32_t lCount, std::int32_t lIndex);
  void FocusOK();

  outlook::ExplorerPtr molExplorer;
  pugi::xml_node moView;
  bool mbCloseAfterSave = false;
  std::unique_ptr<WindowLock> moLock;
};

}  // namespace qy
