#include "categories/qyAddItem.h"

#include <cstdio>

#include "addin/mCatActions.h"
#include "addin/mEvents.h"
#include "addin/mQueries.h"
#include "addin/mSinkInsp.h"
#include "categories/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/ComError.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace {

using HuntERR31::Trace;

bool OptionFlag(const char* sKey, bool bDefault) {
  return mSettings::GetXMLSettingFlag("Options", sKey, bDefault);
}

// The ItemKind of an Outlook class value (1: not valid).
std::int32_t ItemKindOf(std::int32_t lClass) {
  switch (lClass) {
    case outlook::olAppointment:
      return 2;
    case outlook::olContact:
      return 3;
    case outlook::olDistributionList:
      return 4;
    case outlook::olDocument:
      return 5;
    case outlook::olJournal:
      return 6;
    case outlook::olMail:
      return 7;
    case outlook::olMeetingRequest:
    case outlook::olMeetingCancellation:
    case outlook::olMeetingResponseNegative:
    case outlook::olMeetingResponsePositive:
    case outlook::olMeetingResponseTentative:
    case outlook::olMeetingForwardNotification:
      return 8;
    case outlook::olMobile:
      return 9;
    case outlook::olNote:
      return 10;
    case outlook::olPost:
      return 11;
    case outlook::olRemote:
      return 12;
    case outlook::olReport:
      return 13;
    case outlook::olSharing:
      return 14;
    case outlook::olTask:
      return 15;
    case outlook::olTaskRequest:
      return 16;
    case outlook::olTaskRequestAccept:
      return 17;
    case outlook::olTaskRequestDecline:
      return 18;
    case outlook::olTaskRequestUpdate:
      return 19;
    default:
      return 1;
  }
}

}  // namespace

namespace mTools {

bool ValidOutlookItem(const outlook::ItemPtr& oItem, std::int32_t& lItemType, const std::string& sSource) {
  std::string sErrNumber;
  lItemType = 1;
  if (!oItem) return false;
  return Handled({"mTools.ValidOutlookItem(oItem,lItemType,sSource)",
                  [&] {
                    return Values{Variant::Object("Object"), lItemType, sSource};
                  },
                  "sErrNumber", [&] { return Values{sErrNumber}; }},
                 [&] {
                   lItemType = ItemKindOf(oItem->Class());
                   return lItemType != 1;
                 },
                 {.cleanUp = [&](Failure& failure) {
                   char buf[16];
                   std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(failure.error.number));
                   sErrNumber = buf;
                   failure.error.number = sErrNumber == "8004010A" ? ERR_CANCEL : ERR_SAVE_ONLY;
                 }});
}

}  // namespace mTools

namespace {

// mTools.SaveOutlookItem without the caller's failure tally: the item is
// closed with its changes saved, else saved; a failure of both is dropped.
void SaveOutlookItem(const outlook::ItemPtr& oItem) {
  if (IgnoreErrors([&] { oItem->Close(outlook::olSave); })) return;
  IgnoreErrors([&] { oItem->Save(); });
}

}  // namespace

qyAddItem::~qyAddItem() {
  IgnoreErrors([&] {
    AddItemTimerSink.Disconnect();
    AddItemTimer.reset();
    moItem.reset();
  });
}

