// mShared, windows and the shell: the one wrapper of SetWindowPos that every
// part of the add-in uses, and the centring family built on it (on another
// window, on a rectangle kept in the run-time branch, on the window itself,
// on the foreground window's monitor, a form on the whole screen), the store
// of a window's rectangle for a window opened later, and opening documents,
// help topics and web pages.
//
// Rectangles are screen pixels; the add-in's forms measure in twips.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/Types.h"

namespace qy::outlook {
class Explorer;
class Inspector;
}  // namespace qy::outlook

namespace qy::mShared {

// A window object the placing procedures read and move: one of the add-in's
// forms (position and size in twips), an Outlook Explorer or Inspector (in
// pixels), or Nothing. Reading a member of Nothing fails as VB does (91).
class WindowObject {
public:
  WindowObject() = default;
  WindowObject(std::shared_ptr<outlook::Explorer> explorer);
  WindowObject(std::shared_ptr<outlook::Inspector> inspector);
  // A form: anything with Caption(), Left(), Top(), Width(), Height() and the
  // setters Left(v) and Top(v), in twips. The form must outlive the call.
  template <class Form>
  static WindowObject OfForm(Form& form, std::string typeName) {
    WindowObject o;
    o.kind_ = Kind::Form;
    o.typeName_ = std::move(typeName);
    o.caption_ = [&form] { return std::string(form.Caption()); };
    o.get_ = [&form](Member m) -> double {
      switch (m) {
        case Member::Left:
          return static_cast<double>(form.Left());
        case Member::Top:
          return static_cast<double>(form.Top());
        case Member::Width:
          return static_cast<double>(form.Width());
        default:
          return static_cast<double>(form.Height());
      }
    };
    o.set_ = [&form](Member m, double v) {
      if (m == Member::Left) {
        form.Left(static_cast<decltype(form.Left())>(v));
      } else {
        form.Top(static_cast<decltype(form.Top())>(v));
      }
    };
    return o;
  }

  bool IsNothing() const { return kind_ == Kind::Nothing; }
  // An Explorer or Inspector: its coordinates are screen pixels already.
  bool InPixels() const { return kind_ == Kind::Explorer || kind_ == Kind::Inspector; }
  // What the error record names it by ("Explorer", "frmOptions", ...).
  const std::string& TypeName() const { return typeName_; }

  std::string Caption() const;
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void Left(double value);
  void Top(double value);

private:
  enum class Kind { Nothing, Form, Explorer, Inspector };
  enum class Member { Left, Top, Width, Height };
  void Check() const;
  Kind kind_ = Kind::Nothing;
  std::string typeName_;
  std::function<std::string()> caption_;
  std::function<double(Member)> get_;
  std::function<void(Member, double)> set_;
};

// SetWindowPos(hWnd, lPosition, Left, Top, Width, Height, lFlags). False when
// hWnd is 0 (nothing recorded) or the call failed (logged; sErrIn names the
// caller in the record).
bool SWP(const std::string& sErrIn, platform::HWND hWnd, std::int32_t lFlags, std::int32_t Left, std::int32_t Top,
         std::int32_t Width, std::int32_t Height, std::int32_t lPosition);

// Centres hWnd on the window hWndOwner, inside the work area of the owner's
// monitor. False at once when hWndOwner is 0; on a failure (logged) the
// window is centred on the foreground monitor instead and that answers.
bool CenterToWindowRect(platform::HWND hWnd, platform::HWND hWndOwner, std::int32_t lPosition, std::int32_t lFlags);
// Centres hWnd on itself: a window hanging off its work area comes back in.
bool CenterWindowToSelf(platform::HWND hWnd, std::int32_t lPosition, std::int32_t lFlags);
// Centres hWnd on the rectangle kept as "OwnerLeft", "OwnerRight",
// "OwnerTop", "OwnerBottom" in the run-time section sRegName (nothing kept:
// the primary screen). On a failure (logged) it centres on the foreground
// monitor instead and that answers.
bool CenterToRegRect(platform::HWND hWnd, const std::string& sRegName, std::int32_t lPosition, std::int32_t lFlags);
// Centres hWnd on rectOwner (clamped in place to its monitor's work area)
// and keeps it inside that work area. Failures pass to the caller.
void CenterToRect(platform::HWND hWnd, platform::RECT& rectOwner, std::int32_t lPosition, std::int32_t lFlags);
// The rectangle of rectDialog's size centred on rectOwner (clamped in place)
// and kept inside the owner's work area. Failures pass to the caller.
void GetCenteredRect(const platform::RECT& rectDialog, platform::RECT& rectOwner, platform::RECT& rectCentered);
// Centres hWnd in the work area of the foreground window's monitor, without
// keeping it inside. False when it could not be placed (logged).
bool CenterToForegroundMonitor(platform::HWND hWnd, std::int32_t lPosition, std::int32_t lFlags);
// The work area of the foreground window's monitor; on a failure (logged)
// the whole primary screen.
void GetForegroundMonitorRect(platform::RECT& rect);
// Centres a form on the whole primary screen, in twips. Failures are logged.
void CenterObjToScreen(const WindowObject& objWindow);
// Keeps objWindow's rectangle in pixels as "OwnerLeft", "OwnerRight",
// "OwnerTop" and "OwnerBottom" of the section sSection: of the settings
// document with bXML, else of the run-time branch. Nothing (or an object
// without a position) keeps the foreground monitor's work area. Failures
// pass to the caller.
void SaveObjRect(const std::string& sSection, const WindowObject& objWindow, bool bXML);

// Opens sFileName (a document, a folder, an address, or a program) with the
// shell verb sOperation. A program (".exe", ".com") is started by its full
// path (a bare name such as "hh.exe" from the Windows folder, %SystemRoot%)
// with the argument vector {program, sParameter}, in sDirectory; nothing
// ever goes through a command line that a shell parses. Everything else
// goes to the Windows shell's execute function. True on success, also for a
// file that was not found when bNoFNF is set; otherwise the failure is
// logged with the shell's reason and the answer is False. Never raises.
bool ShellEx(platform::HWND hWndOwner, const std::string& sFileName, const std::string& sParameter,
             const std::string& sDirectory, const std::string& sOperation, std::int32_t lShowMode, bool bNoFNF);
// The machine's Windows folder (%SystemRoot%, else %windir%); empty when the
// machine names none.
std::filesystem::path WindowsFolder();
// The text of a shell error answer (32 or less) as ShellEx logs it.
std::string ShellErrorText(std::uint32_t lResult);

}  // namespace qy::mShared
