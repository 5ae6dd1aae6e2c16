#include "addin/mSinkInsp.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "addin/InspWrap.h"
#include "addin/InspWrap2007.h"
#include "categories/mOutlookCategories.h"
#include "core/HuntERR31.h"
#include "core/ItemKinds.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/mSettings.h"
#include "platform/Ansi.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Item.h"
#include "platform/win/Windows.h"

namespace qy {
namespace {

// The module-level values of mSinkInsp.
struct mSinkInspState {
  // The number of the latest wrapper; never set back.
  std::int32_t mlInspWrapID = 0;
  // The registry in collection order.
  std::vector<std::pair<std::string, std::shared_ptr<InspWrapItem>>> colInspWraps;
  // The number behind "This item was sent:"; never set back.
  std::int32_t lItemID = 0;
};

mSinkInspState& S() {
  return P().State<mSinkInspState>();
}

using HuntERR31::Trace;

Variant ObjectValue(const char* typeName, bool isSet) {
  return Variant::Object(typeName, isSet);
}

std::shared_ptr<InspWrapItem> Lookup(const std::string& sKey) {
  for (const auto& [key, wrapper] : S().colInspWraps)
    if (key == sKey) return wrapper;
  return nullptr;
}

// A collection lookup of a key that is not there.
[[noreturn]] void RaiseNotInCollection() {
  Raise(VBERR_INVALID_CALL, "Invalid procedure call or argument");
}

// An object reference that is not set.
using HuntERR31::RaiseObjectNotSet;

// Whether the option of section "Options" is on (missing: on).
bool OptionOn(const std::string& sKey) {
  return mSettings::GetXMLSettingFlag("Options", sKey, true);
}

// --- Window helpers -----------------------------------------------------------

std::string Hex(platform::HWND hWnd) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(hWnd));
  return buf;
}

// The window's text as GetWindowTextA reads it into a buffer of 255: at most
// 254 characters. An empty or unreadable text fails (ERR_SAVE_ONLY).
std::string GetWndCaption(platform::HWND hWnd) {
  std::string sCaption;
  std::int64_t lLen = 0;
  return PassOn({"mTools.GetWndCaption(hWnd)", [&] { return Values{Hex(hWnd)}; }, "sCaption,lLen",
                 [&] {
                   return Values{sCaption, lLen};
                 }},
                [&] {
                  sCaption = text::Left(Win().GetWindowText(hWnd), 254);
                  lLen = static_cast<std::int64_t>(text::Len(sCaption));
                  HuntERR31::Check(lLen > 0, ERR_SAVE_ONLY, "GetWindowText failed");
                  return sCaption;
                });
}

// The window's class name, or the empty text when it cannot be read.
std::string GetWndClassName(platform::HWND hWnd) {
  std::string sBuffer;
  std::int64_t lLen = 0;
  return TopLevel(
      {"mTools.GetWndClassName(hWnd)", [&] { return Values{Hex(hWnd)}; }, "sBuffer,lLen",
       [&] {
         return Values{sBuffer, lLen};
       }},
      [&] {
        sBuffer = text::Left(Win().GetClassName(hWnd), 254);
        lLen = static_cast<std::int64_t>(text::Len(sBuffer));
        HuntERR31::Check(lLen > 0, ERR_CANCEL, "GetWndClassName failed");
        return sBuffer;
      },
      std::string());
}

// The window has the visible style (its own flag, whatever its parents show).
bool HasVisibleStyle(platform::HWND hWnd) {
  return (static_cast<std::uint32_t>(Win().GetWindowLong(hWnd, platform::GWL_STYLE)) & platform::WS_VISIBLE) != 0;
}

// The direct children of a window in Windows' order (parent 0: the top-level
// windows), as a FindWindowEx loop visits them.
std::vector<platform::HWND> Children(platform::HWND hWndParent) {
  std::vector<platform::HWND> children;
  platform::HWND hWnd = 0;
  while ((hWnd = Win().FindWindowEx(hWndParent, hWnd, nullptr, nullptr)) != 0) children.push_back(hWnd);
  return children;
}

platform::HWND FirstChild(platform::HWND hWnd) {
  if (hWnd == 0) return 0;
  return Win().GetWindow(hWnd, platform::GW_CHILD);
}

platform::HWND ChildTitled(platform::HWND hWndParent, const char* title) {
  return Win().FindWindowEx(hWndParent, 0, nullptr, title);
}

constexpr const char* kTagsNotFound = "The Taglocity Tags window handle was not found.";

}  // namespace

