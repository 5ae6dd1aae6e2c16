/*
 * Carries a task pane's dock position, size and visibility to and from four attributes of the
 * layout element that mLayouts finds for an Explorer window. Saving and loading both go through
 * LayoutAttributes, which locates the attributes in one walk, and address them by their index in
 * kLayoutNames. The screen position of a floating pane takes a separate path: a save hands it to
 * SaveTaskPaneFloatPosition, and LoadTaskPaneFloatPosition applies it once the pane has a window
 * of its own. That function's false result means "not yet", so its caller has to ask again.
 */
#include "settings_ui/layouts/mSettingsTaskPane.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "core/WindowLock.h"
#include "core/XmlBuild.h"
#include "core/mSettings.h"
#include "core/mShared.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"

namespace qy::mSettings {

namespace {

constexpr std::int32_t kDefaultWidth = 163;
constexpr const char* kFloatSection = "Category Editor";
// Doubles as the default passed to GetXMLSetting, so a setting that is missing and one that holds
// -999 are treated alike.
constexpr std::int32_t kNoPosition = -999;

Variant PaneArg(const office::CustomTaskPanePtr& olCTP) {
  return Variant::Object("CustomTaskPane", olCTP != nullptr);
}
Variant ExplorerArg(const outlook::ExplorerPtr& olExplorer) {
  return Variant::Object("Explorer", olExplorer != nullptr);
}
Variant ContentArg(const office::TaskPaneContentPtr& qyTaskPane) {
  return Variant::Object("qyTaskPane", qyTaskPane != nullptr);
}
std::string H(platform::HWND hWnd) {
  return vb::Hex(static_cast<std::int32_t>(hWnd));
}

// The pane's four layout attributes, in the order they are written.
constexpr const char* kLayoutNames[] = {"DockPosition", "Width", "Height", "Visible"};
// The functions below use the bare indexes 0 DockPosition, 1 Width, 2 Height and 3 Visible, so a
// reordering of the names has to be followed in both the save and the load.
constexpr std::size_t kLayoutCount = std::size(kLayoutNames);

// The first attribute of each layout name on the element (null where there
// is none), found in one walk over its attributes.
struct LayoutAttributes {
  // Kept so that Read can search again for an attribute that was missing during the walk.
  pugi::xml_node element;
  pugi::xml_attribute at[kLayoutCount];

