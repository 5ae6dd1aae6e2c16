// The executors of the category actions' outcome that work on the item
// itself: the move to another folder and the follow-up flag, with the
// "This Week" and "Next Week" dates of tasks from Outlook's calendar
// settings. The task and appointment creators live in mCatActions.cpp.
#include <string>

#include "categories/mCatActions.h"
#include "categories/mToolsItems.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mShared.h"
#include "platform/Ansi.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mCatActions {
namespace {

// What the executors keep while the add-in runs: the last move asked for
// from an item window, and the two calendar settings once read.
struct ExecutorState {
  std::string sLastItemEntryID;
  std::string sLastFolderID;
  bool bFirstDayRead = false;
  std::int32_t lFirstDayOfWeek = 0;
  bool bWorkDaysRead = false;
  std::int32_t lWorkDays = 0;
};

ExecutorState& S() {
  return P().State<ExecutorState>();
}

// The property of a follow-up flag's text on items other than mail.
constexpr const char* kMessageFlagProperty = "urn:schemas:httpmail:messageflag";

// Outlook's calendar options of the current user.
std::string CalendarKey() {
  return "Software\\Microsoft\\Office\\" + std::to_string(G().glOutlookVersion) + ".0\\Outlook\\Options\\Calendar";
}

// The first day of the week Outlook starts with (0 Sunday ... 6 Saturday):
// Sunday, the first day of the emulated machine's English (United States)
// regional settings, from which Outlook takes its calendar's first day.
constexpr std::int32_t kOutlookFirstDayOfWeek = 0;

// A calendar setting as a number, or lMissing when it is not there.
std::int32_t ReadCalendarSetting(const char* sName, std::int32_t lMissing) {
  return vb::CLng(mShared::ReadRegistry(platform::HKEY_CURRENT_USER, CalendarKey(), sName, Variant(lMissing), true));
}

double Today() {
  return vb::Now().DatePart().value;
}

// The day of the week of a date, 1 for Sunday ... 7 for Saturday.
std::int32_t WeekdayFromSunday(double dtmDate) {
  // Day 0, 30 December 1899, was a Saturday.
  const auto lDay = static_cast<std::int64_t>(dtmDate);
  return static_cast<std::int32_t>(((lDay + 6) % 7 + 7) % 7) + 1;
}

// The day of the week counted from lFirstDay (1 Sunday ... 7 Saturday).
std::int32_t WeekdayFrom(double dtmDate, std::int32_t lFirstDay) {
  return (WeekdayFromSunday(dtmDate) - lFirstDay + 7) % 7 + 1;
}

// The task members of an item reached late-bound: an item that is no task
// fails as the real object does.
outlook::TaskItem& Task(const outlook::ItemPtr& oItem) {
  auto* task = dynamic_cast<outlook::TaskItem*>(oItem.get());
  if (!task) throw outlook::NotSupported();
  return *task;
}

void SetTaskDates(const outlook::ItemPtr& oTaskItem, double dtmStartDate, double dtmDueDate) {
  outlook::TaskItem& task = Task(oTaskItem);
  task.StartDate(dtmStartDate);
  task.DueDate(dtmDueDate);
  task.DateCompleted(outlook::kNoneDate);
}

// The text as the system's ANSI code page carries it: characters it has no
// code for are lost the way a classic string conversion loses them.
std::string ThroughAnsi(const std::string& sText) {
  return platform::ansi::ToUtf8(platform::ansi::FromUtf8(sText));
}

// The flag of a mail, post, contact, distribution list or sharing item on
// Outlook 2007 and later.
bool FlagMessage(const outlook::ItemPtr& oItem, std::int32_t lFlagStatus, std::int32_t lFlagDays,
                 const std::string& sFlagText, std::int32_t lItemType, bool& bChanged) {
  if (lFlagStatus == 6) {
    oItem->ClearTaskFlag();
    bChanged = true;
  } else if (lFlagStatus != 7) {
    oItem->MarkAsTask(lFlagStatus);
    bChanged = true;
  }
  if (lFlagDays >= 0) {
    oItem->MarkAsTask(outlook::olMarkNoDate);
    const double dtmStart = Today() + lFlagDays;
    oItem->TaskStartDate(dtmStart);
    oItem->TaskDueDate(dtmStart);
    oItem->TaskCompletedDate(outlook::kNoneDate);
    bChanged = true;
  }
  if (!sFlagText.empty()) {
    if (lItemType == itemkinds::kMail) {
      oItem->FlagRequest(sFlagText);
    } else {
      oItem->PropertyAccessor()->SetProperty(kMessageFlagProperty, ThroughAnsi(sFlagText));
    }
    bChanged = true;
  }
  return bChanged;
}

// The dates of a task on Outlook 2007 and later.
bool FlagTask(const outlook::ItemPtr& oItem, std::int32_t lFlagStatus, std::int32_t& lFlagDays, bool& bChanged) {
  switch (lFlagStatus) {
    case 0:
      lFlagDays = 0;
      bChanged = true;
      break;
    case 1:
      lFlagDays = 1;
      bChanged = true;
      break;
    case 2:
      SetFlagThisWeek(oItem);
      bChanged = true;
      break;
    case 3:
      SetFlagNextWeek(oItem);
      bChanged = true;
      break;
    case 4:
      SetTaskDates(oItem, outlook::kNoneDate, outlook::kNoneDate);
      bChanged = true;
      break;
    case 5:
      if (!Task(oItem).Complete()) Task(oItem).MarkComplete();
      bChanged = true;
      break;
    default:
      break;
  }
  if (lFlagDays >= 0) {
    const double dtmStart = Today() + lFlagDays;
    SetTaskDates(oItem, dtmStart, dtmStart);
    bChanged = true;
  }
  return bChanged;
}

}  // namespace

