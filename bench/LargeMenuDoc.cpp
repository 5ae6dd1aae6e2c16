#include "bench/LargeMenuDoc.h"

#include <memory>
#include <pugixml.hpp>

#include "bench/ConnectedAddIn.h"

namespace qy::bench {
namespace {

struct Entry {
  const LargeMenuShape& shape;
  int sortOrders = 0;

  pugi::xml_node Add(pugi::xml_node parent, const std::string& name, int level, const std::string& caption,
                     const std::string& criteria, int menuTypeIndex) {
    static const char* const kinds[] = {"", "Category", "Email Address", "Outlook Filter"};
    pugi::xml_node e = parent.append_child(name.c_str());
    e.append_attribute("Level").set_value(level);
    e.append_attribute("PopupType").set_value(menuTypeIndex == 1 ? 255 : menuTypeIndex == 2 ? 30 : 2);
    e.append_attribute("Caption").set_value(caption.c_str());
    e.append_attribute("Criteria").set_value(criteria.c_str());
    if (!shape.descriptionText.empty()) e.append_attribute("DescriptionText").set_value(shape.descriptionText.c_str());
    e.append_attribute("MenuTypeIndex").set_value(menuTypeIndex);
    e.append_attribute("MenuType").set_value(kinds[menuTypeIndex]);
    e.append_attribute("OldNodeName").set_value(name.c_str());
    ++sortOrders;
    e.append_attribute("SortOrder").set_value(shape.mixedSortOrder ? 1 + (sortOrders * 7) % 5 : 1);
    e.append_attribute("Priority").set_value(1);
    return e;
  }
};

}  // namespace

std::string LargeMenuEntryName(int group, int sub, int leaf) {
  return "Node." + std::to_string(group) + "." + std::to_string(sub) + "." + std::to_string(leaf);
}

XmlDocPtr LargeMenuDocument(const LargeMenuShape& shape) {
  auto doc = std::make_shared<XmlDoc>();
  pugi::xml_node menus = AppendMenuRoot(*doc);
  Entry entry{shape};
  for (int g = 1; g <= shape.groups; ++g) {
    const std::string group = "Node." + std::to_string(g);
    const int type = 1 + g % 2;
    pugi::xml_node G = entry.Add(menus, group, 1, "&Group " + std::to_string(g), "#Group.Menu.Item#", type);
    for (int s = 1; s <= shape.subGroups; ++s) {
      const std::string sub = group + "." + std::to_string(s);
      pugi::xml_node S = entry.Add(G, sub, 2, "Sub " + std::to_string(s), "#Group.Menu.Item#", type);
      for (int l = 1; l <= shape.leaves; ++l) {
        const std::string leaf = LargeMenuEntryName(g, s, l);
        entry.Add(S, leaf, 3, "Entry " + leaf, type == 2 ? "someone" + leaf + "@example.com" : "Cat " + leaf, type);
      }
    }
  }
  return doc;
}

}  // namespace qy::bench
