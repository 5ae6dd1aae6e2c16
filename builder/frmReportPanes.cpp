// The Menu Builder window around its Editor and Clipboard panes: the tree's
// selection and value events, the focus of the tree, the panes' commands
// and docking panes, and the columns of the three grids.
#include <array>
#include <pugixml.hpp>
#include <string>

#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmFields.h"
#include "builder/frmReport.h"
#include "builder/mClipboard.h"
#include "builder/mEditor.h"
#include "builder/mPanes.h"
#include "builder/mReport.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSharedWindows.h"
#include "editor/mEventsEdit.h"
#include "platform/Machine.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy {
namespace {

using namespace mReport;

constexpr const char* kSection = "Menu Builder";
// SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr std::int32_t kFloatedFrameFlags = 532;

// The grid the column commands act on.
codejock::ReportControl* ColumnsGrid(frmReport& form) {
  if (MB().glHasFocus == 0 && MB().glView == 0) return &form.Report;
  if (MB().glHasFocus == 2) return frmClipboard::Exists() ? &frmClipboard::Instance().Clipboard : nullptr;
  return frmEditor::Loaded() ? &frmEditor::Instance().Editor : nullptr;
}

}  // namespace

void frmReport::AddPaneCommands() {
  if (!CommandBars.Action(ID_POPUP)) CreateCommands();
}

void frmReport::Report_SelectionChanged() {
  TopLevel({"frmReport.Report_SelectionChanged"}, [&] {
    if (G().gbUpdatingScrollbar) return;
    if (Report.SelectedRows().size() != 1) return;
    if (!frmEditor::Loaded()) return;
    mEditor::LoadEditor();
    mClipboard::FocusActiveReport();
  });
}

void frmReport::Report_ValueChanging(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                     const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                     bool& Cancel) {
  (void)Row;
  TopLevel({"frmReport.Report_ValueChanging(Row,Column,Item,NewValue,Cancel)"},
           [&] { mEvents::ValueChanging(Report, Item, Column ? Column->ItemIndex() : -1, NewValue, Cancel); });
}

void frmReport::ReportHasFocus() {
  if (MB().glHasFocus == 0) {
    IgnoreErrors([] { mClipboard::FocusActiveReport(); });
    return;
  }
  // An open Field Chooser follows first: the tree's columns in the Menu
  // Editor View, the Editor pane's in the Item Editor View.
  if (MB().glView == 0) {
    frmFields::FollowFocus(*this, Report);
  } else if (frmEditor::Loaded()) {
    frmFields::FollowFocus(frmEditor::Instance(), frmEditor::Instance().Editor);
  }
  // The grid that loses the focus is tidied.
  IgnoreErrors([&] {
    if (MB().glHasFocus == 1 && frmEditor::Loaded()) {
      codejock::ReportControl& editor = frmEditor::Instance().Editor;
      if (editor.EditedItem()) editor.EditItem(nullptr, nullptr);
    } else if (MB().glHasFocus == 2 && frmClipboard::Exists() && frmClipboard::Instance().IsLoaded()) {
      frmClipboard::Instance().Clipboard.Redraw();
    }
  });
  IgnoreErrors([&] { mPanes::Repaint(Report); });
  IgnoreErrors([&] {
    if (machine().windows().IsWindowVisible(Report.hWnd()) && Report.Enabled()) Report.SetFocus();
  });
  MB().glHasFocus = 0;
}

void frmReport::ShowField(std::int32_t lActionID) {
  std::int32_t lColumnID = 0;
  PassOn({"frmReport.ShowField(lActionID)", [&] { return Values{lActionID}; }, "lColumnID",
          [&] { return Values{lColumnID}; }},
         [&] {
           if (lActionID < 1132 || lActionID > 1136) return;
           lColumnID = lActionID - 1131;
           const codejock::CommandBarActionPtr action = CommandBars.Action(lActionID);
           if (!action) return;
           action->Checked(!action->Checked());
           codejock::ReportControl* grid = ColumnsGrid(*this);
           if (!grid) return;
           if (const codejock::ReportColumnPtr column = grid->Columns().Find(lColumnID))
             column->Visible(action->Checked());
           grid->Redraw();
         });
}

