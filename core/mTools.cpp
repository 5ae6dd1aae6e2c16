#include "core/mTools.h"

#include <fstream>
#include <optional>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/mFiles.h"
#include "resources/Resources.h"

namespace qy::mTools {

std::string WithoutNulCodeUnits(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') continue;
    out += bytes[i];
    out += bytes[i + 1];
  }
  if (i < bytes.size()) out += bytes[i];
  return out;
}

void LoadDataIntoFile(const std::string& DataName, const std::filesystem::path& FileName, bool bTextFile) {
  PassOn({"mTools.LoadDataIntoFile(DataName,FileName,bTextFile)",
          [&] {
            return Values{DataName, FileName.string(), bTextFile};
          }},
         [&] {
           if (mFiles::FileExists(FileName)) return;

           const std::optional<std::string_view> data = resources::Find(DataName);
           HuntERR31::Check(data.has_value(), ERR_GENERAL,
                            "The add-in's resource '%1' could not be found, so the following file could not be "
                            "written...||%2",
                            {DataName, FileName.string()});
           const std::string content = bTextFile ? WithoutNulCodeUnits(*data) : std::string(*data);

           const std::filesystem::path folder = FileName.parent_path();
           if (!folder.empty() && !mFiles::FolderExists(folder)) Raise(VBERR_PATH_NOT_FOUND, "Path not found");
           std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
           if (!out) Raise(VBERR_PATH_FILE_ACCESS, "Path/File access error");
           out.write(content.data(), static_cast<std::streamsize>(content.size()));
           out.close();
           if (!out) {
             // A cut-off file would stand in for the resource from now on.
             std::error_code ec;
             std::filesystem::remove(FileName, ec);
             Raise(VBERR_PATH_FILE_ACCESS, "Path/File access error");
           }
         });
}

}  // namespace qy::mTools
