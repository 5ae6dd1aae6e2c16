// The Menu Builder window's file handling: the save with the ribbon's depth
// check, the reload of the tree from another file, the close, open and
// new-file requests with their prompts, the list of files that loaded
// cleanly, and the deferred Category Actions window.
#include <pugixml.hpp>

#include "builder/frmEditor.h"
#include "builder/frmMBCaption.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "builder/mReport.h"
#include "categories/frmCatActions.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/frmMessage.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "core/mSharedWindows.h"
#include "core/mTools.h"
#include "editor/mEventsEdit.h"
#include "menus/CBar.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "menus/mRibbonBar.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

constexpr std::int32_t kOk = 1;
constexpr std::int32_t kCancel = 2;
constexpr std::int32_t kYes = 6;
constexpr std::int32_t kNo = 7;
// The ribbon shows this many menu levels.
constexpr std::int32_t kRibbonLevels = 5;

std::string FileNamePart(const std::string& sPath) {
  const std::size_t lPos = sPath.find_last_of("\\/");
  return lPos == std::string::npos ? sPath : sPath.substr(lPos + 1);
}

// The list keeps each path with its "\" written as "|".
std::string Encoded(const std::string& sFileName) {
  return text::Replace(sFileName, "\\", "|");
}

std::string Decoded(const std::string& sFileName) {
  return text::Replace(sFileName, "|", "\\");
}

}  // namespace

void frmReport::RestoreMenusFileName() {
  const std::string& sCurrent = mReport::CurrentComboBarMenusFileName();
  if (!sCurrent.empty()) G().gsMenusFileName = sCurrent;
}

void frmReport::ChangesState(bool bChanges) {
  MB().gbChanges = bChanges;
  CommandBars.Action(ID_FILE_SAVE)->Enabled(bChanges);
}

// --- Reload ----------------------------------------------------------------------

void frmReport::RefreshReport() {
  Globals& g = G();
  Handled(
      {"frmReport.RefreshReport"},
      [&] {
        const std::string sName = FileNamePart(g.gsMenusFileName);
        // The Editor pane lists the tree's entry: it is emptied and refilled
        // with the tree, never left on the rows of the file shown before.
        frmEditor* editor = frmEditor::Loaded() ? &frmEditor::Instance() : nullptr;
        IdleText("Loading " + sName);
        Report.PaintManager().NoItemsText = "Loading " + sName + "...";
        if (editor) editor->Editor.PaintManager().NoItemsText = "Loading " + sName + "...";
        machine().windows().DoEvents();
        Report.Records().DeleteAll();
        Report.Populate();
        if (editor) {
          editor->Editor.Records().DeleteAll();
          editor->Editor.Populate();
        }
        if (g.glOutlookVersion > 14) {
          ScrollBarVert.Visible(false);
          if (editor) editor->ScrollBarVert.Visible(false);
        }
        bool bLoadError = false, bBackupFile = false, bLoadGlobalDoc = false;
        mReport::LoadReport(bLoadError, bBackupFile, bLoadGlobalDoc);
        if (editor) mEditor::LoadEditor();
        MB().gbSkipRowExpanded = true;
        if (Report.RowCount() > 0) Report.Row(0)->Expanded(true);
        // A reloaded tree counts as changed; callers clear the flag for
        // the current menus file.
        ChangesState(true);
        mEvents::UpdateScrollbar(Report, ScrollBarVert);
      },
      ErrSteps<void>{.cleanUp = [&](Failure&) { MB().gbSkipRowExpanded = false; }, .flags = EA_DEFAULT});
}

// --- Save ------------------------------------------------------------------------

