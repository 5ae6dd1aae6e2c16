#include "core/mShared.h"

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/qyRegistry.h"

namespace qy::mShared {

namespace {

// The key of a section of the run-time branch.
std::string BranchSection(const std::string& sSection) {
  return "Software\\Tarnwick\\" + G().gsAppTitle + "\\" + sSection;
}

// A value's text for a trace line. A byte array reads as the text its bytes
// spell in UTF-16; a value without a text form is named as the error report
// names it, so that the trace never stops the write.
std::string TraceText(const Variant& v) {
  if (v.is<ByteArray>()) {
    const ByteArray& b = v.as<ByteArray>();
    std::u16string units;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) units.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    return text::FromUtf16(units);
  }
  std::string sText;
  if (IgnoreErrors([&] { sText = v.Text(); })) return sText;
  return HuntERR31::ValueText(v);
}

Variant L(platform::HKEY h) {
  return static_cast<std::int32_t>(h);
}

}  // namespace

Variant ReadRegistry(platform::HKEY lClassKey, const std::string& sSectionKey, const std::string& sValueKey,
                     const Variant& vDefault, bool bSaveDebug) {
  return PassOn({"mShared.ReadRegistry(lClassKey,sSectionKey,sValueKey,vDefault,bSaveDebug)",
                 [&] {
                   return Values{L(lClassKey), sSectionKey, sValueKey, vDefault, bSaveDebug};
                 }},
                [&] {
                  if (bSaveDebug) HuntERR31::Trace("mShared.ReadRegistry ", sSectionKey, "\\", sValueKey);
                  qyRegistry oReg;
                  oReg.ClassKey(lClassKey);
                  oReg.SectionKey(sSectionKey);
                  oReg.ValueKey(sValueKey);
                  oReg.Default(vDefault);
                  return oReg.RegValue();
                });
}

void WriteRegistry(std::int32_t lValueType, platform::HKEY lClassKey, const std::string& sSectionKey,
                   const std::string& sValueKey, const Variant& vValue, bool bSaveDebug) {
  PassOn({"mShared.WriteRegistry(lValueType,lClassKey,sSectionKey,sValueKey,vValue,bSaveDebug)",
          [&] { return Values{lValueType, L(lClassKey), sSectionKey, sValueKey, vValue, bSaveDebug}; }},
         [&] {
           // The line (and the value's text) is made only when it is written.
           if (bSaveDebug && HuntERR31::Tracing())
             HuntERR31::Trace("mShared.WriteRegistry ", sSectionKey, "\\", sValueKey, "\\ = ", TraceText(vValue));
           qyRegistry oReg;
           oReg.ValueType(lValueType);
           oReg.ClassKey(lClassKey);
           oReg.SectionKey(sSectionKey);
           oReg.ValueKey(sValueKey);
           oReg.RegValue(vValue);
         });
}

Variant GetRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vDefault) {
  return PassOn(
      {"mShared.GetRegSetting(sSection,sKey,vDefault)",
       [&] {
         return Values{sSection, sKey, vDefault};
       }},
      [&] { return ReadRegistry(platform::HKEY_CURRENT_USER, BranchSection(sSection), sKey, vDefault, true); });
}

void SaveRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vValue) {
  PassOn({"mShared.SaveRegSetting(sSection,sKey,vValue)",
          [&] {
            return Values{sSection, sKey, vValue};
          },
          "gsAppTitle", [&] { return Values{G().gsAppTitle}; }},
         [&] { WriteRegistry(1, platform::HKEY_CURRENT_USER, BranchSection(sSection), sKey, vValue, true); });
}

void DeleteRegValue(platform::HKEY lClassKey, const std::string& sSectionKey, const std::string& sValueKey) {
  PassOn({"mShared.DeleteRegValue(lClassKey,sSectionKey,sValueKey)",
          [&] {
            return Values{L(lClassKey), sSectionKey, sValueKey};
          }},
         [&] {
           qyRegistry oReg;
           oReg.ClassKey(lClassKey);
           oReg.SectionKey(sSectionKey);
           oReg.ValueKey(sValueKey);
           oReg.DeleteValue();
         });
}

}  // namespace qy::mShared