void MoveToFolder(const outlook::ItemPtr& oItem, const std::string& sFolderID, bool bTestItem) {
  std::string sEntryID;
  TopLevel(
      {"mCatActions.MoveToFolder(oItem,sFolderID,bTestItem)",
       [&] {
         return Values{Variant::Object("Object", static_cast<bool>(oItem)), sFolderID, bTestItem};
       },
       "sEntryID,sLastItemEntryID,sLastFolderID",
       [&] {
         return Values{sEntryID, S().sLastItemEntryID, S().sLastFolderID};
       },
       ERR_SAVE_ONLY},
      [&] {
        std::int32_t lItemType = 0;
        if (!mTools::ValidOutlookItem(oItem, lItemType, "mCatActions.MoveToFolder")) return;
        ExecutorState& s = S();
        if (bTestItem) {
          // Of two requests in a row for the same item and folder (an
          // item window asks twice) the second is dropped.
          if (!IgnoreErrors([&] { sEntryID = oItem->EntryID(); }) || sEntryID.empty()) return;
          if (sEntryID == s.sLastItemEntryID && sFolderID == s.sLastFolderID) {
            s.sLastItemEntryID.clear();
            s.sLastFolderID.clear();
            return;
          }
          s.sLastItemEntryID = sEntryID;
          s.sLastFolderID = sFolderID;
        }
        const std::size_t comma = sFolderID.find(',');
        if (comma == std::string::npos) return;
        const std::string sFolderEntryID = sFolderID.substr(0, comma);
        const std::string sStoreID = sFolderID.substr(comma + 1);

        outlook::FolderPtr olFolder;
        IgnoreErrors([&] { olFolder = G().golApp->GetNamespace("MAPI")->GetFolderFromID(sFolderEntryID, sStoreID); });
        if (!olFolder) return;
        outlook::FolderPtr olParent;
        IgnoreErrors([&] { olParent = oItem->Parent(); });
        if (!olParent) return;
        if (olParent->DefaultItemType() != olFolder->DefaultItemType()) return;
        if (olParent->EntryID() == olFolder->EntryID() && olParent->StoreID() == olFolder->StoreID()) return;

        // The moved item is not kept; what may stay behind at the old
        // reference goes (nothing, in most stores: the failure is
        // ignored). A store that hands back the same object as the moved
        // item has left nothing behind: deleting it would delete the
        // moved item.
        outlook::ItemPtr olMoved;
        if (IgnoreErrors([&] { olMoved = oItem->Move(olFolder); }) && olMoved != oItem)
          IgnoreErrors([&] { oItem->Delete(); });
      });
}

bool SetFlagStatus(const outlook::ItemPtr& oItem, std::int32_t lFlagStatus, std::int32_t& lFlagDays,
                   const std::string& sFlagText, const std::string& sSource, std::int32_t& lItemType) {
  // A message not sent yet keeps its flag; items without Sent go on.
  bool bSent = true;
  if (IgnoreErrors([&] { bSent = oItem->Sent(); }) && !bSent) return false;

  bool bChanged = false;
  TopLevel({"mCatActions.SetFlagStatus(oItem,lFlagStatus,lFlagDays,sFlagText,sSource,lItemType)",
            [&] {
              return Values{Variant::Object("Object", static_cast<bool>(oItem)),
                            lFlagStatus,
                            lFlagDays,
                            sFlagText,
                            sSource,
                            lItemType};
            },
            "bChanged", [&] { return Values{bChanged}; }, ERR_SAVE_ONLY},
           [&] {
             if (lItemType == 0 && !mTools::ValidOutlookItem(oItem, lItemType, sSource + "->mCatActions.SetFlagStatus"))
               return;
             if (G().glOutlookVersion == 11) {
               if (lItemType != itemkinds::kMail && lItemType != itemkinds::kMeeting) return;
               if (lFlagStatus == 7) return;
               oItem->FlagStatus(lFlagStatus == 5   ? outlook::olFlagComplete
                                 : lFlagStatus == 6 ? outlook::olNoFlag
                                                    : outlook::olFlagMarked);
               bChanged = true;
               return;
             }
             switch (lItemType) {
               case itemkinds::kContact:
               case itemkinds::kDistList:
               case itemkinds::kMail:
               case itemkinds::kPost:
               case itemkinds::kSharing:
                 FlagMessage(oItem, lFlagStatus, lFlagDays, sFlagText, lItemType, bChanged);
                 break;
               case itemkinds::kTask:
                 FlagTask(oItem, lFlagStatus, lFlagDays, bChanged);
                 break;
               default:
                 break;
             }
           });
  return bChanged;
}

