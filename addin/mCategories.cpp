/*
 * Reaches Outlook's categories by two routes: the object model, to find or add a category and give
 * it a colour, and the current user's registry, to put back values that were changed for a while.
 * The registry part rests on QY_State markers stored beside the changed values: a marker tells
 * whether a saved copy is written back or the value is deleted. Key paths are built from
 * glOutlookVersion, so it must be set before a registry function here runs.
 */
#include "addin/mCategories.h"

#include <vector>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/mShared.h"
#include "core/qyRegistry.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/NameSpace.h"

namespace qy::mCategories {
namespace {

// With version 11 and the rest "Categories" the key is
// Software\Microsoft\Office\11.0\Outlook\Categories.
std::string OfficeKey(const std::string& sRest) {
  return "Software\\Microsoft\\Office\\" + std::to_string(G().glOutlookVersion) + ".0\\Outlook\\" + sRest;
}

// Deletes a value; a missing value is no error.
void DeleteRegValue(const std::string& sSectionKey, const std::string& sValueKey) {
  HuntERR31::Trace("mShared.DeleteRegValue " + sSectionKey + "\\" + sValueKey);
  qyRegistry oReg;
  oReg.ClassKey(platform::HKEY_CURRENT_USER);
  oReg.SectionKey(sSectionKey);
  oReg.ValueKey(sValueKey);
  oReg.DeleteValue();
}

std::string ReadText(const std::string& sSectionKey, const std::string& sValueKey) {
  // "Error" is the default handed to the read. It equals neither "Restore" nor "Delete", so a
  // missing marker leads to no restore step.
  const Variant v = mShared::ReadRegistry(platform::HKEY_CURRENT_USER, sSectionKey, sValueKey, "Error", true);
  return v.IsText() ? v.as<std::string>() : v.Text();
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
             // Kept for the add after the loop: with "Red; Blue" and neither name in Outlook, Blue
             // is the one added.
             sLast = sName;
             const std::int32_t lCount = olCategories->Count();
             // Outlook's collections count from 1, so the last item is lCount itself.
             for (std::int32_t i = 1; i <= lCount; ++i) {
               const outlook::CategoryPtr olCategory = olCategories->Item(i);
               if (text::EqualsNoCase(olCategory->Name(), sName)) {
                 olCategory->Color(lCategoryColor);
                 return;
               }
             }
           }
           // Outlook has none of the names: the category is added with the
           // colour (Outlook refuses a name it has; that is no failure).
           IgnoreErrors([&] { olCategories->Add(sLast, lCategoryColor, 0); });
         });
}

void ReadRegMasterCategories(const std::string& sKey, Variant& vValue) {
  PassOn({"mCategories.ReadRegMasterCategories(sKey,vValue)",
          [&] {
            return Values{sKey, vValue};
          }},
         [&] {
           const std::string sSectionKey = OfficeKey("Categories");
           HuntERR31::Trace("mCategories.ReadRegMasterCategories " + sSectionKey + "\\" + sKey);
           qyRegistry oReg;
           oReg.ClassKey(platform::HKEY_CURRENT_USER);
           oReg.SectionKey(sSectionKey);
           oReg.ValueKey(sKey);
           oReg.Default("");
           Variant v = oReg.RegValue();
           if (v.is<ByteArray>()) {
             // The registry object hands a binary value back with one zero byte
             // more than is stored.
             ByteArray bytes = v.as<ByteArray>();
             // Three stored bytes arrive as four and leave as three. Without this, a list written
             // back by RestoreOutlookRegistry would be one byte longer than the saved one. The
             // test is needed because pop_back on an empty array is undefined.
             if (!bytes.empty()) bytes.pop_back();
             v = Variant(std::move(bytes));
           }
           // Assigned last, so a failed read leaves the caller's value as it was.
           vValue = v;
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
           // "Restore" means a copy of the old value was saved, "Delete" that there is no old
           // value to return to. With any other state the value itself stays untouched.
           if (sState == "Restore") {
             const std::string sPont = ReadText(sPontStringPath, "QY_PONT_STRING");
             if (sPont != "Error")
               mShared::WriteRegistry(1, platform::HKEY_CURRENT_USER, sPontStringPath, "PONT_STRING", sPont, true);
             DeleteRegValue(sPontStringPath, "QY_PONT_STRING");
           } else if (sState == "Delete") {
             DeleteRegValue(sPontStringPath, "PONT_STRING");
           }
           // The marker goes last: a run that stops before this point finds it again next time and
           // can repeat the steps. If the saved copy is already gone by then, it reads as "Error"
           // and nothing is overwritten.
           DeleteRegValue(sPontStringPath, "QY_State");
           // From version 12 on the master list is not in question, and sMasterCategoriesPath
           // keeps what the caller put in.
           if (G().glOutlookVersion >= 12) return;

           sMasterCategoriesPath = OfficeKey("Categories");
           const std::string sListState = ReadText(sMasterCategoriesPath, "QY_State");
           if (sListState == "Restore") {
             Variant vValue;
             ReadRegMasterCategories("QY_MasterList", vValue);
             // A missing copy comes back as "", which is no byte array, so the current MasterList
             // is not overwritten with it.
             if (vValue.is<ByteArray>())
               mShared::WriteRegistry(3, platform::HKEY_CURRENT_USER, sMasterCategoriesPath, "MasterList", vValue,
                                      true);
             DeleteRegValue(sMasterCategoriesPath, "QY_MasterList");
           } else if (sListState == "Delete") {
             DeleteRegValue(sMasterCategoriesPath, "MasterList");
           }
           DeleteRegValue(sMasterCategoriesPath, "QY_State");
         });
}

}  // namespace qy::mCategories
