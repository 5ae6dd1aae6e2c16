// The row of every grid that shows menu entries (the Menu Builder's tree,
// its Editor and Clipboard panes, the Category Editor): nine items in the
// order of MenuColumn. The rest of mReport (builder/mReport.h) includes this
// part; the categories folder fills such rows for the Menu Builder.
#pragma once
#include <cstdint>

namespace qy::mReport {

// The items of a row of the Menu Builder's grids (and the Category Editor's).
enum MenuColumn : std::int32_t {
  kColItem = 0,
  kColCaption = 1,
  kColCriteria = 2,
  kColType = 3,
  kColLevel = 4,
  kColSort = 5,
  kColAddress = 6,
  kColSelected = 7,
  kColExpanded = 8,
};
inline constexpr std::int32_t kMenuColumnCount = 9;
// The Type of a category entry (MenuTypeIndex "Category").
inline constexpr std::int32_t kMenuTypeCategory = 1;

}  // namespace qy::mReport
