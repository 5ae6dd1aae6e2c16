// Helpers shared by the files of the emulated Outlook (not part of its
// object model): case folding of names, dates, identifiers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook::detail {

// The text with every character in its upper case (UTF-8 in and out), for
// comparing names without regard to case.
std::string FoldUpper(std::string_view utf8);
bool SameNoCase(std::string_view a, std::string_view b);

// An Outlook date from calendar fields.
Date MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]" (or with "T"), or "none"; false when
// the text is none of these.
bool ParseDate(std::string_view text, Date& out);
// "yyyy-mm-dd hh:mm:ss", or "none".
std::string FormatDate(Date date);
// The whole day of a date (its midnight).
Date DayOf(Date date);
// Day of the week, 1 Sunday ... 7 Saturday.
int Weekday(Date date);

// Upper-case hexadecimal digits of a number, zero-padded to width.
std::string Hex(std::uint64_t value, int width);
// A stable 64-bit hash of a text (FNV-1a).
std::uint64_t Hash64(std::string_view text);

// Splits a recipient or category text at ";" (and "," for categories),
// trimming blanks and dropping empty parts.
std::string Trim(std::string_view text);

}  // namespace qy::outlook::detail
