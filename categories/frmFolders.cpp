#include "categories/frmFolders.h"

#include <array>
#include <utility>

#include "categories/mActionsPickers.h"
#include "core/ErrorWindows.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/Vb.h"
#include "core/mSettings.h"
#include "core/mTools.h"
#include "platform/Machine.h"
#include "platform/System.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"

namespace qy {
namespace {

constexpr const char* kSection = "WatchFolders";
constexpr double kDefaultWidth = 6060;
constexpr double kDefaultHeight = 3540;
constexpr const char* kNotFound = "Not Found: ";

// The default folders the dialog refuses, in the order they are compared,
// with their names in the message.
constexpr std::array<std::pair<std::int32_t, const char*>, 4> kDefaultFolders{{
    {outlook::olFolderInbox, "Inbox"},
    {outlook::olFolderCalendar, "Calendar"},
    {outlook::olFolderTasks, "Tasks"},
    {outlook::olFolderSentMail, "Sent Items"},
}};

// The line of a list entry.
std::string LineText(const mFolders::WatchFolder& entry) {
  if (entry.oFolder) return entry.oFolder->FolderPath();
  return kNotFound + entry.sFolderPath;
}

// The text long messages carry where a line may break: CR LF up to
// Windows XP, nothing on later Windows.
std::string MessageBreak() {
  platform::OsVersionInfo info;
  bool bRead = false;
  IgnoreErrors([&] { bRead = P().machine().system().GetVersionEx(info); });
  return bRead && info.majorVersion < 6 ? "\r\n" : "";
}

// A stored size, or the default when none (or no positive number) is kept.
double StoredSize(const char* sKey, double dDefault) {
  const std::string sValue = mSettings::GetXMLSettingText(kSection, sKey, "");
  const double dValue = vb::Val(sValue);
  return dValue > 0 ? dValue : dDefault;
}

}  // namespace

void frmFolders::ShowDialog() {
  const std::shared_ptr<frmFolders> form = forms::New<frmFolders>(P().machine());
  form->Show(forms::vbModal);
  if (form->IsLoaded()) form->Unload();
}

frmFolders::frmFolders(platform::Machine& machine) : Form(machine, "frmFolders") {
  cmdAddFolder.Click = [this] { cmdAddFolder_Click(); };
  cmdRemoveFolder.Click = [this] { cmdRemoveFolder_Click(); };
  cmdOk.Click = [this] { cmdOk_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmFolders::Design() {
  Caption("Add Watch Folders");
  BorderStyle(forms::vbSizable);
  MinButton(false);
  StartUpPosition(forms::vbStartUpScreen);
  ShowInTaskbar(false);
  ClientWidth(kDefaultWidth);
  ClientHeight(kDefaultHeight);
  lblInstructions.Caption("Specify folders to monitor for incoming items:");
  lblInstructions.Move(180, 150, 3240, 195);
  FolderList.MultiSelect(2);
  FolderList.Move(150, 450, 5760, 2475);
  grpLeftButtons.Move(0, 2925, 2775, 615);
  cmdAddFolder.Caption("Add...");
  cmdAddFolder.Move(135, 120, 1200, 345);
  cmdRemoveFolder.Caption("Remove");
  cmdRemoveFolder.Move(1440, 120, 1200, 345);
  grpRightButtons.Move(3285, 2925, 2775, 615);
  cmdOk.Caption("OK");
  cmdOk.Move(135, 120, 1200, 345);
  cmdCancel.Caption("Cancel");
  cmdCancel.Move(1440, 120, 1200, 345);
}

void frmFolders::Form_Load() {
  const bool bLoaded = TopLevel({"frmFolders.Form_Load"}, [&] {
    HuntERR31::Trace("frmFolders.Form_Load");
    ClientWidth(StoredSize("Width", kDefaultWidth));
    ClientHeight(StoredSize("Height", kDefaultHeight));
    Font(errorwindows::WindowsFont());
    for (forms::PushButton* button : {&cmdAddFolder, &cmdRemoveFolder, &cmdOk, &cmdCancel}) button->Font(Font());
    LoadFolderList();
    mbChanged = false;
  });
  if (!bLoaded) Unload();
}

void frmFolders::LoadFolderList() {
  PassOn({"frmFolders.LoadFolderList"}, [&] {
    mFolders::LoadFolders(mcolWatchFolders);
    FolderList.Clear();
    for (const mFolders::WatchFolder& entry : mcolWatchFolders) FolderList.AddItem(LineText(entry));
  });
}

std::string frmFolders::FolderID(const outlook::NameSpacePtr& oNameSpace, std::int32_t lDefaultFolder) {
  return TopLevel(
      {"frmFolders.FolderID(oNameSpace,lDefaultFolder)",
       [&] {
         return Values{Variant::Object("NameSpace", oNameSpace != nullptr), lDefaultFolder};
       },
       {},
       {},
       ERR_SAVE_ONLY},
      [&]() -> std::string {
        const outlook::FolderPtr olFolder = oNameSpace->GetDefaultFolder(lDefaultFolder);
        if (!olFolder) return {};
        return olFolder->EntryID() + "," + olFolder->StoreID();
      },
      std::string());
}

void frmFolders::cmdAddFolder_Click() {
  std::int32_t lItemCount = 0;
  std::string sFolderID, sFolderName;
  bool bMatch = false;
  TopLevel({"frmFolders.cmdAddFolder_Click",
            {},
            "lItemCount,sFolderID,sFolderName,bMatch",
            [&] {
              return Values{lItemCount, sFolderID, sFolderName, bMatch};
            }},
           [&] {
             outlook::FolderPtr olFolder;
             mActions::SelectFolder(olFolder, mShared::WindowObject::OfForm(*this, "frmFolders"));
             if (!olFolder) return;
             sFolderID = olFolder->EntryID() + "," + olFolder->StoreID();
             const outlook::NameSpacePtr olNameSpace = G().golApp->GetNamespace("MAPI");
             for (const auto& [lDefaultFolder, sName] : kDefaultFolders) {
               if (FolderID(olNameSpace, lDefaultFolder) == sFolderID) {
                 bMatch = true;
                 sFolderName = sName;
                 break;
               }
             }
             if (bMatch) {
               mTools::DialogBox("You selected the default " + sFolderName + " folder and this folder should only " +
                                     MessageBreak() +
                                     "be selected using the default folder options listed in the Options dialog.",
                                 64, "Default Folder Selected");
               return;
             }
             const std::string sFolderPath = olFolder->FolderPath();
             lItemCount = FolderList.ListCount();
             for (int i = 0; i < lItemCount; ++i) {
               if (FolderList.List(i) == sFolderPath) return;
             }
             FolderList.AddItem(sFolderPath);
             mcolWatchFolders.push_back({olFolder, {}, {}, {}});
             mbChanged = true;
           });
}

void frmFolders::cmdRemoveFolder_Click() {
  std::int32_t lFolderIndex = 0, lListIndex = -1;
  TopLevel({"frmFolders.cmdRemoveFolder_Click",
            {},
            "lFolderIndex,lListIndex",
            [&] {
              return Values{lFolderIndex, lListIndex};
            }},
           [&] {
             for (lFolderIndex = static_cast<std::int32_t>(mcolWatchFolders.size()); lFolderIndex >= 1;
                  --lFolderIndex) {
               const std::string sLine = LineText(mcolWatchFolders[static_cast<std::size_t>(lFolderIndex - 1)]);
               lListIndex = -1;
               for (int i = 0; i < FolderList.ListCount() && lListIndex < 0; ++i) {
                 if (FolderList.List(i) == sLine) lListIndex = i;
               }
               if (lListIndex < 0 || !FolderList.Selected(lListIndex)) continue;
               mcolWatchFolders.erase(mcolWatchFolders.begin() + (lFolderIndex - 1));
               FolderList.RemoveItem(lListIndex);
               mbChanged = true;
             }
           });
}

void frmFolders::cmdOk_Click() {
  TopLevel({"frmFolders.cmdOk_Click"}, [&] {
    if (mbChanged) SaveChanges();
    Unload();
  });
}

void frmFolders::cmdCancel_Click() {
  TopLevel({"frmFolders.cmdCancel_Click"}, [&] { Unload(); });
}

void frmFolders::Form_QueryUnload(int& Cancel, int UnloadMode) {
  TopLevel({"frmFolders.Form_QueryUnload(Cancel,UnloadMode)",
            [&] {
              return Values{Cancel, UnloadMode};
            }},
           [&] {
             if (UnloadMode == forms::vbFormControlMenu) Cancel = CloseForm() ? 0 : 1;
           });
}

bool frmFolders::CloseForm() {
  bool bClose = true;
  PassOn({"frmFolders.CloseForm"}, [&] {
    if (!mbChanged) return;
    // The unload under way goes ahead unless the user cancels.
    switch (mTools::DialogBox("Save changes to the folders list?", 563, "Save Folders?",
                              mShared::WindowObject::OfForm(*this, "frmFolders"))) {
      case 6:  // Yes
        SaveChanges();
        break;
      case 2:  // Cancel
        bClose = false;
        break;
      default:  // No
        break;
    }
  });
  return bClose;
}

void frmFolders::SaveChanges() {
  PassOn({"frmFolders.SaveChanges"}, [&] {
    mFolders::SaveFolders(mcolWatchFolders);
    mbChanged = false;
    mFolders::AddWatchFolders();
  });
}

void frmFolders::Form_Unload(int& Cancel) {
  TopLevel({"frmFolders.Form_Unload(Cancel)", [&] { return Values{Cancel}; }}, [&] {
    HuntERR31::Trace("frmFolders.Form_Unload");
    if (WindowState() == forms::vbNormal) {
      mSettings::SaveXMLSetting(kSection, "Width", vb::CLng(ScaleWidth()));
      mSettings::SaveXMLSetting(kSection, "Height", vb::CLng(ScaleHeight()));
    }
    mcolWatchFolders.clear();
  });
}

void frmFolders::Form_Resize() {
  // Each step goes on after a failing one (a window too small for the list).
  IgnoreErrors([&] { FolderList.Width(ScaleWidth() - 2 * FolderList.Left()); });
  IgnoreErrors([&] { FolderList.Height(ScaleHeight() - grpRightButtons.Height() - FolderList.Top()); });
  IgnoreErrors([&] { grpLeftButtons.Top(FolderList.Top() + FolderList.Height()); });
  IgnoreErrors([&] {
    grpRightButtons.Top(grpLeftButtons.Top());
    grpRightButtons.Left(ScaleWidth() - grpRightButtons.Width());
  });
  // The resizer takes this layout as the one it keeps in proportion.
  IgnoreErrors([&] {
    Resizer.Visible(false);
    Resizer.Visible(true);
  });
}

}  // namespace qy
