/*
 * Keeps one ExplWrap per registered main window in an ordered list, under a running number used as
 * text key. AddExpl makes and appends a wrapper, KillExpl takes one out, and GetExplWrap finds one
 * by position, key, toolbar or window. The notifications to all main windows walk a copy of that
 * list, so a wrapper may leave it during the walk. RefreshColorIcons first settles whether icons
 * changed at all and only then redraws windows, menus and editors.
 */
#include "addin/mSinkExpl.h"

#include <utility>

#include "addin/ExplWrap.h"
#include "builder/frmClipboard.h"
#include "builder/frmEditor.h"
#include "builder/frmReport.h"
#include "builder/mEditor.h"
#include "core/HuntERR31.h"
#include "core/OnFailure.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "editor/frmCategories.h"
#include "menus/mComboDoc.h"
#include "menus/mMenus.h"
#include "menus/mRibbonBar.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy::mSinkExpl {
namespace {

// The module's two variables: the keyed list of wrappers in insertion order
// and the number of the last wrapper made.
struct SinkExplState {
  // Order matters: the front entry is the oldest wrapper still held, which GetExplWrap returns for
  // bFirstWrap.
  std::vector<std::pair<std::string, ExplWrapPtr>> mcolExplWraps;
  // Counts wrappers made, not wrappers held. It does not go down when one leaves, so a key is not
  // given out twice until ResetExplWraps sets it back to 0.
  std::int32_t mlExplWrapID = 0;
};

SinkExplState& S() {
  return P().State<SinkExplState>();
}

using HuntERR31::Trace;

// These helpers describe an object by its type name and whether it is null, so reporting arguments
// makes no call on the object itself.
Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}
Variant ComboBarArg(const office::CommandBarPtr& olComboBar) {
  return Variant::Object("CommandBar", olComboBar != nullptr);
}
Variant WrapArg(const ExplWrapPtr& oExplWrap) {
  return Variant::Object("ExplWrap", oExplWrap != nullptr);
}
// The cast keeps the low 32 bits, which are the significant ones of a Windows window handle.
std::string HexHandle(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// The wrappers as they are now: a loop goes on over the wrappers it started
// with even when one of them leaves the list meanwhile.
std::vector<ExplWrapPtr> Snapshot() {
  // The copied shared pointers also keep each wrapper alive until the loop is done, even after
  // KillExpl has erased its entry.
  std::vector<ExplWrapPtr> out;
  for (auto& entry : S().mcolExplWraps) out.push_back(entry.second);
  return out;
}

// The editor notifications: every loaded Category Editor in list order;
// editors that were never loaded are skipped.
template <class Fn>
void ForEachLoadedEditor(Fn&& fn) {
  for (const ExplWrapPtr& oExplWrap : Snapshot()) {
    // frmCategories() has to give an object even for an editor that was never loaded, as Loaded()
    // is asked on it. The local pointer holds the form while fn runs.
    const std::shared_ptr<frmCategories> form = oExplWrap->frmCategories();
    if (form->Loaded()) fn(*form);
  }
}

}  // namespace

// --- The wrapper registry ----------------------------------------------------

