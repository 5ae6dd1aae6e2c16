#include "addin/ExplWrap.h"

#include <string>

#include "addin/clsAddIn.h"
#include "addin/frmCategories.h"
#include "addin/mComboDoc.h"
#include "addin/mMenus.h"
#include "addin/mSinkExpl.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Inspector.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

using HuntERR31::Trace;

std::string HexHandle(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// The first window below hWndParent (depth-first) of the class, and with the
// text when one is given.
platform::HWND FindDescendant(platform::HWND hWndParent, const std::string& sClass, const std::string* sText) {
  platform::HWND found = 0;
  Win().EnumChildWindows(hWndParent, [&](platform::HWND hWnd) {
    if (!text::EqualsNoCase(Win().GetClassName(hWnd), sClass)) return true;
    if (sText && Win().GetWindowText(hWnd) != *sText) return true;
    found = hWnd;
    return false;
  });
  return found;
}

constexpr std::uint32_t kSendFlags = platform::SMTO_ABORTIFHUNG | platform::SMTO_BLOCK;

}  // namespace

ExplWrap::ExplWrap() = default;
ExplWrap::~ExplWrap() = default;

void ExplWrap::Explorer(const outlook::ExplorerPtr& oExplorer) {
  PassOn({"ExplWrap.Explorer(oExplorer)", [&] { return Values{Variant::Object("Explorer", oExplorer != nullptr)}; }},
         [&] {
           Trace("ExplWrap.Explorer ID:" + msExplWrapKey_);
           G().startTimes[2] = "  E" + msExplWrapKey_ + ": " + vb::TimeStamp(vb::Now());
           molExplorerClose_.Disconnect();
           molExplorer_ = oExplorer;
           if (molExplorer_) {
             std::weak_ptr<ExplWrap> weak = weak_from_this();
             molExplorerClose_ = molExplorer_->events.Close.Connect([weak] {
               if (auto self = weak.lock()) self->molExplorer_Close();
             });
           }
           if (G().gbOLStartupComplete) LoadExplorer("ExplWrap.Explorer");
         });
}

platform::HWND ExplWrap::hWndExplorer() {
  return PassOn({"ExplWrap.hWndExplorer", {}, "mhWndExplorer", [&] { return Values{HexHandle(mhWndExplorer_)}; }}, [&] {
    if (mhWndExplorer_ == 0) FindExplorerHandle("ExplWrap.hWndExplorer");
    return mhWndExplorer_;
  });
}

std::shared_ptr<frmCategories> ExplWrap::frmCategories() {
  if (!mfrmCategories_) mfrmCategories_ = std::make_shared<qy::frmCategories>();
  return mfrmCategories_;
}

void ExplWrap::FindExplorerHandle(const std::string& sSource) {
  std::string sCaption;
  PassOn(
      {"ExplWrap.FindExplorerHandle(sSource)", [&] { return Values{sSource}; },
       "sCaption,mhWndExplorer,mhWndComboBar,mhWndInstantSearch",
       [&] {
         return Values{sCaption, HexHandle(mhWndExplorer_), HexHandle(mhWndComboBar_), HexHandle(mhWndInstantSearch_)};
       }},
      [&] {
        HuntERR31::Check(molExplorer_ != nullptr, ERR_SAVE_ONLY, "The Explorer window handle could not be found.");
        sCaption = molExplorer_->Caption();
        mhWndExplorer_ = Win().FindWindow("rctrl_renwnd32", sCaption.c_str());
        HuntERR31::Check(mhWndExplorer_ != 0, ERR_SAVE_ONLY, "The Explorer window handle could not be found.");
        const std::int32_t lVersion = G().glOutlookVersion;
        if (lVersion >= 12) {
          mhWndInstantSearch_ = FindDescendant(mhWndExplorer_, lVersion == 12 ? "RichEdit20W" : "RichEdit60W", nullptr);
          HuntERR31::CheckContinue(mhWndInstantSearch_ != 0, ERR_SAVE_ONLY, "Instant search handle was not found.",
                                   "ExplWrap.FindExplorerHandle", "sSource", {sSource});
        }
        if (lVersion < 14 && molComboBar_) {
          const std::string sTitle = G().gsAppTitle;
          mhWndComboBar_ = FindDescendant(mhWndExplorer_, "MsoCommandBar", &sTitle);
          HuntERR31::CheckContinue(mhWndComboBar_ != 0, ERR_SAVE_ONLY, "The ComboBar handle could not be found.",
                                   "ExplWrap.FindExplorerHandle", "sSource", {sSource});
          AssignButtonKey();
        }
      });
}

