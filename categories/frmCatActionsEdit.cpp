// Editing the rules cell by cell: what a cell's editor offers when its edit
// starts, what a new value must be and how it is normalised before it is
// stored, the pickers behind the expand buttons (Outlook's categories
// dialog, the folder picker, the Category Action Settings dialog) and the
// marking of the window as changed.
#include <string>
#include <vector>

#include "categories/frmCatActions.h"
#include "categories/mActionsPickers.h"
#include "categories/mCatActions.h"
#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"

namespace qy::frmCatActions {
namespace {

// RequestEdit puts this tag on a cell whose value is a list of category names;
// CatActions_InplaceButtonDown reads it to decide whether to start EditTimer after a pick.
constexpr const char* kCategoriesTag = "Categories";

// Tries the text, the whole number and the double in turn, and any other content gives an empty
// text. An Action cell therefore reads as its number, such as "8", and not as its caption.
std::string TextOf(const codejock::ReportValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
  if (const auto* d = std::get_if<double>(&v)) return vb::CStr(*d);
  return {};
}

// The leading number of a cell's value (0 when it begins with none).
std::int32_t NumberOf(const codejock::ReportValue& v) {
  if (const auto* n = std::get_if<std::int32_t>(&v)) return *n;
  if (const auto* d = std::get_if<double>(&v)) return vb::CLng(*d);
  // An empty cell becomes "" in TextOf and ends as 0, which matches none of the action cases in
  // this code.
  return vb::CLng(vb::Val(TextOf(v)));
}

// Removes every occurrence of a word unless it is the whole text.
std::string WithoutWord(const std::string& sText, const std::string& sWord) {
  // Cutting the word out leaves its separator behind: "[Any Categories]; Work" becomes "; Work".
  // The callers therefore pass the result through Normalised before storing it. A cell that holds
  // only the word keeps it, since it is then the rule's whole condition.
  if (sText == sWord) return sText;
  return text::Replace(sText, sWord, "");
}

// ";" read as ",", then the names once each, joined by ", ".
std::string Normalised(const std::string& sText) {
  // RemoveRepeats needs somewhere to report this, but the answer isn't used here.
  bool bAllRepeats = false;
  return mQueries::RemoveRepeats(text::Replace(sText, ";", ","), bAllRepeats);
}

// The texts a Value cell of an action with a fixed list offers (Outlook 2003
// has fewer).
std::vector<std::pair<std::string, std::int32_t>> ValueList(std::int32_t lCatAction) {
  const bool b2003 = G().glOutlookVersion == 11;
  switch (lCatAction) {
    // The numbers only accompany the captions in the list. CatActions_ValueChanging compares
    // captions and stores the text, so changing a caption here also changes which stored values
    // are still accepted.
    case 8:
      return {{"No Change", 1}, {"Mark as Read", 2}, {"Mark as Unread", 3}};
    case 16:
    case 32:
      // "Add Attachment" keeps the number 3 in both lists, so the shorter list has a gap at 2.
      if (b2003) return {{"No Attachment", 1}, {"Add Attachment", 3}};
      return {{"Add Neither", 1}, {"Add Email Text", 2}, {"Add Attachment", 3}, {"Add Both", 4}};
    case 64:
      return {{"Low", 0}, {"Normal", 1}, {"High", 2}};
    case 128: {
      std::vector<std::pair<std::string, std::int32_t>> list;
      if (b2003)
        list = {{"Add Flag", 0}};
      else
        list = {{"Today", 0}, {"Tomorrow", 1}, {"This Week", 2}, {"Next Week", 3}, {"No Date", 4}};
      // These two close both forms of the list under the same numbers, so for 11 the list runs 0,
      // 5, 6.
      list.emplace_back("Mark Complete", 5);
      list.emplace_back("Clear Flag", 6);
      return list;
    }
    default:
      return {};
  }
}

// The Value a rule gets when its action changes to lCatAction.
std::string ResetValue(std::int32_t lCatAction) {
  // For actions with a fixed list the text must be one of the captions in ValueList, because it is
  // written to the cell without being checked against that list. That is why actions 16 and 32
  // need a different default for version 11, whose list has no "Add Both".
  switch (lCatAction) {
    case 8:
      return "No Change";
    case 16:
    case 32:
      return G().glOutlookVersion == 11 ? "Add Attachment" : "Add Both";
    case 64:
      return "Normal";
    case 128:
      return "Clear Flag";
    case 256:
      return "Follow up";
    case 512:
      return "0";
    // Actions 1, 2 and 4 start empty, as their folder or categories have still to be chosen.
    default:
      return {};
  }
}

}  // namespace

// Prepares the cell's column for the edit about to start and leaves Cancel alone. Buttons and
// choice list belong to the column and are shared by its rows, so the Value column has to be set
// up again for each edit according to the rule's action. EditCell calls this too, so that edits
// started by the program get the same preparation.
void Form::CatActions_RequestEdit(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                  const codejock::ReportRecordItemPtr& Item, bool& Cancel) {
  std::int32_t lColumnIndex = -1, lCatActionIndex = 0;
  (void)Cancel;
  TopLevel({"frmCatActions.CatActions_RequestEdit(Row,Column,Item,Cancel)",
            [&] {
              return Values{Variant::Object("ReportRow", static_cast<bool>(Row)),
                            Variant::Object("ReportColumn", static_cast<bool>(Column)),
                            Variant::Object("ReportRecordItem", static_cast<bool>(Item)), Cancel};
            },
            "lColumnIndex,lCatActionIndex",
            [&] {
              return Values{lColumnIndex, lCatActionIndex};
            }},
           [&] {
             lColumnIndex = Column->ItemIndex();
             // The tag is cleared first because the same Value cell may have been tagged under
             // action 2 or 4 and now belong to an action without categories.
             Item->Tag("");
             if (lColumnIndex == kColCategories) {
               Item->Tag(kCategoriesTag);
               codejock::ReportConstraints& list = Column->Constraints();
               // The names are copied from the hidden Constraints column, so the special words are
               // added to this column's list only. Each word goes in at place 1 ahead of the one
               // before, which leaves "[No Categories]" on top, then "[Any Categories]", then
               // "[Folder Name]".
               hooks::Editor().CopyConstraints(list, CategoryConstraints());
               for (const char* word : {"[Folder Name]", "[Any Categories]", "[No Categories]"})
                 hooks::Editor().InsertConstraint(word, list, 1);
               return;
             }
             if (lColumnIndex != kColValue) return;
             // Without this, the buttons of the rule edited before would remain and more would be
             // added beside them. Actions 256 and 512 add none, so their cells show no button.
             Column->RemoveButtons();
             lCatActionIndex = NumberOf(Row->Record()->Item(kColAction)->Value());
             codejock::ReportConstraints& list = Column->Constraints();
             Column->ConstraintEdit(false);
             switch (lCatActionIndex) {
               case 1:
                 Column->AddExpandButton(true);
                 Column->AddComboButton(true);
                 Column->AllowEdit(true);
                 list.DeleteAll();
                 // This entry is a command and not a value: CatActions_ValueChanging turns it into
                 // an empty value and caption.
                 list.Add("Erase Selection", 0);
                 break;
               case 2:
               case 4:
                 Item->Tag(kCategoriesTag);
                 Column->AddExpandButton(true);
                 Column->AddComboButton(true);
                 Column->AllowEdit(true);
                 hooks::Editor().CopyConstraints(list, CategoryConstraints());
                 hooks::Editor().InsertConstraint("[Folder Name]", list, 1);
                 // Inserted last, so it stands above "[Folder Name]". Only one of the two words is
                 // offered, "[Prompt]" for action 2 and "[All Categories]" for action 4.
                 hooks::Editor().InsertConstraint(lCatActionIndex == 2 ? "[Prompt]" : "[All Categories]", list, 1);
                 break;
               case 8:
               case 16:
               case 32:
               case 64:
               case 128:
                 Column->AddComboButton(true);
                 Column->AllowEdit(true);
                 list.DeleteAll();
                 // The list is filled again at each edit because these actions share the column
                 // but not their captions. CatActions_ValueChanging later checks the new text
                 // against this same list.
                 for (const auto& [caption, data] : ValueList(lCatActionIndex)) list.Add(caption, data);
                 break;
               default:
                 break;
             }
           });
}

// Decides by column whether NewValue is acceptable, may rewrite it, and then stores it in the cell
// itself. Changing a rule's action also resets the Value cell beside it. Setting Cancel refuses
// the edit, and the cell's value then stays as it was.
void Form::CatActions_ValueChanging(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                    const codejock::ReportRecordItemPtr& Item, codejock::ReportValue& NewValue,
                                    bool& Cancel) {
  std::int32_t lColumnIndex = -1, lCatActionIndex = 0, lActionSetting = 0;
  const bool bDone =
      TopLevel({"frmCatActions.CatActions_ValueChanging(Row,Column,Item,NewValue,Cancel)",
                [&] {
                  return Values{Variant::Object("ReportRow", static_cast<bool>(Row)),
                                Variant::Object("ReportColumn", static_cast<bool>(Column)),
                                Variant::Object("ReportRecordItem", static_cast<bool>(Item)), TextOf(NewValue), Cancel};
                },
                "lColumnIndex,lCatActionIndex,lActionSetting",
                [&] {
                  return Values{lColumnIndex, lCatActionIndex, lActionSetting};
                }},
               [&] {
                 lColumnIndex = Column->ItemIndex();
                 const codejock::ReportRecordPtr& record = Row->Record();
                 switch (lColumnIndex) {
                   case kColCategories:
                     // Only text is normalised; a value of another type is stored unchanged.
                     if (const auto* s = std::get_if<std::string>(&NewValue)) {
                       std::string sValue = WithoutWord(*s, "[No Categories]");
                       sValue = WithoutWord(sValue, "[Any Categories]");
                       NewValue = Normalised(sValue);
                     }
                     break;
                   case kColAction: {
                     // Choosing the same action again must not reset the rule's Value, so the
                     // reset below is skipped. The number and the text must both agree: 1 and "1"
                     // count as the same.
                     if (NumberOf(NewValue) == NumberOf(Item->Value()) && TextOf(NewValue) == TextOf(Item->Value()))
                       break;
                     const codejock::ReportRecordItemPtr value = record->Item(kColValue);
                     lCatActionIndex = NumberOf(NewValue);
                     const std::string sReset = ResetValue(lCatActionIndex);
                     // The old Value means nothing to the new action. Going from 8 with "Mark as
                     // Read" to 64 leaves "Normal", and going from 8 to 1 leaves the cell empty.
                     // Value and caption are set together so that the grid shows what is stored.
                     value->Value(sReset);
                     value->Caption(sReset);
                     // The cell stores the action's number but shows its name, so the caption is
                     // set separately.
                     Item->Caption(mCatActions::CatActionCaption(lCatActionIndex));
                     break;
                   }
                   case kColValue: {
                     lCatActionIndex = NumberOf(record->Item(kColAction)->Value());
                     const std::string sNew = TextOf(NewValue);
                     switch (lCatActionIndex) {
                       case 1:
                         // A folder is stored as a pair of identifiers that only the picker
                         // supplies. An edit can therefore only empty the cell, and any other
                         // typed text is refused. The picker writes to the cell directly and
                         // doesn't depend on this check.
                         if (sNew == "Erase Selection") {
                           NewValue = std::string();
                           Item->Caption("");
                         } else if (sNew.empty()) {
                           Item->Caption("");
                         } else {
                           Cancel = true;
                         }
                         break;
                       case 2:
                         if (std::holds_alternative<std::string>(NewValue)) NewValue = Normalised(sNew);
                         break;
                       case 4:
                         if (std::holds_alternative<std::string>(NewValue))
                           NewValue = Normalised(WithoutWord(sNew, "[All Categories]"));
                         break;
                       case 8:
                       case 16:
                       case 32:
                       case 64:
                       case 128: {
                         // Refused until a caption matches exactly, including its case. An empty
                         // text is refused as well, since no caption of these actions is empty.
                         Cancel = true;
                         for (const codejock::ReportConstraint& entry : Column->Constraints().All()) {
                           if (entry.Caption != sNew) continue;
                           Cancel = false;
                           break;
                         }
                         break;
                       }
                       case 512:
                         // The numeric test comes first so that CDbl gets only text that can be
                         // converted. A failed check leaves the handler with its message, and the
                         // edit is then cancelled through bDone. "0", the value ResetValue gives,
                         // passes, while "-1" does not.
                         HuntERR31::Check(vb::IsNumeric(sNew), ERR_APP_MESSAGE,
                                          "The Follow Up Days must be numeric, please try again.");
                         HuntERR31::Check(vb::CDbl(sNew) >= 0, ERR_APP_MESSAGE,
                                          "The Follow Up Days must be a positive number, please try again.");
                         break;
                       default:
                         break;
                     }
                     break;
                   }
                   case kColSetting: {
                     // As with the fixed lists, the edit is refused until a caption matches, but
                     // here the entry's number is stored and the caption only shown.
                     Cancel = true;
                     const std::string sNew = TextOf(NewValue);
                     for (const codejock::ReportConstraint& entry : Column->Constraints().All()) {
                       if (entry.Caption != sNew) continue;
                       lActionSetting = entry.Data;
                       // The entry with -1 asks for the settings dialog and is not a setting. The
                       // timer is started and Cancel stays true, so -1 is never stored in the
                       // cell.
                       if (lActionSetting == -1) {
                         ShowCatActOptTimer.Interval(100);
                         ShowCatActOptTimer.Enabled(true);
                         break;
                       }
                       Item->Caption(sNew);
                       NewValue = lActionSetting;
                       CatActions.Populate();
                       Cancel = false;
                       break;
                     }
                     break;
                   }
                   default:
                     break;
                 }
                 // Leaves before anything is written, so a refused edit keeps the cell's old
                 // value.
                 if (Cancel) return;
                 Item->Value(NewValue);
                 // A value of a fixed list or a typed text shows as it is; a folder
                 // keeps its name as the caption.
                 if (lColumnIndex == kColValue && lCatActionIndex != 1) Item->Caption(TextOf(NewValue));
               });
  // An error inside the handler, including a failed check of the Follow Up Days, refuses the edit
  // instead of letting the new value through.
  if (!bDone) Cancel = true;
}

// The new value has already been stored by CatActions_ValueChanging, so all that remains is to
// mark the window as changed.
void Form::CatActions_ValueChanged(const codejock::ReportRowPtr& Row, const codejock::ReportColumnPtr& Column,
                                   const codejock::ReportRecordItemPtr& Item) {
  TopLevel({"frmCatActions.CatActions_ValueChanged(Row,Column,Item)",
            [&] {
              return Values{Variant::Object("ReportRow", static_cast<bool>(Row)),
                            Variant::Object("ReportColumn", static_cast<bool>(Column)),
                            Variant::Object("ReportRecordItem", static_cast<bool>(Item))};
            }},
           [&] { MarkChanged(); });
}

// Runs the picker that suits the cell whose expand button was pressed and writes the result
// straight into the cell. That bypasses CatActions_ValueChanging, so this method normalises the
// text, sets a folder's caption and marks the window as changed on its own.
void Form::CatActions_InplaceButtonDown(const codejock::ReportInplaceButton& Button) {
  std::int32_t lCatActionIndex = 0;
  std::string sOldCriteria, sNewCriteria, sFolderName;
  Globals& g = G();
  Handled({"frmCatActions.CatActions_InplaceButtonDown(Button)",
           [&] { return Values{Variant::Object("ReportInplaceButton")}; },
           "mlEditRow,mlEditColumn,lCatActionIndex,sOldCriteria,sNewCriteria,sFolderName",
           [&] { return Values{mlEditRow, mlEditColumn, lCatActionIndex, sOldCriteria, sNewCriteria, sFolderName}; }},
          [&] {
            if (Button.Id != codejock::xtpReportExpandButtonId) return;
            hooks::Editor().GetButtonRC(Button, CatActions, mlEditRow, mlEditColumn);
            // The Setting column has no picker here: the timer is started in the same way as for
            // the -1 entry of its list, and the cell isn't touched.
            if (mlEditColumn == kColSetting) {
              ShowCatActOptTimer.Interval(100);
              ShowCatActOptTimer.Enabled(true);
              return;
            }
            // Record and item are fetched once, before Populate lays the rows out again, because
            // mlEditRow need not point at the same rule afterwards.
            const codejock::ReportRecordPtr record = CatActions.Row(mlEditRow)->Record();
            const codejock::ReportRecordItemPtr item = record->Item(mlEditColumn);
            // The flag stays up while a picker is open. It must come down on both ways out, at the
            // end of this block and in the clean-up after a failure.
            g.gbInPlaceButton = true;
            // An edit still open in the grid is ended before the cell's value is read and a picker
            // appears.
            if (CatActions.EditedItem()) CatActions.EditItem(nullptr, nullptr);
            sOldCriteria = TextOf(item->Value());
            bool bPicked = false;
            if (mlEditColumn == kColCategories) {
              // A plain Replace is used and not WithoutWord, so a cell that holds only "[Any
              // Categories]" opens the picker with no category chosen.
              std::string sCurrent = text::Replace(sOldCriteria, "[No Categories]", "");
              sCurrent = Normalised(text::Replace(sCurrent, "[Any Categories]", ""));
              sNewCriteria = GetCategories(sCurrent);
              bPicked = true;
            } else if (mlEditColumn == kColValue) {
              lCatActionIndex = NumberOf(record->Item(kColAction)->Value());
              if (lCatActionIndex == 1) {
                GetFolderData(sNewCriteria, sFolderName);
                // GetFolderData leaves the identifier empty when no folder was chosen. Taking the
                // old value back makes the comparison below find no change, and the caption is
                // left as it was.
                if (sNewCriteria.empty())
                  sNewCriteria = sOldCriteria;
                else
                  item->Caption(sFolderName);
                bPicked = true;
              } else if (lCatActionIndex == 2) {
                sNewCriteria = GetCategories(sOldCriteria);
                bPicked = true;
              } else if (lCatActionIndex == 4) {
                sNewCriteria = GetCategories(Normalised(text::Replace(sOldCriteria, "[All Categories]", "")));
                bPicked = true;
              }
            }
            // Picking what the cell already holds neither writes to it nor marks the window as
            // changed.
            if (bPicked && sNewCriteria != sOldCriteria) {
              item->Value(sNewCriteria);
              MarkChanged();
            }
            g.gbInPlaceButton = false;
            CatActions.Populate();
            // For a category cell the timer starts after a pick, whether or not the value changed.
            // The tag comes from the RequestEdit that opened the cell.
            if (item->Tag() == kCategoriesTag) {
              EditTimer.Interval(1);
              EditTimer.Enabled(true);
            }
          },
          {.cleanUp = [&](Failure&) { g.gbInPlaceButton = false; }});
}

// Takes the window out of its modal state, shows the category picker over it and then has the
// window shown again by its owner. The picker's text is returned as it came; comparing and storing
// it is left to the caller.
std::string Form::GetCategories(const std::string& sCurrentCategories) {
  return PassOn({"frmCatActions.GetCategories(sCurrentCategories)", [&] { return Values{sCurrentCategories}; }}, [&] {
    // The lock spans the hiding and showing of the window and is released before the picker opens,
    // so it isn't held while the user chooses.
    SetWindowLock();
    // Hiding ends the modal showing; the window stays on screen
    // while Outlook's own modal dialog runs.
    Hide();
    Visible(true);
    mWindowLock.reset();
    platform::HWND hWndOwner = 0;
    const std::string sResult =
        mActions::CategoryPicker(sCurrentCategories, this, hWndOwner, "Choose Outlook Categories", nullptr);
    // The window comes back through its owner: the Menu Builder when it
    // owns the window, else the hidden form.
    if (hooks::MenuBuilder().Loaded() && hooks::MenuBuilder().Exists() && mhWndOwner != 0 &&
        mhWndOwner == hooks::MenuBuilder().Report().Window().hWnd())
      hooks::MenuBuilder().Report().ShowCatActions();
    else
      hooks::AddIn().ShowCatActions();
    return sResult;
  });
}

}  // namespace qy::frmCatActions