bool frmReport::SaveChanges(bool bVerifyMenuLevels) {
  Globals& g = G();
  std::string sFileName;
  return Handled(
      {"frmReport.SaveChanges(bVerifyMenuLevels)", [&] { return Values{bVerifyMenuLevels}; },
       "gsMenusFileName,msMenusFileName,sFileName,gbChanges",
       [&] {
         return Values{g.gsMenusFileName, msMenusFileName, sFileName, MB().gbChanges};
       }},
      [&] {
        if (bVerifyMenuLevels && MB().gbChanges && VerifyMenuLevels()) return false;
        g.gsMenusFileName = msMenusFileName;
        if (!mFiles::FileExists(g.gsMenusFileName)) {
          const mShared::WindowObject objOwner = mShared::WindowObject::OfForm(*this, "frmReport");
          const std::int32_t lResult = mTools::DialogBox("Save New File", 64, "", objOwner);
          HuntERR31::Check(lResult != -1, ERR_CANCEL, "Canceled by User");
          msMenusFileName = g.gsMenusFileName;
          CBar::SetStatusFileNamePane();
        }
        Enabled(false);
        frmMBCaption& caption = frmMBCaption::Instance();
        if (MB().gbChanges && caption.Changes()) {
          mSettings::SaveXMLSetting("Settings", "MenuBuilderCaption", caption.MenuBuilderCaption());
          caption.Changes(false);
        }
        if (MB().gbChanges || MB().gbExpandNode) mReport::SaveReport(true);
        mShared::SWP("frmReport.SaveChanges", hWnd(), platform::SWP_NOSIZE | platform::SWP_NOMOVE, 0, 0, 0, 0,
                     static_cast<std::int32_t>(platform::HWND_TOPMOST));
        sFileName = g.gsMenusFileName;
        ReLoadMenus();
        if (g.gsMenusFileName != sFileName) RefreshReport();
        mReport::CurrentComboBarMenusFileName(g.gsMenusFileName);
        msMenusFileName = g.gsMenusFileName;
        CommandBars.Action(ID_FILE_SAVE)->Enabled(false);
        if (g.glOutlookVersion < 12) {
          IgnoreErrors([&] {
            // Outlook 2003's Word e-mail window gets its own state written
            // again, which brings its toolbar back after the rebuild.
            if (const outlook::InspectorPtr olInspector = g.golApp->ActiveInspector())
              if (olInspector->IsWordMail()) olInspector->WindowState(olInspector->WindowState());
          });
        }
        if (!MB().gbReportClosing) ArmShowTimer(1000);
        Enabled(true);
        MB().gbChanges = false;
        return true;
      },
      ErrSteps<bool>{.cleanUp =
                         [&](Failure&) {
                           IgnoreErrors([&] { Enabled(true); });
                           // A save that ends early (the file window
                           // cancelled) leaves the add-in's menus on the
                           // file they were built from.
                           RestoreMenusFileName();
                         },
                     .flags = EA_DEFAULT});
}

bool frmReport::VerifyMenuLevels() {
  std::int32_t lRecordCount = 0, lMenuLevels = 0;
  return PassOn({"frmReport.VerifyMenuLevels",
                 {},
                 "lRecordCount,lMenuLevels",
                 [&] {
                   return Values{lRecordCount, lMenuLevels};
                 }},
                [&] {
                  if (Report.Records().Count() == 0) return false;
                  mReport::CountRecords(*Report.Records().Record(0), lRecordCount, lMenuLevels, 0);
                  if (lMenuLevels <= kRibbonLevels) return false;
                  if (frmMessage::Exists() && frmMessage::Instance()->Loaded()) return false;
                  const std::shared_ptr<frmMessage> message = frmMessage::Instance();
                  message->Title("Menu Levels Exceeded");
                  message->Message(
                      "The Fluent Ribbon in Outlook limits the number of menu levels to 5.\r\n"
                      "The current menu has " +
                      std::to_string(lMenuLevels) +
                      " levels.  If you continue, then the menu items \r\n"
                      "that exceed 5 levels will not be displayed in the Fluent Ribbon.\r\n\r\n"
                      "Do you want to save the current menu file?");
                  message->RemindCaption("");
                  message->MsgStyle(1);
                  message->hWndOwner(hWnd());
                  message->Canceled(true);
                  message->cmdOkDefault(false);
                  message->MsgType(0);
                  message->Show(forms::vbModal);
                  const bool bCanceled = message->Canceled();
                  message->Unload();
                  return bCanceled;
                });
}

// --- Close, open and new --------------------------------------------------------------

