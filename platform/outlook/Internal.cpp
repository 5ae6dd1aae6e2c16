#include "platform/outlook/Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Names.h"
#include "platform/SystemClock.h"

namespace qy::outlook::detail {

std::string FoldUpper(std::string_view utf8) {
  return platform::names::FoldUtf8(utf8);
}

bool SameNoCase(std::string_view a, std::string_view b) {
  // Plain ASCII names (nearly all view, folder and property names) compare
  // byte by byte: an ASCII letter folds to one ASCII letter, so the folded
  // texts differ at the first ASCII pair that differs. Any other byte takes
  // the full fold, since some other letters fold to an ASCII one.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if ((ca | cb) >= 0x80) return FoldUpper(a) == FoldUpper(b);
    if (ca != cb && ((ca | 0x20) != (cb | 0x20) || (ca | 0x20) < 'a' || (ca | 0x20) > 'z')) return false;
  }
  if (a.size() == b.size()) return true;
  const std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
  for (const char c : rest)
    if (static_cast<unsigned char>(c) >= 0x80) return FoldUpper(a) == FoldUpper(b);
  return false;
}

Date MakeDate(int year, int month, int day, int hour, int minute, int second) {
  platform::SystemTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return static_cast<double>(platform::ToSerialMs(t)) / 86400000.0;
}

namespace {

bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

}  // namespace

bool ParseDate(std::string_view text, Date& out) {
  const std::string trimmed = Trim(text);
  if (SameNoCase(trimmed, "none")) {
    out = kNoneDate;
    return true;
  }
  std::string_view t = trimmed;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!Digits(t, 0, 4, y) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' || !Digits(t, 8, 2, d))
    return false;
  if (t.size() > 10) {
    if ((t[10] != ' ' && t[10] != 'T') || !Digits(t, 11, 2, h) || t.size() < 16 || t[13] != ':' ||
        !Digits(t, 14, 2, mi))
      return false;
    if (t.size() > 16) {
      if (t.size() != 19 || t[16] != ':' || !Digits(t, 17, 2, s)) return false;
    }
  }
  if (mo < 1 || mo > 12 || d < 1 || d > DaysIn(y, mo) || h > 23 || mi > 59 || s > 59) return false;
  out = MakeDate(y, mo, d, h, mi, s);
  return true;
}

std::string FormatDate(Date date) {
  if (date >= kNoneDate) return "none";
  const auto t = platform::FromSerialMs(static_cast<std::int64_t>(std::llround(date * 86400000.0)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

Date DayOf(Date date) {
  return std::floor(date + 1e-9);
}

int Weekday(Date date) {
  // 12/30/1899 (day 0) was a Saturday.
  const auto day = static_cast<long long>(std::floor(date + 1e-9));
  long long w = (day + 6) % 7;  // 0 Sunday
  if (w < 0) w += 7;
  return static_cast<int>(w) + 1;
}

std::string Hex(std::uint64_t value, int width) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value; --i) {
    out[static_cast<std::size_t>(i)] = digits[value & 0xF];
    value >>= 4;
  }
  return out;
}

std::uint64_t Hash64(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace qy::outlook::detail