void frmReport::ShowFieldChooser() {
  PassOn({"frmReport.ShowFieldChooser",
          {},
          "glHasFocus,glView",
          [&] {
            return Values{MB().glHasFocus, MB().glView};
          }},
         [&] {
           // Always a fresh window, bound to the grid the focus and the view
           // name: the tree in the Menu Editor View, the Clipboard grid, or
           // else the Editor grid, which shows the columns in the Item
           // Editor View.
           if (MB().glHasFocus == 0 && MB().glView == 0) {
             frmFields::ShowFor(*this, Report);
           } else if (MB().glHasFocus == 2) {
             frmClipboard& clipboard = frmClipboard::Instance();
             frmFields::ShowFor(clipboard, clipboard.Clipboard);
           } else {
             frmEditor& editor = frmEditor::Instance();
             frmFields::ShowFor(editor, editor.Editor);
           }
         });
}

void frmReport::ApplyColumnsToAllViews() {
  std::int32_t lIndexPaste1 = 0;
  std::int32_t lIndexPaste2 = 0;
  PassOn({"frmReport.ApplyColumnsToAllViews",
          {},
          "lIndexPaste1,lIndexPaste2",
          [&] {
            return Values{lIndexPaste1, lIndexPaste2};
          }},
         [&] {
           const Globals& g = G();
           frmEditor& editorForm = frmEditor::Instance();
           frmClipboard& clipboardForm = frmClipboard::Instance();
           mSettings::SaveReportLayout(Report, kSection, 0);
           mSettings::SaveReportLayout(editorForm.Editor, kSection, -1);
           mSettings::SaveReportLayout(clipboardForm.Clipboard, kSection, -1);
           pugi::xml_node reports;
           for (pugi::xml_node section : g.goSettingsDoc->document_element().children("Section"))
             if (std::string(section.attribute("Name").value()) == kSection) reports = section.child("Reports");
           if (!reports) return;
           const char* sSource = "Editor";
           const char* sFirst = "Report";
           const char* sSecond = "Clipboard";
           if (MB().glHasFocus == 0 && MB().glView == 0) {
             sSource = "Report";
             sFirst = "Editor";
           } else if (MB().glHasFocus == 2) {
             sSource = "Clipboard";
             sSecond = "Editor";
           }
           const pugi::xml_node source = reports.child(sSource).child("Columns");
           std::array<pugi::xml_node, 2> targets = {reports.child(sFirst).child("Columns"),
                                                    reports.child(sSecond).child("Columns")};
           std::array<std::int32_t*, 2> positions = {&lIndexPaste1, &lIndexPaste2};
           if (source) {
             for (pugi::xml_node column : source.children("Column")) {
               if (column.attribute("ItemIndex").as_int(-1) > kColSort) continue;
               for (std::size_t t = 0; t < targets.size(); ++t) {
                 if (!targets[t]) continue;
                 std::vector<pugi::xml_node> children;
                 for (pugi::xml_node child : targets[t].children("Column")) children.push_back(child);
                 std::int32_t& at = *positions[t];
                 while (at < static_cast<std::int32_t>(children.size()) &&
                        children[static_cast<std::size_t>(at)].attribute("ItemIndex").as_int(-1) > kColSort)
                   ++at;
                 if (at < static_cast<std::int32_t>(children.size())) {
                   const pugi::xml_node old = children[static_cast<std::size_t>(at)];
                   targets[t].insert_copy_before(column, old);
                   targets[t].remove_child(old);
                 }
                 ++at;
               }
             }
           }
           // The Item column is fixed per grid.
           for (const char* sName : {"Report", "Editor", "Clipboard"}) {
             for (pugi::xml_node column : reports.child(sName).child("Columns").children("Column")) {
               if (column.attribute("ItemIndex").as_int(-1) != kColItem) continue;
               if (std::string(sName) == "Editor") {
                 if (!column.attribute("Visible")) column.append_attribute("Visible");
                 column.attribute("Visible") = "0";
               } else {
                 column.remove_attribute("Visible");
               }
             }
           }
           if (MB().glHasFocus == 0) {
             mSettings::LoadReportLayout(editorForm.Editor, kSection, -1);
             mSettings::LoadReportLayout(clipboardForm.Clipboard, kSection, -1);
           } else if (MB().glHasFocus == 1) {
             mSettings::LoadReportLayout(clipboardForm.Clipboard, kSection, -1);
           } else if (MB().glHasFocus == 2) {
             if (MB().glView == 0) mSettings::LoadReportLayout(Report, kSection, 0);
             mSettings::LoadReportLayout(editorForm.Editor, kSection, -1);
           }
           const codejock::ReportColumnPtr address = editorForm.Editor.Columns().Find(kColAddress);
           if (address) {
             address->Sortable(false);
             address->SortAscending(false);
             address->Visible(false);
           }
           editorForm.Editor.Populate();
         });
}

