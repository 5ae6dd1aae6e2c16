#include "categories/qyAddItem.h"

#include "categories/mCatActions.h"
#include "categories/mOutlookCategories.h"
#include "categories/mQueries.h"
#include "categories/mSpecialDocs.h"
#include "categories/mToolsItems.h"
#include "core/CallsUp.h"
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

// mTools.SaveOutlookItem with a tally of its own: a failure of both the
// closing and the saving is dropped. True when the item was kept.
bool SaveOutlookItem(const outlook::ItemPtr& oItem) {
  ErrorTally tally;
  bool bError = false;
  mTools::SaveOutlookItem(oItem, tally, bError);
  return !bError;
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
              hooks::AddIn().KillAddItemEvent(msAddItemEventKey, self);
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
                 hooks::AddIn().KillAddItemEvent(msAddItemEventKey, self);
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
  hooks::AddIn().KillAddItemEvent(msAddItemEventKey, self);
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
           if (!IgnoreErrors([&] { sItemCategoriesOld = mOutlookCategories::FromOutlook(moItem->Categories()); }))
             return;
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
           mCatActions::ApplyCatActions(mlActionSetting, "", sItemCategoriesNew, oAction,
                                        hooks::AddIn().ParentName(moItem), 1, moItem);
           // 6: the categories.
           if (sItemCategoriesNew != sItemCategoriesOld) {
             moItem->Categories(mOutlookCategories::ForOutlook(sItemCategoriesNew));
             bChanged = true;
           }
           // 7: the follow-up flag.
           // A category change is saved whatever the flag step reports.
           if (oAction.ChangesFlag()) {
             std::int32_t lItemType = 0;
             if (mCatActions::SetFlagStatus(moItem, oAction.FlagStatus, oAction.FlagDays, oAction.FlagText,
                                            "qyAddItem.AutoDerazozadeItem", lItemType))
               bChanged = true;
           }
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
           // 9: the save; its failure is not reported.
           bool bSaved = true;
           if (bChanged) {
             if (std::dynamic_pointer_cast<outlook::TaskItem>(moItem) ||
                 std::dynamic_pointer_cast<outlook::AppointmentItem>(moItem)) {
               bSaved = IgnoreErrors([&] { moItem->Save(); });
             } else {
               bSaved = SaveOutlookItem(moItem);
             }
           }
           // 10: the conversation memory from the item's own topic and
           // categories, never from an item that could not be kept.
           if (bSaved && sItemCategoriesNew != sConversationCategories)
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
           if (!oAction.FolderID.empty()) mCatActions::MoveToFolder(moItem, oAction.FolderID, false);
         });
}

}  // namespace qy
