// The table of item kinds against what Outlook has: every class of item and
// every ribbon of item windows is in exactly one row, and an item object is
// found by its type as by its Class value.
#include <gtest/gtest.h>

#include <string>

#include "core/ItemKinds.h"
#include "platform/office/Ribbon.h"
#include "platform/outlook/Item.h"

namespace qy::test {
namespace {

TEST(ItemKindsTest, EveryClassOfItemIsInOneRowUnderItsTypeName) {
  for (const outlook::ItemClassInfo& info : outlook::ItemClasses()) {
    SCOPED_TRACE(info.typeName);
    std::int32_t rows = 0;
    const itemkinds::ItemClass* listed = nullptr;
    for (const itemkinds::ItemKind& kind : itemkinds::ItemKinds())
      for (const itemkinds::ItemClass& itemClass : kind.classes)
        for (const std::int32_t value : itemClass.classes)
          if (value == info.objectClass) {
            ++rows;
            listed = &itemClass;
          }
    ASSERT_EQ(rows, 1);
    EXPECT_STREQ(listed->typeName, info.typeName);
    EXPECT_EQ(itemkinds::KindOfClass(info.objectClass), listed->kind);

    // The object's type leads to the same class, without a member called.
    const outlook::ItemPtr item = outlook::MakeItem(nullptr, info.objectClass);
    item->faults.Fail("Class", outlook::kHrFail, "Unspecified error");
    const itemkinds::ItemKindOfObject found = itemkinds::KindOfObject(item);
    EXPECT_EQ(found.itemClass, listed);
  }
  EXPECT_EQ(itemkinds::KindOfClass(outlook::olFolder), itemkinds::kInvalid);
  EXPECT_EQ(itemkinds::KindOfObject(nullptr).kind, nullptr);
}

TEST(ItemKindsTest, EveryRibbonOfOutlooksItemWindowsIsInOneRow) {
  std::int32_t listed = 0;
  for (const std::string& id : office::RibbonIdsFor(15)) {
    if (!id.starts_with("Microsoft.Outlook.") || id == "Microsoft.Outlook.Explorer") continue;
    SCOPED_TRACE(id);
    std::int32_t rows = 0;
    for (const itemkinds::ItemKind& kind : itemkinds::ItemKinds())
      for (const itemkinds::ItemRibbon& ribbon : kind.ribbons) rows += id == ribbon.ribbonId ? 1 : 0;
    EXPECT_EQ(rows, 1);
    const itemkinds::ItemRibbonOfName found = itemkinds::FindItemRibbon(itemkinds::RibbonName(id));
    ASSERT_NE(found.ribbon, nullptr);
    EXPECT_EQ(found.ribbon->ribbonId, id);
    // A ribbon's group is shown by an option of the dialog.
    ASSERT_NE(found.kind->caption, nullptr);
    ++listed;
  }
  std::int32_t ribbons = 0;
  for (const itemkinds::ItemKind& kind : itemkinds::ItemKinds())
    ribbons += static_cast<std::int32_t>(kind.ribbons.size());
  EXPECT_EQ(ribbons, listed) << "a ribbon Outlook does not have";
  EXPECT_EQ(itemkinds::RibbonName("Microsoft.Outlook.Response.CounterPropose"), "Quillory_ResponseCounterPropose");
  EXPECT_EQ(itemkinds::FindItemRibbon("Quillory_Explorer").ribbon, nullptr);
}

}  // namespace
}  // namespace qy::test
