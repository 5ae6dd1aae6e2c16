/*
 * Reads and writes single values of an INI file through the Windows profile calls. File name,
 * section, key and value are converted from UTF-8 to the ANSI code page on the way in, and a value
 * that was read is converted back. Both operations use the file name and section held by the
 * object, so these must be set first.
 */
#include "core/qyINI.h"

#include <cstdint>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/Profile.h"

namespace qy {

namespace {

// Both operations hand the system a buffer of this many characters.
constexpr std::uint32_t kBufferSize = 4096;

std::string Ansi(std::string_view utf8) {
  return platform::ansi::FromUtf8(utf8);
}

}  // namespace

void qyINI::WriteINI(const std::string& sKey, const std::string& sValue) {
  std::int32_t lReturn = 0;
  std::string sBuffer;
  PassOn({"qyINI.WriteINI(sKey,sValue)",
          [&] {
            return Values{sKey, sValue};
          },
          "lReturn,sBuffer,msFilename,msSection",
          [&] {
            // The buffer holds ANSI bytes and is turned back into UTF-8 for the report.
            return Values{lReturn, platform::ansi::ToUtf8(sBuffer), msFilename.string(), msSection};
          }},
         [&] {
           // The value fills the buffer at most; a longer one loses the rest.
           sBuffer = Ansi(sValue);
           if (sBuffer.size() > kBufferSize) sBuffer.resize(kBufferSize);
           // The profile call takes a null value as an order to delete the key. c_str() is never
           // null, so an empty sValue is written as an empty value.
           lReturn = P().machine().profile().WritePrivateProfileString(Ansi(msSection), Ansi(sKey), sBuffer.c_str(),
                                                                       Ansi(msFilename.string()))
                         ? 1
                         : 0;
           HuntERR31::Check(lReturn != 0, ERR_GENERAL, "Error writing to INI file: " + msFilename.string());
         });
}

std::string qyINI::ReadINI(const std::string& sKey, const std::string& sDefault) {
  std::int32_t lReturn = 0;
  std::string sBuffer;
  return PassOn({"qyINI.ReadINI(sKey,sDefault)",
                 [&] {
                   return Values{sKey, sDefault};
                 },
                 "lReturn,sBuffer,msFilename,msSection",
                 [&] {
                   return Values{lReturn, platform::ansi::ToUtf8(sBuffer), msFilename.string(), msSection};
                 }},
                [&]() -> std::string {
                  std::string buffer(kBufferSize, '\0');
                  // The empty default makes a count of 0 stand for a missing or empty value.
                  // sDefault is then returned untouched, without a trip through the code page that
                  // could lose characters.
                  lReturn = static_cast<std::int32_t>(P().machine().profile().GetPrivateProfileString(
                      Ansi(msSection), Ansi(sKey), "", buffer.data(), kBufferSize, Ansi(msFilename.string())));
                  if (lReturn == 0) return sDefault;
                  // The count leaves out the terminator, so the rest of the buffer is cut off.
                  sBuffer = buffer.substr(0, static_cast<std::size_t>(lReturn));
                  return platform::ansi::ToUtf8(sBuffer);
                });
}

}  // namespace qy
