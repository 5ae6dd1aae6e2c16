#include "core/mHardware.h"

#include <array>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "platform/Machine.h"
#include "platform/System.h"

namespace qy::mHardware {

namespace {

// Windows language identifiers with their display names, in ascending order
// of the id. The OSLanguages rows of the localization resource list the same
// ids and names in the same order.
constexpr LanguageRow kLanguages[] = {
    {"1", "Arabic"},
    {"4", "Chinese (Simplified)– China"},
    {"9", "English"},
    {"1025", "Arabic - Saudi Arabia"},
    {"1026", "Bulgarian"},
    {"1027", "Catalan"},
    {"1028", "Chinese - Taiwan"},
    {"1029", "Czech"},
    {"1030", "Danish"},
    {"1031", "German - Germany"},
    {"1032", "Greek"},
    {"1033", "English - United States"},
    {"1034", "Spanish - Spain (Traditional Sort)"},
    {"1035", "Finnish"},
    {"1036", "French - France"},
    {"1037", "Hebrew"},
    {"1038", "Hungarian"},
    {"1039", "Icelandic"},
    {"1040", "Italian - Italy"},
    {"1041", "Japanese"},
    {"1042", "Korean"},
    {"1043", "Dutch - Netherlands"},
    {"1044", "Norwegian (Bokmål)"},
    {"1045", "Polish"},
    {"1046", "Portuguese - Brazil"},
    {"1047", "Rhaeto-Romanic"},
    {"1048", "Romanian"},
    {"1049", "Russian"},
    {"1050", "Croatian"},
    {"1051", "Slovak"},
    {"1052", "Albanian - Albania"},
    {"1053", "Swedish"},
    {"1054", "Thai"},
    {"1055", "Turkish"},
    {"1056", "Urdu"},
    {"1057", "Indonesian"},
    {"1058", "Ukrainian"},
    {"1059", "Belarusian"},
    {"1060", "Slovenian"},
    {"1061", "Estonian"},
    {"1062", "Latvian"},
    {"1063", "Lithuanian"},
    {"1064", "Tajik"},
    {"1065", "Farsi"},
    {"1066", "Vietnamese"},
    {"1067", "Armenian - Armenia"},
    {"1068", "Azeri (Latin)"},
    {"1069", "Basque"},
    {"1070", "Sorbian"},
    {"1071", "FYRO Macedonian"},
    {"1072", "Sutu"},
    {"1073", "Tsonga"},
    {"1074", "Tswana"},
    {"1075", "Venda"},
    {"1076", "Xhosa"},
    {"1077", "Zulu"},
    {"1078", "Afrikaans - South Africa"},
    {"1079", "Georgian"},
    {"1080", "Faroese"},
    {"1081", "Hindi"},
    {"1082", "Maltese"},
    {"1083", "Sami Lappish"},
    {"1084", "Gaelic - Scotland"},
    {"1085", "Yiddish"},
    {"1086", "Malay - Malaysia"},
    {"1087", "Kazakh"},
    {"1088", "Kyrgyz (Cyrillic)"},
    {"1089", "Swahili"},
    {"1090", "Turkmen"},
    {"1091", "Uzbek (Latin)"},
    {"1092", "Tatar"},
    {"1093", "Bengali (India)"},
    {"1094", "Punjabi"},
    {"1095", "Gujarati"},
    {"1096", "Oriya"},
    {"1097", "Tamil"},
    {"1098", "Telugu"},
    {"1099", "Kannada"},
    {"1100", "Malayalam"},
    {"1101", "Assamese"},
    {"1102", "Marathi"},
    {"1103", "Sanskrit"},
    {"1104", "Mongolian (Cyrillic)"},
    {"1105", "Tibetan - People's Republic of China"},
    {"1106", "Welsh"},
    {"1107", "Khmer"},
    {"1108", "Lao"},
    {"1109", "Burmese"},
    {"1110", "Galician"},
    {"1111", "Konkani"},
    {"1112", "Manipuri"},
    {"1113", "Sindhi - India"},
    {"1114", "Syriac"},
    {"1115", "Sinhalese - Sri Lanka"},
    {"1116", "Cherokee - United States"},
    {"1117", "Inuktitut"},
    {"1118", "Amharic - Ethiopia"},
    {"1119", "Tamazight (Arabic)"},
    {"1120", "Kashmiri (Arabic)"},
    {"1121", "Nepali"},
    {"1122", "Frisian - Netherlands"},
    {"1123", "Pashto"},
    {"1124", "Filipino"},
    {"1125", "Divehi"},
    {"1126", "Edo"},
    {"1127", "Fulfulde - Nigeria"},
    {"1128", "Hausa - Nigeria"},
    {"1129", "Ibibio - Nigeria"},
    {"1130", "Yoruba"},
    {"1131", "Quecha - Bolivia"},
    {"1132", "Sepedi"},
    {"1133", "Bashkir"},
    {"1134", "Luxembourgish"},
    {"1135", "Greenlandic"},
    {"1136", "Igbo - Nigeria"},
    {"1137", "Kanuri - Nigeria"},
    {"1138", "Oromo"},
    {"1139", "Tigrigna - Ethiopia"},
    {"1140", "Guarani - Paraguay"},
    {"1141", "Hawaiian - United States"},
    {"1142", "Latin"},
    {"1143", "Somali"},
    {"1144", "Yi"},
    {"1145", "Papiamentu"},
    {"1146", "Mapudungun"},
    {"1148", "Mohawk"},
    {"1150", "Breton"},
    {"1152", "Uighur - China"},
    {"1153", "Maori - New Zealand"},
    {"1154", "Occitan"},
    {"1155", "Corsican"},
    {"1156", "Alsatian"},
    {"1157", "Yakut"},
    {"1158", "K'iche"},
    {"1159", "Kinyarwanda"},
    {"1160", "Wolof"},
    {"1164", "Dari"},
    {"1279", "HID (Human Interface Device)"},
    {"2049", "Arabic - Iraq"},
    {"2052", "Chinese - People's Republic of China"},
    {"2055", "German - Switzerland"},
    {"2057", "English - United Kingdom"},
    {"2058", "Spanish - Mexico"},
    {"2060", "French - Belgium"},
    {"2064", "Italian - Switzerland"},
    {"2067", "Dutch - Belgium"},
    {"2068", "Norwegian (Nynorsk)"},
    {"2070", "Portuguese - Portugal"},
    {"2072", "Romanian - Moldava"},
    {"2073", "Russian - Moldava"},
    {"2074", "Serbian (Latin)"},
    {"2077", "Swedish - Finland"},
    {"2080", "Urdu - India"},
    {"2092", "Azeri (Cyrillic)"},
    {"2108", "Gaelic - Ireland"},
    {"2110", "Malay - Brunei Darussalam"},
    {"2115", "Uzbek (Cyrillic)"},
    {"2117", "Bengali (Bangladesh)"},
    {"2118", "Punjabi (Pakistan)"},
    {"2128", "Mongolian (Mongolian)"},
    {"2129", "Tibetan - Bhutan"},
    {"2137", "Sindhi - Pakistan"},
    {"2143", "Tamazight (Latin)"},
    {"2144", "Kashmiri"},
    {"2145", "Nepali - India"},
    {"2155", "Quecha - Ecuador"},
    {"2163", "Tigrigna - Eritrea"},
    {"3073", "Arabic - Egypt"},
    {"3076", "Chinese - Hong Kong SAR"},
    {"3079", "German - Austria"},
    {"3081", "English - Australia"},
    {"3082", "Spanish - Spain (Modern Sort)"},
    {"3084", "French - Canada"},
    {"3098", "Serbian (Cyrillic)"},
    {"3179", "Quecha - Peru"},
    {"4097", "Arabic - Libya"},
    {"4100", "Chinese - Singapore"},
    {"4103", "German - Luxembourg"},
    {"4105", "English - Canada"},
    {"4106", "Spanish - Guatemala"},
    {"4108", "French - Switzerland"},
    {"4122", "Croatian (Bosnia/Herzegovina)"},
    {"5121", "Arabic - Algeria"},
    {"5124", "Chinese - Macao SAR"},
    {"5127", "German - Liechtenstein"},
    {"5129", "English - New Zealand"},
    {"5130", "Spanish - Costa Rica"},
    {"5132", "French - Luxembourg"},
    {"5146", "Bosnian (Bosnia/Herzegovina)"},
    {"6145", "Arabic - Morocco"},
    {"6153", "English - Ireland"},
    {"6154", "Spanish - Panama"},
    {"6156", "French - Monaco"},
    {"7169", "Arabic - Tunisia"},
    {"7177", "English - South Africa"},
    {"7178", "Spanish - Dominican Republic"},
    {"7180", "French - West Indies"},
    {"8193", "Arabic - Oman"},
    {"8201", "English - Jamaica"},
    {"8202", "Spanish - Venezuela"},
    {"8204", "French - Reunion"},
    {"9217", "Arabic - Yemen"},
    {"9225", "English - Caribbean"},
    {"9226", "Spanish - Colombia"},
    {"9228", "French - Democratic Rep. of Congo"},
    {"10241", "Arabic - Syria"},
    {"10249", "English - Belize"},
    {"10250", "Spanish - Peru"},
    {"10252", "French - Senegal"},
    {"11265", "Arabic - Jordan"},
    {"11273", "English - Trinidad"},
    {"11274", "Spanish - Argentina"},
    {"11276", "French - Cameroon"},
    {"12289", "Arabic - Lebanon"},
    {"12297", "English - Zimbabwe"},
    {"12298", "Spanish - Ecuador"},
    {"12300", "French - Cote d'Ivoire"},
    {"13313", "Arabic - Kuwait"},
    {"13321", "English - Philippines"},
    {"13322", "Spanish - Chile"},
    {"13324", "French - Mali"},
    {"14337", "Arabic - U.A.E."},
    {"14345", "English - Indonesia"},
    {"14346", "Spanish - Uruguay"},
    {"14348", "French - Morocco"},
    {"15361", "Arabic - Bahrain"},
    {"15369", "English - Hong Kong SAR"},
    {"15370", "Spanish - Paraguay"},
    {"15372", "French - Haiti"},
    {"16385", "Arabic - Qatar"},
    {"16393", "English - India"},
    {"16394", "Spanish - Bolivia"},
    {"17417", "English - Malaysia"},
    {"17418", "Spanish - El Salvador"},
    {"18441", "English - Singapore"},
    {"18442", "Spanish - Honduras"},
    {"19466", "Spanish - Nicaragua"},
    {"20490", "Spanish - Puerto Rico"},
    {"21514", "Spanish - United States"},
    {"22538", "Spanish - Latin America"},
    {"58380", "French - North Africa"},
};

// Version codes by the leading "major.minor" of the version text.
struct VersionPrefix {
  std::string_view prefix;
  std::int32_t code;
};
constexpr std::array<VersionPrefix, 4> kVersionPrefixes{{
    {"6.2", 17},  // Windows 8
    {"6.1", 16},  // Windows 7
    {"6.0", 15},  // Windows Vista
    {"5.1", 14},  // Windows XP
}};

// Version codes of older systems by the whole version text.
constexpr std::array<VersionPrefix, 12> kVersionTexts{{
    {"1.04", 1},
    {"2.11", 2},
    {"3", 3},
    {"3.10.528", 4},
    {"3.11", 5},
    {"3.5.807", 6},
    {"3.51.1057", 7},
    {"4.0.950", 8},  // Windows 95
    {"4.1.1998", 10},
    {"4.1.2222", 11},
    {"4.90.3000", 12},  // Windows ME
    {"5.0.2195", 13},   // Windows 2000
}};

constexpr std::int32_t kOtherVersion = 18;  // later and unlisted versions

std::int32_t VersionCode(const std::string& sOSBuildVersion) {
  const std::string prefix = text::Left(sOSBuildVersion, 3);
  for (const VersionPrefix& row : kVersionPrefixes)
    if (prefix == row.prefix) return row.code;
  for (const VersionPrefix& row : kVersionTexts)
    if (sOSBuildVersion == row.prefix) return row.code;
  return kOtherVersion;
}

}  // namespace

const LanguageRow* LanguageTable(std::size_t& count) {
  count = std::size(kLanguages);
  return kLanguages;
}

std::string GetOSLanguageID() {
  std::string sResult;
  return Handled({"mHardware.GetOSLanguageID", {}, {}, {}, ERR_SAVE_ONLY},
                 [&] {
                   const std::uint32_t lLanguage = P().machine().system().GetSystemDefaultUILanguage();
                   return std::to_string(lLanguage & 0xFFFFu);
                 },
                 // The failure becomes the answer, so that callers find no such id.
                 {.cleanUp =
                      [&](Failure& failure) {
                        sResult = "'" + failure.error.description + "' at Line " + std::to_string(failure.error.line);
                      },
                  .after = [&] { return sResult; }});
}

std::string LanguageName(const std::string& sLanguageID) {
  std::string sName = "Undefined";
  const bool bRead = IgnoreErrors([&] {
    for (const LanguageRow& row : kLanguages) {
      if (sLanguageID == row.id) {
        sName = row.name;
        return;
      }
    }
  });
  return bRead ? sName : "Error retrieving language name";
}

std::int32_t OSVersion() {
  HardwareState& h = P().hardware;
  if (h.mlOSVersion == 0) GetOSVersion();
  return h.mlOSVersion;
}

void GetOSVersion() {
  std::string sOSBuildVersion;
  const bool bDone = TopLevel(
      {"mHardware.GetOSVersion", {}, "sOSBuildVersion", [&] { return Values{sOSBuildVersion}; }, ERR_SAVE_ONLY}, [&] {
        HuntERR31::GetWinVersion(sOSBuildVersion);
        P().hardware.mlOSVersion = VersionCode(sOSBuildVersion);
      });
  if (!bDone) P().hardware.mlOSVersion = 0;
}

}  // namespace qy::mHardware
