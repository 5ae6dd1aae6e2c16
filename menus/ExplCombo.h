// ExplCombo: the wrapper of one combo box on a main window's toolbar
// (Outlook 2003 and 2007), kept by mSinkCombo under the box's Tag
// ("Expl.<n>"). It receives the box's Change event and its main window's
// Close event, holds the box's criteria, the menus file its entry came from
// ("Standard", "Custom" or a path) and the box's ComboBox element (the state
// the toolbar saves into ComboBar.xml and the query builders read), keeps the
// lists the box can expand to (the entries beside its own, its children or
// the level above, the other periods and fields of a date) and applies a
// choice 100 ms later on a timer of its own. The folders below see it
// through QueryCombo (core/CallsUp.h).
//
// mSinkCombo adds the boxes to the toolbar, keeps their wrappers and offers
// the helpers the other toolbar code shares: the duplicate test, the
// operator list and the width measuring.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/CallsUp.h"
#include "platform/Events.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class qyTimer;

class ExplCombo : public std::enable_shared_from_this<ExplCombo>, public QueryCombo {
public:
  // A wrapper to be bound with Combo: the creator sets ID, Explorer,
  // Criteria, MenusFileName, Expand and extend first.
  ExplCombo();
  // A wrapper over a ComboBox element kept elsewhere, registered under sKey
  // without a control (what the query builders read of a box).
  ExplCombo(std::string sKey, pugi::xml_node oComboElement, std::string sMenusFileName, std::string sCriteria);
  ~ExplCombo() override;
  ExplCombo(const ExplCombo&) = delete;
  ExplCombo& operator=(const ExplCombo&) = delete;

  // --- Properties -----------------------------------------------------------------
  void ID(const std::string& sID) { msID = sID; }
  const std::string& Key() const { return msID; }
  // The main window; its Close drops this wrapper from the registry.
  void Explorer(const outlook::ExplorerPtr& olExplorer);
  pugi::xml_node ComboElement() const override { return moComboElement; }
  const std::string& Criteria() const override { return msCriteria; }
  void Criteria(const std::string& sCriteria) override { msCriteria = sCriteria; }
  const std::string& MenusFileName() const override { return msMenusFileName; }
  void MenusFileName(const std::string& sMenusFileName) { msMenusFileName = sMenusFileName; }
  void Expand(bool bExpand) { mbExpand = bExpand; }
  void extend(bool bExtend) { mbExtend = bExtend; }
  // Binds the control. A control without a Tag gets its list's tail (the
  // expand or extend item, the date items, "Change Filter"), its Tag = ID
  // and a new ComboBox element; a control bound before (Tag set) only has
  // its ComboBox element written again from it. Failures are passed on (a
  // box whose menu entry is gone: ERR_CANCEL "The combo element was not
  // found.").
  void Combo(const office::CommandBarComboBoxPtr& objCombo) override;
  // Appends the other periods of the box's date field and the other date
  // fields to the list. Failures are passed on.
  void UpdateDateCombo();

  // --- What the wrapper holds now (for looking at) -------------------------------------
  office::CommandBarComboBoxPtr ComboBox() const { return moComboBox; }
  bool Expanded() const { return mbExpanded; }
  bool Extended() const { return mbExtended; }
  bool Expandable() const { return mbExpandable; }
  bool Extendable() const { return mbExtendable; }
  // A choice waits for its timer.
  bool ApplyPending() const;
  pugi::xml_node ExtendedListItems() const { return moExtendedListItems; }

  // --- Events ---------------------------------------------------------------------------
  void moComboBox_Change(const office::CommandBarComboBoxPtr& Ctrl);
  void molExplorer_Close();
  void ApplyComboTimer_Timer();

private:
  void InitializeCombo();
  void UpdateComboElement();
  // The lists the box expands to.
  void AttachComboListElements(pugi::xml_node oMenuElement, pugi::xml_node oComboElement, std::int32_t ComboType);
  void AddListItems(const pugi::xml_node& oListElement);
  void ExpandCombo();
  void ExtendCombo();
  void RetractCombo();
  void RetractExtendCombo();
  void UpdateExpandableCombo();
  // A choice of the date part of the list; bDatePicker tells whether the
  // date picker took over.
  void ChooseDate(std::int32_t L, bool& bDatePicker, std::string& sDate);
  // New ComboBox and ExtendedListItems elements, replacing the old ones.
  void NewListElements();
  void ArmApplyTimer();
  void ReleaseApplyTimer();
  void ShowDatePicker();
  void ReopenDropDown();

  office::CommandBarComboBoxPtr moComboBox;
  platform::Connection moComboBoxSink;
  outlook::ExplorerPtr molExplorer;
  platform::Connection molExplorerSink;
  std::shared_ptr<qyTimer> ApplyComboTimer;
  platform::Connection ApplyComboTimerSink;

