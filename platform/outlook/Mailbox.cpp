#include "platform/outlook/Mailbox.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "platform/Machine.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Inspector.h"
#include "platform/outlook/Internal.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"

namespace qy::outlook {

using detail::SameNoCase;

namespace {

struct KindInfo {
  const char* name;
  std::int32_t type;
  std::int32_t itemType;
  std::int32_t firstVersion;
};

const KindInfo kKinds[] = {
    {"DeletedItems", olFolderDeletedItems, olMailItem, 11},
    {"Outbox", olFolderOutbox, olMailItem, 11},
    {"SentMail", olFolderSentMail, olMailItem, 11},
    {"Inbox", olFolderInbox, olMailItem, 11},
    {"Calendar", olFolderCalendar, olAppointmentItem, 11},
    {"Contacts", olFolderContacts, olContactItem, 11},
    {"Journal", olFolderJournal, olJournalItem, 11},
    {"Notes", olFolderNotes, olNoteItem, 11},
    {"Tasks", olFolderTasks, olTaskItem, 11},
    {"Drafts", olFolderDrafts, olMailItem, 11},
    {"Conflicts", olFolderConflicts, olMailItem, 11},
    {"SyncIssues", olFolderSyncIssues, olMailItem, 11},
    {"LocalFailures", olFolderLocalFailures, olMailItem, 11},
    {"ServerFailures", olFolderServerFailures, olMailItem, 11},
    {"Junk", olFolderJunk, olMailItem, 11},
    {"RssFeeds", olFolderRssFeeds, olPostItem, 12},
    {"ToDo", olFolderToDo, olTaskItem, 12},
};

const KindInfo* FindKind(std::int32_t type) {
  for (const auto& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}

const char* kItemTypeNames[] = {"Mail", "Appointment", "Contact", "Task", "Journal", "Note", "Post", "DistList"};

bool ParseLong(const std::string& text, std::int32_t& out) {
  const std::string t = detail::Trim(text);
  if (t.empty()) return false;
  std::size_t pos = 0;
  try {
    const long long v = std::stoll(t, &pos, 10);
    if (pos != t.size() || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  } catch (...) {
    return false;
  }
}

bool ParseBool(const std::string& text, bool& out) {
  const std::string t = detail::Trim(text);
  if (SameNoCase(t, "True") || t == "1") {
    out = true;
    return true;
  }
  if (SameNoCase(t, "False") || t == "0") {
    out = false;
    return true;
  }
  return false;
}

std::string Describe(const pugi::xml_node& node) {
  std::string text = "<" + std::string(node.name());
  for (const char* key : {"Name", "Id", "ProgId", "Folder", "Item"})
    if (auto a = node.attribute(key)) text += " " + std::string(key) + "=\"" + a.value() + "\"";
  text += "> at offset " + std::to_string(node.offset_debug());
  return text;
}

[[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) {
  throw MailboxError("Mailbox fixture, " + Describe(node) + ": " + what);
}

void CheckAttributes(const pugi::xml_node& node, std::initializer_list<const char*> allowed) {
  for (auto a : node.attributes()) {
    const std::string name = a.name();
    if (name == "MinVersion" || name == "MaxVersion") continue;
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* n) { return name == n; }))
      Fail(node, "unknown attribute \"" + name + "\"");
  }
}

std::int32_t LongAttr(const pugi::xml_node& node, const char* name, std::int32_t fallback) {
  auto a = node.attribute(name);
  if (!a) return fallback;
  std::int32_t v = 0;
  if (!ParseLong(a.value(), v)) Fail(node, std::string("\"") + name + "\" is no number");
  return v;
}

bool BoolAttr(const pugi::xml_node& node, const char* name, bool fallback) {
  auto a = node.attribute(name);
  if (!a) return fallback;
  bool v = false;
  if (!ParseBool(a.value(), v)) Fail(node, std::string("\"") + name + "\" is neither True nor False");
  return v;
}

bool InVersion(const pugi::xml_node& node, std::int32_t version) {
  const std::int32_t min = LongAttr(node, "MinVersion", 0);
  const std::int32_t max = LongAttr(node, "MaxVersion", 1000);
  return version >= min && version <= max;
}

std::int32_t ItemTypeOf(const pugi::xml_node& node, const std::string& text) {
  std::int32_t number = 0;
  if (ParseLong(text, number) && number >= olMailItem && number <= olDistributionListItem) return number;
  for (std::int32_t i = 0; i < 8; ++i)
    if (SameNoCase(text, kItemTypeNames[i])) return i;
  Fail(node, "unknown item type \"" + text + "\"");
}

PropValue ParseValue(const pugi::xml_node& node, const PropInfo& info, const std::string& text) {
  switch (info.type) {
    case PropType::Text:
      return text;
    case PropType::Long: {
      std::int32_t v = 0;
      if (!ParseLong(text, v)) Fail(node, std::string("\"") + info.name + "\" is no number");
      return v;
    }
    case PropType::Bool: {
      bool v = false;
      if (!ParseBool(text, v)) Fail(node, std::string("\"") + info.name + "\" is neither True nor False");
      return v;
    }
    case PropType::Date: {
      Date d = 0;
      if (!detail::ParseDate(text, d))
        Fail(node, std::string("\"") + info.name + "\" is no date (yyyy-mm-dd [hh:mm[:ss]] or none)");
      return d;
    }
  }
  return text;
}

const ItemClassInfo& ClassOf(const pugi::xml_node& node, std::int32_t defaultClass, std::int32_t version) {
  const ItemClassInfo* info = nullptr;
  if (auto a = node.attribute("Class")) {
    std::int32_t number = 0;
    info = ParseLong(a.value(), number) ? FindItemClass(number) : FindItemClass(std::string(a.value()));
    if (!info) Fail(node, "unknown item class \"" + std::string(a.value()) + "\"");
  } else {
    info = FindItemClass(defaultClass);
  }
  if (!info) Fail(node, "no item class");
  if (version < info->firstVersion)
    Fail(node, "the class " + std::string(info->fixtureName) + " does not exist in Outlook " + std::to_string(version) +
                   " (use MinVersion)");
  return *info;
}

std::int32_t RecipientTypeOf(const pugi::xml_node& node) {
  const std::string type = node.attribute("Type").as_string("To");
  if (SameNoCase(type, "To")) return olTo;
  if (SameNoCase(type, "CC")) return olCC;
  if (SameNoCase(type, "BCC")) return olBCC;
  Fail(node, "unknown recipient type \"" + type + "\"");
}

// One Item element: the item with its properties, recipients, attachments
// and (meeting items, task requests) the appointment or task it stands for.
// Occurrence children are taken only by an item stored in a folder
// (inFolder), once it has its identifier.
ItemPtr BuildItem(const ApplicationPtr& app, const pugi::xml_node& node, std::int32_t defaultClass,
                  bool inFolder = false) {
  const std::int32_t version = app->MajorVersion();
  const ItemClassInfo& info = ClassOf(node, defaultClass, version);
  auto item = MakeItem(app, info.objectClass);
  static const std::set<std::string> reserved = {"Id", "Class", "EntryID", "MinVersion", "MaxVersion"};
  for (auto a : node.attributes()) {
    const std::string name = a.name();
    if (reserved.count(name)) continue;
    const PropInfo* prop = FindProp(name);
    if (!prop || name != prop->name) Fail(node, "unknown property \"" + name + "\"");
    if (!((prop->families | prop->familiesFrom12) & info.family))
      Fail(node, "the class " + std::string(info.fixtureName) + " has no property \"" + name + "\"");
    if (name == "Subject" && info.family == kFamilyNote) Fail(node, "a note's subject is the first line of its Body");
    if (!item->Supports(name)) continue;  // another version's property
    if (name == "Categories")
      item->HostSetCategories(a.value(), kFixtureCategorySeparator);
    else
      item->HostSet(name, ParseValue(node, *prop, a.value()));
  }
  for (auto child : node.children()) {
    if (child.type() != pugi::node_element || !InVersion(child, version)) continue;
    const std::string tag = child.name();
    if (tag == "Body") {
      CheckAttributes(child, {});
      item->HostSet("Body", std::string(child.text().get()));
    } else if (tag == "Recipient") {
      CheckAttributes(child, {"Name", "Address", "Type"});
      const std::string name = child.attribute("Name").as_string(child.attribute("Address").as_string());
      if (name.empty()) Fail(child, "a recipient needs a Name or an Address");
      item->HostRecipients().AddRecipient(
          std::make_shared<Recipient>(name, child.attribute("Address").as_string(), RecipientTypeOf(child)));
    } else if (tag == "Attachment") {
      CheckAttributes(child, {"Name", "Size"});
      const std::string name = child.attribute("Name").as_string();
      if (name.empty()) Fail(child, "an attachment needs a Name");
      item->HostAttachments().AddRecord(name, LongAttr(child, "Size", 1024));
    } else if (tag == "Appointment" && info.family == kFamilyMeeting) {
      auto appointment = std::static_pointer_cast<AppointmentItem>(BuildItem(app, child, olAppointment));
      if (appointment->Info().objectClass != olAppointment) Fail(child, "the associated item must be an appointment");
      std::static_pointer_cast<MeetingItem>(item)->SetAssociatedAppointment(appointment);
    } else if (tag == "Task" && info.family == kFamilyTaskRequest) {
      auto task = std::static_pointer_cast<TaskItem>(BuildItem(app, child, olTask));
      if (task->Info().objectClass != olTask) Fail(child, "the associated item must be a task");
      std::static_pointer_cast<TaskRequestBase>(item)->SetAssociatedTask(task);
    } else if (tag == "Occurrence" && inFolder && info.objectClass == olAppointment) {
      CheckAttributes(child, {"Id", "Start"});
    } else {
      Fail(child, "unexpected element in an item");
    }
  }
  return item;
}

class Loader {
public:
  Loader(std::int32_t version, platform::Machine& machine) : version_(version), machine_(machine) {}

