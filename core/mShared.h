// mShared: shared helpers of the add-in. The registry helpers read and write
// one value anywhere below a root, or in a section of the add-in's run-time
// branch HKEY_CURRENT_USER\Software\Tarnwick\<title>, through one fresh
// qyRegistry per call.
#pragma once
#include <cstdint>
#include <string>

#include "core/Variant.h"
#include "platform/Win32.h"

namespace qy::mShared {

// The value sValueKey of the key sSectionKey below lClassKey by its stored
// type, or vDefault when the key or value cannot be read.
Variant ReadRegistry(platform::HKEY lClassKey, const std::string& sSectionKey, const std::string& sValueKey,
                     const Variant& vDefault, bool bSaveDebug);
// Writes vValue with the registry type lValueType (1 text, 2 expandable text,
// 3 binary, 4 32-bit), creating the key path when it is missing.
void WriteRegistry(std::int32_t lValueType, platform::HKEY lClassKey, const std::string& sSectionKey,
                   const std::string& sValueKey, const Variant& vValue, bool bSaveDebug);
// A value of the section sSection of the run-time branch, or vDefault.
Variant GetRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vDefault);
// Writes vValue as text to the section sSection of the run-time branch.
void SaveRegSetting(const std::string& sSection, const std::string& sKey, const Variant& vValue);
// Deletes the value sValueKey of the key sSectionKey below lClassKey; a
// missing key or value is no error.
void DeleteRegValue(platform::HKEY lClassKey, const std::string& sSectionKey, const std::string& sValueKey);

}  // namespace qy::mShared

// Window placement and centring.
#include "core/mSharedWindows.h"
