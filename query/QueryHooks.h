// What the query builders need of the toolbar code above them (menus/): the
// wrappers of a main window's toolbar combo boxes (through the narrow
// interface QueryCombo, which the toolbar's ExplCombo implements), adding
// boxes, storing and applying the toolbar's sets, the search engines' boxes
// and the menu documents. query/ never includes menus/: the toolbar code
// registers its answers when the add-in connects (InstallFromMenus, in
// menus/HooksForQuery.cpp), and each function below says what it does while
// nothing is registered. A process without the connected add-in (the
// folder's own tests) has no toolbar code: no combo boxes, no stored sets, no
// search engine bridge and no menu documents.
//
// The registered answers live in the process state, so a fresh process
// starts without them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

// What the query builders use of the wrapper of one toolbar combo box.
class QueryCombo {
public:
  virtual ~QueryCombo() = default;

  // The box's criteria ("Received.On.03/07/2012", a category string, ...).
  virtual const std::string& Criteria() const = 0;
  virtual void Criteria(const std::string& sCriteria) = 0;
  // The menus file the box's entry came from ("Standard", "Custom" or a path).
  virtual const std::string& MenusFileName() const = 0;
  // The box's ComboBox element; null while no control is bound.
  virtual pugi::xml_node ComboElement() const = 0;
  // Binds the control (a control bound before only has its ComboBox element
  // written again from it). Failures are passed on.
  virtual void Combo(const office::CommandBarComboBoxPtr& objCombo) = 0;
};

using QueryComboPtr = std::shared_ptr<QueryCombo>;

}  // namespace qy

namespace qy::hooks::query {

// The toolbar code's answers, registered when the add-in connects. The
// members are read through the functions below.
struct Hooks {
  // --- The toolbar's combo boxes (the Menus' mSinkCombo) -------------------------------
  // mSinkCombo.GetExplCombo
  std::function<QueryComboPtr(const std::string& sID)> getExplCombo;
  // mSinkCombo.SetComboWidth
  std::function<void(const office::CommandBarComboBoxPtr& oCbarCombo)> setComboWidth;
  // mSinkCombo.AddExplorerComboBox
  std::function<void(std::string sCaption, std::string sCriteria, std::string sNodeName, const std::string& sMenuType,
                     std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                     const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                     std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                     std::int32_t lListIndex)>
      addExplorerComboBox;

  // --- The toolbar's sets (mExplorerBar) -----------------------------------------------
  // mExplorerBar.SaveExplorerBar
  std::function<void(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t SaveComboType)>
      saveExplorerBar;
  // mExplorerBar.ApplyExplorerBar
  std::function<void(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t ApplyComboType)>
      applyExplorerBar;
  // mExplorerBar.GetExplorerBar
  std::function<void(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t lMaxComboType, bool& bSearchCombosAdded)>
      getExplorerBar;

  // --- The search engines' boxes (mExplorerBar's bridge) ----------------------------------
  // mExplorerBar.AddInstantSearchString
  std::function<void(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                     std::int32_t lRibbonItemDropDownIndex, bool bShiftKey)>
      addInstantSearchString;
  // mExplorerBar.AddTaglocitySearchString
  std::function<void(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                     std::int32_t lRibbonItemDropDownIndex, bool bShiftKey)>
      addTaglocitySearchString;
  // mExplorerBar.DisplayTaglocityFolder
  std::function<void(const outlook::ExplorerPtr& olExplorer)> displayTaglocityFolder;
  // mExplorerBar.ShowInstantSearchHiddenInfo
  std::function<void()> showInstantSearchHiddenInfo;
  // mExplorerBar.TaglocityErrorPrompt
  std::function<void(Failure& failure, bool bFolderDisplayed)> taglocityErrorPrompt;

  // --- The menu documents (mComboDoc, mFiles) ----------------------------------------------
  // mComboDoc.GetMenuDoc
  std::function<XmlDocPtr(std::string sMenuFileName)> getMenuDoc;
  // mFiles.GetMenuElement
  std::function<pugi::xml_node(const XmlDocPtr& oMenuDoc, const std::string& sNodeName)> getMenuElement;

