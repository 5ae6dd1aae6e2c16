#include "categories/mActionsIDString.h"

#include <cstdint>
#include <string>

#include "core/HuntERR31.h"
#include "core/Text.h"
#include "platform/Ansi.h"

namespace qy::mActions {

std::string CreateIDString(const std::string& sString) {
  return PassOn({"mActions.CreateIDString(sString)", [&] { return Values{sString}; }}, [&]() -> std::string {
    std::string sID;
    // One code per UTF-16 unit, as the system's character functions count
    // characters; a unit the code page cannot hold becomes "?".
    for (const char16_t unit : text::ToUtf16(sString)) {
      std::uint8_t code = '?';
      if (unit < 0xD800 || unit > 0xDFFF) {
        const std::string ansi = platform::ansi::FromUtf8(text::FromUtf16(std::u16string_view(&unit, 1)));
        if (ansi.size() == 1) code = static_cast<std::uint8_t>(ansi[0]);
      }
      sID += std::to_string(code);
    }
    return sID;
  });
}

}  // namespace qy::mActions