bool frmReport::CloseReport(const std::string& sAction, bool bCopyToClipboard) {
  Globals& g = G();
  MenuBuilderState& mb = MB();
  bool bRestart = false;
  // A close that is given up (or fails) leaves the window open as it was:
  // a closing flag left set would keep later saves from reading the tree
  // back and from showing the window again.
  const auto reopened = [&](Failure&) {
    if (sAction == "Unload") MB().gbReportClosing = false;
    RestoreMenusFileName();
  };
  const bool bResult = Handled(
      {"frmReport.CloseReport(sAction,bCopyToClipboard)",
       [&] {
         return Values{sAction, bCopyToClipboard};
       },
       "bRestart,gbChanges,gsMenusFileName,msMenusFileName",
       [&] {
         return Values{bRestart, MB().gbChanges, g.gsMenusFileName, msMenusFileName};
       }},
      [&] {
        const mShared::WindowObject objOwner = mShared::WindowObject::OfForm(*this, "frmReport");
        Report.Populate();
        if (frmEditor::Loaded()) frmEditor::Instance().Editor.Populate();
        if (sAction == "Unload") MB().gbReportClosing = true;

        if (mb.gbExpandNode) {
          bRestart = true;
          if (!SaveChanges(true)) {
            mb.gbExpandNode = false;
            return false;
          }
        } else {
          if (bCopyToClipboard) {
            bRestart = true;
            if (!AddMenuBuilderCategoriesToClipboard()) return false;
          }
          // Changes that taking the categories did not save (the root row
          // has none to take) are still offered for saving.
          if (MB().gbChanges) {
            switch (mTools::DialogBox("Save changes to the current menu?", 563, "Save Menu?", objOwner)) {
              case kCancel:
                return false;
              case kYes:
                bRestart = true;
                if (!SaveChanges(true)) return false;
                break;
              default:
                break;
            }
          }
        }

        const std::string& sCurrent = mReport::CurrentComboBarMenusFileName();
        if (sAction == "Open New File") {
          const std::int32_t lResult = mTools::DialogBox("Open New File", 64, "", objOwner);
          HuntERR31::Check(lResult != -1, ERR_CANCEL, "Canceled by User");
          if (g.gsMenusFileName == msMenusFileName) {
            if (MB().gbChanges) {
              const std::int32_t lAnswer = mTools::DialogBox(
                  "The selected file is already loaded.  \r\n"
                  "Do you want to re-load the original file and lose the current changes?",
                  49, "File Already Loaded", objOwner);
              if (lAnswer == kOk) {
                RefreshReport();
                if (g.gsMenusFileName == sCurrent) {
                  ChangesState(false);
                } else {
                  ChangesState(true);
                  g.gsMenusFileName = sCurrent;
                }
              } else {
                g.gsMenusFileName = sCurrent;
              }
            } else {
              g.gsMenusFileName = sCurrent;
            }
          } else {
            RefreshReport();
            msMenusFileName = g.gsMenusFileName;
            if (g.gsMenusFileName == sCurrent) {
              ChangesState(false);
            } else {
              g.gsMenusFileName = sCurrent;
            }
          }
        } else if (sAction == "Save New File") {
          if (mTools::DialogBox("Do you want to create a new menu file?", 52, "New Menu File?", objOwner) == kYes) {
            mFiles::CreateNewFileName();
            g.gbNewMenusFile = true;
            RefreshReport();
            msMenusFileName = g.gsMenusFileName;
            g.gsMenusFileName = sCurrent;
            // The new file lives in the tree until its first save, which asks
            // for its name.
            if (mFiles::FileExists(msMenusFileName)) mFiles::DeleteFile(msMenusFileName);
          }
        } else if (sAction == "Unload") {
          if (!MB().gbReportClosing) return false;
          if (!bRestart) g.gsMenusFileName = sCurrent;
          // From the close box the close under way unloads the window.
          if (!mbClosing) Unload();
        }
        return true;
      },
      ErrSteps<bool>{.cleanUp = reopened, .flags = EA_DEFAULT});
  if (!bResult && sAction == "Unload") MB().gbReportClosing = false;
  // However the request ended, the add-in's menus go on with the file they
  // were built from.
  RestoreMenusFileName();
  return bResult;
}

// --- The list of good files ----------------------------------------------------------

