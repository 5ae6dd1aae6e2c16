// ButtonWrapper: what the click wrappers of the add-in's command-bar buttons
// (ExplButton, InspButton, WordButton, ContextButton) have in common. A
// wrapper is bound to one control; each Click of it (or of a button with the
// same Tag) then runs the wrapper's m_objButton_Click. A wrapper class
// derives from ButtonWrapper<itself> and supplies m_objButton_Click.
#pragma once
#include <memory>

#include "platform/Events.h"
#include "platform/office/CommandBars.h"

namespace qy {

template <class Self>
class ButtonWrapper : public std::enable_shared_from_this<Self> {
public:
  ButtonWrapper(const ButtonWrapper&) = delete;
  ButtonWrapper& operator=(const ButtonWrapper&) = delete;

  // Binds the wrapper to the control (releasing the one it had).
  void Button(const office::CommandBarButtonPtr& NewButton);

protected:
  ButtonWrapper() = default;
  ~ButtonWrapper();

private:
  office::CommandBarButtonPtr m_objButton;
  platform::Connection m_objButtonClick;
};

}  // namespace qy
