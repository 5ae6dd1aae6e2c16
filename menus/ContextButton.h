// ContextButton: the click wrapper of one entry of the add-in's popup in the
// item context menu of Outlook 2007. The click finds the main window (the
// active Explorer, else the parent of the "Context Menu" bar) and hands the
// control to the context menu's dispatcher.
#pragma once
#include "menus/ButtonWrapper.h"
#include "platform/office/CommandBars.h"

namespace qy {

class ContextButton : public ButtonWrapper<ContextButton> {
public:
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);
};

}  // namespace qy