void qyAddItem::AddItem(const outlook::ItemPtr& oItem) {
  const ErrSite site{"qyAddItem.AddItem(oItem)", [&] { return Values{Variant::Object("Object", oItem != nullptr)}; },
                     "msAddItemEventKey,mlActionSetting",
                     [&] {
                       return Values{msAddItemEventKey, mlActionSetting};
                     }};
  std::shared_ptr<qyAddItem> self = shared_from_this();
  Handled(site,
          [&] {
            std::int32_t lItemType = 0;
            if (!mTools::ValidOutlookItem(oItem, lItemType, "qyAddItem.AddItem")) {
              // Nothing to categorize: the arrival ends here.
              mEvents::KillAddItemEvent(msAddItemEventKey, self);
              return;
            }
            moItem = oItem;
            AddItemTimer = qyTimer::Create();
            std::weak_ptr<qyAddItem> weak = weak_from_this();
            AddItemTimerSink = AddItemTimer->Timer.Connect([weak] {
              if (auto obj = weak.lock()) obj->AddItemTimer_Timer();
            });
            AddItemTimer->Interval(100);
            AddItemTimer->Enabled(true);
          },
          // The failure is passed on once the object has left the registry.
          {.cleanUp =
               [&](Failure&) {
                 AddItemTimerSink.Disconnect();
                 AddItemTimer.reset();
                 mEvents::KillAddItemEvent(msAddItemEventKey, self);
               },
           .flags = EA_DEFAULT});
}

void qyAddItem::AddItemTimer_Timer() {
  std::shared_ptr<qyAddItem> self = shared_from_this();
  bool bAutoDerazozade = false;
  TopLevel({"qyAddItem.AddItemTimer_Timer",
            {},
            "bAutoDerazozade,msAddItemEventKey,mlActionSetting",
            [&] {
              return Values{bAutoDerazozade, msAddItemEventKey, mlActionSetting};
            },
            ERR_SAVE_ONLY},
           [&] {
             // Once only.
             if (AddItemTimer) AddItemTimer->Enabled(false);
             AddItemTimer.reset();
             AddItemTimerSink.Disconnect();
             if (mlActionSetting == mCatActions::kActionInbox) RemoveInboxItemCategories();
             switch (mlActionSetting) {
               case mCatActions::kActionInbox:
                 bAutoDerazozade = OptionFlag("AutoCatInbox", true);
                 break;
               case mCatActions::kActionCalendar:
                 bAutoDerazozade = OptionFlag("AutoCatCalendar", true);
                 break;
               case mCatActions::kActionTask:
                 bAutoDerazozade = OptionFlag("AutoCatTask", true);
                 break;
               case mCatActions::kActionSent:
                 bAutoDerazozade = OptionFlag("RemoveCategoriesSending", true) && OptionFlag("AutoCatSent", true);
                 break;
               case mCatActions::kActionFolders:
                 bAutoDerazozade =
                     OptionFlag("AutoCatFolders", true) && !std::dynamic_pointer_cast<outlook::NoteItem>(moItem);
                 break;
               default:
                 break;
             }
             AutoDerazozadeItem(bAutoDerazozade);
           });
  mEvents::KillAddItemEvent(msAddItemEventKey, self);
}

void qyAddItem::RemoveInboxItemCategories() {
  TopLevel({"qyAddItem.RemoveInboxItemCategories",
            {},
            "msAddItemEventKey",
            [&] { return Values{msAddItemEventKey}; },
            ERR_SAVE_ONLY},
           [&] {
             if (!OptionFlag("RemoveCategoriesReceiving", false)) return;
             std::string sCategories;
             if (!IgnoreErrors([&] { sCategories = moItem->Categories(); }) || sCategories.empty()) return;
             if (std::dynamic_pointer_cast<outlook::PostItem>(moItem)) return;
             IgnoreErrors([&] {
               moItem->Categories("");
               SaveOutlookItem(moItem);
             });
           });
}

