// The update dialogs: the five small windows of the update check's
// conversation with the user. The hidden update form (frmUpdates) shows each
// of them modally, without an owner form, and goes on when it is unloaded.
//
//   frmUDConnect   a requested check: starts the update file's download a
//                  second after it opens and shows a 20-second connection
//                  bar; Cancel ends the check
//   frmUDTrue      a newer version is offered: Yes, No (or the close box),
//                  Read Me (the update file shown as plain text), Schedule;
//                  the answer is left in gsUpdateMessage ("Yes" or "No")
//   frmUDProgress  the installer downloads: starts the download 100 ms after
//                  it opens; its bar, status and caption are written by the
//                  update form; Cancel (or the close command) ends the check
//   frmUDFalse     one message (gsUpdateMessage) with OK and Schedule, or,
//                  when a caller set the button's caption to "&Send Email",
//                  the button that opens gsMailToLink
//   frmUDSchedule  the automatic check's frequency, Settings\UpdateFrequency
//
// The four centred dialogs stand on frmUpdates.hWndOwner as topmost windows
// (centred on the screen, not topmost, without an owner), and give the
// topmost state up only while a window of their own (the schedule, the read
// me viewer) is in front. Each dialog has one process-wide instance, made on
// first use and released when the dialog unloads, so the next use starts
// afresh.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/OleDate.h"
#include "core/Process.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace qy {

class frmUDBase;
namespace frmUD {
void ShowModal(frmUDBase& dialog);
}

// What the dialogs share: the load-time font, placement, icon and style.
class frmUDBase : public forms::Form {
public:
  using forms::Form::Form;
  // True from the start of the load handler until the unload handler.
  bool Loaded() const { return mbLoaded; }

protected:
  // The Windows user-interface font for the window and the given controls.
  void TakeWindowsFont(std::initializer_list<forms::Control*> controls);
  // Centred on frmUpdates.hWndOwner as a topmost window, or on the screen.
  void PlaceOnOwner();
  // Topmost given up (false) or taken again (true) around a window of the
  // dialog's own.
  void Topmost(bool bTopmost);
  // The update form's product icon (image 1) in the form icon size.
  static forms::PicturePtr UpdateIcon();
  // The progress bar's look: with the Aero theme the Suite Controls style
  // file of the Office theme, otherwise the bar's Windows visual style.
  static void StyleProgressBar(forms::ProgressBar& bar);
  // The dialog's window, common to all.
  void DesignWindow(const std::string& sCaption, double width, double height, bool bControlBox);

  // The step of the load handlers' failure path: the dialog is not shown.
  void LoadFailed() { mbLoadFailed = true; }

  bool mbLoaded = false;
  bool mbLoadFailed = false;

  friend void frmUD::ShowModal(frmUDBase& dialog);
};

class frmUDConnect : public frmUDBase {
public:
  static frmUDConnect& Instance();
  static bool Exists();
  explicit frmUDConnect(platform::Machine& machine);

  forms::IconLabel imgIcon{*this, "imgIcon"};
  forms::Label lblConnectBar{*this, "lblConnectBar"};
  forms::ProgressBar ConnectBar{*this, "ConnectBar"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};
  forms::Timer ConnectBarTimer{*this, "ConnectBarTimer"};
  forms::Timer DownloadTimer{*this, "DownloadTimer"};

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void ConnectBarTimer_Timer();
  void DownloadTimer_Timer();
  void cmdCancel_Click();

  float ConnectBarValue() const { return msngConnectBarValue; }

protected:
  void Design() override;

private:
  OleDate mdConnectStart;
  float msngConnectBarValue = 0;
};

class frmUDTrue : public frmUDBase {
public:
  static frmUDTrue& Instance();
  static bool Exists();
  explicit frmUDTrue(platform::Machine& machine);

  forms::Label lblMessage{*this, "lblMessage"};
  forms::IconLabel imgIcon{*this, "imgIcon"};
  forms::PushButton cmdYes{*this, "cmdYes"};
  forms::PushButton cmdNo{*this, "cmdNo"};
  forms::PushButton cmdReadme{*this, "cmdReadme"};
  forms::PushButton cmdSchedule{*this, "cmdSchedule"};

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void cmdYes_Click();
  void cmdNo_Click();
  void cmdReadme_Click();
  void cmdSchedule_Click();

protected:
  void Design() override;
};

class frmUDProgress : public frmUDBase {
public:
  static frmUDProgress& Instance();
  static bool Exists();
  explicit frmUDProgress(platform::Machine& machine);

  forms::IconLabel imgIcon{*this, "imgIcon"};
  forms::Label lblTitle{*this, "lblTitle"};
  forms::Label lblVersion{*this, "lblVersion"};
  forms::Label lblStatus{*this, "lblStatus"};
  forms::ProgressBar ProgressBar{*this, "ProgressBar"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};
  forms::Timer DownloadTimer{*this, "DownloadTimer"};

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void DownloadTimer_Timer();
  void cmdCancel_Click();

protected:
  void Design() override;
};

class frmUDFalse : public frmUDBase {
public:
  static frmUDFalse& Instance();
  static bool Exists();
  explicit frmUDFalse(platform::Machine& machine);

  // The caption of the Schedule button that makes it open gsMailToLink.
  static constexpr const char* kSendEmail = "&Send Email";

  forms::IconLabel imgIcon{*this, "imgIcon"};
  forms::Label lblMessage{*this, "lblMessage"};
  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdSchedule{*this, "cmdSchedule"};

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void cmdOK_Click();
  void cmdSchedule_Click();

protected:
  void Design() override;
};

class frmUDSchedule : public frmUDBase {
public:
  static frmUDSchedule& Instance();
  static bool Exists();
  explicit frmUDSchedule(platform::Machine& machine);

  forms::GroupBox grpFrequency{*this, "grpFrequency"};
  forms::OptionButton optStartup{*this, "optStartup", &grpFrequency};
  forms::OptionButton optEachDay{*this, "optEachDay", &grpFrequency};
  forms::OptionButton opt7Days{*this, "opt7Days", &grpFrequency};
  forms::OptionButton opt30Days{*this, "opt30Days", &grpFrequency};
  forms::OptionButton optNever{*this, "optNever", &grpFrequency};
  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void cmdOK_Click();
  void cmdCancel_Click();
  // An option clicked: its value is written at once.
  void Option_Click(std::int32_t lFrequency);

protected:
  void Design() override;

private:
  void RestoreFrequency();
  std::int32_t mlFrequencyAtLoad = 0;
};

namespace frmUD {

// The one instance of each dialog, in the process state; a dialog that
// unloads releases it, so the next use makes a fresh one.
template <class T>
struct DialogState {
  forms::Instance<T> form{[] { return forms::New<T>(P().machine()); }};
};
template <class T>
DialogState<T>& Dialog() {
  return P().State<DialogState<T>>();
}
template <class T>
void Release(const T* dialog) {
  DialogState<T>& s = Dialog<T>();
  if (s.form.Peek().get() == dialog) s.form.Release();
}

// Loads the dialog and shows it modally, unless its load failed (the
// failure went to the update check's end handler, which as a rule ends the
// check and unloads the dialog with the update form).
// Unloads each update dialog that is loaded (the update form's unload).
void UnloadAll();
// The dialog is loaded (without making an instance).
bool ConnectLoaded();
bool ProgressLoaded();
// The state of the update check and its dialogs, a line each (the host's
// look at it).
std::string StateText();

}  // namespace frmUD

}  // namespace qy
