// mThemes: the Office theme code in force and the theme manager's Office
// font.
//
// Only what the event hub uses is here so far; the theming of the add-in's
// windows joins this unit with its subsystem.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "addin/frmHidden.h"

namespace qy::mThemes {

// The Office theme code of the running Outlook, from Office's own registry
// value ("Theme" below Outlook 2013, "UI Theme" from 2013; 11 when missing),
// plus 4 on Outlook 2010 and 8 from Outlook 2013 on. Outlook 2003 answers 0
// and also sets glOfficeTheme to 0. The caller stores the result.
std::int32_t CurrentOfficeTheme();

// Re-applies the theme and font choices to the Menu Builder window and its
// Editor and Clipboard panes: the group of the theme popup lPopupID, or all
// of them with -1. Nothing while the Menu Builder is not loaded.
void UpdateMBThemes(const std::string& sSource, std::int32_t lPopupID);

// The theme manager's Office font (gOfficeFont): empty until built.
std::shared_ptr<StdFont>& OfficeFont();
// Releases the Office font (at shutdown).
void ReleaseOfficeFont();

}  // namespace qy::mThemes
