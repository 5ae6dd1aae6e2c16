// The settings document Settings.xml: loading, upgrading older layouts, the
// sections, and reading and writing keys.
#include "core/mSettings.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/DataFiles.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mDateTime.h"
#include "core/mFiles.h"
#include "platform/Machine.h"
#include "platform/System.h"

namespace qy::mSettings {

namespace {

// Keeps one settings document in memory, G().goSettingsDoc, and reads and writes keys in it.
// LoadSettingsDoc fills it on first use, creates missing sections and upgrades older layouts.
// GetXMLSetting and SaveXMLSetting call it first and then go from the root to the section, to its
// Properties and to the Property that carries the key. A key is the name of an attribute, and its
// value is that attribute's text. The upgrade uses the same two functions, which works because the
// document is published before it is filled.
constexpr std::string_view kCrLf = "\r\n";

// The sections of a settings document, in the order a new document gets them.
constexpr std::array<std::string_view, 10> kSections = {
    "Menu Builder", "Category Actions",  "Category Editor",    "WatchFolders",   "Settings",
    "Options",      "ComboBar Explorer", "ComboBar Inspector", "Outlook Addins", "Errors"};

// These sections get a Reports element beside their Properties when CreateXMLSection runs. The
// match is exact, case included.
bool HasReports(std::string_view sSectionName) {
  return sSectionName == "Menu Builder" || sSectionName == "Category Editor" || sSectionName == "Category Actions";
}

// Whether a section element bears the name (a section without a Name bears none).
bool Named(pugi::xml_node section, const std::string& sName) {
  const pugi::xml_attribute name = section.attribute("Name");
  return name && sName == name.value();
}

// The Section child of the root whose Name is sSectionName (compared in
// code: every setting read asks, and a name never becomes query text).
pugi::xml_node FindSection(pugi::xml_node root, const std::string& sSectionName) {
  for (pugi::xml_node section : root.children("Section"))
    if (Named(section, sSectionName)) return section;
  return {};
}

// The Properties of the section named sSectionName: the first Properties
// element of the sections of that name, in document order.
pugi::xml_node FindProperties(pugi::xml_node root, const std::string& sSectionName) {
  // A section of the right name without Properties is passed over, so a later namesake can still
  // answer. Reading and saving both search this way, so a saved value lands where the next read
  // looks.
  for (pugi::xml_node section : root.children("Section"))
    if (Named(section, sSectionName))
      if (pugi::xml_node properties = section.child("Properties")) return properties;
  return {};
}

// The first Property that has an attribute named sProperty.
pugi::xml_node FindProperty(pugi::xml_node properties, const std::string& sProperty) {
  // Only the presence of the attribute counts: a key stored with empty text is found, and its
  // empty text wins over the default.
  for (pugi::xml_node p : properties.children("Property"))
    if (p.attribute(sProperty.c_str())) return p;
  return {};
}

pugi::xml_node SettingsRoot() {
  const XmlDocPtr& doc = G().goSettingsDoc;
  return doc ? doc->document_element() : pugi::xml_node();
}

std::string SectionMissing(const std::string& sSectionName) {
  return "The " + sSectionName + " section could not be found in the following settings file..." + std::string(kCrLf) +
         G().gsSettingsFileName.string() + ".";
}

// Makes sure the child element of parent named name exists; with a version
// given, a child of another version (a missing one counting as "1.0") is
// removed and recreated empty. Versions compare as text.
pugi::xml_node EnsureVersioned(pugi::xml_node parent, pugi::xml_node child, const char* name,
                               const std::string& sVersion, const std::string& sSectionName) {
  // With an empty sVersion an existing child is kept as it is, contents included.
  if (child && !sVersion.empty()) {
    pugi::xml_attribute version = child.attribute("Version");
    if (!version) {
      version = child.append_attribute("Version");
      version.set_value("1.0");
    }
    // As texts, "2" and "2.0" are different versions, and the child then goes with everything in
    // it.
    if (sVersion != version.value()) {
      parent.remove_child(child);
      child = pugi::xml_node();
    }
  }
  if (!child) {
    // The new child goes to the end of the parent, so a recreated section loses its former place.
    child = parent.append_child(name);
    if (!sSectionName.empty()) child.append_attribute("Name").set_value(sSectionName.c_str());
    if (!sVersion.empty()) child.append_attribute("Version").set_value(sVersion.c_str());
  }
  return child;
}

// --- Dates of older documents -----------------------------------------------------

bool ReadDigits(std::string_view s, std::size_t& pos, std::size_t maxDigits, int& value, std::size_t& count) {
  // Moves pos behind the digits it takes and reports how many there were, because the caller
  // judges a year by its length. From "2021-3" with a limit of 4 it takes 2021, sets count to 4
  // and leaves pos on the dash.
  const std::size_t start = pos;
  value = 0;
  while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
    value = value * 10 + (s[pos++] - '0');
  count = pos - start;
  return count > 0;
}

// Reads s as a date in the order and with the separators of the regional
// short-date pattern (d dd M MM yy yyyy; "/" stands for the regional date
// separator). Days and months take one or two digits, years two or four;
// a time of day after a blank is allowed and dropped.
bool ParseRegionalDate(std::string_view s, OleDate& date) {
  const platform::RegionalSettings& rs = P().machine().system().Regional();
  const std::string_view pattern = rs.shortDate;
  std::size_t pos = 0;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  int day = 0, month = 0, year = 0;
  bool haveDay = false, haveMonth = false, haveYear = false;
  // Walks the pattern one run of equal letters at a time while pos follows in s. With the pattern
  // d/M/yyyy and the separator ".", the text 5.3.2021 gives day 5, month 3 and year 2021.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    std::size_t digits = 0;
    if (c == 'd' || c == 'M') {
      int value = 0;
      // Three or more letters stand for the name of a day or month, which is not read here, so
      // such a pattern fails.
      if (run > 2 || !ReadDigits(s, pos, 2, value, digits)) return false;
      (c == 'd' ? day : month) = value;
      (c == 'd' ? haveDay : haveMonth) = true;
    } else if (c == 'y') {
      if (!ReadDigits(s, pos, 4, year, digits) || (digits != 2 && digits != 4)) return false;
      // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
      if (digits == 2) year += year < 30 ? 2000 : 1900;
      haveYear = true;
    } else {
      const std::string literal = c == '/' ? rs.dateSeparator : std::string(run, c);
      if (s.substr(pos, literal.size()) != literal) return false;
      pos += literal.size();
    }
    i += run;
  }
  if (!haveDay || !haveMonth || !haveYear) return false;
  if (pos < s.size()) {
    if (s[pos] != ' ') return false;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // Only the first character of the time is looked at; blanks with nothing behind them also
    // pass.
    if (pos < s.size() && (s[pos] < '0' || s[pos] > '9')) return false;
  }
  // Refuses days that do not exist, such as 31 February. The result is written only after this
  // test, so a false return leaves the caller's date untouched.
  if (!IsValidDate(year, month, day)) return false;
  date = OleDate::FromDate(year, month, day);
  return true;
}

}  // namespace

