#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/outlook/Explorer.h"
#include "platform/win/Windows.h"

namespace qy {

using explwrap::FindDescendant;
using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;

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

}  // namespace qy
