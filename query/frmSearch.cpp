/*
 * Works Outlook's New Search Folder dialog and its custom dialog by window messages, showing their
 * contents in a form of its own and passing the user's choices back. A dialog that comes up is
 * found through the registry setting "hWndDialog": the code clears it, starts a watcher and sets
 * off the command that opens the dialog. SearchTimer then polls the setting, and its Tag says what
 * to do with the handle once there is one. Loading is different, as it polls in a loop of its own
 * for the dialog that the requester's watcher reports. A failed step or a wait of three seconds
 * mostly ends in CancelSearch, which hides the form and closes both of Outlook's dialogs.
 */
#include "query/frmSearch.h"

#include <string>

#include "categories/mQueries.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/mGraphics.h"
#include "core/mShared.h"
#include "core/mSharedWindows.h"
#include "platform/Ansi.h"
#include "platform/Machine.h"
#include "platform/pellwin/DialogWatcher.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

// Outlook's New Search Folder dialog and its custom search-folder dialog.
constexpr int kSearchFolderList = 4624;
constexpr int kSearchInCombo = 4480;
constexpr WPARAM kOpenCustomDialog = 4352;
constexpr int kCustomName = 4096;
constexpr int kCustomFolders = 4097;
constexpr WPARAM kCustomBrowse = 4353;
// These three are the standard Windows button IDs IDOK, IDCANCEL and IDYES. As the wParam of
// WM_COMMAND they reach a dialog as a click of that button.
constexpr WPARAM kCommandOK = 1;
constexpr WPARAM kCommandCancel = 2;
constexpr WPARAM kCommandYes = 6;

constexpr int kFolderIcon = 1;
// The limit counts from mStartTime, so code that begins a new wait sets mStartTime again first;
// otherwise the time spent on earlier steps would count too.
constexpr double kTimeOutSeconds = 3;
constexpr const char* kTimedOut = "My Search Folder dialog timed out.";
constexpr const char* kSendTimedOut = "SendMessage to an Outlook search folder dialog timed out.";

// Ties the one form to the process state, with the factory that makes it.
struct SearchFormState {
  forms::Instance<frmSearch> form{[] { return forms::New<frmSearch>(P().machine()); }};
  // A form still loaded when the process state ends closes with it.
  ~SearchFormState() {
    // Peek is used so that closing down does not make a form just to unload it. Errors are
    // swallowed because an exception leaving a destructor would end the process.
    if (const std::shared_ptr<frmSearch> f = form.Peek(); f && f->IsLoaded()) IgnoreErrors([&] { f->Unload(); });
  }
};

SearchFormState& State() {
  return P().State<SearchFormState>();
}

// One message sent to a window of Outlook's; its answer. A send that does
// not get through (a hung or vanished window) fails.
LRESULT Send(HWND hWnd, std::uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  // The window's answer and the success of the send are kept apart: SendMessageTimeout returns 0
  // only for a failure or for no answer within 1000 ms, while an answer of 0 arrives in lResult
  // and is valid.
  LRESULT lResult = 0;
  const LRESULT lSent = Win().SendMessageTimeout(hWnd, msg, wParam, lParam,
                                                 platform::SMTO_ABORTIFHUNG | platform::SMTO_BLOCK, 1000, &lResult);
  HuntERR31::Check(lSent != 0, ERR_SAVE_ONLY, kSendTimedOut);
  return lResult;
}

void SendCommand(HWND hWnd, WPARAM command) {
  Send(hWnd, platform::WM_COMMAND, command, 0);
}

// Returns without waiting for the window. A command that opens a dialog is posted where the caller
// still has to start its timer, since a sent one could hold the caller until that dialog closes.
void PostCommand(HWND hWnd, WPARAM command) {
  Win().PostMessage(hWnd, platform::WM_COMMAND, command, 0);
}

