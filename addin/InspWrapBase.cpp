#include "addin/InspWrapBase.h"

#include "categories/mSpecialDocs.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"

namespace qy {
namespace {

using HuntERR31::Trace;

using HuntERR31::RaiseObjectNotSet;

std::string TimeLine(const std::string_view sTimeMark, const std::string& sKey) {
  return std::string(sTimeMark) + sKey + ": " + vb::TimeStamp(vb::Now());
}

}  // namespace

void InspWrapBase::OpenItemWindow(const outlook::InspectorPtr& objInsp, std::string_view sProc, const TimeLines& lines,
                                  std::function<void()> onClose) {
  Trace(std::string(sProc) + " ID:" + msInspWrapKey);
  G().startTimes[lines.startTimeSlot] = TimeLine(lines.sTimeMark, msInspWrapKey);
  if (!objInsp) RaiseObjectNotSet();
  molInspector = objInsp;
  molInspectorClose = objInsp->events.Close.Connect(std::move(onClose));
  moItem = objInsp->CurrentItem();
  if (!moItem) RaiseObjectNotSet();
  msItemCategoriesOld = text::Replace(moItem->Categories(), ";", ",");
}

void InspWrapBase::CloseItemWindow(std::string_view sProc, const TimeLines& lines, const CloseParts& parts) {
  const std::string sSource(sProc);
  bool bChanged = false;
  std::string sItemCategories;
  std::string sItemCategoriesNew;
  // 1 to 4: each failing statement is skipped.
  mbClosing = true;
  IgnoreErrors([&] { Trace(sSource + " ID:" + msInspWrapKey); });
  IgnoreErrors([&] { G().closeTimes[lines.closeTimeSlot] = TimeLine(lines.sTimeMark, msInspWrapKey); });
  const bool bItemRead = moItem && IgnoreErrors([&] { sItemCategories = moItem->Categories(); });
  Handled({sSource,
           {},
           "bChanged,sItemCategories,sItemCategoriesNew,msItemCategoriesOld",
           [&] {
             return Values{bChanged, sItemCategories, sItemCategoriesNew, msItemCategoriesOld};
           },
           parts.number},
          [&] {
            if (bItemRead) {
              if (mbSent) {
                // The sent meeting gets back the categories it had when it was sent.
                IgnoreErrors([&] { moItem->Categories(msItemCategoriesOld); });
                IgnoreErrors([&] { moItem->Save(); });
                parts.shutDown();
                return;
              }
              sItemCategories = text::Replace(sItemCategories, ";", ",");
              sItemCategoriesNew = sItemCategories;
              // The close-time category actions with their undo step and recent
              // categorization are not built yet; the conversation memory is kept up
              // to date from the item as it closes.
              if (moItem->Saved())
                Trace(sSource + ": the close-time category actions are not built yet ID:" + msInspWrapKey);
              mSpecialDocs::SaveConversation(moItem, mSpecialDocs::kMissing, mSpecialDocs::kMissing, 1);
            }
            if (parts.closeToolbar) parts.closeToolbar();
            parts.shutDown();
          },
          {.recorded =
               [&] {
                 if (parts.release) parts.release();
                 moItem.reset();
               },
           .after = [&] { IgnoreErrors([&] { parts.leaveRegistry(); }); }});
}

}  // namespace qy
