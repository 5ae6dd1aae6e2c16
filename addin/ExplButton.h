// ExplButton: the click wrapper of one button or menu entry of a main
// window's toolbar (Outlook 2003 and 2007) and of its menus. The click climbs
// from the clicked control to the toolbar named gsAppTitle and hands the
// control to the toolbar's dispatcher with the toolbar's Explorer.
#pragma once
#include <memory>

#include "platform/Events.h"
#include "platform/office/CommandBars.h"

namespace qy {

class ExplButton : public std::enable_shared_from_this<ExplButton> {
public:
  ExplButton() = default;
  ~ExplButton();
  ExplButton(const ExplButton&) = delete;
  ExplButton& operator=(const ExplButton&) = delete;

  // Binds the wrapper to the control: each Click of it (or of a button with
  // the same Tag) then runs m_objButton_Click.
  void Button(const office::CommandBarButtonPtr& NewButton);
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);

private:
  office::CommandBarButtonPtr m_objButton;
  platform::Connection m_objButtonClick;
};

}  // namespace qy
