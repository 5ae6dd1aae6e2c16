/*
 * Runs deferred work for the add-in from one hidden form with five timers. The public Show methods
 * and ReApplyAllSearches load the form through EnsureLoaded and arm a timer; its handler switches
 * that timer off and does the work once, after the caller has returned. Loading also sets the
 * picture bases and the message line break in the globals. Below Outlook version 14 the combo
 * width label starts with the font from the settings, and a timer later replaces it with the font
 * of the taskbar's notification area.
 */
#include "addin/frmHidden.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "addin/mSinkExpl.h"
#include "categories/frmCatActions.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "core/mHardware.h"
#include "core/mSettings.h"
#include "core/mTools.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"
#include "query/frmSearch.h"
#include "query/mQueries.h"
#include "settings_ui/frmLayouts.h"

namespace qy {
namespace {

// The form's global instance and what the host tells about its controls.
struct HiddenFormState {
  // The process-wide reference; a running timer handler holds a second one of its own.
  std::shared_ptr<frmHidden> instance;
  std::int32_t suiteControlsTheme = 0;
};

HiddenFormState& State() {
  return P().State<HiddenFormState>();
}

// The Codejock suite's theme value of the Aero system theme.
constexpr std::int32_t kSuiteThemeAero = 5;
// The system icon ids the message-icon list holds.
constexpr std::int32_t kIconError = 32513;
constexpr std::int32_t kIconWarning = 32515;
constexpr std::int32_t kIconInformation = 32516;
// A form placed this far off screen (twips) is never seen.
constexpr std::int32_t kOffScreen = 100000;

std::string HexHandle(platform::HWND h) {
  return vb::Hex(static_cast<std::int32_t>(h));
}

}  // namespace

// --- The instance -------------------------------------------------------------

std::shared_ptr<frmHidden> frmHidden::Instance() {
  HiddenFormState& s = State();
  // The constructor is private, so std::make_shared could not reach it and new is called here
  // instead.
  if (!s.instance) s.instance = std::shared_ptr<frmHidden>(new frmHidden());
  return s.instance;
}

bool frmHidden::Exists() {
  return static_cast<bool>(State().instance);
}

void frmHidden::Unload() {
  HiddenFormState& s = State();
  // This copy keeps the form alive while Form_Unload runs and until this function returns, even
  // though the shared reference is dropped below.
  std::shared_ptr<frmHidden> form = s.instance;
  if (!form) return;
  // An instance that was created but never loaded has no timers yet, so there is nothing to
  // unload.
  if (form->mbCreated) form->Form_Unload();
  // Form_Terminate: the process-wide reference goes, so the next use makes
  // a new instance.
  s.instance.reset();
}

void frmHidden::SuiteControlsTheme(std::int32_t lTheme) {
  // Form_Load reads this value once, so a theme reported after the load does not change
  // glCheckBoxImageBase for that instance.
  State().suiteControlsTheme = lTheme;
}

std::int32_t frmHidden::SuiteControlsTheme() {
  return State().suiteControlsTheme;
}

forms::PicturePtr frmHidden::MessageIcon(std::int32_t lIconId, std::int32_t lSize) {
  // Other ids are turned away before EnsureLoaded, so asking for one does not load the form.
  if (lIconId != kIconError && lIconId != kIconWarning && lIconId != kIconInformation) return nullptr;
  // The load sets glMessageIconImages, which goes into the name below: on OS version 17 the error
  // icon is named "CheckBoxImages(3032):32513".
  EnsureLoaded();
  auto picture = std::make_shared<forms::Picture>();
  picture->Type = forms::vbPicTypeIcon;
  picture->Width = lSize;
  picture->Height = lSize;
  picture->Name = "CheckBoxImages(" + std::to_string(G().glMessageIconImages) + "):" + std::to_string(lIconId);
  return picture;
}

frmHidden::~frmHidden() = default;

void frmHidden::EnsureLoaded() {
  if (mbCreated) return;
  // Set before anything is built, so that a nested call during Form_Load returns at once instead
  // of making the timers again.
  mbCreated = true;
  // The form's controls: five timers, every one with Interval 0 as designed.
  auto make = [this](std::shared_ptr<qyTimer>& timer, platform::Connection& sink, void (frmHidden::*handler)()) {
    timer = qyTimer::Create();
    // The form owns the timer, so a strong reference in the timer's handler could keep the form
    // alive after Unload. With the weak one, a tick that comes after the form has gone does
    // nothing.
    std::weak_ptr<frmHidden> weak = weak_from_this();
    sink = timer->Timer.Connect([weak, handler] {
      if (auto self = weak.lock()) ((*self).*handler)();
    });
  };
  make(mViewLayoutTimer, mViewLayoutSink, &frmHidden::ViewLayoutTimer_Timer);
  make(mMySearchTimer, mMySearchSink, &frmHidden::MySearchTimer_Timer);
  make(mSetSearchTimer, mSetSearchSink, &frmHidden::SetSearchTimer_Timer);
  make(mCatActionTimer, mCatActionSink, &frmHidden::CatActionTimer_Timer);
  make(mGetFontTimer, mGetFontSink, &frmHidden::GetFontTimer_Timer);
  // Has to follow the timers, because Form_Load may arm mGetFontTimer and Arm does not test for
  // null.
  Form_Load();
}

void frmHidden::SwitchOff(const std::shared_ptr<qyTimer>& timer) {
  if (timer) timer->Enabled(false);
}

void frmHidden::Arm(const std::shared_ptr<qyTimer>& timer, std::int32_t lInterval) {
  // The timer must exist, so callers run EnsureLoaded first. The interval is set before enabling
  // because the timers start out with Interval 0.
  timer->Interval(lInterval);
  timer->Enabled(true);
}

// --- The label ---------------------------------------------------------------------

void frmHidden::Label::FontName(const std::string& sName) {
  if (sName.empty()) Raise(380, "Invalid property value");
  font_.Name = sName;
}

void frmHidden::Label::FontSize(float sngSize) {
  // The negated range also refuses NaN, for which both comparisons are false.
  if (!(sngSize >= 1.0f && sngSize <= 2048.0f)) Raise(380, "Invalid property value");
  font_.Size = sngSize;
}

frmHidden::Label& frmHidden::lblComboWidth() {
  EnsureLoaded();
  return mlblComboWidth;
}

// --- Load and unload -------------------------------------------------------------------

void frmHidden::Form_Load() {
  // Declared outside the body so that the error record can read the values they hold at the moment
  // of a failure.
  std::string sFontName;
  std::string sFontSize;
  TopLevel({"frmHidden.Form_Load",
            {},
            "sFontName,sFontSize",
            [&] {
              return Values{sFontName, sFontSize};
            },
            ERR_SAVE_ONLY},
           [&] {
             Globals& g = G();
             mbLoaded = true;
             mlWidth = 0;
             mlHeight = 0;
             mlLeft = kOffScreen;
             mlTop = kOffScreen;
             mbVisible = false;
             SwitchOff(mMySearchTimer);
             SwitchOff(mCatActionTimer);
             SwitchOff(mSetSearchTimer);
             SwitchOff(mViewLayoutTimer);
             SwitchOff(mGetFontTimer);
             HuntERR31::Trace("frmHidden.Form_Load");

             const std::int32_t lOSVersion = mHardware::OSVersion();
             // The theme counts only up to version 16. Version 17 gives 3000 whatever the theme;
             // 14 gives 2000 with Aero and 1000 without; 15 or 16 without Aero gives 3000.
             if (lOSVersion > 16) {
               g.glCheckBoxImageBase = 3000;
             } else if (State().suiteControlsTheme == kSuiteThemeAero) {
               g.glCheckBoxImageBase = 2000;
             } else if (lOSVersion == 14) {
               g.glCheckBoxImageBase = 1000;
             } else {
               g.glCheckBoxImageBase = 3000;
             }
             // The limits differ from those above and the theme plays no part: 17 gives 3032, 15
             // and 16 give 2032, and 14 or lower gives 1032.
             g.glMessageIconImages = lOSVersion > 16 ? 3032 : lOSVersion > 14 ? 2032 : 1032;
             g.gsMsgBreak = lOSVersion > 14 ? std::string() : std::string(text::kCrLf);

             // From Outlook version 14 on, the label keeps its initial font and the font timer
             // stays off. Settings needed by every version must therefore be made above this
             // return.
             if (g.glOutlookVersion >= 14) return;
             // The remembered font serves for the first 30 seconds, until GetFontTimer_Timer reads
             // the current one.
             Arm(mGetFontTimer, 30000);
             SetLabelFontFromSettings(sFontName, sFontSize);
           });
}

void frmHidden::SetLabelFontFromSettings(std::string& sName, std::string& sSize) {
  const bool bNewWindows = mHardware::OSVersion() > 14;
  // Up to OS version 14 the defaults are the label's present font, so absent settings leave it as
  // it is.
  const std::string sDefaultName = bNewWindows ? std::string("Segoe UI") : mlblComboWidth.FontName();
  const std::string sDefaultSize =
      bNewWindows ? std::string("9") : vb::CStr(static_cast<double>(mlblComboWidth.FontSize()));
  // Both values are stored in the caller's variables before they are applied, so Form_Load's error
  // record can show a value that the label refused.
  sName = mSettings::GetXMLSettingText("Settings", "WindowsFontName", sDefaultName);
  sSize = mSettings::GetXMLSettingText("Settings", "WindowsFontSize", sDefaultSize);
  // The label raises error 380 for an empty name or for a size outside its range, such as a text
  // that Val reads as 0.
  mlblComboWidth.FontName(sName);
  mlblComboWidth.FontSize(static_cast<float>(vb::Val(sSize)));
}

void frmHidden::Form_Unload() {
  // Each step ignores its own errors, so that one failure does not keep the later ones from
  // running.
  IgnoreErrors([&] { HuntERR31::Trace("frmHidden.Form_Unload"); });
  mbLoaded = false;
  IgnoreErrors([&] { SwitchOff(mMySearchTimer); });
  IgnoreErrors([&] { SwitchOff(mSetSearchTimer); });
  IgnoreErrors([&] { SwitchOff(mViewLayoutTimer); });
  IgnoreErrors([&] { SwitchOff(mGetFontTimer); });
  mWindowsFont.reset();
}

// --- Public members ----------------------------------------------------------------------

std::shared_ptr<StdFont> frmHidden::WindowsFont() {
  return PassOn({"frmHidden.WindowsFont"}, [&] {
    EnsureLoaded();
    // Every caller gets the same font object, so a change made through one reference is seen by
    // all. Form_Unload drops the form's own reference.
    if (mWindowsFont) return mWindowsFont;
    // The command bars control offers the system's user-interface font for
    // its bars.
    platform::Windows& w = P().machine().windows();
    const platform::HFONT hFont = w.GetStockObject(platform::DEFAULT_GUI_FONT);
    platform::LOGFONTA lf;
    HuntERR31::Check(hFont != 0 && w.GetObject(hFont, static_cast<int>(sizeof lf), &lf) != 0, ERR_GENERAL,
                     "The command bars font could not be read.");
    auto font = std::make_shared<StdFont>();
    // A face name may fill its array without a closing zero, so the length is bounded by the array
    // size.
    font->Name =
        platform::ansi::ToUtf8(std::string_view(lf.lfFaceName, ::strnlen(lf.lfFaceName, platform::LF_FACESIZE)));
    // lfHeight is in pixels and is negative when it gives the character height, hence fabs. A
    // height of -11 at 96 pixels per inch gives 11 * 72 / 96 = 8.25 points.
    font->Size = std::fabs(static_cast<float>(lf.lfHeight) * 72.0f / static_cast<float>(w.LogPixelsY()));
    mWindowsFont = font;
    // Below version 14 the same two settings hold the label's font, saved by GetFontTimer_Timer,
    // so they are left alone here.
    if (G().glOutlookVersion >= 14) {
      mSettings::SaveXMLSetting("Settings", "WindowsFontName", font->Name);
      mSettings::SaveXMLSetting("Settings", "WindowsFontSize", vb::CStr(static_cast<double>(font->Size)));
    }
    return mWindowsFont;
  });
}

void frmHidden::ShowViewLayouts() {
  EnsureLoaded();
  Arm(mViewLayoutTimer, 1);
}

void frmHidden::ShowMySearch() {
  EnsureLoaded();
  Arm(mMySearchTimer, 100);
}

void frmHidden::ReApplyAllSearches() {
  // Tested before EnsureLoaded, so with another search engine type the call does not load the
  // form.
  if (G().gSearchEngineType != 4) return;
  EnsureLoaded();
  // Requests made before the tick share this one timer, so a burst of them ends in one pass over
  // the windows.
  Arm(mSetSearchTimer, 100);
}

void frmHidden::ShowCatActions() {
  PassOn({"frmHidden.ShowCatActions"}, [&] {
    EnsureLoaded();
    Arm(mCatActionTimer, 100);
  });
}

// --- Timers -------------------------------------------------------------------------------

void frmHidden::ViewLayoutTimer_Timer() {
  // Holds the form until the handler ends, since Unload may run while the dialog is open and drop
  // the shared instance.
  auto self = shared_from_this();
  TopLevel({"frmHidden.ViewLayoutTimer_Timer"}, [&] {
    // Comes before the dialog: a timer left running could tick again while the dialog is open and
    // ask for a second one.
    SwitchOff(mViewLayoutTimer);
    frmLayouts::Show();
  });
}

void frmHidden::MySearchTimer_Timer() {
  auto self = shared_from_this();
  TopLevel({"frmHidden.MySearchTimer_Timer"}, [&] {
    SwitchOff(mMySearchTimer);
    frmSearch::ShowModal();
  });
}

void frmHidden::CatActionTimer_Timer() {
  auto self = shared_from_this();
  TopLevel({"frmHidden.CatActionTimer_Timer"}, [&] {
    SwitchOff(mCatActionTimer);
    // A window that is still loaded is hidden first, with the window lock set around the change,
    // and then shown anew.
    if (frmCatActions::Loaded()) {
      frmCatActions::SetWindowLock();
      frmCatActions::Visible(false);
      frmCatActions::ClearWindowLock();
    }
    frmCatActions::Show();
  });
}

void frmHidden::SetSearchTimer_Timer() {
  auto self = shared_from_this();
  // Kept apart from the pass below, so that a failure to stop the timer does not cancel the
  // searches.
  IgnoreErrors([&] { SwitchOff(mSetSearchTimer); });
  IgnoreErrors([&] {
    const Globals& g = G();
    if (!g.golApp) return;
    const outlook::ExplorersPtr olExplorers = g.golApp->Explorers();
    const std::int32_t lCount = olExplorers->Count();
    // Outlook collections count from 1, so the last index is lCount itself.
    for (std::int32_t i = 1; i <= lCount; ++i) {
      // One window's failure does not stop the others.
      IgnoreErrors([&] {
        const outlook::ExplorerPtr olExplorer = olExplorers->Item(i);
        // The return leaves only this window's lambda, so it works like continue for the loop.
        if (mSinkExpl::ExplFolderPath(olExplorer).find("\\search folders\\All ") != std::string::npos) return;
        office::CommandBarPtr olComboBar;
        // A failed lookup of the toolbar is swallowed and leaves olComboBar null, which marks the
        // window as one to skip.
        IgnoreErrors([&] { olComboBar = olExplorer->CommandBars()->Item(g.gsAppTitle); });
        if (!olComboBar) return;
        mQueries::ReApplySearch(olExplorer);
      });
    }
  });
}

void frmHidden::GetFontTimer_Timer() {
  auto self = shared_from_this();
  // These live outside the body so that vars can report how far the search had come when an error
  // occurred.
  platform::HWND hWndTray = 0;
  platform::HWND hWndNotify = 0;
  platform::HWND hWndToolbar = 0;
  std::string sFontName;
  float sngFontSize = 0;
  const std::string_view sVarNames = "hWndTray,hWndNotify,hWndToolbar,sFontName,sngFontSize";
  auto vars = [&] {
    return Values{HexHandle(hWndTray), HexHandle(hWndNotify), HexHandle(hWndToolbar), sFontName, sngFontSize};
  };
  TopLevel({"frmHidden.GetFontTimer_Timer", {}, sVarNames, vars, ERR_SAVE_ONLY}, [&] {
    SwitchOff(mGetFontTimer);
    platform::Windows& w = P().machine().windows();
    // The notification area's toolbar: by its text first, else the first
    // toolbar of a pager whatever its text (other Windows languages).
    hWndTray = w.FindWindow("Shell_TrayWnd", nullptr);
    // Each step waits for the one before, because FindWindowEx with a parent of 0 would search the
    // children of the desktop.
    if (hWndTray) hWndNotify = w.FindWindowEx(hWndTray, 0, "TrayNotifyWnd", nullptr);
    if (hWndNotify) {
      // Passing the last pager as the second argument moves on to the next sibling. The loop ends
      // when no pager is left or a toolbar was found.
      for (platform::HWND hWndPager = w.FindWindowEx(hWndNotify, 0, "SysPager", nullptr); hWndPager && !hWndToolbar;
           hWndPager = w.FindWindowEx(hWndNotify, hWndPager, "SysPager", nullptr)) {
        hWndToolbar = w.FindWindowEx(hWndPager, 0, "ToolbarWindow32", "Notification Area");
      }
      // A separate second pass, so that a toolbar with the wanted text in a later pager still wins
      // over another one in an earlier pager.
      for (platform::HWND hWndPager = w.FindWindowEx(hWndNotify, 0, "SysPager", nullptr); hWndPager && !hWndToolbar;
           hWndPager = w.FindWindowEx(hWndNotify, hWndPager, "SysPager", nullptr)) {
        hWndToolbar = w.FindWindowEx(hWndPager, 0, "ToolbarWindow32", nullptr);
      }
    }
    // Without a font from the toolbar, the label keeps the one that Form_Load took from the
    // settings.
    if (!mTools::GetWindowFont(hWndToolbar, sFontName, sngFontSize, "frmHidden.GetFontTimer_Timer")) return;

    // Name and size are tried separately, so a refused name does not prevent the attempt at the
    // size; both results decide what is saved.
    const bool bNameSet = IgnoreErrors([&] { mlblComboWidth.FontName(sFontName); });
    const bool bSizeSet = IgnoreErrors([&] { mlblComboWidth.FontSize(sngFontSize); });
    if (bNameSet && bSizeSet) {
      // Sizes from 1 up to 8 points are raised to 8. The label is read back for saving, so a
      // toolbar size of 7.5 is stored as 8.
      if (mlblComboWidth.FontSize() < 8.0f) mlblComboWidth.FontSize(8.0f);
      mSettings::SaveXMLSetting("Settings", "WindowsFontName", mlblComboWidth.FontName());
      mSettings::SaveXMLSetting("Settings", "WindowsFontSize",
                                vb::CStr(static_cast<double>(mlblComboWidth.FontSize())));
    } else {
      HuntERR31::CheckContinue(false, ERR_SAVE_ONLY, "The combo box font could not be assigned.",
                               "frmHidden.GetFontTimer_Timer", sVarNames, vars());
      // One of the two setters may have succeeded alone, so name and size are set again as a pair
      // from the settings, which this run has not overwritten.
      std::string sName, sSize;
      SetLabelFontFromSettings(sName, sSize);
    }
  });
}

}  // namespace qy