void LoadSettingsDoc() {
  PassOn({"mSettings.LoadSettingsDoc"}, [&] {
    Globals& g = G();
    if (g.goSettingsDoc) return;
    // Published before it is loaded: the upgrade below reads and saves keys, and those calls come
    // back to this function and must return at the test above.
    g.goSettingsDoc = std::make_shared<XmlDoc>();
    bool bNewFile = false;
    dataFiles::Load(dataFiles::kSettings, g.goSettingsDoc, bNewFile);
    pugi::xml_node root = g.goSettingsDoc->document_element();
    if (!root) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    // A root without a Version is taken as the current layout, so the upgrade below is not run for
    // it.
    if (!root.attribute("Version")) root.append_attribute("Version").set_value("4.0");
    // The empty versions ask for existence only, so present sections keep their contents. This
    // must precede the upgrade, which needs the Properties of both Settings and Errors.
    for (std::string_view section : kSections) CreateXMLSection(*g.goSettingsDoc, std::string(section), "", "", "");
    if (vb::Val(root.attribute("Version").value()) < 4) UpgradeSettingsDoc(root);
  });
}

// Raises the layout in steps; a document below version 3 goes through both. oElement must be the
// root of the loaded document, because the date step works through the key functions on the global
// document while the other step works on oElement.
void UpgradeSettingsDoc(pugi::xml_node oElement) {
  TopLevel({.signature = "mSettings.UpgradeSettingsDoc(oElement)",
            .args = [&] { return Values{Variant::Object("IXMLDOMElement", static_cast<bool>(oElement))}; },
            .number = ERR_SAVE_ONLY},
           [&] {
             if (!oElement) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
             const double version = vb::Val(oElement.attribute("Version").value());
             if (version < 3) {
               for (const char* key : {"UpdateLastCheck", "ErrorLogLastSent"}) {
                 const std::string sDate = GetXMLSettingText("Settings", key, "");
                 OleDate date;
                 if (!sDate.empty() && ParseRegionalDate(sDate, date)) {
                   // ErrorLogLastSent is still under Settings at this point. The next step moves
                   // it to Errors and takes the converted date along, so the two steps cannot
                   // change places.
                   SaveXMLSetting("Settings", key, mDateTime::StrFromDate(date));
                 }
               }
             }
             if (version < 4) {
               pugi::xml_node settings = FindProperties(oElement, "Settings");
               HuntERR31::Check(static_cast<bool>(settings), ERR_SAVE_ONLY, SectionMissing("Settings"));
               // The add-in list has a section of its own now.
               std::vector<pugi::xml_node> addins;
               // Collected first and removed afterwards, since taking out a node while its
               // siblings are being walked would break the walk.
               for (pugi::xml_node p : settings.children("Property"))
                 if (p.attribute("OutlookAddin")) addins.push_back(p);
               for (pugi::xml_node p : addins) settings.remove_child(p);

               pugi::xml_node errors = FindProperties(oElement, "Errors");
               HuntERR31::Check(static_cast<bool>(errors), ERR_SAVE_ONLY, SectionMissing("Errors"));
               std::vector<pugi::xml_node> moved;
               for (pugi::xml_node p : settings.children("Property")) {
                 const std::string_view name = p.first_attribute().name();
                 // The first attribute's name is the key, so ErrorLogLastSent moves to Errors
                 // while UpdateLastCheck stays in Settings.
                 if (text::StartsWith(name, "Error") || name == "ReportCatStats") moved.push_back(p);
               }
               for (pugi::xml_node p : moved) errors.append_move(p);
             }
             pugi::xml_attribute attr = oElement.attribute("Version");
             if (!attr) attr = oElement.append_attribute("Version");
             // Set last: an error raised in a step above skips this line, and the document keeps
             // its old version.
             attr.set_value("4.0");
           });
}

