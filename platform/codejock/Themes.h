// What the control libraries keep for the whole process, and the state
// exchange their controls share.
//
// Each library (command bars, report grids, docking panes, the suite
// controls, the calendar) has one global-settings object per process. It
// holds the style file the library draws its looks from (ResourceImage: a
// path, or the empty text for the library's built-in look) and makes the
// exchange objects its controls save and restore their state with. A path
// is taken as it is: whether the file exists shows only on screen.
//
// The report library's colour manager answers the colour scheme Windows
// draws with (SystemTheme: 1 blue, 2 olive, 3 silver, 5 the look of Windows
// Vista and later, 0 unknown); the emulated Windows draws with 5 unless a
// test gives it another.
//
// A PropExchange holds a control's state as XML text whose document element
// bears the section name it was opened with. Opened for writing, a control
// writes into it and Xml answers the text; opened for reading, Xml is set to
// a stored text first and a control takes its state from it. IsUsable
// answers whether the text is well-formed XML (a writing exchange always
// is); a control refuses to read from an exchange that is not.
#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace qy::codejock {

class PropExchange {
public:
  // Opens the exchange (CreateAsXML): bLoading true to read.
  void CreateAsXML(bool bLoading, const std::string& sSection);
  bool IsLoading() const { return loading_; }
  const std::string& Section() const { return section_; }
  // The XML text: the written state (writing), or the text to read.
  std::string Xml() const;
  void Xml(const std::string& text);
  bool IsUsable() const;
  // The document element a control writes into or reads from (an empty
  // node while the exchange is unusable).
  pugi::xml_node Root();

private:
  bool opened_ = false;
  bool loading_ = false;
  bool parsed_ = false;
  std::string section_;
  std::string text_;
  pugi::xml_document doc_;
};
using PropExchangePtr = std::shared_ptr<PropExchange>;

class GlobalSettings {
public:
  const std::string& ResourceImage() const { return resourceImage_; }
  void ResourceImage(const std::string& path) {
    resourceImage_ = path;
    ++resourceLoads_;
  }
  // How often a style file (or none) was handed over, for tests.
  std::int32_t ResourceLoads() const { return resourceLoads_; }
  PropExchangePtr CreatePropExchange() const { return std::make_shared<PropExchange>(); }

private:
  std::string resourceImage_;
  std::int32_t resourceLoads_ = 0;
};

GlobalSettings& CommandBarsGlobalSettings();
GlobalSettings& ReportGlobalSettings();
GlobalSettings& DockingPaneGlobalSettings();
GlobalSettings& SuiteControlsGlobalSettings();

// The report library's colour manager (see above).
inline constexpr std::int32_t xtpSystemThemeUnknown = 0;
inline constexpr std::int32_t xtpSystemThemeBlue = 1;
inline constexpr std::int32_t xtpSystemThemeOlive = 2;
inline constexpr std::int32_t xtpSystemThemeSilver = 3;
inline constexpr std::int32_t xtpSystemThemeDefault = 5;
std::int32_t ReportSystemTheme();
// The colour scheme the emulated Windows draws with.
void HostSystemTheme(std::int32_t lTheme);

}  // namespace qy::codejock
