#include "platform/LocaleNames.h"

#include <array>

namespace qy::platform {

namespace {

using Months = std::array<const char*, 12>;

constexpr Months kEnglish = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
constexpr Months kGerman = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                            "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr Months kFrench = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                            "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr Months kSpanish = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                             "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
constexpr Months kItalian = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                             "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
constexpr Months kGreek = {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος",     "Απρίλιος",  "Μάιος",     "Ιούνιος",
                           "Ιούλιος",    "Αύγουστος",   "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"};
constexpr Months kRussian = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                             "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

const Months& MonthsOf(std::uint16_t language) {
  // The primary language (the low ten bits of the LANGID).
  switch (language & 0x3FF) {
    case 0x07:
      return kGerman;
    case 0x0C:
      return kFrench;
    case 0x0A:
      return kSpanish;
    case 0x10:
      return kItalian;
    case 0x08:
      return kGreek;
    case 0x19:
      return kRussian;
    default:
      return kEnglish;
  }
}

}  // namespace

std::string LocaleMonthName(std::uint16_t language, int month) {
  if (month < 1 || month > 12) return {};
  return MonthsOf(language)[static_cast<std::size_t>(month - 1)];
}

}  // namespace qy::platform
