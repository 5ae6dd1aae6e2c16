/*
 * Keeps an in-process model of Word: an application with open documents, their windows, attached
 * templates and custom command bars. The application holds documents and templates strongly, and
 * they point back weakly. Attaching a template reads its bars from XML, and closing or
 * re-attaching drops templates that no open document uses. Three pieces of state tie this
 * together: held_ lists the paths kept open, owned_ records which template or document a bar
 * belongs to, and loading_ mutes Customized while code here adds or deletes bars. Storage goes
 * through files_, or through memory_ when there is none.
 */
#include "platform/word/Word.h"

#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "platform/Files.h"
#include "platform/office/OfficeText.h"

namespace qy::word {
namespace {

platform::ComError FileOpenElsewhere(const std::string& path) {
  return platform::ComError(kErrFileOpenElsewhere,
                            "Word cannot save this file because it is already open elsewhere. (" + path + ")");
}

platform::ComError CannotSave(const std::string& path) {
  return platform::ComError(kErrCannotSave, "Word cannot save or create this file. (" + path + ")");
}

// --- The bars in a template file ---------------------------------------------

void WriteControls(pugi::xml_node parent, const office::CommandBarControlsPtr& controls) {
  // Recurses through popups, so a deleted or temporary popup takes its whole submenu out of the
  // saved text.
  for (const auto& c : controls->All()) {
    if (c->Deleted() || c->Temporary()) continue;
    pugi::xml_node n = parent.append_child("Control");
    n.append_attribute("Type") = c->Type();
    // Id is written for built-in controls alone; its absence is how ReadControls knows to pass Add
    // an empty id.
    if (c->BuiltIn()) n.append_attribute("Id") = c->Id();
    n.append_attribute("Caption") = c->Caption().c_str();
    n.append_attribute("Tag") = c->Tag().c_str();
    n.append_attribute("Parameter") = c->Parameter().c_str();
    n.append_attribute("DescriptionText") = c->DescriptionText().c_str();
    n.append_attribute("TooltipText") = c->TooltipText().c_str();
    n.append_attribute("OnAction") = c->OnAction().c_str();
    n.append_attribute("HelpContextId") = c->HelpContextId();
    n.append_attribute("Visible") = c->Visible();
    n.append_attribute("Enabled") = c->Enabled();
    n.append_attribute("BeginGroup") = c->BeginGroup();
    n.append_attribute("Priority") = c->Priority();
    if (auto b = std::dynamic_pointer_cast<office::CommandBarButton>(c)) {
      n.append_attribute("Style") = b->Style();
      n.append_attribute("FaceId") = b->FaceId();
    } else if (auto p = std::dynamic_pointer_cast<office::CommandBarPopup>(c)) {
      WriteControls(n, p->Controls());
    }
  }
}

// Mirror of WriteControls: attributes go back through the setters, and nested Control elements
// fill a popup's own collection. A missing text attribute reads as an empty string and a missing
// flag as false, so an element without Visible produces a hidden control.
void ReadControls(const pugi::xml_node parent, const office::CommandBarControlsPtr& controls) {
  for (pugi::xml_node n : parent.children("Control")) {
    std::optional<std::int32_t> id;
    if (n.attribute("Id")) id = n.attribute("Id").as_int();
    auto c = controls->Add(n.attribute("Type").as_int(), id);
    c->Caption(n.attribute("Caption").value());
    c->Tag(n.attribute("Tag").value());
    c->Parameter(n.attribute("Parameter").value());
    c->DescriptionText(n.attribute("DescriptionText").value());
    c->TooltipText(n.attribute("TooltipText").value());
    c->OnAction(n.attribute("OnAction").value());
    c->HelpContextId(n.attribute("HelpContextId").as_int());
    c->Visible(n.attribute("Visible").as_bool());
    c->Enabled(n.attribute("Enabled").as_bool());
    c->BeginGroup(n.attribute("BeginGroup").as_bool());
    // Priority falls back to 3 when the attribute is missing, unlike the other numbers, which fall
    // back to 0.
    c->Priority(n.attribute("Priority").as_int(3));
    if (auto b = std::dynamic_pointer_cast<office::CommandBarButton>(c)) {
      b->Style(n.attribute("Style").as_int());
      // Zero, which is also what a missing attribute gives, leaves the face that Add set up
      // untouched.
      if (n.attribute("FaceId").as_int() != 0) b->FaceId(n.attribute("FaceId").as_int());
    } else if (auto p = std::dynamic_pointer_cast<office::CommandBarPopup>(c)) {
      ReadControls(n, p->Controls());
    }
  }
}

// An empty list still gives a well-formed document with a bare WordTemplate root, which
// LoadTemplate later reads as a template without bars.
std::string TemplateText(const std::vector<office::CommandBarPtr>& bars) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("WordTemplate");
  for (const auto& bar : bars) {
    pugi::xml_node b = root.append_child("CommandBar");
    b.append_attribute("Name") = bar->Name().c_str();
    b.append_attribute("Position") = bar->Position();
    b.append_attribute("Visible") = bar->Visible();
    WriteControls(b, bar->Controls());
  }
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
}

}  // namespace

