// mActions of the Dialog program: its start-up values, its error end and its
// own copies of the run-time registry access (the branch the add-in uses).
#pragma once
#include <string>

#include "core/Variant.h"

namespace qy::mActions {

// Fills the program's process-wide values: the product title, then from the
// run-time section "Settings" the add-in's folder, its version, Outlook's
// build text and add-in list, and the file-name line and error log. Failures
// pass to the caller.
void GetGlobalVariables();

// The program's error end, called after a failure has been recorded: an
// application-range error ends here; every other writes "Dialog Error" as
// "DialogStatus" and appends the report to the error log. Never raises.
void HandleDialogError();

// A value of the section sSection of the run-time branch, or vDefault.
Variant GetRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vDefault);
// Writes vValue as text to the section sSection of the run-time branch.
void SaveRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vValue);

}  // namespace qy::mActions
