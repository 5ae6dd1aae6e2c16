// The screen: system metrics, monitors and work areas, dots per inch, device
// contexts and fonts.
#include <algorithm>
#include <cstring>

#include "platform/Fonts.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/Windows.h"

namespace qy::platform {

namespace {

constexpr HMONITOR kFirstMonitor = 0x00010001;

// A size in pixels at 96 dots per inch, scaled to dpi.
int Scale(int pixels, int dpi) {
  return (pixels * dpi + 48) / 96;
}

std::int64_t Area(const RECT& r) {
  return r.right > r.left && r.bottom > r.top ? static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top) : 0;
}

RECT Intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Squared distance between two rectangles (0 when they touch or overlap).
std::int64_t Distance(const RECT& a, const RECT& b) {
  const std::int64_t dx = std::max({0, a.left - b.right + 1, b.left - a.right + 1});
  const std::int64_t dy = std::max({0, a.top - b.bottom + 1, b.top - a.bottom + 1});
  return dx * dx + dy * dy;
}

}  // namespace

std::vector<RECT> Windows::MonitorRects(bool work) const {
  std::vector<RECT> rects;
  const auto& monitors = config_.monitors.empty() ? MachineConfig{}.monitors : config_.monitors;
  for (const MonitorConfig& m : monitors) rects.push_back(work ? m.workArea : m.rect);
  return rects;
}

std::size_t Windows::PrimaryIndex() const {
  for (std::size_t i = 0; i < config_.monitors.size(); ++i) {
    if (config_.monitors[i].primary) return i;
  }
  return 0;
}

RECT Windows::VirtualScreen() const {
  const auto monitors = MonitorRects(false);
  RECT screen = monitors.front();
  for (const RECT& m : monitors) {
    screen = {std::min(screen.left, m.left), std::min(screen.top, m.top), std::max(screen.right, m.right),
              std::max(screen.bottom, m.bottom)};
  }
  return screen;
}

int Windows::LogPixelsX() const {
  return config_.screenLogPixelsX > 0 ? config_.screenLogPixelsX : 96;
}
int Windows::LogPixelsY() const {
  return config_.screenLogPixelsY > 0 ? config_.screenLogPixelsY : 96;
}
float Windows::TwipsPerPixelX() const {
  return 1440.0f / static_cast<float>(LogPixelsX());
}
float Windows::TwipsPerPixelY() const {
  return 1440.0f / static_cast<float>(LogPixelsY());
}

int Windows::GetSystemMetrics(int index) const {
  const RECT primary = MonitorRects(false)[PrimaryIndex()];
  const RECT work = MonitorRects(true)[PrimaryIndex()];
  const RECT virtualScreen = VirtualScreen();
  const int dpiX = LogPixelsX();
  const int dpiY = LogPixelsY();
  switch (index) {
    case SM_CXSCREEN:
      return win::Width(primary);
    case SM_CYSCREEN:
      return win::Height(primary);
    case SM_CXVSCROLL:
      return Scale(17, dpiX);
    case SM_CYHSCROLL:
      return Scale(17, dpiY);
    case SM_CYCAPTION:
      return Scale(22, dpiY);
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXICON:
    case SM_CYICON:
      return config_.iconSize;
    case SM_CYMENU:
      return Scale(20, dpiY);
    case SM_CXFULLSCREEN:
      return win::Width(work);
    case SM_CYFULLSCREEN:
      return win::Height(work) - Scale(22, dpiY);
    case SM_SWAPBUTTON:
      return 0;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return config_.iconSize / 2;
    case SM_CXMAXIMIZED:
      return win::Width(work) + 2 * Scale(8, dpiX);
    case SM_CYMAXIMIZED:
      return win::Height(work) + 2 * Scale(8, dpiY);
    case SM_XVIRTUALSCREEN:
      return virtualScreen.left;
    case SM_YVIRTUALSCREEN:
      return virtualScreen.top;
    case SM_CXVIRTUALSCREEN:
      return win::Width(virtualScreen);
    case SM_CYVIRTUALSCREEN:
      return win::Height(virtualScreen);
    case SM_CMONITORS:
      return static_cast<int>(MonitorRects(false).size());
    default:
      return 0;
  }
}