  // The documents that hold the two list elements (they belong to no
  // document of the add-in's files).
  std::shared_ptr<pugi::xml_document> moComboElementDoc;
  std::shared_ptr<pugi::xml_document> moExtendedListDoc;
  pugi::xml_node moComboElement;
  pugi::xml_node moExtendedListItems;

  std::string msID;
  std::string msCriteria;
  std::string msMenusFileName;
  std::int32_t mlListIndex = 0;
  std::int32_t mlIndexCurrent = -1;
  bool mbExpandable = false;
  bool mbExpand = false;
  bool mbExpanded = false;
  std::int32_t mlIndexExpand = -1;
  std::int32_t mlIndexExpandItems = -1;
  bool mbChildList = false;
  bool mbExtendable = false;
  bool mbExtend = false;
  bool mbExtended = false;
  std::int32_t mlIndexExtend = -1;
  bool mbGroup = false;
  bool mbGroupHead = false;
  std::string msGroupNode, msGroupCaption, msGroupMenuType;
  bool mbHasParent = false;
  std::string msParentNode, msParentCaption;
  std::int32_t mlIndexParent = -1;
  bool mbEmailAddress = false;
};

using ExplComboPtr = std::shared_ptr<ExplCombo>;

}  // namespace qy

namespace qy::mSinkCombo {

// --- The registry of the wrappers ----------------------------------------------------
// Keeps a box's wrapper under its Key (a wrapper under the same key goes).
void AddExplCombo(const ExplComboPtr& oExplCombo);
// The wrapper of the box with this Tag; ERR_GENERAL "Explorer ComboBox is
// missing from the collection." when there is none.
ExplComboPtr GetExplCombo(const std::string& sID);
// Drops the wrapper under the Tag (of the control); an unknown Tag, a
// control that is gone and every other failure are ignored.
void RemoveExplCombo(const std::string& sTag);
void RemoveExplCombo(const office::CommandBarControlPtr& oCtrl);
void ClearExplCombos();
// The keys registered now, in the order they were added.
std::vector<std::string> ExplComboKeys();

// Adds a temporary combo box for one criterion to its kind's group of the
// main window's toolbar (lComboType 0 categories, 1 filter, 2 search) and
// registers its wrapper, unless an equal visible box of the kind is there
// (or the criteria is empty, or the search engine cannot search for it).
// sExplComboID receives the new box's Tag; it keeps what the caller passed
// when nothing was added. A list index of -1 gives the kind's default
// operator. Errors are handled inside (a box made before the failure stays
// hidden until the bar is cleaned): the caller always goes on.
void AddExplorerComboBox(std::string sCaption, std::string sCriteria, std::string sNodeName,
                         const std::string& sMenuType, std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                         const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                         std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                         std::int32_t lListIndex);
// Makes, binds and registers the wrapper of a new combo box (its Tag is
// "Expl." and the next running number). Failures are passed on; a wrapper
// whose binding failed is not registered.
void SinkExplCombo(const outlook::ExplorerPtr& olExplorer, const office::CommandBarComboBoxPtr& oComboBox,
                   const std::string& sCriteria, const std::string& sMenusFileName, bool bExpand, bool bExtend);
// The box's drop-down width (its widest item) and width (its text and room
// for the arrow), measured in the font of the hidden window's label.
void SetComboWidth(const office::CommandBarComboBoxPtr& oCbarCombo);
// Replaces the box's list by the operator items of its caption and
// "Remove", selects the default operator and writes the position of
// "Remove" into Parameter.
void AddCaseDropdownItems(const office::CommandBarComboBoxPtr& oComboBox, const std::string& sCriteria);
// Whether the toolbar shows a visible box of the kind equal to the one
// described (same caption, and the same criteria or, for a group, the same
// entry); the box tagged sComboID is left out. Failures are passed on.
bool ComboExists(const office::CommandBarPtr& olComboBar, const std::string& sCaption, const std::string& sCriteria,
                 const std::string& sNodeName, std::int32_t ComboType, const std::string& sComboID);

}  // namespace qy::mSinkCombo

namespace qy::mExplorerBar {

// Shows or hides the Remove button of a kind of combo boxes
// ("RemoveExplorerTags", "RemoveFilters", "RemoveSearches") and refreshes
// the combo commands of the kind's root popup (menus/mExplorerBarPopups.cpp);
// a bar that is not set does nothing. Failures are passed on.
void SetRemoveButtonVisible(const office::CommandBarPtr& olComboBar, std::int32_t ComboType, bool bVisible);

}  // namespace qy::mExplorerBar
