// What the script commands share: failing a command with a message for the
// user, reading words and numbers, dates as the host shows them, and the
// command bars and customUI XML as it prints them.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/office/CommandBars.h"
#include "platform/office/OfficeTypes.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::platform {
class Windows;
}

namespace qy::host {

class Output;

// A command that cannot run: the text tells the user why.
class CommandError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& why);
// Fails with the usage unless the command has min to max words.
void Want(const std::vector<std::string>& words, std::size_t min, std::size_t max, const std::string& usage);
std::string Join(const std::vector<std::string>& words, std::size_t from, const std::string& sep = " ");
// The view's filter as its definition holds it ("" for none).
std::string ViewFilter(const outlook::ViewPtr& view);
// A menu caption as the user reads it: without its accelerator "&" ("&&"
// shows one "&"), trimmed.
std::string Readable(const std::string& caption);
// "Categories > Red" into its readable captions (none for an empty text); an
// empty caption fails with the command's usage.
std::vector<std::string> CaptionPath(const std::string& text, const std::string& usage);
// The ribbon's Home tab of a main window that shows a folder of that item
// type ("TabMail", "TabCalendar", ...).
const char* HomeTab(std::int32_t itemType);
// A whole decimal number, all of the text.
bool ParseNumber(const std::string& text, long long& value);
// "07" for 7.
std::string TwoDigits(int v);
// "03/07/2012 09:00:05" (with ".250" when there are milliseconds and withMs).
std::string DateText(const platform::SystemTime& t, bool withMs);

// An item's date as the mailbox file writes it: "yyyy-mm-dd [hh:mm[:ss]]"
// or "none".
std::string DateText(outlook::Date date);
// A property value as the host prints it: a text quoted, a date as above.
std::string ValueText(const outlook::PropValue& value);

// The command bars of an Outlook window (Explorer or Inspector).
office::CommandBarsPtr BarsOf(const office::ObjectRef& window);
// One control as a line: kind, caption, tag, state, a combo box's items.
std::string ControlLine(const office::CommandBarControlPtr& control);
// The controls, the contents of popups indented below them; customOnly
// leaves out built-in controls.
void PrintControls(Output& out, const std::vector<office::CommandBarControlPtr>& controls, bool customOnly);
// The customUI XML laid out one element a line; as given when it is no XML.
std::string Indented(const std::string& xml);

// The modifier keys the user holds down while a command runs; let go when it
// is over, also when it failed.
class HeldKeys {
public:
  HeldKeys(platform::Windows& windows, bool shift, bool ctrl);
  ~HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

  // " with Shift held", " with Ctrl and Shift held" or "".
  std::string Described() const;

private:
  platform::Windows& windows_;
  bool shift_;
  bool ctrl_;
};

// The key a script names: enter, escape, tab, space, up, down, left, right,
// home, end, pageup, pagedown, delete, backspace, f1 to f12, or one letter or
// digit; its virtual-key code (fails naming the keys for another word).
int KeyCode(const std::string& word);
// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const std::string& text);

// The words from index on name modifier keys: shift, ctrl.
void ReadKeys(const std::vector<std::string>& words, std::size_t from, const std::string& usage, bool& shift,
              bool& ctrl);

}  // namespace qy::host
