#include "categories/mCategories.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "categories/qyCategories.h"
#include "core/HuntERR31.h"
#include "core/MainWindows.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mShared.h"
#include "core/qyRegistry.h"
#include "platform/Utf8.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mCategories {
namespace {

std::string OfficeKey(const std::string& sRest) {
  return "Software\\Microsoft\\Office\\" + std::to_string(G().glOutlookVersion) + ".0\\Outlook\\" + sRest;
}

std::string CategoriesKey() {
  return OfficeKey("Categories");
}

void DeleteRegValue(const std::string& sSectionKey, const std::string& sValueKey) {
  mShared::DeleteRegValue(platform::HKEY_CURRENT_USER, sSectionKey, sValueKey);
}

std::string ReadText(const std::string& sSectionKey, const std::string& sValueKey) {
  const Variant v = mShared::ReadRegistry(platform::HKEY_CURRENT_USER, sSectionKey, sValueKey, "Error", true);
  return v.IsText() ? v.as<std::string>() : v.Text();
}

void WriteText(const std::string& sSectionKey, const std::string& sValueKey, const std::string& sValue) {
  mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, sSectionKey, sValueKey, sValue, true);
}

// A value of the Categories key as the registry holds it: a binary value as
// exactly its stored bytes (the registry object adds one zero byte), Empty
// when missing or unreadable, with whether it exists and its stored type.
struct StoredValue {
  Variant value;
  bool exists = false;
  std::int32_t type = 0;
};

StoredValue ReadCategoriesValue(const std::string& sKey) {
  const std::string sSectionKey = CategoriesKey();
  HuntERR31::Trace("mCategories.ReadRegMasterCategories " + sSectionKey + "\\" + sKey);
  qyRegistry oReg;
  oReg.ClassKey(platform::HKEY_CURRENT_USER);
  oReg.SectionKey(sSectionKey);
  oReg.ValueKey(sKey);
  StoredValue stored{oReg.RegValue(), oReg.ValueExists(), oReg.ValueType()};
  if (stored.value.is<ByteArray>()) {
    ByteArray bytes = stored.value.as<ByteArray>();
    if (!bytes.empty()) bytes.pop_back();
    stored.value = Variant(std::move(bytes));
  }
  return stored;
}

// The registry write type that gives a kept value back as it was stored; 0
// for a value that cannot be written back exactly.
std::int32_t RestorableType(const StoredValue& stored) {
  if (stored.type == static_cast<std::int32_t>(platform::REG_BINARY) && stored.value.is<ByteArray>()) return 3;
  if (stored.type == static_cast<std::int32_t>(platform::REG_SZ) && stored.value.IsText()) return 1;
  if (stored.type == static_cast<std::int32_t>(platform::REG_DWORD) && stored.value.is<std::int32_t>()) return 4;
  return 0;
}

// The MasterList text of UTF-16LE bytes: NUL characters dropped, and what
// follows the last ";" cut off together with that ";".
std::string MasterListText(const ByteArray& bytes) {
  std::string sText = platform::utf8::FromUtf16Bytes(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), std::endian::little);
  std::erase(sText, '\0');
  const std::size_t lLast = sText.rfind(';');
  return lLast == std::string::npos ? std::string() : sText.substr(0, lLast);
}

// Whether Outlook's list of suppressed prompts holds the prompt number 31.
bool HoldsPrompt31(const std::string& sPontString) {
  for (const std::string& sNumber : text::Split(sPontString, ","))
    if (text::Trim(sNumber) == "31") return true;
  return false;
}

}  // namespace

outlook::CategoriesPtr GetOutlookCategories(const std::string& sSource) {
  return PassOn({"mCategories.GetOutlookCategories(sSource)", [&] { return Values{sSource}; }}, [&] {
    HuntERR31::Check(static_cast<bool>(G().golApp), VBERR_OBJECT_NOT_SET,
                     "Object variable or With block variable not set");
    return G().golApp->GetNamespace("MAPI")->Categories();
  });
}

void AssignCategoryColor(const std::string& sCriteria, std::int32_t lCategoryColor) {
  PassOn({"mCategories.AssignCategoryColor(sCriteria,lCategoryColor)",
          [&] {
            return Values{sCriteria, lCategoryColor};
          }},
         [&] {
           if (text::Trim(sCriteria).empty()) return;
           const outlook::CategoriesPtr olCategories = GetOutlookCategories("mCategories.AssignCategoryColor");
           std::string sLast;
           for (const std::string& part : text::Split(text::Replace(sCriteria, ";", ","), ",")) {
             const std::string sName = text::Trim(part);
             sLast = sName;
             const std::int32_t lCount = olCategories->Count();
             for (std::int32_t i = 1; i <= lCount; ++i) {
               const outlook::CategoryPtr olCategory = olCategories->Item(i);
               if (text::EqualsNoCase(olCategory->Name(), sName)) {
                 olCategory->Color(lCategoryColor);
                 return;
               }
             }
           }
           // Outlook has none of the names: the category waits in the batch
           // queue to be added with the colour.
           qyCategories::Instance().Add(sLast, lCategoryColor);
         });
}

