// The small customUI builders several groups share: the Help, About and
// Updates buttons, a group's dialog launcher, the Category Editor's position
// buttons and the Options group of the own tabs.
#include <array>

#include "menus/RibbonXml.h"
#include "menus/mRibbonBar.h"

namespace qy::mRibbonBar {
namespace {

// One row per position button. The id is only a suffix that follows a tab name, and the tag
// carries the command constant. The fields are bare pointers, so a row may only point to text that
// lives as long as the program, as literals do.
struct PositionButton {
  const char* id;
  const char* label;
  const char* imageMso;
  const char* tag;
  const char* supertip;
};

// The row order is the order of the buttons on screen. Each "&" marks the access key of a label,
// so the marked letters (L, R, T, B) have to stay distinct.
constexpr std::array<PositionButton, 4> kPositionButtons = {{
    {".grpQYCategoryEditor.PositionLeft", "&Left", "FrameCreateLeft", commands::kCEPositionLeft,
     "Position the Category Editor at the left edge of the window"},
    {".grpQYCategoryEditor.PositionRight", "&Right", "FrameCreateRight", commands::kCEPositionRight,
     "Position the Category Editor at the right edge of the window"},
    {".grpQYCategoryEditor.PositionTop", "&Top", "FrameCreateAbove", commands::kCEPositionTop,
     "Position the Category Editor at the top edge of the window"},
    {".grpQYCategoryEditor.PositionBottom", "&Bottom", "FrameCreateBelow", commands::kCEPositionBottom,
     "Position the Category Editor at the bottom edge of the window"},
}};

}  // namespace

// Appends the three buttons straight to the element passed in, whether that is a group or a menu.
// sTabName does two jobs: it prefixes the ids and it picks the label form. Office requires unique
// ids within a customUI document, so a second call with the same sTabName in one document would
// clash.
void CreateHelpButtons(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const std::string& sTabName) {
  (void)oRibbonDoc;
  PassOn({"mRibbonBar.CreateHelpButtons(oRibbonDoc,oRibbonElement,sTabName)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonElement), sTabName};
          }},
         [&] {
           // The own explorer tab's group shows short labels with keytips;
           // a menu shows long labels without.
           const bool bGroupForm = sTabName == kOwnExplorerTab;
           const std::string& sTitle = G().gsAppTitle;
           // menuLabel is a std::string because two of its texts are joined with the title at run
           // time; the other fields point to literals. A button uses either groupLabel and keytip
           // or menuLabel, never both sets.
           struct HelpButton {
             const char* id;
             const char* tag;
             const char* imageMso;
             const char* supertip;
             const char* groupLabel;
             const char* keytip;
             std::string menuLabel;
           };
           const std::array<HelpButton, 3> buttons = {{
               {".Help", "Help", "Help", "Select to receive help with Quillory", "Help", "h", sTitle + " &Help"},
               {".About", "About", "Info", "Information about Quillory for Outlook", "Info", "i", "About " + sTitle},
               {".Updates", "Updates", "HyperlinkInsert", "Check for updates on the Tarnwick server", "Updates", "u",
                "Check for &Updates"},
           }};
           for (const HelpButton& b : buttons) {
             // The id varies with the tab while the tag does not: a tab name "T" gives the id
             // "T.Help" with the tag "Help".
             pugi::xml_node oButton = xml::Append(oRibbonElement, "button",
                                                  {{"id", sTabName + b.id},
                                                   {"tag", b.tag},
                                                   {"imageMso", b.imageMso},
                                                   {"supertip", b.supertip},
                                                   {"onAction", kButtonHandler}});
             if (bGroupForm) {
               xml::Set(oButton, "label", b.groupLabel);
               xml::Set(oButton, "keytip", b.keytip);
             } else {
               xml::Set(oButton, "label", b.menuLabel);
             }
           }
         });
}

