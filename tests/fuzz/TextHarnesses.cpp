// Category strings and date texts.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "categories/mQueries.h"
#include "core/OleDate.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "tests/fuzz/Fuzz.h"

namespace qy::fuzz {

namespace {

std::string Normal(const std::string& s) {
  bool bAllRepeats = false;
  return mQueries::RemoveRepeats(s, bAllRepeats);
}

// Why the text is not in the normal form's shape (names joined by ", ",
// none empty, no blank at either end of a name), "" when it is.
std::string ShapeFault(const std::string& s) {
  if (s.empty()) return {};
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = s.find(',', begin);
    const std::string_view name = std::string_view(s).substr(begin, comma == std::string::npos ? comma : comma - begin);
    if (name.empty()) return "an empty name";
    if (name.front() == ' ' || name.back() == ' ') return "a blank at the end of a name";
    if (comma == std::string::npos) return {};
    if (comma + 1 >= s.size() || s[comma + 1] != ' ') return "a comma without its blank";
    begin = comma + 2;
  }
}

}  // namespace

// The normal form of a category string is reached in one pass and has its
// shape; the other functions on category strings do not fail.
void CategoryStrings(std::string_view input) {
  World world;
  const std::string text(input);
  std::string once, twice;
  MustNotFail("the normal form is made", input, [&] {
    once = Normal(text);
    twice = Normal(once);
  });
  ExpectEqual("the normal form is reached in one pass", input, twice, once);
  ExpectEqual("the normal form has its shape", input, ShapeFault(once), "");
  MustNotFail("category strings are compared and subtracted", input, [&] {
    const std::size_t half = text.size() / 2;
    mQueries::RemoveCategories(text.substr(0, half), text.substr(half));
    mQueries::IdenticalMultiCriterias(text.substr(0, half), text.substr(half));
    mQueries::CriteriaMatch(text, text.substr(half));
    mQueries::RemoveComma(text);
  });
}

// Date texts: a text that IsDate takes converts, one it refuses does not; a
// date read from the fixed "mm/dd/yyyy" form is written back as the same
// date; and a date value is either refused with Overflow or gives calendar
// fields that give it back.
void DateTexts(std::string_view input) {
  World world;
  const std::string text(input);
  bool isDate = false;
  MustNotFail("IsDate answers", input, [&] { isDate = vb::IsDate(text); });
  std::optional<OleDate> converted;
  const std::int32_t cdate = FailureOf([&] { converted = vb::CDate(text); });
  Expect(cdate == 0 || cdate == VBERR_TYPE_MISMATCH, "CDate fails only as a type mismatch", input,
         std::to_string(cdate), std::to_string(VBERR_TYPE_MISMATCH));
  ExpectEqual("CDate converts what IsDate takes", input, converted ? "converted" : "refused",
              isDate ? "converted" : "refused");

  std::optional<OleDate> fixed;
  const std::int32_t fromStr = FailureOf([&] { fixed = mDateTime::DateFromStr(text); });
  Expect(fromStr == 0 || fromStr == VBERR_TYPE_MISMATCH, "DateFromStr fails only as a type mismatch", input,
         std::to_string(fromStr), std::to_string(VBERR_TYPE_MISMATCH));
  if (fixed) {
    std::string written;
    std::optional<OleDate> back;
    MustNotFail("a date read is written and read again", input, [&] {
      written = mDateTime::StrFromDate(*fixed);
      back = mDateTime::DateFromStr(written);
    });
    ExpectEqual("a date read, written and read again is the same", input, std::to_string(back->value),
                std::to_string(fixed->value));
  }

  // The first eight bytes as a date value.
  if (input.size() >= sizeof(double)) {
    OleDate d;
    std::memcpy(&d.value, input.data(), sizeof(double));
    std::optional<DateParts> parts;
    const std::int32_t failure = FailureOf([&] { parts = d.Parts(); });
    Expect(failure == 0 || failure == VBERR_OVERFLOW, "a date value that is no date is an overflow", input,
           std::to_string(failure), std::to_string(VBERR_OVERFLOW));
    if (parts) {
      Expect(IsValidDate(parts->year, parts->month, parts->day), "the calendar fields are a date", input,
             std::to_string(parts->year) + "-" + std::to_string(parts->month) + "-" + std::to_string(parts->day),
             "a date from 100 to 9999");
      std::optional<DateParts> again;
      MustNotFail("the fields give a date value", input, [&] { again = OleDate::FromParts(*parts).Parts(); });
      const auto shown = [](const DateParts& p) {
        return std::to_string(p.year) + "-" + std::to_string(p.month) + "-" + std::to_string(p.day) + " " +
               std::to_string(p.hour) + ":" + std::to_string(p.minute) + ":" + std::to_string(p.second) + "." +
               std::to_string(p.milliseconds);
      };
      ExpectEqual("the fields give the date value back", input, shown(*again), shown(*parts));
      MustNotFail("a date value is written", input, [&] {
        vb::FormatDate(d, "yyyy-mm-dd hh:nn:ss");
        vb::GeneralDate(d);
      });
    }
  }
}

}  // namespace qy::fuzz
