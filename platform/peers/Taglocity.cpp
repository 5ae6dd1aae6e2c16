#include "platform/peers/Taglocity.h"

#include "platform/office/AddIn.h"
#include "platform/outlook/Application.h"
#include "platform/outlook/Explorer.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"

namespace qy::peers {

using platform::HWND;

std::shared_ptr<Taglocity> Taglocity::Install(const outlook::ApplicationPtr& app, Options options) {
  std::shared_ptr<Taglocity> peer(new Taglocity(app, std::move(options)));
  app->AddIns()->Add("Taglocity.Connect", peer->options_.description, true);
  if (peer->options_.searchFolder) {
    const outlook::FolderPtr root = app->Session()->GetDefaultFolder(outlook::olFolderInbox)->Parent();
    bool found = false;
    const outlook::FoldersPtr folders = root->Folders();
    for (std::int32_t i = 1; i <= folders->Count() && !found; ++i)
      found = folders->Item(i)->Name() == kTaglocitySearchFolder;
    if (!found) folders->Add(kTaglocitySearchFolder);
  }
  Taglocity* self = peer.get();
  peer->newExplorer_ = OnEveryMainWindow(app, [self](const outlook::ExplorerPtr& e) { self->AddPane(e); });
  return peer;
}

Taglocity::Taglocity(const outlook::ApplicationPtr& app, Options options) : app_(app), options_(std::move(options)) {}

Taglocity::~Taglocity() {
  newExplorer_.Disconnect();
}

void Taglocity::AddPane(const outlook::ExplorerPtr& explorer) {
  const outlook::ApplicationPtr app = app_.lock();
  if (!app || !explorer || explorer->IsClosed() || panes_.contains(explorer->Hwnd())) return;
  platform::Windows& w = app->Windows();
  const bool old = app->MajorVersion() <= 12;
  Pane pane;
  HWND host = explorer->Hwnd();
  if (old) {
    HWND frame = w.FindWindowEx(host, 0, "rctrl_renwnd32", nullptr);
    if (frame == 0) frame = MakeWindow(w, host, "rctrl_renwnd32", "");
    HWND afx = w.FindWindowEx(frame, 0, "AfxWndW", nullptr);
    if (afx == 0) afx = MakeWindow(w, frame, "AfxWndW", "");
    host = afx;
  }
  pane.taskPane = MakeWindow(w, host, kFormsWindow, "AdxTaskPane");
  const HWND view = MakeWindow(w, pane.taskPane, kFormsWindow, "Outlook View");
  pane.root = MakeWindow(w, view, kFormsWindow, "");
  MakeWindow(w, pane.root, kFormsWindow, "Tags");
  const HWND searchBar = MakeWindow(w, pane.root, kFormsWindow, "");
  MakeWindow(w, searchBar, kFormsButton, "Go Find");
  const HWND boxHost = MakeWindow(w, searchBar, kFormsWindow, "");
  const HWND boxFrame = MakeWindow(w, boxHost, kFormsWindow, "");
  const HWND boxPanel = MakeWindow(w, boxFrame, kFormsWindow, "");
  pane.searchBox =
      MakeRecordingControl(w, boxPanel, kFormsEdit, kTaglocityCue, pane.box, {}, 0, !options_.ansiSearchBox);
  if (old && options_.resetButton) {
    platform::Windows* win = &w;
    const HWND box = pane.searchBox;
    // Reset clears the search: the box shows its cue again.
    pane.resetButton = MakeRecordingControl(w, pane.root, kFormsButton, "Reset", pane.reset,
                                            {.onClick =
                                                 [win, box] {
                                                   if (win->IsWindow(box)) win->SetWindowText(box, kTaglocityCue);
                                                 },
                                             .onEnter = {}});
  }
  panes_[explorer->Hwnd()] = std::move(pane);
}

const Taglocity::Pane* Taglocity::PaneOf(const outlook::ExplorerPtr& explorer) const {
  const auto it = explorer ? panes_.find(explorer->Hwnd()) : panes_.end();
  return it == panes_.end() ? nullptr : &it->second;
}

std::string Taglocity::SearchText(const outlook::ExplorerPtr& explorer) const {
  const Pane* pane = PaneOf(explorer);
  const outlook::ApplicationPtr app = app_.lock();
  if (!pane || !app || !app->Windows().IsWindow(pane->searchBox)) return {};
  return app->Windows().GetWindowText(pane->searchBox);
}

void Taglocity::UserSearch(const outlook::ExplorerPtr& explorer, const std::string& text) {
  const Pane* pane = PaneOf(explorer);
  const outlook::ApplicationPtr app = app_.lock();
  if (!pane || !app) return;
  platform::Windows& w = app->Windows();
  w.SetWindowText(pane->searchBox, text);
  w.SendMessage(pane->searchBox, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
  w.SendMessage(pane->searchBox, platform::WM_KEYUP, platform::VK_RETURN, 0);
}

}  // namespace qy::peers
