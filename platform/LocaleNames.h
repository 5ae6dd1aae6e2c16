// The month names of the Windows locales the emulated machine knows, as
// GetLocaleInfo answers LOCALE_SMONTHNAME1 to 12 (UTF-8 here): English,
// German, French, Spanish, Italian, Greek and Russian; any other language
// has the English names.
#pragma once
#include <cstdint>
#include <string>

namespace qy::platform {

// The full name of a month (1 to 12) in the language (a LANGID such as
// 1033); "" for another month number.
std::string LocaleMonthName(std::uint16_t language, int month);

}  // namespace qy::platform
