// qyRegistry: the one object through which the add-in touches the registry.
// A caller sets the root (ClassKey), the key path (SectionKey) and the value
// name (ValueKey), adds ValueType before a write or Default before a read,
// calls one member and drops the instance. Key paths, value names and texts
// pass through the ANSI code page on their way to and from the registry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Variant.h"
#include "platform/Win32.h"

namespace qy {

class qyRegistry {
public:
  // The last read found the value.
  bool ValueExists() const { return mbValueExists; }
  // The key SectionKey below ClassKey can be opened for reading.
  bool KeyExists();
  // Deletes the value ValueKey of the key; False when the key or value is
  // missing or the delete failed.
  bool DeleteValue();
  // Deletes the key SectionKey, which must have no sub-keys.
  bool DeleteKey();
  // The key SectionKey exists and holds neither sub-keys nor values. False
  // also when the registry cannot tell.
  bool KeyIsEmpty();

  // The value read by its stored type, or Default when it cannot be read.
  Variant RegValue();
  // Writes vValue as ValueType says, creating the key path when missing.
  void RegValue(const Variant& vValue);

  // The names of the sub-keys of SectionKey, in the registry's order.
  bool EnumerateSections(std::vector<std::string>& sSect, std::int32_t& iSectCount);

  std::int32_t ValueType() const { return mlValueType; }
  void ValueType(std::int32_t lValueType) { mlValueType = lValueType; }
  platform::HKEY ClassKey() const { return mhClassKey; }
  void ClassKey(platform::HKEY hClassKey) { mhClassKey = hClassKey; }
  const std::string& SectionKey() const { return msSectionKey; }
  void SectionKey(const std::string& sSectionKey) { msSectionKey = sSectionKey; }
  const std::string& ValueKey() const { return msValueKey; }
  void ValueKey(const std::string& sValueKey) { msValueKey = sValueKey; }
  const Variant& Default() const { return mvDefault; }
  void Default(const Variant& vDefault) { mvDefault = vDefault; }

private:
  std::string ExpandEnvStr(const std::string& sData);

  platform::HKEY mhClassKey = 0;
  std::string msSectionKey;
  std::string msValueKey;
  std::int32_t mlValueType = 0;
  Variant mvDefault;
  bool mbValueExists = false;
  Variant mvValue;  // the last value written, for error reports
};

}  // namespace qy