const std::vector<std::string>& DefaultMasterCategories() {
  static const std::vector<std::string> kNames = {
      "Business",     "Competition",   "Favorites",       "Gifts",       "Goals/Objectives",
      "Holiday",      "Holiday Cards", "Hot Contacts",    "Ideas",       "International",
      "Key Customer", "Miscellaneous", "Personal",        "Phone Calls", "Status",
      "Strategies",   "Suppliers",     "Time & Expenses", "VIP",         "Waiting"};
  return kNames;
}

ByteArray MasterListBytes(const std::string& sNames) {
  const std::string sBytes = platform::utf8::ToUtf16Bytes(sNames, std::endian::little);
  ByteArray bytes(sBytes.begin(), sBytes.end());
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

std::string GetRegMasterCategoriesString() {
  return PassOn({"mCategories.GetRegMasterCategoriesString"}, [&] {
    const Variant vValue =
        mShared::ReadRegistry(platform::HKEY_CURRENT_USER, CategoriesKey(), "MasterList", Variant(), true);
    if (vValue.IsEmpty()) return text::Join(DefaultMasterCategories(), ";");
    if (!vValue.is<ByteArray>()) return std::string();
    // The registry object hands a binary value back with one zero byte more
    // than is stored.
    ByteArray bytes = vValue.as<ByteArray>();
    if (!bytes.empty()) bytes.pop_back();
    return MasterListText(bytes);
  });
}

void GetRegMasterCategories(std::vector<std::string>& colCategories, std::string& sMasterCategories) {
  PassOn({"mCategories.GetRegMasterCategories(colCategories,sMasterCategories)",
          [&] {
            return Values{static_cast<std::int32_t>(colCategories.size()), sMasterCategories};
          }},
         [&] {
           HuntERR31::Trace("mCategories.GetRegMasterCategories");
           sMasterCategories = GetRegMasterCategoriesString();
           std::vector<std::string> colNew;
           for (const std::string& sPart : text::Split(sMasterCategories, ";")) {
             const std::string sName = text::Trim(sPart);
             const bool bKnown = std::any_of(colNew.begin(), colNew.end(),
                                             [&](const std::string& s) { return text::EqualsNoCase(s, sName); });
             if (!bKnown) colNew.push_back(sName);
           }
           colCategories = std::move(colNew);
         });
}

void ReadRegMasterCategories(const std::string& sKey, Variant& vValue) {
  PassOn({"mCategories.ReadRegMasterCategories(sKey,vValue)",
          [&] {
            return Values{sKey, vValue};
          }},
         [&] {
           const StoredValue stored = ReadCategoriesValue(sKey);
           vValue = stored.value.IsEmpty() ? Variant(std::string()) : stored.value;
         });
}

void WriteRegMasterCategories(const std::string& sKey, const Variant& vValue) {
  PassOn({"mCategories.WriteRegMasterCategories(sKey,vValue)",
          [&] {
            return Values{sKey, vValue};
          }},
         [&] { mShared::WriteRegistry(3, platform::HKEY_CURRENT_USER, CategoriesKey(), sKey, vValue, true); });
}

void ModifyOutlookRegistry() {
  std::string sPontStringPath, sMasterCategoriesPath, sPontString;
  PassOn({"mCategories.ModifyOutlookRegistry",
          {},
          "sPontStringPath,sMasterCategoriesPath,sPontString",
          [&] {
            return Values{sPontStringPath, sMasterCategoriesPath, sPontString};
          }},
         [&] {
           RestoreOutlookRegistry(sPontStringPath, sMasterCategoriesPath);
           sPontString = ReadText(sPontStringPath, "PONT_STRING");
           if (sPontString == "Error") {
             WriteText(sPontStringPath, "PONT_STRING", "31,");
             WriteText(sPontStringPath, "QY_State", "Delete");
           } else if (!HoldsPrompt31(sPontString)) {
             WriteText(sPontStringPath, "QY_PONT_STRING", sPontString);
             // Every number is followed by ",", a last one without it too.
             const std::string sSeparator = sPontString.empty() || sPontString.back() == ',' ? "" : ",";
             WriteText(sPontStringPath, "PONT_STRING", sPontString + sSeparator + "31,");
             WriteText(sPontStringPath, "QY_State", "Restore");
           }
           if (G().glOutlookVersion >= 12) return;

           sMasterCategoriesPath = CategoriesKey();
           const StoredValue stored = ReadCategoriesValue("MasterList");
           if (!stored.exists) {
             WriteText(sMasterCategoriesPath, "QY_State", "Delete");
           } else {
             HuntERR31::Check(!stored.value.IsEmpty(), ERR_GENERAL,
                              "The Master Categories registry value could not be read.");
             // A value kept aside must come back exactly as it was.
             const std::int32_t lType = RestorableType(stored);
             HuntERR31::Check(lType != 0, ERR_GENERAL,
                              "The Master Categories registry value did not return a valid type.");
             mShared::WriteRegistry(lType, platform::HKEY_CURRENT_USER, sMasterCategoriesPath, "QY_MasterList",
                                    stored.value, true);
             WriteText(sMasterCategoriesPath, "QY_State", "Restore");
           }
           WriteRegMasterCategories("MasterList", MasterListBytes(""));
         });
}

void RestoreOutlookRegistry(std::string& sPontStringPath, std::string& sMasterCategoriesPath) {
  PassOn({"mCategories.RestoreOutlookRegistry(sPontStringPath,sMasterCategoriesPath)",
          [&] {
            return Values{sPontStringPath, sMasterCategoriesPath};
          }},
         [&] {
           HuntERR31::Trace("mCategories.RestoreOutlookRegistry");
           sPontStringPath = OfficeKey("Options\\General");
           const std::string sState = ReadText(sPontStringPath, "QY_State");
           if (sState == "Restore") {
             const std::string sPont = ReadText(sPontStringPath, "QY_PONT_STRING");
             if (sPont != "Error") WriteText(sPontStringPath, "PONT_STRING", sPont);
             DeleteRegValue(sPontStringPath, "QY_PONT_STRING");
           } else if (sState == "Delete") {
             DeleteRegValue(sPontStringPath, "PONT_STRING");
           }
           DeleteRegValue(sPontStringPath, "QY_State");
           sMasterCategoriesPath.clear();
           if (G().glOutlookVersion >= 12) return;

           sMasterCategoriesPath = CategoriesKey();
           const std::string sListState = ReadText(sMasterCategoriesPath, "QY_State");
           if (sListState == "Restore") {
             const StoredValue stored = ReadCategoriesValue("QY_MasterList");
             if (const std::int32_t lType = RestorableType(stored); lType != 0)
               mShared::WriteRegistry(lType, platform::HKEY_CURRENT_USER, sMasterCategoriesPath, "MasterList",
                                      stored.value, true);
             DeleteRegValue(sMasterCategoriesPath, "QY_MasterList");
           } else if (sListState == "Delete") {
             DeleteRegValue(sMasterCategoriesPath, "MasterList");
           }
           DeleteRegValue(sMasterCategoriesPath, "QY_State");
         });
}

std::string Get2007MasterCategoriesString() {
  return PassOn({"mCategories.Get2007MasterCategoriesString"}, [&] {
    const outlook::CategoriesPtr olCategories = GetOutlookCategories("mCategories.Get2007MasterCategoriesString");
    std::vector<std::string> colNames;
    const std::int32_t lCount = olCategories->Count();
    for (std::int32_t i = 1; i <= lCount; ++i) colNames.push_back(olCategories->Item(i)->Name());
    return text::Join(colNames, ";");
  });
}

void CopyToRegMasterCategories(const std::vector<std::string>& xConstraints) {
  std::string sMasterCategories;
  PassOn({"mCategories.CopyToRegMasterCategories(xConstraints)",
          [&] { return Values{static_cast<std::int32_t>(xConstraints.size())}; }, "sMasterCategories",
          [&] { return Values{sMasterCategories}; }},
         [&] {
           sMasterCategories = GetRegMasterCategoriesString();
           if (!sMasterCategories.empty()) sMasterCategories += ";";
           for (const std::string& sCaption : xConstraints) {
             // A blank caption would store an empty name.
             if (text::Trim(sCaption).empty()) continue;
             if ((";" + sMasterCategories).find(";" + sCaption + ";") == std::string::npos)
               sMasterCategories += sCaption + ";";
           }
           WriteRegMasterCategories("MasterList", MasterListBytes(sMasterCategories));
         });
}

void CopyTo2007MasterCategories(const std::vector<std::string>& xConstraints) {
  IgnoreErrors([&] {
    const outlook::CategoriesPtr olCategories = GetOutlookCategories("mCategories.CopyTo2007MasterCategories");
    for (const std::string& sCaption : xConstraints)
      IgnoreErrors(
          [&] { olCategories->Add(sCaption, outlook::olCategoryColorNone, outlook::olCategoryShortcutKeyNone); });
  });
}

void Erase2007MasterCategories(const std::vector<std::string>& xConstraints) {
  std::int32_t lIndex = 0;
  PassOn({"mCategories.Erase2007MasterCategories(xConstraints)",
          [&] { return Values{static_cast<std::int32_t>(xConstraints.size())}; }, "lIndex",
          [&] { return Values{lIndex}; }},
         [&] {
           const outlook::CategoriesPtr olCategories = GetOutlookCategories("mCategories.Erase2007MasterCategories");
           // From the end, so the indexes still to be visited stay valid.
           for (lIndex = olCategories->Count(); lIndex >= 1; --lIndex) {
             const std::string sName = olCategories->Item(lIndex)->Name();
             const bool bKept = std::any_of(xConstraints.begin(), xConstraints.end(), [&](const std::string& sCaption) {
               return text::EqualsNoCase(sName, sCaption);
             });
             if (!bKept) olCategories->Remove(lIndex);
           }
           bool bIconChanges = false;
           hooks::AddIn().RefreshColorIcons("mCategories.Erase2007MasterCategories", true, true, true, true,
                                            bIconChanges);
           hooks::AddIn().ReloadCEMasterCategories();
         });
}

}  // namespace qy::mCategories