  explicit LayoutAttributes(const pugi::xml_node& oElement) : element(oElement) {
    unsigned found = 0;
    // One bit for each name: with four names this is 15, and the walk ends as soon as found
    // reaches it.
    constexpr unsigned kAll = (1U << kLayoutCount) - 1;
    for (pugi::xml_attribute a = oElement.first_attribute(); a && found != kAll; a = a.next_attribute()) {
      const char* sName = a.name();
      for (std::size_t i = 0; i < kLayoutCount; ++i) {
        const unsigned bit = 1U << i;
        // Skipping a name whose bit is set keeps the first of two equal attributes, as a lookup by
        // name would. The first letters D, W, H and V differ, so most mismatches are settled
        // without strcmp.
        if ((found & bit) || sName[0] != kLayoutNames[i][0] || std::strcmp(sName, kLayoutNames[i]) != 0) continue;
        at[i] = a;
        found |= bit;
        break;
      }
    }
  }
  // The attribute as read now: one missing at the walk is looked for again
  // (a handler of the pane's changes may have written it since).
  pugi::xml_attribute Read(std::size_t i) const { return at[i] ? at[i] : element.attribute(kLayoutNames[i]); }
};

// Writes one layout attribute as xml::Set does (appended after the others
// when missing); an attribute that already holds the text is left as it is.
void SetLayout(pugi::xml_node oElement, LayoutAttributes& attributes, std::size_t i, const char* sValue) {
  // A reference, so an attribute appended below is also remembered in the caller's table.
  pugi::xml_attribute& a = attributes.at[i];
  if (a && std::strcmp(a.value(), sValue) == 0) return;
  if (!a) a = oElement.append_attribute(kLayoutNames[i]);
  // set_value fails on an empty handle, which is what append_attribute returns when it could not
  // add the attribute.
  if (!a.set_value(sValue)) HuntERR31::RaiseObjectNotSet();
}

// A whole number as text, as std::to_string writes it.
struct NumberText {
  // The longest value, -2147483648, takes 11 characters and the terminator one more, so 16 are
  // enough.
  char text[16];
  explicit NumberText(std::int32_t n) {
    // to_chars writes no terminator; the limit given to it keeps one byte free for the one set
    // next.
    const auto end = std::to_chars(text, text + sizeof text - 1, n).ptr;
    *end = '\0';
  }
};

}  // namespace

platform::HWND TaskPaneTopWindow(const office::TaskPaneContentPtr& qyTaskPane) {
  // Raised here because the handle is asked of the object itself; LoadTaskPaneFloatPosition turns
  // this failure into its false result.
  if (!qyTaskPane) HuntERR31::RaiseObjectNotSet();
  return Win().GetAncestor(static_cast<platform::HWND>(qyTaskPane->Hwnd()), platform::GA_ROOT);
}

void SaveTaskPaneLayout(const office::CustomTaskPanePtr& olCTP, const outlook::ExplorerPtr& olExplorer) {
  PassOn({"mSettings.SaveTaskPaneLayout(olCTP,olExplorer)",
          [&] {
            return Values{PaneArg(olCTP), ExplorerArg(olExplorer)};
          }},
         [&] {
           HuntERR31::Trace("mSettings.SaveTaskPaneLayout");
           bool bTaskPane = true;
           const pugi::xml_node oTaskPane = mLayouts::GetLayoutDocksElement(olExplorer, true, bTaskPane);
           // Tested before the pane, so a window whose scope cannot be told ends quietly even with
           // a null pane.
           if (!oTaskPane) return;
           if (!olCTP) HuntERR31::RaiseObjectNotSet();
           LayoutAttributes attributes(oTaskPane);
           // Read once, so the position written and the floating test at the end rest on the same
           // value.
           const std::int32_t lDockPosition = olCTP->DockPosition();
           // The NumberText temporary lives until the end of the statement, long enough because
           // set_value copies the text.
           SetLayout(oTaskPane, attributes, 0, NumberText(lDockPosition).text);
           SetLayout(oTaskPane, attributes, 1, NumberText(olCTP->Width()).text);
           SetLayout(oTaskPane, attributes, 2, NumberText(olCTP->Height()).text);
           SetLayout(oTaskPane, attributes, 3, olCTP->Visible() ? "True" : "False");
           // Comes last, after the four attributes are written. SaveTaskPaneFloatPosition logs its
           // own failures, so they do not undo or interrupt this save.
           if (lDockPosition == office::msoCTPDockPositionFloating) SaveTaskPaneFloatPosition(olCTP->ContentControl());
         });
}

void LoadTaskPaneLayout(const office::CustomTaskPanePtr& olCTP, const outlook::ExplorerPtr& olExplorer,
                        platform::HWND hWndExplorer, bool bLockWindow) {
  bool bTaskPane = true;
  std::int32_t lDockPosition = 0, lWidth = 0, lHeight = 0;
  bool bVisible = false;
  // Declared outside the action so that the clean-up after a failure can release the lock too.
  std::unique_ptr<WindowLock> oLock;
  // The one redraw lock of a call, taken before the first change.
  auto lockOnce = [&] {
    if (!bLockWindow) return;
    // Cleared at the first change, which turns later calls into no-ops; a pane that already
    // matches its saved layout never reaches this point and causes no lock.
    bLockWindow = false;
    oLock = std::make_unique<WindowLock>();
    oLock->LockWindow(hWndExplorer, "");
  };
  Handled({"mSettings.LoadTaskPaneLayout(olCTP,olExplorer,hWndExplorer,bLockWindow)",
           [&] {
             return Values{PaneArg(olCTP), ExplorerArg(olExplorer), H(hWndExplorer), bLockWindow};
           },
           "bTaskPane,lDockPosition,lWidth,lHeight,bVisible",
           [&] {
             return Values{bTaskPane, lDockPosition, lWidth, lHeight, bVisible};
           }},
          [&] {
            HuntERR31::Trace("mSettings.LoadTaskPaneLayout");
            const pugi::xml_node oTaskPane = mLayouts::GetLayoutDocksElement(olExplorer, false, bTaskPane);
            // False ends the load without touching the pane. True together with an empty element
            // is the other case, handled below with the default place.
            if (!bTaskPane) return;
            if (!olCTP) HuntERR31::RaiseObjectNotSet();
            if (!oTaskPane) {
              // No saved layout in this scope: the pane's first place.
              lockOnce();
              olCTP->DockPosition(office::msoCTPDockPositionLeft);
              olCTP->Width(kDefaultWidth);
              olCTP->Visible(true);
              oLock.reset();
              return;
            }
            const LayoutAttributes attributes(oTaskPane);
            lDockPosition = vb::CLng(std::string_view(attributes.Read(0).value()));
            // A position Office does not have is left out; the visibility is
            // still restored.
            const bool bKnownPosition =
                lDockPosition >= office::msoCTPDockPositionLeft && lDockPosition <= office::msoCTPDockPositionFloating;
            // Setting a position the pane already has is avoided, and with it a needless lock and
            // change notice.
            if (bKnownPosition && lDockPosition != olCTP->DockPosition()) {
              lockOnce();
              olCTP->DockPosition(lDockPosition);
            }
            // A saved size that differs is applied (floating: without a lock).
            auto applyWidth = [&](bool bLock) {
              // Read only now, after the dock position was set: a handler run by that change may
              // have written a new width, and the new one counts.
              lWidth = vb::CLng(std::string_view(attributes.Read(1).value()));
              if (lWidth == olCTP->Width()) return;
              if (bLock) lockOnce();
              olCTP->Width(lWidth);
            };
            auto applyHeight = [&](bool bLock) {
              lHeight = vb::CLng(std::string_view(attributes.Read(2).value()));
              if (lHeight == olCTP->Height()) return;
              if (bLock) lockOnce();
              olCTP->Height(lHeight);
            };
            // The side decides which size is restored. A pane docked left or right spans the
            // window's height, so just its width is free; at the top or bottom it is the other way
            // round; a floating pane has both.
            switch (lDockPosition) {
              case office::msoCTPDockPositionLeft:
              case office::msoCTPDockPositionRight:
                applyWidth(true);
                break;
              case office::msoCTPDockPositionTop:
              case office::msoCTPDockPositionBottom:
                applyHeight(true);
                break;
              case office::msoCTPDockPositionFloating:
                applyWidth(false);
                applyHeight(false);
                break;
              // A saved position such as 7 lies outside the known range: the pane was not moved
              // above, and its size stays as it is too.
              default:
                break;
            }
            bVisible = vb::CBool(std::string_view(attributes.Read(3).value()));
            // Visibility comes after place and size, so a hidden pane appears with its layout
            // already applied.
            if (bVisible != olCTP->Visible()) olCTP->Visible(bVisible);
            oLock.reset();
          },
          // A lock already taken is released; what was applied stays.
          {.cleanUp = [&](Failure&) { oLock.reset(); }, .flags = EA_DEFAULT});
}

bool LoadTaskPaneFloatPosition(const office::TaskPaneContentPtr& qyTaskPane, platform::HWND hWndExplorer) {
  std::int32_t lLeft = kNoPosition, lTop = kNoPosition;
  platform::HWND hWndTaskPane = 0;
  return Handled({"mSettings.LoadTaskPaneFloatPosition(qyTaskPane,hWndExplorer)",
                  [&] {
                    return Values{ContentArg(qyTaskPane), H(hWndExplorer)};
                  },
                  "lLeft,lTop,hWndTaskPane",
                  [&] {
                    return Values{lLeft, lTop, H(hWndTaskPane)};
                  },
                  ERR_SAVE_ONLY},
                 [&]() -> bool {
                   lLeft = vb::CLng(GetXMLSetting(kFloatSection, "Left", kNoPosition));
                   lTop = vb::CLng(GetXMLSetting(kFloatSection, "Top", kNoPosition));
                   // One missing coordinate is enough to drop the other. Returning true tells the
                   // caller there is nothing to wait for, and the pane's window is not even looked
                   // up.
                   if (lLeft == kNoPosition || lTop == kNoPosition) return true;
                   hWndTaskPane = TaskPaneTopWindow(qyTaskPane);
                   // Still inside the main window: the pane is not a window of its own yet.
                   if (hWndTaskPane == hWndExplorer) return false;
                   // SWP_NOSIZE makes the two zeros passed as width and height below irrelevant,
                   // and SWP_NOACTIVATE leaves the focus where it is.
                   constexpr std::int32_t lFlags = platform::SWP_NOSIZE | platform::SWP_NOACTIVATE;
                   constexpr auto lPosition = static_cast<std::int32_t>(platform::HWND_NOTOPMOST);
                   if (!mShared::SWP("frmCategories.FloatTaskPane", hWndTaskPane, lFlags, lLeft, lTop, 0, 0, lPosition))
                     return true;
                   // Runs after the move because it corrects the position the window now has, for
                   // instance one saved on a monitor that is no longer attached.
                   mShared::CenterWindowToSelf(hWndTaskPane, lPosition, lFlags);
                   return true;
                 },
                 {.after = [] { return false; }});
}

}  // namespace qy::mSettings