// A press of the arrow key on a list or combo box of Outlook's: the
// selection moves to the neighbouring entry, as the user's key does.
void PressKey(HWND hWnd, int vk) {
  Send(hWnd, platform::WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
  Send(hWnd, platform::WM_KEYUP, static_cast<WPARAM>(vk), 0);
}

// The text of an entry of Outlook's combo box, in the system's code page;
// the buffer is as long as the entry says it is.
std::string ComboText(HWND hCombo, LRESULT lIndex) {
  // For an entry of 7 characters the buffer gets 8 bytes, as CB_GETLBTEXT also writes the closing
  // null, and is then cut back to 7. CB_ERR is -1, so a bad index gives an empty string like an
  // entry without text. The smaller of the two lengths is used because the announced one may
  // exceed what is copied.
  const LRESULT lLength = Send(hCombo, platform::CB_GETLBTEXTLEN, static_cast<WPARAM>(lIndex));
  if (lLength <= 0) return {};
  std::string sBuffer(static_cast<std::size_t>(lLength) + 1, '\0');
  const LRESULT lCopied =
      Send(hCombo, platform::CB_GETLBTEXT, static_cast<WPARAM>(lIndex), reinterpret_cast<LPARAM>(sBuffer.data()));
  if (lCopied <= 0) return {};
  sBuffer.resize(static_cast<std::size_t>(std::min(lCopied, lLength)));
  return platform::ansi::ToUtf8(sBuffer);
}

// Gives 0 as long as no dialog has been reported. The setting is a signed 32-bit number, so it
// goes through uint32_t first: a stored -2 becomes 4294967294 and is not sign-extended into a
// wider handle.
HWND DialogHandleSetting() {
  const std::int32_t lValue = vb::CLng(mShared::GetRegSetting("Dialog", "hWndDialog", 0));
  return static_cast<HWND>(static_cast<std::uint32_t>(lValue));
}

// Must come before the command that opens the next dialog. A handle left from an earlier one would
// be taken for the awaited dialog at the next tick.
void ClearDialogHandleSetting() {
  mShared::SaveRegSetting("Dialog", "hWndDialog", 0);
}

// Makes a window topmost without moving or sizing it.
void MakeTopmost(HWND hWnd) {
  mShared::SWP("frmSearch.SearchTimer_Timer", hWnd, 3, 0, 0, 0, 0, -1);
}

}  // namespace

std::shared_ptr<frmSearch> frmSearch::Instance() {
  return State().form.Get();
}

bool frmSearch::Exists() {
  return State().form.Exists();
}

// Showing loads the form, and Form_Load waits for the handle of Outlook's dialog, so the
// requester's watcher has to be running before this call.
void frmSearch::ShowModal() {
  Instance()->Show(forms::vbModal);
}

// Unloads first, so that Form_Unload stops the timer and drops the watchers, and then lets go of
// the instance. The test of Exists also covers the pointer from Peek, which is used without a null
// test.
void frmSearch::Release() {
  if (!Exists()) return;
  if (const std::shared_ptr<frmSearch> form = State().form.Peek(); form->IsLoaded()) form->Unload();
  State().form.Release();
}

