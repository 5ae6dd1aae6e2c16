#include "platform/outlook/SearchFolderDialogs.h"

#include <algorithm>
#include <optional>

#include "platform/Machine.h"
#include "platform/Ui.h"
#include "platform/forms/Types.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Internal.h"
#include "platform/outlook/NameSpace.h"
#include "platform/outlook/OutlookDialog.h"
#include "platform/outlook/SearchFolders.h"

namespace qy::outlook {
using namespace qy::platform;

namespace {

constexpr int kNoId = 7;

struct CustomDefinition {
  std::string name;
  SearchDefinition search;
};

std::string ScopeText(const std::vector<FolderPtr>& scope) {
  std::string text;
  for (const FolderPtr& folder : scope) {
    if (!text.empty()) text += "; ";
    text += folder->HostName();
  }
  return text;
}

void Walk(const FolderPtr& folder, std::vector<FolderPtr>& out) {
  if (!folder || folder->searchDefinition) return;
  out.push_back(folder);
  for (const FolderPtr& child : folder->Children()) Walk(child, out);
}

class ConfirmBox : public OutlookDialog {
public:
  ConfirmBox(Machine& machine, HWND owner) : OutlookDialog(machine, owner, "Microsoft Office Outlook") {
    Open(380, 90);
    AddStatic(0xFFFF, kShowAllItemsQuestion, {10, 10, 370, 45});
    AddButton(IDYES, "&Yes", {110, 55, 185, 78});
    AddButton(kNoId, "&No", {195, 55, 270, 78});
  }
  int answer = kNoId;

protected:
  void OnCommand(int id) override {
    if (id != IDYES && id != kNoId && id != IDCANCEL) return;
    answer = id == IDYES ? IDYES : kNoId;
    End();
  }
};

class FolderPicker : public OutlookDialog {
public:
  FolderPicker(Machine& machine, HWND owner, const StorePtr& store, std::vector<FolderPtr> ticked, bool subfolders)
      : OutlookDialog(machine, owner, "Select Folder(s)"), ticked_(std::move(ticked)), subfolders_(subfolders) {
    Walk(store ? store->Root() : nullptr, folders_);
    std::vector<std::string> names;
    for (const FolderPtr& f : folders_) names.push_back(f->HostPath());
    Open(320, 330);
    AddList(kFolderTreeId, names, false, {10, 10, 310, 260});
    AddButton(kSearchSubfoldersId, "Search subfolders", {10, 265, 200, 285});
    AddButton(IDOK, "OK", {150, 295, 225, 318});
    AddButton(IDCANCEL, "Cancel", {235, 295, 310, 318});
  }
  bool ok = false;
  const std::vector<FolderPtr>& Ticked() const { return ticked_; }
  bool Subfolders() const { return subfolders_; }

protected:
  void OnCommand(int id) override {
    if (id == IDOK || id == IDCANCEL) {
      ok = id == IDOK;
      End();
    }
  }
  void Tick(const std::string& target, bool on) override {
    if (detail::SameNoCase(target, "Search subfolders")) {
      subfolders_ = on;
      return;
    }
    const auto folder = std::find_if(folders_.begin(), folders_.end(), [&](const FolderPtr& f) {
      return detail::SameNoCase(f->HostPath(), target) || detail::SameNoCase(f->HostName(), target);
    });
    if (folder == folders_.end()) OutlookDialog::Tick(target, on);
    const auto at = std::find(ticked_.begin(), ticked_.end(), *folder);
    if (on && at == ticked_.end()) ticked_.push_back(*folder);
    if (!on && at != ticked_.end()) ticked_.erase(at);
  }

private:
  std::vector<FolderPtr> folders_;
  std::vector<FolderPtr> ticked_;
  bool subfolders_;
};

class CustomSearchDialog : public OutlookDialog {
public:
  CustomSearchDialog(Machine& machine, HWND owner, StorePtr store)
      : OutlookDialog(machine, owner, "Custom Search Folder"), store_(std::move(store)) {
    if (store_ && store_->Root()) scope_.push_back(store_->Root());
    Open(360, 200);
    AddStatic(0xFFFF, "Name:", {10, 12, 60, 28});
    AddEdit(kCustomNameId, "My Search Folder", {65, 10, 350, 30});
    AddStatic(0xFFFF, "Mail from these folders will be included in this Search Folder:", {10, 40, 350, 56});
    AddStatic(kCustomFoldersId, ScopeText(scope_), {10, 60, 260, 90});
    AddButton(kCustomBrowseCommand, "Br&owse...", {270, 60, 350, 83});
    AddButton(IDOK, "OK", {190, 165, 265, 188});
    AddButton(IDCANCEL, "Cancel", {275, 165, 350, 188});
  }
  std::optional<CustomDefinition> result;

protected:
  void OnCommand(int id) override {
    if (id == kCustomBrowseCommand) {
      FolderPicker picker(machine_, hwnd(), store_, scope_, subfolders_);
      picker.RunForUser();
      if (picker.ok && !picker.Ticked().empty()) {
        scope_ = picker.Ticked();
        subfolders_ = picker.Subfolders();
        ItemText(kCustomFoldersId, ScopeText(scope_));
      }
    } else if (id == IDOK) {
      ConfirmBox confirm(machine_, hwnd());
      confirm.RunDriven();
      if (confirm.answer != IDYES) return;
      CustomDefinition definition;
      definition.name = ItemText(kCustomNameId);
      for (const FolderPtr& f : scope_) definition.search.scope.push_back(f);
      definition.search.includeSubfolders = subfolders_;
      result = std::move(definition);
      End();
    } else if (id == IDCANCEL) {
      End();
    }
  }

private:
  StorePtr store_;
  std::vector<FolderPtr> scope_;
  bool subfolders_ = true;
};

const std::vector<std::string>& Kinds(std::int32_t version) {
  static const std::vector<std::string> k2003 = {"Unread mail",
                                                 "Mail flagged for follow up",
                                                 "Mail either unread or flagged for follow up",
                                                 "Important mail",
                                                 "Mail from and to specific people",
                                                 "Mail from specific people",
                                                 "Mail sent directly to me",
                                                 "Mail sent to distribution lists",
                                                 "Large mail",
                                                 "Old mail",
                                                 "Mail with attachments",
                                                 "Mail with specific words",
                                                 "Create a custom Search Folder"};
  static const std::vector<std::string> k2007 = {"Unread mail",
                                                 "Mail flagged for follow up",
                                                 "Mail either unread or flagged for follow up",
                                                 "Important mail",
                                                 "Mail from and to specific people",
                                                 "Mail from specific people",
                                                 "Mail sent directly to me",
                                                 "Mail sent to public groups",
                                                 "Categorized mail",
                                                 "Large mail",
                                                 "Old mail",
                                                 "Mail with attachments",
                                                 "Mail with specific words",
                                                 "Create a custom Search Folder"};
  return version >= 12 ? k2007 : k2003;
}

class NewSearchFolderDialog : public OutlookDialog {
public:
  NewSearchFolderDialog(Machine& machine, const ExplorerPtr& explorer)
      : OutlookDialog(machine, explorer->Hwnd(), "New Search Folder"), explorer_(explorer) {
    const ApplicationPtr app = explorer->HostApp();
    stores_ = app->Ns()->StoreList();
    std::vector<std::string> names;
    int selected = 0;
    const FolderPtr current = explorer->ShownFolder();
    for (std::size_t i = 0; i < stores_.size(); ++i) {
      names.push_back(stores_[i]->HostDisplayName());
      if (current && current->OwnerStore() == stores_[i]) selected = static_cast<int>(i);
    }
    Open(360, 330);
    AddStatic(0xFFFF, "Select a Search Folder:", {10, 10, 350, 26});
    AddList(kSearchFolderKindsId, Kinds(app->MajorVersion()), false, {10, 30, 350, 220});
    AddButton(kChooseCustomCommand, "C&hoose...", {270, 225, 350, 248});
    AddStatic(0xFFFF, "Search mail in:", {10, 262, 100, 278});
    AddList(kSearchMailInId, names, true, {105, 260, 350, 282});
    AddButton(IDOK, "OK", {190, 295, 265, 318});
    AddButton(IDCANCEL, "Cancel", {275, 295, 350, 318});
    SelectListItem(kSearchFolderKindsId, 0);
    SelectListItem(kSearchMailInId, selected);
  }

protected:
  void OnCommand(int id) override {
    if (id == kChooseCustomCommand) {
      if (!CustomSelected()) return;
      CustomSearchDialog custom(machine_, hwnd(), ChosenStore());
      custom.RunDriven();
      if (custom.result) custom_ = custom.result;
    } else if (id == IDOK) {
      if (CustomSelected()) {
        if (!custom_) return;  // the custom dialog has not been completed: nothing to create yet
        const FolderPtr folder =
            CreateSearchFolder(ChosenStore(), custom_->name, custom_->search, olShowUnreadItemCount);
        End();
        if (auto explorer = explorer_.lock(); explorer && !explorer->IsClosed()) explorer->CurrentFolder(folder);
        return;
      }
      End();  // the other kinds of search folders are not made by this emulation
    } else if (id == IDCANCEL) {
      End();
    } else if (id == kSearchMailInId) {
      custom_.reset();  // another mailbox: the custom definition is chosen again
    }
  }

private:
  bool CustomSelected() const {
    return ListSelection(kSearchFolderKindsId) == static_cast<int>(Kinds(version()).size()) - 1;
  }
  std::int32_t version() const {
    auto explorer = explorer_.lock();
    return explorer ? explorer->HostApp()->MajorVersion() : 12;
  }
  StorePtr ChosenStore() const {
    const int at = ListSelection(kSearchMailInId);
    return at >= 0 && at < static_cast<int>(stores_.size()) ? stores_[static_cast<std::size_t>(at)] : nullptr;
  }

  std::weak_ptr<Explorer> explorer_;
  std::vector<StorePtr> stores_;
  std::optional<CustomDefinition> custom_;
};

}  // namespace

void RunNewSearchFolderDialog(Machine& machine, const ExplorerPtr& explorer) {
  NewSearchFolderDialog dialog(machine, explorer);
  dialog.RunDriven();
}

}  // namespace qy::outlook
