// The saving side of the options dialog: OK, Apply, Cancel and the close
// box, the write-back of every control into section "Options" with the
// process-wide values and what must show them at once, the warning before
// erasing categories on receipt, the two buttons that open dialogs of the
// categorize engine, and the menu-level warning at the dialog's close.
#include <string>

#include "categories/frmDerazozade.h"
#include "categories/frmFolders.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/frmMessage.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "menus/mActionsReport.h"
#include "menus/mComboDoc.h"
#include "menus/mExplorerBar.h"
#include "menus/mRibbonBar.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "settings_ui/frmOptions.h"
#include "settings_ui/frmOptionsInternal.h"

namespace qy {
namespace {

bool Checked(const forms::CheckBox& box) {
  return box.Value() != forms::vbUnchecked;
}

// The whole number of a list entry's first two characters ("12 Months": 12).
std::int32_t LeadingNumber(const std::string& sText) {
  return vb::CLng(vb::Val(text::Replace(text::Left(sText, 2), " ", "")));
}

// Writes a check box under its Tag.
void WriteCheck(const forms::CheckBox& box) {
  mSettings::SaveXMLSetting("Options", box.Tag(), Checked(box));
}

// The toolbar menus of every main window follow the new choices in
// gbDerazozadeMenu, gbFilterMenu, gbSearchMenu and gSearchEngineType. The
// rebuild of the root popups belongs to the explorer toolbar; here the
// choices are stored so that they hold from the next start on.

}  // namespace

std::int32_t frmOptions::EngineOf(const std::string& sText, bool bRibbon) const {
  if (sText == options::kOutlookSearch) return 4;
  if (sText == options::kLookeenSearch) return 8;
  if (sText == options::kTaglocitySearch) return 16;
  HuntERR31::Check(!bRibbon, ERR_GENERAL, "The text of the Search ComboBox is not valid.");
  return 0;
}

void frmOptions::SaveSettings() {
  PassOn({"frmOptions.SaveSettings"}, [&] {
    Globals& g = G();
    Enabled(false);
    try {
      for (const forms::CheckBox& box : chkAutoDerazozade) WriteCheck(box);
      const std::string sFrequency = cmbAutoDerazozade.Text();
      mSettings::SaveXMLSetting("Options", "AutoCatFrequency", sFrequency == "Forever" ? 0 : LeadingNumber(sFrequency));
      for (const forms::CheckBox& box : chkRemoveCategories) WriteCheck(box);

      if (mlOutlookVersion < 14) {
        std::int32_t lOption = 0;
        for (int i = 0; i < 4; ++i) {
          if (optSaveComboBar[i].Value()) lOption = i;
        }
        if (lOption != g.glComboBoxSaveOption) {
          g.glComboBoxSaveOption = lOption;
          mSettings::SaveXMLSetting("Options", "ComboBoxSaveOption", lOption);
          const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
          for (std::int32_t i = 1; i <= olExplorers->Count(); ++i) {
            // A window without the toolbar, or whose rebuild fails, is skipped.
            IgnoreErrors([&] {
              const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
              const office::CommandBarPtr olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle);
              bool bSearchCombosAdded = false;
              mExplorerBar::GetExplorerBar(olExplorer, olComboBar, 2, bSearchCombosAdded);
            });
          }
        }
      }

      if (mlOutlookVersion < 14) {
        if (mbMenusChanged) {
          for (const forms::CheckBox& box : chkMenus) {
            if (box.Tag() == "DerazozadeMenu") g.gbDerazozadeMenu = Checked(box);
            if (box.Tag() == "FilterMenu") g.gbFilterMenu = Checked(box);
            if (box.Tag() == "SearchMenu") g.gbSearchMenu = Checked(box);
          }
          g.gSearchEngineType = EngineOf(cmbSearchEngine.Text(), false);
          mExplorerBar::ReloadExplorerMenus(mShared::WindowObject::OfForm(*this, "frmOptions"));
          for (forms::CheckBox& box : chkMenus) {
            if (box.Tag() == "DerazozadeMenu") box.Value(g.gbDerazozadeMenu ? forms::vbChecked : forms::vbUnchecked);
            if (box.Tag() == "FilterMenu") box.Value(g.gbFilterMenu ? forms::vbChecked : forms::vbUnchecked);
            if (box.Tag() == "SearchMenu") box.Value(g.gbSearchMenu ? forms::vbChecked : forms::vbUnchecked);
          }
          mbMenusChanged = false;
        }
        for (const forms::CheckBox& box : chkOutlookItems) WriteCheck(box);
        mSettings::SaveXMLSetting("Options", "SeparateTab", Checked(chkSeparateTab));
      } else {
        for (const forms::CheckBox& box : chkRibbonMenus) WriteCheck(box);
        mSettings::SaveXMLSetting("Options", "SeparateExplorerTab", Checked(chkRibbonMenuTab));
        for (const forms::CheckBox& box : chkRibbonItems) WriteCheck(box);
        mSettings::SaveXMLSetting("Options", "SeparateTab", Checked(chkRibbonItemTab));
        for (const forms::CheckBox& box : chkSearchMenu) WriteCheck(box);
        g.gSearchEngineType = EngineOf(cmbRibbonSearchEngine.Text(), true);
        mSettings::SaveXMLSetting("Options", "SearchEngineType", g.gSearchEngineType);
      }

      if (g.gbEnglishOutlook || mlOutlookVersion < 14) {
        g.gbAutoExpandMenu = Checked(chkAutoExpand);
        mSettings::SaveXMLSetting("Options", "AutoExpandMenu", g.gbAutoExpandMenu);
      }

      const std::int32_t lMaxRecent = LeadingNumber(cmbMaxRecentMenuItems.Text());
      if (lMaxRecent != g.glMaxRecentMenuItems) {
        g.glMaxRecentMenuItems = lMaxRecent;
        mSettings::SaveXMLSetting("Options", "MaxRecentMenuItems", lMaxRecent);
        if (g.gbDerazozadeMenu) mComboDoc::UpdateAllRecentCatMenus();
        if (mlOutlookVersion < 14) {
          if (g.gbDerazozadeMenu) mComboDoc::UpdateRecentMenus("Tags");
          if (g.gbFilterMenu) mComboDoc::UpdateRecentMenus("Filters");
          if (g.gbSearchMenu) mComboDoc::UpdateRecentMenus("Searches");
        } else if (g.gbSearchMenu) {
          mRibbonBar::InvalidateRibbons("RecentSearches", 4);
        }
      }

      if (mlOutlookVersion < 14) {
        for (const forms::CheckBox& box : chkExpandableList) {
          const std::string& sTag = box.Tag();
          bool* pValue = ExpandableListFlag(sTag);
          if (!pValue) continue;
          *pValue = Checked(box);
          mSettings::SaveXMLSetting("Options", sTag, *pValue);
        }
        mSettings::SaveXMLSetting("Options", "CleanComboBar", Checked(chkCleanComboBar));
      }

      g.gbShiftReplace = optAppendOrReplace[0].Value();
      mSettings::SaveXMLSetting("Options", "ShiftReplace", g.gbShiftReplace);

      mSettings::SaveXMLSetting("Options", "ContextMenu", Checked(chkContextMenu));
      if (mlOutlookVersion < 14) {
        mSettings::SaveXMLSetting("Options", "RemoveContextMenu", Checked(chkRemoveContextMenu));
      }

      if (mlOutlookVersion > 11) {
        const std::string sLanguage = cmbSearchSyntax.Text();
        if (sLanguage != mSettings::SearchLanguageName()) {
          mSettings::SaveXMLSetting("Options", "SearchLanguageName", sLanguage);
          mSettings::ResetLocalizationDoc();
        }
      }

      mSettings::SaveXMLSetting("Options", "MarkAsRead", Checked(chkMarkRead));

      std::filesystem::path sSettings = g.gsSettingsFileName;
      mFiles::SaveIndentedDoc(g.goSettingsDoc, sSettings, true, false);

      if (mbRibbonChanged) {
        mbRibbonChanged = false;
        mRibbonBar::InvalidateRibbons("", 0);
      }
    } catch (...) {
      Enabled(true);
      throw;
    }
    Enabled(true);
  });
}