void frmReport::Dock_AttachPane(std::int32_t lPaneId) {
  TopLevel({"frmReport.Dock_AttachPane(Index,Item)", [&] { return Values{lPaneId}; }}, [&] {
    const codejock::PanePtr pane = DockingPaneManager.FindPane(lPaneId);
    if (!pane) return;
    if (lPaneId == 1) {
      // The pane shows the form, owned by this window.
      frmEditor& editor = frmEditor::Instance();
      editor.Show(forms::vbModeless, *this);
      pane->Handle(editor.hWnd());
    } else if (lPaneId == kClipboardPaneId) {
      frmClipboard& clipboard = frmClipboard::Instance();
      clipboard.Show(forms::vbModeless, *this);
      pane->Handle(clipboard.hWnd());
    }
  });
}

void frmReport::Dock_Action(std::int32_t Action, std::int32_t lPaneId, bool& Cancel) {
  TopLevel({"frmReport.Dock_Action(Index,Action,Pane,Container,Cancel)",
            [&] {
              return Values{Action, lPaneId};
            }},
           [&] {
             if (lPaneId != kClipboardPaneId) return;
             const Globals& g = G();
             switch (Action) {
               case 1: {  // floated
                 // The frame that now holds the pane (the parent of the
                 // form's parent window) stays inside its monitor's work
                 // area, with no z-order change and no activation.
                 platform::Windows& win = machine().windows();
                 const platform::HWND hWndParent = frmClipboard::Exists() && frmClipboard::Instance().IsLoaded()
                                                       ? win.GetParent(frmClipboard::Instance().hWnd())
                                                       : 0;
                 const platform::HWND hWndFrame = hWndParent != 0 ? win.GetParent(hWndParent) : 0;
                 if (hWndFrame != 0)
                   mShared::CenterWindowToSelf(hWndFrame, static_cast<std::int32_t>(platform::HWND_TOPMOST),
                                               kFloatedFrameFlags);
                 DockingPaneManager.RecalcLayout();
                 break;
               }
               case 3:  // closed
                 if (const codejock::CommandBarActionPtr show = CommandBars.Action(ID_VIEW_CLIPBOARD))
                   show->Checked(false);
                 if (MB().glHasFocus == 2) ReportHasFocus();
                 break;
               case 10:  // collapsing
                 if ((frmClipboard::Exists() && frmClipboard::Instance().picOverlay.Visible()) || g.gbInPlaceButton)
                   Cancel = true;
                 break;
               case 11:  // collapsed
               case 19:  // unpinned
                 if (MB().glHasFocus == 2) ReportHasFocus();
                 break;
               default:
                 break;
             }
           });
}

void frmReport::Report_ColumnOrderChanged() {
  TopLevel({"frmReport.Report_ColumnOrderChanged"}, [&] {
    const codejock::ReportColumnPtr item = Report.Columns().Find(kColItem);
    if (item && Report.Columns().IndexOf(item) != 0) Report.Columns().Move(item, 0);
    Report.Populate();
  });
}

void frmReport::picProgress_Resize() {
  TopLevel({"frmReport.picProgress_Resize"}, [&] {
    ProgressBar.Move(0, 0, picProgress.ScaleWidth(), picProgress.ScaleHeight());
    // A bar on show repaints at its new size.
    if (ProgressBar.Visible()) {
      ProgressBar.Visible(false);
      ProgressBar.Visible(true);
    }
  });
}

}  // namespace qy