// Moves the caller's oRibbonElement from the group to the new launcher, so anything the caller
// appends through it afterwards lands inside the launcher. Call this last for a group, which also
// suits customUI, where the launcher is the final child of its group.
void CreateDialogLauncher(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const std::string& sGroupName,
                          const std::string& sTag) {
  (void)oRibbonDoc;
  PassOn({"mRibbonBar.CreateDialogLauncher(oRibbonDoc,oRibbonElement,sGroupName)",
          [&] {
            // Captured by reference, so once the body has reassigned oRibbonElement this reports
            // the launcher and not the group.
            return Values{xml::DocArg(), xml::ElementArg(oRibbonElement), sGroupName};
          }},
         [&] {
           HuntERR31::Trace("mRibbonBar.CreateDialogLauncher GroupName:" + sGroupName);
           // The caller's reference designates the launcher from here on.
           oRibbonElement = xml::Append(oRibbonElement, "dialogBoxLauncher");
           // A customUI launcher holds exactly one button. For the group "T.grpQYSearch" its id
           // becomes "dialogBoxLauncher.T.grpQYSearch".
           xml::Append(oRibbonElement, "button",
                       {{"id", "dialogBoxLauncher." + sGroupName},
                        {"tag", sTag},
                        {"label", "Quillory Options"},
                        {"supertip", "Select various options to configure the behavior of Quillory"},
                        {"onAction", commands::kDialogCallback}});
         });
}

// Creates no menu element of its own: the four buttons become direct children of the element
// passed in, which the caller must have created.
void CreateCEPositionsMenu(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonElement, const std::string& sTabName) {
  (void)oRibbonDoc;
  PassOn({"mRibbonBar.CreateCEPositionsMenu(oRibbonDoc,oRibbonElement,sTabName)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonElement), sTabName};
          }},
         [&] {
           for (const PositionButton& b : kPositionButtons) {
             xml::Append(oRibbonElement, "button",
                         {{"id", sTabName + b.id},
                          {"label", b.label},
                          {"supertip", b.supertip},
                          {"tag", b.tag},
                          {"imageMso", b.imageMso},
                          {"onAction", kButtonHandler}});
           }
         });
}

// The element passed in becomes the direct parent of the group, so it has to be a single tab. It
// still designates that tab afterwards, because the group is held in a local handle.
void CreateOptionsRibbonGroup(XmlDoc& oRibbonDoc, pugi::xml_node& oRibbonTabsElement, const std::string& sTabName) {
  PassOn({"mRibbonBar.CreateOptionsRibbonGroup(oRibbonDoc,oRibbonTabsElement,sTabName)",
          [&] {
            return Values{xml::DocArg(), xml::ElementArg(oRibbonTabsElement), sTabName};
          }},
         [&] {
           HuntERR31::Trace("mRibbonBar.CreateOptionsRibbonGroup");
           // Outlook 2007 shows this group in item windows only, with other
           // pictures.
           const bool b2010 = G().glOutlookVersion > 12;
           // Serves as the group's id and tag and as the prefix of the Configure button: "T" gives
           // "T.grpQYOptions" and "T.grpQYOptions.Configure".
           const std::string sGroupID = sTabName + ".grpQYOptions";
           pugi::xml_node oGroup = xml::Append(oRibbonTabsElement, "group",
                                               {{"id", sGroupID},
                                                {"label", "Options"},
                                                {"tag", sGroupID},
                                                {"getVisible", kGetVisible},
                                                {"imageMso", b2010 ? "AddInCommandsMenu" : "SmartArtAddBullet"}});
           // The keytip "o" stays clear of "h", "i" and "u", which the help buttons bring into the
           // same group.
           pugi::xml_node oButton = xml::Append(oGroup, "button",
                                                {{"id", sGroupID + ".Configure"},
                                                 {"size", "large"},
                                                 {"label", "Configure Options"},
                                                 {"supertip", "Select options to customize the behavior of Quillory"},
                                                 {"tag", "Configure"},
                                                 {"keytip", "o"}});
           // A control takes either imageMso (a picture built into Office) or image (a custom
           // one), not both, so the picture is set here and not in the list above. Version 12 gets
           // the custom "Options" picture, version 14 the built-in one.
           if (b2010) {
             xml::Set(oButton, "imageMso", "AddInCommandsMenu");
           } else {
             xml::Set(oButton, "image", "Options");
           }
           xml::Set(oButton, "onAction", kButtonHandler);
           // The help buttons take the own explorer tab's form everywhere.
           CreateHelpButtons(oRibbonDoc, oGroup, kOwnExplorerTab);
         });
}

}  // namespace qy::mRibbonBar