  // --- A main window's Category Editor (through the toolbar code's own hook) -------------
  // mCategories.LoadCategoryEditor
  std::function<void(const outlook::ExplorerPtr& olExplorer, bool bForceLoad)> loadCategoryEditor;
};

// The hooks of the running process.
Hooks& Registered();

// Fills in the members the toolbar code answers (menus/HooksForQuery.cpp);
// called when the add-in connects.
void InstallFromMenus();

// --- The toolbar's combo boxes -------------------------------------------------------------
// The wrapper of the box with this Tag. Not registered: there is no wrapper,
// and it fails as a missing one does (ERR_GENERAL "Explorer ComboBox is
// missing from the collection.").
QueryComboPtr GetExplCombo(const std::string& sID);
// Sizes the box to its text and list. Not registered: the box keeps its
// widths.
void SetComboWidth(const office::CommandBarComboBoxPtr& oCbarCombo);
// Adds a box for one criterion to its kind's group of the toolbar (errors
// are handled inside; the caller always goes on). Not registered: no box is
// added, and sExplComboID keeps what the caller passed.
void AddExplorerComboBox(std::string sCaption, std::string sCriteria, std::string sNodeName,
                         const std::string& sMenuType, std::int32_t lComboType, const outlook::ExplorerPtr& olExplorer,
                         const office::CommandBarPtr& olComboBar, const std::string& sMenusFileName,
                         std::optional<bool> bExpand, std::optional<bool> bExtend, std::string& sExplComboID,
                         std::int32_t lListIndex);

// --- The toolbar's sets ----------------------------------------------------------------------
// Stores the bar's boxes of a type as the scope's set. Not registered:
// nothing is stored.
void SaveExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                     std::int32_t SaveComboType);
// Stores and applies the boxes of a type (1 the view's filter, 2 the
// search). Not registered: nothing is stored or applied.
void ApplyExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                      std::int32_t ApplyComboType);
// Replaces the bar's boxes by the sets stored for the current scope. Not
// registered: no set is restored and bSearchCombosAdded comes back False.
void GetExplorerBar(const outlook::ExplorerPtr& olExplorer, const office::CommandBarPtr& olComboBar,
                    std::int32_t lMaxComboType, bool& bSearchCombosAdded);

// --- The search engines' boxes -----------------------------------------------------------------
// Hands a query text to Instant Search or to Taglocity's box (the text is
// changed in place into the one sent). Not registered: nothing is sent and
// the text stays as it was.
void AddInstantSearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                            std::int32_t lRibbonItemDropDownIndex, bool bShiftKey);
void AddTaglocitySearchString(const outlook::ExplorerPtr& olExplorer, std::string& sSearchString,
                              std::int32_t lRibbonItemDropDownIndex, bool bShiftKey);
// Shows Taglocity's search folder in the window. Not registered: the window
// stays on its folder.
void DisplayTaglocityFolder(const outlook::ExplorerPtr& olExplorer);
// The information box of a hidden Instant Search box. Not registered: no box
// is shown.
void ShowInstantSearchHiddenInfo();
// The prompt of a Taglocity failure. Not registered: no prompt is shown and
// the failure stays as it is.
void TaglocityErrorPrompt(Failure& failure, bool bFolderDisplayed);

// --- The menu documents ------------------------------------------------------------------------
// The document of a menus file. Not registered: no menus file is loaded, and
// the answer is null.
XmlDocPtr GetMenuDoc(std::string sMenuFileName);
// The entry of a menu document by its element name. Not registered: null,
// as for a document that is not there.
pugi::xml_node GetMenuElement(const XmlDocPtr& oMenuDoc, const std::string& sNodeName);

// --- A main window's Category Editor -----------------------------------------------------------
// Opens or refreshes the window's Category Editor (its failures are passed
// on). Not registered: there is no editor, and nothing happens.
void LoadCategoryEditor(const outlook::ExplorerPtr& olExplorer, bool bForceLoad);

}  // namespace qy::hooks::query
