#include "categories/mActionsCopy.h"

#include <cstdint>
#include <string>

#include "addin/explorer/mSinkExplQueries.h"
#include "categories/mActionsDerazozade.h"
#include "categories/mCatActions.h"
#include "categories/mOutlookCategories.h"
#include "categories/mQueries.h"
#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/Machine.h"
#include "platform/outlook/Conversation.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mActions {
namespace {

// A conversation copy reads items for this long at most.
constexpr std::uint64_t kConversationCopyMs = 2000;

std::string CommaSeparated(const std::string& sCategories) {
  return mOutlookCategories::FromOutlook(sCategories);
}

}  // namespace

void CopyExplorerCategories(const outlook::ExplorerPtr& olExplorer) {
  Handled({"mActions.CopyExplorerCategories(olExplorer)",
           [&] { return Values{Variant::Object("Explorer", olExplorer != nullptr)}; }, "gsPasteCategories",
           [] { return Values{G().gsPasteCategories}; }},
          [&] {
            mainwin::ValidateExplorerSelection(olExplorer, "");
            const outlook::SelectionPtr olSelection = olExplorer->Selection();
            if (olSelection->Count() > 0) {
              std::string sCategories;
              if (!IgnoreErrors([&] { sCategories = olSelection->Item(1)->Categories(); })) return;
              G().gsPasteCategories = CommaSeparated(sCategories);
            } else if (G().glOutlookVersion >= 13) {
              CopyConversationCategories(olExplorer);
            }
          },
          {.cleanUp = [](Failure& failure) {
            // An unreadable selection stays the silent cancel it is.
            if (failure.error.number != ERR_CANCEL) failure.error.number = ERR_SAVE_ONLY;
          }});
}

void CopyConversationCategories(const outlook::ExplorerPtr& olExplorer) {
  std::int32_t lItem = 0;
  PassOn({"mActions.CopyConversationCategories(olExplorer)",
          [&] { return Values{Variant::Object("Explorer", olExplorer != nullptr)}; }, "lItem,gsPasteCategories",
          [&] {
            return Values{lItem, G().gsPasteCategories};
          }},
         [&] {
           outlook::SelectionPtr olHeaders;
           IgnoreErrors([&] { olHeaders = olExplorer->Selection()->GetSelection(outlook::olConversationHeaders); });
           if (!olHeaders) return;
           std::int32_t lHeaders = 0;
           IgnoreErrors([&] { lHeaders = olHeaders->Count(); });
           if (lHeaders < 1) return;
           outlook::SimpleItemsPtr olItems;
           if (!IgnoreErrors([&] { olItems = olHeaders->Header(1)->GetItems(); }) || !olItems) return;
           G().gsPasteCategories.clear();
           platform::Clock& clock = P().machine().clock();
           const std::uint64_t start = clock.TickCount();
           const std::int32_t lCount = olItems->Count();
           for (lItem = 1; lItem <= lCount; ++lItem) {
             std::string sCategories;
             if (IgnoreErrors([&] { sCategories = olItems->Item(lItem)->Categories(); })) {
               bool bRepeats = false;
               G().gsPasteCategories =
                   mQueries::RemoveRepeats(CommaSeparated(G().gsPasteCategories + ", " + sCategories), bRepeats);
             }
             if (clock.TickCount() - start > kConversationCopyMs) break;
           }
         });
}

void CopyInspectorCategories(const outlook::InspectorPtr& olInspector) {
  IgnoreErrors([&] { G().gsPasteCategories = CommaSeparated(olInspector->CurrentItem()->Categories()); });
}

void PasteExplorerCategories(const outlook::ExplorerPtr& olExplorer, const std::string& sSource) {
  bool bReplace = false;
  bool bRemove = false;
  PassOn({"mActions.PasteExplorerCategories(olExplorer,sSource)",
          [&] {
            return Values{Variant::Object("Explorer", olExplorer != nullptr), sSource};
          },
          "gsPasteCategories,bReplace,bRemove",
          [&] {
            return Values{G().gsPasteCategories, bReplace, bRemove};
          }},
         [&] {
           if (G().gsPasteCategories.empty()) return;
           platform::Windows& win = P().machine().windows();
           if (win.GetAsyncKeyState(platform::VK_CONTROL) < 0) {
             bRemove = true;
           } else if (win.GetAsyncKeyState(platform::VK_SHIFT) < 0) {
             bReplace = G().gbShiftReplace;
           } else {
             bReplace = !G().gbShiftReplace;
           }
           // The run may not change the buffer it is handed.
           std::string sCategories = G().gsPasteCategories;
           bool bProgressBar = false;
           TagItems(olExplorer, sCategories, bReplace, bRemove, mCatActions::kActionPaste, bProgressBar);
           hooks::Menus().SaveRecentCategorization(G().gsPasteCategories, olExplorer, sSource);
         });
}

}  // namespace qy::mActions