namespace mSinkInsp {

void AddInsp(const outlook::InspectorPtr& Inspector) {
  mSinkInspState& s = S();
  PassOn({"mSinkInsp.AddInsp(Inspector)", [&] { return Values{ObjectValue("Inspector", Inspector != nullptr)}; },
          "mlInspWrapID", [&] { return Values{s.mlInspWrapID}; }},
         [&] {
           if (!Inspector) RaiseObjectNotSet();
           outlook::ItemPtr item = Inspector->CurrentItem();
           if (Inspector->IsWordMail() && G().glOutlookVersion == 11) {
             HuntERR31::Check(OptionOn("WordMailItems"), ERR_CANCEL, "IsWordMail");
           } else {
             if (!item) RaiseObjectNotSet();
             // The item's kind decides, by its type: its option, or always
             // refused, or always wrapped (as an item of no listed type).
             const itemkinds::ItemKindOfObject found = itemkinds::KindOfObject(item);
             if (found.kind && found.kind->rule != itemkinds::WindowRule::Always) {
               HuntERR31::Check(found.kind->rule == itemkinds::WindowRule::Option && OptionOn(found.kind->optionKey),
                                ERR_CANCEL, found.itemClass->typeName);
             }
           }
           item.reset();
           ++s.mlInspWrapID;
           const std::string sKey = std::to_string(s.mlInspWrapID);
           auto objInspWrap = std::make_shared<InspWrap>();
           objInspWrap->Key(sKey);
           objInspWrap->Inspector(Inspector);
           s.colInspWraps.emplace_back(sKey, objInspWrap);
           Trace("mSinkInsp.AddInsp ID:" + sKey);
         });
}

void AddInsp2007(const outlook::InspectorPtr& Inspector) {
  mSinkInspState& s = S();
  PassOn({"mSinkInsp.AddInsp2007(Inspector)", [&] { return Values{ObjectValue("Inspector", Inspector != nullptr)}; },
          "mlInspWrapID", [&] { return Values{s.mlInspWrapID}; }},
         [&] {
           ++s.mlInspWrapID;
           const std::string sKey = std::to_string(s.mlInspWrapID);
           auto objInspWrap = std::make_shared<InspWrap2007>();
           objInspWrap->Key(sKey);
           objInspWrap->Inspector(Inspector);
           s.colInspWraps.emplace_back(sKey, objInspWrap);
           Trace("mSinkInsp.AddInsp2007 ID:" + sKey);
         });
}

namespace {

// The removal shared by KillInsp and KillInsp2007.
template <class Wrapper>
void Kill(const char* signature, const char* description, const char* traceName, const std::string& sInspWrapKey,
          const std::shared_ptr<Wrapper>& objInspWrap, const char* typeName) {
  PassOn({signature,
          [&] {
            return Values{sInspWrapKey, ObjectValue(typeName, objInspWrap != nullptr)};
          },
          {},
          {},
          ERR_SAVE_ONLY},
         [&] {
           std::shared_ptr<InspWrapItem> entry = Lookup(sInspWrapKey);
           if (!entry) RaiseNotInCollection();
           std::shared_ptr<Wrapper> objCheck = std::dynamic_pointer_cast<Wrapper>(entry);
           if (!objCheck) Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
           HuntERR31::Check(objCheck == objInspWrap, ERR_SAVE_ONLY, description);
           // The entry leaves the collection; the wrapper itself lives on while
           // its caller holds it.
           std::shared_ptr<InspWrapItem> removed;
           IgnoreErrors([&] {
             auto& col = S().colInspWraps;
             auto it = std::find_if(col.begin(), col.end(), [&](const auto& e) { return e.first == sInspWrapKey; });
             if (it != col.end()) {
               removed = std::move(it->second);
               col.erase(it);
             }
           });
           objCheck.reset();
           removed.reset();
           Trace(std::string(traceName) + " ID:" + sInspWrapKey);
         });
}

}  // namespace

void KillInsp(const std::string& sInspWrapKey, const std::shared_ptr<InspWrap>& objInspWrap) {
  Kill("mSinkInsp.KillInsp(sInspWrapKey,objInspWrap)", "Unexpected Error in KillInsp", "mSinkInsp.KillInsp",
       sInspWrapKey, objInspWrap, "InspWrap");
}

void KillInsp2007(const std::string& sInspWrapKey, const std::shared_ptr<InspWrap2007>& objInspWrap) {
  Kill("mSinkInsp.KillInsp2007(sInspWrapKey,objInspWrap)", "Unexpected Error in KillInsp2007", "mSinkInsp.KillInsp2007",
       sInspWrapKey, objInspWrap, "InspWrap2007");
}

std::shared_ptr<InspWrap> GetInspWrap(const std::string& sInspWrapKey) {
  return PassOn({"mSinkInsp.GetInspWrap(sInspWrapKey)", [&] { return Values{sInspWrapKey}; }}, [&] {
    std::shared_ptr<InspWrap> objInspWrap = std::dynamic_pointer_cast<InspWrap>(Lookup(sInspWrapKey));
    if (!objInspWrap)
      Raise(ERR_GENERAL, "An Inspector wrapper is missing from the collection.", "mSinkInsp.GetInspWrap");
    return objInspWrap;
  });
}

office::CommandBarPtr GetWordComboBar(const outlook::InspectorPtr& olInspector) {
  const std::string& gsAppTitle = G().gsAppTitle;
  std::int64_t lAppTitleLen = 0;
  return PassOn({"mSinkInsp.GetWordComboBar(olInspector)",
                 [&] { return Values{ObjectValue("Inspector", olInspector != nullptr)}; }, "gsAppTitle,lAppTitleLen",
                 [&] {
                   return Values{gsAppTitle, lAppTitleLen};
                 }},
                [&]() -> office::CommandBarPtr {
                  lAppTitleLen = static_cast<std::int64_t>(text::Len(gsAppTitle));
                  if (!olInspector) RaiseObjectNotSet();
                  office::CommandBarsPtr bars = AsWordDocument(olInspector->WordEditor())->CommandBars();
                  const std::int32_t count = bars->Count();
                  for (std::int32_t i = 1; i <= count; ++i) {
                    office::CommandBarPtr bar = bars->Item(i);
                    if (text::Left(bar->Name(), static_cast<std::size_t>(lAppTitleLen)) == gsAppTitle) return bar;
                  }
                  return nullptr;
                });
}

std::shared_ptr<InspWrap> GetWordInspWrap(const office::CommandBarPtr& olComboBar, std::string& sInspWrapKey) {
  return PassOn({"mSinkInsp.GetWordInspWrap(olComboBar,sInspWrapKey)",
                 [&] {
                   return Values{ObjectValue("CommandBar", olComboBar != nullptr), sInspWrapKey};
                 }},
                [&] {
                  if (!olComboBar) RaiseObjectNotSet();
                  std::string sKey = text::Replace(olComboBar->Name(), G().gsAppTitle + ".", "");
                  const std::size_t dot = text::InStr(sKey, ".");
                  if (dot > 0) sKey = text::Left(sKey, dot - 1);
                  sInspWrapKey = sKey;
                  return GetInspWrap(sInspWrapKey);
                });
}

void ResetInspWraps() {
  // The wrappers end after the collection has been emptied, so that nothing
  // they do on their way out meets a half-released registry.
  auto released = std::move(S().colInspWraps);
  S().colInspWraps.clear();
  released.clear();
}

void ReloadInspectors() {
  bool bTemplateCreated = false;
  PassOn({"mSinkInsp.ReloadInspectors", {}, "bTemplateCreated", [&] { return Values{bTemplateCreated}; }}, [&] {
    // A copy of the collection: the wrappers stay registered until their
    // removal 3 s later, and the new ones are added behind them.
    const auto entries = S().colInspWraps;
    for (const auto& [key, entry] : entries) {
      auto objInspWrap = std::dynamic_pointer_cast<InspWrap>(entry);
      if (!objInspWrap) continue;
      outlook::InspectorPtr olInspector = objInspWrap->Inspector();
      // A wrapper whose window has closed waits for its removal; it has no
      // window edited by Word any more.
      if (!olInspector || !olInspector->IsWordMail()) continue;
      if (!bTemplateCreated) {
        objInspWrap->CreateGlobalTemplate();
        bTemplateCreated = true;
      }
      // The window's document leaves its own template for the Normal one,
      // which is marked saved so that Word does not ask about it.
      word::DocumentPtr oWordDoc = AsWordDocument(olInspector->WordEditor());
      oWordDoc->AttachedTemplate("");
      oWordDoc->AttachedTemplate()->Saved(true);
      objInspWrap->KillWrapper();
    }
    const outlook::ApplicationPtr& golApp = G().golApp;
    if (!golApp) RaiseObjectNotSet();
    outlook::InspectorsPtr olInspectors = golApp->Inspectors();
    const std::int32_t count = olInspectors->Count();
    for (std::int32_t i = 1; i <= count; ++i) {
      outlook::InspectorPtr olInspector = olInspectors->Item(i);
      if (olInspector->IsWordMail()) AddInsp(olInspector);
    }
  });
}

void SetMeetingItemSent(const outlook::ItemPtr& oMeetingItem) {
  mSinkInspState& s = S();
  std::string sCategories;
  std::string sItemID;
  TopLevel({"mSinkInsp.SetMeetingItemSent(oMeetingItem)",
            [&] { return Values{ObjectValue("MeetingItem", oMeetingItem != nullptr)}; }, "sCategories,sItemID,lItemID",
            [&] {
              return Values{sCategories, sItemID, s.lItemID};
            },
            ERR_SAVE_ONLY},
           [&] {
             if (G().glOutlookVersion <= 11) return;
             if (!oMeetingItem) RaiseObjectNotSet();
             auto meeting = std::dynamic_pointer_cast<outlook::MeetingItem>(oMeetingItem);
             if (!meeting) throw outlook::NotSupported();
             std::shared_ptr<outlook::AppointmentItem> olAppt = meeting->GetAssociatedAppointment(false);
             if (!olAppt) return;
             if (olAppt->IsRecurring() && olAppt->RecurrenceState() != outlook::olApptMaster) return;
             sCategories = oMeetingItem->Categories();
             ++s.lItemID;
             sItemID = "This item was sent:" + std::to_string(s.lItemID);
             oMeetingItem->Categories(sItemID);
             // The window sending is the one of the meeting item itself: it
             // now shows the temporary text. Only the request Outlook makes
             // when the organiser sends his own meeting has no window; then
             // the window of that meeting's appointment is the one. An
             // attendee's calendar item open in another window is not.
             std::shared_ptr<InspWrapItem> objInspWrap;
             const auto entries = s.colInspWraps;
             const auto find = [&](const std::function<bool(const outlook::ItemPtr&)>& matches) {
               for (const auto& [key, entry] : entries) {
                 bool match = false;
                 IgnoreErrors([&] {
                   const outlook::ItemPtr item = entry->Item();
                   match = item && matches(item);
                 });
                 if (match) return entry;
               }
               return std::shared_ptr<InspWrapItem>();
             };
             objInspWrap = find([&](const outlook::ItemPtr& item) { return item->Categories() == sItemID; });
             if (!objInspWrap && olAppt->MeetingStatus() == outlook::olMeeting)
               objInspWrap = find([&](const outlook::ItemPtr& item) { return item == olAppt; });
             HuntERR31::Check(objInspWrap != nullptr, ERR_SAVE_ONLY, "Inspector Wrap was not found.");
             objInspWrap->Sent(true);
             objInspWrap->Categories(mOutlookCategories::FromOutlook(sCategories));
           });
}

void TagInspectorItem(const std::string& sCategories, const std::string& sCaption) {
  platform::HWND hWndTagsParent = 0, hWndItem = 0, hWndTagsChild = 0, hWndTags = 0;
  std::string sClassName;
  platform::LRESULT lResult = 0;
  const auto body = [&] {
    platform::Windows& win = Win();
    const std::int32_t glOutlookVersion = G().glOutlookVersion;
    // 1. The item window the user works in must be the one named.
    hWndTagsParent = win.GetActiveWindow();
    const platform::HWND hWndWindow = hWndTagsParent;
    HuntERR31::Check(text::Left(GetWndCaption(hWndTagsParent), 20) == text::Left(sCaption, 20), ERR_CANCEL,
                     "The window caption did not match.");
    hWndTagsChild = 0;
    bool bRegionFound = false;  // a form region found below the item form: no walk at step 6
    bool bWordRegion = false;
    if (glOutlookVersion < 12 && GetWndClassName(hWndTagsParent) == "OpusApp") {
      // 2. Word as the e-mail editor of Outlook 2003.
      platform::HWND hWndRegion = 0;
      for (platform::HWND hWndChild : Children(hWndTagsParent)) {
        if (!HasVisibleStyle(hWndChild)) continue;
        hWndRegion = ChildTitled(hWndChild, "ADXInspectorFormRegion");
        if (hWndRegion != 0) {
          hWndItem = hWndChild;
          break;
        }
      }
      HuntERR31::Check(hWndRegion != 0, ERR_CANCEL, kTagsNotFound);
      hWndTagsParent = hWndRegion;
      hWndTagsChild = 0;
      bWordRegion = true;
    } else {
      // 3. Outlook's own item window: the item form is dialog item 103.
      hWndItem = win.GetDlgItem(hWndTagsParent, 103);
      if (glOutlookVersion < 13) {
        const platform::HWND hWndRegion = ChildTitled(hWndTagsParent, "ADXInspectorFormRegion");
        if (hWndRegion != 0) {
          hWndTagsParent = hWndRegion;
          hWndTagsChild = hWndRegion;
          bRegionFound = true;
        }
      } else {
        hWndTagsParent = hWndItem;
      }
    }
    if (!bRegionFound && !bWordRegion) {
      // 4. Into the region's forms host.
      for (platform::HWND hWndChild : Children(hWndTagsParent)) {
        if (!GetWndClassName(hWndChild).starts_with("WindowsForms10.Window.8")) continue;
        if (FirstChild(hWndChild) == 0) continue;
        hWndTagsChild = hWndChild;
        hWndTagsParent = hWndChild;
        break;
      }
      // 5. The panel that holds the "Tags:" label.
      for (platform::HWND hWndChild : Children(hWndTagsParent)) {
        if (!HasVisibleStyle(hWndChild)) continue;
        if (ChildTitled(hWndChild, "Tags:") == 0) continue;
        hWndTagsChild = hWndChild;
        hWndTagsParent = hWndChild;
        break;
      }
    }
    // 6. The box's host.
    hWndTags = FirstChild(hWndTagsParent);
    if (!bRegionFound) {
      for (platform::HWND hWndChild : Children(hWndTagsParent)) {
        if (!HasVisibleStyle(hWndChild)) continue;
        const platform::HWND hWndGrandChild = FirstChild(FirstChild(hWndChild));
        if (hWndGrandChild == 0) continue;
        hWndTags = hWndGrandChild;
        break;
      }
    }
    HuntERR31::Check(hWndTags != 0, ERR_CANCEL, kTagsNotFound);
    // 8. The rich edit box itself.
    platform::HWND hWndBox = 0;
    for (platform::HWND hWndChild : Children(hWndTags)) {
      sClassName = GetWndClassName(hWndChild);
      if (text::InStr(sClassName, "RichEdit") > 0) {
        hWndBox = hWndChild;
        break;
      }
    }
    HuntERR31::Check(hWndBox != 0, ERR_CANCEL, kTagsNotFound);
    hWndTags = hWndBox;
    // The box must lie inside the item window being tagged: a search that
    // left it (an item window without its item form) never writes into
    // another program's window.
    HuntERR31::Check(hWndWindow != 0 && win.IsChild(hWndWindow, hWndTags), ERR_CANCEL, kTagsNotFound);
    // 9. The text, through the system's ANSI code page.
    HuntERR31::Check(win.SetWindowText(hWndTags, platform::ansi::ToUtf8(platform::ansi::FromUtf8(sCategories))),
                     ERR_SAVE_ONLY, "The window text could not be set.");
    // 10. A click into the box makes Taglocity take the text.
    if (win.SendMessageTimeout(hWndTags, platform::WM_LBUTTONDOWN, 0, 0,
                               platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG, 1000, &lResult) != 0) {
      win.SendMessageTimeout(hWndTags, platform::WM_LBUTTONUP, 0, 0, platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG,
                             1000, &lResult);
    }
    // 11. The keyboard focus back to the item.
    win.SetFocus(hWndItem);
  };
  // ERR_CANCEL (caption mismatch, box not found) stays silent; every other
  // failure is only logged.
  Handled({"mSinkInsp.TagInspectorItem(sCategories,sCaption)",
           [&] {
             return Values{sCategories, sCaption};
           },
           "hWndTagsParent,hWndItem,hWndTagsChild,hWndTags,sClassName,lResult",
           [&] {
             return Values{static_cast<std::int64_t>(hWndTagsParent),
                           static_cast<std::int64_t>(hWndItem),
                           static_cast<std::int64_t>(hWndTagsChild),
                           static_cast<std::int64_t>(hWndTags),
                           sClassName,
                           static_cast<std::int64_t>(lResult)};
           }},
          body, {.cleanUp = [](Failure& failure) {
            if (failure.error.number != ERR_CANCEL) failure.error.number = ERR_SAVE_ONLY;
          }});
}

std::string ParentName(const outlook::ItemPtr& oItem) {
  std::string sName;
  IgnoreErrors([&] {
    if (!oItem) return;
    outlook::FolderPtr olFolder = oItem->Parent();
    if (olFolder) sName = olFolder->Name();
  });
  return sName;
}

std::vector<std::string> InspWrapKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, wrapper] : S().colInspWraps) keys.push_back(key);
  return keys;
}

std::shared_ptr<InspWrapItem> InspWrapEntry(const std::string& sInspWrapKey) {
  return Lookup(sInspWrapKey);
}

}  // namespace mSinkInsp
}  // namespace qy