void ExplWrap::AssignButtonKey() {
  TopLevel({"ExplWrap.AssignButtonKey",
            {},
            "mhWndExplorer,mhWndComboBar",
            [&] {
              return Values{HexHandle(mhWndExplorer_), HexHandle(mhWndComboBar_)};
            },
            ERR_SAVE_ONLY},
           [&] {
             if (G().glOutlookVersion >= 14 || !molComboBar_) return;
             office::CommandBarControlPtr oKey = molComboBar_->FindControl({}, {}, std::string("Key"));
             if (!oKey) {
               oKey = molComboBar_->Controls()->Add(office::msoControlButton, {}, {}, {}, true);
               oKey->Tag("Key");
               oKey->Visible(false);
             }
             oKey->Caption(msExplWrapKey_);
             oKey->Parameter(std::to_string(mhWndExplorer_));
             oKey->DescriptionText(std::to_string(mhWndComboBar_));
             if (mhWndComboBar_ != 0) oKey->HelpContextId(molComboBar_->Position());
           });
}

void ExplWrap::CreateComboBar() {
  PassOn({"ExplWrap.CreateComboBar"}, [&] {
    const std::string sTitle = G().gsAppTitle;
    office::CommandBarsPtr olBars = molExplorer_->CommandBars();
    office::CommandBarPtr olBar;
    IgnoreErrors([&] { olBar = olBars->Item(sTitle); });
    if (!olBar) olBar = olBars->Add(sTitle, office::msoBarTop, false, true);
    olBar->Visible(true);
    molComboBar_ = olBar;
    AssignButtonKey();
    FindExplorerHandle("ExplWrap.CreateComboBar");
  });
}

void ExplWrap::LoadExplorer(const std::string& sSource) {
  PassOn({"ExplWrap.LoadExplorer(sSource)", [&] { return Values{sSource}; }}, [&] {
    if (!molExplorer_ || mbExplorerLoaded_) return;
    mbExplorerLoaded_ = true;
    Trace("ExplWrap.LoadExplorer ID:" + msExplWrapKey_ + " Source:" + sSource);
    if (G().glOutlookVersion >= 14) {
      InitTaskPane();
    } else {
      CreateComboBar();
    }
  });
}

void ExplWrap::InitTaskPane() {
  PassOn({"ExplWrap.InitTaskPane"}, [&] {
    if (!molExplorer_ || !G().goCTPFactory || mbTaskPaneInitialized_) return;
    mbTaskPaneInitialized_ = true;
    Trace("ExplWrap.InitTaskPane ID:" + msExplWrapKey_);
    LoadTaskPane(false, false);
  });
}

void ExplWrap::LoadTaskPane(bool bUserLoad, bool bLockWindow) {
  PassOn({"ExplWrap.LoadTaskPane(bUserLoad,bLockWindow)",
          [&] {
            return Values{bUserLoad, bLockWindow};
          },
          "mhWndExplorer", [&] { return Values{HexHandle(mhWndExplorer_)}; }},
         [&] {
           Trace("ExplWrap.LoadTaskPane ID:" + msExplWrapKey_);
           const office::ICTPFactoryPtr factory = G().goCTPFactory;
           if (!factory) return;
           if (mhWndExplorer_ == 0) FindExplorerHandle("ExplWrap.LoadTaskPane");
           if (!molCTP_)
             molCTP_ = factory->CreateCTP(kTaskPaneProgID, kTaskPaneTitle,
                                          office::ObjectRef(office::ObjectKind::Explorer, molExplorer_, "Explorer"));
           // No layout is kept for the pane yet: it takes the place a window
           // without a saved layout gets, docked left, 163 wide, shown.
           molCTP_->DockPosition(static_cast<std::int32_t>(CTPDockPosition::Left));
           molCTP_->Width(163);
           molCTP_->Visible(true);
           if (bUserLoad) molCTP_->Visible(true);
           if (!molCTP_->Visible()) return;
           std::shared_ptr<qy::frmCategories> form = frmCategories();
           if (!form->Loaded()) {
             form->ExplWrap(shared_from_this());
             form->Explorer(molExplorer_);
             form->qyTaskPane(molCTP_->ContentControl());
             form->ExplWrapKey(msExplWrapKey_);
             form->hWndExplorer(mhWndExplorer_);
             form->Load();
           }
         });
}

bool ExplWrap::TaskPaneIsVisible() {
  return PassOn({"ExplWrap.TaskPaneIsVisible"}, [&] { return molCTP_ ? molCTP_->Visible() : false; });
}

std::string ExplWrap::CurrentSearchString(platform::HWND hWndInstantSearch) {
  std::string sText;
  return PassOn({"ExplWrap.CurrentSearchString(hWndInstantSearch)",
                 [&] { return Values{HexHandle(hWndInstantSearch)}; }, "sText,lLength,mhWndInstantSearch",
                 [&] {
                   return Values{sText, static_cast<std::int32_t>(text::Len(sText)), HexHandle(mhWndInstantSearch_)};
                 }},
                [&]() -> std::string {
                  if (hWndInstantSearch == 0) {
                    if (mhWndInstantSearch_ == 0) FindExplorerHandle("ExplWrap.Get_CurrentSearchString");
                    hWndInstantSearch = mhWndInstantSearch_;
                  }
                  if (hWndInstantSearch != 0 && Win().IsWindow(hWndInstantSearch))
                    sText = text::Left(Win().GetWindowText(hWndInstantSearch), 1023);
                  if (sText == "size:>=0") return {};
                  return sText;
                });
}

