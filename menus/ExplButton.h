// ExplButton: the click wrapper of one button or menu entry of a main
// window's toolbar (Outlook 2003 and 2007) and of its menus. The click climbs
// from the clicked control to the toolbar named gsAppTitle and hands the
// control to the toolbar's dispatcher with the toolbar's Explorer.
#pragma once
#include "menus/ButtonWrapper.h"
#include "platform/office/CommandBars.h"

namespace qy {

class ExplButton : public ButtonWrapper<ExplButton> {
public:
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);
};

}  // namespace qy
