/*
 * Shows a small borderless calendar that completes a date criterion with a picked day or month and
 * then closes itself. Below Outlook version 14 it takes the criterion from a toolbar combo box and
 * rewrites that box; from 14 on it opens by the engine's search box and sends a query string to
 * the filter or the search. A pick or a failed load sets mbUnload and leaves the closing to the
 * timer, which also closes a picker that is no longer in front. Unloading reads mbUnload to tell a
 * finished pick from an abandoned one, then drops the references and the shared instance.
 */
#include "query/frmDatePicker.h"

#include <cctype>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "core/mSharedWindows.h"
#include "platform/LocaleNames.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "query/mExplorerBarSearch.h"
#include "query/mQueries.h"

namespace qy {

namespace {

using HuntERR31::Trace;

struct DatePickerState {
  forms::Instance<frmDatePicker> form{[] { return forms::New<frmDatePicker>(P().machine()); }};
  // A picker still open when the process state ends closes with it.
  ~DatePickerState() {
    // Errors are swallowed because an exception leaving a destructor would end the process.
    if (const std::shared_ptr<frmDatePicker> f = form.Peek(); f && f->IsLoaded()) IgnoreErrors([&] { f->Unload(); });
  }
};

DatePickerState& State() {
  return P().State<DatePickerState>();
}

// SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
constexpr std::int32_t kKeepInsideFlags = 532;

// The calendar's style file for the Office theme: the column of the report
// grids and the calendar in the theme table ("" for the built-in look).
std::string CalendarOffice2007Images() {
  // Stays null for a theme without a case, and the default returns before a path is built from it.
  // Themes may share a file: 6 and 15 both give qySilver2010.dll.
  const char* sFile = nullptr;
  switch (G().glOfficeTheme) {
    case 2:
      sFile = "qySilver.dll";
      break;
    case 3:
      sFile = "qyBlack.dll";
      break;
    case 4:
      sFile = "qyAqua.dll";
      break;
    case 5:
      sFile = "qyBlue2010.dll";
      break;
    case 6:
    case 15:
      sFile = "qySilver2010.dll";
      break;
    case 7:
      sFile = "qyBlack2010.dll";
      break;
    case 8:
    case 9:
    case 10:
    case 19:
      sFile = "qyWhite2013.dll";
      break;
    default:
      return {};
  }
  return (G().gsThemesFolder / sFile).string();
}

// The month shown: the first visible day may belong to the month before.
OleDate MonthOnDisplay(const codejock::DatePicker& picker) {
  // With a grid that starts no more than a week before the 1st, seven days on lies in the month
  // shown: a first visible day of 26 February 2024 gives 4 March.
  return OleDate{picker.FirstVisibleDay() + 7};
}

}  // namespace

std::shared_ptr<frmDatePicker> frmDatePicker::Instance() {
  return State().form.Get();
}

bool frmDatePicker::Exists() {
  return State().form.Exists();
}

frmDatePicker::frmDatePicker(platform::Machine& machine) : Form(machine, "frmDatePicker") {
  DatePickTimer.TimerEvent = [this] { DatePickTimer_Timer(); };
  DatePicker.SelectionChanged = [this] { DatePicker_SelectionChanged(); };
  DatePicker.MonthChanged = [this] { DatePicker_MonthChanged(); };
}

void frmDatePicker::Design() {
  Caption("Date Picker");
  BorderStyle(0);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  Width(3195);
  Height(2715);
  // Off until Form_Load has placed the form: a tick while another window is in front would unload
  // it.
  DatePickTimer.Enabled(false);
  DatePickTimer.Interval(100);
  DatePicker.Move(120, 120, 2295, 2295);
}

void frmDatePicker::Form_Load() {
  std::int32_t lWidth = 0, lHeight = 0;
  double dTop = 0;
  const Globals& g = G();
  Handled({"frmDatePicker.Form_Load",
           {},
           "msCriteria,ComboType,gsActionNode,lWidth,lHeight",
           [&] {
             return Values{msCriteria, mlComboType, g.gsActionNode, lWidth, lHeight};
           }},
          [&] {
            Trace("frmDatePicker.Form_Load");
            codejock::CalendarGlobals().ResourceImagesFile = CalendarOffice2007Images();
            if (g.glOutlookVersion > 11) {
              DatePicker.SetOffice2007Theme();
              DatePicker.VisualTheme(codejock::xtpCalendarThemeOffice2007);
            }
            mbUnload = false;
            // Must come before the placing below, which uses molComboBox. From version 14 on it is
            // skipped, so molExplorer, msCriteria and mlComboType have to be set before the form
            // loads.
            if (g.glOutlookVersion < 14) LoadToolbarCombo();

            // One month; the calendar's top 5 pixels lie above the form.
            DatePicker.GetMinReqRect(lWidth, lHeight, 1, 1);
            const double tppX = TwipsPerPixelX();
            const double tppY = TwipsPerPixelY();
            // GetMinReqRect gives pixels, Move takes twips. With lHeight 150 the calendar is 160
            // pixels tall and runs from -5 to 155, while the form is 155 tall and cuts off the
            // part above its top.
            DatePicker.Move(0, -5 * tppY, lWidth * tppX, (lHeight + 10) * tppY);
            const double dWidth = lWidth * tppX;
            const double dHeight = (lHeight + 5) * tppY;
            if (g.glOutlookVersion < 14) {
              Move(molComboBox->Left() * tppX, (molComboBox->Top() + molComboBox->Height()) * tppY, dWidth, dHeight);
            } else {
              PositionDatePickerToSearchTextBox(dWidth, dHeight);
            }
            // Keeps the top asked for, so that a shift by CenterWindowToSelf can be noticed. In
            // pixels, a box at 700 that is 22 high gives 722; a form 155 high then moves to 722 -
            // 155 - 22 = 545 and ends where the box begins.
            dTop = Top();
            mShared::CenterWindowToSelf(hWnd(), -1, kKeepInsideFlags);
            // No room below the combo box: the picker opens above it.
            if (g.glOutlookVersion < 14 && Top() != dTop) Top(dTop - Height() - molComboBox->Height() * tppY);

            DatePicker.ShowTodayButton(false);
            DatePicker.ShowNoneButton(true);
            SetMonthCaption();
            // Today marked; one day at a time.
            DatePicker.HighlightToday(true);
            DatePicker.MaxSelectionCount(1);
            DatePickTimer.Interval(100);
            DatePickTimer.Enabled(true);
          },
          {.cleanUp =
               [&](Failure& failure) {
                 // The flag is set just around the DisplayTaglocityFolder call and stays true when
                 // that call throws, so the prompt learns whether the folder was displayed before
                 // the failure.
                 if (failure.error.number == ERR_SAVE_ONLY && g.gSearchEngineType == 16 && g.glOutlookVersion >= 14)
                   mExplorerBar::TaglocityErrorPrompt(failure, !mbErrorDisplayTaglocityFolder);
               },
           .after =
               [&] {
                 // A failed load closes through the timer instead of unloading a form that is
                 // still loading. mbUnload makes the next tick, 1 ms on, close it even when it is
                 // in front, and until then it waits off screen.
                 mbUnload = true;
                 IgnoreErrors([&] { Move(-10000, -10000); });
                 DatePickTimer.Interval(1);
                 DatePickTimer.Enabled(true);
               }});
}

void frmDatePicker::LoadToolbarCombo() {
  const Globals& g = G();
  PassOn({"frmDatePicker.LoadToolbarCombo", {}, "gsActionNode", [&] { return Values{g.gsActionNode}; }}, [&] {
    if (!g.golApp) HuntERR31::RaiseObjectNotSet();
    molExplorer = g.golApp->ActiveExplorer();
    if (!molExplorer) HuntERR31::RaiseObjectNotSet();
    molComboBar = molExplorer->CommandBars()->Item(g.gsAppTitle);
    // The box is found by its tag, the action node. The cast gives null both for no control and
    // for a control of another class, so the one test below covers both.
    molComboBox = std::dynamic_pointer_cast<office::CommandBarComboBox>(
        molComboBar->FindControl(office::msoControlComboBox, {}, g.gsActionNode));
    if (!molComboBox) HuntERR31::RaiseObjectNotSet();
    msCriteria = hooks::Menus().GetExplCombo(g.gsActionNode)->Criteria();
    // The box carries its type in HelpContextId, 1 for a filter and 2 for a search; Form_Unload
    // compares the same property to find other boxes of this type.
    mlComboType = molComboBox->HelpContextId();
  });
}

void frmDatePicker::PositionDatePickerToSearchTextBox(double lWidth, double lHeight) {
  platform::HWND hWndSearch = 0;
  const Globals& g = G();
  PassOn({"frmDatePicker.PositionDatePickerToSearchTextBox(lWidth,lHeight)",
          [&] {
            return Values{lWidth, lHeight};
          },
          "hWndSearch,SearchEngineType",
          [&] {
            return Values{static_cast<std::int64_t>(hWndSearch), g.gSearchEngineType};
          }},
         [&] {
           // Local copies, so that whatever GetExplWrap does to its arguments leaves molExplorer
           // alone.
           outlook::ExplorerPtr olWindow = molExplorer;
           office::CommandBarPtr olNoComboBar;
           std::string sNoKey;
           const MainWindowPtr wrap = hooks::AddIn().GetExplWrap(olWindow, olNoComboBar, sNoKey, false);
           bool bHiddenFilterBox = false;
           switch (g.gSearchEngineType) {
             case 4:
               hWndSearch = wrap->hWndInstantSearch();
               if (hWndSearch == 0) {
                 // A filter needs no search box: its picker opens centred.
                 if (mlComboType == 1) {
                   bHiddenFilterBox = true;
                   break;
                 }
                 mExplorerBar::ShowInstantSearchHiddenInfo();
                 Raise(ERR_CANCEL, "The search input box is not visible.");
               }
               break;
             case 8:
               hWndSearch = wrap->hWndLookeenSearch();
               break;
             case 16:
               mbErrorDisplayTaglocityFolder = true;
               mExplorerBar::DisplayTaglocityFolder(molExplorer);
               mbErrorDisplayTaglocityFolder = false;
               hWndSearch = wrap->hWndTaglocitySearch();
               break;
             default:
               break;
           }
           platform::RECT rect{};
           if (hWndSearch != 0 && Win().GetWindowRect(hWndSearch, rect)) {
             // Window rectangles are in screen pixels, the form in twips. A bottom edge at 100
             // puts the picker at 103 pixels, which at 15 twips per pixel is 1545.
             Move(rect.left * TwipsPerPixelX(), (rect.bottom + 3) * TwipsPerPixelY(), lWidth, lHeight);
             return;
           }
           // An engine type without a case above also arrives here with no window. ERR_SAVE_ONLY
           // is the number Form_Load's cleanup looks for before it shows the Taglocity prompt.
           if (!bHiddenFilterBox)
             HuntERR31::CheckContinue(g.gSearchEngineType == 8, ERR_SAVE_ONLY,
                                      "GetWindowRect failed for the search text box",
                                      "frmDatePicker.PositionDatePickerToSearchTextBox");
           Move(0, 0, lWidth, lHeight);
           mShared::CenterToForegroundMonitor(hWnd(), -1, 0);
         });
}

void frmDatePicker::SetMonthCaption() {
  PassOn({"frmDatePicker.SetMonthCaption"}, [&] {
    const std::int32_t lMonth = MonthOnDisplay(DatePicker).Parts().month;
    // The calendar's None button serves as the button for picking the whole month, so it carries
    // the month's name.
    DatePicker.NoneButtonCaption(
        platform::LocaleMonthName(P().machine().system().GetSystemDefaultUILanguage(), lMonth));
    // A name with a question mark in it is not shown. DatePicker_MonthChanged then leaves the
    // caption alone, so the button stays hidden for the rest of this picker.
    if (DatePicker.NoneButtonCaption().find('?') != std::string::npos) DatePicker.ShowNoneButton(false);
  });
}

void frmDatePicker::DatePicker_MonthChanged() {
  TopLevel({"frmDatePicker.DatePicker_MonthChanged"}, [&] {
    if (DatePicker.ShowNoneButton()) SetMonthCaption();
  });
}

std::string frmDatePicker::PickedDate() {
  if (DatePicker.SelectionCount() > 0) return mDateTime::StrFromDate(OleDate{DatePicker.SelectionBlock(0).DateBegin});
  // No selected day means the month itself was picked: March 2024 on display gives "Mar/2024".
  return text::Left(DatePicker.NoneButtonCaption(), 3) + "/" + std::to_string(MonthOnDisplay(DatePicker).Parts().year);
}

void frmDatePicker::DatePicker_SelectionChanged() {
  std::int32_t lIndex = 0;
  std::string sDate, sQueryString;
  const Globals& g = G();
  Handled(
      {"frmDatePicker.DatePicker_SelectionChanged",
       {},
       "lIndex,sDate,sQueryString,ComboType",
       [&] {
         return Values{lIndex, sDate, sQueryString, mlComboType};
       }},
      [&] {
        // Stopped before Hide takes the form from the front. A tick during the work below would
        // find mbUnload still false, unload the form as abandoned and reset the combo box in use
        // here.
        DatePickTimer.Enabled(false);
        Hide();
        sDate = PickedDate();
        // A criterion completed before loses its date.
        const std::size_t lDot = msCriteria.rfind('.');
        // Cuts the last part when the text ends in a digit or that part has three characters:
        // "Received.Mar/2024" becomes "Received", so the new date replaces the old one instead of
        // following it.
        if (!msCriteria.empty() && lDot != std::string::npos &&
            (std::isdigit(static_cast<unsigned char>(msCriteria.back())) ||
             text::Len(std::string_view(msCriteria).substr(lDot + 1)) == 3))
          msCriteria.erase(lDot);
        if (g.glOutlookVersion < 14) {
          // A day starts with a digit and is shown as a short date; a month such as "Mar/2024"
          // starts with a letter and is shown as it stands.
          const bool bDay = !sDate.empty() && std::isdigit(static_cast<unsigned char>(sDate.front()));
          const std::string sCaption =
              text::Replace(msCriteria, ".", " ") + " " + (bDay ? vb::ShortDate(mDateTime::DateFromStr(sDate)) : sDate);
          molComboBox->Caption(sCaption);
          msCriteria += "." + sDate;
          // Each pass removes the first entry, as the others move up, so the box must hold four
          // entries here. AddItem at 1 pushes earlier ones down, so adding from last to first
          // gives plain, Not, Or, Or Not.
          for (lIndex = 1; lIndex <= 4; ++lIndex) molComboBox->RemoveItem(1);
          molComboBox->AddItem("Or Not " + sCaption, 1);
          molComboBox->AddItem("Or " + sCaption, 1);
          molComboBox->AddItem("Not " + sCaption, 1);
          molComboBox->AddItem(sCaption, 1);
          molComboBox->ListIndex(1);
          hooks::Menus().SetComboWidth(molComboBox);
          // The wrapper binds the box again: its element and lists follow
          // the new criterion.
          const QueryComboPtr oExplCombo = hooks::Menus().GetExplCombo(molComboBox->Tag());
          oExplCombo->Criteria(msCriteria);
          oExplCombo->Combo(molComboBox);
        } else {
          msCriteria += "." + sDate;
          // The ribbon's term of a plain date criterion (no group, no
          // list): the query builder's, joined with AND.
          sQueryString = mQueries::BuildQueryString(msCriteria, "Date", mlComboType, 1);
          // A filter goes to the view whatever the engine is; a search goes to the engine in use,
          // and an engine type without a case gets nothing.
          if (mlComboType == 1) {
            mQueries::AddFilterString(molExplorer, sQueryString);
          } else if (mlComboType == 2) {
            switch (g.gSearchEngineType) {
              case 4:
                mExplorerBar::AddInstantSearchString(molExplorer, sQueryString, mlRibbonItemDropDownIndex, mbShiftKey);
                break;
              case 8: {
                outlook::ExplorerPtr olWindow = molExplorer;
                office::CommandBarPtr olNoComboBar;
                std::string sNoKey;
                hooks::AddIn()
                    .GetExplWrap(olWindow, olNoComboBar, sNoKey, false)
                    ->AddLookeen2010SearchString(sQueryString, mlRibbonItemDropDownIndex, true, mbShiftKey);
                break;
              }
              case 16:
                mExplorerBar::AddTaglocitySearchString(molExplorer, sQueryString, mlRibbonItemDropDownIndex,
                                                       mbShiftKey);
                break;
              default:
                break;
            }
          }
        }
        // Marks the pick as finished: the next tick closes the form even if it is in front, and
        // Form_Unload then keeps the combo box.
        mbUnload = true;
        DatePickTimer.Enabled(true);
      },
      {.after = [&] {
        // The body stops the timer and hides the form early, so a failure after that would leave
        // it loaded and out of sight with nothing to close it.
        mbUnload = true;
        DatePickTimer.Enabled(true);
      }});
}

void frmDatePicker::DatePickTimer_Timer() {
  TopLevel({"frmDatePicker.DatePickTimer_Timer"}, [&] {
    // Stays open only while it is in front and no pick is finished. Otherwise the timer is stopped
    // before Unload, so that no further tick asks for the same unload.
    if (Win().GetForegroundWindow() == hWnd() && !mbUnload) return;
    DatePickTimer.Enabled(false);
    Unload();
  });
}

void frmDatePicker::Form_Unload(int& Cancel) {
  (void)Cancel;
  const Globals& g = G();
  TopLevel({"frmDatePicker.Form_Unload",
            {},
            "mbUnload,ComboType",
            [&] {
              return Values{mbUnload, mlComboType};
            }},
           [&] {
             Trace("frmDatePicker.Form_Unload");
             mbShiftKey = false;
             if (g.glOutlookVersion < 14 && molComboBar) {
               // Closed without a pick: the box never got its date, so it is hidden. The loop then
               // looks for another visible combo box of the same type and stops at the first.
               if (!mbUnload) {
                 if (molComboBox) molComboBox->Visible(false);
                 bool bTypeLeft = false;
                 const office::CommandBarControlsPtr olControls = molComboBar->Controls();
                 const std::int32_t lCount = olControls->Count();
                 for (std::int32_t i = 1; i <= lCount && !bTypeLeft; ++i) {
                   const office::CommandBarControlPtr olControl = olControls->Item(i);
                   bTypeLeft = olControl->Type() == office::msoControlComboBox && olControl->Visible() &&
                               olControl->HelpContextId() == mlComboType;
                 }
                 // No box of this type is left to remove, so the matching remove button is hidden
                 // too; a bar without that button is accepted.
                 if (!bTypeLeft) {
                   const office::CommandBarControlPtr olRemove =
                       molComboBar->FindControl({}, {}, mlComboType == 1 ? "RemoveFilters" : "RemoveSearches");
                   if (olRemove) olRemove->Visible(false);
                 }
               }
               // Comes after the hiding above, so the toolbar code finds the bar in its final
               // state.
               hooks::Menus().ApplyExplorerBar(molExplorer, molComboBar, mlComboType);
               if (mlComboType == 1) mQueries::ReApplySearch(molExplorer);
             }
           });
  // The references go before Release, which may give up the last hold on this form; no member may
  // be touched after it.
  molComboBox.reset();
  molComboBar.reset();
  molExplorer.reset();
  // The next opening starts with a fresh instance.
  if (State().form.Peek().get() == this) State().form.Release();
}

void frmDatePicker::Form_Terminate() {
  Trace("frmDatePicker.Form_Terminate");
}

}  // namespace qy