void qyAddItem::AutoDerazozadeItem(bool bAutoDerazozade) {
  std::string sConversation, sItemCategoriesOld, sItemCategoriesNew, sConversationCategories;
  bool bChanged = false;
  typAction oAction;
  PassOn({"qyAddItem.AutoDerazozadeItem(bAutoDerazozade)", [&] { return Values{bAutoDerazozade}; },
          "sConversation,sItemCategoriesOld,sItemCategoriesNew,sConversationCategories,bChanged,"
          "typAction.ReadStatus,typAction.CreateTask,typAction.CreateAppt,typAction.Importance,"
          "typAction.FlagStatus,typAction.FlagDays,typAction.FlagText,typAction.FolderID",
          [&] {
            return Values{sConversation,      sItemCategoriesOld, sItemCategoriesNew, sConversationCategories,
                          bChanged,           oAction.ReadStatus, oAction.CreateTask, oAction.CreateAppt,
                          oAction.Importance, oAction.FlagStatus, oAction.FlagDays,   oAction.FlagText,
                          oAction.FolderID};
          }},
         [&] {
           Trace("qyAddItem.AutoDerazozadeItem");
           // 2, 3: the conversation key and the item's own categories.
           if (bAutoDerazozade) {
             const bool bRead =
                 IgnoreErrors([&] { sConversation = mSpecialDocs::CleanTopic(moItem->ConversationTopic()); });
             if (!bRead || sConversation.empty()) return;
           }
           if (!IgnoreErrors([&] { sItemCategoriesOld = moItem->Categories(); })) return;
           // 4: the remembered categories of the conversation.
           sItemCategoriesNew = sItemCategoriesOld;
           if (bAutoDerazozade) {
             sConversationCategories = mSpecialDocs::GetCategoriesBySubject(sConversation);
             if (!sConversationCategories.empty()) {
               if (sItemCategoriesOld.empty()) {
                 sItemCategoriesNew = sConversationCategories;
               } else {
                 bool bAllRepeats = false;
                 sItemCategoriesNew =
                     mQueries::RemoveRepeats(sItemCategoriesOld + "," + sConversationCategories, bAllRepeats);
               }
             }
           }
           // 5: the category actions of the trigger; every category counts
           // as newly assigned.
           mCatActions::ApplyCatActions(mlActionSetting, "", sItemCategoriesNew, oAction, mSinkInsp::ParentName(moItem),
                                        1, moItem);
           // 6: the categories.
           if (sItemCategoriesNew != sItemCategoriesOld) {
             moItem->Categories(sItemCategoriesNew);
             bChanged = true;
           }
           // 7: the follow-up flag.
           if (!(oAction.FlagText.empty() && oAction.FlagStatus == 7 && oAction.FlagDays < 0))
             Trace("qyAddItem.AutoDerazozadeItem: the follow-up flag action is not built yet ID:" + msAddItemEventKey);
           const bool bNote = static_cast<bool>(std::dynamic_pointer_cast<outlook::NoteItem>(moItem));
           // 8: the importance.
           if (oAction.Importance != 3 && !bNote) {
             ContinueOnError([&] { moItem->Importance(oAction.Importance); }, ERR_SAVE_ONLY,
                             "qyAddItem.AutoDerazozadeItem", "Err.Number,Erl,Importance",
                             [&](const PendingError& failure) {
                               return Values{failure.number, failure.line, oAction.Importance};
                             });
             bChanged = true;
           }
           // 9: the save.
           if (bChanged) {
             if (std::dynamic_pointer_cast<outlook::TaskItem>(moItem) ||
                 std::dynamic_pointer_cast<outlook::AppointmentItem>(moItem)) {
               IgnoreErrors([&] { moItem->Save(); });
             } else {
               SaveOutlookItem(moItem);
             }
           }
           // 10: the conversation memory from the item's own topic and
           // categories.
           if (sItemCategoriesNew != sConversationCategories)
             mSpecialDocs::SaveConversation(moItem, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 0);
           // 11: the read state of a mail.
           if (std::dynamic_pointer_cast<outlook::MailItem>(moItem)) {
             if (oAction.ReadStatus == 2) moItem->UnRead(false);
             if (oAction.ReadStatus == 3) moItem->UnRead(true);
           }
           // 12: new task or appointment from the item.
           if (oAction.CreateTask != 0) mCatActions::CreateTask(moItem, oAction.CreateTask);
           if (oAction.CreateAppt != 0) mCatActions::CreateAppt(moItem, oAction.CreateAppt);
           // 13: the move.
           if (!oAction.FolderID.empty())
             Trace("qyAddItem.AutoDerazozadeItem: the move-to-folder action is not built yet ID:" + msAddItemEventKey);
         });
}

}  // namespace qy
