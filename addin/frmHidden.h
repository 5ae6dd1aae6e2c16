// frmHidden: the add-in's form that is never shown. One instance serves the
// whole add-in: it opens modal windows a moment after the event that asked
// for them has returned (the Category Editor layout dialog, the custom search
// front end, the Category Actions window), re-applies the Instant Search of
// every main window after the menus were rebuilt, supplies the font of the
// add-in's windows and of the combo-box width label, and sets the picture
// sets and the message line break that depend on the Windows version.
//
// The instance is created on first use; the first use of a member that
// touches the form or its controls loads it (Loaded alone does not). The
// event hub unloads it at shutdown; the next use then makes a new instance.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/CallsUp.h"
#include "core/qyTimer.h"
#include "platform/Events.h"
#include "platform/win/Types.h"

namespace qy {

class frmHidden : public std::enable_shared_from_this<frmHidden> {
public:
  // The form's one instance, created (not loaded) on first use.
  static std::shared_ptr<frmHidden> Instance();
  // Whether an instance exists now (nothing is created).
  static bool Exists();
  // Unloads the form when it is loaded; the instance ends with it.
  static void Unload();

  ~frmHidden();
  frmHidden(const frmHidden&) = delete;
  frmHidden& operator=(const frmHidden&) = delete;

  // True from the form's load to its unload; reading it loads nothing.
  bool Loaded() const { return mbLoaded; }
  // The font of the add-in's windows, taken once from the form's command
  // bars; on Outlook 2010 and later its name and size go to the settings.
  std::shared_ptr<StdFont> WindowsFont();
  // The layout dialog 1 ms later (the caller has set its main window).
  void ShowViewLayouts();
  // The custom search front end 100 ms later.
  void ShowMySearch();
  // With Outlook's Instant Search only: every main window with the add-in's
  // toolbar re-runs its search 100 ms later.
  void ReApplyAllSearches();
  // The Category Actions window 100 ms later.
  void ShowCatActions();

  // The label with which the toolbar's combo boxes measure their texts.
  class Label {
  public:
    std::string Caption = "Combo Width Label";
    const std::string& FontName() const { return font_.Name; }
    void FontName(const std::string& sName);
    float FontSize() const { return font_.Size; }
    // A size outside 1 to 2048 points fails (380, as a font object does).
    void FontSize(float sngSize);

  private:
    StdFont font_{"Tahoma", 8.25f};
  };
  Label& lblComboWidth();

  // The Codejock suite controls' global theme as the form's controls report
  // it (5: the Aero system theme). The emulated system has no suite
  // controls, so it reads 0 unless the host says otherwise.
  static void SuiteControlsTheme(std::int32_t lTheme);
  static std::int32_t SuiteControlsTheme();

  // The picture of a system icon (32513 error, 32515 warning, 32516
  // information) at a size in pixels, from the check-box image list of
  // the message icons (glMessageIconImages: 1032, 2032 or 3032 by the
  // Windows version, set when the form loads, which this loads). nullptr
  // for any other id.
  forms::PicturePtr MessageIcon(std::int32_t lIconId, std::int32_t lSize);

  // The form's window position and size in twips and its visibility, as the
  // load leaves them (off screen, hidden).
  std::int32_t Left() const { return mlLeft; }
  std::int32_t Top() const { return mlTop; }
  std::int32_t Width() const { return mlWidth; }
  std::int32_t Height() const { return mlHeight; }
  bool Visible() const { return mbVisible; }

  // The form's timers, for the host's inspection.
  const std::shared_ptr<qyTimer>& ViewLayoutTimer() const { return mViewLayoutTimer; }
  const std::shared_ptr<qyTimer>& MySearchTimer() const { return mMySearchTimer; }
  const std::shared_ptr<qyTimer>& SetSearchTimer() const { return mSetSearchTimer; }
  const std::shared_ptr<qyTimer>& CatActionTimer() const { return mCatActionTimer; }
  const std::shared_ptr<qyTimer>& GetFontTimer() const { return mGetFontTimer; }

private:
  frmHidden() = default;
  // The first use of the form or its controls.
  void EnsureLoaded();
  void Form_Load();
  void Form_Unload();
  void ViewLayoutTimer_Timer();
  void MySearchTimer_Timer();
  void SetSearchTimer_Timer();
  void CatActionTimer_Timer();
  void GetFontTimer_Timer();
  // Gives the label the font remembered from the previous run.
  void SetLabelFontFromSettings(std::string& sName, std::string& sSize);
  void SwitchOff(const std::shared_ptr<qyTimer>& timer);
  void Arm(const std::shared_ptr<qyTimer>& timer, std::int32_t lInterval);

  bool mbLoaded = false;
  bool mbCreated = false;
  std::shared_ptr<StdFont> mWindowsFont;
  Label mlblComboWidth;
  std::int32_t mlLeft = 0, mlTop = 0, mlWidth = 0, mlHeight = 0;
  bool mbVisible = false;

  std::shared_ptr<qyTimer> mViewLayoutTimer, mMySearchTimer, mSetSearchTimer, mCatActionTimer, mGetFontTimer;
  platform::Connection mViewLayoutSink, mMySearchSink, mSetSearchSink, mCatActionSink, mGetFontSink;
};

}  // namespace qy
