/*
 * Shows a message in a window that sizes itself to the text, with one or two buttons, an icon and
 * sound by style, and an optional tick box. The members must be set before loading, because
 * Form_Load measures the message label and derives the band, buttons and window size from it in
 * that order. The button handlers hide the window, act by mlMsgType and, for some types, unload
 * it; for the others it stays loaded with the answer in mbCanceled. Unloading clears the members,
 * so an answer has to be read before that and the inputs set again for the next load.
 */
#include "core/frmMessage.h"

#include <algorithm>

#include "core/CallsUp.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mActions.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "core/mTools.h"
#include "platform/office/CommandBars.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"

namespace qy {

namespace {

// Kept in the process state, so the one window instance lives as long as that state does.
struct MessageWindowState {
  forms::Instance<frmMessage> form{[] { return forms::New<frmMessage>(P().machine()); }};
  // A window still open when the process state ends closes with it.
  ~MessageWindowState() {
    // The local pointer keeps the form alive while it unloads. Errors are swallowed because an
    // exception leaving a destructor would end the program.
    if (const std::shared_ptr<frmMessage> f = form.Peek(); f && f->IsLoaded()) IgnoreErrors([&] { f->Unload(); });
  }
};

MessageWindowState& State() {
  return P().State<MessageWindowState>();
}

constexpr std::int32_t kIconError = 32513;
constexpr std::int32_t kIconWarning = 32515;
constexpr std::int32_t kIconInformation = 32516;
constexpr std::int32_t kUpdateCommandId = 9340;

double Bottom(const forms::Control& c) {
  return c.Top() + c.Height();
}

// Whole twips, halves to even; then divided by 2 with the fraction dropped.
double HalfOfRounded(double twips) {
  // The integer division drops the half: 975 twips give 487, not 487.5.
  return static_cast<double>(vb::CLng(twips) / 2);
}

// The add-in's hook is asked first; the built-in picture is used only when it returns none. An id
// that is neither error nor warning falls back to the information picture.
forms::PicturePtr MessageIconPicture(std::int32_t lIconId, std::int32_t lSize) {
  forms::PicturePtr picture = hooks::AddIn().MessageIcon(lIconId, lSize);
  if (!picture) {
    const char* name = lIconId == kIconError ? "Error" : lIconId == kIconWarning ? "Warning" : "Information";
    picture = errorwindows::IconPicture(name, lSize);
  }
  return picture;
}

}  // namespace

std::shared_ptr<frmMessage> frmMessage::Instance() {
  return State().form.Get();
}
bool frmMessage::Exists() {
  return State().form.Exists();
}

frmMessage::frmMessage(platform::Machine& machine) : Form(machine, "frmMessage") {
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

// Gives starting values in twips. Form_Load later recalculates most positions, but the button
// sizes and the label's left edge set here feed its sums.
void frmMessage::Design() {
  BorderStyle(forms::vbFixedSingle);
  ControlBox(true);
  MinButton(false);
  MaxButton(false);
  StartUpPosition(forms::vbStartUpManual);
  Font(forms::Font{"Segoe UI", 9});
  ClientWidth(5310);
  ClientHeight(2340);

  pbFrame.BackColor(forms::vbWhite);
  pbFrame.BorderStyle(0);
  pbFrame.Move(0, 0, 5310, 1200);
  imgIcon.Move(315, 360, 480, 480);
  lblMessage.BackStyle(0);
  lblMessage.Move(1020, 225, 3120, 225);
  lblMessage.AutoSize(true);
  cmdOK.Caption("&OK");
  cmdOK.Move(2385, 1395, 1320, 390);
  cmdCancel.Caption("&Cancel");
  cmdCancel.Move(3840, 1395, 1320, 390);
  // The check box and txtRemind carry the same text on the same row, the label starting 228 twips
  // further right. They have to be captioned, moved and hidden together.
  chkRemind.Caption("Discontinue warnings for this condition");
  chkRemind.Move(156, 1980, 5016, 192);
  txtRemind.Font(forms::Font{"Tahoma", 8.25});
  txtRemind.Caption("Discontinue warnings for this condition");
  txtRemind.Move(384, 1980, 4788, 204);
}

// The steps depend on their order: fonts before the caption, the caption before measuring, and all
// sizes before centring. If a step fails, the half-built window is unloaded.
void frmMessage::Form_Load() {
  bool bAeroTheme = false;
  // Form_Unload does not clear this value, so without the reset a reused instance would start with
  // the previous icon.
  mlMessageIcon = 0;
  Handled({"frmMessage.Form_Load",
           {},
           "gsMessage,bAeroTheme,lMessageIcon",
           [&] {
             return Values{G().gsMessage, bAeroTheme, mlMessageIcon};
           }},
          [&] {
            // 1. Trace.
            HuntERR31::Trace("frmMessage.Form_Load MsgType:" + std::to_string(mlMsgType));
            // 2. The theme.
            bAeroTheme = errorwindows::AeroTheme();
            // 3. The Windows message font.
            Font(errorwindows::WindowsFont());
            cmdCancel.Font(Font());
            cmdOK.Font(Font());
            lblMessage.Font(Font());
            // 4. Caption; the message on one line first.
            Caption(msTitle);
            // Without wrapping, the label takes the text's full width, which is what the 5500 and
            // 4000 limits below are tested against.
            lblMessage.WordWrap(false);
            // 5. The band.
            if (bAeroTheme) {
              lblMessage.FontName("Segoe UI");
              lblMessage.FontSize(9);
            } else {
              pbFrame.BackColor(BackColor());
            }
            // 6. The message.
            lblMessage.Top(300);
            lblMessage.Caption(msMessage);
            const bool bSingleButton = mlMsgType == 4 || mlMsgType == 5;
            // 7. The summaries of modes 4 and 5 wrap at 5500 twips (the label then
            // grows in height at that width).
            if (bSingleButton && lblMessage.Width() > 5500) {
              lblMessage.WordWrap(true);
              lblMessage.Width(5500);
            }
            // 8. A message area at least 4000 twips wide: a label on one line keeps
            // the wider width only once it stops sizing itself to its text.
            if (lblMessage.Width() < 4000) {
              lblMessage.AutoSize(false);
              lblMessage.Width(4000);
            }
            // 9. The window's width.
            ClientWidth(lblMessage.Width() + 1500);
            const double dInner = ScaleWidth();
            // 10. A short message is centred in the band.
            if (lblMessage.Top() + lblMessage.Height() + 375 < 1200) {
              lblMessage.Top(HalfOfRounded(1200 - lblMessage.Height()));
            }
            // 11. The band's size.
            pbFrame.Width(dInner);
            if (bAeroTheme) {
              // For that 225-high label the bottom is 712, and 712 + 360 is below the minimum, so
              // the band is 1200 high and the buttons start at 1380.
              pbFrame.Height(std::max(Bottom(lblMessage) + 360, 1200.0));
            } else {
              pbFrame.Height(std::max(Bottom(lblMessage) + 30, 945.0));
            }
            // 12. The buttons under the band.
            cmdOK.Top(pbFrame.Height() + 180);
            cmdCancel.Top(cmdOK.Top());
            // 13. Their places.
            if (msRemindCaption.empty() && bAeroTheme) {
              // The pair is set against the right edge, working leftwards. With an inner width of
              // 5500, Cancel goes to 4030 and OK to 2575.
              cmdCancel.Left(dInner - 150 - cmdCancel.Width());
              cmdOK.Left(cmdCancel.Left() - 135 - cmdOK.Width());
            } else if (bSingleButton) {
              cmdOK.Left(HalfOfRounded(dInner - cmdOK.Width()));
            } else {
              // The 67 is half the 135 gap, rounded down. At 5500 wide OK starts at 1363 and
              // Cancel at 2818, leaving 1362 on the right. The sum is centred only while both
              // buttons are equally wide.
              cmdOK.Left(HalfOfRounded(dInner) - 67 - cmdCancel.Width());
              cmdCancel.Left(cmdOK.Left() + cmdOK.Width() + 135);
            }
            // 14. The check box and the window's height.
            if (msRemindCaption.empty()) {
              chkRemind.Visible(false);
              txtRemind.Visible(false);
              ClientHeight(Bottom(cmdOK) + 180);
            } else {
              chkRemind.Caption(msRemindCaption);
              txtRemind.Caption(chkRemind.Caption());
              chkRemind.Top(Bottom(cmdOK) + 120);
              txtRemind.Top(chkRemind.Top());
              ClientHeight(Bottom(chkRemind) + 150);
            }
            // 15. The second button.
            if (bSingleButton) {
              if (bAeroTheme) cmdOK.Left(cmdCancel.Left());
              cmdCancel.Visible(false);
            } else if (mlMsgType == 3) {
              cmdCancel.Caption("&Help");
            } else {
              // Up to here mbCanceled is an input that picks this caption. It is reset below, and
              // from then on holds the user's answer. Form_QueryUnload also reads the caption.
              cmdCancel.Caption(mbCanceled ? "&Cancel" : "&Send Email");
            }
            // 16. The default button.
            if (mbOkDefault) {
              cmdOK.Default(true);
            } else {
              cmdCancel.Default(true);
            }
            mbCanceled = false;
            // 17. Centred above all other windows.
            const bool bPlaced = mhWndOwner == 0 ? mShared::CenterToForegroundMonitor(hWnd(), -1, 0)
                                                 : mShared::CenterToWindowRect(hWnd(), mhWndOwner, -1, 0);
            if (!bPlaced) mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmMessage"));
            // 18. Icon and sound by style.
            switch (mlMsgStyle) {
              case 0:
                mlMessageIcon = kIconInformation;
                errorwindows::MessageBeep(64);
                break;
              case 1:
                mlMessageIcon = kIconWarning;
                errorwindows::MessageBeep(48);
                break;
              case 2:
                mlMessageIcon = kIconError;
                errorwindows::MessageBeep(16);
                break;
              default:
                break;
            }
            // 19. The icon, from the hidden window's image set.
            if (mlMessageIcon != 0) {
              const std::int32_t lSize = mGraphics::FormIconSize();
              imgIcon.Icon(MessageIconPicture(mlMessageIcon, lSize));
              imgIcon.IconWidth(lSize);
            }
            // 20. Ready.
            mbLoaded = true;
          },
          {.after = [&] { IgnoreErrors([&] { Unload(); }); }});
}

bool frmMessage::Ticked() {
  // A greyed box counts as not ticked.
  return chkRemind.Value() == forms::vbChecked;
}

// During Form_QueryUnload an unload is already under way, so the wish is only noted and that
// running unload is allowed to finish. Otherwise the window unloads at once.
void frmMessage::CloseWindow() {
  if (mbInQueryUnload) {
    mbCloseWanted = true;
  } else {
    Unload();
  }
}

// Saves in its own error scope, under the signature of the handler that called it.
void frmMessage::StoreAnswer(const char* sSignature, const std::string& sKey, const Variant& vValue) {
  TopLevel(ErrSite{sSignature}, [&] { mSettings::SaveXMLSetting("Settings", sKey, vValue); });
}

void frmMessage::cmdOK_Click() {
  TopLevel(ErrSite{"frmMessage.cmdOK_Click"}, [&] {
    mbCanceled = false;
    // Hidden first, so this topmost window does not cover the boxes shown below.
    Hide();
    switch (mlMsgType) {
      case 1: {
        // The error log goes to the support team.
        const bool bSent = mActions::SendEmail({}, false, "Message Prompt");
        if (bSent) {
          mTools::DialogBox("The email has been sent.\r\nThank you for your continued support.", 64,
                            mActions::kEmailSentTitle);
        } else {
          mTools::DialogBox(mActions::EmailNotSentMessage(), 48, mActions::kEmailNotSentTitle);
        }
        // The tick is stored whether or not the email went out. OK turns automatic sending on,
        // while the second button's handler turns the log check off instead.
        if (Ticked()) StoreAnswer("frmMessage.cmdOK_Click", "AutoSendEmail", true);
        CloseWindow();
        break;
      }
      case 2:
        // Stored before the update is started, so a failure passed on from there cannot lose the
        // answer. Both buttons store the same value for this type.
        if (Ticked()) StoreAnswer("frmMessage.cmdOK_Click", "CheckOLVersion", false);
        UpadateOLVersion();
        CloseWindow();
        break;
      case 5:
        CloseWindow();
        break;
      // Other types stay hidden but loaded, so mbCanceled can still be read.
      default:
        break;
    }
  });
}

void frmMessage::cmdCancel_Click() {
  TopLevel(ErrSite{"frmMessage.cmdCancel_Click"}, [&] {
    mbCanceled = true;
    Hide();
    switch (mlMsgType) {
      case 1:
        if (Ticked()) StoreAnswer("frmMessage.cmdCancel_Click", "CheckErrorLog", false);
        CloseWindow();
        break;
      case 2:
        if (Ticked()) StoreAnswer("frmMessage.cmdCancel_Click", "CheckOLVersion", false);
        CloseWindow();
        break;
      default:
        break;
    }
  });
}

void frmMessage::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmMessage.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             // An unload started from code, such as the one in CloseWindow, goes straight through;
             // only the close box is turned into a button click.
             if (UnloadMode != forms::vbFormControlMenu) return;
             // The close box counts as the second button in Cancel mode, else as OK.
             Cancel = 1;
             mbInQueryUnload = true;
             mbCloseWanted = false;
             // Reset on every way out, because a flag left set would make later CloseWindow calls
             // merely note the wish and never unload.
             const OnExit reset([&] { mbInQueryUnload = false; });
             // The caption text itself is the test, so changing it in Design or Form_Load changes
             // what the close box does. With "&Help" or "&Send Email" it acts as OK.
             if (cmdCancel.Caption() == "&Cancel") {
               cmdCancel_Click();
             } else {
               cmdOK_Click();
             }
             // The unload proceeds only if the handler called CloseWindow. For type 2 it does; for
             // type 3 Cancel stays 1 and the window is just hidden.
             if (mbCloseWanted) Cancel = 0;
           });
}

