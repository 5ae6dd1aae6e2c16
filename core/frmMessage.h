// frmMessage: the add-in's own message window, for prompts a plain message
// box cannot give: error prompts that offer the support mail, confirmations
// and warnings with a "do not show again" check box, prompts whose second
// button opens help, and the two offers of the update check, which carry
// out the chosen action themselves (modes 1 and 2).
//
// The caller sets the members (which loads nothing), shows the window, and
// reads Canceled and chkRemind once a button has hidden it; it then closes
// the window itself. Closing resets every member.
//
// Button modes (MsgType): 0 OK / Cancel or Send Email (by Canceled before
// showing); 1 the update check's offer to send the error log; 2 its offer to
// update Outlook; 3 OK / Help; 4 OK alone; 5 OK alone, closing the window.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Variant.h"
#include "platform/forms/Form.h"

namespace qy {

class frmMessage : public forms::Form {
public:
  // The window's one instance, made on first use (not loaded).
  static std::shared_ptr<frmMessage> Instance();
  static bool Exists();

  explicit frmMessage(platform::Machine& machine);

  // --- Members ------------------------------------------------------------
  void Key(const std::string& sKey) { msKey = sKey; }
  const std::string& Key() const { return msKey; }
  // True from the end of Form_Load until the window closes.
  bool Loaded() const { return mbLoaded; }
  void MsgType(std::int32_t lType) { mlMsgType = lType; }
  // 0 information, 1 warning, 2 error; other values: no icon, no sound.
  void MsgStyle(std::int32_t lStyle) { mlMsgStyle = lStyle; }
  // The window to centre on; 0: the monitor of the foreground window.
  void hWndOwner(platform::HWND hWnd) { mhWndOwner = hWnd; }
  void cmdOkDefault(bool bDefault) { mbOkDefault = bDefault; }
  void Message(const std::string& sMessage) { msMessage = sMessage; }
  // The check box's caption; empty hides the check box.
  void RemindCaption(const std::string& sCaption) { msRemindCaption = sCaption; }
  void Title(const std::string& sTitle) { msTitle = sTitle; }
  // Before showing (modes 0 to 2): True captions the second button
  // "&Cancel", False "&Send Email". After a button hid the window: whether
  // the second button (or the close box in Cancel mode) closed it.
  void Canceled(bool bCanceled) { mbCanceled = bCanceled; }
  bool Canceled() const { return mbCanceled; }

  // Runs Outlook's own update command (9340) of the main window.
  void UpadateOLVersion();

  // --- Controls -------------------------------------------------------------
  forms::PictureBox pbFrame{*this, "pbFrame"};
  forms::IconLabel imgIcon{*this, "imgIcon", &pbFrame};
  forms::Label lblMessage{*this, "lblMessage", &pbFrame};
  forms::PushButton cmdOK{*this, "cmdOK"};
  forms::PushButton cmdCancel{*this, "cmdCancel"};
  forms::CheckBox chkRemind{*this, "chkRemind"};
  forms::Label txtRemind{*this, "txtRemind"};

  // --- Events -----------------------------------------------------------------
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void cmdOK_Click();
  void cmdCancel_Click();

  // The icon id chosen by the last load (0: none).
  std::int32_t MessageIcon() const { return mlMessageIcon; }

protected:
  void Design() override;

private:
  // Closes the window; inside the close box's QueryUnload the close that is
  // under way goes ahead instead.
  void CloseWindow();
  // Writes an answer to the settings section "Settings"; a failed write is
  // recorded under sSignature and the window goes on.
  void StoreAnswer(const char* sSignature, const std::string& sKey, const Variant& vValue);
  bool Ticked();

  std::string msKey;
  bool mbLoaded = false;
  std::int32_t mlMsgType = 0;
  std::int32_t mlMsgStyle = 0;
  platform::HWND mhWndOwner = 0;
  bool mbOkDefault = false;
  std::string msMessage;
  std::string msRemindCaption;
  std::string msTitle;
  bool mbCanceled = false;
  std::int32_t mlMessageIcon = 0;
  bool mbInQueryUnload = false;
  bool mbCloseWanted = false;
};

}  // namespace qy