// ---------------------------------------------------------------------------
// Template
// ---------------------------------------------------------------------------

Template::Template(std::string fullName, bool saved) : fullName_(std::move(fullName)), saved_(saved) {}

std::string Template::Name() {
  faults.MaybeFail("Name");
  // Either slash counts as a separator. For C:\T\a.dot the last one is at index 4, so Name returns
  // a.dot from index 5 and Path returns the first four characters, C:\T.
  auto slash = fullName_.find_last_of("\\/");
  return slash == std::string::npos ? fullName_ : fullName_.substr(slash + 1);
}

std::string Template::FullName() {
  faults.MaybeFail("FullName");
  return fullName_;
}

std::string Template::Path() {
  faults.MaybeFail("Path");
  auto slash = fullName_.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : fullName_.substr(0, slash);
}

bool Template::Saved() {
  faults.MaybeFail("Saved");
  return saved_;
}

void Template::Saved(bool value) {
  faults.MaybeFail("Saved");
  saved_ = value;
}

void Template::Save() {
  faults.MaybeFail("Save");
  auto app = app_.lock();
  if (!app) throw office::MethodFailed("Save", "Template");
  // SaveTemplate throws when the file can't be written, so saved_ turns true only after a
  // successful write.
  app->SaveTemplate(*this);
  saved_ = true;
}

// ---------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------

bool Window::Active() {
  faults.MaybeFail("Active");
  auto doc = doc_.lock();
  if (!doc || doc->Closed()) throw office::MethodFailed("Active", "Window");
  auto app = doc->app_.lock();
  // A closed document is an error, but a vanished application just gives false. The window counts
  // as active when the application's weak activeWindow_ still leads to this very object.
  return app && app->activeWindow_.lock().get() == this;
}

bool Window::EnvelopeVisible() {
  faults.MaybeFail("EnvelopeVisible");
  auto doc = doc_.lock();
  if (!doc || doc->Closed()) throw office::MethodFailed("EnvelopeVisible", "Window");
  return envelope_;
}

std::shared_ptr<Document> Window::Document() {
  faults.MaybeFail("Document");
  // Unlike the other window members, this does not reject a closed document, and the result is
  // null once the document is destroyed.
  return doc_.lock();
}

// ---------------------------------------------------------------------------
// Document
// ---------------------------------------------------------------------------

void Document::Check(const char* member) const {
  if (closed_) throw office::MethodFailed(member, "_Document");
}

std::string Document::Name() {
  faults.MaybeFail("Name");
  Check("Name");
  // Until SaveAs gives the document a path, fullName_ is empty and the name from AddDocument, such
  // as Document1, stands in.
  if (!fullName_.empty()) {
    auto slash = fullName_.find_last_of("\\/");
    return slash == std::string::npos ? fullName_ : fullName_.substr(slash + 1);
  }
  return name_;
}

std::string Document::FullName() {
  faults.MaybeFail("FullName");
  Check("FullName");
  return fullName_.empty() ? name_ : fullName_;
}

office::CommandBarsPtr Document::CommandBars() {
  faults.MaybeFail("CommandBars");
  Check("CommandBars");
  auto app = app_.lock();
  if (!app) throw office::MethodFailed("CommandBars", "_Document");
  return app->CommandBars();
}

TemplatePtr Document::AttachedTemplate() {
  faults.MaybeFail("AttachedTemplate");
  Check("AttachedTemplate");
  return attached_;
}

