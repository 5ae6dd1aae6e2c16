// The ribbon host of one add-in: it asks for each ribbon id's customUI,
// calls onLoad, takes the IRibbonUI's requests, invokes the add-in's
// callbacks by name and reports their faults as Office does.
#include "platform/office/Ribbon.h"

#include <algorithm>
#include <exception>

#include "platform/Ui.h"
#include "platform/office/RibbonDocument.h"

namespace qy::office {

// ---------------------------------------------------------------------------
// RibbonUI
// ---------------------------------------------------------------------------

void RibbonUI::Invalidate() {
  // Comes before the record is made: a throw here leaves no request and invalidates no window.
  faults.MaybeFail("Invalidate");
  requests_.Add({"Invalidate", "", ""});
  // After Detach the host is null, so a late call from an add-in that kept this object is still
  // recorded but reaches no window.
  if (host_) host_->InvalidateAll();
}

void RibbonUI::InvalidateControl(const std::string& controlId) {
  faults.MaybeFail("InvalidateControl");
  requests_.Add({"InvalidateControl", controlId, ""});
  if (host_) host_->InvalidateId(controlId, false);
}

void RibbonUI::InvalidateControlMso(const std::string& controlId) {
  faults.MaybeFail("InvalidateControlMso");
  // Below version 14 the call is refused before it is recorded, so Requests() holds accepted calls
  // only. Once detached there is no version to check and no error is raised.
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.Add({"InvalidateControlMso", controlId, ""});
  if (host_) host_->InvalidateId(controlId, true);
}

void RibbonUI::ActivateTab(const std::string& controlId) {
  faults.MaybeFail("ActivateTab");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.Add({"ActivateTab", controlId, ""});
}

void RibbonUI::ActivateTabMso(const std::string& controlId) {
  faults.MaybeFail("ActivateTabMso");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.Add({"ActivateTabMso", controlId, ""});
}

void RibbonUI::ActivateTabQ(const std::string& controlId, const std::string& ns) {
  faults.MaybeFail("ActivateTabQ");
  if (host_ && host_->OfficeVersion() < 14)
    throw platform::ComError(438, "Object doesn't support this property or method");
  requests_.Add({"ActivateTabQ", controlId, ns});
}

std::vector<std::string> RibbonUI::InvalidatedControls() const {
  std::vector<std::string> out;
  // The kind must match exactly, so InvalidateControlMso requests are left out; an id invalidated
  // twice appears twice.
  for (auto& r : requests_.Entries())
    if (r.kind == "InvalidateControl") out.push_back(r.id);
  return out;
}

// ---------------------------------------------------------------------------
// RibbonHost
// ---------------------------------------------------------------------------

RibbonHost::RibbonHost(Options options, std::shared_ptr<IDTExtensibility2> addIn)
    : options_(std::move(options)), addIn_(std::move(addIn)) {
  // Both interfaces are optional. Without the first, LoadRibbon answers false; without the second,
  // every Invoke ends in a "not found" error.
  extensibility_ = std::dynamic_pointer_cast<IRibbonExtensibility>(addIn_);
  callbacks_ = std::dynamic_pointer_cast<IDispatchCallbacks>(addIn_);
  ui_ = std::make_shared<RibbonUI>(this);
}

RibbonHost::RibbonHost(Options options, std::shared_ptr<IRibbonExtensibility> extensibility,
                       std::shared_ptr<IDispatchCallbacks> callbacks)
    : options_(std::move(options)), extensibility_(std::move(extensibility)), callbacks_(std::move(callbacks)) {
  ui_ = std::make_shared<RibbonUI>(this);
}

RibbonHost::~RibbonHost() {
  // The add-in and callers can hold shared pointers to the IRibbonUI and the windows beyond the
  // host's life. Both point back to the host with raw pointers, which must be cleared here.
  ui_->Detach();
  for (auto& w : windows_) w->Detach();
}

bool RibbonHost::HasRibbon(const std::string& ribbonId) const {
  if (options_.officeVersion < 12) return false;
  for (auto& info : OutlookRibbonIds()) {
    if (info.id != ribbonId) continue;
    // An explorer ribbon needs 14 whatever its firstVersion says: version 12 gets false here,
    // while for other ids firstVersion alone decides.
    if (options_.officeVersion < 14 && info.explorer) return false;
    return info.firstVersion <= options_.officeVersion;
  }
  // A ribbon id of another host program.
  return true;
}

bool RibbonHost::IsLoaded(const std::string& ribbonId) const {
  return LoadedDocument(ribbonId) != nullptr;
}

std::shared_ptr<RibbonDocument> RibbonHost::LoadedDocument(const std::string& ribbonId) const {
  auto it = loaded_.find(ribbonId);
  return it == loaded_.end() ? nullptr : it->second.doc;
}

std::string RibbonHost::CustomUI(const std::string& ribbonId) const {
  auto it = loaded_.find(ribbonId);
  return it == loaded_.end() ? std::string() : it->second.xml;
}

std::int32_t RibbonHost::GetCustomUICount(const std::string& ribbonId) const {
  auto it = loaded_.find(ribbonId);
  return it == loaded_.end() ? 0 : it->second.asked;
}

bool RibbonHost::LoadRibbon(const std::string& ribbonId) {
  if (unloaded_ || !HasRibbon(ribbonId)) return false;
  auto& entry = loaded_[ribbonId];
  // The first outcome is final: after a throw, empty XML or a rejected document, later calls
  // answer false without asking the add-in again.
  if (entry.asked > 0) return entry.doc != nullptr;
  // Counted before GetCustomUI runs, so a nested LoadRibbon for the same id returns false instead
  // of asking a second time.
  ++entry.asked;
  if (!extensibility_) return false;
  std::string xml;
  try {
    xml = extensibility_->GetCustomUI(ribbonId);
  } catch (const std::exception& e) {
    RibbonError error;
    error.ribbonId = ribbonId;
    error.message = e.what();
    error.title = "Custom UI Runtime Error in " + options_.addInName;
    error.text = "An error occurred while calling GetCustomUI for the ribbon \"" + ribbonId + "\".";
    Report(std::move(error));
    return false;
  }
  // Kept before parsing, so CustomUI() still gives the text of a ribbon that was rejected.
  entry.xml = xml;
  if (xml.empty()) return false;
  auto doc = ParseContent(ribbonId, xml, false);
  if (!doc) return false;
  // Set before onLoad runs, so the ribbon already counts as loaded inside that callback. A failing
  // onLoad is reported by Invoke but does not unload it.
  entry.doc = doc;
  if (auto onLoad = doc->root->Attr("onLoad")) {
    std::vector<CallbackArg> args{IRibbonUIPtr(ui_)};
    CallbackResult result;
    Invoke(ribbonId, *onLoad, "", args, result);
  }
  return true;
}

void RibbonHost::LoadAll() {
  for (auto& id : RibbonIdsFor(options_.officeVersion)) {
    if (options_.officeVersion < 14) {
      bool explorer = false;
      for (auto& info : OutlookRibbonIds())
        if (info.id == id) explorer = info.explorer;
      if (explorer) continue;
    }
    LoadRibbon(id);
  }
}

RibbonWindowPtr RibbonHost::OpenWindow(const std::string& ribbonId, const ObjectRef& context) {
  if (!LoadRibbon(ribbonId)) return nullptr;
  auto window = std::make_shared<RibbonWindow>(this, ribbonId, context, LoadedDocument(ribbonId));
  // Added to the list before Display, so that an Invalidate made by a callback during the first
  // drawing reaches this window too.
  windows_.push_back(window);
  window->Display();
  return window;
}

void RibbonHost::CloseWindow(const RibbonWindowPtr& window) {
  if (!window) return;
  // The caller may keep its pointer after the window leaves the list, so the link to the host is
  // cut first.
  window->Detach();
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void RibbonHost::Idle() {
  // Works on a copy because Display calls the add-in, whose callbacks may open or close windows
  // and so change windows_ during the loop.
  auto windows = windows_;
  for (auto& w : windows)
    if (w->NeedsDisplay()) w->Display();
}

void RibbonHost::Unload() {
  // From here LoadRibbon refuses every id and Invoke no longer reaches the add-in. The recorded
  // calls and errors stay readable; the XML and its counts are dropped.
  unloaded_ = true;
  ui_->Detach();
  for (auto& w : windows_) w->Detach();
  windows_.clear();
  loaded_.clear();
}

void RibbonHost::InvalidateAll() {
  for (auto& w : windows_) w->InvalidateAll();
}

void RibbonHost::InvalidateId(const std::string& id, bool mso) {
  for (auto& w : windows_) w->InvalidateId(id, mso);
}

std::int32_t RibbonHost::CallCount(const std::string& name) const {
  const auto it = callCounts_.find(name);
  return it == callCounts_.end() ? 0 : it->second;
}

void RibbonHost::ClearCalls() {
  calls_.Clear();
  callCounts_.clear();
}

bool RibbonHost::Invoke(const std::string& ribbonId, const std::string& name, const std::string& controlId,
                        std::vector<CallbackArg>& args, CallbackResult& result) {
  // Recorded before the attempt, so missing and failing callbacks count too. After 1500 calls of
  // one name, Calls() holds the last 1000 while CallCount answers 1500.
  calls_.Add({name, controlId, ribbonId});
  ++callCounts_[name];
  result = std::monostate{};
  std::string failure;
  bool found = false;
  if (callbacks_ && !unloaded_) {
    try {
      found = callbacks_->Invoke(name, args, result);
      if (found) return true;
    } catch (const platform::ComError& e) {
      // An exception means the callback exists, so the error carries its own message rather than
      // "The callback was not found."
      found = true;
      failure = e.what();
    } catch (const std::exception& e) {
      found = true;
      failure = e.what();
    }
  }
  // Discards whatever the callback stored before it threw, so a caller that gets false always sees
  // an empty result.
  result = std::monostate{};
  RibbonError error;
  error.ribbonId = ribbonId;
  error.message = found ? failure : "The callback was not found.";
  error.title = "Custom UI Runtime Error in " + options_.addInName;
  error.text = "An error occurred while calling the callback: \"" + name + "\"";
  Report(std::move(error));
  return false;
}

void RibbonHost::Report(RibbonError error) {
  // Records the option, not the display: with no ui, shown is still true though no box appears.
  // Errors are kept either way, and the move into the list comes last because the box reads the
  // texts.
  error.shown = options_.showAddInUIErrors;
  if (error.shown && options_.ui)
    options_.ui->MessageBox(0, error.text, error.title, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  errors_.push_back(std::move(error));
}

}  // namespace qy::office
