#include "categories/qyCategories.h"

#include <algorithm>
#include <cmath>

#include "categories/mCategories.h"
#include "categories/mRibbonBarCategories.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/NameSpace.h"

namespace qy {
namespace {

constexpr const char* kSource = "qyCategories.AddCategories";

// The second boundaries of the clock passed from dtmFrom to dtmTo, as a
// count of whole seconds of the clock.
std::int64_t SecondsBetween(OleDate dtmFrom, OleDate dtmTo) {
  constexpr double kSecondsPerDay = 86400.0;
  const auto Second = [&](OleDate d) { return static_cast<std::int64_t>(std::floor(d.value * kSecondsPerDay + 1e-6)); };
  return Second(dtmTo) - Second(dtmFrom);
}

std::int32_t Count(const std::vector<qyCategories::Pair>& col) {
  return static_cast<std::int32_t>(col.size());
}

}  // namespace

qyCategories& qyCategories::Instance() {
  return P().State<qyCategories>();
}

qyCategories::~qyCategories() {
  IgnoreErrors([&] { Release(); });
}

void qyCategories::Release() {
  ReleaseTimer();
  mcolAddCategories.clear();
}

void qyCategories::ArmTimer() {
  if (AddCategoriesTimer) return;
  AddCategoriesTimer = qyTimer::Create();
  AddCategoriesTimerSink = AddCategoriesTimer->Timer.Connect([] { Instance().AddCategoriesTimer_Timer(); });
  AddCategoriesTimer->Interval(kBatchDelay);
  AddCategoriesTimer->Enabled(true);
}

void qyCategories::ReleaseTimer() {
  AddCategoriesTimerSink.Disconnect();
  if (AddCategoriesTimer) AddCategoriesTimer->Enabled(false);
  AddCategoriesTimer.reset();
}

void qyCategories::Add(const std::string& sCategory, std::int32_t lCategoryColor) {
  PassOn({"qyCategories.Add(sCategory,lCategoryColor)",
          [&] {
            return Values{sCategory, lCategoryColor};
          },
          "mcolAddCategories,mbAddingCategories,mdtmLastTime",
          [&] {
            return Values{Count(mcolAddCategories), mbAddingCategories, mdtmLastTime};
          }},
         [&] {
           // A later colour for a name replaces the earlier one, and the name
           // moves to the end of the queue.
           std::erase_if(mcolAddCategories,
                         [&](const Pair& pair) { return text::EqualsNoCase(pair.first, sCategory); });
           mcolAddCategories.emplace_back(sCategory, lCategoryColor);
           // A batch under way further up the call stack, or one waiting on
           // the timer, takes the pair later.
           if (mbAddingCategories || AddCategoriesTimer) return;
           if (SecondsBetween(mdtmLastTime, vb::Now()) > 5) {
             AddCategories(false);
           } else {
             ArmTimer();
           }
         });
}

void qyCategories::AddCategoriesTimer_Timer() {
  TopLevel({"qyCategories.AddCategoriesTimer_Timer"}, [&] {
    if (AddCategoriesTimer) AddCategoriesTimer->Enabled(false);
    AddCategories(true);
  });
}

void qyCategories::AddCategories(bool bRefreshCategories) {
  std::vector<Pair> colBatch;
  bool bIconChanges = false;
  // However the batch ends, the timer goes and the state is reset; pairs
  // queued while it ran get a timer of their own.
  const auto EndBatch = [&] {
    ReleaseTimer();
    mdtmLastTime = vb::Now();
    mbAddingCategories = false;
    if (!mcolAddCategories.empty()) ArmTimer();
  };
  Handled({"qyCategories.AddCategories(bRefreshCategories)", [&] { return Values{bRefreshCategories}; },
           "colBatch,mbAddingCategories,bIconChanges",
           [&] {
             return Values{Count(colBatch), mbAddingCategories, bIconChanges};
           }},
          [&] {
            if (mcolAddCategories.empty()) {
              ReleaseTimer();
              return;
            }
            HuntERR31::Trace(kSource);
            mbAddingCategories = true;
            colBatch = std::move(mcolAddCategories);
            mcolAddCategories.clear();
            const outlook::CategoriesPtr olCategories = mCategories::GetOutlookCategories(kSource);
            // Outlook refuses a name it has; that category keeps its colour.
            for (const Pair& pair : colBatch)
              IgnoreErrors([&] { olCategories->Add(pair.first, pair.second, outlook::olCategoryShortcutKeyNone); });
            if (bRefreshCategories) {
              bIconChanges = mRibbonBar::Load2007CategoriesCollection(kSource, "", olCategories, true);
              if (bIconChanges) hooks::AddIn().RefreshColorIcons(kSource, true, true, true, true, bIconChanges);
            }
            EndBatch();
          },
          {.cleanUp = [&](Failure&) { EndBatch(); }, .flags = EA_DEFAULT});
}

}  // namespace qy
