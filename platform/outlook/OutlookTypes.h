// Values shared by the emulated Outlook object model: Outlook's enumerations
// as the add-in uses them, the date type, the errors Outlook answers and the
// pointer types of its objects.
//
// Conventions of every class under platform/outlook:
// - Properties are read with Name() and written with Name(value).
// - Events live in a member struct `events` under their Outlook names
//   (explorer->events.SelectionChange.Connect(...)); by-reference arguments
//   (Cancel) are bool&.
// - Every object owns `platform::Faults faults`: a member fails on demand
//   under its name ("Categories"); a property's write fails under the name
//   followed by "=" ("Categories="), so a test can break the write alone.
// - Collections count from 1; a bad index fails with "Array index out of
//   bounds." as Outlook's collections do.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/ComError.h"

namespace qy::outlook {

class Application;
class NameSpace;
class Store;
class Stores;
class Folder;
class Folders;
class Items;
class Item;
class View;
class Views;
class Category;
class Categories;
class Explorer;
class Explorers;
class Inspector;
class Inspectors;
class Selection;
class NavigationPane;
class Recipient;
class Recipients;
class Attachment;
class Attachments;
class LanguageSettings;
class ConversationHeader;
class SimpleItems;
using ApplicationPtr = std::shared_ptr<Application>;
using NameSpacePtr = std::shared_ptr<NameSpace>;
using StorePtr = std::shared_ptr<Store>;
using StoresPtr = std::shared_ptr<Stores>;
using FolderPtr = std::shared_ptr<Folder>;
using FoldersPtr = std::shared_ptr<Folders>;
using ItemsPtr = std::shared_ptr<Items>;
using ItemPtr = std::shared_ptr<Item>;
using ViewPtr = std::shared_ptr<View>;
using ViewsPtr = std::shared_ptr<Views>;
using CategoryPtr = std::shared_ptr<Category>;
using CategoriesPtr = std::shared_ptr<Categories>;
using ExplorerPtr = std::shared_ptr<Explorer>;
using ExplorersPtr = std::shared_ptr<Explorers>;
using InspectorPtr = std::shared_ptr<Inspector>;
using InspectorsPtr = std::shared_ptr<Inspectors>;
using SelectionPtr = std::shared_ptr<Selection>;
using NavigationPanePtr = std::shared_ptr<NavigationPane>;
using RecipientPtr = std::shared_ptr<Recipient>;
using RecipientsPtr = std::shared_ptr<Recipients>;
using AttachmentPtr = std::shared_ptr<Attachment>;
using AttachmentsPtr = std::shared_ptr<Attachments>;
using LanguageSettingsPtr = std::shared_ptr<LanguageSettings>;
using ConversationHeaderPtr = std::shared_ptr<ConversationHeader>;
using SimpleItemsPtr = std::shared_ptr<SimpleItems>;

// Outlook's date values: OLE Automation dates, days since 12/30/1899 with the
// time of day as the fraction, in local time.
using Date = double;
// Outlook's "none" date (1/1/4501), which its date properties answer when
// they hold no date.
inline constexpr Date kNoneDate = 949998.0;

// A property value of an item: text, a 32-bit number, a flag or a date.
using PropValue = std::variant<std::string, std::int32_t, bool, Date>;

// --- OlItemType: Application.CreateItem, Folder.DefaultItemType, Items.Add
inline constexpr std::int32_t olMailItem = 0;
inline constexpr std::int32_t olAppointmentItem = 1;
inline constexpr std::int32_t olContactItem = 2;
inline constexpr std::int32_t olTaskItem = 3;
inline constexpr std::int32_t olJournalItem = 4;
inline constexpr std::int32_t olNoteItem = 5;
inline constexpr std::int32_t olPostItem = 6;
inline constexpr std::int32_t olDistributionListItem = 7;

// --- OlDefaultFolders: NameSpace.GetDefaultFolder
inline constexpr std::int32_t olFolderDeletedItems = 3;
inline constexpr std::int32_t olFolderOutbox = 4;
inline constexpr std::int32_t olFolderSentMail = 5;
inline constexpr std::int32_t olFolderInbox = 6;
inline constexpr std::int32_t olFolderCalendar = 9;
inline constexpr std::int32_t olFolderContacts = 10;
inline constexpr std::int32_t olFolderJournal = 11;
inline constexpr std::int32_t olFolderNotes = 12;
inline constexpr std::int32_t olFolderTasks = 13;
inline constexpr std::int32_t olFolderDrafts = 16;
inline constexpr std::int32_t olPublicFoldersAllPublicFolders = 18;
inline constexpr std::int32_t olFolderConflicts = 19;
inline constexpr std::int32_t olFolderSyncIssues = 20;
inline constexpr std::int32_t olFolderLocalFailures = 21;
inline constexpr std::int32_t olFolderServerFailures = 22;
inline constexpr std::int32_t olFolderJunk = 23;
inline constexpr std::int32_t olFolderRssFeeds = 25;
inline constexpr std::int32_t olFolderToDo = 28;

// --- OlObjectClass: the Class property
inline constexpr std::int32_t olApplication = 0;
inline constexpr std::int32_t olNamespace = 1;
inline constexpr std::int32_t olFolder = 2;
inline constexpr std::int32_t olRecipient = 4;
inline constexpr std::int32_t olAttachment = 5;
inline constexpr std::int32_t olFolders = 15;
inline constexpr std::int32_t olItems = 16;
inline constexpr std::int32_t olRecipients = 17;
inline constexpr std::int32_t olAttachments = 18;
inline constexpr std::int32_t olAppointment = 26;
inline constexpr std::int32_t olExplorer = 34;
inline constexpr std::int32_t olInspector = 35;
inline constexpr std::int32_t olContact = 40;
inline constexpr std::int32_t olDocument = 41;
inline constexpr std::int32_t olJournal = 42;
inline constexpr std::int32_t olMail = 43;
inline constexpr std::int32_t olNote = 44;
inline constexpr std::int32_t olPost = 45;
inline constexpr std::int32_t olReport = 46;
inline constexpr std::int32_t olRemote = 47;
inline constexpr std::int32_t olTask = 48;
inline constexpr std::int32_t olTaskRequest = 49;
inline constexpr std::int32_t olTaskRequestUpdate = 50;
inline constexpr std::int32_t olTaskRequestAccept = 51;
inline constexpr std::int32_t olTaskRequestDecline = 52;
inline constexpr std::int32_t olMeetingRequest = 53;
inline constexpr std::int32_t olMeetingCancellation = 54;
inline constexpr std::int32_t olMeetingResponseNegative = 55;
inline constexpr std::int32_t olMeetingResponsePositive = 56;
inline constexpr std::int32_t olMeetingResponseTentative = 57;
inline constexpr std::int32_t olExplorers = 60;
inline constexpr std::int32_t olInspectors = 61;
inline constexpr std::int32_t olDistributionList = 69;
inline constexpr std::int32_t olSelection = 74;
inline constexpr std::int32_t olViews = 79;
inline constexpr std::int32_t olView = 80;
inline constexpr std::int32_t olSharing = 104;
inline constexpr std::int32_t olMobile = 176;
inline constexpr std::int32_t olSimpleItems = 179;
inline constexpr std::int32_t olMeetingForwardNotification = 181;
inline constexpr std::int32_t olConversationHeader = 182;

// --- OlSelectionContents: Selection.GetSelection (Outlook 2010 and later)
inline constexpr std::int32_t olConversationHeaders = 1;

// --- OlSelectionLocation: Selection.Location (Outlook 2010 and later)
inline constexpr std::int32_t olViewList = 0;

// --- OlImportance
inline constexpr std::int32_t olImportanceLow = 0;
inline constexpr std::int32_t olImportanceNormal = 1;
inline constexpr std::int32_t olImportanceHigh = 2;

// --- OlFlagStatus (Outlook 2003 follow-up flags)
inline constexpr std::int32_t olNoFlag = 0;
inline constexpr std::int32_t olFlagComplete = 1;
inline constexpr std::int32_t olFlagMarked = 2;

// --- OlFlagIcon
inline constexpr std::int32_t olNoFlagIcon = 0;
inline constexpr std::int32_t olPurpleFlagIcon = 1;
inline constexpr std::int32_t olOrangeFlagIcon = 2;
inline constexpr std::int32_t olGreenFlagIcon = 3;
inline constexpr std::int32_t olYellowFlagIcon = 4;
inline constexpr std::int32_t olBlueFlagIcon = 5;
inline constexpr std::int32_t olRedFlagIcon = 6;

// --- OlMarkInterval (MarkAsTask, Outlook 2007 and later)
inline constexpr std::int32_t olMarkToday = 0;
inline constexpr std::int32_t olMarkTomorrow = 1;
inline constexpr std::int32_t olMarkThisWeek = 2;
inline constexpr std::int32_t olMarkNextWeek = 3;
inline constexpr std::int32_t olMarkNoDate = 4;
inline constexpr std::int32_t olMarkComplete = 5;

// --- OlTaskStatus
inline constexpr std::int32_t olTaskNotStarted = 0;
inline constexpr std::int32_t olTaskInProgress = 1;
inline constexpr std::int32_t olTaskComplete = 2;
inline constexpr std::int32_t olTaskWaiting = 3;
inline constexpr std::int32_t olTaskDeferred = 4;

// --- OlRecurrenceState
inline constexpr std::int32_t olApptNotRecurring = 0;
inline constexpr std::int32_t olApptMaster = 1;
inline constexpr std::int32_t olApptOccurrence = 2;
inline constexpr std::int32_t olApptException = 3;

// --- OlMeetingStatus: AppointmentItem.MeetingStatus
inline constexpr std::int32_t olNonMeeting = 0;
inline constexpr std::int32_t olMeeting = 1;
inline constexpr std::int32_t olMeetingReceived = 3;
inline constexpr std::int32_t olMeetingCanceled = 5;
inline constexpr std::int32_t olMeetingReceivedAndCanceled = 7;

// --- OlCategoryColor (0 none, 1 to 25)
inline constexpr std::int32_t olCategoryColorNone = 0;
inline constexpr std::int32_t olCategoryColorRed = 1;
inline constexpr std::int32_t olCategoryColorOrange = 2;
inline constexpr std::int32_t olCategoryColorPeach = 3;
inline constexpr std::int32_t olCategoryColorYellow = 4;
inline constexpr std::int32_t olCategoryColorGreen = 5;
inline constexpr std::int32_t olCategoryColorTeal = 6;
inline constexpr std::int32_t olCategoryColorOlive = 7;
inline constexpr std::int32_t olCategoryColorBlue = 8;
inline constexpr std::int32_t olCategoryColorPurple = 9;
inline constexpr std::int32_t olCategoryColorMaroon = 10;
inline constexpr std::int32_t olCategoryColorSteel = 11;
inline constexpr std::int32_t olCategoryColorDarkSteel = 12;
inline constexpr std::int32_t olCategoryColorGray = 13;
inline constexpr std::int32_t olCategoryColorDarkGray = 14;
inline constexpr std::int32_t olCategoryColorBlack = 15;
inline constexpr std::int32_t olCategoryColorDarkRed = 16;
inline constexpr std::int32_t olCategoryColorDarkOrange = 17;
inline constexpr std::int32_t olCategoryColorDarkPeach = 18;
inline constexpr std::int32_t olCategoryColorDarkYellow = 19;
inline constexpr std::int32_t olCategoryColorDarkGreen = 20;
inline constexpr std::int32_t olCategoryColorDarkTeal = 21;
inline constexpr std::int32_t olCategoryColorDarkOlive = 22;
inline constexpr std::int32_t olCategoryColorDarkBlue = 23;
inline constexpr std::int32_t olCategoryColorDarkPurple = 24;
inline constexpr std::int32_t olCategoryColorDarkMaroon = 25;

// --- OlCategoryShortcutKey (0 none, 2 Ctrl+F2 ... 12 Ctrl+F12; there is no 1)
inline constexpr std::int32_t olCategoryShortcutKeyNone = 0;
inline constexpr std::int32_t olCategoryShortcutKeyCtrlF2 = 2;
inline constexpr std::int32_t olCategoryShortcutKeyCtrlF12 = 12;

// Whether the number is an OlCategoryShortcutKey.
inline constexpr bool IsCategoryShortcutKey(std::int32_t key) {
  return key == olCategoryShortcutKeyNone ||
         (key >= olCategoryShortcutKeyCtrlF2 && key <= olCategoryShortcutKeyCtrlF12);
}

// --- OlViewType
inline constexpr std::int32_t olTableView = 0;
inline constexpr std::int32_t olCardView = 1;
inline constexpr std::int32_t olCalendarView = 2;
inline constexpr std::int32_t olIconView = 3;
inline constexpr std::int32_t olTimelineView = 4;
inline constexpr std::int32_t olBusinessCardView = 5;

// --- OlViewSaveOption
inline constexpr std::int32_t olViewSaveOptionThisFolderEveryone = 0;
inline constexpr std::int32_t olViewSaveOptionThisFolderOnlyMe = 1;
inline constexpr std::int32_t olViewSaveOptionAllFoldersOfType = 2;

// --- OlEditorType
inline constexpr std::int32_t olEditorText = 1;
inline constexpr std::int32_t olEditorHTML = 2;
inline constexpr std::int32_t olEditorRTF = 3;
inline constexpr std::int32_t olEditorWord = 4;

// --- OlBodyFormat
inline constexpr std::int32_t olFormatUnspecified = 0;
inline constexpr std::int32_t olFormatPlain = 1;
inline constexpr std::int32_t olFormatHTML = 2;
inline constexpr std::int32_t olFormatRichText = 3;

// --- OlWindowState
inline constexpr std::int32_t olMaximized = 0;
inline constexpr std::int32_t olMinimized = 1;
inline constexpr std::int32_t olNormalWindow = 2;

// --- OlInspectorClose: Item.Close, Inspector.Close
inline constexpr std::int32_t olSave = 0;
inline constexpr std::int32_t olDiscard = 1;
inline constexpr std::int32_t olPromptForSave = 2;

// --- OlPane: Explorer.IsPaneVisible, ShowPane
inline constexpr std::int32_t olOutlookBar = 1;
inline constexpr std::int32_t olFolderList = 2;
inline constexpr std::int32_t olPreview = 3;
inline constexpr std::int32_t olNavigationPane = 4;
inline constexpr std::int32_t olToDoBar = 5;

// --- OlAttachmentType
inline constexpr std::int32_t olByValue = 1;
inline constexpr std::int32_t olByReference = 4;
inline constexpr std::int32_t olEmbeddeditem = 5;
inline constexpr std::int32_t olOLE = 6;

// --- OlMailRecipientType
inline constexpr std::int32_t olOriginator = 0;
inline constexpr std::int32_t olTo = 1;
inline constexpr std::int32_t olCC = 2;
inline constexpr std::int32_t olBCC = 3;

// --- MsoAppLanguageID: LanguageSettings.LanguageID
inline constexpr std::int32_t msoLanguageIDInstall = 1;
inline constexpr std::int32_t msoLanguageIDUI = 2;
inline constexpr std::int32_t msoLanguageIDHelp = 3;
inline constexpr std::int32_t msoLanguageIDExeMode = 4;
inline constexpr std::int32_t msoLanguageIDUIPrevious = 5;

// --- The errors Outlook answers, as the add-in sees them.
inline constexpr std::int32_t kErrObjectNotSupported = 438;
inline constexpr std::int32_t kHrFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kHrNotFound = static_cast<std::int32_t>(0x8004010Fu);
// MAPI's "object deleted": a member of an item that is gone.
inline constexpr std::int32_t kHrObjectDeleted = static_cast<std::int32_t>(0x8004010Au);
inline constexpr std::int32_t kHrBadIndex = static_cast<std::int32_t>(0x8002000Bu);
inline constexpr std::int32_t kHrInvalidArg = static_cast<std::int32_t>(0x80070057u);

// A member the object does not have (late-bound call on another kind of item).
inline platform::ComError NotSupported() {
  return platform::ComError(kErrObjectNotSupported, "Object doesn't support this property or method");
}
inline platform::ComError ObjectNotFound() {
  return platform::ComError(kHrNotFound, "The operation failed. An object could not be found.");
}
// A member of an item that was deleted for good or moved to another store.
inline platform::ComError ItemMovedOrDeleted() {
  return platform::ComError(kHrObjectDeleted, "The item has been moved or deleted.");
}
inline platform::ComError BadIndex() {
  return platform::ComError(kHrBadIndex, "Array index out of bounds.");
}
// An object of another kind where a typed variable expects one (a series
// master where a folder is expected).
inline platform::ComError TypeMismatch() {
  return platform::ComError(13, "Type mismatch");
}
inline platform::ComError InvalidArgument() {
  return platform::ComError(kHrInvalidArg,
                            "Could not complete the operation. One or more parameter values are not valid.");
}
inline platform::ComError OperationFailed(const std::string& text = "The operation failed.") {
  return platform::ComError(kHrFail, text);
}
// A member of an Explorer or Inspector whose window has closed.
inline platform::ComError WindowClosed(const std::string& object) {
  return platform::ComError(kHrFail, "The " + object +
                                         " has been closed and cannot be used for further operations. Review your "
                                         "code and restart Outlook.");
}

}  // namespace qy::outlook
