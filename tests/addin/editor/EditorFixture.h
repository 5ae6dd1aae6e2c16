// Loading a main window's Category Editor into its pane as the window's own
// paths do: bound to its wrapper, in a task pane from Outlook 2010 on, and
// before that at a dock position whose stored layout shows the pane open.
#pragma once
#include <memory>
#include <string>

#include "addin/ExplWrap.h"
#include "core/Process.h"
#include "core/XmlBuild.h"
#include "editor/frmCategories.h"
#include "platform/office/AddIn.h"
#include "settings_ui/layouts/mLayouts.h"

namespace qy::test {

// Outlook's default folders but the Inbox, which the editor's test
// mailboxes put after their Inbox.
inline constexpr const char* kOtherDefaultFoldersXml =
    "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Notes\" Default=\"Notes\"/>"
    "<Folder Name=\"Contacts\" Default=\"Contacts\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
    "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
    "<Folder Name=\"Outbox\" Default=\"Outbox\"/><Folder Name=\"Sent Items\" Default=\"SentMail\"/>"
    "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>";

// Stores the editor pane as open beside the part of the window at the
// position (0 navigation pane, 1 item list, 2 To-Do Bar).
inline void StoreOpenEditorPane(const outlook::ExplorerPtr& olExplorer, std::int32_t lDockPosition) {
  mLayouts::LoadLayoutsDoc();
  bool bTaskPane = false;
  pugi::xml_node oDocks = mLayouts::GetLayoutDocksElement(olExplorer, true, bTaskPane);
  pugi::xml_node oDock = xml::Append(oDocks, "Dock");
  xml::Set(oDock, "Position", std::to_string(lDockPosition));
  pugi::xml_node oPane = xml::Append(oDock, "Pane-1");
  xml::Set(oPane, "Type", "0");
  xml::Set(oPane, "Title", "Categories");
  xml::Set(oPane, "LastHolder", "2");
  pugi::xml_node oHolder = xml::Append(oDock, "Pane-2");
  xml::Set(oHolder, "Type", "1");
  xml::Set(oHolder, "Panes", "1");
}

// The wrapper's editor, bound and loaded into its pane.
inline std::shared_ptr<frmCategories> LoadEditorInPane(const std::shared_ptr<ExplWrap>& wrap,
                                                       const outlook::ExplorerPtr& olExplorer) {
  const std::shared_ptr<frmCategories> form = wrap->frmCategories();
  form->ExplWrap(wrap);
  form->Explorer(olExplorer);
  form->ExplWrapKey(wrap->Key());
  form->hWndExplorer(wrap->hWndExplorer());
  if (G().glOutlookVersion > 12) {
    form->qyTaskPane(std::make_shared<office::SimpleTaskPaneContent>(ExplWrap::kTaskPaneProgID));
  } else {
    StoreOpenEditorPane(olExplorer, 1);
  }
  form->Load();
  return form;
}

}  // namespace qy::test
