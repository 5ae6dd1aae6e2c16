#include "platform/outlook/Inspector.h"

#include <algorithm>

#include "platform/outlook/Application.h"
#include "platform/outlook/Folder.h"
#include "platform/outlook/Item.h"
#include "platform/outlook/NameSpace.h"
#include "platform/win/Windows.h"
#include "platform/word/Word.h"

namespace qy::outlook {

using platform::HWND;
using platform::RECT;

namespace {

// What Outlook writes after the subject in an item window's title.
std::string CaptionSuffix(const Item& item, std::int32_t version, std::int32_t bodyFormat) {
  switch (item.Family()) {
    case kFamilyMail:
      if (version < 12) return " - Message";
      switch (bodyFormat) {
        case olFormatPlain:
          return " - Message (Plain Text)";
        case olFormatRichText:
          return " - Message (Rich Text)";
        default:
          return " - Message (HTML)";
      }
    case kFamilyPost:
      return version < 12 ? " - Discussion" : " - Post";
    case kFamilyAppointment:
      return " - Appointment";
    case kFamilyMeeting:
      return " - Meeting";
    case kFamilyContact:
      return " - Contact";
    case kFamilyDistList:
      return version >= 14 ? " - Contact Group" : " - Distribution List";
    case kFamilyTask:
    case kFamilyTaskRequest:
      return " - Task";
    case kFamilyJournal:
      return " - Journal Entry";
    case kFamilyMobile:
      return " - Text Message";
    case kFamilyReport:
    case kFamilySharing:
    case kFamilyRemote:
      return " - Message";
    default:
      return "";
  }
}

std::string TextOf(const Item& item, const char* name) {
  auto value = item.HostGet(name);
  return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

}  // namespace

Inspector::Inspector(const ApplicationPtr& app, const ItemPtr& item) : FrameWindow(app, "Inspector"), item_(item) {}

Inspector::~Inspector() = default;

office::ObjectRef Inspector::Ref() {
  return office::ObjectRef(office::ObjectKind::Inspector, shared_from_this(), "Inspector");
}

std::string Inspector::CaptionText() const {
  auto app = app_.lock();
  const std::int32_t version = app ? app->MajorVersion() : 15;
  std::string subject;
  switch (item_->Family()) {
    case kFamilyContact:
      subject = TextOf(*item_, "FullName");
      if (subject.empty()) subject = TextOf(*item_, "FileAs");
      break;
    case kFamilyDistList:
      subject = TextOf(*item_, "DLName");
      break;
    default:
      subject = TextOf(*item_, "Subject");
      break;
  }
  if (subject.empty()) subject = "Untitled";
  std::int32_t bodyFormat = olFormatHTML;
  if (item_->Supports("BodyFormat"))
    if (auto value = item_->HostGet("BodyFormat")) bodyFormat = std::get<std::int32_t>(*value);
  return subject + CaptionSuffix(*item_, version, bodyFormat);
}

void Inspector::Init() {
  auto app = app_.lock();
  auto& w = app->Windows();
  const std::int32_t version = app->MajorVersion();
  const std::int32_t offset = 24 * static_cast<std::int32_t>(app->OpenInspectors().size() % 8);
  const bool word = EditorTypeOf() == olEditorWord;

  // Outlook's item windows are of its frame class, as its main windows are;
  // a note's window has a class of its own.
  const char* frameClass = item_->Family() == kFamilyNote ? "rctrl_notewnd32" : "rctrl_renwnd32";
  CreateFrame(version == 11 && word ? "OpusApp" : frameClass, CaptionText(),
              {120 + offset, 100 + offset, 920 + offset, 700 + offset},
              [](Inspector& self) { self.CloseWindow(olPromptForSave); });
  RECT frame{};
  w.GetWindowRect(hwnd_, frame);
  platform::WindowSpec form;
  form.className = "AfxWndW";
  form.parent = hwnd_;
  form.dialogId = 103;
  form.rect = {frame.left + 8, frame.top + 90, frame.right - 8, frame.bottom - 8};
  form_ = w.CreateWindowEx(form);

  // Outlook 2003 item windows and the note windows of every version show
  // command bars; the other item windows of later versions have the ribbon.
  const bool bars = version == 11 || item_->Family() == kFamilyNote;
  commandBars_ = office::CommandBars::Create(app->CommandBarSystem(), Ref(), bars ? hwnd_ : 0);
  commandBars_->AddBuiltIn("Menu Bar", office::msoBarTypeMenuBar, office::msoBarTop, bars);
  commandBars_->AddBuiltIn("Standard", office::msoBarTypeNormal, office::msoBarTop, bars);
  if (version == 11 && item_->Family() != kFamilyNote)
    commandBars_->AddBuiltIn("Formatting", office::msoBarTypeNormal, office::msoBarTop, true);

  std::weak_ptr<Inspector> weak = shared_from_this();
  subjectWatch_ = item_->events.PropertyChange.Connect([weak](const std::string& name) {
    if (name == "Subject" || name == "Body" || name == "FullName" || name == "FileAs" || name == "DLName" ||
        name == "BodyFormat")
      if (auto self = weak.lock()) self->RefreshCaption();
  });
}

std::int32_t Inspector::Class() {
  Enter("Class");
  return olInspector;
}

ItemPtr Inspector::CurrentItem() {
  Enter("CurrentItem");
  return item_;
}

void Inspector::RefreshCaption() {
  if (!closed_ && hwnd_) Win().SetWindowText(hwnd_, CaptionText());
}

std::int32_t Inspector::EditorTypeOf() const {
  auto app = app_.lock();
  const std::int32_t version = app ? app->MajorVersion() : 15;
  if (item_->Family() == kFamilyNote) return olEditorText;
  if (version >= 12) return olEditorWord;
  if (item_->Family() == kFamilyMail && app && app->WordMail()) return olEditorWord;
  if (item_->Family() & (kFamilyMail | kFamilyPost)) {
    std::int32_t bodyFormat = olFormatHTML;
    if (auto value = item_->HostGet("BodyFormat")) bodyFormat = std::get<std::int32_t>(*value);
    switch (bodyFormat) {
      case olFormatPlain:
        return olEditorText;
      case olFormatRichText:
        return olEditorRTF;
      default:
        return olEditorHTML;
    }
  }
  return olEditorRTF;
}

std::int32_t Inspector::EditorType() {
  Enter("EditorType");
  return EditorTypeOf();
}

bool Inspector::IsWordMail() {
  Enter("IsWordMail");
  return EditorTypeOf() == olEditorWord;
}

office::ObjectRef Inspector::WordEditor() {
  Enter("WordEditor");
  if (EditorTypeOf() != olEditorWord) return {};
  if (!wordEditorMade_) {
    wordEditorMade_ = true;
    if (auto app = app_.lock()) wordEditor_ = app->MakeWordEditor(shared_from_this());
  }
  return wordEditor_;
}

std::string Inspector::MailDocumentName() const {
  const std::string subject = TextOf(*item_, "Subject");
  return subject.empty() ? "Untitled Message" : subject;
}

void Inspector::HostActivated(bool active) {
  if (wordEditor_.Kind() != office::ObjectKind::Document) return;
  auto doc = wordEditor_.As<word::Document>();
  if (doc->Closed()) return;
  if (auto word = doc->Application()) word->HostWindowActivation(doc, active);
}

void Inspector::Activate() {
  Enter("Activate");
  if (!displayed_) {
    Show();
    return;
  }
  BringToFront();
}

void Inspector::Close(std::int32_t saveMode) {
  Enter("Close");
  if (saveMode < olSave || saveMode > olPromptForSave) throw InvalidArgument();
  CloseWindow(saveMode);
}

void Inspector::Display(bool modal) {
  Enter("Display");
  Show();
  if (modal && !closed_) {
    auto self = shared_from_this();
    Win().RunModal([self] { return self->IsClosed(); });
  }
}

void Inspector::Show() {
  if (closed_ || closing_) return;
  auto self = shared_from_this();
  if (!opened_) {
    opened_ = true;
    item_->events.Read.Raise();
    bool cancel = false;
    item_->events.Open.Raise(cancel);
    if (cancel) {
      Finish(false);
      return;
    }
    if (closed_) return;
  }
  ShowFrame();
}

bool Inspector::CloseWindow(std::int32_t saveMode) {
  if (closing_ || closed_) return true;
  closing_ = true;
  auto self = shared_from_this();
  bool go = false;
  try {
    go = item_->CloseFromInspector(saveMode);
  } catch (...) {
    closing_ = false;
    throw;
  }
  if (!go) {
    closing_ = false;
    return false;
  }
  Finish(true);
  return true;
}

void Inspector::ItemGone() {
  if (closing_ || closed_) return;
  closing_ = true;
  Finish(true);
}

void Inspector::Finish(bool raiseClose) {
  closing_ = true;
  auto self = shared_from_this();
  auto app = app_.lock();
  // Outlook raises Close while the window is still among the Inspectors.
  if (raiseClose) events.Close.Raise();
  closed_ = true;
  subjectWatch_.Disconnect();
  if (app) app->InspectorClosed(self);
  DestroyFrame(app);
  item_->SetInspector(nullptr);
  if (wordEditor_.Kind() == office::ObjectKind::Document) wordEditor_.As<word::Document>()->Close();
  if (app) app->AfterInspectorClosed(self);
}

// ---------------------------------------------------------------------------
// Inspectors
// ---------------------------------------------------------------------------

std::int32_t Inspectors::Count() {
  faults.MaybeFail("Count");
  return static_cast<std::int32_t>(list_.size());
}

InspectorPtr Inspectors::Item(std::int32_t index) {
  faults.MaybeFail("Item");
  if (index < 1 || index > static_cast<std::int32_t>(list_.size())) throw BadIndex();
  return list_[static_cast<std::size_t>(index - 1)];
}

InspectorPtr Inspectors::Add(const ItemPtr& item) {
  faults.MaybeFail("Add");
  if (!item) throw InvalidArgument();
  if (item->IsDeleted()) throw ItemMovedOrDeleted();
  auto app = app_.lock();
  if (!app) throw OperationFailed();
  return app->OpenInspector(item, false);
}

}  // namespace qy::outlook
