// Values that belong to an installation of the add-in rather than to its
// code: the support mailbox and the update server. They are the defaults of
// the settings that replace them ("Settings"/"EmailAddress",
// "Settings"/"UpdateURL").
#pragma once
#include <string_view>

namespace qy::installation {

inline constexpr std::string_view kProductTitle = "Quillory";
inline constexpr std::string_view kProgId = "TWQuillory.dsrAddIn";
inline constexpr std::string_view kMakerKey = "Software\\Tarnwick";
inline constexpr std::string_view kSupportEmail = "support@tarnwick.example";
inline constexpr std::string_view kUpdateURL = "https://updates.tarnwick.example/updates/Updates.ini";

}  // namespace qy::installation
