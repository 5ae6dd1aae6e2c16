// MSendInput: turns keystrokes written in a small key notation into one batch
// of synthesized keyboard input for the window that has the focus.
//
// Notation: a character types itself; "+", "^" and "%" hold Shift, Ctrl or
// Alt around the next token; "(abc)" groups plain characters; "{NAME}" or
// "{NAME n}" presses a named key (ENTER, TAB, LEFT, F1, ...) n times, and
// "{c}" / "{c n}" types the character c. "~" outside braces is a tilde.
//
// The keys go to the system in one SendInput call with caps lock switched
// off around it, and only while the keyboard focus lies in a window of this
// (Outlook's) process: keys are never typed into another program.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/Types.h"

namespace qy::MSendInput {

// Sends the keys of sKeyStrokes. hWndFocus 0: to the focus window now;
// otherwise that window is given the focus first. "NoSendKeys" sends
// nothing. True when the keys went out (an empty string sends nothing and
// answers true); false, with nothing sent, when the focus window is not one
// of this process's or hWndFocus could not take the focus. Failures of the
// notation pass to the caller, with nothing sent.
bool MySendKeys(const std::string& sKeyStrokes, platform::HWND hWndFocus);

// Whether keyboard input would reach a window of this (Outlook's) process:
// the foreground window and the focus window are this process's.
bool FocusInThisProcess();

}  // namespace qy::MSendInput
