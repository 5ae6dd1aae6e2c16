// The loaders of the add-in's data files. Each takes the input as its file:
// the loader leaves a document whatever the file holds (a damaged file is
// set aside and a fresh or backup document takes its place), the reader of
// the file's content runs on it without a fault (it may refuse the content),
// and the document saved and loaded again is the same document.
#include <filesystem>
#include <functional>
#include <string>

#include "categories/mCatActions.h"
#include "categories/mFolders.h"
#include "categories/mRibbonBarCategories.h"
#include "core/DataFiles.h"
#include "core/Process.h"
#include "core/XmlFile.h"
#include "core/mFiles.h"
#include "core/mSettings.h"
#include "menus/MenuDoc.h"
#include "menus/mComboDoc.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Mailbox.h"
#include "tests/fuzz/Fuzz.h"

namespace qy::fuzz {

namespace fs = std::filesystem;

namespace {

struct DataFile {
  dataFiles::Id id;  // its row: the name, the Settings folder, the root
  // The add-in's own reader of the file, where it has one below the
  // add-in object (the layouts and the conversations are read above it).
  std::function<void()> reader;
  // Whether the reader works with Outlook's objects.
  bool outlook = false;
};

// A mailbox with the default folders, the windows' one main window on the
// Inbox.
constexpr const char* kMailbox =
    "<Mailbox><Categories><Category Name=\"Red Category\" Color=\"1\"/></Categories>"
    "<Store Name=\"Mailbox - Anna Lee\" Default=\"True\">"
    "<Folder Name=\"Inbox\" Default=\"Inbox\"><Item Id=\"m1\" Subject=\"Budget\"/></Folder>"
    "<Folder Name=\"Calendar\" Default=\"Calendar\"/><Folder Name=\"Contacts\" Default=\"Contacts\"/>"
    "<Folder Name=\"Deleted Items\" Default=\"DeletedItems\"/><Folder Name=\"Drafts\" Default=\"Drafts\"/>"
    "<Folder Name=\"Journal\" Default=\"Journal\"/><Folder Name=\"Junk E-mail\" Default=\"Junk\"/>"
    "<Folder Name=\"Notes\" Default=\"Notes\"/><Folder Name=\"Outbox\" Default=\"Outbox\"/>"
    "<Folder Name=\"Sent Items\" Default=\"SentMail\"/><Folder Name=\"Tasks\" Default=\"Tasks\"/>"
    "</Store><Explorer Folder=\"Inbox\"/></Mailbox>";

// The file written as the input, then loaded, read, saved and loaded again.
void LoadSaveLoad(std::string_view input, const DataFile& data) {
  World world;
  Globals& g = P().g;
  dataFiles::SetSettingsPaths();
  g.glOutlookVersion = 15;
  const dataFiles::DataFile& row = dataFiles::Row(data.id);
  const std::string file(row.name), root(row.root);
  fs::path path = dataFiles::DefaultPath(data.id, world.AppFolder());
  WriteBytes(path, input);
  if (data.outlook) {
    g.golApp = outlook::LoadMailboxText(kMailbox, 15, world.machine());
    g.golApp->SetQuitWhenLastWindowCloses(false);
  }

  XmlDocPtr doc;
  bool bNewFile = false;
  MustNotFail("the loader of " + file + " leaves a document", input,
              [&] { mFiles::LoadDoc(doc, path, root, bNewFile); });
  Expect(doc != nullptr, "the loader leaves a document", input, "none", "a document");
  std::string bytes;
  MustNotFail("the document loaded is written", input, [&] { bytes = xmlfile::FileBytes(*doc); });
  if (data.reader) {
    // The reader may refuse what the file holds (a failure it raises); a
    // fault of it is found by the sanitizers.
    WriteBytes(path, input);
    FailureOf(data.reader);
  }
  MustNotFail("the document loaded is saved", input, [&] { mFiles::SaveIndentedDoc(doc, path, false, false); });
  XmlDocPtr again;
  MustNotFail("the saved file loads", input, [&] { mFiles::LoadDoc(again, path, root, bNewFile); });
  std::string bytesAgain;
  MustNotFail("the document loaded again is written", input, [&] { bytesAgain = xmlfile::FileBytes(*again); });
  ExpectEqual("saved and loaded again it is the same document", input, bytesAgain, bytes);
  if (g.golApp) {
    IgnoreErrors([&] { g.golApp->Quit(); });
    g.golApp.reset();
  }
}

}  // namespace

void SettingsFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kSettings, [] { mSettings::LoadSettingsDoc(); }});
}
void CategoriesFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kCategories, [] { mRibbonBar::LoadSavedCategories(); }});
}
void ActionsFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kActions, [] { mCatActions::LoadActionsDoc(); }});
}
void FoldersFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kFolders, [] { mFolders::LoadFoldersDoc(); }});
}
void ComboBarFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kComboBar, [] { mComboDoc::LoadComboDoc(); }, true});
}
void LayoutsFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kLayouts, nullptr});
}
void ConversationsFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kConversations, nullptr});
}
void LocalizationsFile(std::string_view input) {
  LoadSaveLoad(input, {dataFiles::kLocalizations, [] { mSettings::LoadLocalizationDoc(); }});
}

// The menus file of the input, loaded as another menus file is (without the
// load-error window): a document is left whether or not it parsed, it is
// renumbered as the menus are, and saved and loaded again it is the same
// document.
void MenusFile(std::string_view input) {
  World world;
  Globals& g = P().g;
  g.glOutlookVersion = 15;
  fs::path path = dataFiles::DefaultPath(dataFiles::kMenus, world.AppFolder());
  WriteBytes(path, input);
  const XmlDocPtr doc = std::make_shared<XmlDoc>();
  MustNotFail("a menus file loads without a fault", input, [&] { mComboDoc::LoadMenuDoc(doc, path.string()); });
  // A file that did not parse leaves the document without a root.
  if (!doc->document_element()) return;
  std::string bytes;
  MustNotFail("the menu document is written", input, [&] { bytes = xmlfile::FileBytes(*doc); });
  XmlDocPtr renumbered = std::make_shared<XmlDoc>();
  renumbered->reset(*doc);
  // Renumbering may refuse a document it cannot number; it never faults.
  FailureOf([&] { mFiles::ReNum(renumbered, false); });
  MustNotFail("the menu document is saved", input, [&] { mFiles::SaveIndentedDoc(doc, path, false, false); });
  const XmlDocPtr again = std::make_shared<XmlDoc>();
  MustNotFail("the saved menus file loads", input, [&] { mComboDoc::LoadMenuDoc(again, path.string()); });
  std::string bytesAgain;
  MustNotFail("the menu document loaded again is written", input, [&] { bytesAgain = xmlfile::FileBytes(*again); });
  ExpectEqual("saved and loaded again it is the same document", input, bytesAgain, bytes);
}

}  // namespace qy::fuzz