void ExplWrap::RefreshExplorerIcons(bool bRedrawExplorer, bool bReloadCategoryEditor) {
  PassOn({"ExplWrap.RefreshExplorerIcons(bRedrawExplorer,bReloadCategoryEditor)",
          [&] {
            return Values{bRedrawExplorer, bReloadCategoryEditor};
          }},
         [&] {
           Trace("ExplWrap.RefreshExplorerIcons ID:" + msExplWrapKey_);
           const bool bLoaded = mfrmCategories_ && mfrmCategories_->Loaded();
           if (G().glOutlookVersion == 12 && bRedrawExplorer && bLoaded) {
             mfrmCategories_->RedrawLockedClientWindow();
             Win().DoEvents();
           }
           if (bReloadCategoryEditor && mfrmCategories_ && mfrmCategories_->Loaded()) mfrmCategories_->RefreshIcons();
         });
}

void ExplWrap::RefreshMenuIcons() {
  PassOn({"ExplWrap.RefreshMenuIcons"}, [&] {
    const Globals& g = G();
    if (g.glOutlookVersion != 12) return;
    Trace("ExplWrap.RefreshMenuIcons ID:" + msExplWrapKey_);
    if (g.gbDerazozadeMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, 1, "ExplWrap.RefreshMenuIcons.1", false, false);
      Win().DoEvents();
      mComboDoc::UpdateRecentMenus("Tags");
      Win().DoEvents();
    }
    if (g.gbFilterMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, 2, "ExplWrap.RefreshMenuIcons.2", false, false);
      Win().DoEvents();
    }
    if (g.gbSearchMenu) {
      mMenus::LoadMenusByNodes(molComboBar_, g.gSearchEngineType, "ExplWrap.RefreshMenuIcons.3", false, false);
      Win().DoEvents();
    }
  });
}

void ExplWrap::SetExplorerCaption(const std::string& sCaption) {
  platform::LRESULT lResult = 0;
  PassOn({"ExplWrap.SetExplorerCaption(sCaption)", [&] { return Values{sCaption}; }, "lResult,mhWndExplorer",
          [&] {
            return Values{static_cast<std::int64_t>(lResult), HexHandle(mhWndExplorer_)};
          }},
         [&] {
           const platform::HWND hWnd = hWndExplorer();
           const platform::LRESULT lSent = Win().SendMessageTimeout(
               hWnd, platform::WM_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(sCaption.c_str()), kSendFlags, 1000,
               &lResult);
           HuntERR31::Check(lSent != 0, ERR_SAVE_ONLY,
                            "SendMessage timed out when attempting to write the caption to the Explorer window.");
           HuntERR31::Check(lResult == 1, ERR_SAVE_ONLY,
                            "SendMessage returned an invalid result when attempting to write the caption to the "
                            "Explorer window.");
         });
}

void ExplWrap::molExplorer_Close() {
  // Every step runs even when an earlier one failed (each records its own
  // failure in the error log).
  auto step = [&](auto&& body) {
    TopLevel({"ExplWrap.molExplorer_Close", {}, "msExplWrapKey", [&] { return Values{msExplWrapKey_}; }, ERR_SAVE_ONLY},
             body);
  };
  mbClosing_ = true;
  Trace("ExplWrap.molExplorer_Close ID:" + msExplWrapKey_);
  G().closeTimes[1] = "  E" + msExplWrapKey_ + ": " + vb::TimeStamp(vb::Now());
  const std::shared_ptr<ExplWrap> self = shared_from_this();
  if (!G().golApp) {
    step([&] { clsAddIn().UnInitHandler(); });
  } else {
    step([&] {
      if (mfrmCategories_ && mfrmCategories_->Loaded()) mfrmCategories_->Unload();
    });
    step([&] {
      if (molCTP_) {
        molCTP_->Delete();
        molCTP_.reset();
      }
    });
    step([&] { mSinkExpl::KillExpl(msExplWrapKey_, self); });
    step([&] {
      const outlook::ApplicationPtr olApp = G().golApp;
      if (!olApp) {
        clsAddIn().UnInitHandler();
        return;
      }
      if (molComboBar_) molComboBar_->Delete();
      if (!G().golApp || (olApp->Explorers()->Count() == 0 && olApp->Inspectors()->Count() == 0))
        clsAddIn().UnInitHandler();
    });
  }
  molExplorerClose_.Disconnect();
  molExplorer_.reset();
  mfrmCategories_.reset();
  molComboBar_.reset();
  molCTP_.reset();
}

}  // namespace qy
