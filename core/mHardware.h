// mHardware: the Windows user-interface language, language display names and
// the Windows version code.
#pragma once
#include <cstdint>
#include <string>

namespace qy::mHardware {

std::string GetOSLanguageID();
std::string LanguageName(const std::string& sLanguageID);
std::int32_t OSVersion();
void GetOSVersion();

// The table behind LanguageName: ids in ascending order with their names.
struct LanguageRow {
  const char* id;
  const char* name;
};
const LanguageRow* LanguageTable(std::size_t& count);

}  // namespace qy::mHardware
