#include "platform/codejock/Themes.h"

#include <sstream>

namespace qy::codejock {

void PropExchange::CreateAsXML(bool bLoading, const std::string& sSection) {
  opened_ = true;
  loading_ = bLoading;
  section_ = sSection;
  text_.clear();
  doc_.reset();
  parsed_ = !bLoading;
  if (!bLoading) doc_.append_child(sSection.c_str());
}

std::string PropExchange::Xml() const {
  if (loading_ || !opened_) return text_;
  std::ostringstream out;
  doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

void PropExchange::Xml(const std::string& text) {
  text_ = text;
  doc_.reset();
  parsed_ = false;
  if (text.empty()) return;
  // No document type or entity is read.
  const pugi::xml_parse_result result = doc_.load_string(text.c_str(), pugi::parse_default & ~pugi::parse_doctype);
  parsed_ = result && doc_.document_element();
  if (!loading_ && !parsed_) doc_.reset();
}

bool PropExchange::IsUsable() const {
  if (!opened_) return false;
  if (!loading_) return true;
  return text_.empty() || parsed_;
}

pugi::xml_node PropExchange::Root() {
  if (!opened_ || (loading_ && !parsed_)) return {};
  return doc_.document_element();
}

GlobalSettings& CommandBarsGlobalSettings() {
  static GlobalSettings settings;
  return settings;
}
GlobalSettings& ReportGlobalSettings() {
  static GlobalSettings settings;
  return settings;
}
GlobalSettings& DockingPaneGlobalSettings() {
  static GlobalSettings settings;
  return settings;
}
GlobalSettings& SuiteControlsGlobalSettings() {
  static GlobalSettings settings;
  return settings;
}

namespace {
std::int32_t& SystemTheme() {
  static std::int32_t theme = xtpSystemThemeDefault;
  return theme;
}
}  // namespace

std::int32_t ReportSystemTheme() {
  return SystemTheme();
}
void HostSystemTheme(std::int32_t lTheme) {
  SystemTheme() = lTheme;
}

}  // namespace qy::codejock
