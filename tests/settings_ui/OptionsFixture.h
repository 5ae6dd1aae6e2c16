// The fixture of the options dialog and the about box: Outlook of a chosen
// version held as the add-in's start-up leaves it, the machine kept in a
// folder (the Dialog program shows the message boxes), the scripted user at
// the add-in's windows, and the help viewer and the Windows Installer as
// programs of the machine's Windows folder.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/Process.h"
#include "core/mSettings.h"
#include "platform/Machine.h"
#include "platform/Processes.h"
#include "platform/System.h"
#include "settings_ui/frmOptions.h"
#include "tests/core/ErrorUiFixture.h"

namespace qy::test {

class OptionsTest : public ErrorUiTest {
protected:
  void SetUp() override {
    ErrorUiTest::SetUp();
    windows = root / "Machine" / "Windows";
    std::filesystem::create_directories(windows / "System32");
    std::filesystem::copy_file("/bin/true", windows / "hh.exe");
    std::filesystem::copy_file("/bin/true", windows / "System32" / "msiexec.exe");
    machine->system().SetEnvironmentVariable("SystemRoot", windows.string());
  }

  // Outlook of the version with the option values of a start-up: English,
  // no search add-in, a menu document loaded (so a menus file exists).
  void Start(std::int32_t version, bool bMenus = true, bool bMainWindow = true) {
    HubHoldsOutlook(bMainWindow, version);
    Globals& g = G();
    g.gbEnglishOutlook = true;
    g.gbDerazozadeMenu = true;
    g.gbFilterMenu = true;
    g.gbSearchMenu = true;
    g.gSearchEngineType = version > 11 ? 4 : 0;
    g.glComboBoxSaveOption = 3;
    g.glMaxRecentMenuItems = 20;
    g.gbShiftReplace = true;
    g.gbComboHideSiblings = true;
    g.gbComboHideChildren = true;
    g.gbComboReHideChildren = true;
    g.gsMsgBreak = "";
    P().settings.msLocalizationsFileName = g.gsAppFolder / "Settings" / "Localizations.xml";
    if (bMenus) {
      auto doc = std::make_shared<pugi::xml_document>();
      doc->append_child("Node");
      g.goGlobalDoc = doc;
    }
    mSettings::LoadSettingsDoc();
  }

  // Opens the dialog; the user looks at it (inside its loop), then does
  // what `then` says (pressing Cancel when it says nothing).
  void Open(const std::function<void(frmOptions&)>& look, const std::function<void(forms::Expectation&)>& then = {}) {
    forms::Expectation& e =
        user->When("Quillory Options").Do([look](forms::UserTarget& t) { look(dynamic_cast<frmOptions&>(t)); });
    if (then) {
      then(e);
    } else {
      e.Press("Cancel");
    }
    frmOptions::ShowDialog();
  }

  std::string Setting(const std::string& sKey, const std::string& sSection = "Options") {
    return mSettings::GetXMLSettingText(sSection, sKey, "(missing)");
  }
  // The value kept in Settings.xml on disk ("(missing)" when it is not there).
  std::string SavedSetting(const std::string& sKey, const std::string& sSection = "Options") {
    const std::string text = ReadBytes(G().gsSettingsFileName);
    if (text.empty()) return "(no file)";
    Globals& g = G();
    const XmlDocPtr inMemory = g.goSettingsDoc;
    g.goSettingsDoc.reset();
    const std::string value = Setting(sKey, sSection);
    g.goSettingsDoc = inMemory;
    return value;
  }

  std::string Log() { return ReadAnsi(AppFolder() / "Error.log"); }

  std::filesystem::path windows;
};

}  // namespace qy::test
