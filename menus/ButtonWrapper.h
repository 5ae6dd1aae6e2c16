// ButtonWrapper: what the click wrappers of the add-in's command-bar buttons
// (ExplButton, ContextButton here; InspButton, WordButton of the item
// windows) have in common. A wrapper is bound to one control; each Click of
// it (or of a button with the same Tag) then runs the wrapper's
// m_objButton_Click. A wrapper class derives from ButtonWrapper<itself> and
// supplies m_objButton_Click. The helpers below serve the click handlers.
#pragma once
#include <memory>
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Variant.h"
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

namespace buttons {

// The bar above a popup's menu: the menu's parent is the popup control, and
// that control's parent is the bar that holds it.
office::CommandBarPtr BarAbove(const office::CommandBarPtr& bar);

// The window that owns a toolbar (its collection's parent) as T.
template <class T>
std::shared_ptr<T> BarWindow(const office::CommandBarPtr& bar, office::ObjectKind kind) {
  const office::ObjectRef parent = bar->Parent();
  if (parent.IsNothing()) HuntERR31::RaiseObjectNotSet();
  if (parent.Kind() != kind) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
  return parent.As<T>();
}

// The clicked control as a value of the error record.
Variant ButtonValue(const office::CommandBarButtonPtr& Ctrl);

// The clicked control's caption and tag, noted for the error record.
void NoteCtrl(const office::CommandBarButtonPtr& Ctrl, std::string& sCtrlCaption, std::string& sCtrlTag);

// From the clicked control up through its menus to the first bar whose name
// isTheBar accepts.
template <class Pred>
office::CommandBarPtr BarOfCtrl(const office::CommandBarButtonPtr& Ctrl, Pred isTheBar) {
  office::CommandBarPtr bar = Ctrl->Parent();
  if (!bar) HuntERR31::RaiseObjectNotSet();
  while (!isTheBar(bar->Name())) bar = BarAbove(bar);
  return bar;
}

// The add-in's toolbar (named gsAppTitle) that holds the clicked control.
office::CommandBarPtr AppTitleBar(const office::CommandBarButtonPtr& Ctrl);

// Connects the control's Click to the wrapper for as long as the wrapper
// holds the connection; the wrapper is held while its handler runs, since a
// click may release the family the wrapper belongs to. Office raises the
// click on every button of the clicked one's Tag, in every window: only the
// wrapper that the registry names for the clicked control runs it.
template <class Wrapper>
platform::Connection ConnectClick(Wrapper& wrapper, const office::CommandBarButtonPtr& button) {
  if (!button) return {};
  std::weak_ptr<Wrapper> weak = wrapper.weak_from_this();
  std::weak_ptr<office::CommandBarButton> own = button;
  return button->Click.Connect([weak, own](office::CommandBarButtonPtr Ctrl, bool& CancelDefault) {
    auto self = weak.lock();
    if (!self || !hooks::AddIn().ActsOnClick(self.get(), own.lock(), Ctrl)) return;
    self->m_objButton_Click(Ctrl, CancelDefault);
  });
}

}  // namespace buttons

template <class Self>
ButtonWrapper<Self>::~ButtonWrapper() {
  IgnoreErrors([&] {
    m_objButtonClick.Disconnect();
    m_objButton.reset();
  });
}

template <class Self>
void ButtonWrapper<Self>::Button(const office::CommandBarButtonPtr& NewButton) {
  m_objButtonClick.Disconnect();
  m_objButton = NewButton;
  m_objButtonClick = buttons::ConnectClick(static_cast<Self&>(*this), NewButton);
}

}  // namespace qy
