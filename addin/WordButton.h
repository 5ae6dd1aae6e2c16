// WordButton: the click wrapper of one button or menu entry of the add-in's
// toolbar inside Word, the e-mail editor of Outlook 2003. The toolbar is
// named gsAppTitle + "." + the key of the item window's InspWrap; the click
// finds that wrapper (mSinkInsp::GetWordInspWrap) and hands the control to
// the item-window dispatcher with the wrapper's Inspector.
#pragma once
#include "menus/ButtonWrapper.h"
#include "platform/office/CommandBars.h"

namespace qy {

class WordButton : public ButtonWrapper<WordButton> {
public:
  void m_objButton_Click(const office::CommandBarButtonPtr& Ctrl, bool& CancelDefault);
};

}  // namespace qy