// The handlers capture this, so they are bound to this one object and a copy of them would still
// call it.
frmSearch::frmSearch(platform::Machine& machine) : Form(machine, "frmSearch") {
  cmdCriteria.Click = [this] { cmdCriteria_Click(); };
  cmdLearn.Click = [this] { cmdLearn_Click(); };
  cmdBrowse.Click = [this] { cmdBrowse_Click(); };
  cmdCreateFolder.Click = [this] { cmdCreateFolder_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmbSearchIn.Click = [this] { cmbSearchIn_Click(); };
  txtFolderName.Change = [this] { txtFolderName_Change(); };
  txtInclude.KeyPress = [this](int& KeyAscii) { txtInclude_KeyPress(KeyAscii); };
  SearchTimer.TimerEvent = [this] { SearchTimer_Timer(); };
}

frmSearch::~frmSearch() = default;

void frmSearch::Design() {
  Caption("Filtered Search Folder");
  BorderStyle(forms::vbFixedSingle);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  Width(5505);
  Height(6540);
  tabSearch.Caption("Filtered Search Folder");
  tabSearch.Move(120, 120, 5175, 5190);
  imgFolders.Move(150, 300, 480, 480);
  lblFolderName.Caption("&Name:");
  lblFolderName.Move(780, 360, 600, 240);
  txtFolderName.Move(1440, 330, 2400, 300);
  cmdLearn.Caption("Learn More");
  cmdLearn.Move(3960, 330, 1080, 300);
  grpSearchFolder.Caption("Folders to Include");
  grpSearchFolder.Move(150, 840, 4875, 1680);
  lblSearchIn.Caption("S&earch mail in:");
  lblSearchIn.Move(150, 300, 1350, 240);
  cmbSearchIn.Style(2);
  cmbSearchIn.Move(1560, 270, 3165, 315);
  lblIn.Caption("Messages from these folders will be included:");
  lblIn.Move(150, 720, 4500, 240);
  txtInclude.Move(150, 1020, 4050, 480);
  cmdBrowse.Caption("...");
  cmdBrowse.Move(4290, 1020, 435, 300);
  grpDisplayOptions.Caption("Display Options");
  grpDisplayOptions.Move(150, 2640, 4875, 1110);
  optNumberUnread.Caption("Show number of unread items");
  optNumberUnread.Move(150, 270, 4500, 255);
  optNumberUnread.Value(true);
  optNumberTotal.Caption("Show total number of items");
  optNumberTotal.Move(150, 540, 4500, 255);
  chkNewWindow.Caption("Open in new window");
  chkNewWindow.Move(150, 810, 4500, 255);
  grpCriteria.Caption("Filter Criteria");
  grpCriteria.Move(150, 3870, 4875, 1200);
  chkUseExisting.Caption("&Add the currently displayed filters to the Search Folder");
  chkUseExisting.Move(150, 270, 4575, 255);
  lblCriteria.Caption("Select \"Criteria\" to have Quillory add a custom filter to the Search Folder toolbar.");
  lblCriteria.Move(150, 570, 3300, 480);
  cmdCriteria.Caption("&Criteria...");
  cmdCriteria.Move(3600, 630, 1125, 345);
  cmdCreateFolder.Caption("Create &Folder");
  // Stays disabled until txtFolderName_Change sees a name.
  cmdCreateFolder.Enabled(false);
  cmdCreateFolder.Move(2640, 5490, 1290, 375);
  cmdCancel.Caption("Cancel");
  cmdCancel.Cancel(true);
  cmdCancel.Move(4050, 5490, 1245, 375);
  SearchTimer.Enabled(false);
  // The four sizes share one icon ID, so that Form_Load can ask for the size that suits the
  // screen.
  for (const std::int32_t lSize : {16, 24, 32, 48}) {
    ImageManager.AddIcon(kFolderIcon, std::make_shared<forms::Picture>(
                                          forms::Picture{forms::vbPicTypeIcon, lSize, lSize, "Search Folder", {}, 0}));
  }
}

std::unique_ptr<pellwin::DialogWatcher> frmSearch::NewWatcher() {
  return std::make_unique<pellwin::DialogWatcher>(P().machine());
}

// One timer serves every wait, so starting a new one ends the wait before it. It is switched off
// while tag and interval change, so that no tick sees a mixture of old and new.
void frmSearch::StartTimer(const std::string& sTag, std::int32_t lInterval) {
  SearchTimer.Enabled(false);
  SearchTimer.Tag(sTag);
  SearchTimer.Interval(lInterval);
  SearchTimer.Enabled(true);
}

// Raises an error once the wait reaches three seconds. With a start at 86399 and the clock now at
// 1, the difference is -86398, corrected to 2, and the wait goes on; at 2 it is 3 and the error
// comes.
void frmSearch::CheckTimeOut() {
  double dElapsed = vb::Timer() - mStartTime;
  if (dElapsed < 0) dElapsed += 86400;  // the wait went past midnight
  if (dElapsed >= kTimeOutSeconds) Raise(ERR_GENERAL, kTimedOut);
}

// --- Loading and unloading ------------------------------------------------------------

void frmSearch::Form_Load() {
  HuntERR31::Trace("frmSearch.Form_Load");
  const bool bLoaded = TopLevel({"frmSearch.Form_Load"}, [&] {
    SearchTimer.Enabled(false);
    Font(errorwindows::WindowsFont());
    for (forms::CommandButton* button : {&cmdCancel, &cmdCreateFolder, &cmdCriteria, &cmdLearn}) {
      button->Font(Font());
    }
    tabSearch.Font(Font());
    const std::int32_t lIconSize = mGraphics::FormIconSize();
    imgFolders.IconWidth(lIconSize);
    imgFolders.Icon(ImageManager.Icon(kFolderIcon, lIconSize));
    // Without a usable "Dialog" rectangle in the registry the form is centred on the screen.
    if (!mShared::CenterToRegRect(hWnd(), "Dialog", -1, 0)) {
      mShared::CenterObjToScreen(mShared::WindowObject::OfForm(*this, "frmSearch"));
    }
    msSQLString.clear();
    mbCanceled = false;
    mStartTime = vb::Timer();
    mhWndSearchFolderDialog = 0;
    // The watcher that the requester started writes the handle of Outlook's
    // dialog once that dialog has come up.
    while (!mhWndSearchFolderDialog) {
      mhWndSearchFolderDialog = DialogHandleSetting();
      if (mhWndSearchFolderDialog) break;
      CheckTimeOut();
      // Pending messages have to be handled inside the loop, as Outlook's dialog and the watcher
      // may depend on them to get anywhere. The short sleep keeps the loop from using the
      // processor fully.
      Win().DoEvents();
      P().machine().clock().Sleep(10);
    }
    // Handles its own errors by calling CancelSearch and does not fail this block. That is why
    // mbCanceled is tested below as well as bLoaded.
    InitMySearchFolderDialog();
  });
  // A form whose preparation failed cancels itself as soon as it is shown.
  if (!bLoaded || mbCanceled) StartTimer("Unload", 100);
}

void frmSearch::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel;
  // Only closing by the form's system menu or close box cancels the search. An Unload from code,
  // as in Release, leaves Outlook's dialogs alone.
  if (UnloadMode == forms::vbFormControlMenu) CancelSearch();
}

