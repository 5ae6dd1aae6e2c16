// InspButton: the click wrapper of one button or menu entry of the add-in's
// item-window toolbar (Outlook 2003 windows, and note windows later). The
// click climbs from the clicked control to the toolbar named gsAppTitle and
// hands the control to the item-window dispatcher with the toolbar's
// Inspector.
#pragma once
#include "menus/ButtonWrapper.h"
#include "platform/office/CommandBars.h"

namespace qy {

class InspButton : public ButtonWrapper<InspButton> {
public:
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);
};

}  // namespace qy
