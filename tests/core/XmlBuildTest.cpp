// Building elements in memory: each way of appending an element raises 91
// when the document cannot take a value, instead of leaving an element that
// lacks it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <pugixml.hpp>
#include <string>

#include "core/HuntERR31.h"
#include "core/XmlBuild.h"
#include "tests/core/Fixture.h"

namespace qy::test {
namespace {

// pugixml's allocations larger than kLargest fail while an instance lives:
// the document's pages are smaller and still come, a long text does not.
constexpr std::size_t kLargest = 50000;

class LargeAllocationsFail {
public:
  LargeAllocationsFail()
      : allocate_(pugi::get_memory_allocation_function()), deallocate_(pugi::get_memory_deallocation_function()) {
    pugi::set_memory_management_functions(
        [](std::size_t size) { return size > kLargest ? nullptr : std::malloc(size); }, std::free);
  }
  ~LargeAllocationsFail() { pugi::set_memory_management_functions(allocate_, deallocate_); }
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;

private:
  pugi::allocation_function allocate_;
  pugi::deallocation_function deallocate_;
};

using XmlBuildTest = CoreTest;

TEST_F(XmlBuildTest, AnAppendWhoseValueTheDocumentCannotTakeFailsAs91) {
  const std::string sLong(2 * kLargest, 'x');
  struct Case {
    const char* name;
    std::function<void(pugi::xml_node)> append;
  };
  const Case cases[] = {
      {"Append",
       [&](pugi::xml_node root) {
         xml::Append(root, "Item", {{"Short", "a"}, {"Long", sLong}});
       }},
      {"AppendViews",
       [&](pugi::xml_node root) {
         xml::AppendViews(root, "Item", {{"Short", "a"}, {"Long", sLong}});
       }},
      {"AppendShared",
       [&](pugi::xml_node root) {
         xml::AppendShared(root, "Item", {{"Short", "a"}, {"Long", sLong}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document doc;
    const pugi::xml_node root = doc.append_child("Records");
    // Without the limit the same append keeps both values.
    c.append(root);
    EXPECT_EQ(root.last_child().attribute("Long").value(), sLong);
    const LargeAllocationsFail limit;
    EXPECT_EQ(RaisedBy([&] { c.append(root); }).number, VBERR_OBJECT_NOT_SET);
  }
}

}  // namespace
}  // namespace qy::test
