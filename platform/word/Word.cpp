#include "platform/word/Word.h"

#include <algorithm>

#include "platform/office/OfficeText.h"

namespace qy::word {

// ---------------------------------------------------------------------------
// Template
// ---------------------------------------------------------------------------

Template::Template(std::string fullName, bool saved) : fullName_(std::move(fullName)), saved_(saved) {}

std::string Template::Name() {
  faults.MaybeFail("Name");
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

// ---------------------------------------------------------------------------
// Document
// ---------------------------------------------------------------------------

void Document::Check(const char* member) const {
  if (closed_) throw office::MethodFailed(member, "_Document");
}

std::string Document::Name() {
  faults.MaybeFail("Name");
  Check("Name");
  return name_;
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

void Document::AttachedTemplate(const std::string& fullName) {
  faults.MaybeFail("AttachedTemplate");
  Check("AttachedTemplate");
  auto app = app_.lock();
  if (!app) throw office::MethodFailed("AttachedTemplate", "_Document");
  attached_ = fullName.empty() ? app->NormalTemplate() : app->TemplateFor(fullName);
}

std::shared_ptr<word::Application> Document::Application() {
  faults.MaybeFail("Application");
  Check("Application");
  return app_.lock();
}

void Document::Activate() {
  faults.MaybeFail("Activate");
  Check("Activate");
  if (auto app = app_.lock()) app->active_ = weak_from_this();
}

void Document::Close() {
  if (closed_) return;
  closed_ = true;
  if (auto app = app_.lock()) {
    auto self = shared_from_this();
    app->documents_.erase(std::remove(app->documents_.begin(), app->documents_.end(), self), app->documents_.end());
    if (app->active_.lock() == self)
      app->active_ = app->documents_.empty() ? std::weak_ptr<Document>() : app->documents_.back();
  }
}

// ---------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------

std::shared_ptr<Application> Application::Create(std::shared_ptr<office::CommandBarSystem> system,
                                                 const std::string& normalTemplate, std::uint32_t window) {
  auto app = std::shared_ptr<Application>(new Application());
  if (!system) system = office::CommandBarSystem::Create(11);
  app->bars_ = office::CommandBars::Create(
      std::move(system), office::ObjectRef(office::ObjectKind::Application, app, "Application"), window);
  app->normal_ = std::make_shared<Template>(normalTemplate);
  app->templates_.push_back(app->normal_);
  app->context_ = office::ObjectRef(office::ObjectKind::Other, app->normal_, "Template");
  std::weak_ptr<Application> weak = app;
  app->customized_ = app->bars_->Customized.Connect([weak] {
    if (auto a = weak.lock()) a->Customized();
  });
  return app;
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

DocumentPtr Application::AddDocument(const std::string& name) {
  auto doc = DocumentPtr(new Document());
  doc->app_ = weak_from_this();
  doc->name_ = name;
  doc->attached_ = normal_;
  documents_.push_back(doc);
  active_ = doc;
  return doc;
}

TemplatePtr Application::TemplateFor(const std::string& fullName) {
  for (auto& t : templates_)
    if (office::text::EqualsNoCase(t->FullName(), fullName)) return t;
  auto t = std::make_shared<Template>(fullName);
  templates_.push_back(t);
  return t;
}

void Application::Customized() {
  // The change is kept in the customization context: a template there
  // becomes unsaved; a document keeps the change itself.
  if (context_.TypeName() == "Template") context_.As<Template>()->Saved(false);
}

}  // namespace qy::word
