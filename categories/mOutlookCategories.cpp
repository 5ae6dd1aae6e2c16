#include "categories/mOutlookCategories.h"

#include "core/Process.h"
#include "core/Text.h"
#include "platform/Machine.h"

namespace qy::mOutlookCategories {

std::string_view ListSeparator() {
  const std::string& sSeparator = P().machine().system().Regional().listSeparator;
  return sSeparator.empty() ? std::string_view(",") : std::string_view(sSeparator);
}

std::string ForOutlook(const std::string& sCategories, std::string_view sSeparator) {
  if (sSeparator.empty() || sSeparator == ",") return sCategories;
  std::string sText;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = sCategories.find(',', begin);
    const std::string sName =
        text::Trim(std::string_view(sCategories).substr(begin, comma == std::string::npos ? comma : comma - begin));
    if (!sName.empty()) {
      if (!sText.empty()) sText.append(sSeparator).append(" ");
      sText += sName;
    }
    if (comma == std::string::npos) return sText;
    begin = comma + 1;
  }
}

std::string ForOutlook(const std::string& sCategories) {
  return ForOutlook(sCategories, ListSeparator());
}

std::string FromOutlook(const std::string& sText, std::string_view sSeparator) {
  std::string sCategories = text::Replace(sText, ";", ",");
  if (!sSeparator.empty() && sSeparator != "," && sSeparator != ";")
    sCategories = text::Replace(sCategories, sSeparator, ",");
  return sCategories;
}

std::string FromOutlook(const std::string& sText) {
  return FromOutlook(sText, ListSeparator());
}

const std::string& FromOutlook(const std::string& sText, std::string& sBuffer) {
  const std::string_view sSeparator = ListSeparator();
  const bool bOther = !sSeparator.empty() && sSeparator != "," && sSeparator != ";";
  if (sText.find(';') == std::string::npos && !(bOther && sText.find(sSeparator) != std::string::npos)) return sText;
  sBuffer = FromOutlook(sText, sSeparator);
  return sBuffer;
}

}  // namespace qy::mOutlookCategories