void frmSearch::Form_Unload(int& Cancel) {
  (void)Cancel;
  HuntERR31::Trace("frmSearch.Form_Unload");
  // No tick may come after the watchers are gone, so the timer stops first.
  SearchTimer.Enabled(false);
  moDialogWatcher.reset();
  moOwnerWatcher.reset();
}

void frmSearch::Form_Terminate() {
  // The global instance is dropped by Release.
}

// --- Outlook's dialogs ------------------------------------------------------------------

void frmSearch::InitMySearchFolderDialog() {
  LRESULT lListCount = 0;
  LRESULT lComboCount = 0;
  // The counts are declared outside the block so that the error report can still read them when a
  // step fails. The values must stand in the same order as the names in the string.
  const bool bDone = TopLevel(
      {"frmSearch.InitMySearchFolderDialog",
       {},
       "mhWndSearchFolderDialog,mhSearchFolderList,mhSearchInCombo,lListCount,lComboCount",
       [&] {
         return Values{static_cast<std::int32_t>(mhWndSearchFolderDialog),
                       static_cast<std::int32_t>(mhSearchFolderList), static_cast<std::int32_t>(mhSearchInCombo),
                       static_cast<std::int32_t>(lListCount), static_cast<std::int32_t>(lComboCount)};
       }},
      [&] {
        mhSearchFolderList = Win().GetDlgItem(mhWndSearchFolderDialog, kSearchFolderList);
        HuntERR31::Check(mhSearchFolderList != 0, ERR_SAVE_ONLY, "The search folder handle was not found.");
        lListCount = Send(mhSearchFolderList, platform::LB_GETCOUNT);
        HuntERR31::Check(lListCount > 0, ERR_SAVE_ONLY, "The list box count was 0");
        // The entry above the last one: the Down press later lands on the last,
        // the custom search folder.
        Send(mhSearchFolderList, platform::LB_SETCURSEL, static_cast<WPARAM>(lListCount - 1));
        // With five entries the selection is set to 4 and this key moves it to 3. LB_SETCURSEL
        // does not notify the dialog of a change, whereas a key press does, so the last step onto
        // an entry is made by key.
        PressKey(mhSearchFolderList, platform::VK_UP);
        mhSearchInCombo = Win().GetDlgItem(mhWndSearchFolderDialog, kSearchInCombo);
        HuntERR31::Check(mhSearchInCombo != 0, ERR_SAVE_ONLY, "The custom search dialog handle was not found.");
        lComboCount = Send(mhSearchInCombo, platform::CB_GETCOUNT);
        HuntERR31::Check(lComboCount > 0, ERR_SAVE_ONLY, "The combo box count was 0");
        cmbSearchIn.Clear();
        for (LRESULT i = 0; i < lComboCount; ++i) {
          // An entry without text is added too, so that both boxes keep the same indexes;
          // cmbSearchIn_Click sends its ListIndex straight to Outlook's box.
          cmbSearchIn.AddItem(ComboText(mhSearchInCombo, i), static_cast<int>(i));
        }
        cmbSearchIn.ListIndex(static_cast<int>(Send(mhSearchInCombo, platform::CB_GETCURSEL)));
        OpenCustomSearchDialog();
      });
  if (!bDone) CancelSearch();
}

