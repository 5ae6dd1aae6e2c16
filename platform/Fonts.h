// The fonts Windows itself uses for its windows, from the machine's
// configuration: Windows Vista (6.0) and later use "Segoe UI" 9 pt for
// captions, menus, status bars and message boxes; earlier versions "Tahoma"
// 8 pt. Heights are in logical units at the screen's dots per inch, as
// SystemParametersInfo gives them (negative: the character height).
#pragma once
#include <cstdint>
#include <string>

#include "platform/Machine.h"
#include "platform/win/Windows.h"

namespace qy::platform {

inline constexpr std::uint32_t SPI_GETNONCLIENTMETRICS = 0x0029;

// The ANSI non-client metrics record. Windows Vista and later take cbSize
// 344 (with iPaddedBorderWidth) or the older 340; earlier versions only 340.
struct NONCLIENTMETRICSA {
  std::uint32_t cbSize = 0;
  std::int32_t iBorderWidth = 0;
  std::int32_t iScrollWidth = 0;
  std::int32_t iScrollHeight = 0;
  std::int32_t iCaptionWidth = 0;
  std::int32_t iCaptionHeight = 0;
  LOGFONTA lfCaptionFont;
  std::int32_t iSmCaptionWidth = 0;
  std::int32_t iSmCaptionHeight = 0;
  LOGFONTA lfSmCaptionFont;
  std::int32_t iMenuWidth = 0;
  std::int32_t iMenuHeight = 0;
  LOGFONTA lfMenuFont;
  LOGFONTA lfStatusFont;
  LOGFONTA lfMessageFont;
  std::int32_t iPaddedBorderWidth = 0;
};
static_assert(sizeof(NONCLIENTMETRICSA) == 344);
inline constexpr std::uint32_t kNonClientMetricsSizeXP = 340;

// A font by face name and size in points.
struct FontFace {
  std::string name;
  float points = 0;
};

// The message font of the machine's Windows version.
FontFace MessageFontFace(const MachineConfig& config);
// Its logical font at the screen's dots per inch (lfHeight = -points * dpi
// / 72, rounded as MulDiv rounds): "Segoe UI" -12 and "Tahoma" -11 at 96.
LOGFONTA MessageFont(const MachineConfig& config);
// Fills metrics as SPI_GETNONCLIENTMETRICS does. False with
// ERROR_INVALID_PARAMETER (left to the caller to set) for a cbSize the
// machine's Windows version does not take; only the 340 bytes of the older
// record are written for cbSize 340.
bool GetNonClientMetrics(const MachineConfig& config, NONCLIENTMETRICSA& metrics);

}  // namespace qy::platform
