// The Category Editor, sorting by a header click and editing a name in
// place: the sort order put aside while a name is edited, the refusal of an
// edit on the colour image, the names' normal form, the expand button's
// categories dialog and the edit-time keys Delete, Backspace and Ctrl+Z.
#include <string>

#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "editor/frmCategories.h"
#include "editor/mEventsEdit.h"
#include "menus/mRibbonBar.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mSettingsLayouts.h"

namespace qy {
namespace {

constexpr std::int32_t kCriteriaColumn = 2;
constexpr std::int32_t kNoSortColumn = 9;
constexpr std::int32_t kEditDelete = CategoryEditorCommand::ID_EDIT_DELETE;
constexpr std::int32_t kEditBackspace = CategoryEditorCommand::ID_EDIT_BACKSPACE;
constexpr std::int32_t kEditUndo = CategoryEditorCommand::ID_EDIT_UNDO;

Variant ObjectArg(const char* type, bool set) {
  return Variant::Object(type, set);
}

}  // namespace

void frmCategories::ClearSortOrder() {
  codejock::ReportColumnOrder& order = CategoryEditor.Columns().SortOrder();
  mlSortColumnItemIndex_ = order.Count() == 0 ? kNoSortColumn : order.Column(0)->ItemIndex();
  order.DeleteAll();
}

void frmCategories::RestoreSortOrder() {
  if (mlSortColumnItemIndex_ == kNoSortColumn) return;
  codejock::ReportColumns& columns = CategoryEditor.Columns();
  if (const codejock::ReportColumnPtr column = columns.Find(mlSortColumnItemIndex_)) columns.SortOrder().Add(column);
}

void frmCategories::CategoryEditor_SortOrderChanged() {
  TopLevel({"frmCategories.CategoryEditor_SortOrderChanged",
            {},
            "mlSortColumnItemIndex",
            [&] { return Values{mlSortColumnItemIndex_}; }},
           [&] {
             codejock::ReportColumns& columns = CategoryEditor.Columns();
             codejock::ReportColumnOrder& order = columns.SortOrder();
             if (order.Count() > 0) {
               mlSortColumnItemIndex_ = order.Column(0)->ItemIndex();
               if (mlSortColumnItemIndex_ != kCriteriaColumn) {
                 order.Add(columns.Find(kCriteriaColumn));
                 order.Column(1)->SortAscending(true);
               }
               CategoryEditor.Populate();
               if (CategoryEditor.RowCount() > 0) CategoryEditor.FocusedRow(CategoryEditor.Row(0));
               mlSortColumnItemIndex_ = kNoSortColumn;
             }
             mSettings::SaveReportLayout(CategoryEditor, "Category Editor", -1);
           });
}

void frmCategories::CategoryEditor_RequestEdit(const codejock::ReportRowPtr& Row,
                                               const codejock::ReportColumnPtr& Column,
                                               const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  platform::POINT pntMouse{};
  std::int32_t lLeft = 0, lRight = 0, lTop = 0, lBottom = 0;
  TopLevel(
      {"frmCategories.CategoryEditor_RequestEdit(Row,Column,Item,Cancel)",
       [&] {
         return Values{ObjectArg("ReportRow", static_cast<bool>(Row)),
                       ObjectArg("ReportColumn", static_cast<bool>(Column)),
                       ObjectArg("ReportRecordItem", static_cast<bool>(Item)), Cancel};
       },
       "pntMouse.x,pntMouse.y,lLeft,lRight,lTop,lBottom",
       [&] { return Values{pntMouse.x, pntMouse.y, lLeft, lRight, lTop, lBottom}; }},
      [&] {
        if (G().glOutlookVersion > 11) {
          platform::Windows& w = machine().windows();
          w.GetCursorPos(pntMouse);
          w.ScreenToClient(CategoryEditor.hWnd(), pntMouse);
          const platform::RECT r = Row->ItemRect(Item);
          lLeft = r.left;
          lTop = r.top;
          lRight = r.right;
          lBottom = r.bottom;
          // The colour image opens the colour picker rather than an edit.
          const std::int32_t lImageRight = lLeft + mGraphics::IconSizeSmall() + 2;
          if (lLeft + 1 < pntMouse.x && pntMouse.x < lImageRight && lTop + 1 < pntMouse.y && pntMouse.y < lBottom - 1) {
            Cancel = true;
            return;
          }
          if (picOverlay.Tag() == "Loaded") {
            Cancel = true;
            return;
          }
        }
        mEvents::RequestEditEvent(Row, Column, Item, Cancel, moCategoryConstraints_);
        AddKeyBindings();
      });
}

void frmCategories::CategoryEditor_BeginEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                             const codejock::ReportRecordItemPtr& Item) {
  TopLevel({"frmCategories.CategoryEditor_BeginEdit(Row,Column,Item)",
            [&] {
              return Values{ObjectArg("ReportRow", static_cast<bool>(Row)),
                            ObjectArg("ReportColumn", static_cast<bool>(Column)),
                            ObjectArg("ReportRecordItem", static_cast<bool>(Item))};
            },
            "mlSortColumnItemIndex", [&] { return Values{mlSortColumnItemIndex_}; }},
           [&] { ClearSortOrder(); });
}