// An empty name means the Normal template. Attaching the template already in place changes nothing
// and reloads nothing.
void Document::AttachedTemplate(const std::string& fullName) {
  faults.MaybeFail("AttachedTemplate");
  Check("AttachedTemplate");
  auto app = app_.lock();
  if (!app) throw office::MethodFailed("AttachedTemplate", "_Document");
  TemplatePtr t = fullName.empty() ? app->NormalTemplate() : app->TemplateFor(fullName);
  if (t == attached_) return;
  // The new template must be in attached_ before UnloadUnused runs, because InUse decides by that
  // field. Otherwise the template just loaded would be dropped and the previous one kept.
  attached_ = t;
  app->LoadTemplate(t);
  app->UnloadUnused();
}

std::shared_ptr<word::Application> Document::Application() {
  faults.MaybeFail("Application");
  Check("Application");
  return app_.lock();
}

WindowPtr Document::ActiveWindow() {
  faults.MaybeFail("ActiveWindow");
  Check("ActiveWindow");
  return window_;
}

void Document::Activate() {
  faults.MaybeFail("Activate");
  Check("Activate");
  if (auto app = app_.lock()) app->SetActive(shared_from_this());
}

void Document::SaveAs(const std::string& fileName, std::int32_t fileFormat) {
  faults.MaybeFail("SaveAs");
  Check("SaveAs");
  auto app = app_.lock();
  if (!app) throw office::MethodFailed("SaveAs", "_Document");
  if (fileName.empty()) throw platform::ComError(kErrBadFileName, "This is not a valid file name.");
  // Saving under the document's current path skips this test, since that path is in held_ through
  // the document itself and would be refused.
  if (fileName != fullName_ && app->HeldOpen(fileName)) throw FileOpenElsewhere(fileName);
  std::vector<office::CommandBarPtr> bars;
  // Bars go into the file only for the template format; other formats write the same XML root with
  // no bars in it.
  if (fileFormat == wdFormatTemplate) bars = app->OwnedBy(this);
  if (!fullName_.empty() && fileName != fullName_) app->Release(fullName_);
  app->SaveFile(fileName, bars);
  // The name changes after SaveFile returns, so a write that throws leaves the document under its
  // former name.
  fullName_ = fileName;
  if (std::find(app->held_.begin(), app->held_.end(), fileName) == app->held_.end()) {
    app->held_.push_back(fileName);
    if (app->files_) app->files_->Lock(fileName);
  }
}

void Document::Close(std::int32_t saveChanges) {
  faults.MaybeFail("Close");
  Check("Close");
  (void)saveChanges;  // the add-in closes its own documents without saving
  auto app = app_.lock();
  bool cancel = false;
  // Handlers can set cancel, and the document then stays open and unchanged. The overload without
  // arguments asks nobody, and returns quietly on a closed document where this one throws.
  if (app) app->events.DocumentBeforeClose.Raise(shared_from_this(), cancel);
  if (cancel) return;
  Finish();
}

void Document::Close() {
  if (closed_) return;
  Finish();
}

void Document::Finish() {
  if (closed_) return;
  // Set before anything else, so a handler that closes the document again during the steps below
  // returns at once.
  closed_ = true;
  auto app = app_.lock();
  if (!app) return;
  // Keeps the document alive after it leaves documents_, which may hold the last other reference;
  // active_ can therefore still be locked and compared below.
  auto self = shared_from_this();
  if (!fullName_.empty()) app->Release(fullName_);
  app->documents_.erase(std::remove(app->documents_.begin(), app->documents_.end(), self), app->documents_.end());
  const bool wasActive = app->active_.lock() == self;
  if (app->activeWindow_.lock() == window_) app->activeWindow_.reset();
  // The successor is the most recently added document still open, not the one last used. With A, B
  // and C open and C active, closing C makes B active.
  if (wasActive) app->active_ = app->documents_.empty() ? std::weak_ptr<Document>() : app->documents_.back();
  // The bars kept in the document go with it.
  app->loading_ = true;
  for (const auto& bar : app->OwnedBy(this)) bar->Delete();
  app->loading_ = false;
  // Has to follow the removal from documents_, since InUse scans that list and would still count
  // this document's template as used.
  app->UnloadUnused();
  // Raised when another document took over; closing the last one, or an inactive one, raises no
  // DocumentChange.
  if (wasActive && !app->documents_.empty()) app->events.DocumentChange.Raise();
}

