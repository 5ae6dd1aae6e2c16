// The parsed customUI document: what the schema check builds from an add-in's
// XML and what the ribbon host and its windows read (internal to the ribbon).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qy::office {

struct RibbonNode {
  std::string type;  // local element name
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<std::unique_ptr<RibbonNode>> children;
  RibbonNode* parent = nullptr;
  bool inContextMenus = false;

  const std::string* Attr(const std::string& name) const {
    for (auto& a : attrs)
      if (a.first == name) return &a.second;
    return nullptr;
  }
  std::string Get(const std::string& name) const {
    auto p = Attr(name);
    return p ? *p : std::string();
  }
  // The name a control is known by: id, else idMso, else idQ.
  std::string Key() const {
    if (auto p = Attr("id")) return *p;
    if (auto p = Attr("idMso")) return *p;
    if (auto p = Attr("idQ")) return *p;
    return {};
  }
};

struct RibbonDocument {
  std::string ribbonId;
  std::string ns;
  std::unique_ptr<RibbonNode> root;

  // The names a control is found by, in the order they are tried.
  static constexpr std::array<const char*, 3> kKeyAttrs = {"id", "idMso", "idQ"};
  // The first node in document order whose attribute kKeyAttrs[attr] is
  // value; nullptr when none has it. The tree does not change once checked,
  // so the table is built at the first look-up and kept.
  RibbonNode* First(std::size_t attr, const std::string& value) const;

private:
  mutable std::array<std::unordered_map<std::string, RibbonNode*>, kKeyAttrs.size()> byKey_;
  mutable bool indexed_ = false;
};

}  // namespace qy::office