void frmCategories::CategoryEditor_ValueChanging(const codejock::ReportRowPtr& Row,
                                                 const codejock::ReportColumnPtr& Column,
                                                 const codejock::ReportRecordItemPtr& Item,
                                                 codejock::ReportValue& NewValue, bool& Cancel) {
  TopLevel({"frmCategories.CategoryEditor_ValueChanging(Row,Column,Item,NewValue,Cancel)",
            [&] {
              const auto* s = std::get_if<std::string>(&NewValue);
              return Values{
                  ObjectArg("ReportRow", static_cast<bool>(Row)), ObjectArg("ReportColumn", static_cast<bool>(Column)),
                  ObjectArg("ReportRecordItem", static_cast<bool>(Item)), s ? Variant(*s) : Variant(), Cancel};
            }},
           [&] {
             const auto* sNew = std::get_if<std::string>(&NewValue);
             if (!sNew) return;
             std::string sText = *sNew;
             for (char& c : sText)
               if (c == ';') c = ',';
             bool bAllRepeats = false;
             NewValue = mQueries::RemoveRepeats(sText, bAllRepeats);
           });
}

void frmCategories::CategoryEditor_ValueChanged(const codejock::ReportRowPtr& Row,
                                                const codejock::ReportColumnPtr& Column,
                                                const codejock::ReportRecordItemPtr& Item) {
  TopLevel({"frmCategories.CategoryEditor_ValueChanged(Row,Column,Item)",
            [&] {
              return Values{ObjectArg("ReportRow", static_cast<bool>(Row)),
                            ObjectArg("ReportColumn", static_cast<bool>(Column)),
                            ObjectArg("ReportRecordItem", static_cast<bool>(Item))};
            },
            "mlSortColumnItemIndex", [&] { return Values{mlSortColumnItemIndex_}; }},
           [&] {
             if (G().glOutlookVersion > 11 && Item) {
               // The name is the item's value: the grid's caption of an
               // edited item is not set.
               const codejock::ReportValue value = Item->Value();
               const auto* sName = std::get_if<std::string>(&value);
               Item->Icon(100 + mRibbonBar::GetCategoryColor(sName ? *sName : std::string()));
               CategoryEditor.Redraw();
             }
             if (mlSortColumnItemIndex_ != kNoSortColumn) {
               RestoreSortOrder();
               mlSortColumnItemIndex_ = kNoSortColumn;
             }
             RemoveKeyBindings();
           });
}

void frmCategories::CategoryEditor_EditCanceled(const codejock::ReportRowPtr& Row,
                                                const codejock::ReportColumnPtr& Column,
                                                const codejock::ReportRecordItemPtr& Item) {
  TopLevel({"frmCategories.CategoryEditor_EditCanceled(Row,Column,Item)",
            [&] {
              return Values{ObjectArg("ReportRow", static_cast<bool>(Row)),
                            ObjectArg("ReportColumn", static_cast<bool>(Column)),
                            ObjectArg("ReportRecordItem", static_cast<bool>(Item))};
            },
            "mlSortColumnItemIndex", [&] { return Values{mlSortColumnItemIndex_}; }},
           [&] {
             if (mlSortColumnItemIndex_ != kNoSortColumn) {
               RestoreSortOrder();
               mlSortColumnItemIndex_ = kNoSortColumn;
             }
             RemoveKeyBindings();
           });
}

void frmCategories::CategoryEditor_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  std::int32_t lEditRow = -1;
  std::int32_t lEditColumn = -1;
  TopLevel({"frmCategories.CategoryEditor_InplaceButtonDown(Button)",
            [&] { return Values{ObjectArg("ReportInplaceButton", true)}; }, "lEditRow,lEditColumn",
            [&] {
              return Values{lEditRow, lEditColumn};
            }},
           [&] {
             if (Button.Row && Button.Row->Index() >= 0 && Button.Column &&
                 CategoryEditor.Columns().IndexOf(Button.Column) >= 0) {
               lEditRow = Button.Row->Index();
               lEditColumn = Button.Column->ItemIndex();
             } else {
               const codejock::ReportRowPtr focused = CategoryEditor.FocusedRow();
               const codejock::ReportColumnPtr column = CategoryEditor.FocusedColumn();
               if (focused) lEditRow = focused->Index();
               if (column) lEditColumn = column->ItemIndex();
             }
             if (Button.Id != codejock::xtpReportExpandButtonId) return;
             mEvents::InPlaceButtonEvent(CategoryEditor, lEditRow, lEditColumn, shared_from_this(), mhWndExplorer_);
             IgnoreErrors([&] {
               if (machine().windows().IsWindowVisible(hWnd())) SetFocus();
             });
             mSettings::LoadReportLayout(CategoryEditor, "Category Editor", -1);
             CategoryEditor.Populate();
           });
}

void frmCategories::AddKeyBindings() {
  PassOn({"frmCategories.AddKeyBindings"}, [&] {
    constexpr std::int32_t FCONTROL = 8;
    // Once only, however often edits are asked for.
    RemoveKeyBindings();
    std::vector<codejock::KeyBinding>& bindings = CommandBars.KeyBindings();
    bindings.push_back({0, platform::VK_DELETE, kEditDelete});
    bindings.push_back({0, platform::VK_BACK, kEditBackspace});
    bindings.push_back({FCONTROL, 'Z', kEditUndo});
  });
}

void frmCategories::RemoveKeyBindings() {
  PassOn({"frmCategories.RemoveKeyBindings"}, [&] {
    std::erase_if(CommandBars.KeyBindings(), [](const codejock::KeyBinding& binding) {
      return binding.Command == kEditDelete || binding.Command == kEditBackspace || binding.Command == kEditUndo;
    });
  });
}

void frmCategories::EditTimeCommand(std::int32_t lId) {
  PassOn({"frmCategories.EditTimeCommand(lId)", [&] { return Values{lId}; }}, [&] {
    if (!CategoryEditor.EditedItem()) {
      RemoveKeyBindings();
      return;
    }
    if (lId == kEditDelete)
      CategoryEditor.EditDeleteForward();
    else if (lId == kEditBackspace)
      CategoryEditor.EditBackspace();
    else if (lId == kEditUndo)
      CategoryEditor.EditUndo();
  });
}

}  // namespace qy