// ---------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------

std::shared_ptr<Application> Application::Create(std::shared_ptr<office::CommandBarSystem> system,
                                                 const std::string& normalTemplate, std::uint32_t window,
                                                 platform::Files* files) {
  auto app = std::shared_ptr<Application>(new Application());
  // A caller may pass no command bar system, and the application then gets one of its own.
  if (!system) system = office::CommandBarSystem::Create(11);
  app->files_ = files;
  app->bars_ = office::CommandBars::Create(
      std::move(system), office::ObjectRef(office::ObjectKind::Application, app, "Application"), window);
  app->normal_ = std::make_shared<Template>(normalTemplate);
  app->normal_->app_ = app;
  app->templates_.push_back(app->normal_);
  // Customizations go to Normal until the context is changed. The type name "Template" matters,
  // because Customized tests it before casting.
  app->context_ = office::ObjectRef(office::ObjectKind::Other, app->normal_, "Template");
  // The handler is stored in bars_, which the application owns; a strong pointer here would form a
  // cycle and the application would never be destroyed.
  std::weak_ptr<Application> weak = app;
  app->customized_ = app->bars_->Customized.Connect([weak] {
    if (auto a = weak.lock()) a->Customized();
  });
  return app;
}

Application::~Application() {
  if (files_)
    for (const auto& path : held_) files_->Unlock(path);
}

office::CommandBarsPtr Application::CommandBars() {
  faults.MaybeFail("CommandBars");
  return bars_;
}

TemplatePtr Application::NormalTemplate() {
  faults.MaybeFail("NormalTemplate");
  return normal_;
}

office::ObjectRef Application::CustomizationContext() {
  faults.MaybeFail("CustomizationContext");
  return context_;
}

void Application::CustomizationContext(const office::ObjectRef& value) {
  faults.MaybeFail("CustomizationContext");
  // The context becomes the owner of new bars, so an empty reference is refused and the former
  // context stays.
  if (value.IsNothing()) throw office::InvalidCall();
  context_ = value;
}

DocumentPtr Application::ActiveDocument() {
  faults.MaybeFail("ActiveDocument");
  auto doc = active_.lock();
  // Word answers error 4248 when no document is open.
  if (!doc) throw platform::ComError(4248, "This command is not available because no document is open.");
  return doc;
}

std::vector<TemplatePtr> Application::Templates() {
  faults.MaybeFail("Templates");
  return templates_;
}

DocumentPtr Application::DocumentsAdd(bool visible) {
  faults.MaybeFail("Documents.Add");
  // Counts open documents whose name_ starts with "Document", beginning at 1: with two of them
  // open, n ends at 3 and the new one is Document3. SaveAs leaves name_ alone, so a saved document
  // still counts.
  std::int32_t n = 1;
  for (const auto& d : documents_)
    if (d->name_.starts_with("Document")) ++n;
  auto doc = AddDocument("Document" + std::to_string(n));
  // Set before DocumentChange, so handlers already see the window's final visibility.
  doc->window_->visible_ = visible;
  events.DocumentChange.Raise();
  return doc;
}

std::int32_t Application::DocumentsCount() {
  faults.MaybeFail("Documents.Count");
  return static_cast<std::int32_t>(documents_.size());
}

// Makes the document active and attaches Normal, but raises no event and leaves activeWindow_
// alone; DocumentsAdd raises DocumentChange itself. A nonzero hwnd marks the window as an
// envelope.
DocumentPtr Application::AddDocument(const std::string& name, std::uint32_t hwnd) {
  auto doc = DocumentPtr(new Document());
  doc->app_ = weak_from_this();
  doc->name_ = name;
  doc->attached_ = normal_;
  doc->window_ = std::make_shared<Window>();
  doc->window_->doc_ = doc;
  doc->window_->envelope_ = hwnd != 0;
  doc->window_->hwnd_ = hwnd;
  documents_.push_back(doc);
  active_ = doc;
  return doc;
}

