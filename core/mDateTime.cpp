#include "core/mDateTime.h"

#include <cctype>
#include <cstdlib>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/Win32.h"

namespace qy::mDateTime {
namespace {

// Reads a run of digits at pos; false when there is none.
bool ReadNumber(const std::string& s, std::size_t& pos, int& value, std::size_t maxDigits) {
  std::size_t start = pos;
  while (pos < s.size() && pos - start < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
  if (pos == start) return false;
  value = std::atoi(s.substr(start, pos - start).c_str());
  return true;
}

}  // namespace

std::string StrFromDate(OleDate dDate) {
  return PassOn({"mDateTime.StrFromDate(dDate)", [&] { return Values{dDate}; }}, [&] {
    // Each part on its own, so the "/" stays whatever the regional separator is.
    return vb::FormatDate(dDate, "mm") + "/" + vb::FormatDate(dDate, "dd") + "/" + vb::FormatDate(dDate, "yyyy");
  });
}

OleDate DateFromStr(const std::string& sDate) {
  return PassOn({"mDateTime.DateFromStr(sDate)", [&] { return Values{sDate}; }}, [&] {
    // Month first, whatever the regional order; a time of day after the date
    // is accepted and dropped.
    std::size_t pos = 0;
    while (pos < sDate.size() && sDate[pos] == ' ') ++pos;
    int month = 0, day = 0, year = 0;
    bool ok = ReadNumber(sDate, pos, month, 2) && pos < sDate.size() && sDate[pos++] == '/' &&
              ReadNumber(sDate, pos, day, 2) && pos < sDate.size() && sDate[pos++] == '/';
    const std::size_t yearStart = pos;
    ok = ok && ReadNumber(sDate, pos, year, 4);
    if (ok && pos < sDate.size() && sDate[pos] != ' ') ok = false;
    if (ok && pos - yearStart <= 2) year += year < 30 ? 2000 : 1900;  // the classic two-digit window
    if (!ok || !IsValidDate(year, month, day)) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
    return OleDate::FromDate(year, month, day);
  });
}

OleDate UTC(OleDate dDate) {
  std::int32_t dwBias = 0;
  return PassOn({"mDateTime.UTC(dDate)", [&] { return Values{dDate}; }, "dwBias", [&] { return Values{dwBias}; }}, [&] {
    HuntERR31::Trace("mDateTime.UTC");
    platform::TimeZoneInformation tzi;
    const std::uint32_t answer = P().machine().system().GetTimeZoneInformation(tzi);
    dwBias = answer == platform::TIME_ZONE_ID_DAYLIGHT ? tzi.bias + tzi.daylightBias : tzi.bias + tzi.standardBias;
    if (dwBias > 1440 || dwBias < -1440) dwBias = 0;
    return dDate.AddMinutes(dwBias);
  });
}

}  // namespace qy::mDateTime
