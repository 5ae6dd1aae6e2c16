// The "MAPI" namespace: the profile's stores and their folders, the default
// folders, opening folders and items by identifier, the master category list
// (Outlook 2007 and later) and the folder picker.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Faults.h"
#include "platform/outlook/OutlookTypes.h"

namespace qy::outlook {

// One data file or mailbox of the profile. Outlook 2007 and later expose it
// as the Store object; on Outlook 2003 it only shows through its folders.
class Store : public std::enable_shared_from_this<Store> {
public:
  Store(const ApplicationPtr& app, std::string displayName, std::string filePath, std::int32_t number);

  std::string DisplayName();
  std::string StoreID();
  std::string FilePath();
  bool IsDataFileStore();
  std::int32_t ExchangeStoreType();
  FolderPtr GetRootFolder();
  // Outlook 2010 and later.
  FolderPtr GetDefaultFolder(std::int32_t folderType);

  platform::Faults faults;

  // --- Host side ---------------------------------------------------------
  const std::string& HostDisplayName() const { return displayName_; }
  const std::string& HostStoreID() const { return storeId_; }
  void SetStoreID(const std::string& id) { storeId_ = id; }
  FolderPtr Root() const { return root_; }
  void SetRoot(const FolderPtr& root) { root_ = root; }
  // The folder of a default-folder constant in this store, Nothing if none.
  FolderPtr DefaultFolder(std::int32_t folderType) const;
  // A new, unique object id in this store, as EntryID text.
  std::string NewEntryID();
  // Whether an EntryID was made by this store.
  bool Owns(const std::string& entryId) const;
  void SetExchange(bool exchange) { exchange_ = exchange; }

private:
  void Enter(const char* member);
  std::weak_ptr<Application> app_;
  std::string displayName_;
  std::string filePath_;
  std::string storeId_;
  std::string uid_;  // 32 hex digits, the prefix of the store's EntryIDs
  std::uint32_t nextObject_ = 1;
  bool exchange_ = false;
  FolderPtr root_;
};

class Stores {
public:
  explicit Stores(const NameSpacePtr& ns) : ns_(ns) {}
  std::int32_t Count();
  // By 1-based index or by display name (without regard to case).
  StorePtr Item(std::int32_t index);
  StorePtr Item(const std::string& displayName);
  platform::Faults faults;

private:
  std::weak_ptr<NameSpace> ns_;
};

// One entry of the master category list (Outlook 2007 and later).
class Category : public std::enable_shared_from_this<Category> {
public:
  Category(const CategoriesPtr& owner, std::string name, std::int32_t color, std::int32_t shortcutKey,
           std::string categoryId);
  std::string Name();
  // Renaming to a name another category has fails.
  void Name(const std::string& value);
  std::int32_t Color();
  void Color(std::int32_t value);
  std::int32_t ShortcutKey();
  void ShortcutKey(std::int32_t value);
  std::string CategoryID();
  platform::Faults faults;

  // Host side.
  bool IsRemoved() const { return removed_; }
  const std::string& HostName() const { return name_; }
  std::int32_t HostColor() const { return color_; }

private:
  friend class outlook::Categories;
  void Enter(const char* member);
  std::weak_ptr<outlook::Categories> owner_;
  std::string name_;
  std::string nameKey_;  // the name folded, the key of the owner's index
  std::int32_t color_;
  std::int32_t shortcutKey_;
  std::string categoryId_;
  std::string idKey_;  // the CategoryID in upper case, the key of the owner's index
  bool removed_ = false;
};

// NameSpace.Categories.
class Categories : public std::enable_shared_from_this<Categories> {
public:
  std::int32_t Count();
  // By 1-based index, by name (without regard to case) or by CategoryID.
  CategoryPtr Item(std::int32_t index);
  CategoryPtr Item(const std::string& nameOrId);
  // A new category; a name the list has already (without regard to case)
  // fails, as does an empty name or a colour or key out of range. Without a
  // colour it gets the first colour no category has (in the order of
  // OlCategoryColor), or, when every colour is taken, the one fewest have.
  CategoryPtr Add(const std::string& name, std::optional<std::int32_t> color = {},
                  std::optional<std::int32_t> shortcutKey = {});
  void Remove(std::int32_t index);
  void Remove(const std::string& nameOrId);
  platform::Faults faults;

  // Host side.
  const std::vector<CategoryPtr>& All() const { return list_; }
  // The first category of the name (without regard to case), else the one of
  // the CategoryID; found through the indexes, whatever the list's length.
  CategoryPtr Find(const std::string& nameOrId) const;
  // Adds without the checks Add makes on the caller's values (the fixture).
  CategoryPtr HostAdd(const std::string& name, std::int32_t color, std::int32_t shortcutKey,
                      const std::string& categoryId = {});

private:
  friend class Category;
  // A key of an index names the first category of the list that has it.
  using Index = std::unordered_map<std::string, Category*>;
  std::string NewCategoryID();
  std::int32_t UnusedColor() const;
  void Erase(std::size_t position);
  void Rename(Category& category, const std::string& name);
  // Takes the category's key out of the index, or hands it to the next
  // category that has it.
  void Unindex(Index& index, const Category& category, std::string Category::*key);
  std::vector<CategoryPtr> list_;
  Index byName_;  // by folded name
  Index byId_;    // by CategoryID in upper case
  std::uint32_t idCounter_ = 0;
};

// Identifiers compare without regard to case; these let a table of them be
// searched with the text as given, without an upper-case copy.
struct IdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const noexcept;
};
struct IdEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

