/*
 * Reads, writes, lists and deletes registry keys and values, with names and texts converted
 * between UTF-8 and the ANSI code page. Root key, path and value name come from the object's
 * members, and each operation opens and closes the key it needs, so no handle outlives a call.
 * Reading a value stores its type in mlValueType, and writing chooses its format by that member.
 * The tests on keys, reading and writing pass errors on, while deleting and listing end them and
 * return false.
 */
#include "core/qyRegistry.h"

#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/System.h"

namespace qy {

namespace {

using namespace platform;

Registry& Reg() {
  return P().machine().registry();
}

std::string Ansi(std::string_view utf8) {
  return ansi::FromUtf8(utf8);
}

// Handles, sizes and system codes as the error report shows them (32-bit).
Variant L(std::uint32_t n) {
  return static_cast<std::int32_t>(n);
}
Variant L(long n) {
  return static_cast<std::int32_t>(n);
}

// A key opened by a member; closed when the member leaves, on failure too.
// The handle itself stays readable for the error report.
struct OpenKey {
  // Refers to a local of the calling member, which must be declared before this object so that it
  // is still there when the destructor runs.
  HKEY& hKey;
  // Set by the member after a successful open. After a failed one it stays false, and no invalid
  // handle is closed.
  bool open = false;
  explicit OpenKey(HKEY& h) : hKey(h) {}
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() { Close(); }
  void Close() {
    if (!open) return;
    // Cleared first, so that a further Close, such as the one in the destructor, does nothing.
    open = false;
    Reg().RegCloseKey(hKey);
  }
};

}  // namespace

bool qyRegistry::KeyExists() {
  HKEY hKey = 0;
  return PassOn({"qyRegistry.KeyExists", {}, "hKey", [&] { return Values{L(hKey)}; }}, [&] {
    OpenKey key(hKey);
    // Any failure counts as absence: a key that exists but may not be read also gives false.
    const long lError = Reg().RegOpenKeyEx(mhClassKey, Ansi(msSectionKey), KEY_READ, &hKey);
    key.open = lError == ERROR_SUCCESS;
    return key.open;
  });
}

// A missing key or value simply gives false, without raising an error on the way as DeleteKey
// does.
bool qyRegistry::DeleteValue() {
  long lError = 0;
  HKEY hKey = 0;
  return TopLevel(
      {"qyRegistry.DeleteValue",
       {},
       "lError,hKey,mhClassKey,msSectionKey,msValueKey",
       [&] {
         return Values{L(lError), L(hKey), L(mhClassKey), msSectionKey, msValueKey};
       }},
      [&] {
        bool deleted = false;
        OpenKey key(hKey);
        lError = Reg().RegOpenKeyEx(mhClassKey, Ansi(msSectionKey), KEY_ALL_ACCESS_LEGACY, &hKey);
        if (lError == ERROR_SUCCESS) {
          key.open = true;
          lError = Reg().RegDeleteValue(hKey, Ansi(msValueKey));
          deleted = lError == ERROR_SUCCESS;
        }
        return deleted;
      },
      false);
}

// Works from the root key and the path, so no key has to be opened. Windows refuses to delete a
// key that still has subkeys; that refusal, like a missing key, raises below and ends as false.
bool qyRegistry::DeleteKey() {
  long lError = 0;
  return TopLevel(
      {"qyRegistry.DeleteKey",
       {},
       "lError,mhClassKey,msSectionKey",
       [&] {
         return Values{L(lError), L(mhClassKey), msSectionKey};
       }},
      [&] {
        lError = Reg().RegDeleteKey(mhClassKey, Ansi(msSectionKey));
        HuntERR31::Check(lError == ERROR_SUCCESS, ERR_SAVE_ONLY, "Failed to delete a registry Key");
        return true;
      },
      false);
}

// True only for a key that was opened and counted. A missing key or a failed query gives false, so
// false does not prove that the key has content.
bool qyRegistry::KeyIsEmpty() {
  long lError = 0;
  HKEY hKey = 0;
  std::uint32_t lSubKeys = 0, lValues = 0;
  return PassOn({"qyRegistry.KeyIsEmpty",
                 {},
                 "lError,hKey,lSubKeys,lValues",
                 [&] {
                   return Values{L(lError), L(hKey), L(lSubKeys), L(lValues)};
                 }},
                [&] {
                  OpenKey key(hKey);
                  lError = Reg().RegOpenKeyEx(mhClassKey, Ansi(msSectionKey), KEY_READ, &hKey);
                  if (lError != ERROR_SUCCESS) return false;
                  key.open = true;
                  lError = Reg().RegQueryInfoKey(hKey, &lSubKeys, &lValues);
                  return lError == ERROR_SUCCESS && lSubKeys == 0 && lValues == 0;
                });
}

// Asks for type and size, then fetches the data in the form the type needs: a string for the text
// types, a signed number for REG_DWORD and a byte array for the rest. If the key or value cannot
// be found, the result is mvDefault and mbValueExists is false.
Variant qyRegistry::RegValue() {
  Variant vValue;
  std::uint32_t cData = 0;
  std::string sData;
  std::uint32_t ordType = 0;
  long lError = 0;
  HKEY hKey = 0;
  return PassOn({"qyRegistry.RegValue()",
                 {},
                 "vValue,cData,sData,ordType,lError,hKey,mbValueExists",
                 [&] { return Values{vValue, L(cData), sData, L(ordType), L(lError), L(hKey), mbValueExists}; }},
                [&]() -> Variant {
                  // Starts out as "not found", so the early returns below can hand back vValue as
                  // it is.
                  vValue = mvDefault;
                  mbValueExists = false;

                  OpenKey key(hKey);
                  lError = Reg().RegOpenKeyEx(mhClassKey, Ansi(msSectionKey), KEY_QUERY_VALUE, &hKey);
                  if (lError != ERROR_SUCCESS) return vValue;
                  key.open = true;

                  // Type and size first, without the data.
                  const std::string valueName = Ansi(msValueKey);
                  lError = Reg().RegQueryValueEx(hKey, valueName, &ordType, nullptr, &cData);
                  // ERROR_MORE_DATA is no failure here: it only says that the data did not fit,
                  // which proves that the value exists.
                  if (lError != ERROR_SUCCESS && lError != ERROR_MORE_DATA) return vValue;
                  mbValueExists = true;
                  // This also sets the format of a later write through this object: after reading
                  // a REG_DWORD, RegValue(vValue) accepts whole numbers only. When the value is
                  // not found, the previous type stays.
                  mlValueType = static_cast<std::int32_t>(ordType);

                  // Reads the data into buffer; false when the value changed meanwhile.
                  const auto read = [&](std::uint8_t* buffer, std::uint32_t size) {
                    std::uint32_t type = 0;
                    // size is the lambda's own copy, so the call may change it without touching
                    // cData. A value that has grown beyond it makes the call fail.
                    lError = Reg().RegQueryValueEx(hKey, valueName, &type, buffer, &size);
                    return lError == ERROR_SUCCESS;
                  };

                  switch (ordType) {
                    case REG_SZ:
                    case REG_EXPAND_SZ:
                    case REG_MULTI_SZ: {
                      // The stored characters without the final terminator. A value
                      // stored without even its terminator reads as empty text.
                      if (cData > 0) {
                        // cData includes the terminator: "abc" is stored in 4 bytes and gives 3
                        // characters. With REG_MULTI_SZ the separators stay in the text: the
                        // entries a and b take 5 bytes with their nulls, and 4 of them are kept.
                        std::string buffer(cData, '\0');
                        if (!read(reinterpret_cast<std::uint8_t*>(buffer.data()), cData)) return mvDefault;
                        sData = ansi::ToUtf8(std::string_view(buffer.data(), cData - 1));
                      }
                      // sData keeps the text as stored, so the report shows it unexpanded if the
                      // expansion raises.
                      vValue = ordType == REG_EXPAND_SZ ? Variant(ExpandEnvStr(sData)) : Variant(sData);
                      break;
                    }
                    case REG_DWORD: {
                      // Exactly four bytes are offered: a longer value makes the read fail and
                      // gives the default, a shorter one leaves zeros in the upper bytes.
                      std::uint8_t bytes[4] = {};
                      if (!read(bytes, sizeof bytes)) return mvDefault;
                      // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. The cast below
                      // then turns FF FF FF FF into -1.
                      const std::uint32_t u =
                          static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                          (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
                      vValue = static_cast<std::int32_t>(u);
                      break;
                    }
                    default: {
                      // Indexes 0 to the stored size: one element more than stored, the last 0.
                      ByteArray bytes(static_cast<std::size_t>(cData) + 1, 0);
                      // Only the stored size is offered to the call, so the additional last
                      // element keeps its 0: three stored bytes come back as four elements.
                      if (!read(bytes.data(), cData)) return mvDefault;
                      vValue = std::move(bytes);
                      break;
                    }
                  }
                  return vValue;
                });
}

// mlValueType decides how the value is stored, not the type vValue happens to have. Text is made
// from vValue, whereas byte arrays and numbers must arrive in a matching type or an error is
// raised.
void qyRegistry::RegValue(const Variant& vValue) {
  std::uint32_t ordType = 0;
  std::uint32_t c = 0;
  HKEY hKey = 0;
  long lError = 0;
  std::uint32_t lCreate = 0;
  PassOn(
      {"qyRegistry.RegValue(vValue)", [&] { return Values{vValue}; },
       "ordType,c,hKey,lError,lCreate,mhClassKey,msSectionKey,mvValue",
       [&] { return Values{L(ordType), L(c), L(hKey), L(lError), L(lCreate), L(mhClassKey), msSectionKey, mvValue}; }},
      [&] {
        OpenKey key(hKey);
        // Opens the key, or creates it with its path when it is missing. This happens before
        // vValue is examined, so the key may be there afterwards even though writing failed.
        lError = Reg().RegCreateKeyEx(mhClassKey, Ansi(msSectionKey), KEY_ALL_ACCESS_LEGACY, &hKey, &lCreate);
        // With the flag set, the destructor also closes the key when a check further down raises.
        key.open = lError == ERROR_SUCCESS;
        HuntERR31::Check(lError == ERROR_SUCCESS, ERR_GENERAL, "Failed to set registry value Key");

        const std::string valueName = Ansi(msValueKey);
        switch (mlValueType) {
          case REG_SZ:
          case REG_EXPAND_SZ: {
            // Stored with the type asked for; only REG_EXPAND_SZ is expanded on reading.
            ordType = static_cast<std::uint32_t>(mlValueType);
            std::string data = Ansi(vValue.Text());
            data.push_back('\0');
            // The terminator belongs to the stored size, 4 for "abc"; RegValue() takes it off
            // again.
            c = static_cast<std::uint32_t>(data.size());
            lError =
                Reg().RegSetValueEx(hKey, valueName, ordType, reinterpret_cast<const std::uint8_t*>(data.data()), c);
            break;
          }
          case REG_BINARY: {
            // Text or a number is refused here, not converted into bytes.
            HuntERR31::Check(vValue.is<ByteArray>(), ERR_GENERAL, "The registry value was not a valid byte array.");
            const ByteArray& bytes = vValue.as<ByteArray>();
            ordType = REG_BINARY;
            c = static_cast<std::uint32_t>(bytes.size());
            lError = Reg().RegSetValueEx(hKey, valueName, ordType, bytes.data(), c);
            break;
          }
          case REG_DWORD:
          case REG_DWORD_BIG_ENDIAN: {
            HuntERR31::Check(vValue.is<std::int16_t>() || vValue.is<std::int32_t>(), ERR_GENERAL,
                             "The registry value was not a valid data type.");
            // Widening keeps the sign, so a 16-bit -1 is stored as FF FF FF FF.
            const std::int32_t l = vValue.is<std::int16_t>() ? vValue.as<std::int16_t>() : vValue.as<std::int32_t>();
            const auto u = static_cast<std::uint32_t>(l);
            // Lowest byte first, the order in which RegValue() puts the number together: 513
            // becomes 01 02 00 00.
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                           static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
            ordType = REG_DWORD;
            c = sizeof bytes;
            lError = Reg().RegSetValueEx(hKey, valueName, ordType, bytes, c);
            break;
          }
          default:
            // No type this class writes: nothing is stored, but the key path stays.
            lError = ERROR_INVALID_DATA;
            break;
        }
        // Serves all the branches above, including the default one, whose error code makes this
        // raise.
        HuntERR31::Check(lError == ERROR_SUCCESS, ERR_GENERAL, "Failed to set registry value Key");
        // Reached only after a successful write; otherwise mvValue keeps its previous content.
        mvValue = vValue;
      });
}

bool qyRegistry::EnumerateSections(std::vector<std::string>& sSect, std::int32_t& iSectCount) {
  long lResult = 0;
  HKEY hKey = 0;
  std::string szBuffer;
  std::uint32_t lBuffSize = 0;
  std::uint32_t lIndex = 0;
  std::int32_t iPos = 0;
  return TopLevel(
      {"qyRegistry.EnumerateSections(sSect,iSectCount)",
       [&] {
         VariantArray names(sSect.begin(), sSect.end());
         return Values{Variant(std::move(names)), iSectCount};
       },
       "lResult,hKey,szBuffer,lBuffSize,lIndex,iPos",
       [&] { return Values{L(lResult), L(hKey), szBuffer, L(lBuffSize), L(lIndex), iPos}; }, ERR_SAVE_ONLY},
      [&] {
        // Emptied before the key is opened, so that a failure leaves the caller an empty list and
        // not the names from before.
        iSectCount = 0;
        sSect.clear();

        OpenKey key(hKey);
        lResult = Reg().RegOpenKeyEx(mhClassKey, Ansi(msSectionKey), KEY_ENUMERATE_SUB_KEYS, &hKey);
        key.open = lResult == ERROR_SUCCESS;
        HuntERR31::Check(lResult == ERROR_SUCCESS, ERR_CANCEL, "A registry key failed to open.");

        // Every name is collected before the key is closed, so that the
        // caller may delete the listed keys afterwards.
        constexpr std::uint32_t kCapacity = 255;
        for (lIndex = 0;; ++lIndex) {
          // Filled with zeros anew in each round, so that no rest of a longer name can follow a
          // shorter one.
          char buffer[kCapacity + 1] = {};
          lBuffSize = kCapacity;
          lResult = Reg().RegEnumKey(hKey, lIndex, buffer, lBuffSize);
          // Going past the last subkey normally ends the loop. Other error codes end it too; the
          // names found so far are kept and the result is true.
          if (lResult != ERROR_SUCCESS) break;
          const std::string_view raw(buffer, kCapacity);
          const std::size_t nul = raw.find('\0');
          // The terminator's place counted from 1, so 4 for "Run", or 0 when there is none. It
          // serves the error report only.
          iPos = nul == std::string_view::npos ? 0 : static_cast<std::int32_t>(nul) + 1;
          szBuffer = ansi::ToUtf8(nul == std::string_view::npos ? raw : raw.substr(0, nul));
          ++iSectCount;
          sSect.push_back(szBuffer);
        }
        return true;
      },
      false);
}

// Calls the system twice, first to measure and then to fill. If TEMP is C:\T, "%TEMP%\a" needs 7
// places with the terminator and is cut to the 6 characters C:\T\a. Windows leaves the names of
// unknown variables in the text.
std::string qyRegistry::ExpandEnvStr(const std::string& sData) {
  return PassOn({"qyRegistry.ExpandEnvStr(sData)", [&] { return Values{sData}; }}, [&] {
    System& sys = P().machine().system();
    const std::string source = Ansi(sData);
    // The size needed, terminator included.
    const std::uint32_t n = sys.ExpandEnvironmentStrings(source, nullptr, 0);
    // Raising here also protects the resize below, where n - 1 would wrap round to a huge size.
    if (n == 0) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
    std::string buffer(n, '\0');
    sys.ExpandEnvironmentStrings(source, buffer.data(), n);
    buffer.resize(n - 1);
    return ansi::ToUtf8(buffer);
  });
}

}  // namespace qy