void AddExpl(const outlook::ExplorerPtr& olExplorer) {
  SinkExplState& s = S();
  PassOn({"mSinkExpl.AddExpl(olExplorer)", [&] { return Values{ExplorerArg(olExplorer)}; }, "mlExplWrapID",
          [&] { return Values{s.mlExplWrapID}; }},
         [&] {
           const outlook::ApplicationPtr olApp = G().golApp;
           HuntERR31::Check(olApp != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
           const std::int32_t lExplorers = olApp->Explorers()->Count();
           // Catches a second wrapper for the same window: one number given out while Outlook
           // counts one Explorer. With two Explorers the condition holds, and once the number is
           // past 1 this test no longer applies.
           HuntERR31::CheckContinue(!(s.mlExplWrapID == 1 && lExplorers == 1), ERR_SAVE_ONLY,
                                    "Second Explorer Wrap Error", "mSinkExpl.AddExpl", "mlExplWrapID",
                                    {s.mlExplWrapID});
           // Raised before use, so the first key is "1". The number stays taken when a later step
           // fails.
           ++s.mlExplWrapID;
           const std::string sKey = std::to_string(s.mlExplWrapID);
           Trace("mSinkExpl.AddExpl ID:" + sKey);
           auto oExplWrap = std::make_shared<ExplWrap>();
           oExplWrap->Key(sKey);
           oExplWrap->Explorer(olExplorer);
           // The wrapper enters the list last, so a failure while it is given its window leaves no
           // half-made entry. Until then a lookup by key does not find it.
           s.mcolExplWraps.emplace_back(sKey, oExplWrap);
         });
}

void LoadExplorers() {
  PassOn({"mSinkExpl.LoadExplorers"}, [&] {
    Trace("mSinkExpl.LoadExplorers");
    // A failure that comes out of one wrapper ends the loop, and the wrappers after it are not
    // loaded.
    for (const ExplWrapPtr& oExplWrap : Snapshot()) oExplWrap->LoadExplorer("mSinkExpl.LoadExplorers");
  });
}

// Tries one way only, in this order: the first wrapper, the given key, the toolbar before version
// 14, and otherwise the window itself. The reference parameters are outputs too: a bar, Explorer
// or key found on the way is left in them for the caller. The result is not null, because finding
// nothing raises ERR_SAVE_ONLY.
ExplWrapPtr GetExplWrap(outlook::ExplorerPtr& olExplorer, office::CommandBarPtr& olComboBar, std::string& sExplWrapKey,
                        bool bFirstWrap) {
  return PassOn({"mSinkExpl.GetExplWrap(olComboBar,olExplorer,sExplWrapKey,bFirstWrap)",
                 [&] {
                   return Values{ComboBarArg(olComboBar), ExplorerArg(olExplorer), sExplWrapKey, bFirstWrap};
                 }},
                [&]() -> ExplWrapPtr {
                  ExplWrapPtr oExplWrap;
                  if (bFirstWrap) {
                    if (!S().mcolExplWraps.empty()) oExplWrap = S().mcolExplWraps.front().second;
                  } else if (!sExplWrapKey.empty()) {
                    oExplWrap = GetExplWrapByKey(sExplWrapKey);
                  } else if (G().glOutlookVersion < 14) {
                    // A bar passed in decides alone; olExplorer is then neither read nor filled
                    // in.
                    if (!olComboBar) {
                      EnsureExplorer(olExplorer);
                      if (olExplorer) olComboBar = olExplorer->CommandBars()->Item(G().gsAppTitle);
                    }
                    if (olComboBar) {
                      // The third argument of FindControl is the Tag: the control tagged "Key"
                      // carries the wrapper's key as its caption. sExplWrapKey takes that caption
                      // even when no wrapper has the key.
                      const office::CommandBarControlPtr oKey = olComboBar->FindControl({}, {}, std::string("Key"));
                      if (oKey) {
                        sExplWrapKey = oKey->Caption();
                        oExplWrap = GetExplWrapByKey(sExplWrapKey);
                      }
                    }
                  } else {
                    EnsureExplorer(olExplorer);
                    if (olExplorer) {
                      for (const ExplWrapPtr& oWrap : Snapshot()) {
                        // Compares the pointers, so another object standing for the same window
                        // does not match here; the caption comparison below is for that case.
                        if (oWrap->Explorer() == olExplorer) {
                          oExplWrap = oWrap;
                          break;
                        }
                      }
                      if (!oExplWrap) GetExplWrapFromCaption(olExplorer, oExplWrap);
                    }
                  }
                  // Reached with null when the list is empty, the key is unknown, or no bar, "Key"
                  // control or Explorer was found. GetExplWrapFromCaption raises its own failure.
                  HuntERR31::Check(oExplWrap != nullptr, ERR_SAVE_ONLY, "Explorer Wrap was not found.");
                  return oExplWrap;
                });
}

// An unknown key gives null, not a failure, so the caller has to test the result. Keys are
// compared as text.
ExplWrapPtr GetExplWrapByKey(const std::string& sKey) {
  ExplWrapPtr oExplWrap;
  IgnoreErrors([&] {
    for (auto& entry : S().mcolExplWraps) {
      if (entry.first == sKey) {
        oExplWrap = entry.second;
        break;
      }
    }
  });
  return oExplWrap;
}

// Finds out whether two Explorer objects mean the same window by changing the caption through the
// wrapper and reading it back through olExplorer. With two windows captioned "Inbox" and keys 1
// and 3, the first is set to "Inbox1"; if olExplorer still reads "Inbox" it is put back, and
// "Inbox3" is tried on the second.
void GetExplWrapFromCaption(outlook::ExplorerPtr& olExplorer, ExplWrapPtr& oExplWrap) {
  std::string sCaption;
  std::string sNewCaption;
  PassOn({"mSinkExpl.GetExplWrapFromCaption(olExplorer,oExplWrap)",
          [&] {
            return Values{ExplorerArg(olExplorer), WrapArg(oExplWrap)};
          },
          "sCaption,sNewCaption",
          [&] {
            return Values{sCaption, sNewCaption};
          },
          ERR_SAVE_ONLY},
         [&] {
           HuntERR31::Check(olExplorer != nullptr, VBERR_OBJECT_NOT_SET,
                            "Object variable or With block variable not set");
           sCaption = olExplorer->Caption();
           for (const ExplWrapPtr& oWrap : Snapshot()) {
             const outlook::ExplorerPtr& olWrapExplorer = oWrap->Explorer();
             // A window whose caption differs already cannot be the one, so it is passed over
             // without its caption being touched.
             if (!olWrapExplorer || olWrapExplorer->Caption() != sCaption) continue;
             sNewCaption = sCaption + oWrap->Key();
             oWrap->SetExplorerCaption(sNewCaption);
             // The marked window gets its caption back before a failure of
             // the read goes on.
             OnFailure restore([&] { IgnoreErrors([&] { oWrap->SetExplorerCaption(sCaption); }); });
             const bool bMarked = olExplorer->Caption() == sNewCaption;
             // Dismissed before the regular restore, so the guard does not write the caption a
             // second time. A failure of that regular write is passed on, unlike one inside the
             // guard.
             restore.Dismiss();
             oWrap->SetExplorerCaption(sCaption);
             if (bMarked) {
               oExplWrap = oWrap;
               return;
             }
           }
           // Every wrapper has been tried without a match; oExplWrap is left as it came in.
           HuntERR31::Check(false, ERR_SAVE_ONLY, "Explorer Wrap was not found.");
         });
}

// The key must be held and must belong to objExplWrap. Numbers start again after ResetExplWraps,
// so a wrapper from before it can carry a key that now belongs to a newer one; the comparison
// keeps that newer one in the list.
void KillExpl(const std::string& sExplWrapKey, const ExplWrapPtr& objExplWrap) {
  PassOn({"mSinkExpl.KillExpl(sExplWrapKey,objExplWrap)",
          [&] {
            return Values{sExplWrapKey, WrapArg(objExplWrap)};
          }},
         [&] {
           auto& list = S().mcolExplWraps;
           auto it = list.begin();
           while (it != list.end() && it->first != sExplWrapKey) ++it;
           // Has to come before the comparison below, which reads through the iterator.
           if (it == list.end()) Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
           HuntERR31::Check(it->second == objExplWrap, ERR_SAVE_ONLY, "Unexpected Error in KillExpl");
           // This may release the last reference to the wrapper. sExplWrapKey is read once more
           // afterwards, so it must not refer to a string held by the entry or the wrapper.
           IgnoreErrors([&] { list.erase(it); });
           Trace("mSinkExpl.KillExpl ID:" + sExplWrapKey);
         });
}

void ResetExplWraps() {
  SinkExplState& s = S();
  // The next wrapper gets key "1" again, and the check for a second wrapper in AddExpl applies
  // anew.
  s.mlExplWrapID = 0;
  // The wrappers go after the list is empty, so that nothing they do on
  // their way out finds them.
  std::vector<std::pair<std::string, ExplWrapPtr>> old;
  old.swap(s.mcolExplWraps);
  old.clear();
}

void UnloadCategoryEditors() {
  TopLevel({"mSinkExpl.UnloadCategoryEditors", {}, {}, {}, ERR_SAVE_ONLY}, [&] {
    for (const ExplWrapPtr& oExplWrap : Snapshot()) {
      // The local pointer keeps the form alive until its Unload has returned.
      const std::shared_ptr<frmCategories> form = oExplWrap->frmCategories();
      if (form->Loaded()) form->Unload();
    }
  });
}

// Gives a copy: later changes to the list do not show in it, and its wrappers live on as long as
// the caller keeps it.
std::vector<ExplWrapPtr> ExplWraps() {
  return Snapshot();
}

// --- Notifications to all main windows ---------------------------------------------

void UpdateCEThemes(const std::string& sSource) {
  PassOn({"mSinkExpl.UpdateCEThemes(sSource)", [&] { return Values{sSource}; }}, [&] {
    Trace("mSinkExpl.UpdateCEThemes");
    ForEachLoadedEditor([&](frmCategories& form) { form.UpdateCETheme(sSource); });
  });
}

void ResetCEDisableCatActions() {
  PassOn({"mSinkExpl.ResetCEDisableCatActions"},
         [&] { ForEachLoadedEditor([](frmCategories& form) { form.ResetDisableCatActions(); }); });
}

void ReloadCEMasterCategories() {
  PassOn({"mSinkExpl.ReloadCEMasterCategories"},
         [&] { ForEachLoadedEditor([](frmCategories& form) { form.ReloadMasterCategories(); }); });
}

void ReloadCEConstraints() {
  PassOn({"mSinkExpl.ReloadCEConstraints"}, [&] {
    Trace("mSinkExpl.ReloadCEConstraints");
    ForEachLoadedEditor([](frmCategories& form) { form.ReloadConstraints(); });
  });
}

void RefreshColorIcons(const std::string& sSource, bool bReloadMenuBuilder, bool bRedrawExplorers, bool bReloadMenus,
                       bool bReloadCategoryEditors, bool& bIconChanges) {
  platform::HWND hWndOutlook = 0;
  PassOn({"mSinkExpl.RefreshColorIcons(sSource,bReloadMenuBuilder,bRedrawExplorers,bReloadMenus,"
          "bReloadCategoryEditors,bIconChanges)",
          [&] {
            return Values{sSource,      bReloadMenuBuilder,     bRedrawExplorers,
                          bReloadMenus, bReloadCategoryEditors, bIconChanges};
          },
          "hWndOutlook", [&] { return Values{HexHandle(hWndOutlook)}; }},
         [&] {
           Globals& g = G();
           Trace("mSinkExpl.RefreshColorIcons MenuBuilder:" + vb::BoolText(bReloadMenuBuilder) +
                 ", Explorers:" + vb::BoolText(bRedrawExplorers) + ", Menus:" + vb::BoolText(bReloadMenus) +
                 ", CEs:" + vb::BoolText(bReloadCategoryEditors));
           // True on entry means the caller already knows of a change, so the categories are not
           // loaded here. Otherwise the load decides, and its answer goes back to the caller;
           // without a change nothing below runs.
           if (!bIconChanges)
             bIconChanges =
                 mRibbonBar::Load2007CategoriesCollection("mSinkExpl.RefreshColorIcons", sSource, nullptr, true);
           if (!bIconChanges) return;
           platform::Windows& win = Win();
           if (bRedrawExplorers) {
             // RDW_UPDATENOW makes each window repaint before RedrawWindow returns, and
             // RDW_ALLCHILDREN takes its child windows along.
             constexpr std::uint32_t kRedrawAll =
                 platform::RDW_INVALIDATE | platform::RDW_ALLCHILDREN | platform::RDW_UPDATENOW;  // 0x181
             hWndOutlook = win.FindWindowEx(0, 0, "rctrl_renwnd32", nullptr);
             while (hWndOutlook != 0) {
               win.RedrawWindow(hWndOutlook, nullptr, kRedrawAll);
               // The last window found is the point to go on from; the search started with 0 to
               // get the first one.
               hWndOutlook = win.FindWindowEx(0, hWndOutlook, "rctrl_renwnd32", nullptr);
             }
           }
           if (bReloadMenus) {
             mRibbonBar::InvalidateRibbons("RootMenu", 31);
             // The inspectors are walked only when at least one note window exists.
             if (win.FindWindowEx(0, 0, "rctrl_notewnd32", nullptr) != 0) RefreshNoteIcons();
           }
           if (bReloadMenuBuilder && MB().gbReportLoaded) {
             // Each of the three parts is left alone while it is being edited; the order is
             // synchronised only when glView is 1 as well.
             if (!frmReport::Instance().ReportEditing()) frmReport::Instance().RefreshIcons();
             if (!frmEditor::Instance().EditorEditing() && MB().glView == 1) mEditor::SyncReportOrder();
             if (!frmClipboard::Instance().ClipboardEditing()) frmClipboard::Instance().RefreshIcons();
           }
           // Runs for each wrapper whatever the flags say; the two that concern a window are
           // handed on for it to decide.
           for (const ExplWrapPtr& oExplWrap : Snapshot())
             oExplWrap->RefreshExplorerIcons(bRedrawExplorers, bReloadCategoryEditors);
           // On version 12 each window's menu icons come first, then the recent menus whose option
           // is switched on.
           if (bReloadMenus && g.glOutlookVersion == 12) {
             for (const ExplWrapPtr& oExplWrap : Snapshot()) oExplWrap->RefreshMenuIcons();
             if (g.gbDerazozadeMenu) mComboDoc::UpdateRecentMenus("Tags");
             if (g.gbFilterMenu) mComboDoc::UpdateRecentMenus("Filters");
             if (g.gbSearchMenu) mComboDoc::UpdateRecentMenus("Searches");
           }
         });
}

void RefreshNoteIcons() {
  PassOn({"mSinkExpl.RefreshNoteIcons"}, [&] {
    const outlook::ApplicationPtr olApp = G().golApp;
    HuntERR31::Check(olApp != nullptr, VBERR_OBJECT_NOT_SET, "Object variable or With block variable not set");
    const outlook::InspectorsPtr olInspectors = olApp->Inspectors();
    // Outlook collections count from 1. The count is read once, so the loop relies on no inspector
    // closing while it runs.
    const std::int32_t lCount = olInspectors->Count();
    for (std::int32_t i = 1; i <= lCount; ++i) {
      const outlook::InspectorPtr olInspector = olInspectors->Item(i);
      const outlook::ItemPtr olItem = olInspector->CurrentItem();
      if (!olItem || olItem->Class() != outlook::olNote) continue;
      office::CommandBarPtr olComboBar;
      // A note window without the add-in's bar leaves olComboBar null; its menus are skipped, but
      // the note is still redrawn.
      IgnoreErrors([&] { olComboBar = olInspector->CommandBars()->Item(G().gsAppTitle); });
      if (olComboBar) {
        // Failures of these two calls are not ignored: one would end the loop before this note is
        // redrawn.
        mMenus::LoadMenusByNodes(olComboBar, 64, "mSinkExpl.RefreshNoteIcons", false, false);
        mComboDoc::UpdateRecentInspCatMenu(olComboBar, false);
      }
      // Writing the categories back redraws the note in its colour.
      const std::string sCategories = olItem->Categories();
      // The text is the one just read, so the note keeps its categories; no save is made here.
      olItem->Categories(sCategories);
    }
  });
}

}  // namespace qy::mSinkExpl
