// The master category cache of mRibbonBar: Outlook's master categories with
// their colours, held in memory so that drawing an icon never asks Outlook,
// compared with Outlook when the list may have changed, and kept on disk in
// Categories.xml for the times Outlook's list cannot be read.
#include "categories/mRibbonBarCategories.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "categories/mCategories.h"
#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/XmlBuild.h"
#include "core/mFiles.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mRibbonBar {
namespace {

using HuntERR31::Trace;

constexpr std::int32_t kDuplicateKey = 457;

struct CachedCategory {
  std::string name;  // as Outlook spells it
  std::int32_t color = 0;
};

// One version of the cache: the names in Outlook's order and the colours by
// name, both keyed without regard to case. Replaced whole, never edited, so
// a list handed out stays as it was.
struct CategoryCache {
  std::shared_ptr<CategoryNames> names = std::make_shared<CategoryNames>();
  std::map<std::string, CachedCategory> byKey;  // by folded name

  // A name the cache has already (without regard to case) fails, as adding a
  // key twice to a collection does.
  void Add(const std::string& sName, std::int32_t lColor) {
    if (!byKey.try_emplace(text::Fold(sName), CachedCategory{sName, lColor}).second)
      Raise(kDuplicateKey, "This key is already associated with an element of this collection");
    names->push_back(sName);
    colorOf_.clear();
  }
  const CachedCategory* Find(std::string_view sName) const {
    const auto it = byKey.find(text::Fold(sName));
    return it == byKey.end() ? nullptr : &it->second;
  }
  // The colour of a category string, worked out once per string for this
  // version of the list (a new list comes with an empty memo).
  std::int32_t ColorOf(const std::string& sCriteria) const;

private:
  static constexpr std::size_t kMemoLimit = 4096;  // distinct strings kept
  mutable std::unordered_map<std::string, std::int32_t> colorOf_;
};

std::int32_t CategoryCache::ColorOf(const std::string& sCriteria) const {
  if (const auto it = colorOf_.find(sCriteria); it != colorOf_.end()) return it->second;
  // The names are separated by commas or semicolons, blanks around them
  // ignored: the first one with a colour gives it.
  std::int32_t lColor = 0;
  const std::string_view sAll = sCriteria;
  for (std::size_t start = 0;;) {
    const std::size_t end = sAll.find_first_of(",;", start);
    const CachedCategory* cached = Find(text::Trim(sAll.substr(start, end - start)));
    if (cached && cached->color != outlook::olCategoryColorNone) {
      lColor = cached->color;
      break;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (colorOf_.size() >= kMemoLimit) colorOf_.clear();
  colorOf_.emplace(sCriteria, lColor);
  return lColor;
}

struct CategoryCacheState {
  std::optional<CategoryCache> cache;  // absent until first loaded
};

CategoryCacheState& S() {
  return P().State<CategoryCacheState>();
}

// Outlook's master categories, name and colour, in the collection's order.
std::vector<CachedCategory> ReadOutlookList(const outlook::CategoriesPtr& olCategories) {
  if (!olCategories) HuntERR31::RaiseObjectNotSet();
  std::vector<CachedCategory> colList;
  const std::int32_t lCount = olCategories->Count();
  for (std::int32_t i = 1; i <= lCount; ++i) {
    const outlook::CategoryPtr olCategory = olCategories->Item(i);
    colList.push_back({olCategory->Name(), olCategory->Color()});
  }
  return colList;
}

// Categories.xml written afresh from the list, the former file first copied
// into the backup folder.
void WriteCategoriesFile(const std::vector<CachedCategory>& colList) {
  auto oDoc = std::make_shared<XmlDoc>();
  pugi::xml_node oRoot = xml::Append(*oDoc, "Categories");
  for (const CachedCategory& category : colList)
    xml::Append(oRoot, "Category", {{"Name", category.name}, {"Color", std::to_string(category.color)}});
  std::filesystem::path sFileName = G().gsCategoriesFileName;
  mFiles::SaveIndentedDoc(oDoc, sFileName, true, false);
}

// An attribute every "Category" element must carry; a missing one fails as
// reading a Null attribute does.
std::string RequiredAttribute(const pugi::xml_node& oElement, const char* sName) {
  const pugi::xml_attribute oAttribute = oElement.attribute(sName);
  if (!oAttribute) Raise(94, "Invalid use of Null");
  return oAttribute.value();
}

}  // namespace

bool Load2007CategoriesCollection(const std::string& sSource, const std::string& sCallingSource,
                                  const outlook::CategoriesPtr& olCategories, bool bTest) {
  bool bIconChanges = false;
  std::shared_ptr<const CategoryNames> colBefore;
  return Handled(
      {"mRibbonBar.Load2007CategoriesCollection(sSource,sCallingSource,olCategories,bTest)",
       [&] {
         return Values{sSource, sCallingSource, Variant::Object("Categories", olCategories != nullptr), bTest};
       },
       "bIconChanges", [&] { return Values{bIconChanges}; }, ERR_SAVE_ONLY},
      [&] {
        Trace("mRibbonBar.Load2007CategoriesCollection Source:" + sSource);
        const CategoryCacheState& s = S();
        if (s.cache) colBefore = s.cache->names;
        outlook::CategoriesPtr oCategories = olCategories;
        if (!oCategories) oCategories = mCategories::GetOutlookCategories(sSource);
        bool bNamesChanged = false;
        if (bTest && s.cache) {
          // A name Outlook has that the cache lacks (or spells otherwise) is
          // a new or renamed category: the editors' master lists are stale.
          // A colour alone changes only the icons, so the look goes on after
          // one for a changed name.
          bNamesChanged = oCategories->Count() != static_cast<std::int32_t>(s.cache->byKey.size());
          const std::int32_t lCount = bNamesChanged ? 0 : oCategories->Count();
          for (std::int32_t i = 1; i <= lCount && !bNamesChanged; ++i) {
            const outlook::CategoryPtr olCategory = oCategories->Item(i);
            const std::string sName = olCategory->Name();
            const CachedCategory* cached = s.cache->Find(sName);
            if (!cached || cached->name != sName) {
              bNamesChanged = true;
            } else if (!bIconChanges && cached->color != olCategory->Color()) {
              bIconChanges = true;
            }
          }
          if (bNamesChanged) bIconChanges = true;
          if (!bIconChanges) return false;
        }
        LoadCategoriesCollections(oCategories, bIconChanges);
        // The editors take their master list from the cache: they are
        // reloaded once it holds Outlook's new list.
        if (bNamesChanged) hooks::AddIn().ReloadCEMasterCategories();
        return bIconChanges;
      },
      // The failure is logged only. A cache rebuilt from Outlook's list in
      // this call stays (only the disk copy failed); otherwise the cache comes
      // from the disk copy, whose own failure goes to the caller.
      {.after = [&] {
        const CategoryCacheState& s = S();
        if (s.cache && s.cache->names != colBefore) return bIconChanges;
        LoadSavedCategories();
        return false;
      }});
}

void LoadCategoriesCollections(const outlook::CategoriesPtr& olCategories, bool bIconChanges) {
  PassOn({"mRibbonBar.LoadCategoriesCollections(olCategories,bIconChanges)",
          [&] {
            return Values{Variant::Object("Categories", olCategories != nullptr), bIconChanges};
          }},
         [&] {
           Trace("mRibbonBar.LoadCategoriesCollections IconChanges:" + vb::BoolText(bIconChanges));
           const std::vector<CachedCategory> colList = ReadOutlookList(olCategories);
           CategoryCache cache;
           for (const CachedCategory& category : colList) cache.Add(category.name, category.color);
           S().cache = std::move(cache);
           if (bIconChanges) WriteCategoriesFile(colList);
         });
}

void LoadSavedCategories() {
  std::string sName, sColor;
  Handled({"mRibbonBar.LoadSavedCategories",
           {},
           "sName,sColor",
           [&] {
             return Values{sName, sColor};
           },
           ERR_SAVE_ONLY},
          [&] {
            Trace("mRibbonBar.LoadSavedCategories");
            const std::filesystem::path& sFileName = G().gsCategoriesFileName;
            if (!mFiles::FileExists(sFileName)) return;
            auto oDoc = std::make_shared<XmlDoc>();
            bool bNewFile = false;
            dataFiles::Load(dataFiles::kCategories, oDoc, bNewFile);
            // The cache is replaced only by a whole list.
            CategoryCache cache;
            for (const pugi::xml_node& oElement : oDoc->document_element().children()) {
              if (oElement.type() != pugi::node_element) continue;
              sName = RequiredAttribute(oElement, "Name");
              sColor = RequiredAttribute(oElement, "Color");
              const std::int32_t lColor = vb::CLng(std::string_view(sColor));
              HuntERR31::Check(lColor >= outlook::olCategoryColorNone && lColor <= outlook::olCategoryColorDarkMaroon,
                               VBERR_INVALID_CALL, "Invalid procedure call or argument");
              cache.Add(sName, lColor);
            }
            S().cache = std::move(cache);
          },
          {.after = [] {
            Raise(ERR_GENERAL, "Error while attempting to load categories from the Categories.doc",
                  "mRibbonBar.LoadSavedCategories");
          }});
}

std::shared_ptr<const CategoryNames> Get2007MasterCategories() {
  return PassOn({"mRibbonBar.Get2007MasterCategories"}, [&]() -> std::shared_ptr<const CategoryNames> {
    if (!S().cache) Load2007CategoriesCollection("mRibbonBar.Get2007MasterCategories", "", nullptr, false);
    const CategoryCacheState& s = S();
    return s.cache ? s.cache->names : nullptr;
  });
}

std::int32_t GetCategoryColor(const std::string& sCriteria) {
  return PassOn({"mRibbonBar.GetCategoryColor(sCriteria)", [&] { return Values{sCriteria}; }}, [&] {
    // The state stays where it is while the cache is loaded into it.
    const CategoryCacheState& s = S();
    if (!s.cache) Load2007CategoriesCollection("mRibbonBar.GetCategoryColor", "", nullptr, false);
    if (!s.cache) return std::int32_t{0};
    // An empty criteria names none.
    if (sCriteria.empty()) return std::int32_t{0};
    return s.cache->ColorOf(sCriteria);
  });
}

void SaveCategoriesDoc(const outlook::CategoriesPtr& olCategories) {
  PassOn({"mRibbonBar.SaveCategoriesDoc(olCategories)",
          [&] { return Values{Variant::Object("Categories", olCategories != nullptr)}; }},
         [&] { WriteCategoriesFile(ReadOutlookList(olCategories)); });
}

void ForgetCategoriesCache() {
  S().cache.reset();
}

}  // namespace qy::mRibbonBar
