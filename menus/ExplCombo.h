// ExplCombo: the wrapper of one combo box on a main window's toolbar, kept
// by mSinkCombo under the box's Tag ("Expl.<n>"). It holds the box's saved
// element (a ComboBox element of ComboBar.xml), the menus file the box came
// from ("Standard", "Custom" or a path) and the box's criteria.
//
// Built so far: what the query builders read of a box. Making the box from a
// menu entry, its list and its change event belong to the toolbar's combo
// boxes, which are not built yet.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class ExplCombo {
public:
  ExplCombo(std::string sKey, pugi::xml_node oComboElement, std::string sMenusFileName, std::string sCriteria)
      : msKey_(std::move(sKey)),
        moComboElement_(oComboElement),
        msMenusFileName_(std::move(sMenusFileName)),
        msCriteria_(std::move(sCriteria)) {}

  const std::string& Key() const { return msKey_; }
  pugi::xml_node ComboElement() const { return moComboElement_; }
  const std::string& MenusFileName() const { return msMenusFileName_; }
  const std::string& Criteria() const { return msCriteria_; }
  void Criteria(const std::string& sCriteria) { msCriteria_ = sCriteria; }

private:
  std::string msKey_;
  pugi::xml_node moComboElement_;
  std::string msMenusFileName_;
  std::string msCriteria_;
};

using ExplComboPtr = std::shared_ptr<ExplCombo>;

}  // namespace qy

namespace qy::mSinkCombo {

// Keeps a box's wrapper under its Tag (a wrapper under the same Tag goes).
void AddExplCombo(const ExplComboPtr& oExplCombo);
// The wrapper of the box with this Tag; ERR_GENERAL "Explorer ComboBox is
// missing from the collection." when there is none.
ExplComboPtr GetExplCombo(const std::string& sTag);
void RemoveExplCombo(const std::string& sTag);
void ClearExplCombos();

// Adds a temporary combo box for one criterion to its kind's group of the
// main window's toolbar (lComboType 0 categories, 1 filter, 2 search) and
// registers its wrapper. sExplComboID names a box to leave out of the
// duplicate test and receives the new box's Tag; it keeps what the caller
// passed when nothing was added. A list index of -1 gives the kind's
// default operator. Errors are handled inside: the caller always goes on.
void AddExplorerComboBox(std::string sCaption, std::string sCriteria, std::string sNodeName,
                         const std::string& sMenuType, std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                         const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                         std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                         std::int32_t lListIndex);

}  // namespace qy::mSinkCombo