void CreateXMLSection(XmlDoc& oDoc, const std::string& sSectionName, const std::string& sSectionVersion,
                      const std::string& sPropertiesVersion, const std::string& sReportsVersion) {
  PassOn({"mSettings.CreateXMLSection(oDoc,sSectionName,sSectionVersion,sPropertiesVersion,sReportsVersion)",
          [&] {
            return Values{Variant::Object("DOMDocument"), sSectionName, sSectionVersion, sPropertiesVersion,
                          sReportsVersion};
          }},
         [&] {
           pugi::xml_node root = oDoc.document_element();
           if (!root) Raise(VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           pugi::xml_node section =
               EnsureVersioned(root, FindSection(root, sSectionName), "Section", sSectionVersion, sSectionName);
           // Needs the handle returned by the call before. A section that was just recreated is
           // empty, so its Properties are made anew as well.
           EnsureVersioned(section, section.child("Properties"), "Properties", sPropertiesVersion, "");
           if (HasReports(sSectionName)) {
             EnsureVersioned(section, section.child("Reports"), "Reports", sReportsVersion, "");
           }
         });
}

// A stored value comes back as text whatever the type of vDefault; only the default keeps its own
// type. The two readers below convert the result for their callers.
Variant GetXMLSetting(const std::string& sSectionName, const std::string& sProperty, const Variant& vDefault) {
  return PassOn({"mSettings.GetXMLSetting(sSectionName,sProperty,vDefault)",
                 [&] {
                   return Values{sSectionName, sProperty, vDefault};
                 }},
                [&]() -> Variant {
                  LoadSettingsDoc();
                  const pugi::xml_node properties = FindProperties(SettingsRoot(), sSectionName);
                  if (!properties) return vDefault;
                  const pugi::xml_node property = FindProperty(properties, sProperty);
                  if (!property) return vDefault;
                  return Variant(std::string(property.attribute(sProperty.c_str()).value()));
                });
}

std::string GetXMLSettingText(const std::string& sSectionName, const std::string& sProperty,
                              const std::string& sDefault) {
  const Variant value = GetXMLSetting(sSectionName, sProperty, sDefault);
  return value.IsText() ? value.as<std::string>() : value.Text();
}

bool GetXMLSettingFlag(const std::string& sSectionName, const std::string& sProperty, bool bDefault) {
  return vb::CBool(GetXMLSetting(sSectionName, sProperty, bDefault));
}

// Changes the document in memory; no file is written here. The section must already exist, whereas
// a missing key is added at the end of its Properties.
void SaveXMLSetting(const std::string& sSectionName, const std::string& sProperty, const Variant& vValue) {
  PassOn({"mSettings.SaveXMLSetting(sSectionName,sProperty,vValue)",
          [&] {
            return Values{sSectionName, sProperty, vValue};
          }},
         [&] {
           LoadSettingsDoc();
           pugi::xml_node properties = FindProperties(SettingsRoot(), sSectionName);
           HuntERR31::Check(static_cast<bool>(properties), ERR_GENERAL, SectionMissing(sSectionName));
           pugi::xml_node property = FindProperty(properties, sProperty);
           if (!property) {
             property = properties.append_child("Property");
             // Without this attribute the lookup below would give a null handle, and setting the
             // value on it would do nothing.
             property.append_attribute(sProperty.c_str());
           }
           property.attribute(sProperty.c_str()).set_value(vValue.Text().c_str());
         });
}

}  // namespace qy::mSettings
