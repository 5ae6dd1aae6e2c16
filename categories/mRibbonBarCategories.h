// The master category cache of mRibbonBar (Outlook 2007 and later):
// Outlook's master categories with their colours, held so that drawing an
// icon never asks Outlook, and kept in Categories.xml for the times Outlook's
// list cannot be read. Names compare without regard to case. The rest of
// mRibbonBar (menus/mRibbonBar.h) includes this part.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/outlook/OutlookTypes.h"

namespace qy::mRibbonBar {

// The cached names in the order of Outlook's list, each once.
using CategoryNames = std::vector<std::string>;

// Compares Outlook's master categories (olCategories, or Outlook's own when
// empty) with the cache and rebuilds the cache (and Categories.xml) on a
// difference; without bTest, or without a cache, it rebuilds at once.
// Answers whether a name or a colour changed. A failure is logged only; the
// cache is then filled from Categories.xml, whose own failure is raised as
// ERR_GENERAL. sCallingSource only goes into the error record.
bool Load2007CategoriesCollection(const std::string& sSource, const std::string& sCallingSource,
                                  const outlook::CategoriesPtr& olCategories, bool bTest);
// Rebuilds the cache from olCategories; with bIconChanges it also rewrites
// Categories.xml (the former file kept in the backup folder).
void LoadCategoriesCollections(const outlook::CategoriesPtr& olCategories, bool bIconChanges);
// Rebuilds the cache from Categories.xml; nothing when the file is missing.
void LoadSavedCategories();
// The cached names (loaded first when there is no cache); empty when neither
// Outlook's list nor Categories.xml could be read.
std::shared_ptr<const CategoryNames> Get2007MasterCategories();
// Categories.xml written afresh from olCategories (the former file kept in
// the backup folder), leaving the cache alone.
void SaveCategoriesDoc(const outlook::CategoriesPtr& olCategories);
// The colour of the first category of sCriteria (names separated by "," or
// ";") that the cache holds with a colour; 0 when none has one.
std::int32_t GetCategoryColor(const std::string& sCriteria);
// Forgets the cache; the next question loads it again.
void ForgetCategoriesCache();

}  // namespace qy::mRibbonBar
