// ContextButton: the click wrapper of one entry of the add-in's popup in the
// item context menu of Outlook 2007. The click finds the main window (the
// active Explorer, else the parent of the "Context Menu" bar) and hands the
// control to the context menu's dispatcher.
#pragma once
#include <memory>

#include "platform/Events.h"
#include "platform/office/CommandBars.h"

namespace qy {

class ContextButton : public std::enable_shared_from_this<ContextButton> {
public:
  ContextButton() = default;
  ~ContextButton();
  ContextButton(const ContextButton&) = delete;
  ContextButton& operator=(const ContextButton&) = delete;

  void Button(const office::CommandBarButtonPtr& NewButton);
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);

private:
  office::CommandBarButtonPtr m_objButton;
  platform::Connection m_objButtonClick;
};

}  // namespace qy
