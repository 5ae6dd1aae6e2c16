// What the two files of the options dialog share: the check-box table entry,
// the engine names of the search-engine lists and the reading of a check
// box's setting.
#pragma once
#include <string>
#include <string_view>

#include "core/mSettings.h"
#include "platform/forms/Types.h"

namespace qy::options {

// A check box of one of the dialog's arrays: its caption, its Tag (the key of
// section "Options") and the value shown when the key is missing.
struct CheckSpec {
  std::string_view caption;
  std::string_view tag;
  bool bDefault;
};

inline constexpr std::string_view kOutlookSearch = "Outlook Search";
inline constexpr std::string_view kLookeenSearch = "Lookeen Search";
inline constexpr std::string_view kTaglocitySearch = "Taglocity Search";
inline constexpr std::string_view kNoneDetected = "None Detected";

// The check box value of the flag kept under sKey in section "Options".
inline int CheckValue(const std::string& sKey, bool bDefault) {
  return mSettings::GetXMLSettingFlag("Options", sKey, bDefault) ? forms::vbChecked : forms::vbUnchecked;
}

}  // namespace qy::options
