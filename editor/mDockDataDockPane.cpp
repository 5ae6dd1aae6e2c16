// Docking the editor pane beside the client pane of its host: the side of
// the client pane the editor was dropped on decides one of four fixed
// layouts, written into the position's stored layout and loaded back.
#include <string>

#include "core/CallsUp.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/ProcessWindows.h"
#include "core/Vb.h"
#include "editor/mDockData.h"
#include "platform/codejock/DockingPane.h"
#include "platform/win/Windows.h"
#include "settings_ui/layouts/mLayouts.h"
#include "settings_ui/layouts/mSettingsDock.h"

namespace qy::mDockData {
namespace {

using platform::HWND;

// Looks for the attribute first because pugixml appends without checking for a duplicate name. An
// existing attribute keeps its place and only its value changes.
void Set(pugi::xml_node oElement, const char* sName, const std::string& sValue) {
  if (pugi::xml_attribute a = oElement.attribute(sName)) {
    a.set_value(sValue.c_str());
  } else {
    oElement.append_attribute(sName) = sValue.c_str();
  }
}

// An element appended with its attributes in their order.
pugi::xml_node Element(pugi::xml_node& oDock, const std::string& sName,
                       std::initializer_list<std::pair<const char*, std::string>> attributes) {
  pugi::xml_node e = oDock.append_child(sName.c_str());
  // Appends without looking for existing names, which suffices because the element has just been
  // created; each list must therefore name an attribute once.
  for (const auto& [name, value] : attributes) e.append_attribute(name) = value.c_str();
  return e;
}

}  // namespace

// Saves the current layout, compares the screen positions of the two panes, rewrites a copy of the
// stored element to match and loads the result back into the host. The windows hWndCEPane and
// hWndClient are put into their panes again at the end.
void DockCEPane(codejock::DockingPane& xDock, const outlook::ExplorerPtr& olExplorer, HWND hWndCEPane,
                HWND hWndClient) {
  // These variables stand outside the work below so that the error report can show how far the
  // values had got when a step failed.
  std::int32_t DockPosition = 0;
  std::string sClientTitle;
  std::int32_t DockDirection = -1;
  std::string sCEPaneWidth, sCEPaneHeight, sClientWidth, sClientHeight, sFloatingHolder;
  std::int32_t lOptions = 0;
  TopLevel(
      {"mDockData.DockCEPane(xDock,olExplorer,hWndCEPane,hWndClient)",
       [&] {
         return Values{Variant::Object("DockingPane", true), Variant::Object("Explorer", olExplorer != nullptr),
                       vb::Hex(static_cast<std::int32_t>(hWndCEPane)), vb::Hex(static_cast<std::int32_t>(hWndClient))};
       },
       "DockPosition,sClientTitle,DockDirection,sCEPaneWidth,sCEPaneHeight,sClientWidth,sClientHeight,"
       "sFloatingHolder,lOptions",
       [&] {
         return Values{DockPosition, sClientTitle,  DockDirection,   sCEPaneWidth, sCEPaneHeight,
                       sClientWidth, sClientHeight, sFloatingHolder, lOptions};
       }},
      [&] {
        HuntERR31::Trace("mDockData.DockCEPane Position:" + std::to_string(xDock.Index()));
        // Position 1 has no client pane to dock beside, so its layout is neither saved nor
        // changed.
        if (xDock.Index() == 1) return;
        std::int32_t lOwn = -1;
        // Has to come before the stored element is fetched below: the rewrite starts from what the
        // host has just saved.
        mSettings::SaveCEDockLayout(xDock, olExplorer, xDock.Index(), lOwn);
        platform::Windows& w = Win();
        platform::RECT ce{}, client{};
        // The parents of the two windows are measured, not the windows themselves. Both rectangles
        // are in screen coordinates and can be compared directly.
        w.GetWindowRect(w.GetParent(hWndCEPane), ce);
        w.GetWindowRect(w.GetParent(hWndClient), client);
        // The first matching test wins, so an editor that is both higher and further left counts
        // as above. With equal tops and left edges of 100 for the editor and 300 for the client,
        // the result is 0. The values mean 0 left, 1 right, 2 above and 3 below; an editor that
        // reaches beyond the client on no side leaves -1.
        if (ce.top < client.top) {
          DockDirection = 2;
        } else if (ce.left < client.left) {
          DockDirection = 0;
        } else if (ce.right > client.right) {
          DockDirection = 1;
        } else if (ce.bottom > client.bottom) {
          DockDirection = 3;
        }
        DockPosition = xDock.Index();
        sClientTitle = DockPosition == 0 ? "Navigator" : "To-Do Bar";
        const pugi::xml_node oStored = mLayouts::GetLayoutDockElement(olExplorer, DockPosition);
        HuntERR31::Check(static_cast<bool>(oStored), ERR_SAVE_ONLY, "The dock layout element was not found.");
        // The work is done on a detached copy that replaces the stored
        // element only once it is complete: a failure on the way leaves
        // the stored layout as the host saved it.
        pugi::xml_document oWork;
        pugi::xml_node oDock = oWork.append_copy(oStored);
        pugi::xml_node oCEPane = PaneTitled(oDock, "Categories");
        HuntERR31::Check(static_cast<bool>(oCEPane), ERR_SAVE_ONLY, "The CE Pane element was not found.");
        // With a single docking holder, or no side found, the panes keep their arrangement and
        // only the option and the floating frame are updated. This branch also keeps -1 away from
        // the holder tables below, where it would be an invalid index.
        if (SingleDockingHolder(oDock, DockPosition) || DockDirection == -1) {
          lOptions = 18;
          Set(oCEPane, "Options", "18");
          // The remembered rectangle goes into the copy's floating frame:
          // the stored element is replaced by the copy below.
          pugi::xml_node oFrame = FloatingFrameOf(oDock, oCEPane, sFloatingHolder);
          // Without a floating frame nothing is swapped. When the swap reports false, the editor's
          // rectangle measured above is stored as the frame's position instead.
          if (oFrame && !SwapFloatingWindowAttributes(xDock, olExplorer, true, false, oFrame, false, -1)) {
            Set(oFrame, "WindowRectTopPos", std::to_string(ce.top));
            Set(oFrame, "WindowRectBottomPos", std::to_string(ce.bottom));
            Set(oFrame, "WindowRectLeftPos", std::to_string(ce.left));
            Set(oFrame, "WindowRectRightPos", std::to_string(ce.right));
          }
        } else {
          lOptions = 16;
          Set(oCEPane, "Options", "16");
          // The sizes are read now because the holders written further down repeat them, after the
          // old content of the dock element has been removed.
          if (oCEPane.attribute("DockingCX") && oCEPane.attribute("DockingCY")) {
            sCEPaneWidth = oCEPane.attribute("DockingCX").value();
            sCEPaneHeight = oCEPane.attribute("DockingCY").value();
          }
          const bool bSide = DockDirection == 0 || DockDirection == 1;
          // The editor's holders and the client's by the side.
          static const char* const kCEHolder[] = {"4", "5", "5", "6"};
          // Both tables are indexed by DockDirection and must agree with the element names in the
          // switch below. For direction 1 the editor is in holder 5 and the client in 4, which are
          // written there as Pane-5 and Pane-4.
          static const char* const kClientHolder[] = {"5", "4", "6", "5"};
          Set(oCEPane, "DockingHolder", kCEHolder[DockDirection]);
          // Names the last element of the layout, Pane-9 for a side and Pane-10 for above or
          // below, which is the empty holder written after the floating frame.
          Set(oCEPane, "FloatingHolder", bSide ? "9" : "10");
          Set(oCEPane, "LastHolder", kCEHolder[DockDirection]);
          pugi::xml_node oClient = PaneTitled(oDock, sClientTitle);
          HuntERR31::Check(static_cast<bool>(oClient), ERR_SAVE_ONLY, "The client pane element was not found.");
          if (oClient.attribute("DockingCX") && oClient.attribute("DockingCY")) {
            sClientWidth = oClient.attribute("DockingCX").value();
            sClientHeight = oClient.attribute("DockingCY").value();
          }
          Set(oClient, "DockingHolder", kClientHolder[DockDirection]);
          Set(oClient, "LastHolder", kClientHolder[DockDirection]);
          // The two pane elements survive the rebuild.
          pugi::xml_document keep;
          // oCEPane and oClient point into the element that is emptied next and become invalid
          // with it, so the copies have to be made in a document of their own.
          const pugi::xml_node oKeptCE = keep.append_copy(oCEPane);
          const pugi::xml_node oKeptClient = keep.append_copy(oClient);
          while (oDock.first_child()) oDock.remove_child(oDock.first_child());
          // Panes counts the two pane elements and the numbered ones from Pane-3 on: for a side, 2
          // plus Pane-3 to Pane-9 makes 9; above or below has one more. TopContainer points to
          // Pane-3, and Client to the element of type 4.
          Element(oDock, "Summary",
                  {{"Panes", bSide ? "9" : "10"}, {"TopContainer", "3"}, {"Client", bSide ? "6" : "7"}});
          oDock.append_copy(oKeptCE);
          oDock.append_copy(oKeptClient);
          // The captured sizes and the single entry 1, the editor's pane number, are the same in
          // all four layouts; only the element name differs. clientHolder does the same for pane
          // 2.
          auto editorHolder = [&](const std::string& name) {
            Element(oDock, name,
                    {{"Type", "1"},
                     {"DockingCX", sCEPaneWidth},
                     {"DockingCY", sCEPaneHeight},
                     {"Panes", "1"},
                     {"Selected", "1"},
                     {"Pane-1", "1"}});
          };
          auto clientHolder = [&](const std::string& name) {
            Element(oDock, name,
                    {{"Type", "1"},
                     {"DockingCX", sClientWidth},
                     {"DockingCY", sClientHeight},
                     {"Panes", "1"},
                     {"Selected", "2"},
                     {"Pane-1", "2"}});
          };
          switch (DockDirection) {
            case 0:
              // The order of the entries follows the screen from left to right: editor in 4,
              // client in 5, then the element of type 4. Direction 1 reverses this to 6, 4, 5 with
              // the editor in 5.
              Element(
                  oDock, "Pane-3",
                  {{"Type", "2"}, {"Horiz", "1"}, {"Panes", "3"}, {"Pane-1", "4"}, {"Pane-2", "5"}, {"Pane-3", "6"}});
              editorHolder("Pane-4");
              clientHolder("Pane-5");
              break;
            case 1:
              Element(
                  oDock, "Pane-3",
                  {{"Type", "2"}, {"Horiz", "1"}, {"Panes", "3"}, {"Pane-1", "6"}, {"Pane-2", "4"}, {"Pane-3", "5"}});
              clientHolder("Pane-4");
              editorHolder("Pane-5");
              break;
            default: {
              // Only 2 and 3 get here. Two levels are needed: Pane-4 stacks the editor and the
              // client, and Pane-3 places that stack before or after Pane-7. This extra level is
              // why the later element numbers are one higher than for a side.
              const bool bAbove = DockDirection == 2;
              Element(oDock, "Pane-3",
                      {{"Type", "2"}, {"Panes", "2"}, {"Pane-1", bAbove ? "4" : "7"}, {"Pane-2", bAbove ? "7" : "4"}});
              Element(oDock, "Pane-4",
                      {{"Type", "2"},
                       {"DockingCX", sClientWidth},
                       {"DockingCY", sClientHeight},
                       {"Panes", "2"},
                       {"Pane-1", "5"},
                       {"Pane-2", "6"}});
              if (bAbove) {
                editorHolder("Pane-5");
                clientHolder("Pane-6");
              } else {
                clientHolder("Pane-5");
                editorHolder("Pane-6");
              }
              break;
            }
          }
          Element(oDock, bSide ? "Pane-6" : "Pane-7", {{"Type", "4"}});
          // The frame is built in a separate document so that it enters the layout only if the
          // swap fills it in.
          pugi::xml_document frameDoc;
          pugi::xml_node oFrame = frameDoc.append_child(bSide ? "Pane-7" : "Pane-8");
          oFrame.append_attribute("Type") = "3";
          if (SwapFloatingWindowAttributes(xDock, olExplorer, true, false, oFrame, false, -1)) {
            Set(oFrame, "TopContaner", bSide ? "8" : "9");
            oDock.append_copy(oFrame);
            Element(oDock, bSide ? "Pane-8" : "Pane-9",
                    {{"Type", "2"},
                     {"DockingCX", sCEPaneWidth},
                     {"DockingCY", sCEPaneHeight},
                     {"Panes", "1"},
                     {"Pane-1", bSide ? "9" : "10"}});
            // This holder starts with no panes; it is the one the editor's FloatingHolder
            // attribute refers to.
            Element(oDock, bSide ? "Pane-9" : "Pane-10",
                    {{"Type", "1"}, {"DockingCX", sCEPaneWidth}, {"DockingCY", sCEPaneHeight}, {"Panes", "0"}});
          } else {
            // The frame and its two holders were not written, so the count drops by three, from 9
            // to 6 or from 10 to 7.
            Set(oDock.child("Summary"), "Panes", bSide ? "6" : "7");
          }
        }
        pugi::xml_node oDocks = oStored.parent();
        // The copy is inserted before the old element is removed because the old one marks the
        // place. After the removal oStored must not be used any more.
        oDocks.insert_copy_before(oDock, oStored);
        oDocks.remove_child(oStored);
        std::int32_t lLoad = -1;
        mSettings::LoadCEDockLayout(xDock, olExplorer, lLoad);
        // The windows are assigned after the load, to the panes as the new layout has them. A pane
        // that the layout did not produce is skipped.
        if (const codejock::PanePtr pane = xDock.FindPane(1)) pane->Handle(hWndCEPane);
        if (const codejock::PanePtr pane = xDock.FindPane(2)) pane->Handle(hWndClient);
      });
}

}  // namespace qy::mDockData
