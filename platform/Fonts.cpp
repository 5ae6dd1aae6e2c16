#include "platform/Fonts.h"

#include <cmath>
#include <cstring>

namespace qy::platform {
namespace {

bool VistaOrLater(const MachineConfig& config) {
  return config.version.majorVersion >= 6;
}

// MulDiv: a * b / c rounded half away from zero.
std::int32_t MulDiv(double a, double b, double c) {
  return static_cast<std::int32_t>(std::lround(a * b / c));
}

LOGFONTA Font(const char* face, float points, int dpiY, std::int32_t weight = FW_NORMAL) {
  LOGFONTA font;
  font.lfHeight = -MulDiv(points, dpiY, 72);
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

std::int32_t Scale(std::int32_t pixelsAt96, int dpi) {
  return MulDiv(pixelsAt96, dpi, 96);
}

}  // namespace

FontFace MessageFontFace(const MachineConfig& config) {
  return VistaOrLater(config) ? FontFace{"Segoe UI", 9} : FontFace{"Tahoma", 8};
}

LOGFONTA MessageFont(const MachineConfig& config) {
  const FontFace face = MessageFontFace(config);
  return Font(face.name.c_str(), face.points, config.screenLogPixelsY);
}

bool GetNonClientMetrics(const MachineConfig& config, NONCLIENTMETRICSA& metrics) {
  const std::uint32_t size = metrics.cbSize;
  const bool vista = VistaOrLater(config);
  if (size != kNonClientMetricsSizeXP && !(vista && size == sizeof(NONCLIENTMETRICSA))) return false;
  const int dpiX = config.screenLogPixelsX;
  const int dpiY = config.screenLogPixelsY;
  const FontFace face = MessageFontFace(config);

  NONCLIENTMETRICSA m;
  m.cbSize = size;
  m.iBorderWidth = 1;
  m.iScrollWidth = Scale(17, dpiX);
  m.iScrollHeight = Scale(17, dpiY);
  m.iCaptionWidth = Scale(vista ? 36 : 18, dpiX);
  m.iCaptionHeight = Scale(vista ? 22 : 18, dpiY);
  m.lfCaptionFont = Font(face.name.c_str(), face.points, dpiY, vista ? FW_NORMAL : FW_BOLD);
  m.iSmCaptionWidth = Scale(vista ? 22 : 12, dpiX);
  m.iSmCaptionHeight = Scale(vista ? 22 : 15, dpiY);
  m.lfSmCaptionFont = Font(face.name.c_str(), face.points, dpiY, vista ? FW_NORMAL : FW_BOLD);
  m.iMenuWidth = Scale(vista ? 19 : 18, dpiX);
  m.iMenuHeight = Scale(vista ? 19 : 18, dpiY);
  m.lfMenuFont = Font(face.name.c_str(), face.points, dpiY);
  m.lfStatusFont = Font(face.name.c_str(), face.points, dpiY);
  m.lfMessageFont = Font(face.name.c_str(), face.points, dpiY);
  m.iPaddedBorderWidth = vista ? Scale(4, dpiX) : 0;
  std::memcpy(&metrics, &m, size);
  return true;
}

}  // namespace qy::platform
