// frmShowError: a plain, resizable window that shows a long text for reading
// and copying (an error report, the error log, a readme). The caller hands
// over a caption and the text in one call; the window shows itself and
// takes the focus. Closing it ends the instance: the next use makes a new
// window with its first settings.
#pragma once
#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace qy {

class frmShowError : public forms::Form {
public:
  // The window's one instance, made on first use (not shown).
  static std::shared_ptr<frmShowError> Instance();
  static bool Exists();

  explicit frmShowError(platform::Machine& machine);

  // ErrorReport(sCaption) := sText: shows sText, captioned sCaption (empty:
  // the product title followed by " for Outlook Readme"). A window already
  // open only gets the new text and caption and the focus. Shown modeless,
  // or modal while a modal window of the add-in is open.
  void ErrorReport(const std::string& sCaption, const std::string& sText);

  forms::TextBox txtError{*this, "txtError"};

  void Form_Resize() override;
  // Closing ends the instance: the process-wide reference is released.
  void Form_Unload(int& Cancel) override;

  // Set while the process state ends (the window closes with it).
  bool mbEnding = false;

protected:
  void Design() override;

private:
  void ShowForm();
};

}  // namespace qy