void SetFlagThisWeek(const outlook::ItemPtr& oTaskItem) {
  double dtmDueDate = 0;
  double dtmStartDate = 0;
  PassOn({"mCatActions.SetFlagThisWeek(oTaskItem)",
          [&] { return Values{Variant::Object("Object", static_cast<bool>(oTaskItem))}; }, "dtmStartDate,dtmDueDate",
          [&] {
            return Values{dtmStartDate, dtmDueDate};
          }},
         [&] {
           const double dtmToday = Today();
           const std::int32_t lDaysLeftThisWeek = 7 - WeekdayFrom(dtmToday, olFirstDayOfWeek());
           // The last work day of this week, never before today.
           dtmDueDate = dtmToday + lDaysLeftThisWeek;
           for (std::int32_t i = 0; i < lDaysLeftThisWeek; ++i) {
             if (olWorkDay(dtmDueDate)) break;
             dtmDueDate -= 1;
             if (dtmDueDate == dtmToday) break;
           }
           if (lDaysLeftThisWeek <= 2) {
             dtmStartDate = dtmDueDate;
           } else if (olWorkDay(dtmToday + 2)) {
             dtmStartDate = dtmToday + 2;
           } else if (olWorkDay(dtmToday + 1)) {
             dtmStartDate = dtmToday + 1;
           } else {
             dtmStartDate = dtmToday;
           }
           SetTaskDates(oTaskItem, dtmStartDate, dtmDueDate);
         });
}

void SetFlagNextWeek(const outlook::ItemPtr& oTaskItem) {
  double dtmDueDate = 0;
  double dtmStartDate = 0;
  PassOn({"mCatActions.SetFlagNextWeek(oTaskItem)",
          [&] { return Values{Variant::Object("Object", static_cast<bool>(oTaskItem))}; }, "dtmStartDate,dtmDueDate",
          [&] {
            return Values{dtmStartDate, dtmDueDate};
          }},
         [&] {
           const double dtmToday = Today();
           dtmStartDate = dtmToday + (8 - WeekdayFrom(dtmToday, olFirstDayOfWeek()));
           dtmDueDate = dtmStartDate + 6;
           // The first and the last work day of next week.
           for (int i = 0; i < 7 && !olWorkDay(dtmStartDate); ++i) dtmStartDate += 1;
           for (int i = 0; i < 7 && !olWorkDay(dtmDueDate); ++i) dtmDueDate -= 1;
           SetTaskDates(oTaskItem, dtmStartDate, dtmDueDate);
         });
}

std::int32_t olFirstDayOfWeek() {
  return PassOn({"mCatActions.olFirstDayOfWeek"}, [&] {
    ExecutorState& s = S();
    if (!s.bFirstDayRead) {
      std::int32_t lValue = ReadCalendarSetting("FirstDOW", -1);
      if (lValue == -1) {
        // Not set: Monday, read again next time.
        return 2;
      }
      // Outlook writes 0 (Sunday) to 6 (Saturday); anything else comes from a
      // damaged profile and counts as Outlook's own default, Sunday.
      if (lValue < 0 || lValue > 6) lValue = kOutlookFirstDayOfWeek;
      s.lFirstDayOfWeek = lValue;
      s.bFirstDayRead = true;
    }
    return s.lFirstDayOfWeek + 1;
  });
}

bool olWorkDay(double dtmDate) {
  return PassOn({"mCatActions.olWorkDay(dtmDate)", [&] { return Values{dtmDate}; }}, [&] {
    ExecutorState& s = S();
    std::int32_t lWorkDays = s.lWorkDays;
    if (!s.bWorkDaysRead) {
      lWorkDays = ReadCalendarSetting("WorkDay", -1);
      if (lWorkDays == -1) {
        // Not set: Monday to Friday, read again next time.
        lWorkDays = 124;
      } else {
        s.lWorkDays = lWorkDays;
        s.bWorkDaysRead = true;
      }
    }
    if (lWorkDays == 0) return true;
    return (lWorkDays & (1 << (8 - WeekdayFromSunday(dtmDate)))) != 0;
  });
}

}  // namespace qy::mCatActions
