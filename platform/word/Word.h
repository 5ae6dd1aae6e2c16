// Word's object model as far as Outlook's e-mail editor shows it to the
// add-in: the application with its command bars (one collection for all its
// documents, so bars of different mail windows need different names), its
// templates and the documents with their attached template, their windows
// and the application's events.
//
// Templates (.dot) are files. Word keeps a custom command bar in the
// customization context that was in force when the bar was made (a template
// or a document); saving a template writes its bars into its file, and a
// template file attached to a document brings its bars into the collection
// (they leave it again when no open document uses the template). While a
// template is loaded Word holds its file open: nobody else can overwrite it,
// and Word refuses to save another document over it. The file keeps each
// control's properties and popups, not its face pictures.
//
// Events (Application.events), as Word raises them: DocumentChange when
// another document becomes the active one (a new document, an activated mail
// window, a closed active document); WindowDeactivate for the window that
// loses activation, then WindowActivate for the one that gains it (the host
// activates a mail window); DocumentBeforeClose before a document closes
// (Cancel keeps it open when the add-in closes it).
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Faults.h"
#include "platform/office/CommandBars.h"

namespace qy::platform {
class Files;
}  // namespace qy::platform

namespace qy::word {

class Application;
class Document;

// Word's file formats of SaveAs that the add-in uses.
inline constexpr std::int32_t wdFormatDocument = 0;
inline constexpr std::int32_t wdFormatTemplate = 1;
// Close's SaveChanges.
inline constexpr std::int32_t wdDoNotSaveChanges = 0;

// Word's refusal to write over a file that is open (a loaded template, or a
// file another program holds).
inline constexpr std::int32_t kErrFileOpenElsewhere = 5153;
// Word's refusal of an empty or malformed file name.
inline constexpr std::int32_t kErrBadFileName = 5152;
// Word's refusal of a file it cannot write (no folder, no access).
inline constexpr std::int32_t kErrCannotSave = 5096;

// A document template (.dot). Saved is False once its customizations (command
// bars made while it is the customization context) changed, until set True
// or saved.
class Template : public std::enable_shared_from_this<Template> {
public:
  Template(std::string fullName, bool saved = true);
  std::string Name();      // the file name
  std::string FullName();  // path and file name
  std::string Path();
  bool Saved();
  void Saved(bool value);
  // Writes the template's command bars into its file.
  void Save();

  platform::Faults faults;

private:
  friend class word::Application;
  std::string fullName_;
  bool saved_;
  std::weak_ptr<word::Application> app_;
};
using TemplatePtr = std::shared_ptr<Template>;

// The window of a document.
class Window {
public:
  bool Active();
  // The mail header (To, Cc, Subject) shows above the text: a mail window.
  bool EnvelopeVisible();
  std::shared_ptr<word::Document> Document();

  platform::Faults faults;

private:
  friend class word::Document;
  friend class word::Application;
  std::weak_ptr<word::Document> doc_;
  bool envelope_ = false;
  bool visible_ = true;
  std::uint32_t hwnd_ = 0;  // the mail window, 0 for none
};
using WindowPtr = std::shared_ptr<Window>;

class Document : public std::enable_shared_from_this<Document> {
public:
  std::string Name();
  std::string FullName();
  // The application's command bars (Word keeps one collection for all its
  // documents).
  office::CommandBarsPtr CommandBars();
  // The template attached to the document; setting it to "" attaches the
  // Normal template.
  TemplatePtr AttachedTemplate();
  void AttachedTemplate(const std::string& fullName);
  std::shared_ptr<word::Application> Application();
  WindowPtr ActiveWindow();
  void Activate();
  // SaveAs(FileName, FileFormat): as a template, the file holds the bars
  // kept in this document.
  void SaveAs(const std::string& fileName, std::int32_t fileFormat = wdFormatDocument);
  // Close(SaveChanges): DocumentBeforeClose first (Cancel keeps it open).
  void Close(std::int32_t saveChanges);
  // Host side: the window closed (no question, no cancel).
  void Close();
  bool Closed() const { return closed_; }