void frmReport::LastGoodReportLoadFileName_Add(const std::string& sFileName) {
  PassOn({"frmReport.LastGoodReportLoadFileName_Add(sFileName)", [&] { return Values{sFileName}; }}, [&] {
    if (!moLastFileNames) HuntERR31::RaiseObjectNotSet();
    LastGoodReportLoadFileName_Remove(sFileName);
    pugi::xml_node oRoot = moLastFileNames->document_element();
    pugi::xml_node oEntry = oRoot.append_child("LastFileName");
    oEntry.append_attribute("FileName") = Encoded(sFileName).c_str();
  });
}

std::string frmReport::LastGoodReportLoadFileName_Get() {
  return PassOn({"frmReport.LastGoodReportLoadFileName_Get"}, [&]() -> std::string {
    if (!moLastFileNames) return {};
    pugi::xml_node oRoot = moLastFileNames->document_element();
    const std::string& sLoading = mReport::ReportLoadingFileName();
    pugi::xml_node oEntry = oRoot.last_child();
    while (oEntry) {
      const pugi::xml_node oPrevious = oEntry.previous_sibling();
      const std::string sFileName = Decoded(oEntry.attribute("FileName").value());
      if (!mFiles::FileExists(sFileName)) {
        oRoot.remove_child(oEntry);
      } else if (sFileName != sLoading) {
        return sFileName;
      }
      oEntry = oPrevious;
    }
    return {};
  });
}

void frmReport::LastGoodReportLoadFileName_Remove(const std::string& sFileName) {
  PassOn({"frmReport.LastGoodReportLoadFileName_Remove(sFileName)", [&] { return Values{sFileName}; }}, [&] {
    if (!moLastFileNames) HuntERR31::RaiseObjectNotSet();
    pugi::xpath_variable_set vars;
    vars.set("name", Encoded(sFileName).c_str());
    const pugi::xpath_query query("/LastFileNames/LastFileName[@FileName = $name]", &vars);
    for (const pugi::xpath_node& n : moLastFileNames->select_nodes(query)) {
      pugi::xml_node oEntry = n.node();
      oEntry.parent().remove_child(oEntry);
    }
  });
}

// --- Categories of the focused entry ---------------------------------------------------

bool frmReport::PromptBeforeCategoriesSave(const std::string& sSettingKey, const std::string& sTitle,
                                           const std::string& sTarget) {
  if (!MB().gbChanges || !mSettings::GetXMLSettingFlag("Settings", sSettingKey, true)) return true;
  if (frmMessage::Exists() && frmMessage::Instance()->Loaded()) return true;
  const std::shared_ptr<frmMessage> message = frmMessage::Instance();
  message->Title(sTitle);
  message->Message(
      "This option requires saving the changes to the menu file before\r\n"
      "adding the selected category to the " +
      sTarget +
      ".\r\n\r\n"
      "Select 'OK' to save the current menu file or 'Cancel' to abort.");
  message->RemindCaption("Do not display this message again.");
  message->MsgStyle(1);
  message->hWndOwner(hWnd());
  message->Canceled(true);
  message->cmdOkDefault(false);
  message->MsgType(0);
  ShowModal(*message);
  mSettings::SaveXMLSetting("Settings", sSettingKey, message->chkRemind.Value() != forms::vbChecked);
  const bool bCanceled = message->Canceled();
  message->Unload();
  return !bCanceled;
}

codejock::ReportRecordPtr frmReport::FocusedEntryRecord() {
  const codejock::ReportRowPtr treeRow = Report.FocusedRow();
  const codejock::ReportRecordPtr xTree = treeRow ? treeRow->Record() : nullptr;
  switch (MB().glHasFocus) {
    case 0:
      return xTree;
    case 1: {
      // The Editor lists the entry selected in the tree first and its
      // children after it.
      const codejock::ReportRowPtr editorRow = frmEditor::Instance().Editor.FocusedRow();
      const codejock::ReportRecordPtr xEditor = editorRow ? editorRow->Record() : nullptr;
      if (!xTree || !xEditor || xEditor->Index() == 0) return xTree;
      const std::int32_t lChild = xEditor->Index() - 1;
      return lChild < xTree->Childs().Count() ? xTree->Childs().Record(lChild) : nullptr;
    }
    default:
      return nullptr;
  }
}

