// frmDialog: the Dialog program's only form. It is never seen: it hosts
// Pellwin's DialogHost, which shows the one dialog the add-in asked for,
// and the timer that watches the Outlook process meanwhile. The program ends
// with the form.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/win/Types.h"

namespace qy::pellwin {
class DialogHost;
}

namespace qy::dialog {

class frmDialog : public forms::Form {
public:
  // command: the program's command line (its arguments, joined by blanks).
  frmDialog(platform::Machine& machine, std::string command);
  ~frmDialog() override;

  forms::Timer DialogTimer;

  // A handle to the process lProcessID that may read its exit code and wait
  // for it, or 0 (logged).
  platform::HANDLE GetProcessHandle(std::int32_t lProcessID);

  // Every 100 ms while a watched dialog is shown: ends the program when the
  // Outlook process has ended.
  void DialogTimer_Timer();

  // The members, for the error records and tests.
  const std::string& DialogAction() const { return msDialogAction; }
  platform::HANDLE CallingProcess() const { return mhCallingProcessID; }

  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Terminate() override;

protected:
  void Design() override;

private:
  std::string msCommand;
  std::string msDialogAction;
  platform::HANDLE mhCallingProcessID = 0;
  std::uint32_t mlResult = 0;
  std::unique_ptr<pellwin::DialogHost> moDialogHost;
};

}  // namespace qy::dialog
