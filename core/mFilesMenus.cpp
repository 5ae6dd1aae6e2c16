// mFiles: the name of a menus file's backup copy.
#include <string>

#include "core/Text.h"
#include "core/mFiles.h"

namespace qy::mFiles {

std::string MenuBackupName(const std::string& sMenusFileName) {
  const std::size_t lSlash = sMenusFileName.find_last_of("\\/");
  const std::size_t lNameStart = lSlash == std::string::npos ? 0 : lSlash + 1;
  if (sMenusFileName.size() >= lNameStart + 4 && text::EqualsNoCase(text::Right(sMenusFileName, 4), ".xml")) {
    const std::size_t lDot = sMenusFileName.size() - 4;
    return sMenusFileName.substr(0, lDot) + ".bak" + sMenusFileName.substr(lDot);
  }
  return sMenusFileName + ".bak.xml";
}

}  // namespace qy::mFiles