bool frmReport::CategoriesFromMenuBuilder(std::string& sCategories) {
  Globals& g = G();
  MenuBuilderState& mb = MB();
  bool bMenuSaved = false;
  std::string sMenuCategories;
  codejock::ReportRecordPtr xRecord;
  std::string sOldTag;
  // The mark lives only for this save: a save that fails or is cancelled
  // must not leave the entry marked for the next save or the close.
  const auto unmark = [&] {
    mb.gbExpandNode = false;
    if (xRecord) xRecord->Tag(sOldTag);
  };
  return Handled(
      {"frmReport.CategoriesFromMenuBuilder(sCategories)", [&] { return Values{sCategories}; },
       "bMenuSaved,sMenuCategories",
       [&] {
         return Values{bMenuSaved, sMenuCategories};
       }},
      [&]() -> bool {
        xRecord = FocusedEntryRecord();
        if (!xRecord) return false;
        // The root row stands for the whole menu: it has no categories.
        if (!xRecord->Item(mReport::kColCaption)->Editable()) return true;
        sOldTag = xRecord->Tag();
        xRecord->Tag(mReport::kExpandNodeTag);
        // The save's renumbering names the marked entry anew.
        g.gsExpandedNodeName.clear();
        mb.gbExpandNode = true;
        bMenuSaved = SaveChanges(true);
        unmark();
        // A save declined at the depth check leaves the text as it was.
        if (!bMenuSaved) return false;
        std::string sNodeName = g.gsExpandedNodeName;
        // A group stands for its members: its first child is the "All" or
        // "Any" entry the save generates for them.
        if (xRecord->Item(mReport::kColCriteria)->Caption().empty() && xRecord->Childs().Count() > 0) sNodeName += ".1";
        const pugi::xml_node oElement = mFiles::GetMenuElement(g.goGlobalDoc, sNodeName);
        mRibbonBar::CategoriesFromMenu(sMenuCategories, oElement, {});
        sCategories = sMenuCategories;
        return bMenuSaved;
      },
      ErrSteps<bool>{.cleanUp = [&](Failure&) { IgnoreErrors(unmark); }, .flags = EA_DEFAULT});
}

void frmReport::AddRecentCategorization() {
  std::string sCategories;
  const auto add = [&] {
    if (!PromptBeforeCategoriesSave("PromptAddRecentCategorization", "Add to Recent Categorizations",
                                    "'Recent Categorizations' list"))
      return;
    if (!CategoriesFromMenuBuilder(sCategories)) return;
    mComboDoc::SaveRecentCategorization(sCategories, nullptr, "frmReport.AddRecentCategorization");
  };
  // The save leaves the add-in's menus on the file they are built from
  // however it ends (SaveChanges), so nothing is put back here.
  PassOn({"frmReport.AddRecentCategorization", {}, "sCategories", [&] { return Values{sCategories}; }}, add);
}

bool frmReport::AddMenuBuilderCategoriesToClipboard() {
  return PassOn({"frmReport.AddMenuBuilderCategoriesToClipboard"}, [&]() -> bool {
    if (!PromptBeforeCategoriesSave("PromptAddToClipboard", "Add Menu Item to Clipboard",
                                    "'Paste Categories' clipboard"))
      return false;
    return CategoriesFromMenuBuilder(G().gsPasteCategories);
  });
}

// --- Category Actions ---------------------------------------------------------------

void frmReport::ShowCatActions() {
  PassOn({"frmReport.ShowCatActions"}, [&] {
    CatActionTimer.Enabled(false);
    CatActionTimer.Interval(100);
    CatActionTimer.Enabled(true);
  });
}

void frmReport::CatActionTimer_Timer() {
  TopLevel({"frmReport.CatActionTimer_Timer"}, [&] {
    CatActionTimer.Enabled(false);
    if (frmCatActions::Loaded()) {
      frmCatActions::SetWindowLock();
      frmCatActions::Visible(false);
      frmCatActions::ClearWindowLock();
    }
    frmCatActions::Show();
  });
}

}  // namespace qy