// Finds a template by path without regard to case, or registers a new one. Nothing is read from
// storage here; LoadTemplate does that.
TemplatePtr Application::TemplateFor(const std::string& fullName) {
  for (auto& t : templates_)
    if (office::text::EqualsNoCase(t->fullName_, fullName)) return t;
  auto t = std::make_shared<Template>(fullName);
  t->app_ = weak_from_this();
  templates_.push_back(t);
  return t;
}

void Application::SetActive(const DocumentPtr& doc) {
  const bool changed = active_.lock() != doc;
  // Assigned before the event, so a handler asking for ActiveDocument gets the new one.
  active_ = doc;
  if (changed) events.DocumentChange.Raise();
}

// Turns a host window's activation into Word's events. Moving from window A to B raises
// WindowDeactivate for A, then DocumentChange if the document differs, then WindowActivate for B.
void Application::HostWindowActivation(const DocumentPtr& doc, bool active) {
  if (!doc || doc->closed_) return;
  WindowPtr wn = doc->window_;
  if (!active) {
    // A deactivation that arrives after another window took over is ignored, so it can't clear the
    // newer active window.
    if (activeWindow_.lock() != wn) return;
    activeWindow_.reset();
    events.WindowDeactivate.Raise(doc, wn);
    return;
  }
  if (auto old = activeWindow_.lock(); old && old != wn) {
    // Cleared before the event, so the old window already reports itself inactive to the handlers.
    activeWindow_.reset();
    if (auto oldDoc = old->doc_.lock()) events.WindowDeactivate.Raise(oldDoc, old);
  }
  activeWindow_ = wn;
  // Word shows its bars in the window the user works in.
  if (wn->hwnd_ != 0) bars_->SetOwnerWindow(wn->hwnd_);
  SetActive(doc);
  events.WindowActivate.Raise(doc, wn);
}

std::vector<office::CommandBarPtr> Application::OwnedBy(const void* owner) const {
  std::vector<office::CommandBarPtr> bars;
  for (const auto& o : owned_) {
    auto bar = o.bar.lock();
    auto who = o.owner.lock();
    // Owners are compared by address. An owner that has been destroyed locks to null and so can't
    // match a live document or template.
    if (bar && !bar->Deleted() && who.get() == owner) bars.push_back(bar);
  }
  return bars;
}

std::vector<office::CommandBarPtr> Application::BarsShownIn(const DocumentPtr& doc) const {
  std::vector<office::CommandBarPtr> shown;
  for (const auto& bar : bars_->Bars()) {
    if (bar->Deleted()) continue;
    std::shared_ptr<void> owner;
    // Separates a bar without an entry, which is shown everywhere, from one whose owner is gone
    // and also leaves owner null.
    bool known = false;
    for (const auto& o : owned_)
      if (o.bar.lock() == bar) {
        owner = o.owner.lock();
        known = true;
      }
    // A bar owned by template T therefore shows in documents attached to T, while bars of Normal
    // show in all documents.
    if (!known || owner == normal_ || owner == doc || (doc && owner == doc->attached_)) shown.push_back(bar);
  }
  return shown;
}

std::vector<std::string> Application::BarsOf(const TemplatePtr& t) const {
  std::vector<std::string> names;
  for (const auto& bar : OwnedBy(t.get())) names.push_back(bar->Name());
  return names;
}

void Application::Customized() {
  // While LoadTemplate adds bars they have no entry in owned_ yet; without this test they would be
  // recorded under the current context instead of their template, and that context would be marked
  // unsaved.
  if (loading_) return;
  // A new bar is kept where customizations go now; a change marks a
  // template there unsaved (a document keeps the change itself).
  std::erase_if(owned_, [](const Owned& o) { return o.bar.expired() || o.bar.lock()->Deleted(); });
  for (const auto& bar : bars_->Bars()) {
    // Built-in and temporary bars get no owner, so they are not saved with a template and
    // BarsShownIn lists them for every document.
    if (bar->Deleted() || bar->BuiltIn() || bar->Temporary()) continue;
    const bool known = std::any_of(owned_.begin(), owned_.end(), [&](const Owned& o) { return o.bar.lock() == bar; });
    if (!known) owned_.push_back({bar, context_.Get()});
  }
  if (context_.TypeName() == "Template") context_.As<Template>()->saved_ = false;
}

