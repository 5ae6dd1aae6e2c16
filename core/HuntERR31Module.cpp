// The add-in's part of the error recording: the header of its reports, which
// shows the add-in's running state (start and close times, the screen, the
// languages, the menus file and menus), and Error.txt, which only the
// add-in keeps. The Dialog program links its own header instead.
#include <string>
#include <string_view>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mFiles.h"
#include "core/mGraphics.h"
#include "core/mSettings.h"

namespace qy::HuntERR31 {

namespace {

std::string Joined(const auto& texts) {
  std::string out;
  for (const auto& t : texts) out += t;
  return out;
}

}  // namespace

std::string HeaderTemplate() {
  return HeaderTemplateWith("    OS: %OS%   DPI: %DPI%%", "    Search Syntax: %SearchLanguage%");
}

std::string ModuleField(std::string_view name) {
  const Globals& g = G();
  if (name == "StartTimes") return Joined(g.startTimes);
  if (name == "CloseTimes") return Joined(g.closeTimes);
  if (name == "DPI") return std::to_string(mGraphics::ScreenDPI());
  if (name == "OSLanguage") return mSettings::OSLanguageName();
  if (name == "OSLanguageID") return mSettings::OSLanguageID();
  if (name == "OLLanguage") return mSettings::OutlookLanguageName();
  if (name == "OLLanguageID") return mSettings::OutlookLanguageID();
  if (name == "SearchLanguage") return mSettings::SearchLanguageName();
  if (name == "Filename") return g.gsMenusFileName;
  if (name == "ReportLoaded") return vb::BoolText(hooks::MenuBuilder().Loaded());
  if (name == "DerazozadeLoaded") return vb::BoolText(g.gbDerazozadeMenu);
  if (name == "FilterLoaded") return vb::BoolText(g.gbFilterMenu);
  if (name == "SearchLoaded") return vb::BoolText(g.gbSearchMenu);
  return {};
}

void WriteErrorText(std::string_view textToKeep, std::string_view source) {
  IgnoreErrors([&] {
    if (G().gsAppFolder.empty()) return;
    const std::filesystem::path path = G().gsAppFolder / "Error.txt";
    if (mFiles::FileExists(path)) return;
    AppendWithRetry(path, "Time: " + vb::TimeStamp(vb::Now()) + ", Source: " + std::string(source) + "\r\n" +
                              std::string(textToKeep) + "\r\n");
  });
}

}  // namespace qy::HuntERR31
