// InspCombo: the wrapper of one category box of an item window's toolbar or
// of the add-in's toolbar in Word's e-mail editor (Outlook 2003, and note
// windows later). It receives the box's Change event and hands it, with the
// item window it belongs to, to mSinkCombo::InspectorComboEvent.
//
// mSinkCombo keeps the wrappers under the boxes' Tags ("Insp." and a running
// number that is never reset while the add-in is loaded), adds the boxes of
// a picked menu entry and reacts to a box's "Remove" item.
#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy {

class InspCombo : public std::enable_shared_from_this<InspCombo> {
public:
  InspCombo() = default;
  ~InspCombo();
  InspCombo(const InspCombo&) = delete;
  InspCombo& operator=(const InspCombo&) = delete;

  // Binds the box: its Change reaches m_objCombo_Change from now on.
  void Combo(const office::CommandBarComboBoxPtr& objCombo);
  void Inspector(const outlook::InspectorPtr& olInspector) { molInspector = olInspector; }

  // The box's Change: recorded and reported here when it fails.
  void m_objCombo_Change(const office::CommandBarComboBoxPtr& Ctrl);

private:
  office::CommandBarComboBoxPtr m_objCombo;
  platform::Connection m_objComboChange;
  // Held weakly: the window's close must not wait for its boxes.
  std::weak_ptr<outlook::Inspector> molInspector;
};

namespace mSinkCombo {

// The boxes of a picked menu entry in an item window: a category entry adds
// its categories, a group entry ("#Group.Menu.Item#") those of its category
// entries, sub-groups to any depth; other entries add nothing. The caller
// has locked the bar's painting. Failures are recorded and passed on.
void AddInspectorComboBox(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                          pugi::xml_node oElement);
// Tags a new box "Insp." + the next running number and keeps its wrapper;
// never fails towards its caller.
void SinkInspCombo(const outlook::InspectorPtr& olInspector, const office::CommandBarComboBoxPtr& oComboBox);
// A Change of a box: its last item ("Remove") hides it and writes the
// categories of the remaining visible boxes to the open item; the bar's
// Remove button is hidden when no visible box is left. Failures are recorded
// and passed on.
void InspectorComboEvent(const outlook::InspectorPtr& olInspector, const office::CommandBarPtr& olComboBar,
                         const office::CommandBarComboBoxPtr& Ctrl);
// Drops the wrapper kept under the control's Tag; every failure is ignored.
void RemoveInspCombo(const office::CommandBarControlPtr& oCtrl);
// The keys kept now, in the order they were added (for looking at).
std::vector<std::string> InspComboKeys();
// Drops every wrapper (the add-in's shutdown); the numbering goes on.
void ClearInspCombos();

}  // namespace mSinkCombo
}  // namespace qy