void frmSearch::OpenCustomSearchDialog() {
  PassOn({"frmSearch.OpenCustomSearchDialog"}, [&] {
    moDialogWatcher = NewWatcher();
    moOwnerWatcher = NewWatcher();
    moOwnerWatcher->OwnerhWnd(hWnd());
    moOwnerWatcher->Action(pellwin::kWatchOwnedOnly);
    ClearDialogHandleSetting();
    // Only a dialog that Outlook's New Search Folder dialog owns: a custom
    // dialog closed just before gives the activation back to the New Search
    // Folder dialog itself, which is not the one waited for.
    moDialogWatcher->Action(pellwin::kWatchNextDialog | pellwin::kWatchOwnedOnly);
    moDialogWatcher->OwnerhWnd(mhWndSearchFolderDialog);
    moDialogWatcher->Start();
    // Relies on the selection standing one entry above the last, as InitMySearchFolderDialog and
    // cmbSearchIn_Click leave it. The key lands on the custom search folder, and only then is the
    // command to open its dialog posted.
    PressKey(mhSearchFolderList, platform::VK_DOWN);
    PostCommand(mhWndSearchFolderDialog, kOpenCustomDialog);
    mStartTime = vb::Timer();
    StartTimer("InitCustomSearchDialog", 100);
  });
}

void frmSearch::InitCustomSearchDialog() {
  PassOn({"frmSearch.InitCustomSearchDialog"}, [&] {
    // The awaited dialog is there, or the folder picker is done, so the watcher is no longer
    // needed. mhWndCustomSearchDialog must be set before this method is called, because the folder
    // text is read from that dialog.
    moDialogWatcher.reset();
    const std::string sFolders = Win().GetWindowText(Win().GetDlgItem(mhWndCustomSearchDialog, kCustomFolders));
    txtInclude.Text(sFolders);
  });
}

void frmSearch::CancelSearch() {
  // Set before anything else, so that Form_Load can tell a cancelled preparation from a finished
  // one.
  mbCanceled = true;
  IgnoreErrors([&] { Hide(); });
  Win().DoEvents();
  if (mhWndCustomSearchDialog) {
    // The member is cleared before messages are handled, so a CancelSearch that starts meanwhile
    // does not close the same dialog again. This dialog goes first because the New Search Folder
    // dialog owns it.
    const HWND hWndCustom = mhWndCustomSearchDialog;
    mhWndCustomSearchDialog = 0;
    IgnoreErrors([&] { SendCommand(hWndCustom, kCommandCancel); });
    Win().DoEvents();
    // Destroying is the last resort, for a dialog that ignored the Cancel command or did not
    // answer.
    if (Win().IsWindow(hWndCustom)) Win().DestroyWindow(hWndCustom);
  }
  if (mhWndSearchFolderDialog) {
    // This handle is kept, so a second call, such as the "Unload" tick after a failed load, sends
    // again. The failure for a vanished window is ignored, and IsWindow then skips the destroying.
    IgnoreErrors([&] { SendCommand(mhWndSearchFolderDialog, kCommandCancel); });
    Win().DoEvents();
    if (Win().IsWindow(mhWndSearchFolderDialog)) Win().DestroyWindow(mhWndSearchFolderDialog);
  }
}

// --- The user's actions -----------------------------------------------------------------

