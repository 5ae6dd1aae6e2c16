// Parameterised tests over Outlook versions and over tables of cases: the
// versions the add-in runs on, readable names for the generated tests
// ("Outlook2013" rather than "3"), and a fixture that runs its set-up and
// tear-down around each parameter.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace qy::test {

// Outlook 2003, 2007, 2010 and 2013.
inline constexpr std::int32_t kOutlookVersions[] = {11, 12, 14, 15};

// "Outlook2003" for 11, ...; "Outlook<major>" for a version without a year.
inline std::string OutlookName(std::int32_t version) {
  constexpr std::pair<std::int32_t, const char*> kYears[] = {{11, "2003"}, {12, "2007"}, {14, "2010"}, {15, "2013"}};
  for (const auto& [major, year] : kYears)
    if (major == version) return std::string("Outlook") + year;
  return "Outlook" + std::to_string(version);
}

// The name generator of a suite over versions.
inline std::string VersionName(const ::testing::TestParamInfo<std::int32_t>& info) {
  return OutlookName(info.param);
}

// The name generator of a suite over a table whose rows carry a `name`
// (letters, digits and underscores, unique in the table).
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// The name generator of a suite over a table whose rows carry a `version`
// and no more than one row per version.
template <class Case>
std::string CaseVersionName(const ::testing::TestParamInfo<Case>& info) {
  return OutlookName(info.param.version);
}

// Base's fixture once per parameter: each case gets its own SetUp and
// TearDown, as a TEST_F does.
template <class Base, class Param>
class PerParam : public Base, public ::testing::WithParamInterface<Param> {};

}  // namespace qy::test