  ApplicationPtr Load(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "Mailbox") throw MailboxError("Mailbox fixture: the root element must be Mailbox");
    if (version_ != 11 && version_ != 12 && version_ != 14 && version_ != 15)
      throw MailboxError("Mailbox fixture: Outlook " + std::to_string(version_) + " is not emulated");
    CheckAttributes(root, {"UILanguage", "InstallLanguage", "WordMail", "VersionText", "ProductCode", "UserName",
                           "UserAddress", "ProfileName"});
    Application::Options options;
    options.version = version_;
    options.versionText = root.attribute("VersionText").as_string();
    options.productCode = root.attribute("ProductCode").as_string();
    options.uiLanguage = LongAttr(root, "UILanguage", 1033);
    options.installLanguage = LongAttr(root, "InstallLanguage", options.uiLanguage);
    options.wordMail = BoolAttr(root, "WordMail", false);
    app_ = Application::Create(machine_, options);
    auto ns = app_->Ns();
    ns->SetCurrentUser(root.attribute("UserName").as_string("User"),
                       root.attribute("UserAddress").as_string("user@example.com"));
    ns->SetProfileName(root.attribute("ProfileName").as_string("Outlook"));

    std::vector<pugi::xml_node> windows;
    for (auto child : root.children()) {
      if (child.type() != pugi::node_element || !InVersion(child, version_)) continue;
      const std::string tag = child.name();
      if (tag == "Categories") {
        LoadCategories(child);
      } else if (tag == "COMAddIns") {
        LoadAddIns(child);
      } else if (tag == "Store") {
        LoadStore(child);
      } else if (tag == "Explorer" || tag == "Inspector") {
        windows.push_back(child);
      } else {
        Fail(child, "unexpected element in Mailbox");
      }
    }
    LoadWindows(windows);
    return app_;
  }

private:
  void LoadCategories(const pugi::xml_node& node) {
    CheckAttributes(node, {});
    auto categories = app_->Ns()->MasterCategories();
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element || !InVersion(child, version_)) continue;
      if (std::string(child.name()) != "Category") Fail(child, "unexpected element in Categories");
      CheckAttributes(child, {"Name", "Color", "ShortcutKey", "CategoryID"});
      const std::string name = detail::Trim(child.attribute("Name").as_string());
      if (name.empty()) Fail(child, "a category needs a Name");
      if (categories->Find(name)) Fail(child, "a second category of this name");
      const std::int32_t color = LongAttr(child, "Color", olCategoryColorNone);
      const std::int32_t key = LongAttr(child, "ShortcutKey", olCategoryShortcutKeyNone);
      if (color < olCategoryColorNone || color > olCategoryColorDarkMaroon) Fail(child, "Color must be 0 to 25");
      if (!IsCategoryShortcutKey(key)) Fail(child, "ShortcutKey must be 0 or 2 to 12");
      categories->HostAdd(name, color, key, child.attribute("CategoryID").as_string());
    }
    // Outlook 2003 keeps its list, names only, in the registry.
    if (version_ < 12) {
      std::vector<std::string> names;
      for (const auto& category : categories->All()) names.push_back(category->HostName());
      app_->Ns()->SetMasterList2003(names);
    }
  }

  void LoadAddIns(const pugi::xml_node& node) {
    CheckAttributes(node, {});
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element || !InVersion(child, version_)) continue;
      if (std::string(child.name()) != "COMAddIn") Fail(child, "unexpected element in COMAddIns");
      CheckAttributes(child, {"ProgId", "Description", "Connect", "Guid"});
      const std::string progId = child.attribute("ProgId").as_string();
      if (progId.empty()) Fail(child, "a COM add-in needs a ProgId");
      app_->AddIns()->Add(progId, child.attribute("Description").as_string(), BoolAttr(child, "Connect", false),
                          child.attribute("Guid").as_string());
    }
  }

  void LoadStore(const pugi::xml_node& node) {
    CheckAttributes(node, {"Name", "FilePath", "Exchange", "Default", "StoreID"});
    const std::string name = detail::Trim(node.attribute("Name").as_string());
    if (name.empty()) Fail(node, "a store needs a Name");
    auto ns = app_->Ns();
    for (const auto& store : ns->StoreList())
      if (SameNoCase(store->HostDisplayName(), name)) Fail(node, "a second store of this name");
    auto store = ns->AddStore(name, node.attribute("FilePath").as_string());
    if (auto id = node.attribute("StoreID")) store->SetStoreID(id.value());
    store->SetExchange(BoolAttr(node, "Exchange", false));
    if (BoolAttr(node, "Default", false)) ns->SetDefaultStore(store);
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element || !InVersion(child, version_)) continue;
      if (std::string(child.name()) != "Folder") Fail(child, "unexpected element in Store");
      LoadFolder(child, store->Root(), store);
    }
  }

  void LoadFolder(const pugi::xml_node& node, const FolderPtr& parent, const StorePtr& store) {
    CheckAttributes(node, {"Name", "Default", "ItemType", "EntryID", "CurrentView", "ShowItemCount", "Description"});
    const std::string name = detail::Trim(node.attribute("Name").as_string());
    if (name.empty() || name.find('\\') != std::string::npos) Fail(node, "a folder needs a Name without \"\\\"");
    for (const auto& sibling : parent->Children())
      if (SameNoCase(sibling->HostName(), name)) Fail(node, "a second folder of this name");
    std::int32_t kind = 0;
    if (auto a = node.attribute("Default")) {
      kind = DefaultFolderType(a.value());
      const KindInfo* info = FindKind(kind);
      if (!info) Fail(node, "unknown default folder \"" + std::string(a.value()) + "\"");
      if (version_ < info->firstVersion)
        Fail(node,
             "Outlook " + std::to_string(version_) + " has no default folder " + info->name + " (use MinVersion)");
      if (store->DefaultFolder(kind)) Fail(node, "a second " + std::string(info->name) + " folder in the store");
    }
    std::int32_t itemType = kind ? FindKind(kind)->itemType : parent->HostItemType();
    if (auto a = node.attribute("ItemType")) itemType = ItemTypeOf(node, a.value());
    auto folder = parent->AddChild(name, itemType);
    folder->SetDefaultFolderKind(kind);
    if (auto a = node.attribute("EntryID")) {
      auto ns = app_->Ns();
      if (ns->FolderById(a.value()) || ns->ItemById(a.value())) Fail(node, "a second object with this EntryID");
      ns->UnregisterFolder(folder->HostEntryID());
      folder->SetEntryID(a.value());
      ns->Register(folder);
    }
    if (node.attribute("ShowItemCount")) {
      const std::int32_t count = LongAttr(node, "ShowItemCount", olShowUnreadItemCount);
      if (count < olNoItemCount || count > olShowTotalItemCount) Fail(node, "ShowItemCount must be 0 to 2");
      folder->ShowItemCount(count);
    }
    if (auto a = node.attribute("Description")) folder->Description(a.value());
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element || !InVersion(child, version_)) continue;
      const std::string tag = child.name();
      if (tag == "Folder") {
        LoadFolder(child, folder, store);
      } else if (tag == "View") {
        LoadView(child, folder);
      } else if (tag == "Item") {
        LoadItem(child, folder, kind);
      } else {
        Fail(child, "unexpected element in Folder");
      }
    }
    folder->EnsureStandardView();
    if (auto a = node.attribute("CurrentView")) {
      if (!folder->FindView(a.value())) Fail(node, "the folder has no view \"" + std::string(a.value()) + "\"");
      folder->SetCurrentViewName(folder->FindView(a.value())->HostName());
    }
  }

  void LoadView(const pugi::xml_node& node, const FolderPtr& folder) {
    CheckAttributes(node, {"Name", "Type", "Standard", "SaveOption"});
    const std::string name = detail::Trim(node.attribute("Name").as_string());
    if (name.empty()) Fail(node, "a view needs a Name");
    if (folder->FindView(name)) Fail(node, "a second view of this name");
    std::string xml = detail::Trim(node.text().get());
    std::int32_t type = -1;
    if (auto a = node.attribute("Type")) {
      const std::string text = a.value();
      if (!ParseLong(text, type)) {
        type = -1;
        const char* names[] = {"table", "card", "calendar", "icon", "timeline", "businesscard"};
        for (std::int32_t t = 0; t < 6; ++t)
          if (SameNoCase(text, names[t])) type = t;
      }
      if (type < olTableView || type > olBusinessCardView) Fail(node, "unknown view type \"" + text + "\"");
    }
    if (xml.empty()) {
      xml = DefaultViewXML(type < 0 ? olTableView : type, name);
    } else {
      pugi::xml_document check;
      if (!check.load_string(xml.c_str()) || !check.document_element()) Fail(node, "the view's XML is not well-formed");
      if (type < 0) type = ViewTypeOfXML(xml);
    }
    if (type < 0) type = olTableView;
    if (type == olBusinessCardView && version_ < 12) Fail(node, "business card views exist from Outlook 2007 on");
    const std::int32_t saveOption = LongAttr(node, "SaveOption", olViewSaveOptionThisFolderEveryone);
    try {
      ParseViewFilter(*app_, xml);
    } catch (const platform::ComError& e) {
      Fail(node, std::string("the view's filter is refused: ") + e.what());
    }
    folder->AddView(std::make_shared<View>(folder, name, type, xml, BoolAttr(node, "Standard", true), saveOption));
  }

  void LoadItem(const pugi::xml_node& node, const FolderPtr& folder, std::int32_t kind) {
    auto item = BuildItem(app_, node, ClassOfItemType(folder->HostItemType()), true);
    auto ns = app_->Ns();
    const bool message = item->Supports("ReceivedTime");
    if (message && !node.attribute("ReceivedTime")) item->HostSet("ReceivedTime", *item->HostGet("CreationTime"));
    if (item->Supports("Sent") && !node.attribute("Sent"))
      item->HostSet("Sent", kind != olFolderDrafts && kind != olFolderOutbox);
    if (item->Supports("SentOn") && !node.attribute("SentOn")) {
      const bool sent = !item->Supports("Sent") || std::get<bool>(*item->HostGet("Sent"));
      if (sent && message) item->HostSet("SentOn", *item->HostGet("ReceivedTime"));
    }
    std::string entryId;
    if (auto a = node.attribute("EntryID")) {
      entryId = a.value();
      if (ns->ItemById(entryId) || ns->FolderById(entryId)) Fail(node, "a second object with this EntryID");
    } else {
      entryId = folder->NewItemEntryID();
    }
    item->SetEntryID(entryId);
    item->SetParentFolder(folder);
    item->MarkStored(true);
    item->HostMarkSaved();
    ns->Register(item);
    folder->InsertItem(item);
    if (auto a = node.attribute("Id")) {
      const std::string id = a.value();
      if (id.empty() || app_->FixtureItem(id)) Fail(node, "the Id must be unique and not empty");
      app_->NameFixtureItem(id, item);
    }
    for (auto child : node.children("Occurrence")) {
      if (!InVersion(child, version_)) continue;
      const auto recurring = item->HostGet("IsRecurring");
      const auto state = item->HostGet("RecurrenceState");
      if (!recurring || !std::get<bool>(*recurring) || !state || std::get<std::int32_t>(*state) != olApptMaster)
        Fail(child, "only a recurring series (IsRecurring True, RecurrenceState 1) has occurrences");
      Date start = 0;
      if (!detail::ParseDate(child.attribute("Start").as_string(), start))
        Fail(child, "an occurrence needs a Start (yyyy-mm-dd [hh:mm[:ss]])");
      auto occurrence = std::static_pointer_cast<AppointmentItem>(item)->HostOccurrence(start);
      const std::string id = child.attribute("Id").as_string();
      if (id.empty() || app_->FixtureItem(id)) Fail(child, "the Id must be unique and not empty");
      app_->NameFixtureItem(id, occurrence);
    }
  }

  FolderPtr ResolveFolder(const pugi::xml_node& node, const std::string& text) {
    auto ns = app_->Ns();
    FolderPtr folder;
    if (text.rfind("\\\\", 0) == 0) {
      folder = ns->FindFolderByPath(text);
    } else if (std::int32_t kind = DefaultFolderType(text)) {
      auto store = ns->HostDefaultStore();
      folder = store ? store->DefaultFolder(kind) : nullptr;
    }
    if (!folder) Fail(node, "no folder \"" + text + "\"");
    return folder;
  }

  void LoadWindows(const std::vector<pugi::xml_node>& nodes) {
    auto& w = app_->Windows();
    office::ObjectRef active;
    for (const auto& node : nodes) {
      if (std::string(node.name()) == "Explorer") {
        CheckAttributes(node, {"Folder", "View", "Selection", "Conversations", "Left", "Top", "Width", "Height",
                               "WindowState", "Active"});
        auto folder = ResolveFolder(node, node.attribute("Folder").as_string("Inbox"));
        folder->EnsureStandardView();
        if (auto a = node.attribute("View")) {
          auto view = folder->FindView(a.value());
          if (!view) Fail(node, "the folder has no view \"" + std::string(a.value()) + "\"");
          folder->SetCurrentViewName(view->HostName());
        }
        auto explorer = app_->OpenExplorer(folder, false);
        explorer->RefreshViewMenu();
        const auto items = SelectedItems(node, "Selection", folder);
        const auto conversations = SelectedItems(node, "Conversations", folder);
        if (!conversations.empty() && version_ < 14) Fail(node, "conversations are shown from Outlook 2010 on");
        if (node.attribute("Selection") || node.attribute("Conversations")) explorer->Select(items, conversations);
        Place(node, explorer->Hwnd());
        explorer->Display();
        ApplyState(node, explorer->Hwnd());
        if (BoolAttr(node, "Active", false)) active = explorer->Ref();
      } else {
        CheckAttributes(node, {"Item", "Left", "Top", "Width", "Height", "WindowState", "Active"});
        const std::string id = node.attribute("Item").as_string();
        auto item = app_->FixtureItem(id);
        if (!item) Fail(node, "no item with the Id \"" + id + "\"");
        if (item->OpenInspector()) Fail(node, "the item has a window already");
        auto inspector = app_->OpenInspector(item, false);
        Place(node, inspector->Hwnd());
        inspector->Show();
        ApplyState(node, inspector->Hwnd());
        if (BoolAttr(node, "Active", false)) active = inspector->Ref();
      }
    }
    if (active.Kind() == office::ObjectKind::Explorer) {
      auto explorer = active.As<Explorer>();
      if (!explorer->IsClosed()) w.SetForegroundWindow(explorer->Hwnd());
    } else if (active.Kind() == office::ObjectKind::Inspector) {
      auto inspector = active.As<Inspector>();
      if (!inspector->IsClosed()) w.SetForegroundWindow(inspector->Hwnd());
    }
  }

  // The items an attribute names by their Ids, each in the explorer's folder.
  std::vector<ItemPtr> SelectedItems(const pugi::xml_node& node, const char* attribute, const FolderPtr& folder) {
    std::vector<ItemPtr> items;
    std::istringstream ids(node.attribute(attribute).as_string());
    for (std::string id; ids >> id;) {
      auto item = app_->FixtureItem(id);
      if (!item) Fail(node, "no item with the Id \"" + id + "\"");
      if (item->HostParent() != folder) Fail(node, "the item \"" + id + "\" is not in the explorer's folder");
      items.push_back(item);
    }
    return items;
  }

  void Place(const pugi::xml_node& node, platform::HWND hwnd) {
    if (!node.attribute("Left") && !node.attribute("Top") && !node.attribute("Width") && !node.attribute("Height"))
      return;
    auto& w = app_->Windows();
    platform::RECT r{};
    w.GetWindowRect(hwnd, r);
    const std::int32_t left = LongAttr(node, "Left", r.left);
    const std::int32_t top = LongAttr(node, "Top", r.top);
    const std::int32_t width = LongAttr(node, "Width", r.right - r.left);
    const std::int32_t height = LongAttr(node, "Height", r.bottom - r.top);
    if (width < 0 || height < 0) Fail(node, "a window cannot have a negative size");
    w.SetWindowPos(hwnd, 0, left, top, width, height, platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
  }

  void ApplyState(const pugi::xml_node& node, platform::HWND hwnd) {
    auto a = node.attribute("WindowState");
    if (!a) return;
    auto& w = app_->Windows();
    const std::string state = a.value();
    if (SameNoCase(state, "Maximized")) {
      w.ShowWindow(hwnd, platform::SW_SHOWMAXIMIZED);
    } else if (SameNoCase(state, "Minimized")) {
      w.ShowWindow(hwnd, platform::SW_MINIMIZE);
    } else if (!SameNoCase(state, "Normal")) {
      Fail(node, "WindowState must be Normal, Maximized or Minimized");
    }
  }

  std::int32_t version_;
  platform::Machine& machine_;
  ApplicationPtr app_;
};

