// mCatActions: the category-action rules (Actions.xml, held in memory while
// the add-in runs), the engine that decides the actions of one trigger for
// one item, and the executors of its outcome (task, appointment, move,
// follow-up flag).
//
// The grid of the Category Actions window is filled from and written back
// to the rules document here too (mCatActionsReport.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "platform/outlook/OutlookTypes.h"

namespace qy::codejock {
class ReportControl;
}

namespace qy {

// The outcome of the category actions for one item.
struct typAction {
  std::int32_t ReadStatus = 0;
  std::int32_t CreateTask = 0;
  std::int32_t CreateAppt = 0;
  std::int32_t Importance = 3;
  std::int32_t FlagStatus = 7;
  std::int32_t FlagDays = -1;
  std::string FlagText;
  std::string FolderID;
  // Whether the outcome asks for a change of the follow-up flag (anything
  // but no text, FlagStatus 7 and no days).
  bool ChangesFlag() const { return !(FlagText.empty() && FlagStatus == 7 && FlagDays < 0); }
};

namespace mCatActions {

// Trigger bits (ActionSetting).
inline constexpr std::int32_t kActionPaste = 8;
inline constexpr std::int32_t kActionInbox = 64;
inline constexpr std::int32_t kActionCalendar = 128;
inline constexpr std::int32_t kActionTask = 256;
inline constexpr std::int32_t kActionSent = 512;
inline constexpr std::int32_t kActionManual = 1024;
inline constexpr std::int32_t kActionSend = 2048;
inline constexpr std::int32_t kActionFolders = 4096;

// Makes sure the rules document is loaded and complete (once per run).
void LoadActionsDoc();
// While one lives, ApplyCatActions looks up the section of each trigger once
// (the rules stay as they are during a categorizing run), not per item. A
// rules document loaded anew meanwhile is looked at afresh. Scopes nest.
class ActionsRun {
public:
  ActionsRun();
  ~ActionsRun();
  ActionsRun(const ActionsRun&) = delete;
  ActionsRun& operator=(const ActionsRun&) = delete;
};
// Drops the rules document without saving it; errors are ignored.
void ReleaseActionsDoc();
// Whether the rules document is held now.
bool ActionsDocLoaded();
// The rules of one trigger for one item: a rule counts when its categories
// are on the item and were not all in sOriginalCategories; add and remove
// rules change sItemCategories at once, the others fill typAction.
void ApplyCatActions(std::int32_t lActionSetting, const std::string& sOriginalCategories, std::string& sItemCategories,
                     typAction& oAction, const std::string& sFolderName, std::int32_t lItemNumber,
                     const outlook::ItemPtr& oItem);
bool ActionCategoryMatch(const std::string& sCategories, const std::string& sActionCategories);
std::string CreateComparisonString(const std::string& sCategories);
std::string ActionSettingCaption(std::int32_t lActionSetting);

// --- The rules as the Category Actions window edits them (mCatActionsReport.cpp) ---
// The default trigger mask (DefaultActionSetting of the report): read as
// its leading number (a report without it stands for the initial default,
// 1070); written into the document in memory only (the next save of the
// rules writes the file and resolves the rules that follow it).
std::int32_t GetDefaultActionSetting();
void SaveDefaultActionSetting(std::int32_t lDefaultActionSetting);
// Fills the grid with one record per rule of the report (items Categories,
// Action, Value, Setting), the values brought to the running Outlook.
void LoadActionReport(codejock::ReportControl& xReport);
// Writes the grid's records (those with Categories and Value) as the
// report, rebuilds the twelve trigger sections from them and saves the
// file with a backup copy.
void SaveActionReport(codejock::ReportControl& xReport);
// The name of the folder of an identifier (entry id "," store id), "Folder
// not found", or the text of Outlook's failure (recorded silently).
std::string GetFolderName(const std::string& sFolderID);
// The caption the grid shows for an action's bit ("Move to Folder" ...).
std::string CatActionCaption(std::int32_t lCatAction);
// A new task (appointment) from the item, shown unsaved: subject and
// categories, the text (2, 4; Outlook 2007 and later) and the item attached
// (3, 4). Records its own failures silently.
void CreateTask(const outlook::ItemPtr& oItem, std::int32_t lCreateTask);
void CreateAppt(const outlook::ItemPtr& oItem, std::int32_t lCreateAppt);
// Moves the item to the folder of sFolderID (entry id, ",", store id) unless
// it lies there already or the folder holds another item type. With
// bTestItem (item windows) the second of two requests in a row for the same
// item and folder is dropped. Records its own failures silently.
void MoveToFolder(const outlook::ItemPtr& oItem, const std::string& sFolderID, bool bTestItem);
// Sets the follow-up flag, its dates (lFlagDays from today; a task's rule may
// set it) and its text as the Outlook version allows; true when it changed
// the item, which the caller saves. An unsent message is left alone. lItemType
// is the item's kind, or 0 to have it worked out. Records its own failures
// silently; the answer is then what was reached.
bool SetFlagStatus(const outlook::ItemPtr& oItem, std::int32_t lFlagStatus, std::int32_t& lFlagDays,
                   const std::string& sFlagText, const std::string& sSource, std::int32_t& lItemType);
// A task's dates for "This Week" (start within the week, due on its last work
// day, never before today) and "Next Week" (its first to its last work day).
void SetFlagThisWeek(const outlook::ItemPtr& oTaskItem);
void SetFlagNextWeek(const outlook::ItemPtr& oTaskItem);
// The first day of Outlook's week, 1 Sunday ... 7 Saturday (Monday when not
// set).
std::int32_t olFirstDayOfWeek();
// Whether the date is one of Outlook's work days (Monday to Friday when not
// set; every day when the setting is 0).
bool olWorkDay(double dtmDate);

}  // namespace mCatActions
}  // namespace qy
