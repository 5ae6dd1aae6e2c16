// InspButton: the click wrapper of one button or menu entry of the add-in's
// item-window toolbar (Outlook 2003 windows, and note windows later). The
// click climbs from the clicked control to the toolbar named gsAppTitle and
// hands the control to the item-window dispatcher with the toolbar's
// Inspector.
#pragma once
#include <memory>

#include "platform/Events.h"
#include "platform/office/CommandBars.h"

namespace qy {

class InspButton : public std::enable_shared_from_this<InspButton> {
public:
  InspButton() = default;
  ~InspButton();
  InspButton(const InspButton&) = delete;
  InspButton& operator=(const InspButton&) = delete;

  void Button(const office::CommandBarButtonPtr& NewButton);
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);

private:
  office::CommandBarButtonPtr m_objButton;
  platform::Connection m_objButtonClick;
};

}  // namespace qy
