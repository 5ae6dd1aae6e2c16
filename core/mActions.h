// mActions: the central error handler, where every failure of a top-level
// procedure ends, and the support mail that sends the add-in's logs and data
// files to the support team through Outlook itself.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/HuntERR31.h"
#include "core/mSharedWindows.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::mActions {

// --- The central error handler (core/mActions.cpp) -----------------------------
// Reads the error just recorded with EA_RECORD_ONLY (or an expected outcome
// of the application range) and reacts by its number: nothing, the error
// log, a time stamp in the settings, a message box, a prompt offering the
// support mail, the error window, or the add-in's disconnection. Never
// raises. Entered again while it still shows a window (a nested message
// loop), it shows only a short box and leaves the rest to the first call.
// (Declared in HuntERR31.h as well.)
void HandleError();

// The texts the handler and the mail show (CR LF line breaks).
// The notice after a mail was sent, and the one after it could not be.
std::string EmailSentMessage();
std::string EmailNotSentMessage();
inline constexpr const char* kEmailSentTitle = "Email Sent";
inline constexpr const char* kEmailNotSentTitle = "Email Not Sent";

// --- The support mail (core/mActionsMail.cpp) -----------------------------------
// Sends the error mail: with bDialog, only after the user confirmed it (and
// then the user is told how it went). Answers whether the mail was sent. Its
// own failures are recorded as ERR_SAVE_ONLY and handed to HandleError; while
// HandleError is busy with the error the mail reports, they are written to the
// error log at once and the error being handled stays as it was.
bool SendEmail(const mShared::WindowObject& objWindow, bool bDialog, const std::string& sSource);
// Opens the support-request mail for the user to describe the problem. The
// logs attached to it are deleted once the user sends it, never when the
// mail is discarded. Failures pass to the caller.
void RequestSupport();
// Saves the data documents, addresses the mail to the support address and
// attaches the logs and data files. Answers the attached logs that start
// afresh once the mail has been sent (see DeleteSentLogs). Failures pass to
// the caller.
std::vector<std::filesystem::path> ConfigureMailItem(const outlook::ItemPtr& oMailItem);
// Deletes the logs a sent mail carried; a failed deletion is ignored.
void DeleteSentLogs(const std::vector<std::filesystem::path>& logs);
// The support address in use: the configured one when it is on the maker's
// mail domains, else the built-in default (makerhosts::CheckedSupportAddress).
std::string SupportAddress();

}  // namespace qy::mActions
