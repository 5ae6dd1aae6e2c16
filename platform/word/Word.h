// Word's object model as far as Outlook's e-mail editor shows it to the
// add-in: the application with its command bars (one collection for all its
// documents, so bars of different mail windows need different names), its
// templates and the documents with their attached template.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/office/CommandBars.h"

namespace qy::word {

class Application;
class Document;

// A document template (.dot). Saved is False once its customizations (command
// bars made while it is the customization context) changed, until set True.
class Template {
public:
  Template(std::string fullName, bool saved = true);
  std::string Name();      // the file name
  std::string FullName();  // path and file name
  std::string Path();
  bool Saved();
  void Saved(bool value);

  platform::Faults faults;

private:
  std::string fullName_;
  bool saved_;
};
using TemplatePtr = std::shared_ptr<Template>;

class Document : public std::enable_shared_from_this<Document> {
public:
  std::string Name();
  // The application's command bars (Word keeps one collection for all its
  // documents).
  office::CommandBarsPtr CommandBars();
  // The template attached to the document; setting it to "" attaches the
  // Normal template.
  TemplatePtr AttachedTemplate();
  void AttachedTemplate(const std::string& fullName);
  std::shared_ptr<word::Application> Application();
  void Activate();
  // Host side: the window closed.
  void Close();
  bool Closed() const { return closed_; }

  platform::Faults faults;

private:
  friend class word::Application;
  Document() = default;
  void Check(const char* member) const;
  std::weak_ptr<word::Application> app_;
  std::string name_;
  TemplatePtr attached_;
  bool closed_ = false;
};
using DocumentPtr = std::shared_ptr<Document>;

class Application : public std::enable_shared_from_this<Application> {
public:
  // Word's command bars belong to this system (Office 2003: 11); window: the
  // Word main window (class "OpusApp") holding the bars' docks, 0 for none.
  static std::shared_ptr<Application> Create(std::shared_ptr<office::CommandBarSystem> system,
                                             const std::string& normalTemplate = "Normal.dot",
                                             std::uint32_t window = 0);

  office::CommandBarsPtr CommandBars();
  TemplatePtr NormalTemplate();
  // Where command-bar changes are kept: a template or a document.
  office::ObjectRef CustomizationContext();
  void CustomizationContext(const office::ObjectRef& value);
  DocumentPtr ActiveDocument();
  std::vector<TemplatePtr> Templates();

  // Host side: a new document (an e-mail being edited).
  DocumentPtr AddDocument(const std::string& name);
  // The template with this full name (made when Word has none yet).
  TemplatePtr TemplateFor(const std::string& fullName);

  platform::Faults faults;

private:
  friend class Document;
  Application() = default;
  void Customized();
  office::CommandBarsPtr bars_;
  TemplatePtr normal_;
  std::vector<TemplatePtr> templates_;
  std::vector<DocumentPtr> documents_;
  std::weak_ptr<Document> active_;
  office::ObjectRef context_;
  platform::Connection customized_;
};
using ApplicationPtr = std::shared_ptr<Application>;

}  // namespace qy::word