void frmOptions::cmdOK_Click() {
  TopLevel({"frmOptions.cmdOK_Click"}, [&] {
    SaveSettings();
    Unload();
  });
}

void frmOptions::cmdApply_Click() {
  TopLevel({"frmOptions.cmdApply_Click"}, [&] {
    SaveSettings();
    cmdApply.Enabled(false);
  });
}

void frmOptions::cmdCancel_Click() {
  TopLevel({"frmOptions.cmdCancel_Click"}, [&] { Unload(); });
}

void frmOptions::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmOptions.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             if (UnloadMode != forms::vbFormControlMenu || !cmdApply.Enabled()) return;
             switch (mTools::DialogBox("Do you want to apply the changes before closing?", 51, "Apply Changes?",
                                       mShared::WindowObject::OfForm(*this, "frmOptions"))) {
               case 6:  // Yes
                 // A failed save keeps the dialog open with its changes.
                 Cancel = 1;
                 SaveSettings();
                 Cancel = 0;
                 break;
               case 2:  // Cancel
                 Cancel = 1;
                 break;
               default:  // No
                 break;
             }
           });
}

void frmOptions::Form_Unload(int& Cancel) {
  TopLevel({"frmOptions.Form_Unload(Cancel)", [&] { return Values{Cancel}; }, "mlMenuLevels",
            [&] { return Values{mlMenuLevels}; }},
           [&] {
             HuntERR31::Trace("frmOptions.Form_Unload");
             mbLoaded = false;
             mbDisplayRibbonTab = false;
             MenuLevelsWarning();
           });
}