class NameSpace : public std::enable_shared_from_this<NameSpace> {
public:
  explicit NameSpace(const ApplicationPtr& app);

  // "MAPI".
  std::string Type();
  ApplicationPtr Application();
  RecipientPtr CurrentUser();
  // Outlook 2007 and later.
  std::string CurrentProfileName();
  FoldersPtr Folders();
  // Outlook 2007 and later.
  StoresPtr Stores();
  StorePtr DefaultStore();
  // The default folder of the default store. A constant this version does
  // not know fails with an invalid argument; a default folder the profile
  // does not have fails with "object could not be found".
  FolderPtr GetDefaultFolder(std::int32_t folderType);
  // By identifier; with a store id, the object must be in that store.
  // Identifiers compare without regard to case (they are hexadecimal).
  FolderPtr GetFolderFromID(const std::string& entryId, const std::string& storeId = {});
  ItemPtr GetItemFromID(const std::string& entryId, const std::string& storeId = {});
  // The master category list; Outlook 2003 has none (fails with 438).
  CategoriesPtr Categories();
  // Outlook's folder picker: the folder the user picks, Nothing on Cancel.
  // Answers queued with WillPickFolder come first; else the machine's
  // scripted user answers the modal window "Select Folder" (its list
  // "Folders" holds every folder's FolderPath in tree order, the active main
  // window's folder selected); with no scripted user the picker cancels.
  FolderPtr PickFolder();
  void Logon(const std::string& profile = {}, const std::string& password = {}, bool showDialog = false,
             bool newSession = false);
  void Logoff();

  platform::Faults faults;

  // --- Host side ---------------------------------------------------------
  ApplicationPtr App() const { return app_.lock(); }
  StorePtr AddStore(const std::string& displayName, const std::string& filePath = {});
  const std::vector<StorePtr>& StoreList() const { return stores_; }
  StorePtr HostDefaultStore() const { return stores_.empty() ? nullptr : defaultStore_.lock(); }
  void SetDefaultStore(const StorePtr& store) { defaultStore_ = store; }
  CategoriesPtr MasterCategories() const { return categories_; }
  // Outlook 2003's master category list, which Outlook keeps in the registry
  // value MasterList (see MasterListKey): the names as Outlook reads them, its
  // built-in list while the value is missing or not binary.
  std::vector<std::string> MasterList2003() const;
  // Writes the list as Outlook 2003 stores it.
  void SetMasterList2003(const std::vector<std::string>& names);
  void SetCurrentUser(const std::string& name, const std::string& address);
  const std::string& UserName() const { return userName_; }
  const std::string& UserAddress() const { return userAddress_; }
  void SetProfileName(const std::string& name) { profileName_ = name; }
  // The user will pick these folders (Nothing: Cancel), in order, in the
  // next PickFolder calls; without an answer the user cancels.
  void WillPickFolder(const FolderPtr& folder) { pickAnswers_.push_back(folder); }
  std::int32_t PickFolderCount() const { return pickFolderCount_; }
  // The folder at a FolderPath ("\\Mailbox - Anna Lee\Inbox"), compared
  // without regard to case; Nothing if none.
  FolderPtr FindFolderByPath(const std::string& path) const;
  // Registration of identifiers (folders and stored items).
  void Register(const FolderPtr& folder);
  void Register(const ItemPtr& item);
  void Unregister(const ItemPtr& item);
  void Unregister(const std::string& entryId);
  void UnregisterFolder(const std::string& entryId);
  FolderPtr FolderById(const std::string& entryId) const;
  ItemPtr ItemById(const std::string& entryId) const;
  bool LoggedOn() const { return loggedOn_; }

private:
  void Enter(const char* member);
  std::int32_t Version() const;
  std::weak_ptr<outlook::Application> app_;
  std::vector<StorePtr> stores_;
  std::weak_ptr<Store> defaultStore_;
  CategoriesPtr categories_;
  std::string userName_ = "User";
  std::string userAddress_ = "user@example.com";
  std::string profileName_ = "Outlook";
  std::deque<FolderPtr> pickAnswers_;
  std::int32_t pickFolderCount_ = 0;
  std::map<std::string, std::weak_ptr<Folder>> folders_;  // by upper-case EntryID
  std::unordered_map<std::string, std::weak_ptr<outlook::Item>, IdHash, IdEqual> items_;
  bool loggedOn_ = true;
};

// Outlook 2003's master category list in the registry: the REG_BINARY value
// "MasterList" of the version's key below HKEY_CURRENT_USER
// ("Software\Microsoft\Office\11.0\Outlook\Categories"): UTF-16LE text,
// each name followed by ";", then a NUL character (an empty list is two zero
// bytes).
std::string MasterListKey(std::int32_t version);
// The built-in list Outlook 2003 offers while it has no MasterList.
const std::vector<std::string>& DefaultMasterList2003();

// Upper-case hexadecimal text of the bytes ("AB" -> "4142").
std::string HexOf(const std::string& bytes);
// Identifiers compare without regard to case.
std::string IdKey(const std::string& id);
bool SameId(std::string_view a, std::string_view b);

}  // namespace qy::outlook
