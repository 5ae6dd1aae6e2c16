// mTools: tools shared by the add-in's windows and start-up code.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/mSharedWindows.h"

namespace qy::forms {
class ProgressBar;
}  // namespace qy::forms

#include "platform/win/Types.h"

namespace qy::mTools {

// Writes the add-in's resource DataName (names compare without regard to
// case) into FileName as a new binary file, unless FileName already exists.
// In text mode every 16-bit NUL code unit of the (UTF-16) content is left out.
void LoadDataIntoFile(const std::string& DataName, const std::filesystem::path& FileName, bool bTextFile);

// The text-mode filter of LoadDataIntoFile: the bytes without their 16-bit
// NUL code units (pairs of zero bytes at even offsets); an odd last byte stays.
std::string WithoutNulCodeUnits(std::string_view bytes);

// The face name and point size of the font that window hWnd uses (asked
// with WM_GETFONT, 1000 ms at most). False when they could not be read: a
// window that does not answer or uses the system font ends silently, any
// other failure is logged (sSource names the caller in the record).
bool GetWindowFont(platform::HWND hWnd, std::string& sFontName, float& sngFontSize, const std::string& sSource);

// --- Dialogs and the progress window (shown by the Dialog program) ---------
// (core/mToolsDialog.cpp)

// Shows sMsg as a message box of style Buttons titled Title (empty: the
// product title) over objOwner through the Dialog program and answers the
// button pressed; the request words "Open New File", "Save New File" and
// "Save File As" show a file window instead (-1 cancelled, 0 chosen, the path
// then in gsMenusFileName), "Progress Bar" opens the progress window and
// answers 0 at once. An empty sMsg answers 0. A failure of an information
// box (style 64) or of the progress window is logged and answers 1; any
// other failure passes to the caller.
std::int32_t DialogBox(const std::string& sMsg, std::int32_t Buttons = 0, const std::string& Title = {},
                       const mShared::WindowObject& objOwner = {});
// Reads the Dialog program's result of the request sMsg and changes sMsg to
// the text DialogBox answers from. Failures pass to the caller.
void DialogMessageCheck(std::string& sMsg);
// Writes the settings of a progress window about to open: the first caption,
// the owner's rectangle and whether it offers a Cancel button.
void SaveProgressBarSettings(const std::string& sCaption, const mShared::WindowObject& objWindow, bool bCancelButton);
// Writes the percent of item lItemNumber (clamped to lItemCount) of
// lItemCount to the open progress window when the whole percent changed, and
// then asks the user to confirm a Cancel pressed there: Yes raises
// ERR_CANCEL "Canceled by User", No goes on. With bDoEvents the message loop
// runs once after writing.
void UpdateProgressBar(const std::shared_ptr<outlook::Explorer>& olExplorer, const std::string& sCaption,
                       std::int32_t& lItemNumber, std::int32_t lItemCount, bool bDoEvents);
// Shows the percent of step lProgressStep of lTotalProgressSteps on a
// progress-bar control of one of the add-in's forms and repaints it at once,
// when the whole percent changed since the last call.
void UpdateProgressPane(forms::ProgressBar& xProgressBar, std::int32_t lProgressStep, std::int32_t lTotalProgressSteps);

}  // namespace qy::mTools

// Window finding, key, coordinate and repaint helpers.
#include "core/mToolsWindows.h"