  platform::Faults faults;

private:
  friend class word::Application;
  friend class word::Window;
  Document() = default;
  void Check(const char* member) const;
  void Finish();
  std::weak_ptr<word::Application> app_;
  std::string name_;
  std::string fullName_;  // the file it was saved as, "" for none
  TemplatePtr attached_;
  WindowPtr window_;
  bool closed_ = false;
};
using DocumentPtr = std::shared_ptr<Document>;

class Application : public std::enable_shared_from_this<Application> {
public:
  // Word's command bars belong to this system (Office 2003: 11); window: the
  // Word main window (class "OpusApp") holding the bars' docks, 0 for none.
  // files: where templates are written and read (nothing: kept in memory).
  static std::shared_ptr<Application> Create(std::shared_ptr<office::CommandBarSystem> system,
                                             const std::string& normalTemplate = "Normal.dot", std::uint32_t window = 0,
                                             platform::Files* files = nullptr);
  ~Application();

  office::CommandBarsPtr CommandBars();
  TemplatePtr NormalTemplate();
  // Where command-bar changes are kept: a template or a document.
  office::ObjectRef CustomizationContext();
  void CustomizationContext(const office::ObjectRef& value);
  DocumentPtr ActiveDocument();
  std::vector<TemplatePtr> Templates();
  // Documents.Add(Visible:=...): a new blank document on the Normal
  // template; it becomes the active document.
  DocumentPtr DocumentsAdd(bool visible = true);
  std::int32_t DocumentsCount();

  struct Events {
    platform::Event<DocumentPtr, bool&> DocumentBeforeClose;
    platform::Event<> DocumentChange;
    platform::Event<DocumentPtr, WindowPtr> WindowActivate;
    platform::Event<DocumentPtr, WindowPtr> WindowDeactivate;
  } events;

  platform::Faults faults;

  // --- Host side ---------------------------------------------------------
  // A new mail document (an e-mail being edited in its window, hwnd).
  DocumentPtr AddDocument(const std::string& name, std::uint32_t hwnd = 0);
  // The template with this full name (made when Word has none yet).
  TemplatePtr TemplateFor(const std::string& fullName);
  // The mail window of the document gains (or loses) activation: Word shows
  // its bars in that window and raises its window events.
  void HostWindowActivation(const DocumentPtr& doc, bool active);
  // The bars a document's window shows: those kept in the document, in its
  // attached template and in the Normal template.
  std::vector<office::CommandBarPtr> BarsShownIn(const DocumentPtr& doc) const;
  // The bars a template holds (for tests): their names.
  std::vector<std::string> BarsOf(const TemplatePtr& t) const;

private:
  friend class Document;
  friend class Template;
  friend class Window;
  Application() = default;
  void Customized();
  void SaveTemplate(Template& t);
  void SaveFile(const std::string& path, const std::vector<office::CommandBarPtr>& bars);
  void LoadTemplate(const TemplatePtr& t);
  void UnloadUnused();
  bool InUse(const TemplatePtr& t) const;
  bool HeldOpen(const std::string& path) const;
  void Release(const std::string& path);
  void SetActive(const DocumentPtr& doc);
  std::vector<office::CommandBarPtr> OwnedBy(const void* owner) const;

  struct Owned {
    std::weak_ptr<office::CommandBar> bar;
    std::weak_ptr<void> owner;
  };
  office::CommandBarsPtr bars_;
  TemplatePtr normal_;
  std::vector<TemplatePtr> templates_;
  std::vector<DocumentPtr> documents_;
  std::weak_ptr<Document> active_;
  std::weak_ptr<Window> activeWindow_;
  office::ObjectRef context_;
  platform::Connection customized_;
  std::vector<Owned> owned_;
  // Files Word holds open: loaded templates and documents saved as files.
  std::vector<std::string> held_;
  platform::Files* files_ = nullptr;
  // Without files: the template files' contents by path.
  std::vector<std::pair<std::string, std::string>> memory_;
  bool loading_ = false;
};
using ApplicationPtr = std::shared_ptr<Application>;

}  // namespace qy::word