bool Application::HeldOpen(const std::string& path) const {
  if (std::any_of(held_.begin(), held_.end(),
                  [&](const std::string& h) { return office::text::EqualsNoCase(h, path); }))
    return true;
  // Paths held here are matched without regard to case first; files_, when present, then tells
  // about locks from elsewhere.
  return files_ && files_->IsLocked(path);
}

void Application::Release(const std::string& path) {
  auto it = std::find(held_.begin(), held_.end(), path);
  // Releasing a path that isn't held does nothing, so callers need not check first.
  if (it == held_.end()) return;
  held_.erase(it);
  if (files_) files_->Unlock(path);
}

void Application::SaveFile(const std::string& path, const std::vector<office::CommandBarPtr>& bars) {
  const std::string text = TemplateText(bars);
  if (!files_) {
    for (auto& [p, t] : memory_)
      if (p == path) {
        t = text;
        return;
      }
    memory_.emplace_back(path, text);
    return;
  }
  // Word's own open file is written through its handle.
  const bool own = std::find(held_.begin(), held_.end(), path) != held_.end();
  if (own) files_->Unlock(path);
  const std::error_code ec = files_->Write(path, text);
  // The lock is taken again before the result is examined, so a failed write still leaves the file
  // held.
  if (own) files_->Lock(path);
  if (ec == std::errc::permission_denied || ec == std::errc::device_or_resource_busy) throw FileOpenElsewhere(path);
  if (ec) throw CannotSave(path);
}

void Application::SaveTemplate(Template& t) {
  // Without files_ the Normal template has no stored copy, so saving it succeeds without writing
  // anything.
  if (&t == normal_.get() && !files_) return;
  SaveFile(t.fullName_, OwnedBy(&t));
}

void Application::LoadTemplate(const TemplatePtr& t) {
  if (t == normal_) return;
  // held_ doubles as the record of what is loaded; loading twice would add the same bars a second
  // time.
  if (std::find(held_.begin(), held_.end(), t->fullName_) != held_.end()) return;  // loaded already
  std::string text;
  bool found = false;
  if (files_) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(t->fullName_, ec)) {
      std::ifstream in(t->fullName_, std::ios::binary);
      std::ostringstream buffer;
      buffer << in.rdbuf();
      text = buffer.str();
      found = true;
    }
  } else {
    for (const auto& [p, s] : memory_)
      if (p == t->fullName_) {
        text = s;
        found = true;
      }
  }
  if (!found) return;  // a missing template leaves the document as it is
  // Held before parsing, so a file that isn't valid XML still counts as loaded and stays locked,
  // but contributes no bars.
  held_.push_back(t->fullName_);
  if (files_) files_->Lock(t->fullName_);
  pugi::xml_document doc;
  if (!doc.load_string(text.c_str())) return;
  loading_ = true;
  for (pugi::xml_node b : doc.child("WordTemplate").children("CommandBar")) {
    auto bar = bars_->Add(std::string(b.attribute("Name").value()), b.attribute("Position").as_int(), false, false);
    ReadControls(b, bar->Controls());
    bar->Visible(b.attribute("Visible").as_bool());
    // The owner is recorded by hand because Customized is muted during the load.
    owned_.push_back({bar, t});
  }
  loading_ = false;
  t->saved_ = true;
}

bool Application::InUse(const TemplatePtr& t) const {
  if (t == normal_) return true;
  return std::any_of(documents_.begin(), documents_.end(), [&](const DocumentPtr& d) { return d->attached_ == t; });
}

void Application::UnloadUnused() {
  std::vector<TemplatePtr> keep;
  for (const auto& t : templates_) {
    // A template whose file was not found is not in held_ and has nothing to unload, so it stays
    // listed, and attaching it again makes LoadTemplate look once more.
    if (InUse(t) || std::find(held_.begin(), held_.end(), t->fullName_) == held_.end()) {
      keep.push_back(t);
      continue;
    }
    // The template leaves Word: its bars leave the collection, its file is
    // free again.
    loading_ = true;
    for (const auto& bar : OwnedBy(t.get())) bar->Delete();
    loading_ = false;
    Release(t->fullName_);
    // Otherwise bars created later would be assigned to a template that has left the list.
    if (context_.Get() == t) context_ = office::ObjectRef(office::ObjectKind::Other, normal_, "Template");
  }
  templates_ = std::move(keep);
}

}  // namespace qy::word
