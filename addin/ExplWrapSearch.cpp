#include <string>

#include "addin/ExplWrap.h"
#include "addin/ExplWrapInternal.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Text.h"
#include "core/Vb.h"
#include "platform/win/Windows.h"

namespace qy {

using explwrap::FindDescendant;
using explwrap::HexHandle;
using explwrap::kSendFlags;
using HuntERR31::Trace;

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

}  // namespace qy
