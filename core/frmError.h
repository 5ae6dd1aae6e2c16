// frmError: the modal window "Quillory Error" that the central handler shows
// for unexpected errors. It tells in short which error happened and where
// (description, version, source, method, line), taken from the error just
// recorded, and offers: close, send a support mail, view the full report,
// view the error log, start System Information, and a help page. It gives
// nothing back; the handler goes on when it closes.
#pragma once
#include <memory>
#include <string>

#include "platform/forms/Form.h"

namespace qy {

class frmError : public forms::Form {
public:
  // The window's one instance, made on first use (not shown).
  static std::shared_ptr<frmError> Instance();
  static bool Exists();
  // Shows the window modally, without an owner, and returns when it closed
  // (at once when its load failed).
  static void ShowModal();

  explicit frmError(platform::Machine& machine);

  // The whole text of the error log gsErrorFileName. Failures are recorded
  // (ERR_SAVE_ONLY) and passed on.
  std::string GetErrorLog();

  forms::PictureBox picTitle{*this, "picTitle"};
  forms::IconLabel imgWarning{*this, "imgWarning", &picTitle};
  forms::Label lblError{*this, "lblError", &picTitle};
  forms::Label lblSoftwareName{*this, "lblSoftwareName", &picTitle};
  forms::GroupBox grpError{*this, "grpError"};
  forms::Label lblDescription{*this, "lblDescription"};
  forms::Label ErrDescription{*this, "ErrDescription"};
  forms::Label lblSource{*this, "lblSource"};
  forms::Label AppVersion{*this, "AppVersion"};
  forms::Label ErrSource{*this, "ErrSource"};
  forms::Label ErrMethod{*this, "ErrMethod"};
  forms::Label ErrLine{*this, "ErrLine"};
  forms::PushButton cmdClose{*this, "cmdClose"};
  forms::PushButton cmdEmail{*this, "cmdEmail"};
  forms::PushButton cmdDetails{*this, "cmdDetails"};
  forms::PushButton cmdViewLog{*this, "cmdViewLog"};
  forms::PushButton cmdSysInfo{*this, "cmdSysInfo"};
  forms::Label lblMistakes{*this, "lblMistakes"};
  forms::Image imgMistakes{*this, "imgMistakes"};
  forms::ImageManager ErrorImages{*this, "ErrorImages"};

  void Form_Load() override;
  void cmdClose_Click();
  void cmdEmail_Click();
  void cmdDetails_Click();
  void cmdViewLog_Click();
  void cmdSysInfo_Click();
  void lblMistakes_Click();

protected:
  void Design() override;

private:
  // The window stops being topmost, so that a viewer or help window can
  // come in front of it.
  void DropTopmost(const char* sErrIn);
  void ShowDetails();
};

}  // namespace qy