void frmSearch::cmbSearchIn_Click() {
  // Setting ListIndex while the form loads can raise Click as well; only a choice made on the
  // visible form may go on to Outlook.
  if (!Visible()) return;
  const int lIndex = cmbSearchIn.ListIndex();
  const bool bDone = TopLevel({"frmSearch.cmbSearchIn_Click", {}, "lIndex", [&] { return Values{lIndex}; }}, [&] {
    Enabled(false);
    if (mhWndCustomSearchDialog) {
      PostCommand(mhWndCustomSearchDialog, kCommandCancel);
      // Until the timer stores the new dialog's handle there is no custom dialog to work with.
      mhWndCustomSearchDialog = 0;
    }
    // Puts the list back on the entry above the last, where OpenCustomSearchDialog expects it for
    // its Down key.
    PressKey(mhSearchFolderList, platform::VK_UP);
    // Outlook's box is put next to the choice, and the arrow key moves it
    // onto it as the user's key would.
    if (lIndex == cmbSearchIn.ListCount() - 1) {
      // With three entries, choice 2 sets Outlook's box to 1 and Down moves it to 2. The key is
      // needed because CB_SETCURSEL alone does not tell the dialog that the selection changed. In
      // a box of one entry the index is -1, which clears the selection before the key.
      Send(mhSearchInCombo, platform::CB_SETCURSEL, static_cast<WPARAM>(lIndex - 1));
      PressKey(mhSearchInCombo, platform::VK_DOWN);
    } else {
      // Every other choice is reached from below: choice 0 sets 1, and Up moves it to 0.
      Send(mhSearchInCombo, platform::CB_SETCURSEL, static_cast<WPARAM>(lIndex + 1));
      PressKey(mhSearchInCombo, platform::VK_UP);
    }
    OpenCustomSearchDialog();
    Enabled(true);
  });
  if (!bDone) CancelSearch();
}

void frmSearch::cmdBrowse_Click() {
  const bool bDone = TopLevel({"frmSearch.cmdBrowse_Click"}, [&] {
    Enabled(false);
    moDialogWatcher = NewWatcher();
    // From version 12, Outlook 2007, the timer also lifts the folder picker to the front. It has
    // to start before the command is sent, since its ticks are wanted while the picker is open.
    if (G().glOutlookVersion > 11) {
      ClearDialogHandleSetting();
      mStartTime = vb::Timer();
      StartTimer("SelectFoldersDialog", 10);
    }
    moDialogWatcher->Action(pellwin::kWatchFolderPicker);
    moDialogWatcher->OwnerhWnd(hWnd());
    moDialogWatcher->Start();
    SendCommand(mhWndCustomSearchDialog, kCustomBrowse);
    // The "SelectFoldersDialog" step does not stop the timer itself, so it ends here, before the
    // folder text is read again from the custom dialog.
    if (G().glOutlookVersion > 11) SearchTimer.Enabled(false);
    InitCustomSearchDialog();
    Enabled(true);
    SetFocus();
  });
  if (!bDone) CancelSearch();
}

void frmSearch::cmdCriteria_Click() {
  // The result is not used: a failure of the Filter dialog leaves the search folder form open
  // instead of cancelling the search.
  TopLevel({"frmSearch.cmdCriteria_Click"}, [&] {
    Enabled(false);
    if (G().glOutlookVersion > 11) {
      ClearDialogHandleSetting();
      mStartTime = vb::Timer();
      StartTimer("CustomFilterDialog", 10);
    }
    // The form comes back to life whatever the Filter dialog did.
    struct Restore {
      // The destructor runs on a normal end and on an exception alike. Errors in it are ignored
      // because a second exception during unwinding would end the process.
      frmSearch& form;
      ~Restore() {
        if (G().glOutlookVersion > 11) form.SearchTimer.Enabled(false);
        IgnoreErrors([&] {
          form.Enabled(true);
          form.SetFocus();
        });
      }
    } restore{*this};
    // The filter so far goes in and the returned one replaces it, so opening Criteria again
    // continues from the last result.
    msSQLString = mQueries::CustomFilter(msSQLString, hWnd());
  });
}

void frmSearch::cmdCreateFolder_Click() {
  const bool bDone = TopLevel({"frmSearch.cmdCreateFolder_Click"}, [&] {
    moDialogWatcher = NewWatcher();
    // The name goes over in the system's code page, as Outlook's window takes it.
    const std::string sName = platform::ansi::ToUtf8(platform::ansi::FromUtf8(txtFolderName.Text()));
    // The name is sent and not posted, because the pointer leads to a local string, and the text
    // must be in place before the OK command below is handled.
    Send(Win().GetDlgItem(mhWndCustomSearchDialog, kCustomName), platform::WM_SETTEXT, 0,
         reinterpret_cast<LPARAM>(sName.c_str()));
    ClearDialogHandleSetting();
    moDialogWatcher->Action(pellwin::kWatchNextDialog);
    moDialogWatcher->Start();
    // Posted, so that the timer can be started while OK brings up the next dialog; the
    // "CreateFolder" step answers that one with Yes.
    PostCommand(mhWndCustomSearchDialog, kCommandOK);
    mStartTime = vb::Timer();
    StartTimer("CreateFolder", 100);
  });
  if (!bDone) CancelSearch();
}