void frmOptions::MenuLevelsWarning() {
  if (mlMenuLevels <= 5) return;
  const std::shared_ptr<frmMessage> prompt = frmMessage::Instance();
  if (prompt->Loaded()) return;
  const std::string sCrLf(text::kCrLf);
  prompt->Title("Menu Levels Exceeded");
  prompt->Message("The Fluent Ribbon in Outlook limits the number of menu levels to 5." + sCrLf +
                  "The current menu has " + std::to_string(mlMenuLevels) +
                  " levels.  If you continue, then the menu items " + sCrLf +
                  "that exceed 5 levels will not be displayed in the Fluent Ribbon." + sCrLf + sCrLf +
                  "Do you want to open the Menu Builder in order to edit the current menu file?");
  prompt->RemindCaption("");
  prompt->MsgStyle(1);
  prompt->MsgType(0);
  prompt->Canceled(true);
  prompt->cmdOkDefault(false);
  prompt->hWndOwner(hWnd());
  // A failure while the prompt is shown or read unloads it before it goes on.
  OnFailure unload([&] { IgnoreErrors([&] { prompt->Unload(); }); });
  prompt->Show(forms::vbModal);
  if (!prompt->Canceled()) {
    Hide();
    Globals& g = G();
    // The Menu Builder opens without a preselected entry and re-opens no
    // menu afterwards: nothing of an earlier opening from a toolbar menu
    // (its root popup, the Word toolbar) is left for Jump to Menu.
    g.gsActionNode.clear();
    g.gsExpandedNodeName.clear();
    g.goEditMenuRootPopup.reset();
    g.gbJump = false;
    mActions::ShowReport(mShared::WindowObject::OfForm(*this, "frmOptions"));
  }
  unload.Dismiss();
  prompt->Unload();
}

bool frmOptions::PromptEraseCategoriesReceiving(std::int16_t Index) {
  if (mbPromptBusy) return false;
  bool bResult = true;
  PassOn({"frmOptions.PromptEraseCategoriesReceiving(Index)", [&] { return Values{static_cast<std::int32_t>(Index)}; }},
         [&] {
           mbPromptBusy = true;
           const OnExit notBusy([&] { mbPromptBusy = false; });
           const std::shared_ptr<frmMessage> prompt = frmMessage::Instance();
           if (Index == 0 && chkRemoveCategories[0].Value() == forms::vbChecked &&
               mSettings::GetXMLSettingFlag("Settings", "PromptEraseCategoriesReceiving", true) && !prompt->Loaded()) {
             const std::string sCrLf(text::kCrLf);
             prompt->Title("Erase Categories when Receiving Items");
             prompt->Message(
                 "WARNING!" + sCrLf +
                 "Selecting this option will remove categories from all items that arrive in your Inbox." + sCrLf +
                 "This includes items that are received during synchronization with external accounts." + sCrLf +
                 sCrLf + "Therefore, if you have categorized emails on a server, and you plan to synchronize" + sCrLf +
                 "those emails on a new computer, you will first need to disable this option to avoid" + sCrLf +
                 "erasing all of the categories that are assigned to the emails on the server.");
             prompt->RemindCaption("Do not display this message again.");
             prompt->MsgStyle(1);
             prompt->MsgType(0);
             prompt->Canceled(true);
             prompt->cmdOkDefault(false);
             prompt->hWndOwner(hWnd());
             OnFailure unload([&] { IgnoreErrors([&] { prompt->Unload(); }); });
             prompt->Show(forms::vbModal);
             mSettings::SaveXMLSetting("Settings", "PromptEraseCategoriesReceiving",
                                       prompt->chkRemind.Value() == forms::vbUnchecked);
             if (prompt->Canceled()) {
               chkRemoveCategories[0].Value(forms::vbUnchecked);
               bResult = false;
             }
             unload.Dismiss();
             prompt->Unload();
           }
         });
  return bResult;
}

void frmOptions::cmdAutoCatWizard_Click() {
  TopLevel({"frmOptions.cmdAutoCatWizard_Click"},
           [&] { mlMenuLevels = frmDerazozade::ShowWizard(IsLoaded() ? hWnd() : 0); });
}

void frmOptions::cmdSelectCategories_Click() {
  TopLevel({"frmOptions.cmdSelectCategories_Click"}, [&] { frmFolders::ShowDialog(); });
}

}  // namespace qy