void frmMessage::Form_Unload(int& Cancel) {
  TopLevel({"frmMessage.Form_Unload(Cancel)", [&] { return Values{Cancel}; }},
           [&] { HuntERR31::Trace("frmMessage.Form_Unload"); });
  // The instance can be loaded again, so nothing may carry over. The clearing stands outside the
  // guarded trace call.
  mlMsgType = 0;
  mlMsgStyle = 0;
  msKey.clear();
  mhWndOwner = 0;
  msMessage.clear();
  msRemindCaption.clear();
  msTitle.clear();
  mbOkDefault = false;
  mbCanceled = false;
  mbLoaded = false;
}

void frmMessage::UpadateOLVersion() {
  PassOn(ErrSite{"frmMessage.UpadateOLVersion"}, [&] {
    outlook::ExplorerPtr olExplorer;
    mainwin::EnsureExplorer(olExplorer);
    office::CommandBarControlPtr control;
    // The search goes by command id alone, with no control type given. A missing explorer and a
    // missing control both leave the pointer empty and end in the same message.
    if (olExplorer) control = olExplorer->CommandBars()->FindControl(std::nullopt, kUpdateCommandId);
    if (control) {
      control->Execute();
    } else {
      mTools::DialogBox("I am sorry, but the Microsoft update web page failed to launch.", 64, "");
    }
  });
}

}  // namespace qy