ApplicationPtr LoadDocument(const pugi::xml_document& doc, std::int32_t version, platform::Machine& machine) {
  Loader loader(version, machine);
  return loader.Load(doc);
}

void Parse(pugi::xml_document& doc, const void* data, std::size_t size, const std::string& source) {
  // No document type declarations and so no entities of any kind are read.
  const auto result = doc.load_buffer(data, size, pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
  if (!result) throw MailboxError(source + ": " + result.description() + " at offset " + std::to_string(result.offset));
}

}  // namespace

const char* DefaultFolderName(std::int32_t folderType) {
  const KindInfo* info = FindKind(folderType);
  return info ? info->name : "";
}

std::int32_t DefaultFolderType(const std::string& nameOrNumber) {
  std::int32_t number = 0;
  if (ParseLong(nameOrNumber, number)) return FindKind(number) ? number : 0;
  for (const auto& k : kKinds)
    if (SameNoCase(nameOrNumber, k.name)) return k.type;
  return 0;
}

ApplicationPtr LoadMailbox(const std::filesystem::path& file, std::int32_t version, platform::Machine& machine) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MailboxError("Mailbox fixture " + file.string() + " cannot be opened");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  pugi::xml_document doc;
  Parse(doc, bytes.data(), bytes.size(), "Mailbox fixture " + file.string());
  return LoadDocument(doc, version, machine);
}

ApplicationPtr LoadMailboxText(const std::string& xml, std::int32_t version, platform::Machine& machine) {
  pugi::xml_document doc;
  Parse(doc, xml.data(), xml.size(), "Mailbox fixture");
  return LoadDocument(doc, version, machine);
}

ItemPtr ItemFromTemplateText(const ApplicationPtr& app, const std::string& bytes) {
  pugi::xml_document doc;
  Parse(doc, bytes.data(), bytes.size(), "Item template");
  const pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "Item") throw MailboxError("Item template: the root element must be Item");
  return BuildItem(app, root, olMail);
}

}  // namespace qy::outlook