void frmSearch::cmdCancel_Click() {
  CancelSearch();
}

void frmSearch::cmdLearn_Click() {
  TopLevel({"frmSearch.cmdLearn_Click"}, [&] {
    const bool bOpened = mShared::ShellEx(
        hWnd(), "hh.exe", (G().gsAppFolder / "Quillory.chm").string() + "::/html\\Create Filtered Search Folder.htm",
        "", "open", 1, false);
    HuntERR31::Check(bOpened, ERR_SAVE_ONLY, "Error opening Help file");
  });
}

void frmSearch::txtFolderName_Change() {
  cmdCreateFolder.Enabled(!txtFolderName.Text().empty());
}

void frmSearch::txtInclude_KeyPress(int& KeyAscii) {
  // A zero drops the typed character. The box only mirrors the folders of Outlook's custom dialog,
  // which are changed through the browse button.
  KeyAscii = 0;
}

// --- The timer: what Outlook's dialogs did ------------------------------------------------

void frmSearch::SearchTimer_Timer() {
  // Declared outside the block so that the error report can name the step that failed.
  std::string sTag;
  const bool bDone =
      TopLevel({"frmSearch.SearchTimer_Timer",
                {},
                "mhWndDialog,mhWndCustomSearchDialog,sTag",
                [&] {
                  return Values{static_cast<std::int32_t>(mhWndDialog),
                                static_cast<std::int32_t>(mhWndCustomSearchDialog), sTag};
                }},
               [&] {
                 mhWndDialog = DialogHandleSetting();
                 sTag = SearchTimer.Tag();
                 // Tested before the handle, because this step waits for no dialog and would
                 // otherwise run into the time limit first.
                 if (sTag == "Unload") {
                   SearchTimer.Enabled(false);
                   CancelSearch();
                   return;
                 }
                 // No dialog yet: the timer stays on and looks again at the next tick, until
                 // CheckTimeOut raises.
                 if (!mhWndDialog) {
                   CheckTimeOut();
                   return;
                 }
                 if (sTag == "SelectFoldersDialog") {
                   MakeTopmost(mhWndDialog);
                 } else if (sTag == "CustomFilterDialog") {
                   platform::RECT rect;
                   if (Win().GetWindowRect(mhWndDialog, rect)) {
                     // For a dialog from 100 to 500 across and 200 to 400 down this is the point
                     // (300, 300). WindowFromPoint may return a control, so its root window is
                     // compared with the form. The dialog is lifted only when the form covers its
                     // middle.
                     const platform::POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
                     const HWND hWndUnder = Win().WindowFromPoint(centre);
                     if (hWndUnder && Win().GetAncestor(hWndUnder, platform::GA_ROOT) == hWnd()) {
                       MakeTopmost(mhWndDialog);
                     }
                   }
                 } else if (sTag == "InitCustomSearchDialog") {
                   // Stopped before the work starts, so that a tick handled meanwhile cannot run
                   // this step twice.
                   SearchTimer.Enabled(false);
                   mhWndCustomSearchDialog = mhWndDialog;
                   InitCustomSearchDialog();
                   moOwnerWatcher.reset();
                 } else if (sTag == "CreateFolder") {
                   SearchTimer.Enabled(false);
                   // Sent, so that the Yes is handed over before OK is posted to the New Search
                   // Folder dialog. The form is then only hidden, with mbCanceled still false.
                   SendCommand(mhWndDialog, kCommandYes);
                   PostCommand(mhWndSearchFolderDialog, kCommandOK);
                   if (Enabled()) SetFocus();
                   Hide();
                 } else {
                   // An unknown tag has no step to wait for, so the timer stops.
                   SearchTimer.Enabled(false);
                 }
               });
  if (!bDone) {
    // A timeout is raised while the timer is still on; without this each later tick would fail and
    // cancel again.
    SearchTimer.Enabled(false);
    CancelSearch();
  }
}

}  // namespace qy