HMONITOR Windows::MonitorFromPoint(POINT point, std::uint32_t flags) const {
  const auto monitors = MonitorRects(false);
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (win::Contains(monitors[i], point)) return kFirstMonitor + static_cast<HMONITOR>(i);
  }
  return MonitorFromRect({point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR Windows::MonitorFromRect(const RECT& rect, std::uint32_t flags) const {
  const auto monitors = MonitorRects(false);
  // The monitor that holds most of the rectangle (an empty one counts as its corner).
  const RECT r = Area(rect) > 0 ? rect : RECT{rect.left, rect.top, rect.left + 1, rect.top + 1};
  std::int64_t bestArea = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::int64_t area = Area(Intersection(monitors[i], r));
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (bestArea > 0) return kFirstMonitor + static_cast<HMONITOR>(best);
  switch (flags) {
    case MONITOR_DEFAULTTOPRIMARY:
      return kFirstMonitor + static_cast<HMONITOR>(PrimaryIndex());
    case MONITOR_DEFAULTTONEAREST: {
      std::size_t nearest = 0;
      for (std::size_t i = 1; i < monitors.size(); ++i) {
        if (Distance(monitors[i], r) < Distance(monitors[nearest], r)) nearest = i;
      }
      return kFirstMonitor + static_cast<HMONITOR>(nearest);
    }
    default:
      return 0;
  }
}

HMONITOR Windows::MonitorFromWindow(HWND hwnd, std::uint32_t flags) const {
  const Window* w = FindOrFail(hwnd);
  if (!w) return 0;
  // A minimized window counts where it would be restored.
  const RECT rect = (w->style & WS_MINIMIZE) && w->parent == desktop_ ? w->normalRect : ScreenRect(*w);
  return MonitorFromRect(rect, flags);
}

bool Windows::GetMonitorInfo(HMONITOR monitor, MONITORINFO& info) const {
  const auto monitors = MonitorRects(false);
  if (monitor < kFirstMonitor || monitor - kFirstMonitor >= monitors.size()) {
    system_.SetLastError(ERROR_INVALID_MONITOR_HANDLE);
    return false;
  }
  if (info.cbSize != sizeof(MONITORINFO)) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const std::size_t i = monitor - kFirstMonitor;
  info.rcMonitor = monitors[i];
  info.rcWork = MonitorRects(true)[i];
  info.dwFlags = i == PrimaryIndex() ? MONITORINFOF_PRIMARY : 0;
  return true;
}

bool Windows::SystemParametersInfo(std::uint32_t action, std::uint32_t /*uiParam*/, void* pvParam,
                                   std::uint32_t /*winIni*/) const {
  if (action == SPI_GETNONCLIENTMETRICS) {
    if (!pvParam || !GetNonClientMetrics(config_, *static_cast<NONCLIENTMETRICSA*>(pvParam))) {
      system_.SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    return true;
  }
  if (action != SPI_GETWORKAREA) {
    system_.SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return false;
  }
  if (!pvParam) {
    system_.SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *static_cast<RECT*>(pvParam) = MonitorRects(true)[PrimaryIndex()];
  return true;
}

// ---------------------------------------------------------------------------
// Device contexts and fonts
// ---------------------------------------------------------------------------

HDC Windows::GetDC(HWND hwnd) {
  if (hwnd && !FindOrFail(hwnd)) return 0;
  const HDC dc = nextDc_;
  nextDc_ += 4;
  dcs_.insert(dc);
  return dc;
}

int Windows::ReleaseDC(HWND /*hwnd*/, HDC hdc) {
  return dcs_.erase(hdc) ? 1 : 0;
}

int Windows::GetDeviceCaps(HDC hdc, int index) const {
  if (!dcs_.count(hdc)) return 0;
  const RECT primary = MonitorRects(false)[PrimaryIndex()];
  switch (index) {
    case HORZRES:
      return win::Width(primary);
    case VERTRES:
      return win::Height(primary);
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case LOGPIXELSX:
      return LogPixelsX();
    case LOGPIXELSY:
      return LogPixelsY();
    default:
      return 0;
  }
}

HFONT Windows::CreateFontIndirect(const LOGFONTA& font) {
  const HFONT handle = nextFont_;
  nextFont_ += 4;
  LOGFONTA& kept = fonts_[handle];
  kept = font;
  kept.lfFaceName[LF_FACESIZE - 1] = '\0';
  return handle;
}

HFONT Windows::GetStockObject(int object) const {
  return object == DEFAULT_GUI_FONT ? stockGuiFont_ : 0;
}

int Windows::GetObject(HFONT font, int bufferSize, void* buffer) const {
  const auto it = fonts_.find(font);
  if (it == fonts_.end()) {
    system_.SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!buffer) return static_cast<int>(sizeof(LOGFONTA));
  if (bufferSize <= 0) return 0;
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(bufferSize), sizeof(LOGFONTA));
  std::memcpy(buffer, &it->second, n);
  return static_cast<int>(n);
}

bool Windows::DeleteObject(HFONT font) {
  if (font == stockGuiFont_) return true;  // stock objects are never deleted
  return fonts_.erase(font) > 0;
}

}  // namespace qy::platform
